#pragma once
#include <QString>
#include <exception>

// An error that ends the command where it stands. The window's handlers let it
// through to the default error report, which shows message() to the user.
class AppError : public std::exception
{
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;
class PlatformServices;

// A folder box with a browse button that opens the folder browser.
class TJvDirectoryEdit : public QWidget
{
    Q_OBJECT

public:
    TJvDirectoryEdit(PlatformServices &platform, QWidget *parent = nullptr);
    QString text() const;
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *browseButton() const { return m_browse; }

signals:
    void textChanged();

private:
    void browse();

    PlatformServices &m_platform;
    QLineEdit *m_edit;
    QToolButton *m_browse;
};

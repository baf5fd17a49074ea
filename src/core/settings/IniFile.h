#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// An INI file read and written the way the Windows profile functions do it:
// section and key names matched without regard to case, blanks around names and
// values ignored, every other line kept as it is. Values with blanks at either
// end or wrapped in double quotes are written quoted so that they read back
// unchanged. Read as UTF-8 (Windows-1252 when the bytes are no valid UTF-8);
// written in UTF-8 with CR LF, with a byte-order mark only when the file had one.
class IniFile
{
public:
    static IniFile fromBytes(const QByteArray &bytes);
    // A missing or unreadable file gives an empty IniFile.
    static IniFile load(const QString &path);

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);

    QByteArray toBytes() const;
    // Atomic write; throws AppError "Impossible d'écrire dans <path>" on failure.
    void save(const QString &path) const;

private:
    int sectionLine(const QString &section) const;
    int sectionEnd(int headerLine) const;

    QStringList m_lines;
    bool m_byteOrderMark = false;
};

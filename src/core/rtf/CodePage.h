#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

// Windows-1252 as a byte-preserving 8-bit code page: every byte maps to one
// character and back, the five bytes the code page leaves undefined included.
namespace CodePage {
QString ansiToString(const QByteArray &bytes);
QByteArray stringToAnsi(const QString &text);
// True when every character of text has a byte in Windows-1252.
bool ansiCanEncode(const QString &text);
// The index of the first UTF-16 unit of text without a byte in Windows-1252, -1 when none.
qsizetype firstUnencodable(QStringView text);
// text's bytes, a byte for each character; none when a character has no byte.
std::optional<QByteArray> exactBytes(const QString &text);
} // namespace CodePage

#pragma once
#include <QByteArray>
#include <QString>

// Code pages of RTF text, decoded and encoded through Qt's converters (ICU).
namespace rtf::CodePages {

constexpr int Symbol = 2; // pseudo code page of \fcharset2 fonts
constexpr int Default = 1252;
constexpr int Utf8 = 65001;

// The code page of a font charset (\fcharsetN); documentCodePage for charset 1
// (default) and for unknown charsets.
int fromCharset(int charset, int documentCodePage);
// Bytes of a text run in a code page; symbol fonts map byte b to U+F000+b.
QString decode(const QByteArray &bytes, int codePage);
// The bytes of one character in a code page, or empty when it has none.
QByteArray encodeChar(const QString &character, int codePage);

} // namespace rtf::CodePages

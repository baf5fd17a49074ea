#pragma once
#include <QByteArray>
#include <QString>

#include <map>
#include <memory>

class QStringDecoder;

// Code pages of RTF text, decoded and encoded through Qt's converters (ICU).
// Nothing is kept from one document to the next: a converter that met an error
// reports errors from then on, so one kept for the program would change what
// later documents read and write.
namespace rtf::CodePages {

constexpr int Symbol = 2; // pseudo code page of \fcharsetN fonts with N = 2
constexpr int Default = 1252;
constexpr int Utf8 = 65001;

// The code page of a font charset (\fcharsetN); documentCodePage for charset 1
// (default) and for unknown charsets.
int fromCharset(int charset, int documentCodePage);

// Decodes the text runs of one document. Opening a converter costs more than a
// short run, so each code page's converter is opened once, for this document only.
class TextDecoder
{
public:
    TextDecoder();
    ~TextDecoder();
    TextDecoder(const TextDecoder &) = delete;
    TextDecoder &operator=(const TextDecoder &) = delete;

    // Bytes of a text run in a code page; symbol fonts map byte b to U+F000+b.
    QString decode(const QByteArray &bytes, int codePage);

private:
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders; // null where Qt has no converter
};

// The bytes of one character in a code page, or empty when it has none.
// Opens its own converters: the result depends on the character alone.
QByteArray encodeChar(const QString &character, int codePage);

} // namespace rtf::CodePages

#pragma once
#include <QByteArrayView>
#include <QString>

class QStringDecoder;

// Code pages whose bytes word processors read otherwise than Qt's converter for them,
// or for their nearest relative when Qt has none: Apple's code pages (a Mac Japanese
// circled digit, a Mac Icelandic letter) and the bytes Windows leaves undefined in
// its Japanese code page, which Mac documents use.
namespace rtf::CodePageVariants {

// The converter the code page is read with, besides its own bytes; null when it has none.
const char *relativeOf(int codePage);

// True when the code page reads some bytes otherwise than its relative.
bool isVariant(int codePage);

// bytes in a variant code page, the others read by relative (stateless).
QString decode(int codePage, QByteArrayView bytes, QStringDecoder &relative);

// The byte a variant code page reads as c alone, or 0.
char encodeSingle(int codePage, char16_t c);

} // namespace rtf::CodePageVariants

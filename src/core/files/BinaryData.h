#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The data of an RTF document's \binN words: N raw bytes (a picture's, most
// often), which no command changes, no line break mends and no replacement
// reaches. The code view shows its CR and LF bytes as symbols of their own, so
// that they are no line breaks there and go back to the file as they were read.

struct ByteRange
{
    qsizetype begin = 0;
    qsizetype end = 0;
};

// The \binN data of an RTF document's bytes, in order; none for bytes that are no
// RTF document.
QList<ByteRange> binaryData(const QByteArray &bytes);
// The same in a text holding a character for each byte (the code view's text).
QList<ByteRange> binaryData(const QString &text);

// What the code view shows for a CR or an LF byte of \binN data.
inline constexpr char16_t BinaryCarriageReturn = u'\u240D';
inline constexpr char16_t BinaryLineFeed = u'\u240A';

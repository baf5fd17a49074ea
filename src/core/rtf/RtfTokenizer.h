#pragma once
#include "ControlWords.h"

#include <QByteArray>

namespace rtf {

// One lexical unit of an RTF byte stream. Offsets locate the token in the
// source so that parts the view does not show can be written back verbatim.
struct Token
{
    enum Type { End, GroupOpen, GroupClose, ControlWord, ControlSymbol, HexByte, Binary, Text };
    Type type = End;
    // Name and data share the tokenizer's bytes: copy them to keep them past the reading.
    QByteArray word; // control word name, or the symbol character
    WordInfo info;   // of a control word, looked up once here
    int param = 0;
    bool hasParam = false;
    QByteArray data;        // text bytes or \bin payload
    unsigned char byte = 0; // value of \'hh
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Splits RTF bytes into tokens. Never reads past the end, whatever the input:
// words and parameters are clamped, \bin is clamped to the bytes left.
class Tokenizer
{
public:
    explicit Tokenizer(const QByteArray &bytes);
    Token next();
    // Closing braces read after the bytes, as though the input ended with them.
    void appendClosingBraces(qsizetype count);
    qsizetype position() const { return m_pos; }
    const QByteArray &bytes() const { return m_bytes; }

private:
    void readControl(Token &token);
    QByteArray view(qsizetype from, qsizetype length) const;
    QByteArray m_bytes;
    qsizetype m_pos = 0;
};

} // namespace rtf

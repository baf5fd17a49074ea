/*
 * Turns RTF bytes into tokens in a single forward pass, with m_pos as the only moving state. Each
 * call to next() skips line ends, then chooses by one character: a brace, a backslash handed to
 * readControl, or a run of plain text. Token offsets are positions in the held bytes, while word
 * and data mostly point into them without a copy. Group nesting is not tracked here, so the caller
 * has to match the braces.
 */
#include "RtfTokenizer.h"

namespace rtf {

namespace {
constexpr int MaxWordLength = 32;
constexpr int MaxParamDigits = 10;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

Tokenizer::Tokenizer(const QByteArray &bytes) : m_bytes(bytes) {}

// Appending may move the buffer, so word and data of tokens read earlier must not be used
// afterwards.
void Tokenizer::appendClosingBraces(qsizetype count)
{
    m_bytes.append(count, '}');
}

QByteArray Tokenizer::view(qsizetype from, qsizetype length) const
{
    // No copy: a token lives no longer than the tokenizer that holds the bytes.
    return QByteArray::fromRawData(m_bytes.constData() + from, length);
}

Token Tokenizer::next()
{
    Token token;
    const qsizetype size = m_bytes.size();
    // Line ends carry no meaning in RTF.
    while (m_pos < size && (m_bytes.at(m_pos) == '\r' || m_bytes.at(m_pos) == '\n'))
        ++m_pos;
    token.begin = m_pos;
    if (m_pos >= size) {
        // The type stays End and m_pos does not move, so further calls give End again until braces
        // are appended.
        token.end = m_pos;
        return token;
    }
    const char c = m_bytes.at(m_pos);
    if (c == '{') {
        token.type = Token::GroupOpen;
        ++m_pos;
    } else if (c == '}') {
        token.type = Token::GroupClose;
        ++m_pos;
    } else if (c == '\\') {
        readControl(token);
    } else {
        token.type = Token::Text;
        qsizetype stop = m_pos;
        while (stop < size) {
            const char d = m_bytes.at(stop);
            if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n')
                break;
            ++stop;
        }
        token.data = view(m_pos, stop - m_pos);
        m_pos = stop;
    }
    token.end = m_pos;
    return token;
}

void Tokenizer::readControl(Token &token)
{
    const qsizetype size = m_bytes.size();
    ++m_pos; // the backslash
    if (m_pos >= size) {
        token.type = Token::ControlSymbol;
        token.word = "\\";
        return;
    }
    const char c = m_bytes.at(m_pos);
    if (!isLetter(c)) {
        ++m_pos;
        if (c == '\'') {
            // Both digits are checked before either is consumed: \'e9 gives 14 * 16 + 9 = 233,
            // while \'4g becomes the symbol ' and leaves 4g to be read as text.
            const int high = m_pos < size ? hexValue(m_bytes.at(m_pos)) : -1;
            const int low = m_pos + 1 < size ? hexValue(m_bytes.at(m_pos + 1)) : -1;
            if (high >= 0 && low >= 0) {
                token.type = Token::HexByte;
                token.byte = static_cast<unsigned char>(high * 16 + low);
                m_pos += 2;
                return;
            }
        }
        // A line end after a backslash is a paragraph mark.
        token.type = Token::ControlSymbol;
        token.word = c == '\n' || c == '\r' ? QByteArrayLiteral("\n") : view(m_pos - 1, 1);
        return;
    }
    token.type = Token::ControlWord;
    const qsizetype start = m_pos;
    while (m_pos < size && isLetter(m_bytes.at(m_pos)))
        ++m_pos;
    // Only the name is cut; m_pos is already past all the letters, so the excess does not turn
    // into text.
    token.word = view(start, qMin<qsizetype>(m_pos - start, MaxWordLength));
    bool negative = false;
    if (m_pos + 1 < size && m_bytes.at(m_pos) == '-' && isDigit(m_bytes.at(m_pos + 1))) {
        negative = true;
        ++m_pos;
    }
    qint64 value = 0;
    int digits = 0;
    while (m_pos < size && isDigit(m_bytes.at(m_pos))) {
        // Ten digits reach at most 9999999999, which fits qint64 and is then clamped to
        // 2147483647. Further digits are consumed but not added.
        if (digits < MaxParamDigits)
            value = value * 10 + (m_bytes.at(m_pos) - '0');
        ++digits;
        ++m_pos;
    }
    if (digits > 0) {
        token.hasParam = true;
        value = qBound(qint64(-2147483647), negative ? -value : value, qint64(2147483647));
        token.param = static_cast<int>(value);
    }
    // One blank belongs to the word; a second one is text.
    if (m_pos < size && m_bytes.at(m_pos) == ' ')
        ++m_pos;
    token.info = lookupWord(token.word);
    // The payload is skipped whole, so braces and backslashes in it do not become tokens. A
    // negative length counts as 0.
    if (token.info.id == WordId::Binary && token.hasParam) {
        const qsizetype length = qBound(qsizetype(0), qsizetype(token.param), size - m_pos);
        token.type = Token::Binary;
        token.data = view(m_pos, length);
        m_pos += length;
    }
}

} // namespace rtf

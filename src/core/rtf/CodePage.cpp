/*
 * Translates between bytes and characters through one 256-entry table, built at the first use and
 * shared by both directions. Reading is a plain lookup for each byte; writing searches the 32
 * entries where the code page can differ from Latin-1. The check for characters without a byte
 * uses that same search, so exactBytes, which runs it first, never reaches the fallback in
 * stringToAnsi.
 */
#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace CodePage {

namespace {

// Windows-1252 agrees with Latin-1 outside 0x80..0x9F; those 32 bytes are
// taken once from the system's converter.
const std::array<char16_t, 256> &byteCharacters()
{
    static const std::array<char16_t, 256> table = [] {
        QByteArray bytes;
        for (int b = 0x80; b < 0xA0; ++b)
            bytes.append(char(b));
        const QString decoded = QStringDecoder("windows-1252").decode(bytes);
        std::array<char16_t, 256> result{};
        for (int b = 0; b < 256; ++b)
            result[b] = char16_t(b);
        // The size test keeps the Latin-1 values when the converter did not give one character for
        // each of the 32 bytes, as an index would then no longer match its byte.
        for (int i = 0; i < 32 && decoded.size() == 32; ++i)
            result[0x80 + i] = decoded.at(i).unicode();
        return result;
    }();
    return table;
}

// The byte for c, or -1 when c has none.
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    const std::array<char16_t, 256> &characters = byteCharacters();
    // With the system's table U+20AC is found at 0x80, while U+0080 gives -1, as that byte reads
    // as another character.
    for (int b = 0x80; b < 0xA0; ++b) {
        if (characters[b] == c)
            return b;
    }
    return -1;
}

} // namespace

QString ansiToString(const QByteArray &bytes)
{
    const std::array<char16_t, 256> &characters = byteCharacters();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = characters[in[i]];
    return text;
}

QByteArray stringToAnsi(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    const auto *in = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = in[i] < 0x80 ? in[i] : byteFor(in[i]);
        // One such character sends the whole text through the encoder and drops the bytes written
        // so far; the result need not have a byte for each UTF-16 unit.
        if (b < 0) // a character without a byte: the system's converter decides its stand-in
            return QStringEncoder("windows-1252").encode(text);
        out[i] = char(b);
    }
    return bytes;
}

bool ansiCanEncode(const QString &text)
{
    return firstUnencodable(text) < 0;
}

qsizetype firstUnencodable(QStringView text)
{
    const auto *in = reinterpret_cast<const char16_t *>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (in[i] >= 0x80 && byteFor(in[i]) < 0)
            return i;
    }
    return -1;
}

std::optional<QByteArray> exactBytes(const QString &text)
{
    if (firstUnencodable(text) >= 0)
        return std::nullopt;
    return stringToAnsi(text);
}

} // namespace CodePage

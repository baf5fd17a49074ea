#include "CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace CodePage {

namespace {

// Windows-1252 agrees with Latin-1 outside 0x80..0x9F; those 32 bytes are
// taken once from the system's converter.
const std::array<char16_t, 32> &specialCharacters()
{
    static const std::array<char16_t, 32> table = [] {
        QByteArray bytes;
        for (int b = 0x80; b < 0xA0; ++b)
            bytes.append(char(b));
        const QString decoded = QStringDecoder("windows-1252").decode(bytes);
        std::array<char16_t, 32> result{};
        for (int i = 0; i < 32; ++i)
            result[i] = decoded.size() == 32 ? decoded.at(i).unicode() : char16_t(0x80 + i);
        return result;
    }();
    return table;
}

// The byte for c, or -1 when c has none.
int byteFor(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    const std::array<char16_t, 32> &specials = specialCharacters();
    for (int i = 0; i < 32; ++i) {
        if (specials[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

QString ansiToString(const QByteArray &bytes)
{
    const std::array<char16_t, 32> &specials = specialCharacters();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = b >= 0x80 && b < 0xA0 ? specials[b - 0x80] : char16_t(b);
    }
    return text;
}

QByteArray stringToAnsi(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteFor(text.at(i).unicode());
        if (b < 0) // a character without a byte: the system's converter decides its stand-in
            return QStringEncoder("windows-1252").encode(text);
        bytes[i] = char(b);
    }
    return bytes;
}

bool ansiCanEncode(const QString &text)
{
    return firstUnencodable(text) < 0;
}

qsizetype firstUnencodable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteFor(text[i].unicode()) < 0)
            return i;
    }
    return -1;
}

} // namespace CodePage

/*
 * Decodes bytes by laying a table of exceptions over an ordinary converter. decode finds the code
 * page's variant, walks the bytes one or two at a time and takes the characters the variant lists
 * itself; each stretch between them goes to the caller's converter in one piece, in order. That
 * converter has to be the one relativeOf names, and stateless, as it is handed separate pieces.
 * encodeSingle goes the other way, for the one-byte exceptions alone. The tables are constant, so
 * no call changes what another sees.
 */
#include "CodePageVariants.h"

#include <QStringDecoder>

#include <span>

namespace rtf::CodePageVariants {

namespace {

struct ByteCharacter
{
    unsigned char byte;
    char16_t character;
};

// Consecutive double-byte codes read as consecutive characters.
struct PairRun
{
    // The lead byte is the high half and the second byte the low half, as decode puts the code
    // together.
    quint16 first;
    char16_t character;
    quint8 count;
};

struct Variant
{
    int codePage;
    const char *relative;
    std::span<const ByteCharacter> singles;
    unsigned char leadFirst = 0, leadLast = 0; // the lead bytes of two-byte characters, none when 0
    // A second range for code pages whose lead bytes are split: 932 has 0x81..0x9F and 0xE0..0xFC,
    // and the bytes between them stand alone.
    unsigned char otherLeadFirst = 0, otherLeadLast = 0;
    std::span<const PairRun> pairs = {};
};

constexpr ByteCharacter JapaneseSingles[] = {
    {0x80, 0x005c}, {0xa0, 0x00a0}, {0xfd, 0x00a9}, {0xfe, 0x2122}, {0xff, 0x2026}};
constexpr ByteCharacter ChineseSingles[] = {{0x80, 0xf180}, {0x81, 0xf880}, {0x82, 0xf881}, {0xa0, 0x00a0},
                                            {0xfd, 0x00a9}, {0xfe, 0x2122}, {0xff, 0x2026}};
constexpr ByteCharacter KoreanSingles[] = {{0x80, 0xf180}, {0xff, 0xf1ff}};
constexpr ByteCharacter IcelandicSingles[] = {{0xa0, 0x00dd}, {0xdb, 0x00a4}, {0xdc, 0x00d0}, {0xdd, 0x00f0},
                                              {0xde, 0x00de}, {0xdf, 0x00fe}, {0xe0, 0x00fd}};
constexpr ByteCharacter RomanianSingles[] = {{0xae, 0x0102}, {0xaf, 0x015e}, {0xbe, 0x0103}, {0xbf, 0x015f},
                                             {0xdb, 0x00a4}, {0xde, 0x0162}, {0xdf, 0x0163}};
constexpr ByteCharacter CroatianSingles[] = {
    {0xa9, 0x0160}, {0xae, 0x017d}, {0xb4, 0x2206}, {0xb9, 0x0161}, {0xbe, 0x017e}, {0xc6, 0x0106}, {0xc8, 0x010c},
    {0xd0, 0x0110}, {0xd8, 0xf8ff}, {0xd9, 0x00a9}, {0xdb, 0x00a4}, {0xde, 0x00c6}, {0xdf, 0x00bb}, {0xe0, 0x2013},
    {0xe6, 0x0107}, {0xe8, 0x010d}, {0xf0, 0x0111}, {0xf9, 0x03c0}, {0xfa, 0x00cb}, {0xfd, 0x00ca}, {0xfe, 0x00e6}};
constexpr ByteCharacter UkrainianSingles[] = {{0xff, 0x00a4}};
constexpr ByteCharacter GreekSingles[] = {{0x9c, 0x00ad}, {0xff, 0xf8a0}};
constexpr ByteCharacter CyrillicSingles[] = {{0xa2, 0x00a2}, {0xb6, 0x2202}, {0xff, 0x00a4}};

// Apple's additions to Shift_JIS: circled and parenthesized numbers, Roman numerals,
// units, vertical forms.
constexpr PairRun JapanesePairs[] = {
    {0x8540, 0x2460, 20}, {0x855e, 0x2474, 20}, {0x857c, 0x2776, 3},  {0x8580, 0x2779, 6}, {0x8592, 0x2488, 9},
    {0x859f, 0x2160, 12}, {0x85b3, 0x2170, 12}, {0x85db, 0x249c, 26}, {0x8640, 0x339c, 1}, {0x8641, 0x339f, 1},
    {0x8642, 0x339d, 1},  {0x8643, 0x33a0, 1},  {0x8644, 0x33a4, 1},  {0x8646, 0x33a1, 1}, {0x8647, 0x33a5, 1},
    {0x8648, 0x339e, 1},  {0x8649, 0x33a2, 1},  {0x864a, 0x338e, 1},  {0x864c, 0x338f, 1}, {0x864d, 0x33c4, 1},
    {0x864e, 0x3396, 2},  {0x8650, 0x2113, 1},  {0x8651, 0x3398, 1},  {0x8652, 0x33b3, 1}, {0x8653, 0x33b2, 1},
    {0x8654, 0x33b1, 1},  {0x8655, 0x33b0, 1},  {0x8656, 0x2109, 1},  {0x8657, 0x33d4, 1}, {0x8658, 0x33cb, 1},
    {0x8659, 0x3390, 1},  {0x865a, 0x3385, 3},  {0x869b, 0x2116, 1},  {0x869c, 0x33cd, 1}, {0x869d, 0x2121, 1},
    {0x869f, 0x2664, 1},  {0x86a0, 0x2667, 1},  {0x86a1, 0x2661, 2},  {0x86a3, 0x2660, 1}, {0x86a4, 0x2663, 1},
    {0x86a5, 0x2665, 2},  {0x86b3, 0x3020, 1},  {0x86b4, 0x260e, 1},  {0x86b5, 0x3004, 1}, {0x86c7, 0x261e, 1},
    {0x86c8, 0x261c, 2},  {0x86ca, 0x261f, 1},  {0x86cb, 0x21c6, 1},  {0x86cc, 0x21c4, 2}, {0x86cf, 0x21e8, 1},
    {0x86d0, 0x21e6, 2},  {0x86d2, 0x21e9, 1},  {0x8740, 0x3230, 1},  {0x8741, 0x322a, 6}, {0x8747, 0x3240, 1},
    {0x8748, 0x3237, 1},  {0x8749, 0x3242, 2},  {0x874b, 0x3239, 2},  {0x874d, 0x3231, 1}, {0x874e, 0x323e, 1},
    {0x874f, 0x3234, 1},  {0x8750, 0x3232, 1},  {0x8751, 0x323b, 1},  {0x8752, 0x3236, 1}, {0x8753, 0x3233, 1},
    {0x8754, 0x3235, 1},  {0x8755, 0x323c, 2},  {0x8757, 0x323f, 1},  {0x8758, 0x3238, 1}, {0x8793, 0x32a4, 6},
    {0x8799, 0x3296, 1},  {0x879a, 0x329d, 1},  {0x879b, 0x3298, 1},  {0x879c, 0x329e, 1}, {0x879e, 0x3299, 1},
    {0x879f, 0x3349, 1},  {0x87a0, 0x3322, 1},  {0x87a1, 0x334d, 1},  {0x87a2, 0x3314, 1}, {0x87a3, 0x3316, 1},
    {0x87a4, 0x3305, 1},  {0x87a5, 0x3333, 1},  {0x87a6, 0x334e, 1},  {0x87a7, 0x3303, 1}, {0x87a8, 0x3336, 1},
    {0x87a9, 0x3318, 1},  {0x87aa, 0x3315, 1},  {0x87ab, 0x3327, 1},  {0x87ac, 0x3351, 1}, {0x87ad, 0x334a, 1},
    {0x87ae, 0x3339, 1},  {0x87af, 0x3357, 1},  {0x87b0, 0x330d, 1},  {0x87b1, 0x3342, 1}, {0x87b2, 0x3323, 1},
    {0x87b3, 0x3326, 1},  {0x87b4, 0x333b, 1},  {0x87b5, 0x332b, 1},  {0x87bd, 0x3300, 1}, {0x87be, 0x331e, 1},
    {0x87bf, 0x332a, 1},  {0x87c0, 0x3331, 1},  {0x87c1, 0x3347, 1},  {0x87e5, 0x337e, 1}, {0x87e6, 0x337d, 1},
    {0x87e7, 0x337c, 1},  {0x87e8, 0x337b, 1},  {0x87fa, 0x337f, 1},  {0x8840, 0x222e, 1}, {0x8841, 0x221f, 1},
    {0x8842, 0x22bf, 1},  {0x8854, 0x301d, 1},  {0x8855, 0x301f, 1},  {0x8868, 0x3094, 1}, {0x886a, 0x30f7, 4},
    {0xeb51, 0xfe33, 1},  {0xeb5c, 0xfe31, 1},  {0xeb64, 0xfe30, 1},  {0xeb69, 0xfe35, 2}, {0xeb6b, 0xfe39, 2},
    {0xeb6f, 0xfe37, 2},  {0xeb71, 0xfe3f, 2},  {0xeb73, 0xfe3d, 2},  {0xeb75, 0xfe41, 4}, {0xeb79, 0xfe3b, 2},
};

// No row lists a lead byte among its singles, and no table holds character 0 or byte 0, which the
// lookups return for "not found". A new row has to keep to both. A row without pairs, such as 932,
// leaves all its two-byte codes to the relative.
constexpr Variant Variants[] = {
    {932, "windows-31j", JapaneseSingles, 0x81, 0x9f, 0xe0, 0xfc},
    {10001, "Shift_JIS", JapaneseSingles, 0x81, 0x9f, 0xe0, 0xfc, JapanesePairs},
    {10002, "Big5", ChineseSingles, 0xa1, 0xfc},
    {10003, "EUC-KR", KoreanSingles, 0xa1, 0xfe},
    {10008, "GBK", ChineseSingles, 0xa1, 0xfc},
    {10079, "macintosh", IcelandicSingles},
    {10010, "macintosh", RomanianSingles},
    {10082, "macintosh", CroatianSingles},
    {10017, "x-mac-cyrillic", UkrainianSingles},
    {10006, "x-mac-greek", GreekSingles},
    {10007, "x-mac-cyrillic", CyrillicSingles},
};

// The pointer leads into the constant table, so it stays valid; null means a code page without
// exceptions.
const Variant *variantOf(int codePage)
{
    for (const Variant &variant : Variants) {
        if (variant.codePage == codePage)
            return &variant;
    }
    return nullptr;
}

bool isLead(const Variant &variant, unsigned char byte)
{
    // The test against 0 switches an unused range off. Without it byte 0 would count as a lead
    // byte in the single-byte variants, whose ranges are 0..0, and would take the next byte with
    // it.
    return (byte >= variant.leadFirst && byte <= variant.leadLast && variant.leadFirst != 0)
           || (byte >= variant.otherLeadFirst && byte <= variant.otherLeadLast && variant.otherLeadFirst != 0);
}

char16_t singleOf(const Variant &variant, unsigned char byte)
{
    for (const ByteCharacter &single : variant.singles) {
        if (single.byte == byte)
            return single.character;
    }
    return 0;
}

char16_t pairOf(const Variant &variant, quint16 code)
{
    for (const PairRun &run : variant.pairs) {
        // For code 0x8541 the run {0x8540, 0x2460, 20} matches, and the offset 1 gives U+2461; the
        // last code of that run is 0x8553.
        if (code >= run.first && code < run.first + run.count)
            return char16_t(run.character + (code - run.first));
    }
    return 0;
}

} // namespace

const char *relativeOf(int codePage)
{
    const Variant *variant = variantOf(codePage);
    return variant ? variant->relative : nullptr;
}

bool isVariant(int codePage)
{
    return variantOf(codePage) != nullptr;
}

QString decode(int codePage, QByteArrayView bytes, QStringDecoder &relative)
{
    const Variant *variant = variantOf(codePage);
    // A code page without exceptions goes to the converter whole, so a caller need not ask
    // isVariant first.
    if (!variant)
        return relative.decode(bytes);
    QString text;
    qsizetype pending = 0; // bytes from here on are the relative's to read
    // Does nothing for an empty stretch, as when two exceptions stand side by side. It leaves
    // pending alone: the caller moves it past the exception just added.
    const auto readPending = [&](qsizetype end) {
        if (end > pending)
            text += relative.decode(bytes.sliced(pending, end - pending));
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (isLead(*variant, byte) && i + 1 < bytes.size()) {
            const auto code = quint16(byte << 8 | static_cast<unsigned char>(bytes[i + 1]));
            // In 10001 the bytes 41 85 41 send 0x41 to the converter, add U+2461 for 0x8541 and
            // set pending to 3.
            if (const char16_t character = pairOf(*variant, code)) {
                readPending(i);
                text += QChar(character);
                pending = i + 2;
            }
            // Both bytes are stepped over even when the pair is no exception, since the second
            // could pass for a single: in 10008 0xFD alone reads as U+00A9, but not behind a lead
            // byte.
            i += 2;
            continue;
        }
        // A lead byte gets here only as the last byte of the input; it is left to the converter.
        if (const char16_t character = isLead(*variant, byte) ? 0 : singleOf(*variant, byte)) {
            readPending(i);
            text += QChar(character);
            pending = i + 1;
        }
        ++i;
    }
    // The bytes after the last exception, or all of them when there was none.
    readPending(bytes.size());
    return text;
}

char encodeSingle(int codePage, char16_t c)
{
    // In 10001 U+00A9 gives 0xFD. A character that only a pair gives returns 0, and so does a code
    // page without exceptions.
    if (const Variant *variant = variantOf(codePage)) {
        for (const ByteCharacter &single : variant->singles) {
            if (single.character == c)
                return char(single.byte);
        }
    }
    return 0;
}

} // namespace rtf::CodePageVariants

/*
 * Chooses a converter for a code page and wraps it so that reading and writing agree. fromCharset
 * turns a font's charset into the code page that TextDecoder::decode and encodeChar expect. Both
 * treat Symbol apart, get their converter from converterName, apply the variants' exceptions and
 * use the Windows-1252 table when the converter is not valid. encodeChar reads its own bytes back
 * before it returns them.
 */
#include "CodePages.h"

#include "CodePage.h"
#include "CodePageVariants.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace rtf::CodePages {

namespace {

QByteArray converterName(int codePage)
{
    // The variants come first, which is why 932 and most Mac code pages have no case below.
    if (const char *relative = CodePageVariants::relativeOf(codePage))
        return relative;
    switch (codePage) {
    case 437:
        return "IBM437";
    case 850:
        return "IBM850";
    case 874:
        return "windows-874";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "windows-950";
    case 10000:
        return "macintosh";
    case 10029:
        return "x-mac-centraleurroman";
    case 10081:
        return "x-mac-turkish";
    case 65001:
        return "UTF-8";
    default:
        break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    // No name for the rest, among them 10004, which fromCharset can return.
    return {};
}

QString decodeSymbol(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        text[i] = QChar(0xF000 + static_cast<unsigned char>(bytes[i]));
    return text;
}

} // namespace

int fromCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return Symbol;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 83:
        return 10005;
    case 84:
        return 10004;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 87:
        return 10021;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return documentCodePage;
    }
}

// Defined here, where QStringDecoder is a complete type: the header only declares it, and the
// map's unique_ptr needs the full type to delete it.
TextDecoder::TextDecoder() = default;
TextDecoder::~TextDecoder() = default;

QString TextDecoder::decode(const QByteArray &bytes, int codePage)
{
    if (codePage == Symbol)
        return decodeSymbol(bytes);
    if (codePage == Default)
        return CodePage::ansiToString(bytes);
    auto found = m_decoders.find(codePage);
    if (found == m_decoders.end()) {
        // A run never continues the previous one.
        auto decoder =
            std::make_unique<QStringDecoder>(converterName(codePage).constData(), QStringConverter::Flag::Stateless);
        // A converter that did not open is stored as null, so the next run in this code page does
        // not try again.
        found = m_decoders.emplace(codePage, decoder->isValid() ? std::move(decoder) : nullptr).first;
    }
    QStringDecoder *decoder = found->second.get();
    if (!decoder)
        return CodePage::ansiToString(bytes);
    // Qt's converters drop a lead byte that ends their input: a blank after it makes it
    // one that reads as a character that is not one.
    QString text = CodePageVariants::decode(codePage, bytes + ' ', *decoder);
    // Takes the added blank off again; an empty run becomes one blank and then empty text.
    text.chop(1);
    // Some converters read a byte their code page leaves undefined as the control
    // character SUB, which no writer keeps: it is a character that is not one.
    if (text.contains(QChar(0x1a)) && !bytes.contains('\x1a'))
        text.replace(QChar(0x1a), QChar::ReplacementCharacter);
    return text;
}

QByteArray encodeChar(const QString &character, int codePage)
{
    if (codePage == Symbol) {
        const char16_t unit = character.size() == 1 ? character[0].unicode() : 0;
        // U+F0B7 gives byte 0xB7; units below U+F020, though decodeSymbol can produce them, have
        // no byte here.
        if (unit >= 0xF020 && unit <= 0xF0FF)
            return QByteArray(1, static_cast<char>(unit - 0xF000));
        return {};
    }
    if (character.size() == 1) {
        if (const char byte = CodePageVariants::encodeSingle(codePage, character[0].unicode()))
            return QByteArray(1, byte);
    }
    const QByteArray name = converterName(codePage);
    QStringEncoder encoder(codePage == Default ? "" : name.constData());
    if (!encoder.isValid())
        return CodePage::ansiCanEncode(character) ? CodePage::stringToAnsi(character) : QByteArray();
    // Storing the result as a QByteArray makes the encoder run now, so that hasError below speaks
    // of this character.
    const QByteArray bytes = encoder.encode(character);
    if (encoder.hasError() || bytes.isEmpty())
        return {};
    // Best-fit mappings (a look-alike instead of the character) do not count.
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    // The decoding stands left of hasError because the error is known only after it. It goes
    // through the variants, so a byte they read as another character is refused too.
    return CodePageVariants::decode(codePage, bytes, decoder) == character && !decoder.hasError() ? bytes
                                                                                                  : QByteArray();
}

} // namespace rtf::CodePages

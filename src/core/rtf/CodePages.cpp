#include "CodePages.h"

#include "CodePage.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

namespace rtf::CodePages {

namespace {

QByteArray converterName(int codePage)
{
    switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "EUC-KR";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 65001: return "UTF-8";
    default: break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    return {};
}

// Converters are costly to open: keep one per code page, reset before each use.
QStringDecoder *decoderFor(int codePage)
{
    static QHash<int, QStringDecoder *> decoders;
    auto found = decoders.find(codePage);
    if (found == decoders.end()) {
        auto *decoder = new QStringDecoder(converterName(codePage).constData());
        if (!decoder->isValid()) {
            delete decoder;
            decoder = nullptr;
        }
        found = decoders.insert(codePage, decoder);
    }
    return found.value();
}

QStringEncoder *encoderFor(int codePage)
{
    static QHash<int, QStringEncoder *> encoders;
    auto found = encoders.find(codePage);
    if (found == encoders.end()) {
        auto *encoder = new QStringEncoder(converterName(codePage).constData());
        if (!encoder->isValid()) {
            delete encoder;
            encoder = nullptr;
        }
        found = encoders.insert(codePage, encoder);
    }
    return found.value();
}

} // namespace

int fromCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return Symbol;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodePage;
    }
}

QString decode(const QByteArray &bytes, int codePage)
{
    if (codePage == Symbol) {
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = QChar(0xF000 + static_cast<unsigned char>(bytes[i]));
        return text;
    }
    QStringDecoder *decoder = codePage == 1252 ? nullptr : decoderFor(codePage);
    if (!decoder)
        return CodePage::ansiToString(bytes);
    decoder->resetState();
    QString text = decoder->decode(bytes);
    decoder->resetState();
    return text;
}

QByteArray encodeChar(const QString &character, int codePage)
{
    if (codePage == Symbol) {
        const char16_t unit = character.size() == 1 ? character[0].unicode() : 0;
        if (unit >= 0xF020 && unit <= 0xF0FF)
            return QByteArray(1, static_cast<char>(unit - 0xF000));
        return {};
    }
    QStringEncoder *encoder = encoderFor(codePage);
    if (!encoder)
        encoder = encoderFor(1252);
    if (!encoder)
        return {};
    encoder->resetState();
    QByteArray bytes = encoder->encode(character);
    const bool failed = encoder->hasError();
    encoder->resetState();
    if (failed || bytes.isEmpty() || decode(bytes, codePage) != character)
        return {};
    return bytes;
}

} // namespace rtf::CodePages

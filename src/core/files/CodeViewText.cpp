#include "files/CodeViewText.h"

#include "errors/AppError.h"
#include "files/BinaryData.h"
#include "messages/Messages.h"
#include "rtf/CodePage.h"

#include <QDir>

namespace {

// A line break that stands alone in [from, to) (the bytes between two \binN data):
// an LF without a CR before it, a CR without an LF after it.
bool isLoneBreak(const char *in, qsizetype i, qsizetype from, qsizetype to)
{
    return (in[i] == '\n' && (i == from || in[i - 1] != '\r')) || (in[i] == '\r' && (i + 1 == to || in[i + 1] != '\n'));
}

// The stretches of bytes around their \binN data, where line breaks are mended.
QList<ByteRange> textAround(const QList<ByteRange> &data, qsizetype size)
{
    QList<ByteRange> text;
    qsizetype from = 0;
    for (const ByteRange &kept : data) {
        text.append({from, kept.begin});
        from = kept.end;
    }
    text.append({from, size});
    return text;
}

// The CR and LF bytes of \binN data in slice, which starts at from in the bytes, as their symbols.
void showBinaryBreaks(QString &slice, qsizetype from, const QList<ByteRange> &data)
{
    for (const ByteRange &kept : data) {
        for (qsizetype i = qMax(kept.begin, from); i < qMin(kept.end, from + slice.size()); ++i) {
            QChar &c = slice[i - from];
            if (c == u'\r')
                c = QChar(BinaryCarriageReturn);
            else if (c == u'\n')
                c = QChar(BinaryLineFeed);
        }
    }
}

} // namespace

QByteArray codeViewLineBreaks(const QByteArray &bytes)
{
    // CR LF stays, a lone CR or LF becomes CR LF; most files already break their
    // lines with CR LF and come back as they are.
    const char *in = bytes.constData();
    const QList<ByteRange> data = binaryData(bytes);
    const QList<ByteRange> text = textAround(data, bytes.size());
    qsizetype lone = 0;
    for (const ByteRange &part : text) {
        for (qsizetype i = part.begin; i < part.end; ++i)
            lone += isLoneBreak(in, i, part.begin, part.end);
    }
    if (lone == 0)
        return bytes;
    QByteArray mended;
    mended.reserve(bytes.size() + lone);
    qsizetype runStart = 0;
    for (const ByteRange &part : text) {
        for (qsizetype i = part.begin; i < part.end; ++i) {
            if (!isLoneBreak(in, i, part.begin, part.end))
                continue;
            mended.append(in + runStart, i - runStart);
            mended.append("\r\n", 2);
            runStart = i + 1;
        }
    }
    mended.append(in + runStart, bytes.size() - runStart);
    return mended;
}

void takeCodeViewText(const QByteArray &bytes, const std::function<void(const QString &slice)> &take)
{
    constexpr qsizetype SliceBytes = 1 << 20;
    const QByteArray codeBytes = codeViewLineBreaks(bytes);
    const QList<ByteRange> data = binaryData(codeBytes);
    for (qsizetype from = 0; from < codeBytes.size();) {
        qsizetype to = qMin(from + SliceBytes, codeBytes.size());
        // A CR LF pair is one line break only when it is put in whole.
        if (to < codeBytes.size() && codeBytes.at(to - 1) == '\r')
            ++to;
        QString slice = CodePage::ansiToString(codeBytes.mid(from, to - from));
        showBinaryBreaks(slice, from, data);
        take(slice);
        from = to;
    }
}

QString codeViewText(const QByteArray &bytes)
{
    QString text;
    takeCodeViewText(bytes, [&text](const QString &slice) { text += slice; });
    return text;
}

void refuseUnwritableCodeText(const QString &text, const QString &file)
{
    const qsizetype at = CodePage::firstUnencodable(text);
    if (at < 0)
        return;
    const char32_t character = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()
                                   ? QChar::surrogateToUcs4(text[at], text[at + 1])
                                   : char32_t(text[at].unicode());
    const qsizetype line = QStringView(text).first(at).count(u'\n') + 1;
    throw AppError(Messages::unwritableCharacter(QDir::toNativeSeparators(file), QString::fromUcs4(&character, 1),
                                                 uint(character), line));
}

QByteArray codeViewBytes(const QString &text, const QString &file)
{
    // The symbols of \binN data's CR and LF bytes go back to the file as those bytes.
    if (!text.contains(QChar(BinaryCarriageReturn)) && !text.contains(QChar(BinaryLineFeed))) {
        refuseUnwritableCodeText(text, file);
        return CodePage::stringToAnsi(text);
    }
    QString bytesText = text;
    bytesText.replace(QChar(BinaryCarriageReturn), u'\r').replace(QChar(BinaryLineFeed), u'\n');
    refuseUnwritableCodeText(bytesText, file);
    return CodePage::stringToAnsi(bytesText);
}

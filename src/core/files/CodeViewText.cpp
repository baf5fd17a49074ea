#include "files/CodeViewText.h"

#include "errors/AppError.h"
#include "messages/Messages.h"
#include "rtf/CodePage.h"

#include <QDir>

QByteArray codeViewLineBreaks(const QByteArray &bytes)
{
    // CR LF stays, a lone CR or LF becomes CR LF; most files already break their
    // lines with CR LF and come back as they are.
    const qsizetype size = bytes.size();
    const char *in = bytes.constData();
    const auto isLone = [&](qsizetype i) {
        return (in[i] == '\n' && (i == 0 || in[i - 1] != '\r'))
               || (in[i] == '\r' && (i + 1 == size || in[i + 1] != '\n'));
    };
    qsizetype lone = 0;
    for (qsizetype i = 0; i < size; ++i)
        lone += isLone(i);
    if (lone == 0)
        return bytes;
    QByteArray mended;
    mended.reserve(size + lone);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (!isLone(i))
            continue;
        mended.append(in + runStart, i - runStart);
        mended.append("\r\n", 2);
        runStart = i + 1;
    }
    mended.append(in + runStart, size - runStart);
    return mended;
}

void takeCodeViewText(const QByteArray &bytes, const std::function<void(const QString &slice)> &take)
{
    constexpr qsizetype SliceBytes = 1 << 20;
    const QByteArray codeBytes = codeViewLineBreaks(bytes);
    for (qsizetype from = 0; from < codeBytes.size();) {
        qsizetype to = qMin(from + SliceBytes, codeBytes.size());
        // A CR LF pair is one line break only when it is put in whole.
        if (to < codeBytes.size() && codeBytes.at(to - 1) == '\r')
            ++to;
        take(CodePage::ansiToString(codeBytes.mid(from, to - from)));
        from = to;
    }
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
    refuseUnwritableCodeText(text, file);
    return CodePage::stringToAnsi(text);
}

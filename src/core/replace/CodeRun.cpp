#include "replace/CodeRun.h"

#include "errors/AppError.h"
#include "messages/Messages.h"
#include "replace/zt32_STR.h"
#include "rtf/CodePage.h"

#include <QDir>

QString resolvedCodeSearch(const QString &text, const QString &search)
{
    // A key holding "[*]" always has the tag's closing bracket: its resolution
    // never meets the unclosed-tag error, which only a typed search term can have.
    if (!search.contains(QLatin1String("[*]")))
        return search;
    return STR_GetGeneriqued(text, search);
}

std::optional<QByteArray> resolvedCodeSearch(const QByteArray &codeBytes, const QString &search)
{
    if (!search.contains(QLatin1String("[*]")))
        return CodePage::exactBytes(search);
    const auto parts = wildcardParts(search);
    const std::optional<QByteArray> prefix = CodePage::exactBytes(parts->first);
    const std::optional<QByteArray> suffix = CodePage::exactBytes(parts->second);
    // An occurrence is never found around text the bytes cannot show.
    if (!prefix || !suffix)
        return QByteArray();
    return STR_GetBetween(codeBytes, *prefix, *suffix, true);
}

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

QString codeViewText(const QByteArray &bytes)
{
    return CodePage::ansiToString(codeViewLineBreaks(bytes));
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

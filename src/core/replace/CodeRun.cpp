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

QString codeViewText(const QByteArray &bytes)
{
    // One pass: CR LF stays, a lone CR or LF becomes CR LF.
    const QString text = CodePage::ansiToString(bytes);
    const QStringView view(text);
    QString result;
    result.reserve(text.size() + text.size() / 64);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < view.size(); ++i) {
        const QChar c = view[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        result.append(view.mid(runStart, i - runStart));
        result.append(QLatin1String("\r\n"));
        if (c == QLatin1Char('\r') && i + 1 < view.size() && view[i + 1] == QLatin1Char('\n'))
            ++i;
        runStart = i + 1;
    }
    result.append(view.mid(runStart));
    return result;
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

/*
 * Applies a replacement list to code held as plain text. codePairs turns the list's rows, numbered
 * from 1, into pairs, and replaceCodePairs runs them in order over one text; codeViewText turns a
 * file's bytes into text whose line breaks are all CR LF.
 */
#include "CodeRun.h"

#include "rtf/CodePage.h"
#include "CodeReplace.h"
#include "ReplacementList.h"
#include "TextLines.h"
#include "zt32_STR.h"

QList<CodePair> codePairs(const ReplacementList &list)
{
    QList<CodePair> pairs;
    pairs.reserve(list.count());
    for (int row = 1; row <= list.count(); ++row) {
        const QString key = list.keyOfRow(row);
        pairs.append({codeListBreaks(key), codeListBreaks(list.valueForKey(key))});
    }
    return pairs;
}

QString resolvedCodeSearch(const QString &text, const QString &search, MessageBoxService &boxes)
{
    if (!search.contains(QLatin1String("[*]")))
        return search;
    return STR_GetGeneriqued(text, search, boxes);
}

bool containsExactly(const QString &text, const QString &search)
{
    // QString finds an empty text everywhere, so an empty search is ruled out first.
    return !search.isEmpty() && text.contains(search, Qt::CaseSensitive);
}

int replaceCodePairs(QString &text, const QList<CodePair> &pairs, MessageBoxService &boxes)
{
    int applied = 0;
    // A pair sees what earlier pairs wrote: a to b, then b to c, turns "a" into "c". The result
    // counts pairs applied, here 2, not occurrences.
    for (const CodePair &pair : pairs) {
        const QString search = resolvedCodeSearch(text, pair.search, boxes);
        if (!containsExactly(text, search))
            continue;
        text = replaceAllExact(text, search, pair.replacement);
        ++applied;
    }
    return applied;
}

QString codeViewText(const QByteArray &bytes)
{
    const QString text = CodePage::ansiToString(bytes);
    QString result = splitLines(text).join(QLatin1String("\r\n"));
    // splitLines drops a break at the very end; the view keeps it as an empty last line.
    if (text.endsWith(QLatin1Char('\r')) || text.endsWith(QLatin1Char('\n')))
        result += QLatin1String("\r\n");
    return result;
}

/*
 * Copies a list's rows, in order, into search and replacement pairs.
 */
#include "lists/ListPairs.h"

#include "lists/ReplacementList.h"

QList<ListPair> listPairs(const ReplacementList &list, const QString &lineBreak)
{
    QList<ListPair> pairs;
    pairs.reserve(list.count());
    // Rows count from 1, so the last one is count() itself.
    for (int row = 1; row <= list.count(); ++row) {
        const QString key = list.keyOfRow(row);
        pairs.append({withLineBreaks(key, lineBreak), withLineBreaks(list.valueForKey(key), lineBreak)});
    }
    return pairs;
}

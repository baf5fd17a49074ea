#include "lists/ListPairs.h"

#include "lists/ReplacementList.h"

namespace {

QList<ListPair> pairsOf(const ReplacementList &list, QString (*breaks)(const QString &))
{
    QList<ListPair> pairs;
    pairs.reserve(list.count());
    for (int row = 1; row <= list.count(); ++row) {
        const QString key = list.keyOfRow(row);
        pairs.append({breaks(key), breaks(list.valueForKey(key))});
    }
    return pairs;
}

} // namespace

QList<ListPair> codePairs(const ReplacementList &list)
{
    return pairsOf(list, codeListBreaks);
}

QList<ListPair> textPairs(const ReplacementList &list)
{
    return pairsOf(list, textListBreaks);
}

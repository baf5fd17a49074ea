#pragma once
#include <QList>
#include <QString>

class ReplacementList;

// One row of a list ready to apply: the row's key and the value looked up by that
// key, with "|" turned into the line break of the text the list applies to.
struct ListPair
{
    QString search;
    QString replacement;
};

// The code list's rows: "|" is a line break of the raw source, CR LF. A search text
// is not yet resolved: a wildcard pattern is resolved against each text.
QList<ListPair> codePairs(const ReplacementList &list);
// The text list's rows: "|" is a paragraph break of the formatted view, CR.
QList<ListPair> textPairs(const ReplacementList &list);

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

// A list's rows with "|" as lineBreak (its kind's). A code key's wildcard is not yet
// resolved: a wildcard pattern is resolved against each text.
QList<ListPair> listPairs(const ReplacementList &list, const QString &lineBreak);

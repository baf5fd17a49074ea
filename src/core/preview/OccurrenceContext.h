#pragma once
#include "preview/RowEdits.h"

#include <QString>

// The words around a range of a text, as a preview shows an occurrence: a few words
// on each side, never across a line or paragraph break, never more than a short
// line's worth of characters; a word cut by that limit is left out.
struct OccurrenceContext
{
    QString before;
    QString text; // the range itself
    QString after;
};

OccurrenceContext contextOf(const QString &text, TextRange range);

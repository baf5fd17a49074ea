#pragma once
#include "replace/RichTextFind.h"

#include <QList>
#include <QString>

class QTextCursor;
class QTextDocument;
class ReplacementList;

// One row of the text replacement list in the formatted view's form: "|" is a
// paragraph break, CR. The replacement is the value looked up by the row's key.
struct TextPair
{
    QString search;
    QString replacement;
};
QList<TextPair> textPairs(const ReplacementList &list);
// The pairs the open-file command applies: those before the first whose two texts
// are equal; identical tells whether such a pair stopped the list there.
QList<TextPair> pairsBeforeIdentical(const QList<TextPair> &pairs, bool *identical);

struct DocumentReplaceResult
{
    int replaced = 0;
    int end = -1; // position behind the last replacement, -1 when none
};

// The all-files run's containment test: true exactly when replaceAllInDocument
// with the same search and options would replace something.
bool replacementApplies(const QTextDocument &doc, const QString &search, FindOptions options);

// Replaces every occurrence of search in doc, found by findMatch with options and
// always inside one text flow (FindOption::OneFlow), by replacement. Each next
// search starts behind the inserted text, so a replacement holding its own
// search text ends. The new text takes the format of the first character it
// replaces (fields, kept source before it included). Text that goes away keeps
// what the document holds besides it: a removed field result leaves its field
// with an empty result, and a paragraph joined to the one before keeps its end.
// An empty search changes nothing.
DocumentReplaceResult replaceAllInDocument(QTextDocument &doc, const QString &search, const QString &replacement,
                                           FindOptions options);

// Replaces the cursor's selection by text in the format of the first selected character.
void replaceSelectionKeepingFormat(QTextCursor &cursor, const QString &text);

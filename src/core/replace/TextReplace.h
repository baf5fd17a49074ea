#pragma once
#include "replace/ReplacedSpan.h"
#include "replace/RichTextFind.h"

#include <QList>
#include <QString>

class QTextDocument;

struct DocumentReplaceResult
{
    int replaced = 0;
    int end = -1; // position behind the last replacement, -1 when none
    QList<ReplacedSpan> spans;
};

// The text list's containment test: true exactly when replaceAllInDocument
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

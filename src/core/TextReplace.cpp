#include "TextReplace.h"

#include "ReplacementList.h"

#include <QTextCursor>
#include <QTextDocument>

QList<TextPair> textPairs(const ReplacementList &list)
{
    QList<TextPair> pairs;
    pairs.reserve(list.count());
    for (int row = 1; row <= list.count(); ++row) {
        const QString key = list.keyOfRow(row);
        pairs.append({textListBreaks(key), textListBreaks(list.valueForKey(key))});
    }
    return pairs;
}

QList<TextPair> pairsBeforeIdentical(const QList<TextPair> &pairs, bool *identical)
{
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        if (pairs[i].search == pairs[i].replacement) {
            *identical = true;
            return pairs.first(i);
        }
    }
    *identical = false;
    return pairs;
}

void replaceSelectionKeepingFormat(QTextCursor &cursor, const QString &text)
{
    // insertText alone would take the format before the selection's start.
    QTextCursor first(cursor.document());
    first.setPosition(qMin(cursor.selectionStart() + 1, cursor.document()->characterCount() - 1));
    const QTextCharFormat format = cursor.hasSelection() ? first.charFormat() : cursor.charFormat();
    cursor.insertText(text, format);
}

DocumentReplaceResult replaceAllInDocument(QTextDocument &doc, const QString &search, const QString &replacement,
                                           FindOptions options)
{
    DocumentReplaceResult result;
    if (search.isEmpty())
        return result;
    // Any range at least as long as the content reaches its end from every start.
    const int range = doc.characterCount();
    QTextCursor cursor(&doc);
    // One edit block: a view lays the document out once, at the end, not after every replacement.
    cursor.beginEditBlock();
    for (int found = FindText(doc, search, 0, range, options); found >= 0;
         found = FindText(doc, search, result.end, range, options)) {
        cursor.setPosition(found);
        cursor.setPosition(found + int(search.size()), QTextCursor::KeepAnchor);
        replaceSelectionKeepingFormat(cursor, replacement);
        result.end = cursor.position();
        ++result.replaced;
    }
    cursor.endEditBlock();
    return result;
}

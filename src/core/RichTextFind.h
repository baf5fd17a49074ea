#pragma once
#include <QFlags>
#include <QString>

class QTextCursor;
class QTextDocument;

enum class FindOption { WholeWord = 0x1 };
Q_DECLARE_FLAGS(FindOptions, FindOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FindOptions)

// The rich-edit view's find. Offsets are cursor positions, where a paragraph
// break and a table cell boundary count as one character, "\r" in term. Returns
// the offset of the first occurrence beginning in [start, start + range], or -1.
// Case is ignored character by character; WholeWord accepts only occurrences
// whose neighbours are not letters or digits; an empty term is never found.
// A call reads the document from the start offset up to the match only.
int FindText(const QTextDocument &doc, const QString &term, int start, int range, FindOptions options = {});

// The document's characters as find sees them: one per cursor position, breaks as "\r".
QString documentTextCR(const QTextDocument &doc);

// The selected text with paragraph breaks as "\r".
QString selectedTextCR(const QTextCursor &cursor);

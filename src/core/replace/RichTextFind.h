#pragma once
#include <QFlags>
#include <QString>

class QTextCursor;
class QTextDocument;

enum class FindOption {
    WholeWord = 0x1, // an occurrence inside a longer word is not one
    OneFlow = 0x2,   // an occurrence stays inside one text flow and takes no kept source with it
};
Q_DECLARE_FLAGS(FindOptions, FindOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FindOptions)

// An occurrence in a document: cursor positions. Its length may differ from the
// term's when one of them is composed and the other decomposed (é, e + U+0301).
struct TextMatch
{
    int start = -1;
    int length = 0;

    bool found() const { return start >= 0; }
    int end() const { return start + length; }
};

// The rich-edit view's find. Offsets are cursor positions, where a paragraph
// break and a table cell boundary count as one character, "\r" in term. Returns
// the first occurrence beginning in [start, start + range], or none. Letter case
// is ignored character by character and canonically equal texts are equal; an
// occurrence never begins or ends between a letter and its combining marks. An
// empty term is never found. An occurrence never leaves the body or the story
// (header, footer, note, text box) it begins in. A call reads the document from the start offset up
// to the match only. The word rule of WholeWord and the flows of OneFlow are
// written down where they are applied, in RichTextFind.cpp.
TextMatch findMatch(const QTextDocument &doc, const QString &term, int start, int range, FindOptions options = {});

// True when the document holds an occurrence of term: findMatch from the start.
bool containsMatch(const QTextDocument &doc, const QString &term, FindOptions options);

// The document's whole text in the form find compares (letter case and canonical
// forms folded, breaks as "\r"), read once to spare the searches that cannot succeed:
// a term that mayOccur says is not in it is found nowhere in the document, whatever
// the options. The text holds until the document changes.
QString foldedDocumentText(const QTextDocument &doc);
bool mayOccur(const QString &foldedText, const QString &term);

// The document's characters as find sees them: one per cursor position, breaks as "\r".
QString documentTextCR(const QTextDocument &doc);

// The selected text with paragraph breaks as "\r".
QString selectedTextCR(const QTextCursor &cursor);

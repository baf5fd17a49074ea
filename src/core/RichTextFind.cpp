#include "RichTextFind.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Paragraph breaks and the frame markers around table cells each take one
// cursor position; find and selections present them all as CR.
QChar plainChar(QChar c)
{
    switch (c.unicode()) {
    case QChar::ParagraphSeparator:
    case 0xFDD0:
    case 0xFDD1:
        return QLatin1Char('\r');
    default:
        return c;
    }
}

QString plainText(const QString &raw)
{
    QString text = raw;
    for (QChar &c : text)
        c = plainChar(c);
    return text;
}

QString foldedText(const QString &raw)
{
    QString text = raw;
    for (QChar &c : text)
        c = plainChar(c).toCaseFolded();
    return text;
}

bool isWordChar(const QString &text, qsizetype index)
{
    return index >= 0 && index < text.size() && text.at(index).isLetterOrNumber();
}

} // namespace

// The search reads the document block by block from the start offset and keeps
// only the tail that a match could still begin in, so a call costs the distance
// to the match: a replacement loop that resumes behind each replacement reads
// the document once in all, and nothing has to be kept between calls.
int FindText(const QTextDocument &doc, const QString &term, int start, int range, FindOptions options)
{
    start = qMax(start, 0);
    if (term.isEmpty() || range < 0)
        return -1;
    const QString needle = foldedText(term);
    const qint64 lastStart = qint64(start) + range;
    const bool wholeWord = options.testFlag(FindOption::WholeWord);

    // window holds the document's characters from windowStart on; the character
    // before windowStart is always a break, so never part of a word.
    QTextBlock block = doc.findBlock(start);
    int windowStart = block.position();
    QString window;
    qsizetype from = start - windowStart;
    while (block.isValid()) {
        window += foldedText(block.text());
        const QTextBlock next = block.next();
        if (next.isValid())
            window += QLatin1Char('\r');
        const bool complete = !next.isValid();
        bool pending = false; // a match whose following character is still to be read
        for (qsizetype at = window.indexOf(needle, from); at >= 0; at = window.indexOf(needle, at + 1)) {
            if (windowStart + at > lastStart)
                return -1;
            const qsizetype after = at + needle.size();
            if (wholeWord && after == window.size() && !complete) {
                from = at;
                pending = true;
                break;
            }
            if (!wholeWord || (!isWordChar(window, at - 1) && !isWordChar(window, after)))
                return int(windowStart + at);
        }
        // Every match beginning early enough to lie wholly in the window was tried.
        if (!pending)
            from = qMax<qsizetype>(from, window.size() - needle.size() + 1);
        // Keep only the characters a later match may begin in, plus the one
        // before them for the whole-word test.
        const qsizetype drop = qMin<qsizetype>(qMax<qsizetype>(from - 1, 0), window.size());
        window.remove(0, drop);
        windowStart += int(drop);
        from -= drop;
        if (windowStart + from > lastStart)
            return -1;
        block = next;
    }
    return -1;
}

QString documentTextCR(const QTextDocument &doc)
{
    return plainText(doc.toRawText());
}

QString selectedTextCR(const QTextCursor &cursor)
{
    return plainText(cursor.selectedText());
}

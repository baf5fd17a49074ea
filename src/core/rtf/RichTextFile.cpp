/*
 * Moves a document between file bytes and a QTextDocument, as RTF or as plain text. Loading clears
 * the document, picks the path by name and first bytes, and then treats long words and seals the
 * stories whichever path was taken. Saving picks by the name alone, so content that was loaded as
 * plain text under another name is written as RTF.
 */
#include "RichTextFile.h"

#include "CodePage.h"
#include "DocumentBuilder.h"
#include "RtfReader.h"
#include "RtfWriter.h"
#include "Stories.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

namespace rtf {

namespace {

// Qt breaks a word longer than a line only after looking for the word's end, once for
// every line it fills: a word of a hundred thousand characters held the view for minutes.
// A paragraph holding a word longer than this is laid out on one line instead.
constexpr qsizetype LongestWrappedWord = 1000;

// The end of the text is a boundary too, so the last word is measured like the others.
bool hasWordLongerThan(const QString &text, qsizetype limit)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype previous = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - previous > limit)
            return true;
        previous = at;
    }
    return false;
}

void keepLongWordsUnwrapped(QTextDocument &doc)
{
    QTextBlockFormat unwrapped;
    unwrapped.setNonBreakableLines(true);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // The length test is cheap and spares short paragraphs the boundary search.
        if (block.length() > LongestWrappedWord && hasWordLongerThan(block.text(), LongestWrappedWord)) {
            QTextCursor cursor(block);
            cursor.mergeBlockFormat(unwrapped);
        }
    }
}

void loadPlainText(QTextDocument &doc, const QByteArray &bytes)
{
    QString text = CodePage::ansiToString(bytes);
    // Pairs go first: replacing lone carriage returns before them would turn each CR LF into two
    // paragraph breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    doc.setPlainText(text);
}

QByteArray savePlainText(const QTextDocument &doc)
{
    QString text = plainText(doc);
    // Characters Windows-1252 cannot hold become '?', never a control byte.
    if (!CodePage::ansiCanEncode(text)) {
        for (QChar &c : text) {
            if (!CodePage::ansiCanEncode(QString(c)))
                c = u'?';
        }
    }
    return CodePage::stringToAnsi(text);
}

} // namespace

bool looksLikeRtf(const QByteArray &bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    // For input shorter than five bytes mid returns what there is, so empty input compares
    // unequal.
    return bytes.mid(i, 5) == "{\\rtf";
}

bool loadFormatted(QTextDocument &doc, const QByteArray &bytes, bool plainTextName)
{
    const bool undo = doc.isUndoRedoEnabled();
    // With undo off, loading cannot be undone into the previous document. The caller's setting
    // comes back at the end.
    doc.setUndoRedoEnabled(false);
    doc.clear();
    bool whole = true;
    if (plainTextName || !looksLikeRtf(bytes)) {
        loadPlainText(doc, bytes);
    } else if (Document read = Reader(bytes).read(); read.nestedTooDeep) {
        // No early return here: the steps below must still restore the undo setting on the cleared
        // document.
        whole = false;
    } else {
        buildDocument(doc, std::move(read));
    }
    keepLongWordsUnwrapped(doc);
    sealStories(doc);
    doc.setUndoRedoEnabled(undo);
    // Comes last because the filling and formatting above mark the document as modified.
    doc.setModified(false);
    return whole;
}

QByteArray saveFormatted(const QTextDocument &doc, bool plainTextName)
{
    if (plainTextName)
        return savePlainText(doc);
    return Writer(doc).write();
}

QString plainText(const QTextDocument &doc)
{
    QString text;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Breaks go between paragraphs only: "a" and "b" give "a\r\nb", with no break at the end.
        if (block != doc.begin())
            text += QLatin1String("\r\n");
        text += block.text();
    }
    return text;
}

QString wholeText(const QTextDocument &doc)
{
    QString text = doc.toRawText();
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Raw text marks paragraphs with U+2029, line breaks with U+2028 and frame edges with
        // U+FDD0 and U+FDD1. Each becomes two characters, hence the extra sixteenth reserved.
        if (u == 0x2029 || u == 0x2028 || u == 0xFDD0 || u == 0xFDD1)
            result += QLatin1String("\r\n");
        else
            result += c;
    }
    return result;
}

} // namespace rtf

#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

// The formatted view's file format: RTF read into a QTextDocument and written
// back from it, keeping what the view does not show.
namespace rtf {

// True when the bytes start with "{\rtf" after optional blanks.
bool looksLikeRtf(const QByteArray &bytes);

// Clears doc and fills it. plainTextName: the file name ends in ".txt" (any
// case), so the bytes are shown as plain Windows-1252 text; content that is not
// RTF shows as plain text too. Never throws, never hangs, linear in size.
// False, doc left empty, when the RTF nests groups or fields deeper than can be
// read without loss: such a document must not be written back.
bool loadFormatted(QTextDocument &doc, const QByteArray &bytes, bool plainTextName);

// A complete RTF document generated from doc, or plain Windows-1252 text with
// CR LF line ends when plainTextName. Deterministic.
QByteArray saveFormatted(const QTextDocument &doc, bool plainTextName);

// The view's whole text with CR LF paragraph breaks.
QString wholeText(const QTextDocument &doc);

// The text a ".txt" file receives from doc: its paragraphs joined by CR LF.
QString plainText(const QTextDocument &doc);

} // namespace rtf

#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

class QFont;
class QTextDocument;

// A file's bytes as the formatted view shows them, and back. One rule for the
// window's view, the all-files run and the command-line tools.

// The formatted view's font where a file names none; the runs without a window lay
// out their documents in it too.
QFont formattedViewFont();

// A name ending in ".txt" (any case): the bytes are plain Windows-1252 text.
bool isPlainTextName(const QString &path);

// A detached document holding bytes read from path, in defaultFont where the file
// names no font; undo recording starts after the load, and the document is not
// modified. Throws AppError for RTF nested deeper than can be read without loss.
std::unique_ptr<QTextDocument> formattedDocument(const QByteArray &bytes, const QString &path,
                                                 const QFont &defaultFont);

// The bytes path receives from doc. A ".txt" file's text holding a character
// Windows-1252 cannot hold is refused: the AppError names it, its line and the file.
QByteArray formattedBytes(const QTextDocument &doc, const QString &path);

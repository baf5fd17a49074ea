#pragma once
#include <QByteArray>
#include <QString>

// A document as the views and the runs read it.

// The largest document a view or a run reads, in bytes: a larger one is refused
// before it is read, not left to fill the memory.
inline constexpr qint64 LargestDocument = 512LL * 1024 * 1024;

// A document's whole content. Throws AppError naming the file when it cannot be
// read, when it is larger than LargestDocument, or when the memory cannot hold it.
QByteArray readDocument(const QString &path);

// True for the bytes of a document the runs may change: an RTF document, or text
// (no NUL byte, no control byte but tabs, line and page breaks, and no byte that
// Windows-1252 leaves undefined unless the whole is UTF-8). A picture, an archive
// or a program under the mask is none.
bool isDocument(const QByteArray &bytes);

#pragma once
#include "RtfModel.h"

class QTextDocument;

namespace rtf {

// Fills a QTextDocument from a read Document in one edit block, undo off, and
// keeps the document-level parts on the root frame for the writer. The body is
// taken as it goes in, so that a large document is never held twice.
void buildDocument(QTextDocument &doc, Document &&source);

} // namespace rtf

#pragma once
#include "RtfModel.h"

class QTextDocument;

namespace rtf {

// Fills a QTextDocument from a read Document in one edit block, undo off, and
// keeps the document-level parts on the root frame for the writer.
void buildDocument(QTextDocument &doc, const Document &source);

} // namespace rtf

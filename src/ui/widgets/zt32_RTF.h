#pragma once
#include "replace/RichTextFind.h"

#include <QString>

class TJvRichEdit;

// Finds term in the view from its search position (resume) or from the start,
// selects the occurrence, gives the view the focus and moves the search position
// behind it. False, with nothing changed, when there is none or term is empty.
// A CR LF in term stands for one line break of the view.
bool RTF_FindNext(TJvRichEdit &view, const QString &term, bool resume, FindOptions options);

// Replaces every occurrence of search in the view by replacement, each next
// search starting behind the inserted text, under a busy cursor. When anything
// was replaced the view has the focus and the caret stands behind the last
// replacement. An empty search changes nothing.
void RTF_ReplaceAll(TJvRichEdit &view, const QString &search, const QString &replacement, FindOptions options);

#pragma once
#include "replace/ApplyPairs.h"
#include "replace/RichTextFind.h"

#include <QString>

class TJvRichEdit;

// Finds term in the view from its search position (resume) or from the start,
// selects the occurrence, gives the view the focus and moves the search position
// behind it. False, with nothing changed, when there is none or term is empty.
// A CR LF in term stands for one line break of the view.
bool RTF_FindNext(TJvRichEdit &view, const QString &term, bool resume, FindOptions options);

// Applies the text list's pairs to the view's document (applyTextPairs) under a busy
// cursor, then shows the last replacement as RTF_ShowLastReplacement does.
PairsResult RTF_ReplaceAll(TJvRichEdit &view, const QList<ListPair> &pairs, IdenticalPair identical);

// After pairs were applied to the document the view shows: when anything was
// replaced, the view has the focus and the caret stands behind the last replacement.
void RTF_ShowLastReplacement(TJvRichEdit &view, const PairsResult &result);

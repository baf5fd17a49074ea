#include "widgets/zt32_RTF.h"

#include "platform/BusyCursor.h"
#include "widgets/TJvRichEdit.h"

#include <QTextDocument>

bool RTF_FindNext(TJvRichEdit &view, const QString &term, bool resume, FindOptions options)
{
    // The view counts a line break as one position, "\r" in find terms.
    QString viewTerm = term;
    viewTerm.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    if (viewTerm.isEmpty())
        return false;
    const int start = resume ? view.searchPosition() : 0;
    // Any range at least as long as the content reaches its end from every start.
    const int range = view.document()->characterCount();
    // The occurrence's own length: a composed letter may stand for a decomposed one.
    const TextMatch found = findMatch(*view.document(), viewTerm, start, range, options);
    if (!found.found())
        return false;
    view.setSelStart(found.start);
    view.setSelLength(found.length);
    view.SetFocus();
    view.setSearchPosition(found.end());
    return view.selLength() > 0;
}

PairsResult RTF_ReplaceAll(TJvRichEdit &view, const QList<ListPair> &pairs, IdenticalPair identical)
{
    const BusyCursor busy;
    const PairsResult result = applyTextPairs(*view.document(), pairs, identical);
    RTF_ShowLastReplacement(view, result);
    return result;
}

void RTF_ShowLastReplacement(TJvRichEdit &view, const PairsResult &result)
{
    if (result.lastEnd < 0)
        return;
    view.SetFocus();
    view.setSelStart(result.lastEnd);
}

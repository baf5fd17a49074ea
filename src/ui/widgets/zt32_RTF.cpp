#include "widgets/zt32_RTF.h"

#include "widgets/TJvRichEdit.h"
#include "replace/TextReplace.h"

#include <QApplication>
#include <QTextDocument>

namespace {

// Shows the busy cursor for the life of the object, also when an error ends the work.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace

bool RTF_FindNext(TJvRichEdit &view, const QString &term, bool resume, FindOptions options)
{
    // The view counts a line break as one position, "\r" in find terms.
    QString viewTerm = term;
    viewTerm.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    if (viewTerm.isEmpty())
        return false;
    const int start = resume ? view.searchPosition : 0;
    // Any range at least as long as the content reaches its end from every start.
    const int range = view.document()->characterCount();
    // The occurrence's own length: a composed letter may stand for a decomposed one.
    const TextMatch found = findMatch(*view.document(), viewTerm, start, range, options);
    if (!found.found())
        return false;
    view.setSelStart(found.start);
    view.setSelLength(found.length);
    view.SetFocus();
    view.searchPosition = found.end();
    return view.selLength() > 0;
}

void RTF_ReplaceAll(TJvRichEdit &view, const QString &search, const QString &replacement, FindOptions options)
{
    const BusyCursor busy;
    const DocumentReplaceResult result = replaceAllInDocument(*view.document(), search, replacement, options);
    if (result.replaced == 0)
        return;
    view.SetFocus();
    view.setSelStart(result.end);
}

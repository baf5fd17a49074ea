// Search in the two views.
#include "window/Unit1.h"

#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "replace/zt32_STR.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/zt32_RTF.h"

#include <QLineEdit>

namespace {
const QChar enterKey(13);
} // namespace

void TForm1::BTN_RTF_SEARCHClick()
{
    const QString term = Edit_RTF_search->text();
    if (RTF_FindNext(*RTF, term, true, {}))
        return;
    // Nothing after the last hit: wrap to the start once, silently.
    RTF->setSearchPosition(0);
    if (!RTF_FindNext(*RTF, term, true, {}))
        DLG_Warning(m_boxes, Messages::notFound(term));
}

void TForm1::BTN_CODE_SEARCHClick()
{
    const QString term = Edit_CODE_search->text();
    // The term's wildcard is resolved against the view at each try, its syntax error shown each time.
    const auto resolved = [this, &term] {
        bool unclosedTag = false;
        const QString search = STR_GetGeneriqued(Memo1->text(), term, &unclosedTag);
        if (unclosedTag)
            INI_ShowMessage(m_boxes, Messages::wildcardSyntaxError(term));
        return search;
    };
    if (RTF_FindNext(*Memo1, resolved(), true, {}))
        return;
    Memo1->setSearchPosition(0);
    if (!RTF_FindNext(*Memo1, resolved(), true, {}))
        DLG_Warning(m_boxes, Messages::notFound(term));
}

void TForm1::Edit_RTF_searchKeyPress(QChar key)
{
    if (key == enterKey)
        BTN_RTF_SEARCHClick();
}

void TForm1::Edit_CODE_searchKeyPress(QChar key)
{
    if (key == enterKey)
        BTN_CODE_SEARCHClick();
}

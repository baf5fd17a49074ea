// Replacement lists: purges and the commands that fill the lists from the views.
#include "window/Unit1.h"

#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "platform/zt32_keyboard.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "widgets/zt32_RTF.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The selection becomes the value for the key of the grid's current row.
void pasteAsValue(TValueListEditor &grid, const QString &value)
{
    ReplacementList &list = grid.Strings();
    list.setValueForKey(list.keyOfRow(grid.Row()), value, grid.Row());
}

void showKeyOfCurrentRow(const TValueListEditor &grid, QLineEdit &searchBox)
{
    searchBox.setText(grid.Strings().keyOfRow(grid.Row()));
}

} // namespace

void TForm1::PurgerlalistedesexpressionsRTF1Click()
{
    purgeList(textListKind());
}

void TForm1::PurgerlalsitedesExpressionsCODE1Click()
{
    purgeList(codeListKind());
}

// Shared by both lists: the kind gives the question and, through tabOf, the grid to empty. Nothing
// is cleared without a yes.
void TForm1::purgeList(const ListKind &kind)
{
    if (DLG_Confirm(m_boxes, kind.purgeQuestion, MsgKind::Confirmation))
        tabOf(kind).grid->Strings().clear();
}

void TForm1::ValueListEditor1Click()
{
    showKeyOfCurrentRow(*ValueListEditor1, *Edit_RTF_search);
}

void TForm1::ValueListEditor2Click()
{
    showKeyOfCurrentRow(*ValueListEditor2, *Edit_CODE_search);
}

void TForm1::Collerdanslaliste1Click()
{
    // The closing "=" makes the selection a key with an empty value: selecting abc adds "abc=".
    // The value can be filled in later through pasteAsValue.
    ValueListEditor2->Strings().appendLine(ToListText(Memo1->selText()) + QLatin1Char('='));
}

void TForm1::CollerdanslaZoneremplacer1Click()
{
    pasteAsValue(*ValueListEditor2, ToListText(Memo1->selText()));
}

void TForm1::Collerlexpressiondanslalistedesmotsderemplacement1Click()
{
    pasteAsValue(*ValueListEditor1, ToListText(RTF->selText()));
}

void TForm1::Collerlexpressiondansallistedesmotsremplacer1Click()
{
    QString term = ToListText(RTF->selText());
    // The whole term goes into the list before it is cut down for the search below.
    ValueListEditor1->Strings().appendLine(term + QLatin1Char('='));
    // The code view is searched for the first line only.
    term = term.section(QLatin1Char('|'), 0, 0);
    // For "one|two" the search box receives "one". It is filled even when chk_ShowCode is off and
    // the code view stays as it is.
    Edit_CODE_search->setText(term);
    if (!chk_ShowCode->isChecked())
        return;
    // The page is brought up first, so the code view is visible when it takes the focus and the
    // search runs.
    PageControl1->setCurrentIndex(1);
    Memo1->SetFocus();
    RTF_FindNext(*Memo1, term, true, {});
}

void TForm1::Ciperlecaractregnriquedanselmpresepapier1Click()
{
    // Must come before the key press, which pastes whatever the clipboard holds; its former
    // content is replaced.
    QGuiApplication::clipboard()->setText(QStringLiteral("[*]"));
    KEY_SendCtrl(86); // V: the focused control pastes at its caret
}

QString TForm1::ToListText(const QString &text) const
{
    return toListText(text);
}

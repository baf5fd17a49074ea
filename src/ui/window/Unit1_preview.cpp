// Preview of an all-files run and the opening of an occurrence it lists.
#include "window/Unit1.h"

#include "lists/ListPairs.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "preview/PreviewDialog.h"
#include "replace/RichTextFind.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"

#include <QFileInfo>
#include <QTabWidget>
#include <QTextDocument>

namespace {

// A place in the code view's text, whose line breaks are CR LF, as an offset of the
// view, where a line break counts one.
int codeViewOffset(const QString &text, qsizetype position)
{
    qsizetype breaks = 0;
    for (qsizetype at = text.indexOf(QLatin1String("\r\n")); at >= 0 && at + 1 < position;
         at = text.indexOf(QLatin1String("\r\n"), at + 2))
        ++breaks;
    return int(position - breaks);
}

} // namespace

PreviewDialog *TForm1::previewDialog() const
{
    return m_preview;
}

void TForm1::Aperudesremplacements1Click()
{
    showPreview(PageControl1->currentWidget() == TabSheet2);
}

void TForm1::btn_rtf_ApercuClick()
{
    showPreview(false);
}

void TForm1::btn_Code_ApercuClick()
{
    showPreview(true);
}

void TForm1::showPreview(bool codeList)
{
    if (JvFileListBox1->count() == 0) {
        DLG_Message(m_boxes, Messages::NoFilesInList, MsgKind::Warning);
        return;
    }
    const ReplacementList &list = (codeList ? ValueListEditor2 : ValueListEditor1)->Strings();
    if (list.count() == 0) {
        DLG_Message(m_boxes, Messages::NoPairsToProcess, MsgKind::Warning);
        return;
    }
    if (!m_preview) {
        m_preview = new PreviewDialog(this);
        connect(m_preview, &PreviewDialog::occurrenceActivated, this,
                [this](const PreviewTarget &target) { guarded([&] { openPreviewOccurrence(target); }); });
    }
    m_preview->start({codeList, JvFileListBox1->folder(), JvFileListBox1->filePaths(),
                      codeList ? codePairs(list) : textPairs(list), RTF->document()->defaultFont()});
    m_preview->show();
    m_preview->raise();
    m_preview->activateWindow();
}

void TForm1::openPreviewOccurrence(const PreviewTarget &target)
{
    if (runInProgress())
        return;
    const QString name = QFileInfo(target.path).fileName();
    const int index = int(JvFileListBox1->filePaths().indexOf(target.path));
    if (index < 0) {
        DLG_Message(m_boxes, Messages::notInFileList(name), MsgKind::Warning);
        return;
    }
    // Loading a file into the views replaces what they hold: edits go only on a yes.
    if (!viewsMayShow(name))
        return;
    JvFileListBox1->setItemIndex(index);
    JvFileListBox1Change();
    TJvRichEdit &view = target.code ? *Memo1 : *RTF;
    if (view.fileName() != target.path)
        return; // the load failed and said why

    const QString text = target.code ? Memo1->text() : documentTextCR(*RTF->document());
    if (text.mid(target.start, target.length) != target.found) {
        DLG_Message(m_boxes, Messages::changedSincePreview(name), MsgKind::Warning);
        return;
    }
    const qsizetype end = target.start + target.length;
    const int start = target.code ? codeViewOffset(text, target.start) : int(target.start);
    const int length = (target.code ? codeViewOffset(text, end) : int(end)) - start;
    PageControl1->setCurrentWidget(target.code ? TabSheet2 : TabSheet1);
    view.setSelStart(start);
    view.setSelLength(length);
    activateWindow();
    view.SetFocus();
}

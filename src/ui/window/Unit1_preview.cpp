// Preview of an all-files run and the opening of an occurrence it lists.
#include "window/Unit1.h"

#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "preview/PreviewDialog.h"
#include "replace/RichTextFind.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"

#include <QDir>
#include <QFileInfo>
#include <QTabWidget>
#include <QTextDocument>

namespace {

// A view's text in the positions a preview gives: the code view's with its CR LF
// line breaks, the formatted view's with a paragraph break counting one.
QString previewText(const TJvRichEdit &view)
{
    return view.mode() == TJvRichEdit::Mode::PlainText ? view.text() : documentTextCR(*view.document());
}

// A place in that text as an offset of the view, where a line break counts one.
int viewOffset(const TJvRichEdit &view, const QString &text, qsizetype position)
{
    if (view.mode() != TJvRichEdit::Mode::PlainText)
        return int(position);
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
    showPreview(*tabOf(PageControl1->currentWidget()).kind);
}

void TForm1::btn_rtf_ApercuClick()
{
    showPreview(textListKind());
}

void TForm1::btn_Code_ApercuClick()
{
    showPreview(codeListKind());
}

void TForm1::showPreview(const ListKind &kind)
{
    if (JvFileListBox1->count() == 0) {
        DLG_Message(m_boxes, Messages::NoFilesInList, MsgKind::Warning);
        return;
    }
    const ReplacementList &list = tabOf(kind).grid->Strings();
    if (list.count() == 0) {
        DLG_Message(m_boxes, Messages::NoPairsToProcess, MsgKind::Warning);
        return;
    }
    if (!m_preview) {
        m_preview = new PreviewDialog(this);
        connect(m_preview, &PreviewDialog::occurrenceActivated, this,
                [this](const PreviewTarget &target) { guarded([&] { openPreviewOccurrence(target); }); });
    }
    QList<FailedFile> undecodable;
    for (const QString &name : JvFileListBox1->undecodableNames())
        undecodable.append({QDir(JvFileListBox1->folder()).filePath(name), Messages::UndecodableName});
    m_preview->start({&kind, JvFileListBox1->folder(), JvFileListBox1->filePaths(), kind.pairsOf(list),
                      RTF->document()->defaultFont(), undecodable});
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
    const ListTab &tab = tabOf(*target.kind);
    TJvRichEdit &view = *tab.view;
    if (view.fileName() != target.path)
        return; // the load failed and said why

    const QString text = previewText(view);
    if (text.mid(target.start, target.length) != target.found) {
        DLG_Message(m_boxes, Messages::changedSincePreview(name), MsgKind::Warning);
        return;
    }
    const int start = viewOffset(view, text, target.start);
    const int length = viewOffset(view, text, target.start + target.length) - start;
    PageControl1->setCurrentWidget(tab.sheet);
    view.setSelStart(start);
    view.setSelLength(length);
    activateWindow();
    view.SetFocus();
}

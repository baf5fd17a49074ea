// Replacement in the formatted text.
#include "window/Unit1.h"

#include "journal/RecordedCommand.h"
#include "kinds/TextList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "replace/ApplyPairs.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "widgets/zt32_RTF.h"
#include "window/AllFilesCommand.h"

#include <QProgressBar>
#include <QTextDocument>
#include <QThread>

// Both commands read their pairs from ValueListEditor1 through textListKind(). This one changes
// the document already in RTF and writes it from there, while btn_rtf_TousClick prepares each
// file's document apart and hands it to RTF as it is written. The checks run in order, so with no
// files and no pairs only the file message appears.
void TForm1::btn_rtf_1Click()
{
    if (JvFileListBox1->count() == 0) {
        DLG_Message(m_boxes, Messages::NoFilesInList, MsgKind::Warning);
        return;
    }
    if (ValueListEditor1->Strings().listText().isEmpty()) {
        DLG_Message(m_boxes, Messages::NoPairsToProcess, MsgKind::Warning);
        return;
    }
    if (!viewFileForCommand(*RTF))
        return;
    const QString file = RTF->fileName();
    const ListKind &kind = textListKind();
    runRecorded(kind.openFileCommand(), file, false, [&](RecordedCommand &command) {
        const QList<ListPair> pairs = kind.pairsOf(ValueListEditor1->Strings());
        const PairsResult result = RTF_ReplaceAll(*RTF, pairs, IdenticalPair::StopsTheList);
        // Returning here skips writeView, so the command's report gets no entry for this file.
        if (result.identicalRow) {
            DLG_Message(m_boxes, Messages::IdenticalStrings, MsgKind::Warning);
            return;
        }
        if (writeView(*RTF, command))
            command.report().addWritten(file, pairs, result);
    });
}

void TForm1::btn_rtf_TousClick()
{
    const int files = JvFileListBox1->count();
    // Row 0 exists only in a list that isn't empty. The selection moves before the question, so it
    // stays on the first file even after a Cancel.
    if (files > 0)
        JvFileListBox1->setItemIndex(0);
    if (DLG_MessageBox(m_boxes, Messages::textRunQuestion(files), MsgKind::Confirmation,
                       MsgButton::OK | MsgButton::Cancel, MsgButton::OK)
        != MsgAnswer::OK)
        return;

    AllFilesCommand command;
    command.kind = &textListKind();
    command.pairs = command.kind->pairsOf(ValueListEditor1->Strings());
    const QFont font = RTF->document()->defaultFont();
    QThread *const window = QThread::currentThread();
    // The count of rows applied since the start of the run, shown after each file.
    int replaced = 0;
    command.steps.prepare = [&](const QString &file) {
        std::unique_ptr<PreparedFile> prepared = command.kind->prepare(file, command.pairs, font);
        // A QObject can only be pushed to another thread from the one it lives in, so the document
        // is moved here, where it was prepared, before the view takes it over.
        static_cast<PreparedTextFile &>(*prepared).document->moveToThread(window);
        return prepared;
    };
    command.busyWhileWaiting = true;
    // The formatted view shows each file, replaced, as it is written; the code view keeps what it showed.
    command.steps.writing = [&](RunFile &writing) {
        auto &file = static_cast<PreparedTextFile &>(writing);
        // The document is moved out of the file here, so the committed step must rely on newBytes
        // and result instead.
        RTF->showDocument(file.path, std::move(file.document), file.bytes);
        RTF_ShowLastReplacement(*RTF, file.result);
    };
    command.steps.committed = [&](RunFile &committed) {
        const auto &file = static_cast<const PreparedTextFile &>(committed);
        // A file left as it is (no document, changed meanwhile) was not written: the view keeps its bytes as read.
        if (!file.newBytes)
            return true;
        // Rows add up across files: 2 applied in the first and 3 in the second show 2, then 5.
        replaced += file.result.appliedRows();
        RTF->takeWrittenBytes(*file.newBytes);
        return true;
    };
    command.afterFile = [&] { DLG_Info(m_boxes, Messages::filesProcessed(replaced)); };
    // The steps hold references to command, font and replaced, so the run must end before this
    // function returns.
    runOverAllFiles(*Gauge1, command);
}

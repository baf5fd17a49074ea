// Replacement in the RTF code.
#include "window/Unit1.h"

#include "files/CodeViewText.h"
#include "journal/RecordedCommand.h"
#include "kinds/CodeList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "replace/ApplyPairs.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/AllFilesCommand.h"

#include <QProgressBar>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextDocument>

#include <optional>

void TForm1::btn_Remplace_Code1Click()
{
    const ListKind &kind = codeListKind();
    const QList<ListPair> pairs = kind.pairsOf(ValueListEditor2->Strings());
    if (pairs.isEmpty() || !viewFileForCommand(*Memo1))
        return;
    const QString file = Memo1->fileName();
    runRecorded(kind.openFileCommand(), file, false, [&](RecordedCommand &command) {
        // The rows looked for and those written, for the report: gathered however the command ends.
        PairsResult written;
        bool wroteAny = false;
        const auto report = qScopeGuard([&] {
            if (wroteAny)
                command.report().addWritten(file, pairs, written);
        });
        // One row at a time, each written and shown before the next as the user answers its boxes.
        const auto showRow = [&](qsizetype row, const RowResult &done, QString &text) {
            if (!done.applied) {
                written.rows.resize(row + 1);
                DLG_Warning(m_boxes, Messages::occurrenceNotFound(done.search));
                return true;
            }
            // Refused before the view changes and the box says it is done.
            refuseUnwritableCodeText(text, Memo1->fileName());
            Memo1->setText(text);
            DLG_Info(m_boxes, Messages::occurrenceReplaced(done.search, pairs.at(row).replacement));
            if (!writeView(*Memo1, command))
                return false;
            written.rows.resize(row + 1);
            written.rows[row] = done;
            wroteAny = true;
            RTF->loadFromFile(Memo1->fileName());
            if (DLG_Confirm(m_boxes, Messages::SeeRtfQuestion, MsgKind::Confirmation))
                PageControl1->setCurrentIndex(0);
            // The next row works on what the view holds.
            text = Memo1->text();
            return true;
        };
        QString text = Memo1->text();
        if (applyCodePairs(text, pairs, IdenticalPair::StopsTheList, showRow).identicalRow)
            DLG_Message(m_boxes, Messages::IdenticalStrings, MsgKind::Warning);
    });
}

namespace {
// The start question of the all-files run, with the backup it offers: whether to back
// up first; none when the run does not start.
std::optional<bool> askCodeRunStart(MessageBoxService &boxes, int files)
{
    const MsgAnswer answer = DLG_MessageBox(boxes, Messages::codeRunQuestion(files), MsgKind::Warning,
                                            MsgButton::Yes | MsgButton::No | MsgButton::Cancel, MsgButton::Yes);
    if (answer == MsgAnswer::Cancel)
        return std::nullopt;
    return answer == MsgAnswer::Yes;
}
} // namespace

void TForm1::BTN_Remplace_CodeTOUSClick()
{
    if (JvFileListBox1->count() == 0) {
        DLG_Message(m_boxes, Messages::NoFilesInList, MsgKind::Warning);
        return;
    }
    if (ValueListEditor2->Strings().count() == 0) {
        DLG_Message(m_boxes, Messages::NoPairsToProcess, MsgKind::Warning);
        return;
    }
    JvFileListBox1->setItemIndex(0);
    const std::optional<bool> backup = askCodeRunStart(m_boxes, JvFileListBox1->count());
    if (!backup)
        return;

    AllFilesCommand command;
    command.backup = *backup;
    command.kind = &codeListKind();
    command.pairs = command.kind->pairsOf(ValueListEditor2->Strings());
    int replaced = 0;
    // The views are brought to their final state once, after the loop: the code view
    // shows the last file processed (its bytes those now on disk), the formatted view
    // the last file written.
    std::optional<PreparedCodeFile> last;
    QString lastWritten;
    const QFont font = RTF->document()->defaultFont();
    command.steps.prepare = [&](const QString &file) { return command.kind->prepare(file, command.pairs, font); };
    command.steps.writing = [&](RunFile &file) { last = static_cast<PreparedCodeFile &>(file); };
    command.steps.committed = [&](RunFile &committed) {
        const auto &file = static_cast<const PreparedCodeFile &>(committed);
        if (!file.newBytes)
            return true;
        replaced += file.result.appliedRows();
        last->bytes = *file.newBytes;
        lastWritten = file.path;
        return true;
    };
    command.showFinalViews = [&] {
        if (last)
            Memo1->showFileText(last->path, last->text(), last->bytes);
        if (!lastWritten.isEmpty())
            RTF->loadFromFile(lastWritten);
    };
    command.finish = [&] {
        DLG_Info(m_boxes, Messages::filesProcessed(replaced));
        PageControl1->setCurrentIndex(0);
    };
    runOverAllFiles(*Gauge2, command);
}

// Undo of the last run and its report; every command that writes documents goes
// through the journal here.
#include "window/Unit1.h"

#include "dialogs/RunReportDialog.h"
#include "journal/RecordedCommand.h"
#include "journal/Undo.h"
#include "kinds/ListKinds.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "platform/BusyCursor.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"

#include <QDir>
#include <QFileInfo>

void TForm1::runRecorded(const DocumentCommand &documentCommand, const QString &current, bool alwaysReported,
                         const std::function<void(RecordedCommand &)> &body)
{
    RecordedCommand command(m_journal, documentCommand, JvFileListBox1->folder());
    const auto keepReport = [&] {
        const RunReport &report = command.report();
        if (alwaysReported || !report.written().isEmpty() || !report.failed().isEmpty())
            m_lastReport = report;
    };
    try {
        body(command);
    } catch (const AppError &error) {
        command.report().addFailed(current, error.message());
        command.report().setEnd(RunEnd::Failed);
        keepReport();
        throw;
    }
    keepReport();
    command.end();
}

void TForm1::UndoLastRunClick()
{
    const RunToUndo planned = runToUndo(m_journal);
    if (!DLG_Confirm(m_boxes,
                     Messages::undoQuestion(commandName(planned.run.command), planned.run.started,
                                            QDir::toNativeSeparators(planned.run.folder), planned.files),
                     MsgKind::Confirmation))
        return;
    const UndoOutcome outcome = [&] {
        const BusyCursor busy;
        return undoLastRun(m_journal);
    }();
    m_lastReport = outcome.report;
    // The views show again what their files now hold, unless they hold an edit of their own.
    const auto restored = [&](const TJvRichEdit &view) {
        for (const ReportFile &file : outcome.report.written()) {
            if (file.path == view.fileName())
                return !view.isModified();
        }
        return false;
    };
    if (restored(*RTF))
        RTF->loadFromFile(RTF->fileName());
    if (restored(*Memo1))
        Memo1->loadFromFile(Memo1->fileName());
    QStringList names;
    for (const ReportFile &file : outcome.report.written())
        names.append(QFileInfo(file.path).fileName());
    DLG_Info(m_boxes, Messages::undoOutcome(names, namesWithReasons(outcome.report.left()),
                                            namesWithReasons(outcome.report.failed())));
}

void TForm1::LastRunReportClick()
{
    if (!m_lastReport) {
        DLG_Info(m_boxes, Messages::NoRunYet);
        return;
    }
    auto *dialog = new RunReportDialog(*m_lastReport, m_boxes, m_platform, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

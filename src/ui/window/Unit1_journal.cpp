// Undo of a run, its report and the history of the runs; every command that writes
// documents goes through the journal here.
#include "window/Unit1.h"

#include "dialogs/HistoryDialog.h"
#include "dialogs/RunReportDialog.h"
#include "journal/RecordedCommand.h"
#include "journal/Undo.h"
#include "kinds/ListKind.h"
#include "kinds/ListKinds.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "platform/BusyCursor.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"

#include <QDir>
#include <QFileInfo>

// Runs document commands as journal runs, keeps the report of the latest one, and undoes or lists
// past runs. runRecorded hands a RecordedCommand to the caller's body and stores its report in
// m_lastReport; takeBack undoes a planned run, stores that report in the same place and reloads
// the views concerned. Work that touches the journal is mostly wrapped in withJournalNotices, so
// what the journal has to tell is shown once the work ends, even by an exception.
void TForm1::showJournalNotices()
{
    const QStringList notices = m_journal.takeNotices();
    if (!notices.isEmpty())
        DLG_Warning(m_boxes, notices.join(QStringLiteral("\r\n\r\n")));
}

void TForm1::withJournalNotices(const std::function<void()> &work)
{
    try {
        work();
    } catch (...) {
        // Shown before the exception travels on, so the notices come ahead of the caller's
        // handling of the error.
        showJournalNotices();
        throw;
    }
    showJournalNotices();
}

// The name in current is the file blamed when the body throws an AppError without having marked
// the run as failed. Without alwaysReported, a run that wrote nothing and failed on nothing, such
// as a save the user refused, leaves the earlier m_lastReport in place.
void TForm1::runRecorded(const DocumentCommand &documentCommand, const QString &current, bool alwaysReported,
                         const std::function<void(RecordedCommand &)> &body)
{
    // May be null for a command tied to no list; the list name is then empty.
    const ListKind *kind = listKindNamed(documentCommand.list);
    withJournalNotices([&] {
        RecordedCommand command(m_journal, documentCommand, JvFileListBox1->folder(),
                                kind ? kind->listName : QString());
        const auto keepReport = [&] {
            const RunReport &report = command.report();
            if (alwaysReported || !report.written().isEmpty() || !report.failed().isEmpty())
                m_lastReport = report;
        };
        try {
            body(command);
        } catch (const AppError &error) {
            // A run names the file it failed on itself.
            if (command.report().end() != RunEnd::Failed) {
                command.report().addFailed(current, error.message());
                command.report().setEnd(RunEnd::Failed);
            }
            // Must precede the rethrow: the command and its report are destroyed as the stack
            // unwinds.
            keepReport();
            throw;
        }
        keepReport();
        // Reached only when the body did not throw; after an error the command is destroyed
        // without this call.
        command.end();
    });
}

void TForm1::takeBack(const RunToUndo &planned, bool lastRun)
{
    // What the journal repaired to find the run is told before the question about it.
    showJournalNotices();
    const JournalRunInfo &run = planned.run;
    // An undo that was cut short takes precedence over lastRun. The three message functions take
    // the same arguments, so one is picked here and called once below.
    const auto question = planned.cutShort ? Messages::finishUndoQuestion
                          : lastRun        ? Messages::undoQuestion
                                           : Messages::undoChosenQuestion;
    if (!DLG_Confirm(
            m_boxes,
            question(commandName(run.command), run.started, QDir::toNativeSeparators(run.folder), planned.files),
            MsgKind::Confirmation))
        return;
    // Called on the spot so that the busy cursor ends with the undo, before any box opens.
    const UndoOutcome outcome = [&] {
        const BusyCursor busy;
        return undoRun(m_journal, planned);
    }();
    m_lastReport = outcome.report;
    // The views show again what their files now hold, unless they hold an edit of their own.
    const auto restored = [&](const TJvRichEdit &view) {
        // Written paths are compared with the resolved form of the view's name. A view whose file
        // was not written back, or that has unsaved edits, is left alone.
        for (const ReportFile &file : outcome.report.written()) {
            if (file.path == Journal::resolvedPath(view.fileName()))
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

void TForm1::UndoLastRunClick()
{
    withJournalNotices([this] { takeBack(runToUndo(m_journal), true); });
}

void TForm1::LastRunReportClick()
{
    withJournalNotices([this] {
        // This window's last command, or else what the journal kept of the last run (a
        // run of an earlier session, or of the command line).
        const std::optional<RunReport> report = m_lastReport ? m_lastReport : m_journal.lastReport();
        if (!report) {
            DLG_Info(m_boxes, Messages::NoRunYet);
            return;
        }
        showReport(*report, this);
    });
}

// Returns at once, as show() does not wait; the dialog deletes itself on closing. The parent
// decides which window it blocks.
void TForm1::showReport(const RunReport &report, QWidget *parent)
{
    auto *dialog = new RunReportDialog(report, m_boxes, m_platform, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

HistoryDialog *TForm1::historyDialog() const
{
    return m_history;
}

void TForm1::RunHistoryClick()
{
    withJournalNotices([this] {
        // The connections are made only along with a new dialog, so choosing the command again
        // while it is open does not double them.
        if (!m_history) {
            m_history = new HistoryDialog(this);
            m_history->setAttribute(Qt::WA_DeleteOnClose);
            m_history->setWindowModality(Qt::WindowModal);
            connect(m_history, &HistoryDialog::undoRequested, this, [this](const JournalRunInfo &run) {
                // These handlers run later, from the dialog's signals, outside the wrapper around
                // RunHistoryClick, so they need their own error handling and notices.
                guarded([&] {
                    withJournalNotices([&] {
                        takeBack(runToUndo(m_journal, run), false);
                        // Set after takeBack, whose boxes should not appear under a busy cursor.
                        const BusyCursor busy;
                        m_history->setRuns(journalHistory(m_journal));
                    });
                });
            });
            connect(m_history, &HistoryDialog::reportRequested, this, [this](const JournalRunInfo &run) {
                guarded([&] {
                    // With the history dialog as parent, the report blocks that dialog until
                    // closed.
                    if (const std::optional<RunReport> report = m_journal.reportOf(run))
                        showReport(*report, m_history);
                    else
                        DLG_Info(m_boxes, Messages::NoReportKept);
                });
            });
        }
        {
            const BusyCursor busy;
            m_history->setRuns(journalHistory(m_journal));
        }
        m_history->show();
        m_history->raise();
    });
}

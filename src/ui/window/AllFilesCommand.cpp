#include "window/AllFilesCommand.h"

#include "journal/RecordedCommand.h"
#include "kinds/ListKind.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "platform/BusyCursor.h"
#include "run/FolderLock.h"
#include "widgets/TJvFileListBox.h"
#include "window/RunGuard.h"
#include "window/RunProgress.h"
#include "window/Unit1.h"

#include <QDir>
#include <QProgressBar>
#include <QStringList>
#include <optional>

// The window's side of a run over the file list. Commands that would interfere are
// disabled while it runs; the stop flag is cleared at the start and tested after
// each file, once the window's pending messages (the Esc key) were processed; a
// stopped run ends silently, and one that fails leaves the files done before as
// they were written, its gauge visible, and the error to the caller. Each batch
// of documents goes to the journal before any of them is replaced, and the run's
// report becomes the last run's report however it ends.
void TForm1::runOverAllFiles(QProgressBar &gauge, const AllFilesCommand &command)
{
    const QStringList files = JvFileListBox1->filePaths();
    // Another run over the folder (another window, the command line) would lose replacements.
    const FolderLock lock(JvFileListBox1->folder());
    if (command.backup && !MakeBackup())
        return;
    const RunGuard guard(*this);
    m_stopRequested = false;
    gauge.setRange(0, int(files.size()));
    gauge.show();
    const auto showFinalViews = [&command] {
        if (command.showFinalViews)
            command.showFinalViews();
    };
    FileRunEnd end = FileRunEnd::Complete;
    QString current;
    try {
        runRecorded(command.kind->allFilesCommand(), current, true, [&](RecordedCommand &record) {
            // The files of the mask that the list cannot name are left, and said so.
            for (const QString &name : JvFileListBox1->undecodableNames())
                record.report().addLeft(QDir(JvFileListBox1->folder()).filePath(name), Messages::UndecodableName);
            RunProgress progress(gauge, *JvFileListBox1);
            std::optional<BusyCursor> busy;
            FileRunSteps steps;
            steps.prepare = command.steps.prepare;
            steps.reached = [&](qsizetype index) {
                current = files.at(index);
                progress.moveTo(int(index));
                if (command.busyWhileWaiting)
                    busy.emplace();
            };
            steps.writing = [&](RunFile &file) {
                busy.reset();
                if (command.steps.writing)
                    command.steps.writing(file);
            };
            steps.committed = [&](RunFile &file) {
                if (command.steps.committed && !command.steps.committed(file))
                    return false;
                if (command.afterFile) {
                    progress.show();
                    command.afterFile();
                }
                processPendingMessages();
                return !m_stopRequested;
            };
            end = record.runOverFiles(files, steps, command.kind->runLimits, command.pairs);
        });
    } catch (...) {
        showFinalViews();
        throw;
    }
    showFinalViews();
    // A stopped run ends silently, its gauge left where it stood.
    if (end == FileRunEnd::Stopped)
        return;
    if (command.finish)
        command.finish();
    // The files the run left as they were, and why, once it is done.
    if (m_lastReport && !m_lastReport->left().isEmpty())
        DLG_Warning(m_boxes, Messages::runLeftFiles(namesWithReasons(m_lastReport->left())));
    gauge.hide();
}

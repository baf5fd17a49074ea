#pragma once
#include "journal/RecordedCommand.h"
#include "platform/BusyCursor.h"
#include "run/FileRun.h"
#include "widgets/TJvFileListBox.h"
#include "window/RunGuard.h"
#include "window/RunProgress.h"
#include "window/Unit1.h"

#include <QProgressBar>
#include <QStringList>
#include <functional>
#include <optional>

// What an all-files command gives TForm1::runOverAllFiles: only what differs
// between the commands. Each file is prepared on a thread of the run, then
// written and shown on the window's thread, in the order of the file list.
template <typename Prepared> struct AllFilesSteps
{
    // The command as the journal and the report of the last run name it, and the
    // rows its list applies (what the report lists of each file).
    RunCommand command = RunCommand::CodeAllFiles;
    QList<ListPair> pairs;
    // Reads one file and applies the list, away from the window's thread: no widget.
    std::function<Prepared(const QString &file)> prepare;
    // How far the preparation may run ahead of the files written.
    FileRunLimits limits;
    // The busy cursor while the window waits for a file to be prepared.
    bool busyWhileWaiting = false;
    // What the command does with a prepared file just before it is written: a
    // write that fails leaves the window showing the file the run ended on. None
    // when empty.
    std::function<void(Prepared &file)> writing;
    // What the command does with a file once it is written: counts it, shows it
    // where the command shows its files. None when empty.
    std::function<void(Prepared &file)> written;
    // The box shown after each file; none when empty.
    std::function<void()> afterFile;
    // Brings the views to their final state, however the run ends; none when empty.
    std::function<void()> showFinalViews;
    // The end of a run that went through every file, before its gauge is hidden.
    std::function<void()> finish;
};

// The window's side of a run over the file list. Commands that would interfere are
// disabled while it runs; the stop flag is cleared at the start and tested after
// each file, once the window's pending messages (the Esc key) were processed; a
// stopped run ends silently, and one that fails leaves the files done before as
// they were written, its gauge visible, and the error to the caller. Each batch
// of documents goes to the journal before any of them is replaced, and the run's
// report becomes the last run's report however it ends.
template <typename Prepared> void TForm1::runOverAllFiles(QProgressBar &gauge, const AllFilesSteps<Prepared> &steps)
{
    const QStringList files = JvFileListBox1->filePaths();
    const RunGuard guard(*this);
    m_stopRequested = false;
    gauge.setRange(0, int(files.size()));
    gauge.show();
    const auto showFinalViews = [&steps] {
        if (steps.showFinalViews)
            steps.showFinalViews();
    };
    FileRunEnd end = FileRunEnd::Complete;
    QString current;
    try {
        runRecorded(steps.command, current, true, [&](RecordedCommand &record) {
            RunProgress progress(gauge, *JvFileListBox1);
            std::optional<BusyCursor> busy;
            FileRunSteps<Prepared> run;
            run.prepare = steps.prepare;
            run.reached = [&](qsizetype index) {
                current = files.at(index);
                progress.moveTo(int(index));
                if (steps.busyWhileWaiting)
                    busy.emplace();
            };
            run.writing = [&](Prepared &file) {
                busy.reset();
                if (steps.writing)
                    steps.writing(file);
            };
            run.committed = [&](Prepared &file) {
                if (steps.written)
                    steps.written(file);
                if (steps.afterFile) {
                    progress.show();
                    steps.afterFile();
                }
                processPendingMessages();
                return !m_stopRequested;
            };
            end = runRecordedOverFiles(files, run, steps.limits, steps.pairs, record);
        });
    } catch (...) {
        showFinalViews();
        throw;
    }
    showFinalViews();
    // A stopped run ends silently, its gauge left where it stood.
    if (end == FileRunEnd::Stopped)
        return;
    if (steps.finish)
        steps.finish();
    gauge.hide();
}

#pragma once
#include "widgets/TJvFileListBox.h"
#include "window/RunGuard.h"
#include "window/RunProgress.h"
#include "window/Unit1.h"

#include <QProgressBar>
#include <QStringList>
#include <functional>

// What an all-files command gives TForm1::runOverAllFiles: only what differs
// between the commands. Each file is prepared, then committed; what prepare does
// needs no widget, so that it could run away from the window's thread.
template <typename Prepared> struct AllFilesSteps
{
    // Reads one file and applies the list; an error ends the run there.
    std::function<Prepared(const QString &file)> prepare;
    // Writes the prepared file and shows it where the command shows its files.
    std::function<void(Prepared &file)> commit;
    // The box shown after each file; none when empty.
    std::function<void()> afterFile;
    // Brings the views to their final state, however the run ends; none when empty.
    std::function<void()> showFinalViews;
    // The end of a run that went through every file, before its gauge is hidden.
    std::function<void()> finish;
};

// The one loop of the all-files commands. Commands that would interfere are
// disabled while it runs; the stop flag is cleared at the start and tested after
// each file, once the window's pending messages (the Esc key) were processed; a
// stopped run ends silently, and one that fails leaves the files done before as
// they were written, its gauge visible, and the error to the caller.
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
    bool stopped = false;
    try {
        RunProgress progress(gauge, *JvFileListBox1);
        for (qsizetype i = 0; i < files.size() && !stopped; ++i) {
            progress.moveTo(int(i));
            Prepared file = steps.prepare(files.at(i));
            steps.commit(file);
            if (steps.afterFile) {
                progress.show();
                steps.afterFile();
            }
            processPendingMessages();
            stopped = m_stopRequested;
        }
    } catch (...) {
        showFinalViews();
        throw;
    }
    showFinalViews();
    // A stopped run ends silently, its gauge left where it stood.
    if (stopped)
        return;
    if (steps.finish)
        steps.finish();
    gauge.hide();
}

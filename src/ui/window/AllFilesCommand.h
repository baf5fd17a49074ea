#pragma once
#include "lists/ListPairs.h"
#include "run/FileRun.h"

#include <QList>
#include <functional>

struct ListKind;

// An all-files command of a tab as TForm1::runOverAllFiles runs it: only what differs
// between the commands. Each file is prepared on a thread of the run, then written
// and shown on the window's thread, in the order of the file list.
struct AllFilesCommand
{
    // The list kind it applies and the rows of its list: what the journal and the
    // report of the last run name, and what the report lists of each file.
    const ListKind *kind = nullptr;
    QList<ListPair> pairs;
    // Its own steps of the run, on the files its kind prepares: prepare (away from
    // the window's thread: no widget), writing (just before a file is written: a
    // write that fails leaves the window showing the file the run ended on) and
    // committed (once it is written: counts it, shows it where the command shows its
    // files). The window adds its own and those of the journal and the report.
    FileRunSteps steps;
    // The folder's files are copied into "SAUVE" once the run holds the folder, before
    // any file is read; copies that failed are asked about.
    bool backup = false;
    // The busy cursor while the window waits for a file to be prepared.
    bool busyWhileWaiting = false;
    // The box shown after each file; none when empty.
    std::function<void()> afterFile;
    // Brings the views to their final state, however the run ends; none when empty.
    std::function<void()> showFinalViews;
    // The end of a run that went through every file, before its gauge is hidden.
    std::function<void()> finish;
};

#pragma once
#include "journal/Journal.h"

#include <QList>

// The runs the journal keeps, as the history shows them (the window's "Historique
// des exécutions", the command line's --history): the last first, numbered from 1,
// each number the one --undo takes. Runs that kept nothing are left out.
struct HistoryRun
{
    int number = 0; // 1: the last run
    JournalRunInfo run;
    QString list;            // the list it applied; for an undo, the run it took back
    qsizetype written = 0;   // documents it wrote
    qsizetype stillHeld = 0; // of those, the documents that still hold what it wrote
    QString state;           // done, stopped, cut short, taken back...
};

// Reads every document the runs wrote, to tell which still hold what they wrote.
QList<HistoryRun> journalHistory(const Journal &journal);

// The run numbered number in the history. Throws AppError (noRunNumbered).
JournalRunInfo historyRun(const Journal &journal, int number);

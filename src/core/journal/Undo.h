#pragma once
#include "journal/Journal.h"
#include "report/RunReport.h"

#include <QHash>
#include <functional>
#include <optional>

// Taking a run back. Each document of the run whose bytes are still those the run
// wrote gets its former bytes back; a document changed since (by hand, or by a later
// run), or gone, is left as it is and named; a document whose former bytes damage
// took is named. The undo is itself a run of the journal, its entries holding what
// a run's hold, so that it can be taken back in turn (from the history). An undo
// cut short (its program killed) is finished by the next undo: the documents end as
// they were before the run.

// The run an undo would take back and what it would do now.
struct RunToUndo
{
    JournalRunInfo run;                     // the run whose documents are given back
    std::optional<JournalRunInfo> cutShort; // an undo of it cut short, which the undo finishes
    qsizetype files = 0;                    // documents that still hold what the run wrote
};

// The last run: an undo cut short when it is the last run that kept documents;
// otherwise the last run that is no undo and that no undo took back. Throws
// AppError (NothingToUndo, RunNotFinished) as undoLastRun does.
RunToUndo runToUndo(const Journal &journal);
// A run chosen in the history: an undo cut short is finished. Throws AppError
// (RunNotFinished, UndoTargetGone).
RunToUndo runToUndo(const Journal &journal, const JournalRunInfo &run);

// What an undo did: the run it took back, and its own report (the documents it wrote
// back, those it left as they are and why, those it could not write).
struct UndoOutcome
{
    JournalRunInfo undone;
    RunReport report;
};

// Told before each document is written back (restored from 0 of total), then once
// all are (total of total), before the undo's run ends.
using UndoProgress = std::function<void(qsizetype restored, qsizetype total)>;

// Takes back what planned names. A document that cannot be written back is named
// with the error and the others go on. Throws AppError before any document is
// touched when the journal cannot be written; and when it cannot be written
// part-way, after the documents written back so far (which the journal keeps).
UndoOutcome undoRun(const Journal &journal, const RunToUndo &planned, const UndoProgress &progress = {});
// runToUndo, then undoRun.
UndoOutcome undoLastRun(const Journal &journal, const UndoProgress &progress = {});

// The runs an undo took back, with that undo, by the runs' ids (runs oldest first).
// An undo taken back in its turn takes nothing back.
QHash<QString, JournalRunInfo> takenBackRuns(const QList<JournalRunInfo> &runs);
// True when the run kept something: documents, or entries damage took.
bool keptAnything(const Journal &journal, const JournalRunInfo &run);

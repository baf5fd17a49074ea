#pragma once
#include "journal/Journal.h"
#include "report/RunReport.h"

// The run an undo would take back now (the last that kept documents) and how many
// documents it kept. Throws AppError as undoLastRun does before touching anything.
struct RunToUndo
{
    JournalRunInfo run;
    qsizetype files = 0;
};
RunToUndo runToUndo(const Journal &journal);

// What an undo did: the run it took back, and its own report (the documents it wrote
// back, those it left as they are and why, those it could not write).
struct UndoOutcome
{
    JournalRunInfo undone;
    RunReport report;
};

// Takes back the journal's last run: every document whose bytes are still those the
// run wrote gets its former bytes back; a document changed since, or gone, is left as
// it is and named. The undo is itself a run of the journal, so the next undo redoes
// what this one took back. A document that cannot be written back is named with the
// error and the others go on. Throws AppError before any document is touched when
// there is no run, when the last run is still going, or when the journal cannot be
// read or written; and when the journal cannot be written part-way, after the
// documents written back so far (which the journal keeps).
UndoOutcome undoLastRun(const Journal &journal);

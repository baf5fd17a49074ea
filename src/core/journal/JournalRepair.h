#pragma once
#include "journal/Journal.h"

#include <QList>

// The journal's runs as found on disk, repaired so that damage blocks nothing:
// - a run folder the index does not name that holds entries (its index line lost:
//   a damaged or lost index, a program stopped while it dropped the run) is taken
//   back into the index from its run file, in the order of its start;
// - a lost index is made again from the run folders; a damaged one too, after it is
//   set aside ("index.json.abime-<time>") for the user to look at;
// - a run folder that holds entries and no readable run file is set aside
//   ("<id>.abime-<time>"), never removed.
// With locked (the caller holds the IndexLock) the repair is written; otherwise it
// takes the lock to write it, or, when it cannot (a read-only journal), the runs are
// only read as repaired. Each repair is told once through the journal's notices.
// Never throws.
QList<JournalRunInfo> loadRuns(const Journal &journal, bool locked);

// Under the IndexLock, before a run begins: removes what programs stopped part-way
// left and what holds nothing (temporary and lock files of settled runs, runs cut
// short before they kept anything, run folders no index names that hold no entry,
// runs being dropped); a run whose folder is gone leaves the index. Returns the runs
// that remain.
QList<JournalRunInfo> withoutLeftovers(const Journal &journal, QList<JournalRunInfo> runs);

// Removes the folders of dropped runs, each renamed first so that a program stopped
// part-way leaves no half-removed run to read.
void removeRuns(const QString &journalFolder, const QStringList &ids);

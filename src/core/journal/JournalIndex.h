#pragma once
#include "journal/Journal.h"

#include <QList>
#include <QLockFile>
#include <QString>
#include <optional>

// The journal's list of runs, oldest first, in "index.json" of its folder, changed
// under an IndexLock, so that two programs never lose each other's runs. Each run
// folder holds what the index says of its run ("run.json"), from which a lost or
// damaged index is made again (JournalRepair).

// Held while a program reads and replaces the index (a reader alone needs none: the
// index is only ever replaced whole). Throws AppError when another program keeps it
// past a wait of some seconds, or when the lock cannot be made (journalNotWritten).
class IndexLock
{
public:
    explicit IndexLock(const QString &journalFolder);

private:
    QLockFile m_lock;
};

// The index as found on disk.
struct IndexFile
{
    enum class State { Missing, Read, Damaged };
    State state = State::Missing;
    QList<JournalRunInfo> runs; // when read
};
QString indexPath(const QString &journalFolder);
// Never throws: an index that cannot be read or parsed is Damaged.
IndexFile readIndexFile(const QString &journalFolder);
// Replaces the index whole; throws AppError (journalNotWritten) when it cannot.
void writeIndex(const QString &journalFolder, const QList<JournalRunInfo> &runs);

// What the index says of one run, kept in its folder. Throws AppError (journalNotWritten).
void writeRunFile(const QString &journalFolder, const JournalRunInfo &run);
// None when the run folder holds no readable run file.
std::optional<JournalRunInfo> readRunFile(const QString &journalFolder, const QString &id);

#pragma once
#include "journal/Journal.h"

#include <QList>
#include <QLockFile>
#include <QString>

// The journal's list of runs, oldest first, in "index.json" of its folder, changed
// under an IndexLock, so that two programs never lose each other's runs.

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

// No file: no runs. Throws AppError when the file cannot be read or is damaged.
QList<JournalRunInfo> readIndex(const QString &journalFolder);
// Replaces the index whole; throws AppError (journalNotWritten) when it cannot.
void writeIndex(const QString &journalFolder, const QList<JournalRunInfo> &runs);

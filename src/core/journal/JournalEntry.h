#pragma once
#include "journal/Journal.h"

#include <QList>
#include <QString>
#include <utility>

// One entry of a run: the former contents it keeps, and the fingerprints of what
// the run wrote that were noted since the entry before.
struct JournalEntry
{
    QList<FormerContent> kept;
    QList<std::pair<QString, QByteArray>> written; // path, contentHash
};

// Writes an entry whole, on disk on return. Throws FileWriteError.
void writeJournalEntry(const QString &path, const JournalEntry &entry);
// Throws AppError (journalNotRead) when the entry cannot be read or is damaged.
JournalEntry readJournalEntry(const QString &path);

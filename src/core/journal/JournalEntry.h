#pragma once
#include "journal/Journal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

// One entry of a run: the former contents it keeps, and the fingerprints of what
// the run wrote that were noted since the entry before.
//
// On disk: a head (each document's path, the fingerprint the run planned for it and
// that of its former bytes; the fingerprints noted), with a fingerprint of its own,
// then each document's former bytes. What damage spares is still read: a head that
// reads names every document the entry keeps, and each document whose bytes read
// whole and match their fingerprint can be given back, even when the entry's end
// is cut off.
struct JournalEntry
{
    QList<FormerContent> kept;
    QList<std::pair<QString, QByteArray>> written; // path, contentHash
};

// An entry as read: what reads whole, and what does not.
struct JournalEntryRead
{
    JournalEntry entry;       // the documents whose bytes read whole, the fingerprints noted
    QStringList damagedFiles; // documents the head names whose former bytes are damaged
    bool headDamaged = false; // nothing of the entry can be read: which documents it kept is unknown
};

// Writes an entry whole, on disk on return, readable by its owner alone. Throws FileWriteError.
void writeJournalEntry(const QString &path, const JournalEntry &entry);
// Reads an entry, its damaged parts set apart. With withBytes false, only the head
// (paths and fingerprints: kept[i].bytes stay empty). Never throws.
JournalEntryRead readJournalEntry(const QString &path, bool withBytes = true);

#pragma once
#include <QByteArray>
#include <QString>

// The journal holds the former bytes of documents that may be the user's alone: its
// folders are the user's alone (0700) and so are its files (0600), whatever the
// process's creation mask. Group and others lose what they may do; the owner keeps
// what he may, so that a journal made read-only stays so.

// Makes folder (and the folders above it that are missing), for its owner alone.
// False when it cannot be made.
bool makePrivateFolder(const QString &folder);

// Writes path whole (writeFileAtomically), for its owner alone. Throws FileWriteError.
void writePrivateFile(const QString &path, const QByteArray &bytes);

// Once per journal folder and program: the journal's folders and files become their
// owner's alone, as a journal written by an earlier version may not be. A mode that
// cannot be changed is left as it is.
void tightenJournalOnce(const QString &journalFolder);

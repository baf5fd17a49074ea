#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Sends a file to the desktop trash; throws AppError (recycleFailed) when it cannot.
void FILE_Recycle(const QString &path);

struct CopyResult
{
    int copied = 0;     // files actually copied
    QStringList failed; // names whose copy failed
};

// Copies the files of source whose names match mask (file-list rules, hidden
// files included, folders skipped) into target, overwriting files of the same
// name, each through writeFileAtomically. Never creates target. A missing source
// gives an empty result.
CopyResult FILE_CopyMask(const QString &mask, const QString &source, const QString &target);

// Notes each write in progress in a small file of folder (the program folder), so
// that the temporary file of a write cut short (the program killed) is known at the
// next start. An empty folder notes nothing.
void FILE_SetWriteJournal(const QString &folder);
// Removes the temporary files that the writes of a program since ended left behind,
// as its notes name them: "<document>.XXXXXX" beside the document, made after the
// note. Files that no note names are never touched.
void FILE_RemoveInterruptedWrites();
// Whole content of path; AppError names the file and the cause on failure.
QByteArray readWholeFile(const QString &path);

#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Sends a file to the desktop trash; false with the cause in errorText when it cannot.
bool FILE_Recycle(const QString &path, QString *errorText);

struct CopyResult
{
    int copied = 0;     // files actually copied
    QStringList failed; // names whose copy failed
};

// Copies the files of source whose names match mask (file-list rules, hidden
// files included, folders skipped) into target, overwriting files of the same
// name. Never creates target. A missing source gives an empty result.
CopyResult FILE_CopyMask(const QString &mask, const QString &source, const QString &target);

// Writes bytes to path through a temporary file; false with the cause in
// errorText when it fails, the former file then left whole. In a folder where no
// new file can be made, a writable file is written in place instead, its former
// bytes kept until the new ones are read back, and put back when they are not.
bool saveBytesAtomically(const QString &path, const QByteArray &bytes, QString *errorText);

// Notes each write in progress in a small file of folder (the program folder), so
// that the temporary file of a write cut short (the program killed) is known at the
// next start. An empty folder notes nothing.
void FILE_SetWriteJournal(const QString &folder);
// Removes the temporary files that the writes of a program since ended left behind,
// as its notes name them: "<document>.XXXXXX" beside the document, made after the
// note. Files that no note names are never touched.
void FILE_RemoveInterruptedWrites();
// Writes bytes to path through a temporary file: on failure the former file
// stays whole and AppError names the file and the cause.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
// Whole content of path; AppError names the file and the cause on failure.
QByteArray readWholeFile(const QString &path);

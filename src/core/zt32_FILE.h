#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class MessageBoxService;

// Sends a file to the desktop trash; on failure shows an error box and returns false.
bool FILE_Recycle(const QString &path, MessageBoxService &boxes);

struct CopyResult
{
    int copied = 0;      // files actually copied
    QStringList failed;  // names whose copy failed
};

// Copies the files of source whose names match mask (file-list rules, hidden
// files included, folders skipped) into target, overwriting files of the same
// name. Never creates target. A missing source gives an empty result.
CopyResult FILE_CopyMask(const QString &mask, const QString &source, const QString &target);

// Writes bytes to path through a temporary file; false with the cause in
// errorText when it fails, the former file then left whole.
bool saveBytesAtomically(const QString &path, const QByteArray &bytes, QString *errorText);
// Writes bytes to path through a temporary file: on failure the former file
// stays whole and AppError names the file and the cause.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
// Whole content of path; AppError names the file and the cause on failure.
QByteArray readWholeFile(const QString &path);

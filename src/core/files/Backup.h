#pragma once
#include <QString>
#include <QStringList>

// The backup folder "SAUVE" of a template folder.
QString backupFolderFor(const QString &listFolder);

// What a backup did: where it copied, whether that folder was there or could be
// made, and the names whose copy failed (every matching name when the folder
// could not be made). The window and the command line each tell it their way.
struct BackupOutcome
{
    QString folder;
    bool folderMade = true;
    QStringList failed;
};

// Copies the files of folder that match mask into its backup folder, made first
// when missing (a copy of the same name overwritten, the others kept).
BackupOutcome backUpFolder(const QString &folder, const QString &mask);

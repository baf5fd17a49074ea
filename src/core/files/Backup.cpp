#include "files/Backup.h"

#include "files/zt32_DIR.h"
#include "files/zt32_FILE.h"

QString backupFolderFor(const QString &listFolder)
{
    return withTrailingDelimiter(listFolder) + QStringLiteral("SAUVE");
}

BackupOutcome backUpFolder(const QString &folder, const QString &mask)
{
    BackupOutcome outcome;
    outcome.folder = backupFolderFor(folder);
    outcome.folderMade = DIR_Force(outcome.folder);
    // Tried even without the folder: every copy then fails, and is named.
    outcome.failed = FILE_CopyMask(mask, folder, outcome.folder).failed;
    return outcome;
}

#include "files/zt32_DIR.h"

#include "messages/zt32_Dialogs.h"

#include <QDir>
#include <QFileInfo>

bool DIR_Force(const QString &dir, MessageBoxService &boxes)
{
    if (!dir.isEmpty() && (QFileInfo(dir).isDir() || QDir().mkpath(dir)))
        return true;
    INI_ShowMessage(boxes, QStringLiteral("Echec de cr\u00e9ation du dossier \r\n\r\n") + dir);
    return false;
}

QString withTrailingDelimiter(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString backupFolderFor(const QString &listFolder)
{
    return withTrailingDelimiter(listFolder) + QStringLiteral("SAUVE");
}

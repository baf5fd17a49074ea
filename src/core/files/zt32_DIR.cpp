#include "files/zt32_DIR.h"

#include <QDir>
#include <QFileInfo>

bool DIR_Force(const QString &dir)
{
    return !dir.isEmpty() && (QFileInfo(dir).isDir() || QDir().mkpath(dir));
}

QString withTrailingDelimiter(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

/*
 * Derives the program's folder and name from one path: the override when one is set, otherwise
 * what Qt reports for the running executable.
 */
#include "settings/ProgramFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString &executablePathOverride()
{
    static QString path;
    return path;
}

} // namespace

void INI_SetExecutablePath(const QString &path)
{
    executablePathOverride() = path;
}

QString INI_ExecutablePath()
{
    const QString &path = executablePathOverride();
    return path.isEmpty() ? QCoreApplication::applicationFilePath() : path;
}

QString INI_AppDir()
{
    return QFileInfo(INI_ExecutablePath()).absolutePath() + QLatin1Char('/');
}

QString INI_AppName(bool upper)
{
    // Only the last extension is dropped: "tool.beta.exe" gives "tool.beta".
    const QString name = QFileInfo(INI_ExecutablePath()).completeBaseName();
    return upper ? name.toUpper() : name;
}

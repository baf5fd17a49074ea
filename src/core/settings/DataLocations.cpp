/*
 * Works out where settings, lists, templates and shipped documents live, and fills the user's
 * folders on a first start. Paths that depend on the mode go through storageMode(), which looks at
 * the disk at every call, so a settings file appearing beside the executable can change the
 * answers while the program runs. File names are appended directly to folders, which therefore
 * must end with a slash, INI_AppDir() included.
 */
#include "settings/DataLocations.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "files/zt32_FILE.h"
#include "messages/Messages.h"
#include "settings/ProgramFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The installed tree's data folder, seen from the executable's folder; set by the
// build from the install layout.
#ifndef TOLVAN_DATA_FROM_BIN
#define TOLVAN_DATA_FROM_BIN "../share/tolvan_RTF"
#endif

namespace {

const QString ProgramName = QStringLiteral("tolvan_RTF");
const QString UserTemplateFolderName = QStringLiteral("Tolvan-RTF");

QString withSlash(const QString &folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The executable's path with its extension replaced by ".INI" (appended when none).
QString portableSettingsFile()
{
    const QString executable = INI_ExecutablePath();
    if (executable.isEmpty())
        return {};
    const QFileInfo info(executable);
    if (info.suffix().isEmpty())
        return executable + QStringLiteral(".INI");
    // The suffix starts after the last dot, so the dot stays: "app.bin" loses three characters and
    // becomes "app.INI".
    return executable.left(executable.size() - info.suffix().size()) + QStringLiteral("INI");
}

QString installedDataFolder()
{
    // With the default macro, "/usr/bin/" leads to "/usr/share/tolvan_RTF/"; cleanPath() folds the
    // ".." and drops a final slash, hence withSlash().
    return withSlash(QDir::cleanPath(INI_AppDir() + QStringLiteral(TOLVAN_DATA_FROM_BIN)));
}

void makeFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw AppError(Messages::folderNotMade(QDir::toNativeSeparators(folder)));
}

} // namespace

StorageMode storageMode()
{
    // Tested first, so a settings file beside the executable makes even an installed tree
    // portable.
    if (QFileInfo::exists(portableSettingsFile()))
        return StorageMode::Portable;
    // Checked before the folder's rights: an installed tree is writable for root,
    // or for its owner when installed into the home folder.
    if (QFileInfo(installedDataFolder()).isDir())
        return StorageMode::Installed;
    return QFileInfo(INI_AppDir()).isWritable() ? StorageMode::Portable : StorageMode::Installed;
}

QString settingsFolder()
{
    if (storageMode() == StorageMode::Portable)
        return INI_AppDir();
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) + ProgramName
           + QLatin1Char('/');
}

QString settingsFilePath()
{
    const QString portable = portableSettingsFile();
    // An empty path is returned in either mode, as there is no executable name to derive the
    // file's name from.
    if (portable.isEmpty() || storageMode() == StorageMode::Portable)
        return portable;
    return settingsFolder() + QFileInfo(portable).fileName();
}

QString listFilePath(QStringView fileName)
{
    return settingsFolder() + fileName.toString();
}

QString userTemplateFolder()
{
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) + UserTemplateFolderName
           + QLatin1Char('/');
}

QString defaultTemplateFolder()
{
    if (storageMode() == StorageMode::Portable)
        return INI_AppDir();
    for (const QString &folder :
         {userTemplateFolder(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)}) {
        if (QFileInfo(folder).isDir())
            return withSlash(folder);
    }
    return withSlash(QDir::homePath());
}

QString programDocumentPath(const QString &fileName)
{
    if (storageMode() == StorageMode::Portable)
        return INI_AppDir() + fileName;
    return installedDataFolder() + fileName;
}

void prepareUserFolders()
{
    if (storageMode() != StorageMode::Installed)
        return;
    // Nothing here writes the settings file, so each start counts as the first until it exists. A
    // copy that failed midway is thus taken up again, and a sample deleted meanwhile comes back.
    const bool firstStart = !QFileInfo::exists(settingsFilePath());
    makeFolder(settingsFolder());
    if (!firstStart)
        return;
    const QString target = userTemplateFolder();
    makeFolder(target);
    const QDir samples(installedDataFolder() + QStringLiteral("samples"));
    // A missing samples folder gives an empty list, so nothing is copied and no error is raised.
    for (const QString &name : samples.entryList(QDir::Files, QDir::Name)) {
        if (!QFileInfo::exists(target + name))
            writeFileAtomically(target + name, readWholeFile(samples.filePath(name)));
    }
}

void startNotingWrites()
{
    // The folder is set before the clean-up, which takes no argument telling it where to look.
    FILE_SetWriteJournal(settingsFolder());
    FILE_RemoveInterruptedWrites();
}

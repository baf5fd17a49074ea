#include "journal/PrivateFiles.h"

#include "files/AtomicWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMutex>
#include <QSet>

namespace {

// Takes from group and others what they may do; the owner keeps what he may (a
// journal the user made read-only stays so).
void keepToOwner(const QString &path)
{
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions permissions = QFile::permissions(path);
    if (permissions & others)
        QFile::setPermissions(path, permissions & ~others);
}

} // namespace

bool makePrivateFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    keepToOwner(folder);
    return true;
}

void writePrivateFile(const QString &path, const QByteArray &bytes)
{
    writeFileAtomically(path, bytes);
    // A new file takes the creation mask's mode; its folder is private already.
    keepToOwner(path);
}

void tightenJournalOnce(const QString &journalFolder)
{
    static QMutex mutex;
    static QSet<QString> tightened;
    {
        const QMutexLocker locker(&mutex);
        if (tightened.contains(journalFolder))
            return;
        tightened.insert(journalFolder);
    }
    if (!QFileInfo(journalFolder).isDir())
        return;
    keepToOwner(journalFolder);
    QDirIterator entries(journalFolder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        keepToOwner(entries.next());
}

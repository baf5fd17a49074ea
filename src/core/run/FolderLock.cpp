#include "run/FolderLock.h"

#include "errors/AppError.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The program that holds a lock on the file of device and inode, as the system's
// list of locks names it; 0 when it does not.
qint64 lockHolder(dev_t device, ino_t inode)
{
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return 0;
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:247066 0 EOF": the device as major:minor in hex.
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 6 || fields.at(1) != "FLOCK")
            continue;
        const QList<QByteArray> file = fields.at(5).split(':');
        bool isMajor = false;
        bool isMinor = false;
        if (file.size() == 3 && file.at(0).toUInt(&isMajor, 16) == ::major(device) && isMajor
            && file.at(1).toUInt(&isMinor, 16) == ::minor(device) && isMinor && file.at(2).toULongLong() == inode)
            return fields.at(4).toLongLong();
    }
    return 0;
}

// The name a process was started under, as far as the system tells it.
QString programOf(qint64 pid)
{
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (commandLine.open(QIODevice::ReadOnly)) {
        const QByteArray first = commandLine.readAll().split('\0').value(0);
        if (!first.isEmpty())
            return QFileInfo(QFile::decodeName(first)).fileName();
    }
    return {};
}

QString userOf(qint64 pid)
{
    struct stat info = {};
    if (::stat(QStringLiteral("/proc/%1").arg(pid).toLocal8Bit().constData(), &info) != 0)
        return {};
    const passwd *user = ::getpwuid(info.st_uid);
    return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(info.st_uid);
}

} // namespace

FolderLock::FolderLock(const QString &folder)
{
    m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        return;
    const int error = errno;
    struct stat info = {};
    const bool known = ::fstat(m_fd, &info) == 0;
    ::close(m_fd);
    m_fd = -1;
    if (error != EWOULDBLOCK)
        return;
    const qint64 pid = known ? lockHolder(info.st_dev, info.st_ino) : 0;
    throw AppError(Messages::folderBusy(QDir::toNativeSeparators(folder), pid > 0 ? programOf(pid) : QString(), pid,
                                        pid > 0 ? userOf(pid) : QString()));
}

FolderLock::~FolderLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

#include "journal/DurableFile.h"

#include "messages/Messages.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool writeDurably(const QString &path, const std::function<bool(QIODevice &)> &write, QString *errorText)
{
    // QSaveFile syncs the content before it gives it the name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *errorText = file.errorString();
        return false;
    }
    // A write stopped part-way (full disk, size limit) may leave no error behind a
    // buffer: the size on disk must be all that was written.
    if (!write(file) || !file.flush() || file.size() != file.pos()) {
        *errorText = file.error() != QFileDevice::NoError ? file.errorString() : Messages::FileNotWrittenWhole;
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *errorText = file.errorString();
        return false;
    }
    if (!syncFolder(QFileInfo(path).absolutePath())) {
        *errorText = qt_error_string(errno);
        return false;
    }
    return true;
}

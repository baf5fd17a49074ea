#include "files/zt32_FILE.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "files/FileMask.h"
#include "files/WriteNote.h"
#include "files/zt32_DIR.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <limits>

#include <sys/stat.h>

void FILE_Recycle(const QString &path)
{
    QFile file(path);
    if (!file.moveToTrash())
        throw AppError(Messages::recycleFailed(QDir::toNativeSeparators(path), file.errorString()));
}

namespace {

// A copy is a write like any other: a failed copy leaves a former backup of the same name whole.
// It takes its source's mode, and replaces whatever stands at its name (a link there is
// never written through).
bool copyOver(const QString &source, const QString &target)
{
    struct stat info = {};
    try {
        const QByteArray bytes = readWholeFile(source);
        if (::stat(QFile::encodeName(source).constData(), &info) != 0)
            return false;
        writeCopyAtomically(target, bytes, info.st_mode);
        return true;
    } catch (const AppError &) {
        return false;
    }
}

} // namespace

CopyResult FILE_CopyMask(const QString &mask, const QString &source, const QString &target)
{
    CopyResult result;
    const QString from = withTrailingDelimiter(source);
    const QString to = withTrailingDelimiter(target);
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!maskMatches(mask, entry.fileName()))
            continue;
        if (copyOver(from + entry.fileName(), to + entry.fileName()))
            ++result.copied;
        else
            result.failed.append(entry.fileName());
    }
    return result;
}

void FILE_SetWriteJournal(const QString &folder)
{
    WriteNote::setFolder(folder);
}

void FILE_RemoveInterruptedWrites()
{
    WriteNote::removeLeftovers();
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        // Sized once: a buffer grown as the read goes can hold up to twice the file.
        const qint64 size = file.size();
        if (size > 0 && size < std::numeric_limits<qsizetype>::max() / 2) {
            bytes = QByteArray(qsizetype(size), Qt::Uninitialized);
            bytes.resize(qsizetype(qMax<qint64>(file.read(bytes.data(), size), 0)));
        }
        // What a file without a size (a device) holds, or what was added meanwhile.
        if (file.error() == QFileDevice::NoError)
            bytes += file.readAll();
    }
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        throw AppError(Messages::fileNotRead(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}

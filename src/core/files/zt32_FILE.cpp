#include "files/zt32_FILE.h"

#include "errors/AppError.h"
#include "files/FileMask.h"
#include "files/WriteNote.h"
#include "files/zt32_DIR.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>
#include <unistd.h>

bool FILE_Recycle(const QString &path, QString *errorText)
{
    QFile file(path);
    if (file.moveToTrash())
        return true;
    *errorText = file.errorString();
    return false;
}

// Streams source into target through a temporary file so that a failed copy
// leaves a former backup of the same name whole.
static bool copyOver(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        if (got < 0) {
            out.cancelWriting();
            return false;
        }
        if (got == 0)
            break;
        if (out.write(buffer, got) != got) {
            out.cancelWriting();
            return false;
        }
    }
    if (!out.flush() || out.size() != in.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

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

namespace {

enum class InPlace { NotPossible, Written, Failed };

// Writes bytes over the file itself, keeping its former bytes until the new ones
// are read back; on any failure the former bytes are put back.
InPlace writeInPlace(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QFile file(path);
    // Unbuffered: a failed write must not linger in a buffer that the next seek flushes.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return InPlace::NotPossible;
    const QByteArray former = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return InPlace::NotPossible;
    auto put = [&file](const QByteArray &content) {
        return file.seek(0) && file.write(content) == content.size() && file.resize(content.size()) && file.flush()
               && ::fsync(file.handle()) == 0;
    };
    if (put(bytes) && file.seek(0) && file.readAll() == bytes)
        return InPlace::Written;
    *errorText = file.error() != QFileDevice::NoError ? file.errorString() : Messages::FileNotWrittenWhole;
    file.unsetError();
    if (!put(former))
        *errorText += Messages::FormerContentNotRestored;
    return InPlace::Failed;
}

} // namespace

void FILE_SetWriteJournal(const QString &folder)
{
    WriteNote::setFolder(folder);
}

void FILE_RemoveInterruptedWrites()
{
    WriteNote::removeLeftovers();
}

bool saveBytesAtomically(const QString &path, const QByteArray &bytes, QString *errorText)
{
    if (path.isEmpty()) {
        *errorText = Messages::NoFileSelected;
        return false;
    }
    WriteNote note;
    note.add(path, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *errorText = file.errorString();
        // A folder where no new file can be made may still hold a writable document.
        return writeInPlace(path, bytes, errorText) == InPlace::Written;
    }
    // commit() can report success after a write that stopped part-way (file
    // size limit, full disk): flush and compare the size first.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        *errorText = file.error() != QFileDevice::NoError ? file.errorString() : Messages::FileNotWrittenWhole;
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *errorText = file.errorString();
        return false;
    }
    return true;
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QString cause;
    if (!saveBytesAtomically(path, bytes, &cause))
        throw AppError(Messages::fileNotSaved(QDir::toNativeSeparators(path), cause));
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

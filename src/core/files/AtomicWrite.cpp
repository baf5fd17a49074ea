#include "files/AtomicWrite.h"

#include "messages/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The mode of a new file: read and write for all, less the process's creation
// mask. Read once at start, before any thread: the mask is read by setting it.
const mode_t NewFileMode = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mode_t(0666 & ~mask);
}();

// The file a path names, its links followed as far as they go (a saved file
// replaces the file a link points to, never the link).
QString linkTarget(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

// True when this process may write path: the effective user's rights, as the
// system grants them (root's included), not the real user's.
bool mayWrite(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// Why a file's new content does not replace path: a file the user may not write
// (however its folder lets it be replaced), or a folder, in Qt's own words, which
// these writes have always shown. Empty: no reason.
QString refusalOf(const QString &path)
{
    const QFileInfo existing(path);
    if (existing.exists() && !mayWrite(path))
        return QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg(path);
    if (existing.isDir())
        return QCoreApplication::translate("QSaveFile", "Filename refers to a directory");
    return {};
}

// The staged file takes the mode, owner and group of the file it replaces (the
// owner only where the system lets this user give it), or those of a new file.
void takeAttributes(QTemporaryFile &staged, const struct stat *target, mode_t newMode)
{
    const int fd = staged.handle();
    if (!target) {
        ::fchmod(fd, newMode);
        return;
    }
    // The owner first: giving a file away clears its set-id bits, which the mode then gives back.
    if ((target->st_uid != ::geteuid() || target->st_gid != ::getegid())
        && ::fchown(fd, target->st_uid, target->st_gid) != 0 && ::fchown(fd, uid_t(-1), target->st_gid) != 0) {
        // Neither owner nor group could be kept: the file is this user's now.
    }
    ::fchmod(fd, target->st_mode & 07777);
}

// Writes bytes over the file itself, its former bytes and the new ones noted first
// (a write cut short is finished at the next start); on any failure the former
// bytes are put back. False, with the error, when the file cannot be opened for it;
// throws FileWriteError, naming named, when the write failed.
bool writeInPlace(const QString &path, const QString &named, const QByteArray &bytes, QString *openError)
{
    QFile file(path);
    // Unbuffered: a failed write must not linger in a buffer that the next seek flushes.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        *openError = file.errorString();
        return false;
    }
    const QByteArray former = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *openError = file.errorString();
        return false;
    }
    InPlaceNote note(named, former, bytes);
    if (InPlaceNote::put(file, bytes) && file.seek(0) && file.readAll() == bytes)
        return true;
    QString cause = file.error() != QFileDevice::NoError ? file.errorString() : Messages::FileNotWrittenWhole;
    file.unsetError();
    if (!InPlaceNote::put(file, former)) {
        cause += Messages::FormerContentNotRestored;
        // The next start finishes the write the note keeps.
        note.keepForNextStart();
    }
    throw FileWriteError(named, cause);
}

} // namespace

FileWriteError::FileWriteError(const QString &path, const QString &cause)
    : AppError(Messages::fileNotSaved(QDir::toNativeSeparators(path), cause)), m_cause(cause)
{}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    const auto batch = std::make_shared<WriteBatch>();
    StagedWrite write(path, bytes, batch, StagedWrite::Mode::Alone);
    write.replace();
    batch->syncFolders();
}

void writeCopyAtomically(const QString &path, const QByteArray &bytes, unsigned mode)
{
    const auto batch = std::make_shared<WriteBatch>();
    StagedWrite write(path, bytes, batch, StagedWrite::Mode::Alone, mode & 07777);
    write.replace();
    batch->syncFolders();
}

WriteBatch::~WriteBatch()
{
    try {
        syncFolders();
    } catch (const FileWriteError &) {
        // Nothing to tell it to once the batch is gone; the files themselves were synced.
    }
}

void WriteBatch::syncFolders()
{
    const QHash<QString, QString> folders = std::exchange(m_folders, {});
    for (auto folder = folders.cbegin(); folder != folders.cend(); ++folder) {
        const int fd = ::open(QFile::encodeName(folder.key()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            throw FileWriteError(folder.value(), qt_error_string(error));
    }
}

StagedWrite::StagedWrite(const QString &path, const QByteArray &bytes, std::shared_ptr<WriteBatch> batch)
    : StagedWrite(path, bytes, std::move(batch), Mode::Batch)
{}

StagedWrite::StagedWrite(const QString &path, const QByteArray &bytes, std::shared_ptr<WriteBatch> batch, Mode mode,
                         std::optional<unsigned> copyMode)
    : m_path(path), m_target(copyMode ? path : linkTarget(path)), m_bytes(bytes), m_batch(std::move(batch)),
      m_mode(mode), m_copyMode(copyMode)
{
    // A batch stages only over a file that is there; replace() sees to the others.
    if (mode == Mode::Alone || (!path.isEmpty() && QFileInfo(m_target).isFile()))
        stage();
}

StagedWrite::~StagedWrite() = default;

void StagedWrite::stage()
{
    m_file.reset();
    m_synced = false;
    m_mayGoInPlace = false;
    m_inPlace = false;
    if (m_path.isEmpty()) {
        m_cause = Messages::NoFileSelected;
        return;
    }
    struct stat existing = {};
    const QByteArray target = QFile::encodeName(m_target);
    const bool exists =
        (m_copyMode ? ::lstat(target.constData(), &existing) : ::stat(target.constData(), &existing)) == 0;
    if (!m_copyMode) {
        m_cause = refusalOf(m_target);
        if (!m_cause.isEmpty())
            return;
        // A file of several names stays one file for all of them.
        if (exists && S_ISREG(existing.st_mode) && existing.st_nlink > 1) {
            m_inPlace = true;
            return;
        }
    }
    m_batch->m_note.add(m_target, m_bytes);
    auto file = std::make_unique<QTemporaryFile>(m_target + QStringLiteral(".XXXXXX"));
    if (!file->open()) {
        m_cause = file->errorString();
        // A copy is never written through what stands at its name.
        m_mayGoInPlace = !m_copyMode;
        return;
    }
    takeAttributes(*file, exists && !m_copyMode ? &existing : nullptr, m_copyMode ? mode_t(*m_copyMode) : NewFileMode);
    // A size that differs after the flush is a write that stopped part-way (file size limit, full disk).
    if (file->write(m_bytes) != m_bytes.size() || !file->flush() || file->size() != m_bytes.size()) {
        m_cause = file->error() != QFileDevice::NoError ? file->errorString() : Messages::FileNotWrittenWhole;
        return;
    }
    // Made on the thread that stages, put in place on another: a file takes no events.
    file->moveToThread(nullptr);
    m_file = std::move(file);
}

void StagedWrite::syncAll(const QList<StagedWrite *> &writes)
{
    QList<StagedWrite *> staged;
    for (StagedWrite *write : writes) {
        if (write->m_file)
            staged.append(write);
    }
    for (StagedWrite *write : staged)
        ::sync_file_range(write->m_file->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    // A sync of each file flushes the disk's cache once each; a sync of the file
    // system flushes it once for the lot. Where that cannot be had or fails, each
    // file is synced on its own.
    if (staged.size() > 1 && ::syncfs(staged.first()->m_file->handle()) == 0) {
        for (StagedWrite *write : staged)
            write->m_synced = true;
        return;
    }
    for (StagedWrite *write : staged) {
        write->m_synced = ::fdatasync(write->m_file->handle()) == 0;
        if (!write->m_synced)
            write->m_file.reset();
    }
}

void StagedWrite::replace()
{
    if (!m_file && !m_inPlace && m_mode == Mode::Batch) {
        // What a batch could not stage or sync is written alone.
        m_mode = Mode::Alone;
        stage();
    }
    if (m_inPlace || (!m_file && m_mayGoInPlace)) {
        QString openError;
        if (!writeInPlace(m_target, m_path, m_bytes, &openError))
            throw FileWriteError(m_path, m_cause.isEmpty() ? openError : m_cause);
        return;
    }
    if (!m_file)
        throw FileWriteError(m_path, m_cause);
    const auto fail = [this] {
        const QString cause = qt_error_string(errno);
        m_file.reset();
        throw FileWriteError(m_path, cause);
    };
    if (!m_synced && ::fdatasync(m_file->handle()) != 0)
        fail();
    // A file made without a name gets one here, beside the target, then takes the target's.
    const QString staged = m_file->fileName();
    if (std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(m_target).constData()) != 0)
        fail();
    m_file->setAutoRemove(false);
    m_file.reset();
    m_batch->m_folders.insert(QFileInfo(m_target).absolutePath(), m_path);
}

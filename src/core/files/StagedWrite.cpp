#include "files/StagedWrite.h"

#include "errors/AppError.h"
#include "files/WriteNote.h"
#include "files/zt32_FILE.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The file a path names, its links followed as far as they go (a saved file
// replaces the file a link points to, never the link).
QString linkTarget(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

} // namespace

StagedWrite::StagedWrite(const QString &path, const QByteArray &bytes, std::shared_ptr<WriteNote> note)
    : m_path(path), m_target(linkTarget(path)), m_bytes(bytes), m_note(std::move(note))
{
    if (path.isEmpty())
        return;
    const QFileInfo document(m_target);
    if (!document.isFile())
        return;
    m_note->add(m_target, bytes);
    auto file = std::make_unique<QTemporaryFile>(m_target + QStringLiteral(".XXXXXX"));
    if (!file->open())
        return;
    // A size that differs after the flush is a write that stopped part-way (file size limit, full disk).
    if (!file->setPermissions(document.permissions()) || file->write(bytes) != bytes.size() || !file->flush()
        || file->size() != bytes.size())
        return;
    // Made on the thread that stages, put in place on another: a file takes no events.
    file->moveToThread(nullptr);
    m_file = std::move(file);
}

StagedWrite::~StagedWrite() = default;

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
    if (!m_file || !m_synced) {
        m_file.reset();
        writeFileAtomically(m_path, m_bytes);
        return;
    }
    if (std::rename(QFile::encodeName(m_file->fileName()).constData(), QFile::encodeName(m_target).constData()) != 0) {
        const QString cause = QString::fromLocal8Bit(std::strerror(errno));
        m_file.reset();
        throw AppError(Messages::fileNotSaved(QDir::toNativeSeparators(m_path), cause));
    }
    m_file->setAutoRemove(false);
    m_file.reset();
}

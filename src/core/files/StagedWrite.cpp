#include "files/StagedWrite.h"

#include "errors/AppError.h"
#include "files/WriteNote.h"
#include "files/zt32_FILE.h"
#include "messages/Messages.h"

#include <QDir>
#include <QSaveFile>

#include <fcntl.h>
#include <unistd.h>

StagedWrite::StagedWrite(const QString &path, const QByteArray &bytes, std::shared_ptr<WriteNote> note)
    : m_path(path), m_bytes(bytes), m_note(std::move(note))
{
    if (path.isEmpty())
        return;
    m_note->add(path, bytes);
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        return;
    // A size that differs after the flush is a write that stopped part-way (file size limit, full disk).
    if (file->write(bytes) != bytes.size() || !file->flush() || file->size() != bytes.size()) {
        file->cancelWriting();
        return;
    }
    // Made on the thread that stages, put in place on another: a file takes no events.
    file->moveToThread(nullptr);
    m_file = std::move(file);
}

StagedWrite::~StagedWrite() = default;

void StagedWrite::syncAll(const QList<StagedWrite *> &writes)
{
    for (StagedWrite *write : writes) {
        if (write->m_file)
            ::sync_file_range(write->m_file->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    for (StagedWrite *write : writes) {
        // A file that cannot be synced is written again, and reported, in its turn.
        if (write->m_file && ::fdatasync(write->m_file->handle()) != 0) {
            write->m_file->cancelWriting();
            write->m_file.reset();
        }
    }
}

void StagedWrite::replace()
{
    if (!m_file) {
        writeFileAtomically(m_path, m_bytes);
        return;
    }
    // commit() syncs what syncAll() did not, then renames the file over the document.
    const bool done = m_file->commit();
    const QString cause = m_file->errorString();
    m_file.reset();
    if (!done)
        throw AppError(Messages::fileNotSaved(QDir::toNativeSeparators(m_path), cause));
}

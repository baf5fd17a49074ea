#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>

class QTemporaryFile;
class WriteNote;

// A document's new bytes written into a temporary file beside it, waiting to
// replace it: a run writes several ahead, makes them durable together, and puts
// each in place in its turn. A staged file that is never put in place is removed;
// the document is touched only by replace().
class StagedWrite
{
public:
    // Writes bytes into a new temporary file "<document>.XXXXXX" beside path (beside
    // the file a link points to), noted in note first. Never throws: what failed
    // is tried again, and reported, by replace().
    StagedWrite(const QString &path, const QByteArray &bytes, std::shared_ptr<WriteNote> note);
    ~StagedWrite();
    StagedWrite(const StagedWrite &) = delete;
    StagedWrite &operator=(const StagedWrite &) = delete;

    // Makes staged files durable together: the disk writes of all are started
    // first, then one sync of their file system waits for the lot (each file
    // synced on its own where that fails). A file that could not be synced is
    // dropped and written again by replace().
    static void syncAll(const QList<StagedWrite *> &writes);

    // Replaces the document by the staged file, which syncAll() made durable. When
    // no temporary file could be made, written or synced, writes as
    // writeFileAtomically does, in-place fallback included. Throws AppError; the
    // document then stays whole.
    void replace();

private:
    QString m_path;
    QString m_target; // the file path names, its links followed
    QByteArray m_bytes;
    std::shared_ptr<WriteNote> m_note;
    std::unique_ptr<QTemporaryFile> m_file; // none when staging failed
    bool m_synced = false;
};

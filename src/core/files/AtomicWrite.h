#pragma once
#include "errors/AppError.h"
#include "files/WriteNote.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QTemporaryFile;

// Every file the program writes goes through here (documents, list files, the
// settings file, the journal, the report, backup copies, a run's batches): its new
// content goes into a temporary file "<file>.XXXXXX" beside the file (beside the
// file a link points to, never over the link), noted first (WriteNote); it is
// synced, then takes the file's name, a former file of that name replaced whole;
// last the folder is synced, so that the new name lasts too. Cut short at any
// point, the write leaves the former file whole or the new one whole. The new file
// keeps the former one's mode, and its owner and group where the system allows.
//
// A file the user may not write is refused, whatever its folder allows. A file of
// several names (hard links), and in a folder where no new file can be made a file
// that can be written, are written in place, over their own bytes: those bytes and
// the new ones are noted first (InPlaceNote), so that a write cut short is finished
// at the next start.
//
// A write of its own (writeFileAtomically) does all of it at once; a run's batch
// stages several (StagedWrite), syncs them together and puts each in place in its
// turn, their folders synced once when the batch is done.

// A write that failed, the former file left whole: its message names the file and
// the cause; a caller that words it its own way takes the cause.
class FileWriteError : public AppError
{
public:
    FileWriteError(const QString &path, const QString &cause);
    const QString &cause() const { return m_cause; }

private:
    QString m_cause;
};

// Writes path's new content whole, on disk when this returns. Throws FileWriteError.
void writeFileAtomically(const QString &path, const QByteArray &bytes);
// A copy of another file (a backup's): written under path itself whatever stands
// there, a link or a file of several names replaced by the new file, never written
// through; the new file takes mode (the source's permission bits). Throws FileWriteError.
void writeCopyAtomically(const QString &path, const QByteArray &bytes, unsigned mode);

// The writes of one batch: noted together, their folders synced once at the end.
class WriteBatch
{
public:
    WriteBatch() = default;
    // Syncs the folders still to sync (a failure left unsaid: the names stay as
    // the file system keeps them), then the note goes.
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

    // Syncs the folders that received a file of the batch. Throws FileWriteError.
    void syncFolders();

private:
    friend class StagedWrite;
    WriteNote m_note;
    QHash<QString, QString> m_folders; // a folder to sync, with a file written into it (for an error)
};

// One file's new content staged beside it, waiting to replace it. A staged file
// that is never put in place is removed; the file is touched only by replace().
class StagedWrite
{
public:
    // A write of a run's batch: the bytes of a file that exists are staged now,
    // noted in the batch. Never throws: what failed is done again, alone, by replace().
    StagedWrite(const QString &path, const QByteArray &bytes, std::shared_ptr<WriteBatch> batch);
    ~StagedWrite();
    StagedWrite(const StagedWrite &) = delete;
    StagedWrite &operator=(const StagedWrite &) = delete;

    // Makes staged files durable together: the disk writes of all are started
    // first, then one sync of their file system waits for the lot (each file
    // synced on its own where that fails). A file that could not be synced is
    // dropped and staged again by replace().
    static void syncAll(const QList<StagedWrite *> &writes);

    // Replaces the file by its staged content, synced first when syncAll() did
    // not. Throws FileWriteError; the file then stays whole.
    void replace();

private:
    friend void writeFileAtomically(const QString &path, const QByteArray &bytes);
    friend void writeCopyAtomically(const QString &path, const QByteArray &bytes, unsigned mode);
    enum class Mode { Batch, Alone };
    StagedWrite(const QString &path, const QByteArray &bytes, std::shared_ptr<WriteBatch> batch, Mode mode,
                std::optional<unsigned> copyMode = std::nullopt);
    void stage();

    QString m_path;
    QString m_target; // the file path names: its links followed, unless a copy
    QByteArray m_bytes;
    std::shared_ptr<WriteBatch> m_batch;
    Mode m_mode;
    std::optional<unsigned> m_copyMode;     // a copy's mode; none for a file's own new content
    std::unique_ptr<QTemporaryFile> m_file; // none when staging failed, or for a write in place
    bool m_synced = false;
    QString m_cause;             // why staging failed
    bool m_mayGoInPlace = false; // staging failed for want of a new file beside the target
    bool m_inPlace = false;      // a file of several names: written over its own bytes
};

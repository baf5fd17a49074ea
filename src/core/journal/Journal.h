#pragma once
#include "report/DocumentCommand.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QMutex>
#include <QString>
#include <memory>

// The undo journal: before a command replaces documents, their former bytes are kept
// here, per run, with a fingerprint (contentHash) of the bytes the run wrote, so
// that the last run can be taken back. It keeps the last runs within a size cap,
// the oldest dropped first; the last run is always kept whole.
//
// On disk, in its folder: "index.json", the runs in order, only ever replaced whole;
// a folder per run holding its entries, each written whole or not at all and synced
// before the documents it keeps are touched. A program stopped at any point leaves
// the journal readable with every entry it completed; an entry it did not complete
// is not there.

// What the journal knows of a run.
struct JournalRunInfo
{
    QString id;
    DocumentCommand command;
    QString folder; // the documents' folder
    QDateTime started;
    bool ended = false; // false: still going, or cut short (its program stopped)
};

// One document of a run.
struct JournalFile
{
    QString path;
    QByteArray formerBytes; // before the run
    // contentHash of what the run wrote last, or planned to write; empty when the run
    // was cut short before noting it.
    QByteArray writtenHash;
};

// A former content the run is about to replace.
struct FormerContent
{
    QString path;
    QByteArray bytes;
    // contentHash of the bytes about to be written, when they are known: the document
    // can then be taken back even when the program stops between its write and
    // recordWritten.
    QByteArray plannedHash = {};
};

class Journal
{
public:
    static constexpr int DefaultRunsKept = 20;
    static constexpr qint64 DefaultSizeCap = 200LL * 1024 * 1024;

    // The journal of the user's data folder.
    static QString defaultFolder();

    explicit Journal(QString folder, qint64 sizeCap = DefaultSizeCap, int runsKept = DefaultRunsKept);

    const QString &folder() const { return m_folder; }

    // The runs kept, oldest first. Throws AppError when the journal cannot be read.
    QList<JournalRunInfo> runs() const;
    // The documents of a run, in the order the run first kept them. Throws AppError.
    QList<JournalFile> filesOf(const JournalRunInfo &run) const;
    // False when the run is still going in a program that runs.
    bool isSettled(const JournalRunInfo &run) const;

private:
    friend class JournalRun;
    QString m_folder;
    qint64 m_sizeCap;
    int m_runsKept;
};

// A run being recorded. Begun by its constructor; ended by end(), or, when an error
// ends the command first, by the destructor. Its calls may come from two threads (a
// run that writes on one and notes on another): they take turns.
class JournalRun
{
public:
    // Names the run in the journal; throws AppError when the journal cannot be
    // written (the command must then stop before touching a document).
    JournalRun(const Journal &journal, const DocumentCommand &command, const QString &folder);
    ~JournalRun();
    JournalRun(const JournalRun &) = delete;
    JournalRun &operator=(const JournalRun &) = delete;

    // Keeps the former bytes of documents about to be replaced, in one entry that is
    // on disk when this returns (with the fingerprints noted since the last entry).
    // A document this run kept already keeps its bytes from before the run. Throws
    // AppError: then none of these documents may be touched.
    void keepFormerBytes(const QList<FormerContent> &documents);
    // After a document was written: the contentHash of what it now holds. Kept with
    // the next entry, or at the end, unless an entry holds it already (planned).
    void recordWritten(const QString &path, const QByteArray &hash);
    // Writes the fingerprints still in hand and marks the run ended (a run that kept
    // nothing leaves the journal); drops the oldest runs past the journal's limits.
    // Throws AppError.
    void end();

private:
    void writeEntry(const QList<FormerContent> &documents);

    const Journal &m_journal;
    QMutex m_mutex;
    JournalRunInfo m_info;
    QString m_runFolder;
    std::unique_ptr<QLockFile> m_running;
    QHash<QString, QByteArray> m_planned;            // the documents kept, with the fingerprint an entry holds for each
    QList<std::pair<QString, QByteArray>> m_written; // fingerprints not yet in an entry
    int m_entries = 0;
    bool m_ended = false;
};

#pragma once
#include "report/DocumentCommand.h"
#include "report/FailedFile.h"
#include "report/RunReport.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The undo journal: before a command replaces documents, their former bytes are kept
// here, per run, with a fingerprint (contentHash) of the bytes the run wrote, so
// that a run can be taken back. It keeps the last runs within a size cap, the
// oldest dropped first; the last run is always kept whole.
//
// On disk (JournalFolders): "index.json", the runs in order, only ever replaced
// whole; a folder per run holding what the index says of it, its entries, each
// written whole or not at all and synced before the documents it keeps are touched,
// and its report. A program stopped at any point leaves the journal readable with
// every entry it completed. Every path it holds is absolute and resolved, and its
// folders and files are the user's alone.
//
// Damage blocks nothing that can still be given back: an entry's documents that
// read whole are given back and the others named; a lost or damaged index is made
// again from the run folders (the damaged one set aside); a run folder that cannot
// be read is set aside, never removed. What was repaired is told once, as a notice.

// What the journal knows of a run.
struct JournalRunInfo
{
    QString id;
    DocumentCommand command;
    QString folder; // the documents' folder
    QDateTime started;
    bool ended = false; // false: still going, or cut short (its program stopped)
    QString list;       // the list the run applied, as the history names it; empty without one
    QString undoes;     // an undo: the id of the run it takes back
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

// The documents of a run, as its entries give them back.
struct JournalFiles
{
    QList<JournalFile> files; // in the order the run first kept them
    // What damage took: a document whose former bytes do not read whole, or an
    // entry that cannot be read at all (named by its own path); each with why.
    QList<FailedFile> damaged;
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
    // A path as the journal keeps it: absolute, its links and "." and ".." resolved
    // (those of its folder, for a file that is not there).
    static QString resolvedPath(const QString &path);

    explicit Journal(QString folder, qint64 sizeCap = DefaultSizeCap, int runsKept = DefaultRunsKept);

    const QString &folder() const { return m_folder; }

    // The runs kept, oldest first. A lost or damaged index is made again here (a
    // notice says so). Never throws.
    QList<JournalRunInfo> runs() const;
    // The documents of a run, in the order the run first kept them; with withBytes
    // false, their paths and fingerprints only. Never throws.
    JournalFiles filesOf(const JournalRunInfo &run, bool withBytes = true) const;
    // The report the run kept when it ended; none for a run cut short, or of an
    // earlier version.
    std::optional<RunReport> reportOf(const JournalRunInfo &run) const;
    // The report of the last run that kept one.
    std::optional<RunReport> lastReport() const;
    // False when the run is still going in a program that runs.
    bool isSettled(const JournalRunInfo &run) const;
    // An undo cut short (its program killed): the next undo finishes it.
    bool isInterruptedUndo(const JournalRunInfo &run) const;

    // What the journal repaired or set aside since the last call, each told once, for
    // the user. Shared by the copies of this journal.
    QStringList takeNotices() const;
    void addNotice(const QString &notice) const;

private:
    friend class JournalRun;
    struct Notices;
    QString m_folder;
    qint64 m_sizeCap;
    int m_runsKept;
    std::shared_ptr<Notices> m_notices;
};

// A run being recorded. Begun by its constructor; ended by end(), or, when an error
// ends the command first, by the destructor. Its calls may come from two threads (a
// run that writes on one and notes on another): they take turns.
class JournalRun
{
public:
    // Names the run in the journal; throws AppError when the journal cannot be
    // written (the command must then stop before touching a document). list names
    // the list the run applies; undoes, for an undo, the run it takes back.
    JournalRun(const Journal &journal, const DocumentCommand &command, const QString &folder, const QString &list = {},
               const QString &undoes = {});
    // Takes up a run cut short, to finish it: what its entries keep stays kept.
    // Throws AppError when the journal cannot be written, or when the run is going on.
    JournalRun(const Journal &journal, const JournalRunInfo &cutShort);
    ~JournalRun();
    JournalRun(const JournalRun &) = delete;
    JournalRun &operator=(const JournalRun &) = delete;

    const JournalRunInfo &info() const { return m_info; }
    // True when this run kept the document already.
    bool keeps(const QString &path) const;

    // Keeps the former bytes of documents about to be replaced, in one entry that is
    // on disk when this returns (with the fingerprints noted since the last entry).
    // A document this run kept already keeps its bytes from before the run. Throws
    // AppError: then none of these documents may be touched.
    void keepFormerBytes(const QList<FormerContent> &documents);
    // After a document was written: the contentHash of what it now holds. Kept with
    // the next entry, or at the end, unless an entry holds it already (planned).
    void recordWritten(const QString &path, const QByteArray &hash);
    // Keeps the run's report (reportJson), shown again after a restart. Throws AppError.
    void keepReport(const QByteArray &report);
    // Writes the fingerprints still in hand and marks the run ended (a run that kept
    // nothing leaves the journal); drops the oldest runs past the journal's limits.
    // Throws AppError.
    void end();

private:
    void writeEntry(const QList<FormerContent> &documents);

    const Journal &m_journal;
    mutable QMutex m_mutex;
    JournalRunInfo m_info;
    QString m_runFolder;
    std::unique_ptr<QLockFile> m_running;
    QHash<QString, QByteArray> m_planned;            // the documents kept, with the fingerprint an entry holds for each
    QList<std::pair<QString, QByteArray>> m_written; // fingerprints not yet in an entry
    int m_entries = 0;                               // the number of the last entry
    bool m_ended = false;
};

/*
 * Records what a run replaces and reads it back. A JournalRun takes its running lock and enters
 * itself in the index; keepFormerBytes then comes before each document is written and
 * recordWritten after it, and end() writes what is left, marks the run and trims the journal.
 * Journal rebuilds a run's documents by replaying its entries in order. Index changes are made
 * under IndexLock, a run's own state is guarded by m_mutex, and the running lock tells a live run
 * from one cut short.
 */
#include "journal/Journal.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "journal/JournalEntry.h"
#include "journal/JournalFolders.h"
#include "journal/JournalIndex.h"
#include "journal/JournalRepair.h"
#include "journal/PrivateFiles.h"
#include "messages/Messages.h"
#include "report/ReportJson.h"
#include "report/RunReport.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>

// told outlives each takeNotices call, which empties only pending, so a text already handed out is
// not queued again.
struct Journal::Notices
{
    QMutex mutex;
    QStringList pending;
    QSet<QString> told;
};

namespace {

// Unique among the runs of all programs: the time, the program's process and a count.
QString newRunId(const QDateTime &started)
{
    // fetchAndAddRelaxed returns the value before the addition, hence the + 1: the first run of
    // process 4242 ends in "-4242-1", the next in "-4242-2".
    static QAtomicInt counter;
    return started.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")) + QLatin1Char('-')
           + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
           + QString::number(counter.fetchAndAddRelaxed(1) + 1);
}

// Counts the files directly in the run's folder, hidden ones included, and does not go down into
// subfolders.
qint64 sizeOf(const QString &runFolder)
{
    qint64 size = 0;
    for (const QFileInfo &file : QDir(runFolder).entryInfoList(QDir::Files | QDir::Hidden))
        size += file.size();
    return size;
}

// The lock comes back not yet taken; the caller decides what a failed tryLock means.
std::unique_ptr<QLockFile> runningLock(const QString &runFolder)
{
    auto lock = std::make_unique<QLockFile>(QDir(runFolder).filePath(RunningLockName));
    // Only a lock whose program stopped is stale, however long a run takes.
    lock->setStaleLockTime(0);
    return lock;
}

AppError notWritten(const QString &journalFolder, const QString &cause)
{
    return AppError(Messages::journalNotWritten(QDir::toNativeSeparators(journalFolder), cause));
}

} // namespace

QString Journal::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QStringLiteral("journal"));
}

// canonicalFilePath is empty for a file that does not exist. The folder is then resolved alone and
// the name put back on it; when the folder is missing too, the absolute path is only cleaned as
// text.
QString Journal::resolvedPath(const QString &path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : QDir(folder).filePath(file.fileName());
}

Journal::Journal(QString folder, qint64 sizeCap, int runsKept)
    : m_folder(std::move(folder)), m_sizeCap(sizeCap), m_runsKept(runsKept), m_notices(std::make_shared<Notices>())
{}

QList<JournalRunInfo> Journal::runs() const
{
    tightenJournalOnce(m_folder);
    return loadRuns(*this, false);
}

// The earliest entry wins for the former bytes and the latest for the fingerprint. If entry 1
// keeps a document with planned hash h1 and entry 2 notes h2 for it, the result has the bytes of
// entry 1 and writtenHash h2.
JournalFiles Journal::filesOf(const JournalRunInfo &run, bool withBytes) const
{
    const QString runFolder = runFolderOf(m_folder, run.id);
    JournalFiles found;
    QHash<QString, qsizetype> indexOf;
    QStringList damaged; // in the order met; a document kept whole by a later entry (a run taken up) is not
    for (const QString &name : entriesOf(runFolder)) {
        const QString entryPath = QDir(runFolder).filePath(name);
        const JournalEntryRead read = readJournalEntry(entryPath, withBytes);
        if (read.headDamaged)
            found.damaged.append({entryPath, Messages::JournalEntryUnreadable});
        for (const QString &path : read.damagedFiles) {
            if (!damaged.contains(path))
                damaged.append(path);
        }
        for (const FormerContent &former : read.entry.kept) {
            if (indexOf.contains(former.path))
                continue;
            indexOf.insert(former.path, found.files.size());
            found.files.append({former.path, former.bytes, former.plannedHash});
        }
        // Read after the kept documents of the same entry, so a fingerprint can refer to one of
        // them. One for a document no entry has kept so far is passed over.
        for (const auto &[path, hash] : read.entry.written) {
            if (indexOf.contains(path))
                found.files[indexOf.value(path)].writtenHash = hash;
        }
    }
    // Decided only after the last entry, since a later one may have supplied the document whole.
    for (const QString &path : damaged) {
        if (!indexOf.contains(path))
            found.damaged.append({path, Messages::JournalEntryDamagedFile});
    }
    return found;
}

std::optional<RunReport> Journal::reportOf(const JournalRunInfo &run) const
{
    QFile file(QDir(runFolderOf(m_folder, run.id)).filePath(ReportFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return reportFromJson(file.readAll());
}

std::optional<RunReport> Journal::lastReport() const
{
    const QList<JournalRunInfo> kept = runs();
    for (auto run = kept.crbegin(); run != kept.crend(); ++run) {
        if (std::optional<RunReport> report = reportOf(*run))
            return report;
    }
    return std::nullopt;
}

// Without a lock file nobody is running the run. Otherwise the lock is tried without waiting:
// getting it means its holder is gone, and it is released again on return. Any failure to get it
// counts as still going.
bool Journal::isSettled(const JournalRunInfo &run) const
{
    if (run.ended)
        return true;
    const QString runFolder = runFolderOf(m_folder, run.id);
    if (!QFileInfo::exists(QDir(runFolder).filePath(RunningLockName)))
        return true;
    const std::unique_ptr<QLockFile> lock = runningLock(runFolder);
    return lock->tryLock(0);
}

bool Journal::isInterruptedUndo(const JournalRunInfo &run) const
{
    return !run.undoes.isEmpty() && !run.ended && isSettled(run);
}

QStringList Journal::takeNotices() const
{
    const QMutexLocker locker(&m_notices->mutex);
    return std::exchange(m_notices->pending, {});
}

void Journal::addNotice(const QString &notice) const
{
    const QMutexLocker locker(&m_notices->mutex);
    if (m_notices->told.contains(notice))
        return;
    m_notices->told.insert(notice);
    m_notices->pending.append(notice);
}

namespace {

// Drops, oldest first, the runs past the journal's limits, never `kept` (the run
// that ends), a run still going, nor a run an undo cut short still has to take
// back: first down to runsKept runs, then down to sizeCap bytes. Returns the runs
// that remain.
QList<JournalRunInfo> withinLimits(const Journal &journal, QList<JournalRunInfo> runs, const QString &kept,
                                   int runsKept, qint64 sizeCap, QStringList *dropped)
{
    QHash<QString, qint64> sizes;
    QSet<QString> needed{kept};
    qint64 total = 0;
    for (const JournalRunInfo &run : runs) {
        sizes.insert(run.id, sizeOf(runFolderOf(journal.folder(), run.id)));
        total += sizes.value(run.id);
        // Dropping the run that an interrupted undo was taking back would lose the bytes needed to
        // finish that undo.
        if (journal.isInterruptedUndo(run))
            needed.insert(run.undoes);
    }
    // i moves only past a run that must stay; after a removal the next run slides into the same
    // place. With 22 settled, unneeded runs and a limit of 20, index 0 is removed twice, then more
    // go only while the size is over the cap. The loop may end above the limits when the runs left
    // cannot be dropped.
    for (qsizetype i = 0; i < runs.size() && (runs.size() > runsKept || total > sizeCap);) {
        const JournalRunInfo &run = runs.at(i);
        if (needed.contains(run.id) || !journal.isSettled(run)) {
            ++i;
            continue;
        }
        total -= sizes.value(run.id);
        dropped->append(run.id);
        runs.removeAt(i);
    }
    return runs;
}

} // namespace

// The run holds a reference to journal, which must therefore outlive it.
JournalRun::JournalRun(const Journal &journal, const DocumentCommand &command, const QString &folder,
                       const QString &list, const QString &undoes)
    : m_journal(journal)
{
    const QString &journalFolder = journal.m_folder;
    tightenJournalOnce(journalFolder);
    if (!makePrivateFolder(journalFolder))
        throw notWritten(journalFolder, Messages::folderNotMade(QDir::toNativeSeparators(journalFolder)));
    // Held until the constructor returns, so the index is read, extended and written back under
    // one lock.
    const IndexLock lock(journalFolder);
    QList<JournalRunInfo> runs = withoutLeftovers(journal, loadRuns(journal, true));

    const QDateTime started = QDateTime::currentDateTimeUtc();
    m_info = {newRunId(started), command, Journal::resolvedPath(folder), started, false, list, undoes};
    m_runFolder = runFolderOf(journalFolder, m_info.id);
    if (!makePrivateFolder(m_runFolder))
        throw notWritten(journalFolder, Messages::folderNotMade(QDir::toNativeSeparators(m_runFolder)));
    m_running = runningLock(m_runFolder);
    // The limits are kept when the run ends: a run that keeps nothing drops no other.
    runs.append(m_info);
    try {
        // Taken before the index names the run: isSettled would take a run without a lock file for
        // one cut short.
        if (!m_running->tryLock(0))
            throw notWritten(journalFolder, qt_error_string(errno));
        writeRunFile(journalFolder, m_info);
        writeIndex(journalFolder, runs);
    } catch (...) {
        // The lock file lives in the run's folder, so it is let go before the folder is removed.
        m_running->unlock();
        QDir(m_runFolder).removeRecursively();
        throw;
    }
}

JournalRun::JournalRun(const Journal &journal, const JournalRunInfo &cutShort) : m_journal(journal), m_info(cutShort)
{
    const QString &journalFolder = journal.m_folder;
    const IndexLock lock(journalFolder);
    m_runFolder = runFolderOf(journalFolder, m_info.id);
    m_running = runningLock(m_runFolder);
    // LockFailedError means that another holder has the lock; other errors mean that the lock file
    // could not be made or used.
    if (!m_running->tryLock(0)) {
        if (m_running->error() == QLockFile::LockFailedError)
            throw AppError(Messages::RunNotFinished);
        throw notWritten(journalFolder, qt_error_string(errno));
    }
    // Seeding m_planned makes keepFormerBytes skip these documents, so their bytes from before the
    // first attempt stay the ones given back. An empty fingerprint still marks a document as kept,
    // and recordWritten can fill it in later.
    for (const JournalFile &file : journal.filesOf(m_info, false).files)
        m_planned.insert(file.path, file.writtenHash);
    const QStringList entries = entriesOf(m_runFolder);
    // Numbering goes on from the last entry: a name starting with 000012 gives 12, and the next
    // entry is 13.
    m_entries = entries.isEmpty() ? 0 : entries.constLast().left(6).toInt();
}

// An exception must not leave a destructor, as it would end the program.
JournalRun::~JournalRun()
{
    if (m_ended)
        return;
    try {
        end();
    } catch (...) {
        // The run stays as it is on disk: every entry it completed is usable.
    }
}

bool JournalRun::keeps(const QString &path) const
{
    const QMutexLocker locker(&m_mutex);
    return m_planned.contains(Journal::resolvedPath(path));
}

// The caller holds m_mutex. The count and m_written change only once the entry is written, so
// after a failure the same number and fingerprints serve the next attempt.
void JournalRun::writeEntry(const QList<FormerContent> &documents)
{
    try {
        writeJournalEntry(QDir(m_runFolder).filePath(entryName(m_entries + 1)), {documents, m_written});
    } catch (const FileWriteError &error) {
        throw notWritten(m_journal.m_folder, error.cause());
    }
    ++m_entries;
    m_written.clear();
}

void JournalRun::keepFormerBytes(const QList<FormerContent> &documents)
{
    const QMutexLocker locker(&m_mutex);
    QList<FormerContent> fresh;
    QSet<QString> paths;
    for (const FormerContent &document : documents) {
        FormerContent resolved = document;
        resolved.path = Journal::resolvedPath(document.path);
        // m_planned catches documents kept by earlier calls, paths those given twice in this one;
        // the first copy is used.
        if (!m_planned.contains(resolved.path) && !paths.contains(resolved.path)) {
            paths.insert(resolved.path);
            fresh.append(std::move(resolved));
        }
    }
    if (fresh.isEmpty())
        return;
    writeEntry(fresh);
    // Marked as kept only after the entry is written; otherwise a failed call would make a later
    // one skip documents whose bytes were never saved.
    for (const FormerContent &document : fresh)
        m_planned.insert(document.path, document.plannedHash);
}

// A write that matches its planned fingerprint adds nothing, since an entry holds it already. With
// h1 planned and h2 written, h2 waits in m_written for the next entry.
void JournalRun::recordWritten(const QString &path, const QByteArray &hash)
{
    const QString resolved = Journal::resolvedPath(path);
    const QMutexLocker locker(&m_mutex);
    QByteArray &noted = m_planned[resolved];
    if (noted == hash)
        return;
    noted = hash;
    m_written.append({resolved, hash});
}

void JournalRun::keepReport(const QByteArray &report)
{
    const QMutexLocker locker(&m_mutex);
    try {
        writePrivateFile(QDir(m_runFolder).filePath(ReportFileName), report);
    } catch (const FileWriteError &error) {
        throw notWritten(m_journal.m_folder, error.cause());
    }
}

void JournalRun::end()
{
    const QMutexLocker locker(&m_mutex);
    if (m_ended)
        return;
    // Set before the work, so when a step throws, neither a second call nor the destructor tries
    // again.
    m_ended = true;
    const QString &journalFolder = m_journal.m_folder;
    // Comes before the test on m_entries below, as this entry counts too.
    if (!m_written.isEmpty())
        writeEntry({});
    const IndexLock lock(journalFolder);
    // Loaded afresh, because other runs may have begun, ended or been dropped since this one
    // started.
    QList<JournalRunInfo> runs = loadRuns(m_journal, true);
    QStringList dropped;
    m_info.ended = true;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (runs.at(i).id != m_info.id)
            continue;
        runs[i].ended = true;
        // Nothing to take back: the run would only hide the one before from an undo.
        if (m_entries == 0) {
            dropped.append(m_info.id);
            runs.removeAt(i);
        }
        break;
    }
    if (m_entries > 0)
        writeRunFile(journalFolder, m_info);
    runs = withinLimits(m_journal, runs, m_info.id, m_journal.m_runsKept, m_journal.m_sizeCap, &dropped);
    // The index stops naming the dropped runs before their folders go. The lock is released in
    // between, as this run's own folder is among them when it kept nothing.
    writeIndex(journalFolder, runs);
    m_running->unlock();
    removeRuns(journalFolder, dropped);
}

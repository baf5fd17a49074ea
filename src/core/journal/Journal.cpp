#include "journal/Journal.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "journal/JournalEntry.h"
#include "journal/JournalIndex.h"
#include "messages/Messages.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>

namespace {

const QString RunningLock = QStringLiteral("running.lock");

QString runFolderOf(const QString &journalFolder, const QString &id)
{
    return QDir(journalFolder).filePath(id);
}

QString entryName(int number)
{
    return QStringLiteral("%1.entry").arg(number, 6, 10, QLatin1Char('0'));
}

bool isEntryName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{6}\\.entry$"));
    return pattern.match(name).hasMatch();
}

bool isRunId(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{8}-\\d{9}-\\d+-\\d+$"));
    return pattern.match(name).hasMatch();
}

// Unique among the runs of all programs: the time, the program's process and a count.
QString newRunId(const QDateTime &started)
{
    static QAtomicInt counter;
    return started.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmsszzz")) + QLatin1Char('-')
           + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
           + QString::number(counter.fetchAndAddRelaxed(1) + 1);
}

QStringList entriesOf(const QString &runFolder)
{
    QStringList entries = QDir(runFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    entries.removeIf([](const QString &name) { return !isEntryName(name); });
    return entries;
}

qint64 sizeOf(const QString &runFolder)
{
    qint64 size = 0;
    for (const QFileInfo &file : QDir(runFolder).entryInfoList(QDir::Files | QDir::Hidden))
        size += file.size();
    return size;
}

std::unique_ptr<QLockFile> runningLock(const QString &runFolder)
{
    auto lock = std::make_unique<QLockFile>(QDir(runFolder).filePath(RunningLock));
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

Journal::Journal(QString folder, qint64 sizeCap, int runsKept)
    : m_folder(std::move(folder)), m_sizeCap(sizeCap), m_runsKept(runsKept)
{}

QList<JournalRunInfo> Journal::runs() const
{
    return readIndex(m_folder);
}

QList<JournalFile> Journal::filesOf(const JournalRunInfo &run) const
{
    const QString runFolder = runFolderOf(m_folder, run.id);
    QList<JournalFile> files;
    QHash<QString, qsizetype> indexOf;
    for (const QString &name : entriesOf(runFolder)) {
        const JournalEntry entry = readJournalEntry(QDir(runFolder).filePath(name));
        for (const FormerContent &former : entry.kept) {
            if (indexOf.contains(former.path))
                continue;
            indexOf.insert(former.path, files.size());
            files.append({former.path, former.bytes, former.plannedHash});
        }
        for (const auto &[path, hash] : entry.written) {
            if (indexOf.contains(path))
                files[indexOf.value(path)].writtenHash = hash;
        }
    }
    return files;
}

bool Journal::isSettled(const JournalRunInfo &run) const
{
    if (run.ended)
        return true;
    const QString runFolder = runFolderOf(m_folder, run.id);
    if (!QFileInfo::exists(QDir(runFolder).filePath(RunningLock)))
        return true;
    const std::unique_ptr<QLockFile> lock = runningLock(runFolder);
    return lock->tryLock(0);
}

namespace {

// Drops, oldest first, the runs past the journal's limits, never `kept` (the run
// that ends) nor a run still going: first down to runsKept runs, then down to
// sizeCap bytes. Returns the runs that remain.
QList<JournalRunInfo> withinLimits(const Journal &journal, QList<JournalRunInfo> runs, const QString &kept,
                                   int runsKept, qint64 sizeCap, QStringList *dropped)
{
    QHash<QString, qint64> sizes;
    qint64 total = 0;
    for (const JournalRunInfo &run : runs) {
        sizes.insert(run.id, sizeOf(runFolderOf(journal.folder(), run.id)));
        total += sizes.value(run.id);
    }
    for (qsizetype i = 0; i < runs.size() && (runs.size() > runsKept || total > sizeCap);) {
        const JournalRunInfo &run = runs.at(i);
        if (run.id == kept || !journal.isSettled(run)) {
            ++i;
            continue;
        }
        total -= sizes.value(run.id);
        dropped->append(run.id);
        runs.removeAt(i);
    }
    return runs;
}

// Removes what a program stopped part-way may have left: run folders the index no
// longer names, in the folders of settled runs anything but their entries, and the
// runs cut short before they kept anything. Returns the runs that remain.
QList<JournalRunInfo> withoutLeftovers(const Journal &journal, QList<JournalRunInfo> runs)
{
    const QDir journalDir(journal.folder());
    QSet<QString> named;
    for (const JournalRunInfo &run : runs)
        named.insert(run.id);
    for (const QString &name : journalDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (isRunId(name) && !named.contains(name))
            QDir(journalDir.filePath(name)).removeRecursively();
    }
    for (qsizetype i = 0; i < runs.size();) {
        const JournalRunInfo &run = runs.at(i);
        const QString runFolder = runFolderOf(journal.folder(), run.id);
        if (!journal.isSettled(run)) {
            ++i;
            continue;
        }
        QDir runDir(runFolder);
        for (const QString &file : runDir.entryList(QDir::Files | QDir::Hidden)) {
            if (!isEntryName(file))
                runDir.remove(file);
        }
        if (!run.ended && entriesOf(runFolder).isEmpty()) {
            runDir.removeRecursively();
            runs.removeAt(i);
            continue;
        }
        ++i;
    }
    return runs;
}

void removeRuns(const QString &journalFolder, const QStringList &ids)
{
    for (const QString &id : ids)
        QDir(runFolderOf(journalFolder, id)).removeRecursively();
}

} // namespace

JournalRun::JournalRun(const Journal &journal, const DocumentCommand &command, const QString &folder)
    : m_journal(journal)
{
    const QString &journalFolder = journal.m_folder;
    if (!QDir().mkpath(journalFolder))
        throw notWritten(journalFolder, Messages::folderNotMade(QDir::toNativeSeparators(journalFolder)));
    const IndexLock lock(journalFolder);
    QList<JournalRunInfo> runs = withoutLeftovers(journal, readIndex(journalFolder));

    const QDateTime started = QDateTime::currentDateTimeUtc();
    m_info = {newRunId(started), command, folder, started, false};
    m_runFolder = runFolderOf(journalFolder, m_info.id);
    if (!QDir().mkpath(m_runFolder))
        throw notWritten(journalFolder, Messages::folderNotMade(QDir::toNativeSeparators(m_runFolder)));
    m_running = runningLock(m_runFolder);
    if (!m_running->tryLock(0)) {
        const QString cause = qt_error_string(errno);
        QDir(m_runFolder).removeRecursively();
        throw notWritten(journalFolder, cause);
    }
    // The limits are kept when the run ends: a run that keeps nothing drops no other.
    runs.append(m_info);
    try {
        writeIndex(journalFolder, runs);
    } catch (...) {
        m_running->unlock();
        QDir(m_runFolder).removeRecursively();
        throw;
    }
}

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
    for (const FormerContent &document : documents) {
        if (!m_planned.contains(document.path))
            fresh.append(document);
    }
    if (fresh.isEmpty())
        return;
    writeEntry(fresh);
    for (const FormerContent &document : fresh)
        m_planned.insert(document.path, document.plannedHash);
}

void JournalRun::recordWritten(const QString &path, const QByteArray &hash)
{
    const QMutexLocker locker(&m_mutex);
    QByteArray &noted = m_planned[path];
    if (noted == hash)
        return;
    noted = hash;
    m_written.append({path, hash});
}

void JournalRun::end()
{
    const QMutexLocker locker(&m_mutex);
    if (m_ended)
        return;
    m_ended = true;
    const QString &journalFolder = m_journal.m_folder;
    if (!m_written.isEmpty())
        writeEntry({});
    const IndexLock lock(journalFolder);
    QList<JournalRunInfo> runs = readIndex(journalFolder);
    QStringList dropped;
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
    runs = withinLimits(m_journal, runs, m_info.id, m_journal.m_runsKept, m_journal.m_sizeCap, &dropped);
    writeIndex(journalFolder, runs);
    m_running->unlock();
    removeRuns(journalFolder, dropped);
}

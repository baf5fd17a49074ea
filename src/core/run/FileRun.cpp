#include "run/FileRun.h"

#include "files/AtomicWrite.h"
#include "messages/Messages.h"
#include "threads/Waiting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <QHash>

#include <cerrno>
#include <system_error>
#include <vector>

#include <sys/stat.h>

namespace {

using Item = RunFile;

// A file as the disk knows it, whatever the name: a run does a file of two names
// (links, hard links) once, under the first.
struct FileIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    bool known = false;

    bool sameFileAs(const FileIdentity &other) const
    {
        return known && other.known && device == other.device && inode == other.inode;
    }
};

enum class Stage { Waiting, Preparing, Prepared, Ready };

struct Slot
{
    Stage stage = Stage::Waiting;
    qint64 size = 0;
    FileIdentity identity;
    QString leftReason; // a file left unprepared, and why
    std::unique_ptr<Item> item;
    std::exception_ptr error;
    std::unique_ptr<StagedWrite> write;
};

// One run: its threads prepare and stage files ahead of the calling thread, which
// commits them in order. A slot belongs to the thread working on its stage; the
// lock guards the stages and the counters.
class Run
{
public:
    Run(const QStringList &files, const FileRunSteps &steps, const FileRunLimits &limits);
    // Stops the threads and waits for them; staged files never put in place are removed.
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    FileRunEnd commitAll();

private:
    void stopThreads();
    void prepareFiles();
    void writeFiles();
    void stageBatch(qsizetype first, qsizetype end);
    // Waits, m_mutex held, until ready() holds.
    template <typename Ready> void waitUntil(Ready ready)
    {
        while (!ready())
            waitOn(m_changed, m_mutex);
    }
    bool mayStart(qsizetype index) const;
    qsizetype count() const { return qsizetype(m_slots.size()); }

    const QStringList &m_files;
    const FileRunSteps &m_steps;
    const FileRunLimits m_limits;

    QMutex m_mutex;
    QWaitCondition m_changed;
    bool m_cancelled = false;
    qsizetype m_nextToPrepare = 0;
    qsizetype m_nextToStage = 0;
    qsizetype m_committed = 0;
    qsizetype m_lastToPrepare; // none after a file that failed
    qint64 m_sizeAhead = 0;    // the files started and not committed
    std::vector<Slot> m_slots;
    std::vector<std::unique_ptr<QThread>> m_threads;
};

// True when path is a link to a file outside the folder that holds the link.
bool linksOutsideItsFolder(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isSymLink())
        return false;
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString target = file.canonicalFilePath();
    return !target.isEmpty() && !target.startsWith(QDir(folder).filePath(QString()));
}

// Whether the file at path still holds bytes, as the run read it.
enum class SinceRead { Same, Changed, Missing };
SinceRead sinceRead(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!QFileInfo::exists(path))
        return SinceRead::Missing;
    if (!file.open(QIODevice::ReadOnly) || file.size() != bytes.size())
        return SinceRead::Changed;
    const QByteArray now = file.readAll();
    return file.error() == QFileDevice::NoError && now == bytes ? SinceRead::Same : SinceRead::Changed;
}

Run::Run(const QStringList &files, const FileRunSteps &steps, const FileRunLimits &limits)
    : m_files(files), m_steps(steps), m_limits(limits), m_lastToPrepare(files.size() - 1), m_slots(files.size())
{
    // Files of the same identity sit close in a folder's listing only by chance: each
    // is looked up among those before it, by their device and inode.
    QHash<std::pair<dev_t, ino_t>, qsizetype> firstOfIdentity;
    for (qsizetype i = 0; i < count(); ++i) {
        struct stat info = {};
        if (::stat(QFile::encodeName(files.at(i)).constData(), &info) == 0)
            m_slots[i].identity = {info.st_dev, info.st_ino, true};
        m_slots[i].size = info.st_size;
        if (linksOutsideItsFolder(files.at(i))) {
            m_slots[i].leftReason = Messages::LinkOutsideFolder;
        } else if (m_slots[i].identity.known) {
            const auto first = firstOfIdentity.constFind({info.st_dev, info.st_ino});
            if (first != firstOfIdentity.cend())
                m_slots[i].leftReason = Messages::sameFileAs(QFileInfo(files.at(*first)).fileName());
            else
                firstOfIdentity.insert({info.st_dev, info.st_ino}, i);
        }
    }
    for (int i = 0; i < qMax(1, limits.preparers); ++i)
        m_threads.emplace_back(QThread::create([this] { prepareFiles(); }));
    m_threads.emplace_back(QThread::create([this] { writeFiles(); }));
    for (const std::unique_ptr<QThread> &thread : m_threads) {
        thread->start();
        // A thread the system would not make neither runs nor ran.
        if (!thread->isRunning() && !thread->isFinished()) {
            stopThreads();
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        }
    }
}

Run::~Run()
{
    stopThreads();
}

void Run::stopThreads()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_cancelled = true;
    }
    m_changed.wakeAll();
    for (const std::unique_ptr<QThread> &thread : m_threads)
        thread->wait();
}

bool Run::mayStart(qsizetype index) const
{
    if (index > m_lastToPrepare)
        return false;
    if (index == m_committed)
        return true;
    return index < m_committed + qMax(1, m_limits.filesAhead)
           && (m_limits.bytesAhead <= 0 || m_sizeAhead + m_slots[index].size <= m_limits.bytesAhead);
}

void Run::prepareFiles()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        waitUntil([this] { return m_cancelled || m_nextToPrepare > m_lastToPrepare || mayStart(m_nextToPrepare); });
        if (m_cancelled || m_nextToPrepare > m_lastToPrepare)
            return;
        const qsizetype index = m_nextToPrepare++;
        Slot &slot = m_slots[index];
        m_sizeAhead += slot.size;
        if (!slot.leftReason.isEmpty()) {
            slot.stage = Stage::Prepared;
            m_changed.wakeAll();
            continue;
        }
        slot.stage = Stage::Preparing;
        lock.unlock();
        std::unique_ptr<Item> item;
        std::exception_ptr error;
        try {
            item = m_steps.prepare(m_files.at(index));
        } catch (...) {
            error = std::current_exception();
        }
        lock.relock();
        slot.item = std::move(item);
        slot.error = error;
        slot.stage = Stage::Prepared;
        // The run ends at a file that failed: none after it is prepared.
        if (error)
            m_lastToPrepare = qMin(m_lastToPrepare, index);
        m_changed.wakeAll();
    }
}

void Run::writeFiles()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        waitUntil([this] {
            return m_cancelled || m_nextToStage >= count() || m_slots[m_nextToStage].stage == Stage::Prepared;
        });
        if (m_cancelled || m_nextToStage >= count())
            return;
        // The files prepared in a row from here make one batch: noted once, synced
        // together. While it syncs, the next batch gathers.
        const qsizetype first = m_nextToStage;
        qsizetype end = first;
        while (end < count() && m_slots[end].stage == Stage::Prepared)
            ++end;
        lock.unlock();
        stageBatch(first, end);
        lock.relock();
        for (qsizetype i = first; i < end; ++i)
            m_slots[i].stage = Stage::Ready;
        m_nextToStage = end;
        m_changed.wakeAll();
    }
}

void Run::stageBatch(qsizetype first, qsizetype end)
{
    QList<qsizetype> replaced;
    QList<DocumentReplacement> batch;
    for (qsizetype i = first; i < end; ++i) {
        const Slot &slot = m_slots[i];
        if (slot.error || !slot.item || !slot.item->newBytes)
            continue;
        replaced.append(i);
        if (m_steps.beforeReplacing)
            batch.append({slot.item->path, slot.item->bytes, *slot.item->newBytes});
    }
    if (!batch.isEmpty()) {
        try {
            m_steps.beforeReplacing(batch);
        } catch (...) {
            for (qsizetype i : replaced)
                m_slots[i].error = std::current_exception();
            return;
        }
    }
    const auto writeBatch = std::make_shared<WriteBatch>();
    QList<StagedWrite *> writes;
    for (qsizetype i : replaced) {
        Slot &slot = m_slots[i];
        slot.write = std::make_unique<StagedWrite>(slot.item->path, *slot.item->newBytes, writeBatch);
        writes.append(slot.write.get());
    }
    StagedWrite::syncAll(writes);
}

FileRunEnd Run::commitAll()
{
    for (qsizetype index = 0; index < count(); ++index) {
        if (m_steps.reached)
            m_steps.reached(index);
        std::unique_ptr<Item> item;
        std::unique_ptr<StagedWrite> write;
        {
            QMutexLocker lock(&m_mutex);
            waitUntil([&] { return m_slots[index].stage == Stage::Ready; });
            Slot &slot = m_slots[index];
            if (slot.error)
                std::rethrow_exception(slot.error);
            item = std::move(slot.item);
            write = std::move(slot.write);
        }
        if (!item) {
            {
                const QMutexLocker lock(&m_mutex);
                m_committed = index + 1;
                m_sizeAhead -= m_slots[index].size;
            }
            m_changed.wakeAll();
            if (m_steps.left)
                m_steps.left(m_files.at(index), m_slots[index].leftReason);
            continue;
        }
        if (m_steps.writing)
            m_steps.writing(*item);
        if (write) {
            switch (sinceRead(item->path, item->bytes)) {
            case SinceRead::Same:
                write->replace();
                break;
            case SinceRead::Changed:
                // Another program wrote the file since it was read: its bytes stay, the run's are dropped.
                write.reset();
                item->newBytes.reset();
                item->leftReason = Messages::ChangedDuringRun;
                break;
            case SinceRead::Missing:
                // A file removed meanwhile is not made again: the run ends at it, as at a file it cannot write.
                throw FileWriteError(item->path, qt_error_string(ENOENT));
            }
        }
        // The batch ends with its last write: its folders synced, its note gone.
        write.reset();
        {
            const QMutexLocker lock(&m_mutex);
            m_committed = index + 1;
            m_sizeAhead -= m_slots[index].size;
        }
        m_changed.wakeAll();
        if (m_steps.committed && !m_steps.committed(*item))
            return FileRunEnd::Stopped;
    }
    return FileRunEnd::Complete;
}

} // namespace

FileRunEnd runOverFiles(const QStringList &files, const FileRunSteps &steps, const FileRunLimits &limits)
{
    if (files.isEmpty())
        return FileRunEnd::Complete;
    Run run(files, steps, limits);
    return run.commitAll();
}

/*
 * Stores what is known of the runs as JSON, in one index for the journal and in one file per run
 * folder, both with the same object for a run. Reading is strict: a single unusable run makes the
 * whole index damaged, and a run file that does not fit gives none. Writing replaces the file and
 * turns a FileWriteError into an AppError that names the journal folder. The functions take no
 * lock themselves, so a caller that changes the index must hold an IndexLock from its reading to
 * its writing.
 */
#include "journal/JournalIndex.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "journal/JournalFolders.h"
#include "journal/PrivateFiles.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

namespace {

constexpr int IndexFormat = 1;
constexpr int IndexWaitMs = 10000;

QJsonObject toJson(const JournalRunInfo &run)
{
    // The start is written in UTC because a local time would be written without its offset, and
    // would read back as another moment in another time zone.
    QJsonObject object{{QStringLiteral("id"), run.id},
                       {QStringLiteral("command"), keyOf(run.command)},
                       {QStringLiteral("folder"), run.folder},
                       {QStringLiteral("started"), run.started.toUTC().toString(Qt::ISODateWithMs)},
                       {QStringLiteral("ended"), run.ended}};
    // Keys an earlier version does not know, written only when they say something.
    if (!run.list.isEmpty())
        object.insert(QStringLiteral("list"), run.list);
    if (!run.undoes.isEmpty())
        object.insert(QStringLiteral("undoes"), run.undoes);
    return object;
}

// Absent keys and values of the wrong type read as empty or false, so a run without "list" or
// "undoes" is still a good one. Only the id, the command and the start can refuse it.
std::optional<JournalRunInfo> fromJson(const QJsonObject &object)
{
    JournalRunInfo run;
    run.id = object.value(QStringLiteral("id")).toString();
    const std::optional<DocumentCommand> command =
        documentCommandFromKey(object.value(QStringLiteral("command")).toString());
    run.folder = object.value(QStringLiteral("folder")).toString();
    run.started = QDateTime::fromString(object.value(QStringLiteral("started")).toString(), Qt::ISODateWithMs);
    run.ended = object.value(QStringLiteral("ended")).toBool();
    run.list = object.value(QStringLiteral("list")).toString();
    run.undoes = object.value(QStringLiteral("undoes")).toString();
    // The id is joined to the journal folder to make a path, so one such as "../x" must not get
    // through.
    if (!isRunId(run.id) || !command || !run.started.isValid())
        return std::nullopt;
    run.command = *command;
    return run;
}

AppError notWritten(const QString &journalFolder, const FileWriteError &error)
{
    return AppError(Messages::journalNotWritten(QDir::toNativeSeparators(journalFolder), error.cause()));
}

} // namespace

IndexLock::IndexLock(const QString &journalFolder) : m_lock(QDir(journalFolder).filePath(QStringLiteral("index.lock")))
{
    // A program that stopped leaves a lock that is seen as such; a live one is waited for.
    m_lock.setStaleLockTime(0);
    // A failure leaves by exception, so an IndexLock that exists holds the lock until it is
    // destroyed. It must not be taken twice: a second one in the same program would wait out the
    // ten seconds and throw.
    if (m_lock.tryLock(IndexWaitMs))
        return;
    if (m_lock.error() == QLockFile::LockFailedError)
        throw AppError(Messages::journalBusy(QDir::toNativeSeparators(journalFolder)));
    throw AppError(Messages::journalNotWritten(QDir::toNativeSeparators(journalFolder), qt_error_string(errno)));
}

QString indexPath(const QString &journalFolder)
{
    return QDir(journalFolder).filePath(QStringLiteral("index.json"));
}

IndexFile readIndexFile(const QString &journalFolder)
{
    QFile file(indexPath(journalFolder));
    if (!file.exists())
        return {};
    // Damaged until the last run is read: the early returns below give that state, also for a file
    // that exists but cannot be opened.
    IndexFile index{IndexFile::State::Damaged, {}};
    if (!file.open(QIODevice::ReadOnly))
        return index;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject root = document.object();
    // A missing format reads as 0 and a root that is not an object as an empty one, so both are
    // refused here, as is any format other than 1.
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toInt() != IndexFormat)
        return index;
    for (const QJsonValue &value : root.value(QStringLiteral("runs")).toArray()) {
        const std::optional<JournalRunInfo> run = fromJson(value.toObject());
        // index may already hold the runs before this one; a new value keeps a partial list from
        // going out.
        if (!run)
            return {IndexFile::State::Damaged, {}};
        index.runs.append(*run);
    }
    index.state = IndexFile::State::Read;
    return index;
}

void writeIndex(const QString &journalFolder, const QList<JournalRunInfo> &runs)
{
    QJsonArray list;
    for (const JournalRunInfo &run : runs)
        list.append(toJson(run));
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("format"), IndexFormat}, {QStringLiteral("runs"), list}}).toJson();
    try {
        writePrivateFile(indexPath(journalFolder), bytes);
    } catch (const FileWriteError &error) {
        throw notWritten(journalFolder, error);
    }
}

void writeRunFile(const QString &journalFolder, const JournalRunInfo &run)
{
    const QString path = QDir(runFolderOf(journalFolder, run.id)).filePath(RunFileName);
    try {
        writePrivateFile(path, QJsonDocument(toJson(run)).toJson());
    } catch (const FileWriteError &error) {
        throw notWritten(journalFolder, error);
    }
}

std::optional<JournalRunInfo> readRunFile(const QString &journalFolder, const QString &id)
{
    QFile file(QDir(runFolderOf(journalFolder, id)).filePath(RunFileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    const std::optional<JournalRunInfo> run = fromJson(document.object());
    // A run file copied into another run's folder would otherwise bring back a run whose id leads
    // to the wrong entries.
    if (!run || run->id != id)
        return std::nullopt;
    return run;
}

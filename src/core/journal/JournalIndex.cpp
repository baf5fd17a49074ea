#include "journal/JournalIndex.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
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

QString indexPath(const QString &journalFolder)
{
    return QDir(journalFolder).filePath(QStringLiteral("index.json"));
}

QJsonObject toJson(const JournalRunInfo &run)
{
    return {{QStringLiteral("id"), run.id},
            {QStringLiteral("command"), keyOf(run.command)},
            {QStringLiteral("folder"), run.folder},
            {QStringLiteral("started"), run.started.toUTC().toString(Qt::ISODateWithMs)},
            {QStringLiteral("ended"), run.ended}};
}

std::optional<JournalRunInfo> fromJson(const QJsonObject &object)
{
    JournalRunInfo run;
    run.id = object.value(QStringLiteral("id")).toString();
    const std::optional<DocumentCommand> command =
        documentCommandFromKey(object.value(QStringLiteral("command")).toString());
    run.folder = object.value(QStringLiteral("folder")).toString();
    run.started = QDateTime::fromString(object.value(QStringLiteral("started")).toString(), Qt::ISODateWithMs);
    run.ended = object.value(QStringLiteral("ended")).toBool();
    if (run.id.isEmpty() || !command || !run.started.isValid())
        return std::nullopt;
    run.command = *command;
    return run;
}

} // namespace

IndexLock::IndexLock(const QString &journalFolder) : m_lock(QDir(journalFolder).filePath(QStringLiteral("index.lock")))
{
    // A program that stopped leaves a lock that is seen as such; a live one is waited for.
    m_lock.setStaleLockTime(0);
    if (m_lock.tryLock(IndexWaitMs))
        return;
    if (m_lock.error() == QLockFile::LockFailedError)
        throw AppError(Messages::journalBusy(QDir::toNativeSeparators(journalFolder)));
    throw AppError(Messages::journalNotWritten(QDir::toNativeSeparators(journalFolder), qt_error_string(errno)));
}

QList<JournalRunInfo> readIndex(const QString &journalFolder)
{
    const QString path = indexPath(journalFolder);
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Messages::journalNotRead(QDir::toNativeSeparators(path), file.errorString()));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toInt() != IndexFormat)
        throw AppError(Messages::journalNotRead(QDir::toNativeSeparators(path), Messages::JournalEntryDamaged));
    QList<JournalRunInfo> runs;
    for (const QJsonValue &value : root.value(QStringLiteral("runs")).toArray()) {
        const std::optional<JournalRunInfo> run = fromJson(value.toObject());
        if (!run)
            throw AppError(Messages::journalNotRead(QDir::toNativeSeparators(path), Messages::JournalEntryDamaged));
        runs.append(*run);
    }
    return runs;
}

void writeIndex(const QString &journalFolder, const QList<JournalRunInfo> &runs)
{
    QJsonArray list;
    for (const JournalRunInfo &run : runs)
        list.append(toJson(run));
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QStringLiteral("format"), IndexFormat}, {QStringLiteral("runs"), list}}).toJson();
    try {
        writeFileAtomically(indexPath(journalFolder), bytes);
    } catch (const FileWriteError &error) {
        throw AppError(Messages::journalNotWritten(QDir::toNativeSeparators(journalFolder), error.cause()));
    }
}

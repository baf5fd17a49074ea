#include "journal/Undo.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "files/zt32_FILE.h"
#include "journal/ContentHash.h"
#include "messages/Messages.h"

#include <QFileInfo>

namespace {

// Documents written back between two entries of the undo's own run.
constexpr qsizetype BatchFiles = 64;
constexpr qsizetype BatchBytes = 32 * 1024 * 1024;

struct Restore
{
    QString path;
    QByteArray current; // what the run wrote: the undo keeps it before writing back
    QByteArray former;
};

struct LastRun
{
    JournalRunInfo run;
    QList<JournalFile> files;
};

LastRun lastRunWithFiles(const Journal &journal)
{
    const QList<JournalRunInfo> runs = journal.runs();
    if (!runs.isEmpty() && !journal.isSettled(runs.constLast()))
        throw AppError(Messages::RunNotFinished);
    // The last run that kept documents: one cut short before it kept any holds nothing.
    QList<JournalFile> files;
    qsizetype last = runs.size();
    while (files.isEmpty() && last > 0)
        files = journal.filesOf(runs.at(--last));
    if (files.isEmpty())
        throw AppError(Messages::NothingToUndo);
    return {runs.at(last), files};
}

} // namespace

RunToUndo runToUndo(const Journal &journal)
{
    const LastRun last = lastRunWithFiles(journal);
    return {last.run, last.files.size()};
}

UndoOutcome undoLastRun(const Journal &journal)
{
    LastRun last = lastRunWithFiles(journal);
    QList<JournalFile> &files = last.files;
    const JournalRunInfo &undone = last.run;

    UndoOutcome outcome{undone, RunReport(DocumentCommand::undo(), undone.folder)};
    RunReport &report = outcome.report;
    QList<Restore> restores;
    for (JournalFile &file : files) {
        if (!QFileInfo(file.path).isFile()) {
            report.addLeft(file.path, Messages::MissingSinceRun);
            continue;
        }
        QByteArray current;
        try {
            current = readWholeFile(file.path);
        } catch (const AppError &error) {
            report.addFailed(file.path, error.message());
            continue;
        }
        if (current == file.formerBytes)
            report.addUnchanged();
        else if (file.writtenHash.isEmpty())
            report.addLeft(file.path, Messages::WrittenNotNoted);
        else if (contentHash(current) != file.writtenHash)
            report.addLeft(file.path, Messages::ChangedSinceRun);
        else
            restores.append({file.path, std::move(current), std::move(file.formerBytes)});
    }
    if (restores.isEmpty())
        return outcome;

    JournalRun run(journal, DocumentCommand::undo(), undone.folder);
    for (qsizetype first = 0; first < restores.size();) {
        QList<FormerContent> batch;
        qsizetype bytes = 0;
        for (qsizetype i = first;
             i < restores.size() && batch.size() < BatchFiles && (batch.isEmpty() || bytes < BatchBytes); ++i) {
            batch.append({restores.at(i).path, restores.at(i).current});
            bytes += restores.at(i).current.size();
        }
        run.keepFormerBytes(batch);
        for (qsizetype i = first; i < first + batch.size(); ++i) {
            const Restore &restore = restores.at(i);
            try {
                writeFileAtomically(restore.path, restore.former);
                run.recordWritten(restore.path, contentHash(restore.former));
                report.addWritten(restore.path);
            } catch (const AppError &error) {
                report.addFailed(restore.path, error.message());
            }
        }
        first += batch.size();
    }
    run.end();
    return outcome;
}

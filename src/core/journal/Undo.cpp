#include "journal/Undo.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "files/zt32_FILE.h"
#include "journal/ContentHash.h"
#include "messages/Messages.h"
#include "report/ReportJson.h"

#include <QFileInfo>
#include <QSet>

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

// What an undo of a run would do now: the documents it writes back, and its report
// of those it leaves, those that fail and those that need nothing.
struct Plan
{
    QList<Restore> restores;
    RunReport report;
};

// Why a document no longer holds what the run wrote: a later run wrote what it holds
// (the last such run named), or something else changed it.
class ChangeReason
{
public:
    ChangeReason(const Journal &journal, const QList<JournalRunInfo> &later) : m_journal(journal), m_later(later) {}

    QString of(const QString &path, const QByteArray &hash)
    {
        if (!m_read) {
            m_read = true;
            for (qsizetype i = m_later.size() - 1; i >= 0; --i) {
                for (const JournalFile &file : m_journal.filesOf(m_later.at(i), false).files)
                    m_written.insert({file.path, file.writtenHash}, m_later.at(i).started);
            }
        }
        const auto later = m_written.constFind({path, hash});
        return later == m_written.cend() ? Messages::ChangedSinceRun : Messages::changedByLaterRun(*later);
    }

private:
    const Journal &m_journal;
    const QList<JournalRunInfo> &m_later;
    bool m_read = false;
    QHash<std::pair<QString, QByteArray>, QDateTime> m_written; // the first insert, the last run, wins
};

// Today's checks. restoredBefore: the documents an undo cut short kept, written back
// already when they hold their former bytes.
Plan planUndo(const Journal &journal, const QList<JournalRunInfo> &runs, const JournalRunInfo &target,
              const QSet<QString> &restoredBefore)
{
    Plan plan{{}, RunReport(DocumentCommand::undo(), target.folder)};
    RunReport &report = plan.report;
    QList<JournalRunInfo> later;
    bool after = false;
    for (const JournalRunInfo &run : runs) {
        if (after)
            later.append(run);
        after = after || run.id == target.id;
    }
    ChangeReason changed(journal, later);
    JournalFiles kept = journal.filesOf(target);
    for (const FailedFile &damaged : kept.damaged)
        report.addFailed(damaged.path, damaged.reason);
    for (JournalFile &file : kept.files) {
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
        if (current == file.formerBytes) {
            if (restoredBefore.contains(file.path))
                report.addWritten(file.path);
            else
                report.addUnchanged();
            continue;
        }
        if (file.writtenHash.isEmpty()) {
            report.addLeft(file.path, Messages::WrittenNotNoted);
            continue;
        }
        const QByteArray hash = contentHash(current);
        if (hash != file.writtenHash)
            report.addLeft(file.path, changed.of(file.path, hash));
        else
            plan.restores.append({file.path, std::move(current), std::move(file.formerBytes)});
    }
    return plan;
}

QSet<QString> keptBy(const Journal &journal, const std::optional<JournalRunInfo> &run)
{
    QSet<QString> paths;
    if (run) {
        for (const JournalFile &file : journal.filesOf(*run, false).files)
            paths.insert(file.path);
    }
    return paths;
}

} // namespace

QHash<QString, JournalRunInfo> takenBackRuns(const QList<JournalRunInfo> &runs)
{
    QHash<QString, JournalRunInfo> takenBack;
    for (qsizetype i = runs.size() - 1; i >= 0; --i) {
        const JournalRunInfo &run = runs.at(i);
        if (!run.undoes.isEmpty() && !takenBack.contains(run.id) && !takenBack.contains(run.undoes))
            takenBack.insert(run.undoes, run);
    }
    return takenBack;
}

bool keptAnything(const Journal &journal, const JournalRunInfo &run)
{
    const JournalFiles files = journal.filesOf(run, false);
    return !files.files.isEmpty() || !files.damaged.isEmpty();
}

RunToUndo runToUndo(const Journal &journal)
{
    const QList<JournalRunInfo> runs = journal.runs();
    if (!runs.isEmpty() && !journal.isSettled(runs.constLast()))
        throw AppError(Messages::RunNotFinished);
    const QHash<QString, JournalRunInfo> takenBack = takenBackRuns(runs);
    bool last = true;
    for (qsizetype i = runs.size() - 1; i >= 0; --i) {
        const JournalRunInfo &run = runs.at(i);
        // A run cut short before it kept anything holds nothing.
        if (!keptAnything(journal, run))
            continue;
        if (last && journal.isInterruptedUndo(run))
            return runToUndo(journal, run);
        last = false;
        if (run.undoes.isEmpty() && !takenBack.contains(run.id))
            return runToUndo(journal, run);
    }
    throw AppError(Messages::NothingToUndo);
}

RunToUndo runToUndo(const Journal &journal, const JournalRunInfo &run)
{
    if (!journal.isSettled(run))
        throw AppError(Messages::RunNotFinished);
    const QList<JournalRunInfo> runs = journal.runs();
    RunToUndo planned{run, std::nullopt, 0};
    if (journal.isInterruptedUndo(run)) {
        const auto target =
            std::find_if(runs.cbegin(), runs.cend(), [&](const JournalRunInfo &kept) { return kept.id == run.undoes; });
        if (target == runs.cend())
            throw AppError(Messages::UndoTargetGone);
        planned = {*target, run, 0};
    }
    planned.files = planUndo(journal, runs, planned.run, keptBy(journal, planned.cutShort)).restores.size();
    return planned;
}

UndoOutcome undoRun(const Journal &journal, const RunToUndo &planned, const UndoProgress &progress)
{
    // The checks again: what changed since the question is left as it is.
    Plan plan = planUndo(journal, journal.runs(), planned.run, keptBy(journal, planned.cutShort));
    UndoOutcome outcome{planned.run, std::move(plan.report)};
    RunReport &report = outcome.report;
    const QList<Restore> &restores = plan.restores;
    // Nothing to write back: no run, unless an undo cut short is to be marked finished.
    if (restores.isEmpty() && !planned.cutShort)
        return outcome;

    std::optional<JournalRun> run;
    if (planned.cutShort)
        run.emplace(journal, *planned.cutShort);
    else
        run.emplace(journal, DocumentCommand::undo(), planned.run.folder, QString(), planned.run.id);
    const auto tell = [&](qsizetype restored) {
        if (progress)
            progress(restored, restores.size());
    };
    for (qsizetype first = 0; first < restores.size();) {
        QList<FormerContent> batch;
        qsizetype bytes = 0;
        for (qsizetype i = first;
             i < restores.size() && batch.size() < BatchFiles && (batch.isEmpty() || bytes < BatchBytes); ++i) {
            const Restore &restore = restores.at(i);
            batch.append({restore.path, restore.current, contentHash(restore.former)});
            bytes += restore.current.size();
        }
        run->keepFormerBytes(batch);
        for (qsizetype i = first; i < first + batch.size(); ++i) {
            const Restore &restore = restores.at(i);
            tell(i);
            try {
                writeFileAtomically(restore.path, restore.former);
                run->recordWritten(restore.path, contentHash(restore.former));
                report.addWritten(restore.path);
            } catch (const AppError &error) {
                report.addFailed(restore.path, error.message());
            }
        }
        first += batch.size();
    }
    tell(restores.size());
    try {
        run->keepReport(reportJson(report));
    } catch (const AppError &) {
        // The report is for reading again later; the documents are what the undo owes.
    }
    run->end();
    return outcome;
}

UndoOutcome undoLastRun(const Journal &journal, const UndoProgress &progress)
{
    return undoRun(journal, runToUndo(journal), progress);
}

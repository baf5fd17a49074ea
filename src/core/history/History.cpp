/*
 * Turns the journal's runs into numbered rows, newest first, and finds a run again from its
 * number. journalHistory walks the runs from the end of the list, compares the fingerprints they
 * recorded with the documents as they are now, and lets stateOf choose the words shown. historyRun
 * counts in the same direction, so 1 is the latest run that kept something.
 */
#include "history/History.h"

#include "errors/AppError.h"
#include "files/zt32_FILE.h"
#include "journal/ContentHash.h"
#include "journal/Undo.h"
#include "kinds/ListKinds.h"
#include "messages/Messages.h"
#include "report/RunReport.h"

#include <QFileInfo>

namespace {

// The first test that holds decides, so the order matters: a run that was stopped and later undone
// shows as taken back, not as stopped.
QString stateOf(const Journal &journal, const JournalRunInfo &run, const QHash<QString, JournalRunInfo> &takenBack,
                const std::optional<RunReport> &report)
{
    if (!journal.isSettled(run))
        return Messages::RunGoing;
    if (!run.ended)
        return Messages::RunCutShort;
    if (takenBack.contains(run.id))
        return Messages::runTakenBack(takenBack.value(run.id).started);
    if (report && report->end() == RunEnd::Stopped)
        return Messages::RunStopped;
    if (report && report->end() == RunEnd::Failed)
        return Messages::RunFailed;
    return Messages::RunDone;
}

} // namespace

QList<HistoryRun> journalHistory(const Journal &journal)
{
    const QList<JournalRunInfo> runs = journal.runs();
    const QHash<QString, JournalRunInfo> takenBack = takenBackRuns(runs);
    QHash<QString, JournalRunInfo> byId;
    for (const JournalRunInfo &run : runs)
        byId.insert(run.id, run);
    // A document several runs wrote is read once.
    QHash<QString, QByteArray> currentHashes;
    // A missing or unreadable document is cached with an empty fingerprint, so it is not tried
    // again for the next run.
    const auto currentHash = [&](const QString &path) {
        if (!currentHashes.contains(path)) {
            QByteArray hash;
            if (QFileInfo(path).isFile()) {
                try {
                    hash = contentHash(readWholeFile(path));
                } catch (const AppError &) {
                    // Unreadable: it holds nothing the history can vouch for.
                }
            }
            currentHashes.insert(path, hash);
        }
        return currentHashes.value(path);
    };

    QList<HistoryRun> history;
    for (qsizetype i = runs.size() - 1; i >= 0; --i) {
        const JournalRunInfo &run = runs.at(i);
        const JournalFiles files = journal.filesOf(run, false);
        if (files.files.isEmpty() && files.damaged.isEmpty())
            continue;
        HistoryRun entry;
        entry.number = int(history.size()) + 1;
        entry.run = run;
        entry.list = run.list;
        // An undo whose target has left the journal keeps the list name stored with the run.
        if (!run.undoes.isEmpty() && byId.contains(run.undoes))
            entry.list =
                Messages::undoneRun(commandName(byId.value(run.undoes).command), byId.value(run.undoes).started);
        const std::optional<RunReport> report = journal.reportOf(run);
        entry.written = report ? report->written().size() : files.files.size();
        // Without the empty check, a document with no noted fingerprint that is now missing would
        // count as still held, both sides being empty.
        for (const JournalFile &file : files.files)
            entry.stillHeld += !file.writtenHash.isEmpty() && currentHash(file.path) == file.writtenHash;
        entry.state = stateOf(journal, run, takenBack, report);
        history.append(std::move(entry));
    }
    return history;
}

JournalRunInfo historyRun(const Journal &journal, int number)
{
    const QList<JournalRunInfo> runs = journal.runs();
    int seen = 0;
    for (qsizetype i = runs.size() - 1; i >= 0; --i) {
        // seen grows only for runs that kept something: when the newest kept nothing, number 1
        // gives one before it. Zero or a negative number matches no run and throws.
        if (keptAnything(journal, runs.at(i)) && ++seen == number)
            return runs.at(i);
    }
    throw AppError(Messages::noRunNumbered(number));
}

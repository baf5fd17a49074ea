/*
 * Brings the index and the run folders back into agreement, and clears away what no longer serves.
 * loadRuns compares the two through find, which changes nothing on disk, and hands a difference to
 * repair, which renames and rewrites under the IndexLock. withoutLeftovers starts from the list it
 * is given and deletes files and folders, but leaves saving the shortened list to its caller.
 * removeRuns renames a folder before deleting it, and withoutLeftovers finishes a deletion that
 * stopped between the two.
 */
#include "journal/JournalRepair.h"

#include "errors/AppError.h"
#include "journal/JournalFolders.h"
#include "journal/JournalIndex.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace {

// A run folder with this suffix no longer fits isRunId, so find cannot take a run being dropped
// back into the index.
const QString DropSuffix = QStringLiteral(".drop");

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

struct Found
{
    IndexFile index;
    QList<JournalRunInfo> runs; // the index's, with the runs taken back in
    QStringList unreadable;     // run folders with entries and no readable run file
    bool repairs() const
    {
        // runs starts as a copy of the index's list and only grows, so a different size means that
        // a run was taken back in.
        return index.state != IndexFile::State::Read || runs.size() != index.runs.size() || !unreadable.isEmpty();
    }
};

Found find(const QString &journalFolder)
{
    Found found{readIndexFile(journalFolder), {}, {}};
    found.runs = found.index.runs;
    QSet<QString> named;
    for (const JournalRunInfo &run : found.runs)
        named.insert(run.id);
    for (const QString &id : runIdsOf(journalFolder)) {
        // A folder without entries has nothing to give back and calls for no repair;
        // withoutLeftovers removes it.
        if (named.contains(id) || entriesOf(runFolderOf(journalFolder, id)).isEmpty())
            continue;
        if (const std::optional<JournalRunInfo> run = readRunFile(journalFolder, id)) {
            // The run goes before the first one that started later: with runs of 10:00 and 12:00
            // in the index, one of 11:00 lands between them. When none is later it goes last.
            const auto later = std::find_if(found.runs.cbegin(), found.runs.cend(),
                                            [&](const JournalRunInfo &kept) { return kept.started > run->started; });
            found.runs.insert(later - found.runs.cbegin(), *run);
        } else {
            found.unreadable.append(id);
        }
    }
    return found;
}

bool renamed(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Writes the repair; returns the notices that tell it.
QStringList repair(const Journal &journal, const Found &found)
{
    const QString &folder = journal.folder();
    QStringList notices;
    // A folder that cannot be renamed is passed over without a notice, stays where it is and is
    // found again by the next load.
    for (const QString &id : found.unreadable) {
        const QString from = runFolderOf(folder, id);
        const QString to = setAsideName(from);
        if (renamed(from, to))
            notices.append(Messages::journalRunSetAside(native(from), native(to)));
    }
    // The damaged file is moved away before writeIndex puts a new one in its place. If it cannot
    // be moved, the throw comes before the write and the file stays as it was.
    if (found.index.state == IndexFile::State::Damaged) {
        const QString to = setAsideName(indexPath(folder));
        if (!renamed(indexPath(folder), to))
            throw AppError(Messages::journalNotWritten(native(folder), qt_error_string(errno)));
        notices.prepend(Messages::journalIndexRebuilt(native(indexPath(folder)), native(to), found.runs.size()));
    } else if (found.index.state == IndexFile::State::Missing) {
        notices.prepend(Messages::journalIndexMissing(native(folder), found.runs.size()));
    }
    writeIndex(folder, found.runs);
    return notices;
}

} // namespace

QList<JournalRunInfo> loadRuns(const Journal &journal, bool locked)
{
    const QString &folder = journal.folder();
    Found found = find(folder);
    if (!found.repairs())
        return found.runs;
    // A journal that holds nothing yet has lost nothing: no index is written and no notice given.
    if (found.index.state == IndexFile::State::Missing && found.runs.isEmpty() && found.unreadable.isEmpty())
        return {};
    try {
        // The first look was taken without the lock, and another program may have repaired the
        // journal since, so the search is done again under it. The call passes true and so goes no
        // deeper. If the lock cannot be had, the catch below leaves the runs found by the first
        // look to be returned.
        if (!locked) {
            const IndexLock lock(folder);
            return loadRuns(journal, true);
        }
        for (const QString &notice : repair(journal, found))
            journal.addNotice(notice);
    } catch (const AppError &error) {
        // Read as repaired, for now: what the runs keep can still be given back.
        journal.addNotice(Messages::journalNotRepaired(native(folder), error.message()));
    }
    return found.runs;
}

QList<JournalRunInfo> withoutLeftovers(const Journal &journal, QList<JournalRunInfo> runs)
{
    const QString &folder = journal.folder();
    const QDir journalDir(folder);
    QSet<QString> named;
    for (const JournalRunInfo &run : runs)
        named.insert(run.id);
    // A folder that no run names but that holds entries is left alone here; taking it back is the
    // work of loadRuns, which should come first.
    for (const QString &id : runIdsOf(folder)) {
        if (!named.contains(id) && entriesOf(runFolderOf(folder, id)).isEmpty())
            QDir(runFolderOf(folder, id)).removeRecursively();
    }
    for (const QString &name : journalDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (name.endsWith(DropSuffix) && isRunId(name.chopped(DropSuffix.size())))
            QDir(journalDir.filePath(name)).removeRecursively();
    }
    static const QStringList kept = {RunFileName, ReportFileName};
    for (qsizetype i = 0; i < runs.size();) {
        const JournalRunInfo &run = runs.at(i);
        const QString runFolder = runFolderOf(folder, run.id);
        if (!journal.isSettled(run)) {
            ++i;
            continue;
        }
        QDir runDir(runFolder);
        for (const QString &file : runDir.entryList(QDir::Files | QDir::Hidden)) {
            if (!isEntryName(file) && !kept.contains(file))
                runDir.remove(file);
        }
        // removeAt moves the next run to position i, so i does not advance. It also ends the
        // reference run, which must not be used after it. A run that ended stays even without
        // entries, as long as its folder exists.
        if (!runDir.exists() || (!run.ended && entriesOf(runFolder).isEmpty())) {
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
    for (const QString &id : ids) {
        const QString runFolder = runFolderOf(journalFolder, id);
        const QString dropped = runFolder + DropSuffix;
        // When the rename fails, the folder is deleted under its own name.
        QDir(renamed(runFolder, dropped) ? dropped : runFolder).removeRecursively();
    }
}

#include "folderrun/FolderRun.h"

#include "errors/AppError.h"
#include "files/Backup.h"
#include "files/FileMask.h"
#include "files/FormattedDocument.h"
#include "journal/RecordedCommand.h"
#include "lists/ListFile.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "replace/PreparedFile.h"
#include "settings/DataLocations.h"

#include <QDir>
#include <QFont>

QString listFileOf(const FolderRunRequest &request)
{
    if (!request.listFile.isEmpty())
        return request.listFile;
    return listFilePath(request.list == RunList::Code ? CodeListFileName : TextListFileName);
}

QList<ListPair> pairsOf(const FolderRunRequest &request)
{
    ReplacementList list;
    ListFileState state;
    loadListFile(list, listFileOf(request), state);
    const QList<ListPair> pairs = request.list == RunList::Code ? codePairs(list) : textPairs(list);
    if (pairs.isEmpty())
        throw AppError(Messages::NoPairsToProcess);
    return pairs;
}

QStringList filesOf(const FolderRunRequest &request)
{
    QStringList files;
    for (const QString &name : listFolder(request.folder, request.mask))
        files.append(QDir(request.folder).filePath(name));
    return files;
}

namespace {

void backUp(const FolderRunRequest &request)
{
    const BackupOutcome outcome = backUpFolder(request.folder, request.mask);
    if (!outcome.folderMade)
        throw AppError(Messages::folderNotCreated(outcome.folder));
    if (!outcome.failed.isEmpty())
        throw AppError(Messages::backupFailed(QDir::toNativeSeparators(outcome.folder), outcome.failed));
}

} // namespace

RunCommand runCommandOf(RunList list)
{
    return list == RunList::Code ? RunCommand::CodeAllFiles : RunCommand::TextAllFiles;
}

namespace {

// The run over the files with one kind of prepared file, told to the events.
template <typename Prepared> void runFiles(const QStringList &files,
                                           const std::function<Prepared(const QString &)> &prepare,
                                           const FileRunLimits &limits, const QList<ListPair> &pairs,
                                           RecordedCommand &command, const FolderRunEvents &events)
{
    FileRunSteps<Prepared> steps;
    steps.prepare = prepare;
    steps.reached = [&](qsizetype index) {
        if (events.reached)
            events.reached(index, files.size(), files.at(index));
    };
    steps.committed = [&](Prepared &file) {
        if (file.newBytes && events.written)
            events.written(command.report().written().constLast());
        return true;
    };
    runRecordedOverFiles(files, steps, limits, pairs, command);
}

} // namespace

RunReport runOverFolder(const FolderRunRequest &request, const Journal &journal, const FolderRunEvents &events)
{
    const QList<ListPair> pairs = pairsOf(request);
    const QStringList files = filesOf(request);
    if (request.backup)
        backUp(request);
    RecordedCommand command(journal, runCommandOf(request.list), request.folder);
    // An error ends the run here: the journal keeps the files written so far.
    if (request.list == RunList::Code) {
        runFiles<PreparedCodeFile>(
            files, [&pairs](const QString &path) { return prepareCodeFile(path, pairs); }, CodeRunLimits, pairs,
            command, events);
    } else {
        const QFont font = formattedViewFont();
        runFiles<PreparedTextFile>(
            files,
            [&](const QString &path) {
                PreparedTextFile file = prepareTextFile(path, pairs, font);
                // Only its bytes are written: the document goes where it was made.
                file.document.reset();
                return file;
            },
            TextRunLimits, pairs, command, events);
    }
    command.end();
    return command.report();
}

RunPreview previewFolder(const FolderRunRequest &request, const PreviewProgress &progress)
{
    const QList<ListPair> pairs = pairsOf(request);
    const QStringList files = filesOf(request);
    if (request.list == RunList::Code)
        return previewCodeRun(files, pairs, progress);
    return previewTextRun(files, pairs, formattedViewFont(), progress);
}

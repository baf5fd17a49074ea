#include "folderrun/FolderRun.h"

#include "errors/AppError.h"
#include "files/Backup.h"
#include "files/FormattedDocument.h"
#include "journal/RecordedCommand.h"
#include "lists/ListFile.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "run/FolderLock.h"
#include "settings/DataLocations.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>

QString listFileOf(const FolderRunRequest &request)
{
    if (!request.listFile.isEmpty())
        return request.listFile;
    return listFilePath(request.kind->listFileName);
}

QList<ListPair> pairsOf(const FolderRunRequest &request)
{
    ReplacementList list;
    ListFileState state;
    loadListFile(list, listFileOf(request), state);
    const QList<ListPair> pairs = request.kind->pairsOf(list);
    if (pairs.isEmpty())
        throw AppError(Messages::NoPairsToProcess);
    return pairs;
}

FolderListing filesOf(const FolderRunRequest &request)
{
    // Absolute: what the run reports and the journal keeps names the same files from any working folder.
    const QDir folder(QDir::cleanPath(QFileInfo(request.folder).absoluteFilePath()));
    FolderListing files = listFolder(request.folder, request.mask);
    for (QStringList *names : {&files.names, &files.undecodableNames}) {
        for (QString &name : *names)
            name = folder.filePath(name);
    }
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

RunReport runOverFolder(const FolderRunRequest &request, const Journal &journal, const FolderRunEvents &events)
{
    const ListKind &kind = *request.kind;
    const QList<ListPair> pairs = pairsOf(request);
    const FolderListing listing = filesOf(request);
    const QStringList &files = listing.names;
    // Held from the backup on: another run over the folder would lose replacements.
    const FolderLock lock(request.folder);
    if (request.backup)
        backUp(request);
    RecordedCommand command(journal, kind.allFilesCommand(), request.folder,
                            QDir::toNativeSeparators(QFileInfo(listFileOf(request)).absoluteFilePath()));
    for (const QString &path : listing.undecodableNames) {
        command.report().addLeft(path, Messages::UndecodableName);
        if (events.left)
            events.left(command.report().left().constLast());
    }
    const QFont font = formattedViewFont();
    FileRunSteps steps;
    steps.prepare = [&](const QString &path) {
        std::unique_ptr<PreparedFile> file = kind.prepare(path, pairs, font);
        // Only its bytes are written: what a view would show goes where it was made.
        file->keepOnlyBytes();
        return file;
    };
    steps.reached = [&](qsizetype index) {
        if (events.reached)
            events.reached(index, files.size(), files.at(index));
    };
    steps.committed = [&](RunFile &file) {
        if (file.newBytes && events.written)
            events.written(command.report().written().constLast());
        if (!file.leftReason.isEmpty() && events.left)
            events.left(command.report().left().constLast());
        return true;
    };
    steps.left = [&](const QString &path, const QString &reason) {
        if (events.left)
            events.left({path, reason});
    };
    // An error ends the run here: the journal keeps the files written so far.
    command.runOverFiles(files, steps, kind.runLimits, pairs);
    command.end();
    return command.report();
}

RunPreview previewFolder(const FolderRunRequest &request, const PreviewProgress &progress)
{
    const QList<ListPair> pairs = pairsOf(request);
    const FolderListing files = filesOf(request);
    RunPreview preview = previewRun(*request.kind, files.names, pairs, formattedViewFont(), progress);
    QList<FailedFile> undecodable;
    for (const QString &path : files.undecodableNames)
        undecodable.append({path, Messages::UndecodableName});
    preview.left = undecodable + preview.left;
    return preview;
}

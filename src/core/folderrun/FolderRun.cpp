#include "folderrun/FolderRun.h"

#include "errors/AppError.h"
#include "files/FileMask.h"
#include "files/FormattedDocument.h"
#include "files/zt32_DIR.h"
#include "files/zt32_FILE.h"
#include "journal/RecordedCommand.h"
#include "lists/ListFile.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "replace/CodeRun.h"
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
    const QString backup = backupFolderFor(request.folder);
    if (!DIR_Force(backup))
        throw AppError(Messages::folderNotCreated(backup));
    const QStringList failed = FILE_CopyMask(request.mask, request.folder, backup).failed;
    if (!failed.isEmpty())
        throw AppError(Messages::backupFailed(QDir::toNativeSeparators(backup), failed));
}

} // namespace

RunCommand runCommandOf(RunList list)
{
    return list == RunList::Code ? RunCommand::CodeAllFiles : RunCommand::TextAllFiles;
}

RunReport runOverFolder(const FolderRunRequest &request, const Journal &journal, const FolderRunEvents &events)
{
    const QList<ListPair> pairs = pairsOf(request);
    const QStringList files = filesOf(request);
    if (request.backup)
        backUp(request);
    RecordedCommand command(journal, runCommandOf(request.list), request.folder);
    const QFont font = formattedViewFont();
    // An error ends the run here: the journal keeps the files written so far.
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &current = files.at(i);
        if (events.reached)
            events.reached(i, files.size(), current);
        PairsResult result;
        QByteArray former;
        QByteArray bytes;
        if (request.list == RunList::Code) {
            PreparedCodeFile file = prepareCodeFile(current, pairs);
            if (!file.changed()) {
                command.report().addUnchanged();
                continue;
            }
            former = std::move(file.bytes);
            bytes = codeViewBytes(file.text, current);
            result = std::move(file.result);
        } else {
            PreparedTextFile file = prepareTextFile(current, pairs, font);
            former = std::move(file.bytes);
            bytes = formattedBytes(*file.document, current);
            result = std::move(file.result);
        }
        command.writeDocument(current, former, bytes);
        command.report().addWritten(current, pairs, result);
        if (events.written)
            events.written(command.report().written().constLast());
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

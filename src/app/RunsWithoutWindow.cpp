#include "RunsWithoutWindow.h"

#include "commandline/CommandLine.h"
#include "errors/AppError.h"
#include "errors/ErrorMessage.h"
#include "folderrun/FolderRun.h"
#include "journal/Journal.h"
#include "journal/Undo.h"
#include "kinds/ListKinds.h"
#include "messages/Messages.h"
#include "settings/DataLocations.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

namespace {

const QString RunOption = QStringLiteral("run");
const QString UndoOption = QStringLiteral("undo");
const QStringList RunOnlyOptions = {QStringLiteral("folder"), QStringLiteral("mask"), QStringLiteral("list"),
                                    QStringLiteral("preview"), QStringLiteral("backup")};

// A command line that does not hold together: exit code 2.
struct UsageError
{
    QString message;
};

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The progress line, kept on one line of a terminal and cleared before other output.
class ProgressLine
{
public:
    ProgressLine() : m_shown(::isatty(STDOUT_FILENO) == 1) {}
    ~ProgressLine() { clear(); }
    void show(qsizetype index, qsizetype total, const QString &path)
    {
        if (m_shown)
            print(stdout,
                  QStringLiteral("\r\x1b[K") + Messages::runProgressLine(index + 1, total, QFileInfo(path).fileName()));
    }
    void clear()
    {
        if (m_shown)
            print(stdout, QStringLiteral("\r\x1b[K"));
    }
    void line(const QString &text)
    {
        clear();
        print(stdout, text + QLatin1Char('\n'));
    }

private:
    bool m_shown;
};

FolderRunRequest requestOf(const CommandLine &line)
{
    FolderRunRequest request;
    const QString list = line.value(RunOption);
    request.kind = listKindNamed(list);
    if (!request.kind)
        throw UsageError{Messages::runListUnknown(list, listKindNames())};
    if (!line.isSet(QStringLiteral("folder")) || line.value(QStringLiteral("folder")).isEmpty())
        throw UsageError{Messages::RunNeedsFolder};
    request.folder = line.value(QStringLiteral("folder"));
    if (line.isSet(QStringLiteral("mask")))
        request.mask = line.value(QStringLiteral("mask"));
    request.listFile = line.value(QStringLiteral("list"));
    request.backup = line.isSet(QStringLiteral("backup"));
    if (!QFileInfo(request.folder).isDir())
        throw AppError(Messages::noSuchFolder(QDir::toNativeSeparators(request.folder)));
    return request;
}

int previewFromCommandLine(const FolderRunRequest &request)
{
    ProgressLine progress;
    const QStringList files = filesOf(request).names;
    const RunPreview preview = previewFolder(request, [&](const RunPreview &soFar) {
        const qsizetype seen = soFar.filesSeen;
        if (seen < files.size())
            progress.show(seen, files.size(), files.at(seen));
        return true;
    });
    for (const FilePreview &file : preview.changed) {
        progress.line(
            Messages::previewFileLine(QDir::toNativeSeparators(file.path), file.appliedRows(), file.occurrences()));
        for (const PreviewRow &row : file.rows) {
            progress.line(Messages::previewRowLine(row.row, row.search, row.replacement, row.occurrences));
            for (const PreviewOccurrence &occurrence : row.listed)
                progress.line(Messages::previewOccurrenceLine(occurrence.before, occurrence.found,
                                                              occurrence.replacement, occurrence.after));
        }
    }
    for (const FailedFile &left : preview.left)
        progress.line(Messages::fileLeftLine(QDir::toNativeSeparators(left.path), left.reason));
    for (const FailedFile &failed : preview.failed)
        print(stderr, Messages::previewFailedLine(QDir::toNativeSeparators(failed.path), failed.reason) + u'\n');
    progress.line(Messages::previewTotal(int(preview.changed.size()), preview.unchangedFiles, int(preview.left.size()),
                                         int(preview.failed.size()), preview.count()));
    return preview.failed.isEmpty() ? 0 : 1;
}

int runFromCommandLine(const FolderRunRequest &request)
{
    ProgressLine progress;
    int written = 0;
    FolderRunEvents events;
    events.reached = [&](qsizetype index, qsizetype total, const QString &path) { progress.show(index, total, path); };
    events.written = [&](const ReportFile &file) {
        ++written;
        progress.line(
            Messages::fileWrittenLine(QDir::toNativeSeparators(file.path), int(file.rows.size()), file.occurrences()));
    };
    events.left = [&](const FailedFile &file) {
        progress.line(Messages::fileLeftLine(QDir::toNativeSeparators(file.path), file.reason));
    };
    try {
        const RunReport report = runOverFolder(request, Journal(Journal::defaultFolder()), events);
        progress.line(Messages::runTotal(int(report.written().size()),
                                         report.written().size() + report.unchangedFiles() + report.left().size(),
                                         int(report.left().size()), report.count()));
        return 0;
    } catch (const AppError &error) {
        progress.clear();
        print(stderr,
              QStringLiteral("tolvan_RTF : %1\n%2\n").arg(error.message(), Messages::runStoppedOnError(written)));
        return 1;
    }
}

int undoFromCommandLine()
{
    const UndoOutcome outcome = undoLastRun(Journal(Journal::defaultFolder()));
    const RunReport &report = outcome.report;
    for (const ReportFile &file : report.written())
        print(stdout, Messages::undoneLine(QDir::toNativeSeparators(file.path)) + u'\n');
    for (const FailedFile &file : report.left())
        print(stdout, Messages::fileLeftLine(QDir::toNativeSeparators(file.path), file.reason) + u'\n');
    for (const FailedFile &file : report.failed())
        print(stderr, Messages::undoFailedLine(QDir::toNativeSeparators(file.path), file.reason) + u'\n');
    print(stdout,
          Messages::undoTotal(commandName(outcome.undone.command), outcome.undone.started, int(report.written().size()),
                              int(report.left().size()), int(report.failed().size()))
              + u'\n');
    return report.failed().isEmpty() ? 0 : 1;
}

} // namespace

bool asksForRunWithoutWindow(const QStringList &arguments)
{
    const QStringList names = QStringList{RunOption, UndoOption} + RunOnlyOptions;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            return false;
        for (const QString &name : names) {
            const QString option = QStringLiteral("--") + name;
            if (argument == option || argument.startsWith(option + QLatin1Char('=')))
                return true;
        }
    }
    return false;
}

namespace {

int dispatch(const CommandLine &line)
{
    if (line.isSet(RunOption) && line.isSet(UndoOption))
        throw UsageError{Messages::RunWithUndo};
    if (!line.path.isEmpty())
        throw UsageError{Messages::onePathOnly(line.path)};
    if (!line.isSet(RunOption)) {
        for (const QString &option : RunOnlyOptions) {
            if (line.isSet(option))
                throw UsageError{Messages::optionNeedsRun(QStringLiteral("--") + option)};
        }
        return undoFromCommandLine();
    }
    const FolderRunRequest request = requestOf(line);
    return line.isSet(QStringLiteral("preview")) ? previewFromCommandLine(request) : runFromCommandLine(request);
}

} // namespace

int runWithoutWindow(const CommandLine &line)
{
    // Noted as the window notes them: what a killed run left half-made goes now.
    startNotingWrites();
    int exitCode = 0;
    std::optional<QString> usage;
    const std::optional<QString> error = errorMessageOf([&] {
        try {
            exitCode = dispatch(line);
        } catch (const UsageError &wrong) {
            usage = wrong.message;
        }
    });
    if (usage) {
        print(stderr, QStringLiteral("tolvan_RTF : %1\nVoir : tolvan_RTF --help\n").arg(*usage));
        return 2;
    }
    if (error) {
        print(stderr, QStringLiteral("tolvan_RTF : %1\n").arg(*error));
        return 1;
    }
    return exitCode;
}

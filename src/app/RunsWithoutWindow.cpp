/*
 * Carries out one command line without a window and turns the result into an exit code. The raw
 * arguments are scanned before parsing to decide whether this path is taken; the parsed line then
 * goes through dispatch, which refuses contradictory options before it starts a history, undo,
 * preview or run. Mistakes in the command line travel as UsageError and end in exit code 2, other
 * errors in 1. Results go to standard output and errors to standard error.
 */
#include "RunsWithoutWindow.h"

#include "commandline/CommandLine.h"
#include "errors/AppError.h"
#include "errors/ErrorMessage.h"
#include "folderrun/FolderRun.h"
#include "history/History.h"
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
const QString HistoryOption = QStringLiteral("history");
// These mean something only next to --run, yet they count as asking for a run without a window:
// --folder given alone then gets an error message from dispatch instead of opening the window.
const QStringList RunOnlyOptions = {QStringLiteral("folder"), QStringLiteral("mask"), QStringLiteral("list"),
                                    QStringLiteral("preview"), QStringLiteral("backup")};

// A command line that does not hold together: exit code 2.
struct UsageError
{
    QString message;
};

// Flushes after each text: the progress line has no line break, so a buffered stream could hold it
// back.
void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The progress line, kept on one line of a terminal and cleared before other output.
class ProgressLine
{
public:
    // With output sent to a file or a pipe, no progress and no escape sequences are written, while
    // line() still prints its text.
    ProgressLine() : m_shown(::isatty(STDOUT_FILENO) == 1) {}
    // Also runs when an exception leaves the function that holds the object, so the error message
    // starts on an empty line.
    ~ProgressLine() { clear(); }
    void show(qsizetype index, qsizetype total, const QString &path)
    {
        // \r goes back to the first column and \x1b[K erases to the end of the line, so a short
        // file name leaves no remains of a longer one. index counts from 0, hence the + 1.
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

// An unknown list or a missing folder option is a UsageError (exit code 2), while a well-formed
// line naming a folder that does not exist is an AppError (exit code 1).
FolderRunRequest requestOf(const CommandLine &line)
{
    FolderRunRequest request;
    const QString list = line.value(RunOption);
    request.kind = listKindNamed(list);
    if (!request.kind)
        throw UsageError{Messages::runListUnknown(list, listKindNames())};
    // --folder= sets the option with an empty value, hence both tests.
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
        // The number of files already seen is also the index of the next one: after 3 of 10,
        // files.at(3) is the fourth file, passed on as 4 of 10. After the last one, seen is 10 and
        // the test keeps the index in range.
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
                progress.line(Messages::previewOccurrenceLine(
                    occurrence.before, occurrence.found, occurrence.replacement, occurrence.after, occurrence.story));
        }
    }
    for (const FailedFile &left : preview.left)
        progress.line(Messages::fileLeftLine(QDir::toNativeSeparators(left.path), left.reason));
    for (const PreviewRow &row : preview.withoutOccurrence)
        progress.line(Messages::rowWithoutOccurrence(row.row, row.search));
    for (const FailedFile &failed : preview.failed)
        print(stderr, Messages::previewFailedLine(QDir::toNativeSeparators(failed.path), failed.reason) + u'\n');
    progress.line(Messages::previewTotal(int(preview.changed.size()), preview.unchangedFiles, int(preview.left.size()),
                                         int(preview.failed.size()), preview.count()));
    return preview.failed.isEmpty() ? 0 : 1;
}

int runFromCommandLine(const FolderRunRequest &request, const Journal &journal)
{
    ProgressLine progress;
    // Counted here because the report exists only once runOverFolder returns: after an error
    // partway, this tells the user how many files were already written.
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
        const RunReport report = runOverFolder(request, journal, events);
        for (const ReportRow &row : report.rowsWithoutOccurrence())
            progress.line(Messages::rowWithoutOccurrence(row.row, row.search));
        // The second figure adds up the files written, unchanged and left: 3, 5 and 1 give 9.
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

// number: the run as --history numbers it; none: the last run.
int undoFromCommandLine(const Journal &journal, std::optional<int> number)
{
    const RunToUndo planned = number ? runToUndo(journal, historyRun(journal, *number)) : runToUndo(journal);
    const UndoOutcome outcome = undoRun(journal, planned);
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
    // Documents that still hold what the run wrote, and none given back: the undo did not do its work.
    if (report.written().isEmpty() && !(report.left().isEmpty() && report.failed().isEmpty())) {
        print(stderr, QStringLiteral("tolvan_RTF : %1\n").arg(Messages::NothingRestored));
        return 1;
    }
    // Files left as they are do not count as a failure once something was restored: 3 restored and
    // 1 left give 0, 3 restored and 1 failed give 1.
    return report.failed().isEmpty() ? 0 : 1;
}

int historyFromCommandLine(const Journal &journal)
{
    const QList<HistoryRun> history = journalHistory(journal);
    if (history.isEmpty())
        print(stdout, Messages::NoRunInJournal + u'\n');
    for (const HistoryRun &run : history)
        print(stdout, Messages::historyLine(run.number, run.run.started, commandName(run.run.command),
                                            QDir::toNativeSeparators(run.run.folder), run.list, run.written,
                                            run.stillHeld, run.state)
                          + u'\n');
    return 0;
}

// An empty value, from --undo alone or --undo=, means the last run. Anything else must be a whole
// number from 1 up: 0, -3, abc and a number too large for int are refused, toInt reporting the
// last two through isNumber.
std::optional<int> undoNumberOf(const CommandLine &line)
{
    const QString value = line.value(UndoOption);
    if (value.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const int number = value.toInt(&isNumber);
    if (!isNumber || number < 1)
        throw UsageError{Messages::undoNeedsNumber(value)};
    return number;
}

} // namespace

// Works on unparsed arguments, so it matches only the full name or the name followed by =: --run
// and --run=x count, --runs does not. What follows -- is a path, so the scan ends there.
bool asksForRunWithoutWindow(const QStringList &arguments)
{
    const QStringList names = QStringList{RunOption, UndoOption, HistoryOption} + RunOnlyOptions;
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

// A line with none of these options would end in the undo branch, so asksForRunWithoutWindow must
// have been true for its arguments.
int dispatch(const CommandLine &line, const Journal &journal)
{
    // options holds --history itself, so a second entry means another option was given with it.
    if (line.isSet(HistoryOption) && line.options.size() > 1)
        throw UsageError{Messages::HistoryAlone};
    if (line.isSet(RunOption) && line.isSet(UndoOption))
        throw UsageError{Messages::RunWithUndo};
    if (!line.path.isEmpty())
        throw UsageError{Messages::onePathOnly(line.path)};
    if (line.isSet(HistoryOption))
        return historyFromCommandLine(journal);
    if (!line.isSet(RunOption)) {
        for (const QString &option : RunOnlyOptions) {
            if (line.isSet(option))
                throw UsageError{Messages::optionNeedsRun(QStringLiteral("--") + option)};
        }
        return undoFromCommandLine(journal, undoNumberOf(line));
    }
    const FolderRunRequest request = requestOf(line);
    return line.isSet(QStringLiteral("preview")) ? previewFromCommandLine(request)
                                                 : runFromCommandLine(request, journal);
}

} // namespace

int runWithoutWindow(const CommandLine &line)
{
    // Noted as the window notes them: what a killed run left half-made goes now.
    startNotingWrites();
    // Lives outside the guarded call so that its notices can still be read when dispatch fails.
    const Journal journal(Journal::defaultFolder());
    int exitCode = 0;
    std::optional<QString> usage;
    const std::optional<QString> error = errorMessageOf([&] {
        // UsageError is caught inside, before errorMessageOf sees it, so that it keeps its own
        // exit code and the hint to --help.
        try {
            exitCode = dispatch(line, journal);
        } catch (const UsageError &wrong) {
            usage = wrong.message;
        }
    });
    // What the journal repaired or set aside, told once, before what the command says last.
    for (const QString &notice : journal.takeNotices())
        print(stderr, QStringLiteral("tolvan_RTF : %1\n").arg(notice));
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

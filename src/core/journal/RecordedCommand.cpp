/*
 * Ties a command's writes to the journal and to its report. Documents about to change pass through
 * keepFormerBytes, whose first call with any document begins the journal's run. writeDocument
 * keeps, writes and notes a single file; runOverFiles hooks the keeping and the report into the
 * run engine. end saves the report and closes the run, while a command destroyed without it still
 * saves its report if a run had begun.
 */
#include "journal/RecordedCommand.h"

#include "files/AtomicWrite.h"
#include "files/zt32_FILE.h"
#include "journal/ContentHash.h"
#include "replace/PreparedFile.h"
#include "report/ReportJson.h"

#include <QDir>
#include <QFileInfo>

// The journal is held by reference and must outlive the command. A relative folder is made
// absolute, so that the report does not depend on the working directory it is read from.
RecordedCommand::RecordedCommand(const Journal &journal, DocumentCommand command, const QString &folder,
                                 const QString &list)
    : m_journal(journal), m_list(list),
      m_report(std::move(command), folder.isEmpty() ? folder : QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{}

RecordedCommand::~RecordedCommand()
{
    keepReport();
}

void RecordedCommand::keepReport()
{
    // After end the report is already saved, so the destructor's call does nothing. The catch
    // below matters to the destructor as well: an exception leaving it would end the program.
    if (!m_run || m_ended)
        return;
    try {
        m_run->keepReport(reportJson(m_report));
    } catch (const AppError &) {
        // The report is for reading again later; the documents are kept whatever it does.
    }
}

void RecordedCommand::keepFormerBytes(const QList<FormerContent> &documents)
{
    if (documents.isEmpty())
        return;
    {
        // The lock covers only the beginning of the run, so that two threads arriving together do
        // not begin two. If emplace throws, m_run stays empty and a later call tries again.
        const QMutexLocker locker(&m_mutex);
        if (!m_run)
            m_run.emplace(m_journal, m_report.command(), m_report.folder(), m_list);
    }
    m_run->keepFormerBytes(documents);
}

void RecordedCommand::beforeReplacing(const QList<DocumentReplacement> &batch)
{
    QList<FormerContent> kept;
    for (const DocumentReplacement &document : batch) {
        // A batch in which nothing changes gives an empty list, for which keepFormerBytes begins
        // no run.
        if (document.former != document.replacement)
            kept.append({document.path, document.former, contentHash(document.replacement)});
    }
    keepFormerBytes(kept);
}

void RecordedCommand::recordWritten(const QString &path, const QByteArray &bytes)
{
    // There is no run to note this in when nothing was kept before, as when the first file written
    // is a new one.
    if (m_run)
        m_run->recordWritten(path, contentHash(bytes));
}

void RecordedCommand::writeDocument(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isFile()) {
        QByteArray former = readWholeFile(path);
        if (former != bytes)
            keepFormerBytes({{path, std::move(former), contentHash(bytes)}});
    }
    // Reached only once the former bytes are kept: a throw from the journal skips the write.
    writeFileAtomically(path, bytes);
    recordWritten(path, bytes);
}

FileRunEnd RecordedCommand::runOverFiles(const QStringList &files, FileRunSteps steps, const FileRunLimits &limits,
                                         const QList<ListPair> &pairs)
{
    m_report.setList(pairs);
    qsizetype reached = -1;
    // The caller's step is moved into the lambda before the lambda takes its place, so it still
    // runs, after the index is noted. The lambda refers to the local reached, which holds because
    // steps is this call's own copy.
    steps.reached = [&reached, reachedStep = std::move(steps.reached)](qsizetype index) {
        reached = index;
        if (reachedStep)
            reachedStep(index);
    };
    steps.beforeReplacing = [this](const QList<DocumentReplacement> &batch) { beforeReplacing(batch); };
    steps.committed = [this, &pairs, committed = std::move(steps.committed)](RunFile &file) {
        if (file.newBytes)
            m_report.addWritten(file.path, pairs, static_cast<const PreparedFile &>(file).result);
        else if (!file.leftReason.isEmpty())
            m_report.addLeft(file.path, file.leftReason);
        else
            m_report.addUnchanged();
        return committed ? committed(file) : true;
    };
    steps.left = [this, left = std::move(steps.left)](const QString &path, const QString &reason) {
        m_report.addLeft(path, reason);
        if (left)
            left(path, reason);
    };
    // With five files and a stop at index 1, files 2, 3 and 4 are added; with -1, where none was
    // reached, all of them are.
    const auto notReachedAfter = [&](qsizetype index) {
        for (qsizetype i = index + 1; i < files.size(); ++i)
            m_report.addNotReached(files.at(i));
    };
    FileRunEnd end = FileRunEnd::Complete;
    try {
        end = ::runOverFiles(files, steps, limits);
    } catch (const AppError &error) {
        // An error that comes before any file was reached has no file to be put on, so the report
        // gets no failed line; the error goes on to the caller either way.
        if (reached >= 0) {
            m_report.addFailed(files.at(reached), error.message());
            m_report.setEnd(RunEnd::Failed);
            notReachedAfter(reached);
        }
        throw;
    }
    if (end == FileRunEnd::Stopped) {
        m_report.setEnd(RunEnd::Stopped);
        notReachedAfter(reached);
    }
    return end;
}

void RecordedCommand::end()
{
    if (!m_run)
        return;
    // The report must be saved before m_ended is set, since keepReport does nothing after that.
    // m_ended is set before the run ends so that, if ending throws, the destructor does not save
    // the report again.
    keepReport();
    m_ended = true;
    m_run->end();
}

#include "journal/RecordedCommand.h"

#include "files/AtomicWrite.h"
#include "files/zt32_FILE.h"
#include "journal/ContentHash.h"
#include "replace/PreparedFile.h"

#include <QFileInfo>

RecordedCommand::RecordedCommand(const Journal &journal, DocumentCommand command, const QString &folder)
    : m_journal(journal), m_report(std::move(command), folder)
{}

void RecordedCommand::keepFormerBytes(const QList<FormerContent> &documents)
{
    if (documents.isEmpty())
        return;
    {
        const QMutexLocker locker(&m_mutex);
        if (!m_run)
            m_run.emplace(m_journal, m_report.command(), m_report.folder());
    }
    m_run->keepFormerBytes(documents);
}

void RecordedCommand::beforeReplacing(const QList<DocumentReplacement> &batch)
{
    QList<FormerContent> kept;
    for (const DocumentReplacement &document : batch) {
        if (document.former != document.replacement)
            kept.append({document.path, document.former, contentHash(document.replacement)});
    }
    keepFormerBytes(kept);
}

void RecordedCommand::recordWritten(const QString &path, const QByteArray &bytes)
{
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
    writeFileAtomically(path, bytes);
    recordWritten(path, bytes);
}

FileRunEnd RecordedCommand::runOverFiles(const QStringList &files, FileRunSteps steps, const FileRunLimits &limits,
                                         const QList<ListPair> &pairs)
{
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
    const FileRunEnd end = ::runOverFiles(files, steps, limits);
    if (end == FileRunEnd::Stopped)
        m_report.setEnd(RunEnd::Stopped);
    return end;
}

void RecordedCommand::end()
{
    if (m_run)
        m_run->end();
}

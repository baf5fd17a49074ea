#include "report/RunReport.h"

#include <QFileInfo>

#include <numeric>

QStringList namesWithReasons(const QList<FailedFile> &files)
{
    QStringList lines;
    for (const FailedFile &file : files)
        lines.append(QFileInfo(file.path).fileName() + QStringLiteral(" : ") + file.reason);
    return lines;
}

int ReportFile::occurrences() const
{
    return std::accumulate(rows.cbegin(), rows.cend(), 0,
                           [](int sum, const ReportRow &row) { return sum + row.occurrences; });
}

RunReport::RunReport(DocumentCommand command, QString folder)
    : m_command(std::move(command)), m_folder(std::move(folder))
{}

void RunReport::addWritten(const QString &path, const QList<ListPair> &pairs, const PairsResult &result)
{
    ReportFile file{path, {}};
    for (qsizetype r = 0; r < result.rows.size(); ++r) {
        const RowResult &row = result.rows.at(r);
        if (row.applied)
            file.rows.append({r, row.search, pairs.at(r).replacement, row.occurrences});
    }
    m_written.append(std::move(file));
}

void RunReport::addWritten(const QString &path)
{
    m_written.append({path, {}});
}

void RunReport::addLeft(const QString &path, const QString &reason)
{
    m_left.append({path, reason});
}

void RunReport::addFailed(const QString &path, const QString &reason)
{
    m_failed.append({path, reason});
}

int RunReport::count() const
{
    return std::accumulate(m_written.cbegin(), m_written.cend(), 0,
                           [](int sum, const ReportFile &file) { return sum + int(file.rows.size()); });
}

int RunReport::occurrences() const
{
    return std::accumulate(m_written.cbegin(), m_written.cend(), 0,
                           [](int sum, const ReportFile &file) { return sum + file.occurrences(); });
}

/*
 * Gathers what a run did to each file and derives totals and unused rows from it on request. The
 * adders append to separate lists for files written, left and failed, while m_list and
 * m_rowsLookedFor together record which rows of the list were tried. Totals are summed anew at
 * each call, so nothing has to be kept in step when a file is added.
 */
#include "report/RunReport.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>

// Shows the file name without its folder: "a/b.rtf" with the reason "locked" gives "b.rtf :
// locked".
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

namespace {

// Each story the spans stand in, with how many, in the order first met.
OccurrencePlaces placesOf(const QList<ReplacedSpan> &spans)
{
    OccurrencePlaces places;
    for (const ReplacedSpan &span : spans) {
        // Spans without a story are left out, so the places can add up to less than the row's
        // occurrences.
        if (span.story.isEmpty())
            continue;
        // A linear search keeps the order of first meeting: spans in A, B, A give A with 2, then B
        // with 1.
        const auto known = std::find_if(places.begin(), places.end(),
                                        [&span](const auto &place) { return place.first == span.story; });
        if (known != places.end())
            ++known->second;
        else
            places.append({span.story, 1});
    }
    return places;
}

} // namespace

void RunReport::setList(const QList<ListPair> &pairs)
{
    m_list = pairs;
    m_rowsLookedFor = pairs.size();
}

// The result rows run parallel to pairs, so pairs must reach at least as far as the last applied
// row.
void RunReport::addWritten(const QString &path, const QList<ListPair> &pairs, const PairsResult &result)
{
    m_list = pairs;
    // The number only grows: after a file with 5 rows tried, one with 3 leaves it at 5.
    m_rowsLookedFor = qMax(m_rowsLookedFor, result.rows.size());
    ReportFile file{path, {}};
    for (qsizetype r = 0; r < result.rows.size(); ++r) {
        const RowResult &row = result.rows.at(r);
        // The index r is kept, not renumbered: if rows 0 and 2 applied, they are stored as 0 and
        // 2. The search text comes from the result, the replacement from the list.
        if (row.applied)
            file.rows.append({r, row.search, pairs.at(r).replacement, row.occurrences, placesOf(row.spans)});
    }
    m_written.append(std::move(file));
}

void RunReport::addWritten(const QString &path)
{
    m_written.append({path, {}});
}

void RunReport::addWritten(ReportFile file)
{
    m_written.append(std::move(file));
}

void RunReport::addLeft(const QString &path, const QString &reason)
{
    m_left.append({path, reason});
}

void RunReport::addFailed(const QString &path, const QString &reason)
{
    m_failed.append({path, reason});
}

QList<ReportRow> RunReport::rowsWithoutOccurrence() const
{
    // Each addWritten with pairs replaces the list while the number looked for never shrinks
    // there, so the smaller of the two bounds the access to m_list below.
    const qsizetype lookedFor = qMin(m_rowsLookedFor, m_list.size());
    // One flag per row, set once a written file holds that row. With three rows and files holding
    // 0 and 2, only row 1 is returned.
    QList<bool> applied(lookedFor, false);
    for (const ReportFile &file : m_written) {
        for (const ReportRow &row : file.rows) {
            if (row.row < lookedFor)
                applied[row.row] = true;
        }
    }
    QList<ReportRow> rows;
    for (qsizetype r = 0; r < lookedFor; ++r) {
        if (!applied.at(r))
            rows.append({r, m_list.at(r).search, m_list.at(r).replacement, 0, {}});
    }
    return rows;
}

// Counts applied rows per file, not distinct rows: row 0 applied in two files counts as 2.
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

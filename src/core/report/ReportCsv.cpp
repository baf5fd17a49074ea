/*
 * Builds the CSV text of a run report in memory, line by line, and writes it to a file in one go.
 * Field helpers prepare the values, addLine quotes and joins them, and reportCsv sets the order:
 * header, written files, files left, failed and not reached, then rows that applied nowhere. Each
 * data line lists eight fields, empty ones included, so a new column has to be added to every
 * addLine call.
 */
#include "report/ReportCsv.h"

#include "files/AtomicWrite.h"
#include "messages/Messages.h"
#include "report/RunReport.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace {

// A field the user or a document supplied: never read as a formula.
QString textField(const QString &text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    // Only the first character counts: "=1+2" becomes "'=1+2", while "a=1" stays as it is. The
    // empty test comes first because front() needs a character.
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? QLatin1Char('\'') + text : text;
}

QString quoted(const QString &field)
{
    static const QString special = QStringLiteral(";\"\r\n");
    if (std::none_of(field.cbegin(), field.cend(), [](QChar c) { return special.contains(c); }))
        return field;
    // The copy is needed because replace() changes the string it is called on. The text 5" x comes
    // out as "5"" x".
    return QLatin1Char('"') + QString(field).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

void addLine(QString &csv, const QStringList &fields)
{
    QStringList line;
    // Quoting has to come before the join, or a semicolon inside a field would read as a
    // separator.
    for (const QString &field : fields)
        line.append(quoted(field));
    csv += line.join(QLatin1Char(';')) + QLatin1String("\r\n");
}

QString pathField(const QString &path)
{
    return textField(QDir::toNativeSeparators(path));
}

QString placesField(const ReportRow &row)
{
    return row.places.isEmpty() ? QString() : Messages::occurrencePlaces(row.places);
}

// The rows of the list that applied nowhere: no user may read the report as though they had.
void addRowsWithoutOccurrence(QString &csv, const RunReport &report)
{
    for (const ReportRow &row : report.rowsWithoutOccurrence())
        addLine(csv, {{},
                      Messages::ReportNoOccurrence,
                      QString::number(row.row + 1),
                      textField(row.search),
                      textField(row.replacement),
                      QStringLiteral("0"),
                      {},
                      {}});
}

} // namespace

QByteArray reportCsv(const RunReport &report)
{
    QString csv;
    addLine(csv, Messages::ReportCsvHeader);
    for (const ReportFile &file : report.written()) {
        // Without this line a file written with no row applied would be missing from the report,
        // as the loop below adds nothing for it.
        if (file.rows.isEmpty())
            addLine(csv, {pathField(file.path), Messages::ReportWritten, {}, {}, {}, QStringLiteral("0"), {}, {}});
        // Rows are numbered from 0 in the report and from 1 in the CSV, hence the + 1.
        for (const ReportRow &row : file.rows)
            addLine(csv, {pathField(file.path),
                          Messages::ReportWritten,
                          QString::number(row.row + 1),
                          textField(row.search),
                          textField(row.replacement),
                          QString::number(row.occurrences),
                          {},
                          placesField(row)});
    }
    for (const FailedFile &file : report.left())
        addLine(csv, {pathField(file.path), Messages::ReportLeft, {}, {}, {}, {}, textField(file.reason), {}});
    for (const FailedFile &file : report.failed())
        addLine(csv, {pathField(file.path), Messages::ReportFailed, {}, {}, {}, {}, textField(file.reason), {}});
    for (const QString &path : report.notReached())
        addLine(csv, {pathField(path), Messages::ReportNotReached, {}, {}, {}, {}, {}, {}});
    addRowsWithoutOccurrence(csv, report);
    // The byte-order mark is put in front as raw bytes because toUtf8 adds none.
    return QByteArray("\xEF\xBB\xBF") + csv.toUtf8();
}

void saveReportCsv(const RunReport &report, const QString &path)
{
    writeFileAtomically(path, reportCsv(report));
}

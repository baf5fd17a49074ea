/*
 * Turns a finished RunReport into a summary text and a tree of files, and saves the same report as
 * CSV. The constructor builds the widgets and then calls fill(), which uses the helpers below to
 * add a section per outcome: failed files, rows without occurrence, written files, files left
 * alone and files not reached. The dialog keeps its own report, so saveCsv() can still read it
 * long after the run.
 */
#include "dialogs/RunReportDialog.h"

#include "errors/ErrorMessage.h"
#include "kinds/ListKinds.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "platform/PlatformServices.h"
#include "report/ReportCsv.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Adds a top-level heading with its count, such as "title (3)". The item is created inside the
// tree because spanning and expanding are kept by the view and have no effect on an item outside
// one.
QTreeWidgetItem *section(QTreeWidget *tree, const QString &title, qsizetype count)
{
    auto *item = new QTreeWidgetItem(tree, {QStringLiteral("%1 (%2)").arg(title).arg(count)});
    item->setFirstColumnSpanned(true);
    item->setExpanded(true);
    return item;
}

// A file of the report on a line of its own: its name relative to the run's folder
// (its full path when it lies elsewhere), the full path as its tooltip.
QTreeWidgetItem *fileItem(QTreeWidgetItem *parent, const QString &folder, const QString &path,
                          const QStringList &columns = {})
{
    // The added slash keeps a neighbour with a longer name out: for the folder /a/docs, the file
    // /a/docs2/x.rtf is not inside and keeps its full path. The comparison is on plain text, so a
    // path is shortened when it is absolute and written with forward slashes.
    const QString name = !folder.isEmpty() && path.startsWith(QDir(folder).absolutePath() + QLatin1Char('/'))
                             ? QDir(folder).relativeFilePath(path)
                             : path;
    auto *item = new QTreeWidgetItem(parent, QStringList{QDir::toNativeSeparators(name)} + columns);
    item->setToolTip(0, QDir::toNativeSeparators(path));
    return item;
}

// Adds files with the reason in the second column. The tooltip repeats it, as a long reason can be
// cut off by the column width.
void addWhy(QTreeWidgetItem *parent, const QString &folder, const QList<FailedFile> &files)
{
    for (const FailedFile &file : files)
        fileItem(parent, folder, file.path, {file.reason})->setToolTip(1, file.reason);
}

// These files carry no reason of their own, so they share one fixed text in the column where the
// other sections show it.
void addNotReached(QTreeWidget *tree, const QString &folder, const QStringList &files)
{
    if (files.isEmpty())
        return;
    QTreeWidgetItem *notReached = section(tree, Messages::ReportNotReachedFiles, files.size());
    for (const QString &path : files)
        fileItem(notReached, folder, path, {Messages::ReportNotReached});
}

QString placesOf(const ReportRow &row)
{
    return row.places.isEmpty() ? QString() : Messages::occurrencePlaces(row.places);
}

// The rows of the list that applied nowhere, said as plainly as the files written.
void addRowsWithoutOccurrence(QTreeWidget *tree, const QList<ReportRow> &rows)
{
    if (rows.isEmpty())
        return;
    QTreeWidgetItem *parent = section(tree, Messages::ReportRowsWithoutOccurrence, rows.size());
    // The item gets its parent first, which puts it in the tree, and can then span the columns.
    for (const ReportRow &row : rows)
        (new QTreeWidgetItem(parent, {Messages::rowWithoutOccurrence(row.row, row.search)}))
            ->setFirstColumnSpanned(true);
}

} // namespace

// The report is taken over by value, while boxes and platform are kept as references and must
// outlive the dialog.
RunReportDialog::RunReportDialog(RunReport report, MessageBoxService &boxes, PlatformServices &platform,
                                 QWidget *parent)
    : QDialog(parent), m_report(std::move(report)), m_boxes(boxes), m_platform(platform)
{
    setObjectName(QStringLiteral("RunReportDialog"));
    setWindowTitle(Messages::ReportTitle);
    setAccessibleName(Messages::ReportTitle);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setAccessibleName(QStringLiteral("R\u00e9sum\u00e9 de l'ex\u00e9cution"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_files = new QTreeWidget(this);
    m_files->setObjectName(QStringLiteral("files"));
    m_files->setAccessibleName(QStringLiteral("Fichiers de l'ex\u00e9cution"));
    m_files->setHeaderLabels(Messages::ReportColumns);
    m_files->setRootIsDecorated(true);
    m_files->setUniformRowHeights(true);

    auto *buttons = new QDialogButtonBox(this);
    m_save = buttons->addButton(Messages::SaveReportCsv, QDialogButtonBox::ActionRole);
    m_save->setObjectName(QStringLiteral("saveCsv"));
    m_save->setAccessibleName(Messages::SaveReportCsvTitle);
    m_close = buttons->addButton(Messages::CloseReport, QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setAccessibleName(QStringLiteral("Fermer le rapport"));
    // Enter closes the report instead of opening the save dialog.
    m_close->setDefault(true);
    connect(m_save, &QPushButton::clicked, this, &RunReportDialog::saveCsv);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_files, 1);
    layout->addWidget(buttons);
    resize(760, 480);
    // Comes last, as it writes into the label and the tree created above.
    fill();
}

// Appends to the tree without clearing it, so it is meant to run once for a dialog.
void RunReportDialog::fill()
{
    QString summary =
        Messages::reportSummary(commandName(m_report.command()), QDir::toNativeSeparators(m_report.folder()),
                                int(m_report.written().size()), m_report.count(), m_report.occurrences(),
                                m_report.unchangedFiles(), int(m_report.left().size()), int(m_report.failed().size()));
    // A stopped run and one ended by an error get a second line in the summary; for another end
    // the summary stays as it is.
    if (m_report.end() == RunEnd::Stopped)
        summary += QStringLiteral("\n") + Messages::ReportStopped;
    else if (m_report.end() == RunEnd::Failed)
        summary += QStringLiteral("\n") + Messages::ReportEndedByError;
    m_summary->setText(summary);
    // The label is named for what it is; a screen reader reads its text as its description.
    m_summary->setAccessibleDescription(summary);

    const QString &folder = m_report.folder();
    if (!m_report.failed().isEmpty())
        addWhy(section(m_files, Messages::ReportFailedFiles, m_report.failed().size()), folder, m_report.failed());
    addRowsWithoutOccurrence(m_files, m_report.rowsWithoutOccurrence());
    // Added without a test for emptiness, unlike the other sections, so a run that wrote nothing
    // still says so with a count of 0.
    QTreeWidgetItem *written = section(m_files, Messages::ReportWrittenFiles, m_report.written().size());
    for (const ReportFile &file : m_report.written()) {
        // The two empty texts fill columns 1 and 2, which puts the file's total in column 3, right
        // above the occurrences of its rows.
        QTreeWidgetItem *item = fileItem(written, folder, file.path, {{}, {}, QString::number(file.occurrences())});
        for (const ReportRow &row : file.rows)
            new QTreeWidgetItem(item, {Messages::reportRow(row.row), row.search, row.replacement,
                                       QString::number(row.occurrences), placesOf(row)});
    }
    if (!m_report.left().isEmpty())
        addWhy(section(m_files, Messages::ReportLeftFiles, m_report.left().size()), folder, m_report.left());
    addNotReached(m_files, folder, m_report.notReached());
    // File names need more room than the default width of a section gives them.
    m_files->header()->resizeSection(0, 320);
}

void RunReportDialog::saveCsv()
{
    QString path =
        m_platform.saveFileName(this, Messages::SaveReportCsvTitle,
                                QDir(m_report.folder()).filePath(Messages::ReportCsvFileName), Messages::CsvFilter);
    // An empty path means the user cancelled.
    if (path.isEmpty())
        return;
    // A name typed as "rapport" becomes "rapport.csv", while "rapport.txt" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    // A message comes back when the save failed, and it is shown instead of letting the error
    // leave the button's click handler.
    if (const std::optional<QString> message = errorMessageOf([&] { saveReportCsv(m_report, path); }))
        showErrorReport(m_boxes, *message);
}

/*
 * Shows the runs of the journal as a flat list and signals which one the user wants undone or
 * reported; it does neither itself. A tree row and its run are linked by position alone: m_shown
 * holds the runs in the order of the top-level items. setRuns() replaces both together, and
 * chosenRun(), which the buttons use, depends on that match.
 */
#include "dialogs/HistoryDialog.h"

#include "kinds/ListKinds.h"
#include "messages/Messages.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

HistoryDialog::HistoryDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HistoryDialog"));
    setWindowTitle(Messages::HistoryTitle);
    setAccessibleName(Messages::HistoryTitle);

    m_runs = new QTreeWidget(this);
    m_runs->setObjectName(QStringLiteral("runs"));
    m_runs->setAccessibleName(Messages::HistoryRunsName);
    m_runs->setHeaderLabels(Messages::HistoryColumns);
    m_runs->setRootIsDecorated(false);
    m_runs->setUniformRowHeights(true);
    m_runs->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *buttons = new QDialogButtonBox(this);
    m_undo = buttons->addButton(Messages::HistoryUndo, QDialogButtonBox::ActionRole);
    m_undo->setObjectName(QStringLiteral("undo"));
    m_undo->setAccessibleName(Messages::HistoryUndo);
    m_report = buttons->addButton(Messages::HistoryReport, QDialogButtonBox::ActionRole);
    m_report->setObjectName(QStringLiteral("report"));
    m_report->setAccessibleName(Messages::HistoryReport);
    m_close = buttons->addButton(Messages::CloseReport, QDialogButtonBox::RejectRole);
    m_close->setObjectName(QStringLiteral("close"));
    m_close->setAccessibleName(Messages::CloseHistory);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The run is looked up at the moment of the click, and nothing is emitted when no row is
    // current.
    connect(m_undo, &QPushButton::clicked, this, [this] {
        if (const std::optional<JournalRunInfo> run = chosenRun())
            emit undoRequested(*run);
    });
    connect(m_report, &QPushButton::clicked, this, [this] {
        if (const std::optional<JournalRunInfo> run = chosenRun())
            emit reportRequested(*run);
    });
    // Activating a row, such as by a double click, goes through the button, so it does nothing
    // while the button is disabled.
    connect(m_runs, &QTreeWidget::itemActivated, m_report, &QPushButton::click);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_runs, 1);
    layout->addWidget(buttons);
    resize(900, 420);
}

void HistoryDialog::setRuns(const QList<HistoryRun> &runs)
{
    // Must come before m_shown and the tree change, because chosenRun() reads both.
    const std::optional<JournalRunInfo> chosen = chosenRun();
    m_shown = runs;
    m_runs->clear();
    QTreeWidgetItem *again = nullptr;
    for (const HistoryRun &run : runs) {
        const QString folder = QDir::toNativeSeparators(run.run.folder);
        auto *item = new QTreeWidgetItem(
            m_runs, {QString::number(run.number), Messages::runDate(run.run.started), commandName(run.run.command),
                     folder, run.list, QString::number(run.written), QString::number(run.stillHeld), run.state});
        item->setToolTip(3, folder);
        item->setToolTip(4, run.list);
        // Compared by id, since positions shift: after a new run is put first, the run of row 0
        // stands in row 1.
        if (chosen && chosen->id == run.run.id)
            again = item;
    }
    // When the earlier run is gone the first row is chosen. For an empty list topLevelItem(0) is
    // null, which leaves no current row.
    m_runs->setCurrentItem(again ? again : m_runs->topLevelItem(0));
    for (int column = 0; column < m_runs->columnCount(); ++column)
        m_runs->resizeColumnToContents(column);
    m_undo->setEnabled(!runs.isEmpty());
    m_report->setEnabled(!runs.isEmpty());
}

std::optional<JournalRunInfo> HistoryDialog::chosenRun() const
{
    const int row = m_runs->indexOfTopLevelItem(m_runs->currentItem());
    // The index is -1 when no item is current.
    if (row < 0 || row >= m_shown.size())
        return std::nullopt;
    return m_shown.at(row).run;
}

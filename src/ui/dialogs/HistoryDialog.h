#pragma once
#include "history/History.h"

#include <QDialog>
#include <optional>

class QPushButton;
class QTreeWidget;

// "Historique des exécutions": the runs the journal keeps, the last first (number,
// date, command, folder, list, files written, how many still hold what the run
// wrote, state), and the chosen one taken back or its report shown, as the window
// asks.
class HistoryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HistoryDialog(QWidget *parent = nullptr);

    // Shows runs, the same run chosen again when it is still there.
    void setRuns(const QList<HistoryRun> &runs);

    QTreeWidget *runs() const { return m_runs; }
    QPushButton *undoButton() const { return m_undo; }
    QPushButton *reportButton() const { return m_report; }
    QPushButton *closeButton() const { return m_close; }
    // The run chosen; none when the list is empty.
    std::optional<JournalRunInfo> chosenRun() const;

signals:
    void undoRequested(const JournalRunInfo &run);
    void reportRequested(const JournalRunInfo &run);

private:
    QList<HistoryRun> m_shown;
    QTreeWidget *m_runs = nullptr;
    QPushButton *m_undo = nullptr;
    QPushButton *m_report = nullptr;
    QPushButton *m_close = nullptr;
};

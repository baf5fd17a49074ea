#pragma once
#include "report/RunReport.h"

#include <QDialog>

class MessageBoxService;
class PlatformServices;
class QLabel;
class QPushButton;
class QTreeWidget;

// The report of a run shown to the user: a summary, then the files written with, per
// file, each row applied and its occurrences, the files left as they were and those
// that failed, each with why; the whole saved as CSV on request.
class RunReportDialog : public QDialog
{
    Q_OBJECT

public:
    RunReportDialog(RunReport report, MessageBoxService &boxes, PlatformServices &platform, QWidget *parent = nullptr);

    QLabel *summary() const { return m_summary; }
    QTreeWidget *files() const { return m_files; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *closeButton() const { return m_close; }

    // Asks where, then writes the CSV file; an error goes to the error report.
    void saveCsv();

private:
    void fill();

    RunReport m_report;
    MessageBoxService &m_boxes;
    PlatformServices &m_platform;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_files = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};

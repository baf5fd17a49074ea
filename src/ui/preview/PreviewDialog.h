#pragma once
#include "lists/ListPairs.h"
#include "preview/PreviewTarget.h"
#include "preview/RunPreview.h"
#include "widgets/ScreenFrames.h"

#include <QDialog>
#include <QFont>
#include <QStringList>

class PreviewJob;
struct ListKind;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

// What a preview is asked for: one list over the files of the file list.
struct PreviewRequest
{
    const ListKind *kind = nullptr;
    QString folder;
    QStringList files;
    QList<ListPair> pairs;
    QFont defaultFont; // the formatted view's, for the text list
    // Files of the folder the run would leave before reading them (names that
    // cannot be decoded), and why.
    QList<FailedFile> left = {};
};

// "Aperçu des remplacements": what a run over all files would do, file by file, row by
// row and occurrence by occurrence, computed away from the window's thread; nothing is
// written. Files with nothing to change are counted, not listed. Activating an
// occurrence (double click, Enter) asks the window to show it.
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PreviewDialog(QWidget *parent = nullptr);
    ~PreviewDialog() override;

    // Starts a preview, cancelling one still at work.
    void start(const PreviewRequest &request);
    bool isWorking() const;
    // The last preview, once finished (cancelled or not).
    const RunPreview &result() const { return m_result; }

    QTreeWidget *tree() const { return m_tree; }
    QPushButton *stopButton() const { return m_stop; }

signals:
    void progressed(qsizetype filesSeen);
    void finished();
    void occurrenceActivated(const PreviewTarget &target);

protected:
    void reject() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showResult(const RunPreview &preview, const QString &error);
    void fitSummary();
    QTreeWidgetItem *fileItem(const FilePreview &file);
    void activate(QTreeWidgetItem *item);

    PreviewRequest m_request;
    RunPreview m_result;
    qsizetype m_filesListed = 0; // changed files in the tree, listed as the work found them
    ScreenFrames m_progressFrames;
    PreviewJob *m_job = nullptr;
    QLabel *m_heading = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_summary = nullptr;
    QScrollArea *m_summaryArea = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_close = nullptr;
};

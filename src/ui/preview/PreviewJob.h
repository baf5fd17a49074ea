#pragma once
#include "preview/RunPreview.h"

#include <QMutex>
#include <QObject>
#include <QWaitCondition>
#include <functional>
#include <memory>

class QThread;

// A preview computed on a thread of its own, so that the window stays responsive.
// The work reports after each file and goes on while the window has taken all but
// the last `lead` of those reports; past that it waits. The window takes the files
// found changed with each report, so that it lists them while the work goes on. A cancel stops it after the
// file in progress, at most `lead` files past the last one the window has shown
// (0: right after the file shown). Waiting after every file would cost a switch
// between the two threads per file, as much as the preview of a small file.
class PreviewJob : public QObject
{
    Q_OBJECT

public:
    // The work runs on the job's thread and must touch no widget; it calls the
    // progress it is given after each file and stops when that returns false.
    using Work = std::function<RunPreview(const PreviewProgress &progress)>;

    explicit PreviewJob(Work work, qsizetype lead = 0, QObject *parent = nullptr);
    // Cancels the work and waits for its thread.
    ~PreviewJob() override;

    void start();
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    // The files a report found changed, in the list's order; just before its progressed.
    void changedFilesFound(const QList<FilePreview> &files);
    void progressed(qsizetype filesSeen);
    // On the window's thread, once, whether the work went through or was cancelled;
    // error is the message of an error that ended the work, empty otherwise.
    void finished(const RunPreview &preview, const QString &error);

private:
    bool waitForWindow(const RunPreview &soFar);
    void takeProgress(qsizetype filesSeen, const QList<FilePreview> &changedFound);

    Work m_work;
    const qsizetype m_lead;
    std::unique_ptr<QThread> m_thread;
    RunPreview m_result;
    QString m_error;
    bool m_running = false;

    QMutex m_mutex;
    QWaitCondition m_taken;
    qsizetype m_filesTaken = 0;        // guarded by m_mutex
    qsizetype m_changedHandedOver = 0; // on the job's thread
    bool m_cancelled = false;          // guarded by m_mutex
};

#include "preview/PreviewJob.h"

#include "errors/ErrorMessage.h"
#include "threads/Waiting.h"

#include <QMutexLocker>
#include <QThread>

PreviewJob::PreviewJob(Work work, qsizetype lead, QObject *parent)
    : QObject(parent), m_work(std::move(work)), m_lead(lead)
{}

PreviewJob::~PreviewJob()
{
    cancel();
    if (m_thread)
        m_thread->wait();
}

void PreviewJob::start()
{
    Q_ASSERT(!m_thread);
    m_running = true;
    m_thread.reset(QThread::create([this] {
        // An error escaping a thread would end the program: it goes to the window.
        m_error = errorMessageOf([this] {
                      m_result = m_work([this](const RunPreview &soFar) { return waitForWindow(soFar); });
                  }).value_or(QString());
    }));
    m_thread->setObjectName(QStringLiteral("preview"));
    // Emitted on the job's thread; delivered on the window's once the work has returned.
    connect(m_thread.get(), &QThread::finished, this, [this] {
        m_running = false;
        emit finished(m_result, m_error);
    });
    m_thread->start(QThread::LowPriority);
}

void PreviewJob::cancel()
{
    const QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    m_taken.wakeAll();
}

// On the job's thread, after each file.
bool PreviewJob::waitForWindow(const RunPreview &soFar)
{
    const qsizetype filesSeen = soFar.filesSeen;
    const QList<FilePreview> changedFound = soFar.changed.mid(m_changedHandedOver);
    m_changedHandedOver = soFar.changed.size();
    QMetaObject::invokeMethod(
        this, [this, filesSeen, changedFound] { takeProgress(filesSeen, changedFound); }, Qt::QueuedConnection);
    QMutexLocker lock(&m_mutex);
    while (filesSeen - m_filesTaken > m_lead && !m_cancelled)
        waitOn(m_taken, m_mutex);
    return !m_cancelled;
}

void PreviewJob::takeProgress(qsizetype filesSeen, const QList<FilePreview> &changedFound)
{
    if (!changedFound.isEmpty())
        emit changedFilesFound(changedFound);
    // Whoever listens may cancel here: the work then stops before its next file.
    emit progressed(filesSeen);
    const QMutexLocker lock(&m_mutex);
    m_filesTaken = filesSeen;
    m_taken.wakeAll();
}

#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// A run over a list of files, the one loop of the window's all-files commands
// and of runs without a window. Each file is prepared (read, its list applied,
// the bytes that replace it made) on threads of the run's own, a few files ahead,
// then committed on the calling thread in list order: written, then handed to the
// caller. What is seen is exactly the order of a loop over the files: each file
// written before the caller's step for it, and once the run stops or fails, no
// later file is touched, whether prepared already or not.
//
// A run does each file once and only what it read: a second name of a file it has
// already (a link, a hard link), and a link to a file outside the folder that lists
// it, are left unprepared; a file that no longer holds the bytes it read when its
// turn to be replaced comes (another program wrote it meanwhile) is left as that
// program wrote it.

// A document about to be replaced: where, its bytes as read and those replacing them.
struct DocumentReplacement
{
    QString path;
    QByteArray former;
    QByteArray replacement;
};

// How far the preparation may run ahead of the writes. Memory grows with it.
struct FileRunLimits
{
    // Files prepared or being prepared and not yet committed; at least one.
    int filesAhead = 2;
    // Their sizes on disk together; 0 for no bound. The next file is always allowed.
    qint64 bytesAhead = 0;
    // Threads that prepare files, beside the one that writes.
    int preparers = 1;
};

enum class FileRunEnd { Complete, Stopped };

// One file on its way through a run: its bytes as read and what replaces them.
// What a command makes of the file (its list applied, a preview) rides in a subclass.
struct RunFile
{
    virtual ~RunFile() = default;
    QString path;
    QByteArray bytes;                   // as read
    std::optional<QByteArray> newBytes; // what replaces them; none: the file is left as it is
    // Why the file is left as it is on purpose, when it is (a file that is no document,
    // one another program changed during the run); empty otherwise.
    QString leftReason;
};

// What a command gives a run.
struct FileRunSteps
{
    // On a thread of the run, a few files ahead: reads the file, applies the list.
    // Touches no widget and nothing shared without a lock. An error it throws ends
    // the run when the run comes to this file, after the files before it.
    std::function<std::unique_ptr<RunFile>(const QString &path)> prepare;
    // On the calling thread, when the run comes to the file at index, before it is
    // written. None when empty.
    std::function<void(qsizetype index)> reached;
    // On the calling thread, in list order, once the file is prepared and just before
    // it is written (or left as it is): a write that fails finds the caller showing
    // the file it ended on. None when empty.
    std::function<void(RunFile &file)> writing;
    // On the calling thread, in list order, once the file was written (or left as
    // it was): what the caller does with it. False stops the run after this file.
    // None when empty: the run goes through every file.
    std::function<bool(RunFile &file)> committed;
    // On the calling thread, in list order, after reached, for a file the run leaves
    // without preparing it, and why (a second name of a file of the run, a link to a
    // file outside its folder): no other step sees it. None when empty.
    std::function<void(const QString &path, const QString &reason)> left;
    // On the run's writing thread, for each batch of documents before any of them
    // is replaced (a journal keeps their former bytes here, with one sync for the
    // batch). Some may not be replaced in the end: a run stopped or failed before
    // them. An error it throws ends the run at the first of them. None when empty.
    std::function<void(const QList<DocumentReplacement> &batch)> beforeReplacing;
};

// Runs steps over files; Stopped when committed said so. The first error of a
// preparation, a write or a step ends the run and is thrown here, the files
// before it done.
FileRunEnd runOverFiles(const QStringList &files, const FileRunSteps &steps, const FileRunLimits &limits = {});

#pragma once
#include "lists/ListPairs.h"
#include "replace/ApplyPairs.h"
#include "report/DocumentCommand.h"
#include "report/FailedFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a command that writes documents did: the files it wrote, per file the rows
// of the list that applied and how many occurrences each replaced, the files it
// left as they were (with why) and those that failed (with the error).

struct ReportRow
{
    qsizetype row = 0; // in the list, from 0
    QString search;    // as looked for: a code key's wildcard resolved against this file
    QString replacement;
    int occurrences = 0;
};

struct ReportFile
{
    QString path;
    QList<ReportRow> rows; // the rows applied, in the list's order; none for a file only saved or restored

    int occurrences() const;
};

// Each file as "name : why", as the window's boxes list them.
QStringList namesWithReasons(const QList<FailedFile> &files);

// How a run ended.
enum class RunEnd { Complete, Stopped, Failed };

class RunReport
{
public:
    RunReport(DocumentCommand command, QString folder);

    // A file written after pairs gave result.
    void addWritten(const QString &path, const QList<ListPair> &pairs, const PairsResult &result);
    // A file written without a list: restored by an undo, saved from a view.
    void addWritten(const QString &path);
    // A file looked at and not written, because nothing in it was to change.
    void addUnchanged() { ++m_unchanged; }
    // A file left as it is on purpose, and why (an undo leaves a document changed since).
    void addLeft(const QString &path, const QString &reason);
    void addFailed(const QString &path, const QString &reason);
    void setEnd(RunEnd end) { m_end = end; }

    const DocumentCommand &command() const { return m_command; }
    const QString &folder() const { return m_folder; }
    const QList<ReportFile> &written() const { return m_written; }
    int unchangedFiles() const { return m_unchanged; }
    const QList<FailedFile> &left() const { return m_left; }
    const QList<FailedFile> &failed() const { return m_failed; }
    RunEnd end() const { return m_end; }

    // The all-files runs' count: rows applied, once per file.
    int count() const;
    int occurrences() const;

private:
    DocumentCommand m_command;
    QString m_folder;
    QList<ReportFile> m_written;
    int m_unchanged = 0;
    QList<FailedFile> m_left;
    QList<FailedFile> m_failed;
    RunEnd m_end = RunEnd::Complete;
};

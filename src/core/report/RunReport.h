#pragma once
#include "lists/ListPairs.h"
#include "replace/ApplyPairs.h"
#include "report/DocumentCommand.h"
#include "report/FailedFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// What a command that writes documents did: the files it wrote, per file the rows
// of the list that applied and how many occurrences each replaced, the files it
// left as they were (with why), those that failed (with the error) and those a run
// stopped or failed before reaching.

// Where a row's occurrences in a file stood: a story's name (storyName) and how many.
using OccurrencePlaces = QList<std::pair<QString, int>>;

struct ReportRow
{
    qsizetype row = 0; // in the list, from 0
    QString search;    // as looked for: a code key's wildcard resolved against this file
    QString replacement;
    int occurrences = 0;
    OccurrencePlaces places; // in reading order; none for the code list, whose text has no stories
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

    // The list a run over files applies, each row looked for in every file.
    void setList(const QList<ListPair> &pairs);
    // A file written after pairs (the command's list) gave result, a result for each
    // row looked for.
    void addWritten(const QString &path, const QList<ListPair> &pairs, const PairsResult &result);
    // A file written without a list: restored by an undo, saved from a view.
    void addWritten(const QString &path);
    // A file written as a report read back lists it.
    void addWritten(ReportFile file);
    // Files looked at and not written, because nothing in them was to change.
    void addUnchanged(int files = 1) { m_unchanged += files; }
    // A file left as it is on purpose, and why (an undo leaves a document changed since).
    void addLeft(const QString &path, const QString &reason);
    void addFailed(const QString &path, const QString &reason);
    // A file of the run that it never reached: it stopped or failed before.
    void addNotReached(const QString &path) { m_notReached.append(path); }
    void setEnd(RunEnd end) { m_end = end; }

    const DocumentCommand &command() const { return m_command; }
    const QString &folder() const { return m_folder; }
    const QList<ReportFile> &written() const { return m_written; }
    int unchangedFiles() const { return m_unchanged; }
    const QList<FailedFile> &left() const { return m_left; }
    const QList<FailedFile> &failed() const { return m_failed; }
    const QStringList &notReached() const { return m_notReached; }
    RunEnd end() const { return m_end; }

    // The rows of the list looked for and applied in no file written, in the list's
    // order, as written in the list.
    QList<ReportRow> rowsWithoutOccurrence() const;
    // The list's rows the command looked for, as the report keeps them.
    QList<ListPair> rowsLookedFor() const { return m_list.mid(0, qMin(m_rowsLookedFor, m_list.size())); }

    // The all-files runs' count: rows applied, once per file.
    int count() const;
    int occurrences() const;

private:
    DocumentCommand m_command;
    QString m_folder;
    QList<ListPair> m_list;
    qsizetype m_rowsLookedFor = 0; // the list's first rows, those the command looked for
    QList<ReportFile> m_written;
    int m_unchanged = 0;
    QList<FailedFile> m_left;
    QList<FailedFile> m_failed;
    QStringList m_notReached;
    RunEnd m_end = RunEnd::Complete;
};

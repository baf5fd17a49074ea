#pragma once
#include "lists/ListPairs.h"
#include "report/FailedFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QFont;
struct ListKind;

// What an all-files run would do, found without writing anything: each file is
// prepared exactly as the run prepares it (the same reading, the same routine
// applying the list), and the replacements that routine reports are shown in the
// text the file will hold.

// One occurrence a row would replace.
struct PreviewOccurrence
{
    // Where it stands in the file as the views show it before the run: the code
    // view's text (lines ending in CR LF) or the formatted view's positions (a
    // paragraph break counts one). An occurrence inside text that an earlier row
    // put in covers what that row replaced.
    qsizetype start = 0;
    qsizetype length = 0;
    QString found;       // the text replaced
    QString before;      // a few words before it, as the file will read
    QString replacement; // what will stand in its place
    QString after;       // a few words after it
    QString story;       // the story it stands in, named (storyName); empty in the code view's text
};

// A row that would apply to a file.
struct PreviewRow
{
    qsizetype row = 0; // in the list, from 0
    QString search;    // as looked for: a code key's wildcard resolved against this file
    QString replacement;
    int occurrences = 0;
    // The first occurrences, in the file's order; all of them unless a limit left some out.
    QList<PreviewOccurrence> listed;
};

// One file the run would change.
struct FilePreview
{
    QString path;
    QList<PreviewRow> rows; // the rows that would apply, in the list's order
    QString leftReason;     // not empty: the run would leave the file as it is, and why

    // What the run counts for this file: the rows applied.
    int appliedRows() const { return int(rows.size()); }
    int occurrences() const;
};

// Occurrences listed per row and file by default; the counts are always whole.
inline constexpr int DefaultListedPerRow = 100;
inline constexpr int AllListed = -1;

// What a list of that kind would do to one file, prepared as its run prepares it
// (defaultFont: the formatted view's). Throws AppError as the run would stop at the
// file: one that cannot be read, or a code file whose text would hold a character
// that its bytes cannot. A file where no row applies, or that the run would leave
// as it is, gives no rows.
FilePreview previewFile(const ListKind &kind, const QString &path, const QList<ListPair> &pairs,
                        const QFont &defaultFont, int listedPerRow = DefaultListedPerRow);

// What a run over files would do.
struct RunPreview
{
    QList<FilePreview> changed; // files where a row applies, in the list's order
    int unchangedFiles = 0;     // files where no row applies: counted, not listed
    QList<FailedFile> left;     // files the run would leave as they are, and why
    QList<FailedFile> failed;   // files at which the run would stop, and why
    // The rows of the list that apply in no file seen, in the list's order: none of their
    // occurrences, as looked for in the list.
    QList<PreviewRow> withoutOccurrence;
    qsizetype filesSeen = 0; // less than the files given when the preview was cancelled
    bool cancelled = false;

    // The count the run's final box gives: rows applied, once per file.
    int count() const;
    int occurrences() const;
};

// Called after each file with the preview so far (its files seen, the changed files
// found); false cancels the preview.
using PreviewProgress = std::function<bool(const RunPreview &soFar)>;

// What a run of a list of that kind over files would do. A file that fails is listed
// and the preview goes on with the next.
RunPreview previewRun(const ListKind &kind, const QStringList &files, const QList<ListPair> &pairs,
                      const QFont &defaultFont, const PreviewProgress &progress = {},
                      int listedPerRow = DefaultListedPerRow);

#pragma once
#include "files/FileMask.h"
#include "journal/Journal.h"
#include "kinds/CodeList.h"
#include "lists/ListPairs.h"
#include "preview/RunPreview.h"
#include "report/RunReport.h"

#include <QString>
#include <QStringList>
#include <functional>

// An all-files run over a folder without a window (the command line): the files the
// mask lists, the list of a list file, the same preparation, journal and counts as
// the window's all-files commands.

struct FolderRunRequest
{
    const ListKind *kind = &codeListKind();
    QString folder;
    QString mask = QStringLiteral("*.rtf");
    QString listFile; // empty: the program's own list file, the one the window uses
    bool backup = false;
};

// The list file the run applies.
QString listFileOf(const FolderRunRequest &request);
// The rows of the run's list, as the window applies them. Throws AppError when the
// list file cannot be read, holds a refused key, or has no row.
QList<ListPair> pairsOf(const FolderRunRequest &request);
// The files of the run, as the window's file list shows them, by absolute paths
// (those whose names cannot be decoded named apart). Throws AppError when the folder
// does not exist or cannot be read.
FolderListing filesOf(const FolderRunRequest &request);

struct FolderRunEvents
{
    // Before the file at index (from 0) of total is prepared; none when empty.
    std::function<void(qsizetype index, qsizetype total, const QString &path)> reached;
    // Once a file was written; none when empty.
    std::function<void(const ReportFile &file)> written;
    // Once a file was left as it is, and why; none when empty.
    std::function<void(const FailedFile &file)> left;
};

// Copies the files to the folder's backup folder first when asked, then applies the
// list to each file in turn, each document's former bytes in the journal before it
// is written. Throws AppError at the first error: the files before it stay written
// (and in the journal); a backup that fails stops the run before any document is
// touched. The report of the run, which its command names.
RunReport runOverFolder(const FolderRunRequest &request, const Journal &journal, const FolderRunEvents &events = {});

// What runOverFolder would do, without writing anything.
RunPreview previewFolder(const FolderRunRequest &request, const PreviewProgress &progress = {});

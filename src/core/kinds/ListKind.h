#pragma once
#include "lists/ListPairs.h"
#include "replace/PreparedFile.h"
#include "report/DocumentCommand.h"
#include "run/FileRun.h"

#include <QList>
#include <QString>
#include <memory>

class QFont;
class ReplacementList;

// What differs between the lists the tool applies to its files, said once per kind
// (kinds/CodeList, kinds/TextList): the window, the preview, the command line, the
// journal and the report take a list kind and ask it. A new kind is one more of
// these, listed in listKinds(), and its tab in the window.
struct ListKind
{
    // Its name on the command line (--run code) and in the keys of its commands in the journal.
    QString name;
    // Its list file, in the program's data folder.
    QString listFileName;
    // What "|" stands for in its keys and values: the line break of the text it applies to.
    QString lineBreak;
    // Its texts, from messages/Messages.h: how the window and the preview name its
    // list, what its commands replace in ("le code"), the question before its purge.
    QString listName;
    QString replacedIn;
    QString purgeQuestion;
    // How far a run's preparation may run ahead of its writes.
    FileRunLimits runLimits;
    // Whether a run writes a file where no row applied (the formatted text writes every file).
    bool writesUnchangedFiles = false;
    // Applies pairs to a file's bytes, with the new bytes whether a row applied or
    // not; defaultFont is the formatted view's. Throws AppError.
    std::unique_ptr<PreparedFile> (*prepareFile)(const QString &path, QByteArray bytes, const QList<ListPair> &pairs,
                                                 const QFont &defaultFont) = nullptr;

    // The rows of list ready to apply.
    QList<ListPair> pairsOf(const ReplacementList &list) const { return listPairs(list, lineBreak); }
    // One file prepared as a run prepares it: no new bytes for a file where no row
    // applied, unless the kind writes those too, nor for a file that is no document
    // (left as it is, and why). Throws AppError when the file cannot be read (or is
    // too large to be) or its new text cannot be written.
    std::unique_ptr<PreparedFile> prepare(const QString &path, const QList<ListPair> &pairs,
                                          const QFont &defaultFont) const;
    DocumentCommand allFilesCommand() const { return {DocumentCommand::Action::AllFiles, name}; }
    DocumentCommand openFileCommand() const { return {DocumentCommand::Action::OpenFile, name}; }
};

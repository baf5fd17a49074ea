#pragma once
#include "journal/Journal.h"
#include "report/RunReport.h"
#include "run/FileRun.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// A command that writes documents, as the undo and the report of the last run see
// it: the former bytes of each document go to the journal before it is touched,
// and its report gathers what the command did. The journal's run begins with the
// first document kept, so that a command that writes nothing (cancelled, nothing
// matched) leaves the journal as it was.
class RecordedCommand
{
public:
    // folder: the documents' folder, the report's file names relative to it; list: the
    // list the command applies, as the history names it (none for the save).
    RecordedCommand(const Journal &journal, DocumentCommand command, const QString &folder, const QString &list = {});
    // A command that ends on an error keeps its report too, with the run as it stands.
    ~RecordedCommand();
    RecordedCommand(const RecordedCommand &) = delete;
    RecordedCommand &operator=(const RecordedCommand &) = delete;

    // Keeps the former bytes of documents about to be replaced. Throws AppError when
    // the journal cannot be written: none of these documents may then be touched.
    // May be called from another thread than the calls below.
    void keepFormerBytes(const QList<FormerContent> &documents);
    // The run engine's hook before a batch of documents is replaced: their former
    // bytes kept in one journal entry with the fingerprint of the bytes replacing
    // them (those already holding them need none). Called on the run's writing thread.
    void beforeReplacing(const QList<DocumentReplacement> &batch);
    // After a document was written with bytes.
    void recordWritten(const QString &path, const QByteArray &bytes);
    // One document written through the journal: what it holds on disk kept (nothing
    // for a file that is not there or already holds bytes: nothing to take back), then bytes
    // written whole, then noted. Throws AppError, the document untouched when the
    // journal could not be written.
    void writeDocument(const QString &path, const QByteArray &bytes);

    // Runs steps over files as this command, whose files are PreparedFile of pairs:
    // each batch goes to the journal before any of it is replaced, each file
    // committed goes to the report (the rows it applied, unchanged, or left as it
    // is and why) before the steps' own committed, as does each file the run leaves
    // unprepared. A stopped run is reported as stopped, one that fails as failed on
    // the file it ended on; the files it never reached are reported as such.
    FileRunEnd runOverFiles(const QStringList &files, FileRunSteps steps, const FileRunLimits &limits,
                            const QList<ListPair> &pairs);

    RunReport &report() { return m_report; }
    // Keeps the report in the journal and ends the journal's run. Throws AppError when
    // the journal cannot be written.
    void end();

private:
    void keepReport();

    const Journal &m_journal;
    QString m_list;
    std::optional<JournalRun> m_run;
    QMutex m_mutex; // the run begins once, whichever thread comes first
    RunReport m_report;
    bool m_ended = false;
};

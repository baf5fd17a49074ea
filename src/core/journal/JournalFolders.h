#pragma once
#include <QString>
#include <QStringList>

// Where the journal keeps what, in its folder:
//   index.json              the runs in order (JournalIndex)
//   <run id>/run.json       what the index says of the run, so that a lost index can be made again
//   <run id>/000001.entry   the run's entries, in order (JournalEntry)
//   <run id>/report.json    the run's report, once it ended
//   <run id>/running.lock   held while the run goes on
// and what it set aside, never read again, for the user to look at: "<name>.abime-<time>".

QString runFolderOf(const QString &journalFolder, const QString &id);
QString entryName(int number);
bool isEntryName(const QString &name);
bool isRunId(const QString &name);
// A run folder's entries, in order.
QStringList entriesOf(const QString &runFolder);
// The run folders of the journal, by id.
QStringList runIdsOf(const QString &journalFolder);
// What a file or folder of the journal is renamed to when it is set aside.
QString setAsideName(const QString &path);

inline const QString RunFileName = QStringLiteral("run.json");
inline const QString ReportFileName = QStringLiteral("report.json");
inline const QString RunningLockName = QStringLiteral("running.lock");

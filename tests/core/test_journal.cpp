// The undo journal and the undo: former bytes kept before documents are replaced,
// runs taken back byte for byte (a document changed since, by hand or by a later run,
// left as it is and named), any run of the history taken back, an undo taken back in
// turn, the journal's limits, a journal that cannot be written stopping the command
// before a document is touched, a program stopped at any point of a run or of an undo
// leaving what the next undo finishes, damage that blocks nothing, paths that hold
// from any working folder, and a journal that is its user's alone.
#include "ErrorText.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "WithoutFileOverride.h"
#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "history/History.h"
#include "journal/ContentHash.h"
#include "journal/Journal.h"
#include "journal/JournalFolders.h"
#include "journal/RecordedCommand.h"
#include "journal/Undo.h"
#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "messages/Messages.h"
#include "replace/PreparedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Writes = QList<std::pair<QString, QByteArray>>;

// What a command does through the journal for one batch: the former bytes kept (with
// the fingerprint of what will be written, when planned), then each document
// written and what it now holds noted.
void writeThrough(JournalRun &run, const Writes &writes, bool planned = true)
{
    QList<FormerContent> batch;
    for (const auto &[path, bytes] : writes)
        batch.append({path, readBytes(path), planned ? contentHash(bytes) : QByteArray()});
    run.keepFormerBytes(batch);
    for (const auto &[path, bytes] : writes) {
        writeFileAtomically(path, bytes);
        run.recordWritten(path, contentHash(bytes));
    }
}

QStringList namesOf(const QList<FailedFile> &files)
{
    QStringList names;
    for (const FailedFile &file : files)
        names.append(QFileInfo(file.path).fileName() + u':' + file.reason);
    return names;
}

QStringList namesOf(const QList<ReportFile> &files)
{
    QStringList names;
    for (const ReportFile &file : files)
        names.append(QFileInfo(file.path).fileName());
    return names;
}

QStringList runFolders(const QString &journalFolder)
{
    return QDir(journalFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Bytes no text conversion would keep: line ends of both kinds, a NUL, high bytes.
QByteArray formerOf(char name)
{
    return QByteArray("{\\rtf1 ") + name + QByteArray("\r\n\\par\n\0\xff\x80}", 12);
}

// A template folder of documents and a journal beside it.
class Workplace
{
public:
    Workplace()
    {
        QDir(m_root.path()).mkpath(QStringLiteral("docs"));
        for (char name : {'a', 'b', 'c', 'd'})
            writeBytes(doc(name), formerOf(name));
    }
    QString doc(char name) const { return m_root.filePath(QStringLiteral("docs/%1.rtf").arg(QLatin1Char(name))); }
    QString docs() const { return m_root.filePath(QStringLiteral("docs")); }
    QString journalFolder() const { return m_root.filePath(QStringLiteral("journal")); }
    QString root() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
};

enum class Crash { AfterStart, AfterEntry, AfterWritesPlanned, AfterWritesNotPlanned, InSecondEntry };

enum class Damage { TruncatedEntry, GarbageEntry, MissingIndex, TruncatedIndex, RunFileLost, ReadOnlyJournal };

// A run of its own over writes, ended.
QString recordRun(const Journal &journal, const QString &folder, const QList<Writes> &batches,
                  const DocumentCommand &command = codeListKind().allFilesCommand())
{
    JournalRun run(journal, command, folder);
    for (const Writes &batch : batches)
        writeThrough(run, batch);
    run.end();
    return run.info().id;
}

JournalRunInfo runNamed(const Journal &journal, const QString &id)
{
    for (const JournalRunInfo &run : journal.runs()) {
        if (run.id == id)
            return run;
    }
    return {};
}

// Runs work in a child process, which the test expects to be killed outright (it
// kills itself, as a kill -9 from outside would).
bool killedIn(const std::function<void()> &work)
{
    const pid_t child = fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {
            _exit(2);
        }
        _exit(0);
    }
    int status = -1;
    return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

mode_t modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A file of a run prepared without a list kind: its bytes with "+" after them.
struct Appended : PreparedFile
{
    QString textAfter() const override { return {}; }
};

} // namespace

Q_DECLARE_METATYPE(Crash)
Q_DECLARE_METATYPE(Damage)

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void recordedRun();
    void undoAndTakeBackTheUndo();
    void twoRunsThenTwoUndos();
    void olderRunTakenBack();
    void pathsHoldFromAnyFolder();
    void emptyRunHidesNothing();
    void limits_data();
    void limits();
    void journalNotWritable_data();
    void journalNotWritable();
    void fullDiskPartWay();
    void programStopped_data();
    void programStopped();
    void killedUndo_data();
    void killedUndo();
    void damagedJournals_data();
    void damagedJournals();
    void countAfterStop();
    void reportKept_data();
    void reportKept();
    void privateToItsUser();
    void runStillGoing();
    void commandKeys_data();
    void commandKeys();
};

// A run as the journal keeps it: each document once, with its bytes from before the
// run and the fingerprint of what the run wrote last.
void TestJournal::recordedRun()
{
    Workplace place;
    const Journal journal(place.journalFolder());
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    {
        JournalRun run(journal, codeListKind().allFilesCommand(), place.docs());
        writeThrough(run, {{place.doc('a'), "A1"}, {place.doc('b'), "B1"}}, false);
        writeThrough(run, {{place.doc('a'), "A2"}, {place.doc('c'), "C1"}}, false);
        run.end();
    }
    const QList<JournalRunInfo> runs = journal.runs();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.at(0).command, codeListKind().allFilesCommand());
    QCOMPARE(runs.at(0).folder, place.docs());
    QVERIFY(runs.at(0).ended);
    QVERIFY(runs.at(0).started >= before && runs.at(0).started <= QDateTime::currentDateTimeUtc());
    QVERIFY(journal.isSettled(runs.at(0)));

    const QList<JournalFile> files = journal.filesOf(runs.at(0)).files;
    QCOMPARE(files.size(), 3);
    const QList<std::tuple<char, QByteArray>> expected = {{'a', "A2"}, {'b', "B1"}, {'c', "C1"}};
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto &[name, written] = expected.at(i);
        QCOMPARE(files.at(i).path, place.doc(name));
        QCOMPARE(files.at(i).formerBytes, formerOf(name));
        QCOMPARE(files.at(i).writtenHash, contentHash(written));
    }
    // Its entries and what the index says of it, and nothing else: no lock, no temporary file.
    const QString runFolder = QDir(place.journalFolder()).filePath(runs.at(0).id);
    QCOMPARE(QDir(runFolder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"000001.entry", "000002.entry", "000003.entry", "run.json"}));
}

// Undo takes back byte for byte what is still as the run left it, names and leaves a
// document changed or removed since, and is a run itself: taken back from the
// history, it writes again what the run wrote.
void TestJournal::undoAndTakeBackTheUndo()
{
    Workplace place;
    const Journal journal(place.journalFolder());
    {
        JournalRun run(journal, textListKind().allFilesCommand(), place.docs());
        writeThrough(run, {{place.doc('a'), "A1"}, {place.doc('b'), "B1"}, {place.doc('c'), "C1"}});
        // Kept, then not written: the command stopped on an error first.
        run.keepFormerBytes({{place.doc('d'), readBytes(place.doc('d'))}});
        run.end();
    }
    writeBytes(place.doc('b'), "B edited by hand");
    QVERIFY(QFile::remove(place.doc('c')));

    const UndoOutcome undo = undoLastRun(journal);
    QCOMPARE(undo.undone.command, textListKind().allFilesCommand());
    QCOMPARE(undo.report.command(), DocumentCommand::undo());
    QCOMPARE(undo.report.folder(), place.docs());
    QCOMPARE(namesOf(undo.report.written()), QStringList{"a.rtf"});
    QCOMPARE(namesOf(undo.report.left()),
             (QStringList{"b.rtf:" + Messages::ChangedSinceRun, "c.rtf:" + Messages::MissingSinceRun}));
    QVERIFY(undo.report.failed().isEmpty());
    QCOMPARE(undo.report.unchangedFiles(), 1);
    QCOMPARE(readBytes(place.doc('a')), formerOf('a'));
    QCOMPARE(readBytes(place.doc('b')), QByteArray("B edited by hand"));
    QVERIFY(!QFileInfo::exists(place.doc('c')));
    QCOMPARE(readBytes(place.doc('d')), formerOf('d'));
    QCOMPARE(journal.runs().size(), 2);
    const JournalRunInfo undoRunInfo = journal.runs().constLast();
    QCOMPARE(undoRunInfo.command, DocumentCommand::undo());
    QCOMPARE(undoRunInfo.undoes, undo.undone.id);
    // The run is taken back: nothing is left for the last undo.
    QCOMPARE(errorTextOf([&] { undoLastRun(journal); }), Messages::NothingToUndo);

    // The undo, taken back from the history (number 1, the last), writes the run's bytes again.
    QCOMPARE(historyRun(journal, 1).id, undoRunInfo.id);
    const UndoOutcome redo = undoRun(journal, runToUndo(journal, historyRun(journal, 1)));
    QCOMPARE(redo.undone.id, undoRunInfo.id);
    QCOMPARE(namesOf(redo.report.written()), QStringList{"a.rtf"});
    QCOMPARE(readBytes(place.doc('a')), QByteArray("A1"));

    // The undo taken back, the run holds again: the last undo takes it back.
    QCOMPARE(undoLastRun(journal).undone.id, undo.undone.id);
    QCOMPARE(readBytes(place.doc('a')), formerOf('a'));
    QCOMPARE(journal.runs().size(), 4);
}

// Two runs, then two undos: the documents are as before both runs.
void TestJournal::twoRunsThenTwoUndos()
{
    Workplace place;
    const Journal journal(place.journalFolder());
    recordRun(journal, place.docs(), {{{place.doc('a'), "A1"}, {place.doc('b'), "B1"}}});
    recordRun(journal, place.docs(), {{{place.doc('b'), "B2"}, {place.doc('c'), "C2"}}});
    QCOMPARE(namesOf(undoLastRun(journal).report.written()), (QStringList{"b.rtf", "c.rtf"}));
    QCOMPARE(readBytes(place.doc('b')), QByteArray("B1"));
    QCOMPARE(namesOf(undoLastRun(journal).report.written()), (QStringList{"a.rtf", "b.rtf"}));
    for (char name : {'a', 'b', 'c', 'd'})
        QCOMPARE(readBytes(place.doc(name)), formerOf(name));
    QCOMPARE(errorTextOf([&] { undoLastRun(journal); }), Messages::NothingToUndo);
}

// The third-last run taken back after two later runs: what it alone wrote comes back
// byte for byte; a document a later run changed is named with that run and left.
void TestJournal::olderRunTakenBack()
{
    Workplace place;
    const Journal journal(place.journalFolder());
    recordRun(journal, place.docs(), {{{place.doc('a'), "A1"}, {place.doc('b'), "B1"}, {place.doc('c'), "C1"}}});
    const QString second = recordRun(journal, place.docs(), {{{place.doc('b'), "B2"}}});
    recordRun(journal, place.docs(), {{{place.doc('d'), "D3"}}});

    const QList<HistoryRun> history = journalHistory(journal);
    QCOMPARE(history.size(), 3);
    QCOMPARE(history.at(2).number, 3);
    QCOMPARE(history.at(2).written, 3);
    QCOMPARE(history.at(2).stillHeld, 2);
    QCOMPARE(history.at(0).stillHeld, 1);

    const RunToUndo planned = runToUndo(journal, historyRun(journal, 3));
    QCOMPARE(planned.files, 2);
    const UndoOutcome undo = undoRun(journal, planned);
    QCOMPARE(namesOf(undo.report.written()), (QStringList{"a.rtf", "c.rtf"}));
    QCOMPARE(namesOf(undo.report.left()),
             QStringList{"b.rtf:" + Messages::changedByLaterRun(runNamed(journal, second).started)});
    QCOMPARE(readBytes(place.doc('a')), formerOf('a'));
    QCOMPARE(readBytes(place.doc('b')), QByteArray("B2"));
    QCOMPARE(readBytes(place.doc('c')), formerOf('c'));
    QCOMPARE(readBytes(place.doc('d')), QByteArray("D3"));
    // The last run is still the one the last undo takes back.
    QCOMPARE(undoLastRun(journal).report.written().size(), 1);
    QCOMPARE(readBytes(place.doc('d')), formerOf('d'));
}

// A run given relative paths (a folder typed relative to the working folder, a link
// to the folder) keeps absolute, resolved paths: an undo from another working folder,
// one that holds documents of the same names, takes back the run's own documents.
void TestJournal::pathsHoldFromAnyFolder()
{
    Workplace place;
    const Journal journal(place.journalFolder());
    const QString elsewhere = QDir(place.root()).filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/docs")));
    writeBytes(elsewhere + QStringLiteral("/docs/a.rtf"), "another a");
    QVERIFY(QFile::link(place.docs(), QDir(place.root()).filePath(QStringLiteral("link"))));
    const QString former = QDir::currentPath();
    QVERIFY(QDir::setCurrent(place.root()));
    {
        JournalRun run(journal, codeListKind().allFilesCommand(), QStringLiteral("docs"));
        writeThrough(run, {{QStringLiteral("docs/a.rtf"), "A1"}, {QStringLiteral("link/b.rtf"), "B1"}});
        run.end();
    }
    const JournalRunInfo recorded = journal.runs().constLast();
    QCOMPARE(recorded.folder, QFileInfo(place.docs()).canonicalFilePath());
    QStringList paths;
    for (const JournalFile &file : journal.filesOf(recorded).files)
        paths.append(file.path);
    QCOMPARE(paths, (QStringList{QFileInfo(place.doc('a')).canonicalFilePath(),
                                 QFileInfo(place.doc('b')).canonicalFilePath()}));

    QVERIFY(QDir::setCurrent(elsewhere));
    const UndoOutcome undo = undoLastRun(journal);
    QVERIFY(QDir::setCurrent(former));
    QCOMPARE(undo.report.written().size(), 2);
    QCOMPARE(readBytes(place.doc('a')), formerOf('a'));
    QCOMPARE(readBytes(place.doc('b')), formerOf('b'));
    QCOMPARE(readBytes(elsewhere + QStringLiteral("/docs/a.rtf")), QByteArray("another a"));
}

// A run that kept nothing (nothing matched) leaves the journal as it was: the undo
// still takes back the run before it.
void TestJournal::emptyRunHidesNothing()
{
    Workplace place;
    const Journal journal(place.journalFolder());
    {
        JournalRun run(journal, codeListKind().allFilesCommand(), place.docs());
        writeThrough(run, {{place.doc('a'), "A1"}});
        run.end();
    }
    const QList<JournalRunInfo> before = journal.runs();
    {
        JournalRun run(journal, codeListKind().allFilesCommand(), place.docs());
        run.end();
    }
    QCOMPARE(journal.runs().size(), before.size());
    QCOMPARE(journal.runs().constLast().id, before.constLast().id);
    QCOMPARE(runFolders(place.journalFolder()), QStringList{before.constLast().id});
    QCOMPARE(undoLastRun(journal).undone.id, before.constLast().id);
    QCOMPARE(readBytes(place.doc('a')), formerOf('a'));

    const Journal empty(QDir(place.root()).filePath(QStringLiteral("never")));
    QCOMPARE(errorTextOf([&] { undoLastRun(empty); }), Messages::NothingToUndo);
}

// The oldest runs go first: past the number of runs kept, then past the size cap; the
// last run stays whole even when it alone is larger than the cap.
void TestJournal::limits_data()
{
    QTest::addColumn<int>("runsKept");
    QTest::addColumn<double>("capInRuns"); // the size cap, in the size of one run; 0: the default cap
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("kept");

    QTest::newRow("number of runs") << 3 << 0.0 << 5 << 3;
    QTest::newRow("size cap") << 20 << 2.5 << 4 << 2;
    QTest::newRow("last run over the cap") << 20 << 0.1 << 3 << 1;
    QTest::newRow("within both") << 20 << 0.0 << 4 << 4;
}

void TestJournal::limits()
{
    QFETCH(int, runsKept);
    QFETCH(double, capInRuns);
    QFETCH(int, runs);
    QFETCH(int, kept);

    Workplace place;
    writeBytes(place.doc('a'), QByteArray(1000, 'x'));
    const auto oneRun = [&](const Journal &journal, int i) {
        JournalRun run(journal, DocumentCommand::save(), place.docs());
        writeThrough(run, {{place.doc('a'), QByteArray(1000, char('a' + i))}});
        run.end();
        return journal.runs().constLast().id;
    };
    // What one such run takes in a journal of its own.
    const Journal probe(QDir(place.root()).filePath(QStringLiteral("probe")));
    qint64 runSize = 0;
    for (const QFileInfo &file :
         QDir(QDir(probe.folder()).filePath(oneRun(probe, 0))).entryInfoList(QDir::Files | QDir::Hidden))
        runSize += file.size();

    const Journal journal(place.journalFolder(), capInRuns > 0 ? qint64(capInRuns * runSize) : Journal::DefaultSizeCap,
                          runsKept);
    QStringList ids;
    for (int i = 0; i < runs; ++i)
        ids.append(oneRun(journal, i));
    QStringList left;
    for (const JournalRunInfo &run : journal.runs())
        left.append(run.id);
    QCOMPARE(left, ids.mid(runs - kept));
    QCOMPARE(runFolders(place.journalFolder()), left);
    QCOMPARE(journal.filesOf(journal.runs().constLast()).files.at(0).formerBytes,
             QByteArray(1000, char('a' + runs - 2)));
}

// A journal that cannot be written stops the command before a document is touched,
// with a message that names the journal's folder.
void TestJournal::journalNotWritable_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("read-only data folder") << "read-only";
    QTest::newRow("data folder cannot be made") << "no folder";
    QTest::newRow("full disk") << "full";
}

void TestJournal::journalNotWritable()
{
    QFETCH(QString, situation);
    Workplace place;
    QString journalFolder = place.journalFolder();
    const Journal before(journalFolder);
    // What the undo keeps before writing back: more than a full disk takes.
    const QByteArray written(8192, 'A');
    {
        JournalRun run(before, codeListKind().allFilesCommand(), place.docs());
        writeThrough(run, {{place.doc('a'), written}});
        run.end();
    }
    QFile::Permissions permissions = QFile::permissions(journalFolder);
    if (situation == QLatin1String("read-only")) {
        QVERIFY(QFile::setPermissions(journalFolder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (situation == QLatin1String("no folder")) {
        journalFolder = QDir(place.root()).filePath(QStringLiteral("locked/journal"));
        QVERIFY(QDir(place.root()).mkdir(QStringLiteral("locked")));
        QVERIFY(QFile::setPermissions(QDir(place.root()).filePath(QStringLiteral("locked")),
                                      QFile::ReadOwner | QFile::ExeOwner));
    }
    const Journal journal(journalFolder);
    // Larger than a full disk takes: its former bytes cannot be kept.
    const QByteArray bigB(8192, 'b');
    writeBytes(place.doc('b'), bigB);
    const Writes writes = {{place.doc('b'), "B1"}, {place.doc('c'), "C1"}};
    const QString expected = Messages::journalNotWritten(QDir::toNativeSeparators(journalFolder), QString());
    {
        const WithoutFileOverride obeyPermissions;
        std::optional<FileSizeLimit> full;
        if (situation == QLatin1String("full"))
            full.emplace(4096);
        const QString error = errorTextOf([&] {
            JournalRun run(journal, codeListKind().allFilesCommand(), place.docs());
            writeThrough(run, writes);
        });
        QVERIFY2(error.startsWith(expected.left(expected.indexOf(QLatin1String("\". ")) + 3)), qPrintable(error));
        // The undo, which writes the journal too, stops likewise before writing back.
        if (situation != QLatin1String("no folder"))
            QVERIFY(errorTextOf([&] { undoLastRun(journal); }).startsWith(expected.left(30)));
    }
    QFile::setPermissions(place.journalFolder(), permissions);
    QCOMPARE(readBytes(place.doc('a')), written);
    QCOMPARE(readBytes(place.doc('b')), bigB);
    QCOMPARE(readBytes(place.doc('c')), formerOf('c'));
    // The journal still holds the run before, whole.
    QCOMPARE(before.runs().size(), 1);
    QCOMPARE(undoLastRun(before).report.written().size(), 1);
    QCOMPARE(readBytes(place.doc('a')), formerOf('a'));
}

// The disk fills up part-way: the documents of the batches before are done and in
// the journal, the batch that could not be kept is untouched, and an undo takes the
// run back whole.
void TestJournal::fullDiskPartWay()
{
    Workplace place;
    const Journal journal(place.journalFolder());
    writeBytes(place.doc('b'), QByteArray(8192, 'b'));
    QString error;
    {
        JournalRun run(journal, codeListKind().allFilesCommand(), place.docs());
        writeThrough(run, {{place.doc('a'), "A1"}});
        const FileSizeLimit full(4096);
        error = errorTextOf([&] { writeThrough(run, {{place.doc('b'), "B1"}, {place.doc('c'), "C1"}}); });
    }
    QVERIFY(
        error.startsWith(Messages::journalNotWritten(QDir::toNativeSeparators(place.journalFolder()), "").left(40)));
    QCOMPARE(readBytes(place.doc('a')), QByteArray("A1"));
    QCOMPARE(readBytes(place.doc('b')), QByteArray(8192, 'b'));
    QCOMPARE(readBytes(place.doc('c')), formerOf('c'));
    QCOMPARE(namesOf(undoLastRun(journal).report.written()), QStringList{"a.rtf"});
    QCOMPARE(readBytes(place.doc('a')), formerOf('a'));
}

// A program stopped at any point of a run (here a child process that ends without a
// word) leaves a journal that reads, with every entry it completed: an undo takes
// back what it can prove the run wrote, and a run cut short before it kept anything
// hides nothing.
void TestJournal::programStopped_data()
{
    QTest::addColumn<Crash>("crash");
    QTest::addColumn<QStringList>("restored");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("unchanged");

    const QString notNoted = Messages::WrittenNotNoted;
    QTest::newRow("after the start: the run before is taken back")
        << Crash::AfterStart << QStringList{"d.rtf"} << QStringList{} << 0;
    QTest::newRow("after an entry, before its writes") << Crash::AfterEntry << QStringList{} << QStringList{} << 2;
    QTest::newRow("after the writes, what they write planned")
        << Crash::AfterWritesPlanned << QStringList{"a.rtf", "b.rtf"} << QStringList{} << 0;
    QTest::newRow("after the writes, nothing planned")
        << Crash::AfterWritesNotPlanned << QStringList{} << QStringList{"a.rtf:" + notNoted, "b.rtf:" + notNoted} << 0;
    QTest::newRow("in a second entry") << Crash::InSecondEntry << QStringList{"a.rtf"} << QStringList{} << 1;
}

void TestJournal::programStopped()
{
    QFETCH(Crash, crash);
    QFETCH(QStringList, restored);
    QFETCH(QStringList, left);
    QFETCH(int, unchanged);

    Workplace place;
    const Journal journal(place.journalFolder());
    {
        JournalRun run(journal, DocumentCommand::save(), place.docs());
        writeThrough(run, {{place.doc('d'), "D1"}});
        run.end();
    }
    const pid_t child = fork();
    if (child == 0) {
        try {
            JournalRun run(journal, codeListKind().allFilesCommand(), place.docs());
            const Writes writes = {{place.doc('a'), "A1"}, {place.doc('b'), "B1"}};
            if (crash == Crash::AfterEntry)
                run.keepFormerBytes({{place.doc('a'), formerOf('a')}, {place.doc('b'), formerOf('b')}});
            if (crash == Crash::AfterWritesPlanned || crash == Crash::AfterWritesNotPlanned)
                writeThrough(run, writes, crash == Crash::AfterWritesPlanned);
            if (crash == Crash::InSecondEntry) {
                writeThrough(run, {writes.at(0)}, false);
                run.keepFormerBytes({{place.doc('b'), formerOf('b')}});
            }
            _exit(0);
        } catch (...) {
            _exit(1);
        }
    }
    int status = -1;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const QList<JournalRunInfo> runs = journal.runs();
    QCOMPARE(runs.size(), 2);
    QVERIFY(!runs.at(1).ended);
    QVERIFY(journal.isSettled(runs.at(1)));
    // What a write cut short may leave beside the entries is never read.
    const QString runFolder = QDir(place.journalFolder()).filePath(runs.at(1).id);
    writeBytes(QDir(runFolder).filePath(QStringLiteral("000009.entry.Xy12Ab")), "TJE1 cut sh");

    const UndoOutcome undo = undoLastRun(journal);
    QCOMPARE(namesOf(undo.report.written()), restored);
    QCOMPARE(namesOf(undo.report.left()), left);
    QCOMPARE(undo.report.unchangedFiles(), unchanged);
    // Left documents keep what the run wrote; all others are as before the run.
    QCOMPARE(readBytes(place.doc('a')), left.isEmpty() ? formerOf('a') : QByteArray("A1"));
    QCOMPARE(readBytes(place.doc('b')), left.isEmpty() ? formerOf('b') : QByteArray("B1"));
    QCOMPARE(readBytes(place.doc('c')), formerOf('c'));

    // The next run clears what the stopped one left.
    {
        JournalRun run(journal, DocumentCommand::save(), place.docs());
        run.end();
    }
    QVERIFY(!QFileInfo::exists(QDir(runFolder).filePath(QStringLiteral("000009.entry.Xy12Ab"))));
}

// An undo killed outright at any step (before any document is written back, after
// each, after the last before its end; and killed again while the next undo finishes
// it) is finished by the next undo: every document ends as it was before the run.
// The undo's own entries hold what a run's hold, so that the finished undo, taken
// back in turn, writes again every byte the run wrote.
void TestJournal::killedUndo_data()
{
    QTest::addColumn<QList<int>>("kills"); // the documents written back before each kill, from where the undo stood
    for (int restored = 0; restored <= 40; ++restored)
        QTest::addRow("killed after %d of 40", restored) << QList<int>{restored};
    QTest::newRow("killed again as the next undo begins") << QList<int>{17, 0};
    QTest::newRow("killed again part-way") << QList<int>{20, 9};
    QTest::newRow("killed before its end, twice") << QList<int>{40, 0};
}

void TestJournal::killedUndo()
{
    QFETCH(QList<int>, kills);
    constexpr int Files = 40;
    // In memory where the system offers it: a kill leaves the page cache as it was, so
    // what a kill leaves is the same, and the many syncs of these undos cost nothing.
    QTemporaryDir root(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/tolvan-XXXXXX")
                                                                          : QString());
    const QString docs = root.filePath(QStringLiteral("docs"));
    QVERIFY(QDir().mkpath(docs));
    const auto doc = [&](int i) { return QDir(docs).filePath(QStringLiteral("f%1.rtf").arg(i, 2, 10, QChar(u'0'))); };
    const auto former = [](int i) { return QByteArray("{\\rtf1 lettre ") + QByteArray::number(i) + "\r\n}"; };
    const auto written = [](int i) { return QByteArray("{\\rtf1 courrier ") + QByteArray::number(i) + "\n}"; };
    Writes writes;
    for (int i = 0; i < Files; ++i) {
        writeBytes(doc(i), former(i));
        writes.append({doc(i), written(i)});
    }
    const Journal journal(root.filePath(QStringLiteral("journal")));
    recordRun(journal, docs, {writes.mid(0, 25), writes.mid(25)});

    for (const int restored : kills) {
        QVERIFY(killedIn([&] {
            undoLastRun(journal, [&](qsizetype done, qsizetype) {
                if (done == restored)
                    ::kill(::getpid(), SIGKILL);
            });
        }));
        // Cut short, whatever the step: each document whole, its former bytes or the run's.
        for (int i = 0; i < Files; ++i) {
            const QByteArray bytes = readBytes(doc(i));
            QVERIFY2(bytes == former(i) || bytes == written(i), qPrintable(doc(i)));
        }
        QVERIFY(journal.isInterruptedUndo(journal.runs().constLast()));
    }
    const RunToUndo planned = runToUndo(journal);
    QVERIFY(planned.cutShort);
    const UndoOutcome finished = undoRun(journal, planned);
    QCOMPARE(finished.report.written().size(), Files);
    QVERIFY(finished.report.left().isEmpty() && finished.report.failed().isEmpty());
    for (int i = 0; i < Files; ++i)
        QCOMPARE(readBytes(doc(i)), former(i));
    const QList<JournalRunInfo> runs = journal.runs();
    QCOMPARE(runs.size(), 2);
    QVERIFY(runs.at(1).ended);
    QCOMPARE(errorTextOf([&] { undoLastRun(journal); }), Messages::NothingToUndo);

    const UndoOutcome again = undoRun(journal, runToUndo(journal, historyRun(journal, 1)));
    QCOMPARE(again.report.written().size(), Files);
    for (int i = 0; i < Files; ++i)
        QCOMPARE(readBytes(doc(i)), written(i));
}

// Damage to the journal blocks nothing it can still give back: an undo restores every
// document whose former bytes read whole and names the others; a lost or damaged
// index is made again from the run folders (the damaged one set aside) and the user
// told once; a run folder that cannot be read is set aside, not removed; the next run
// goes on, every run folder kept. A read-only journal protects nothing new: the undo
// and the next run stop before a document is touched, with a message naming it.
void TestJournal::damagedJournals_data()
{
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<QStringList>("restored");
    QTest::addColumn<QStringList>("named");   // documents (or entries) named by the undo, with why
    QTest::addColumn<QStringList>("notices"); // what the user is told once, their starts

    const QString damagedFile = Messages::JournalEntryDamagedFile;
    QTest::newRow("truncated entry") << Damage::TruncatedEntry << QStringList{"a.rtf", "c.rtf"}
                                     << QStringList{"b.rtf:" + damagedFile} << QStringList{};
    QTest::newRow("garbage entry") << Damage::GarbageEntry << QStringList{"c.rtf"}
                                   << QStringList{"000001.entry:" + Messages::JournalEntryUnreadable} << QStringList{};
    QTest::newRow("missing index") << Damage::MissingIndex << QStringList{"a.rtf", "b.rtf", "c.rtf"} << QStringList{}
                                   << QStringList{Messages::journalIndexMissing("", 2).left(30)};
    QTest::newRow("truncated index") << Damage::TruncatedIndex << QStringList{"a.rtf", "b.rtf", "c.rtf"}
                                     << QStringList{} << QStringList{Messages::journalIndexRebuilt("", "", 2).left(30)};
    QTest::newRow("missing index, a run file lost")
        << Damage::RunFileLost << QStringList{"d.rtf"} << QStringList{}
        << QStringList{Messages::journalIndexMissing("", 1).left(30), Messages::journalRunSetAside("", "").left(12)};
    QTest::newRow("read-only journal folder")
        << Damage::ReadOnlyJournal << QStringList{} << QStringList{} << QStringList{};
}

void TestJournal::damagedJournals()
{
    QFETCH(Damage, damage);
    QFETCH(QStringList, restored);
    QFETCH(QStringList, named);
    QFETCH(QStringList, notices);

    Workplace place;
    const QString folder = place.journalFolder();
    const Journal journal(folder);
    const QString first = recordRun(journal, place.docs(), {{{place.doc('d'), "D1"}}});
    // Two entries: a and b, then c; b's former bytes, last in the first entry, large
    // enough for a cut at its end to fall in them.
    const QMap<QString, QByteArray> formers = {
        {"a.rtf", formerOf('a')}, {"b.rtf", formerOf('b') + QByteArray(4000, 'b')}, {"c.rtf", formerOf('c')}};
    writeBytes(place.doc('b'), formers.value("b.rtf"));
    const QString last =
        recordRun(journal, place.docs(), {{{place.doc('a'), "A1"}, {place.doc('b'), "B1"}}, {{place.doc('c'), "C1"}}});
    const QString entry = QDir(runFolderOf(folder, last)).filePath(QStringLiteral("000001.entry"));
    const QString index = QDir(folder).filePath(QStringLiteral("index.json"));
    switch (damage) {
    case Damage::TruncatedEntry:
        QVERIFY(QFile::resize(entry, QFileInfo(entry).size() - 100));
        break;
    case Damage::GarbageEntry:
        writeBytes(entry, QByteArray(3000, '\xa5'));
        break;
    case Damage::MissingIndex:
        QVERIFY(QFile::remove(index));
        break;
    case Damage::TruncatedIndex:
        QVERIFY(QFile::resize(index, QFileInfo(index).size() / 2));
        break;
    case Damage::RunFileLost:
        QVERIFY(QFile::remove(index));
        QVERIFY(QFile::remove(QDir(runFolderOf(folder, last)).filePath(RunFileName)));
        break;
    case Damage::ReadOnlyJournal:
        break;
    }
    const QFile::Permissions permissions = QFile::permissions(folder);
    std::optional<WithoutFileOverride> obeyPermissions;
    if (damage == Damage::ReadOnlyJournal) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        obeyPermissions.emplace();
    }
    const auto restoreWritable = [&] {
        obeyPermissions.reset();
        QFile::setPermissions(folder, permissions);
    };

    QString undoError;
    UndoOutcome undo{{}, RunReport(DocumentCommand::undo(), {})};
    undoError = errorTextOf([&] { undo = undoLastRun(journal); });
    if (damage == Damage::ReadOnlyJournal) {
        // Nothing it could keep: nothing touched, and a message that names the journal.
        QVERIFY2(undoError.startsWith(Messages::journalNotWritten(QDir::toNativeSeparators(folder), "").left(40)),
                 qPrintable(undoError));
        QCOMPARE(journalHistory(journal).size(), 2);
        QCOMPARE(readBytes(place.doc('a')), QByteArray("A1"));
        QVERIFY(errorTextOf([&] {
                    recordRun(journal, place.docs(), {{{place.doc('e'), "E1"}}});
                }).startsWith(undoError.left(40)));
        restoreWritable();
        QCOMPARE(readBytes(place.doc('e')), QByteArray());
        QVERIFY(journal.takeNotices().isEmpty());
        QCOMPARE(namesOf(undoLastRun(journal).report.written()), (QStringList{"a.rtf", "b.rtf", "c.rtf"}));
        return;
    }
    restoreWritable();
    QVERIFY2(undoError.isEmpty(), qPrintable(undoError));
    QCOMPARE(namesOf(undo.report.written()), restored);
    QCOMPARE(namesOf(undo.report.failed()), named);
    for (const ReportFile &file : undo.report.written()) {
        const QString name = QFileInfo(file.path).fileName();
        QCOMPARE(readBytes(file.path), name == "d.rtf" ? formerOf('d') : formers.value(name));
    }

    const QStringList told = journal.takeNotices();
    QCOMPARE(told.size(), notices.size());
    for (qsizetype i = 0; i < told.size(); ++i)
        QVERIFY2(told.at(i).startsWith(notices.at(i)), qPrintable(told.at(i)));
    if (damage == Damage::TruncatedIndex)
        QCOMPARE(QDir(folder).entryList({QStringLiteral("index.json.abime-*")}, QDir::Files).size(), 1);
    if (damage == Damage::RunFileLost) {
        // The run folder it could not account for is set aside, whole; the user told where.
        const QStringList setAside = QDir(folder).entryList({last + QStringLiteral(".abime-*")}, QDir::Dirs);
        QCOMPARE(setAside.size(), 1);
        QCOMPARE(entriesOf(QDir(folder).filePath(setAside.at(0))).size(), 2);
    }

    // The next run goes on, and drops no run folder: every run the journal could read is still there.
    recordRun(journal, place.docs(), {{{place.doc('e'), "E1"}}});
    QCOMPARE(readBytes(place.doc('e')), QByteArray("E1"));
    QVERIFY(QFileInfo(runFolderOf(folder, first)).isDir());
    QCOMPARE(QFileInfo(runFolderOf(folder, last)).isDir(), damage != Damage::RunFileLost);
    // Told once: the journal reads whole from now on.
    journal.runs();
    QVERIFY(journal.takeNotices().isEmpty());
}

// A run stopped after some documents of a batch kept ahead: the undo announces only
// the documents that hold what the run wrote, and restores exactly those.
void TestJournal::countAfterStop()
{
    Workplace place;
    const Journal journal(place.journalFolder());
    {
        JournalRun run(journal, codeListKind().allFilesCommand(), place.docs());
        QList<FormerContent> batch;
        for (char name : {'a', 'b', 'c', 'd'})
            batch.append({place.doc(name), formerOf(name), contentHash(QByteArray(1, name))});
        run.keepFormerBytes(batch);
        for (char name : {'a', 'b'})
            writeBytes(place.doc(name), QByteArray(1, name));
        run.end();
    }
    const RunToUndo planned = runToUndo(journal);
    QCOMPARE(planned.files, 2);
    const UndoOutcome undo = undoRun(journal, planned);
    QCOMPARE(namesOf(undo.report.written()), (QStringList{"a.rtf", "b.rtf"}));
    QCOMPARE(undo.report.unchangedFiles(), 2);
}

// The report of a run kept in the journal with the run: a run stopped after two files
// names the files it never reached; one that fails names the file it failed on and
// those after it. Read back, it is the report the run made.
void TestJournal::reportKept_data()
{
    QTest::addColumn<bool>("fails");
    QTest::newRow("stopped") << false;
    QTest::newRow("failed") << true;
}

void TestJournal::reportKept()
{
    QFETCH(bool, fails);
    Workplace place;
    const Journal journal(place.journalFolder());
    const QStringList files = {place.doc('a'), place.doc('b'), place.doc('c'), place.doc('d')};
    const QList<ListPair> pairs = {{QStringLiteral("x"), QStringLiteral("y")}};
    std::optional<RecordedCommand> command;
    command.emplace(journal, codeListKind().allFilesCommand(), place.docs(), QStringLiteral("liste"));
    FileRunSteps steps;
    steps.prepare = [&](const QString &path) -> std::unique_ptr<RunFile> {
        if (fails && path == place.doc('b'))
            throw AppError(QStringLiteral("illisible"));
        auto file = std::make_unique<Appended>();
        file->path = path;
        file->bytes = readBytes(path);
        file->newBytes = file->bytes + '+';
        file->result.rows.append({QStringLiteral("x"), true, 1, {}});
        return file;
    };
    int committed = 0;
    steps.committed = [&](RunFile &) { return ++committed < 2; };
    const QString error = errorTextOf([&] { command->runOverFiles(files, steps, {4, 0, 1}, pairs); });
    QCOMPARE(error, fails ? QStringLiteral("illisible") : QString());
    const RunReport made = command->report();
    if (!fails)
        command->end();
    command.reset();

    QCOMPARE(made.end(), fails ? RunEnd::Failed : RunEnd::Stopped);
    QCOMPARE(made.notReached(), files.mid(2));
    QCOMPARE(made.failed(), (fails ? QList<FailedFile>{{place.doc('b'), "illisible"}} : QList<FailedFile>{}));
    const JournalRunInfo run = journal.runs().constLast();
    QCOMPARE(run.list, QStringLiteral("liste"));
    const std::optional<RunReport> kept = journal.reportOf(run);
    QVERIFY(kept);
    QCOMPARE(kept->command(), made.command());
    QCOMPARE(kept->folder(), made.folder());
    QCOMPARE(kept->end(), made.end());
    QCOMPARE(kept->written().size(), made.written().size());
    QCOMPARE(kept->written().at(0).path, place.doc('a'));
    QCOMPARE(kept->written().at(0).rows.at(0).search, QStringLiteral("x"));
    QCOMPARE(kept->written().at(0).rows.at(0).replacement, QStringLiteral("y"));
    QCOMPARE(kept->written().at(0).rows.at(0).occurrences, 1);
    QCOMPARE(kept->failed(), made.failed());
    QCOMPARE(kept->notReached(), made.notReached());
    QCOMPARE(journal.lastReport()->notReached(), made.notReached());
}

// The journal's folders are its user's alone (0700) and so are its files (0600),
// those an earlier version left open included; another user cannot read an entry.
void TestJournal::privateToItsUser()
{
    Workplace place;
    const QString folder = place.journalFolder();
    // A journal as an earlier version left it: open folders and files.
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/old")));
    writeBytes(folder + QStringLiteral("/old/000001.entry"), "old");
    QVERIFY(QFile::setPermissions(folder, QFile::Permissions(0x7755)));
    const Journal journal(folder);
    const QString id = recordRun(journal, place.docs(), {{{place.doc('a'), "A1"}}});
    const QString runFolder = runFolderOf(folder, id);
    QCOMPARE(modeOf(folder), mode_t(0700));
    QCOMPARE(modeOf(folder + QStringLiteral("/old")), mode_t(0700));
    QCOMPARE(modeOf(folder + QStringLiteral("/old/000001.entry")), mode_t(0600));
    QCOMPARE(modeOf(runFolder), mode_t(0700));
    for (const QString &name : QDir(runFolder).entryList(QDir::Files))
        QCOMPARE(modeOf(QDir(runFolder).filePath(name)), mode_t(0600));
    QCOMPARE(modeOf(QDir(folder).filePath(QStringLiteral("index.json"))), mode_t(0600));

    // Another user, even given every folder on the way, reads nothing of it.
    QFile::setPermissions(place.root(), QFile::Permissions(0x7755));
    QProcess other;
    other.start(QStringLiteral("setpriv"), {"--reuid=65534", "--regid=65534", "--clear-groups", "cat",
                                            QDir(runFolder).filePath(QStringLiteral("000001.entry"))});
    QVERIFY(other.waitForFinished());
    QCOMPARE(other.exitStatus(), QProcess::NormalExit);
    QVERIFY(other.exitCode() != 0);
    QVERIFY(other.readAllStandardOutput().isEmpty());
}

// A run still going (here in this very program) cannot be taken back yet.
void TestJournal::runStillGoing()
{
    Workplace place;
    const Journal journal(place.journalFolder());
    JournalRun run(journal, codeListKind().allFilesCommand(), place.docs());
    writeThrough(run, {{place.doc('a'), "A1"}});
    QVERIFY(!journal.isSettled(journal.runs().constLast()));
    QCOMPARE(errorTextOf([&] { undoLastRun(journal); }), Messages::RunNotFinished);
    QCOMPARE(readBytes(place.doc('a')), QByteArray("A1"));
    run.end();
    undoLastRun(journal);
    QCOMPARE(readBytes(place.doc('a')), formerOf('a'));
}

// The commands as the journal stores them: the keys of journals already written read
// back as the same commands, and a key no command has reads as none.
void TestJournal::commandKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<DocumentCommand>>("command");
    QTest::newRow("code, all files") << "code-all-files" << std::optional(codeListKind().allFilesCommand());
    QTest::newRow("text, all files") << "text-all-files" << std::optional(textListKind().allFilesCommand());
    QTest::newRow("code, open file") << "code-open-file" << std::optional(codeListKind().openFileCommand());
    QTest::newRow("text, open file") << "text-open-file" << std::optional(textListKind().openFileCommand());
    QTest::newRow("save") << "save-file" << std::optional(DocumentCommand::save());
    QTest::newRow("undo") << "undo" << std::optional(DocumentCommand::undo());
    // A list another version of the program knows: its run can still be undone.
    QTest::newRow("another list") << "xyz-all-files"
                                  << std::optional(DocumentCommand{DocumentCommand::Action::AllFiles, "xyz"});
    QTest::newRow("empty") << "" << std::optional<DocumentCommand>();
    QTest::newRow("no list") << "-all-files" << std::optional<DocumentCommand>();
    QTest::newRow("no action") << "code" << std::optional<DocumentCommand>();
    QTest::newRow("capitals") << "Code-all-files" << std::optional<DocumentCommand>();
    QTest::newRow("unknown action") << "code-some-files" << std::optional<DocumentCommand>();
}

void TestJournal::commandKeys()
{
    QFETCH(QString, key);
    QFETCH(std::optional<DocumentCommand>, command);
    QCOMPARE(documentCommandFromKey(key), command);
    if (command)
        QCOMPARE(keyOf(*command), key);
}

QTEST_GUILESS_MAIN(TestJournal)
#include "test_journal.moc"

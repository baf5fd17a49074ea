// The undo journal and the undo: former bytes kept before documents are replaced,
// runs taken back byte for byte (a document changed since left as it is and named),
// an undo undone in turn, the journal's limits, a journal that cannot be written
// stopping the command before a document is touched, and a program stopped at any
// point leaving every complete entry usable.
#include "ErrorText.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "WithoutFileOverride.h"
#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "journal/ContentHash.h"
#include "journal/Journal.h"
#include "journal/Undo.h"
#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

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

} // namespace

Q_DECLARE_METATYPE(Crash)

class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    void recordedRun();
    void undoAndRedo();
    void emptyRunHidesNothing();
    void limits_data();
    void limits();
    void journalNotWritable_data();
    void journalNotWritable();
    void fullDiskPartWay();
    void programStopped_data();
    void programStopped();
    void damagedJournal_data();
    void damagedJournal();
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

    const QList<JournalFile> files = journal.filesOf(runs.at(0));
    QCOMPARE(files.size(), 3);
    const QList<std::tuple<char, QByteArray>> expected = {{'a', "A2"}, {'b', "B1"}, {'c', "C1"}};
    for (qsizetype i = 0; i < files.size(); ++i) {
        const auto &[name, written] = expected.at(i);
        QCOMPARE(files.at(i).path, place.doc(name));
        QCOMPARE(files.at(i).formerBytes, formerOf(name));
        QCOMPARE(files.at(i).writtenHash, contentHash(written));
    }
    // Its entries, and nothing else: no lock, no temporary file.
    const QString runFolder = QDir(place.journalFolder()).filePath(runs.at(0).id);
    QCOMPARE(QDir(runFolder).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"000001.entry", "000002.entry", "000003.entry"}));
}

// Undo takes back byte for byte what is still as the run left it, names and leaves a
// document changed or removed since, and is a run itself: the next undo redoes.
void TestJournal::undoAndRedo()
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
    QCOMPARE(journal.runs().constLast().command, DocumentCommand::undo());

    const UndoOutcome redo = undoLastRun(journal);
    QCOMPARE(redo.undone.command, DocumentCommand::undo());
    QCOMPARE(namesOf(redo.report.written()), QStringList{"a.rtf"});
    QCOMPARE(readBytes(place.doc('a')), QByteArray("A1"));

    undoLastRun(journal);
    QCOMPARE(readBytes(place.doc('a')), formerOf('a'));
    QCOMPARE(journal.runs().size(), 4);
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
    QCOMPARE(journal.filesOf(journal.runs().constLast()).at(0).formerBytes, QByteArray(1000, char('a' + runs - 2)));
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

// A damaged index or entry (the disk, a hand) is an error that names the file; no
// document is touched.
void TestJournal::damagedJournal_data()
{
    QTest::addColumn<bool>("index");
    QTest::newRow("index") << true;
    QTest::newRow("entry") << false;
}

void TestJournal::damagedJournal()
{
    QFETCH(bool, index);
    Workplace place;
    const Journal journal(place.journalFolder());
    {
        JournalRun run(journal, codeListKind().allFilesCommand(), place.docs());
        writeThrough(run, {{place.doc('a'), "A1"}});
        run.end();
    }
    const QString damaged = index ? QDir(place.journalFolder()).filePath(QStringLiteral("index.json"))
                                  : QDir(place.journalFolder()).filePath(journal.runs().at(0).id + "/000001.entry");
    const QByteArray bytes = readBytes(damaged);
    writeBytes(damaged, bytes.left(bytes.size() - 3));

    const QString expected = Messages::journalNotRead(QDir::toNativeSeparators(damaged), Messages::JournalEntryDamaged);
    QCOMPARE(errorTextOf([&] { undoLastRun(journal); }), expected);
    if (index)
        QCOMPARE(errorTextOf([&] { JournalRun run(journal, codeListKind().allFilesCommand(), place.docs()); }),
                 expected);
    QCOMPARE(readBytes(place.doc('a')), QByteArray("A1"));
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

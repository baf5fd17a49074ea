// The runs without a window, through the real program: --run over a folder, its
// --preview that writes nothing, --undo of the last run or of any run --history
// numbers, the lines printed and the exit codes.
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "commandline/CommandLine.h"
#include "messages/Messages.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <linux/capability.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray letter(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 " + body + "\\par\n}";
}

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// A template folder, list files and the user's data folder (the journal) in a
// temporary folder; the program runs with that data folder and no display.
class Place
{
public:
    Place()
    {
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("modeles"));
        root.mkpath(QStringLiteral("data"));
        root.mkpath(QStringLiteral("runtime"));
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeBytes(doc("a.rtf"), letter("Madame Dupont, Dupont"));
        writeBytes(doc("b.rtf"), letter("Monsieur Martin"));
        writeBytes(doc("c.rtf"), letter("Dupont et fils"));
        writeBytes(list(), "Dupont=Durand\r\nfils=filles\r\n");
    }
    QString folder() const { return m_dir.filePath(QStringLiteral("modeles")); }
    QString doc(const QString &name) const { return QDir(folder()).filePath(name); }
    QString list() const { return m_dir.filePath(QStringLiteral("liste.txt")); }
    QString dataFolder() const { return m_dir.filePath(QStringLiteral("data")); }
    QString root() const { return m_dir.path(); }

    QMap<QString, QByteArray> documents() const
    {
        // A sparse giant is compared by its size, not read.
        QMap<QString, QByteArray> all;
        for (const QString &name : QDir(folder()).entryList(QDir::Files)) {
            if (QFileInfo(doc(name)).size() <= (1 << 20))
                all.insert(name, readBytes(doc(name)));
        }
        return all;
    }

    // inChild: done in the program's process before it starts (a limit of its own).
    Outcome run(const QStringList &arguments, const QString &dataFolder = {}, const QString &workingFolder = {},
                const std::function<void()> &inChild = {}) const
    {
        QProcess program;
        if (!workingFolder.isEmpty())
            program.setWorkingDirectory(workingFolder);
        if (inChild)
            program.setChildProcessModifier(inChild);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataFolder.isEmpty() ? this->dataFolder() : dataFolder);
        environment.insert(QStringLiteral("HOME"), m_dir.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TOLVAN_RTF_PROGRAM), arguments);
        if (!program.waitForFinished(120000))
            qFatal("the program did not end");
        return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
                QString::fromUtf8(program.readAllStandardOutput()), QString::fromUtf8(program.readAllStandardError())};
    }

    Outcome runCode(const QStringList &more = {}) const
    {
        return run(QStringList{"--run", "code", "--folder", folder(), "--list", list()} + more);
    }

private:
    QTemporaryDir m_dir;
};

// In the program's process before it starts: it obeys file modes as a user does,
// also when the tests run as root (the rights that let root pass them are dropped
// for good, so that the program cannot take them back).
void obeyFileModes()
{
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
        ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0);
}

QStringList lines(const QString &text)
{
    return text.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestRunsWithoutWindow : public QObject
{
    Q_OBJECT

private slots:
    void help();
    void runThenUndo_data();
    void runThenUndo();
    void undoFromAnotherFolder();
    void undoThatRestoresNothingFails();
    void historyAndAnyRunTakenBack();
    void previewWritesNothing();
    void storiesAndRowsFoundNowhere_data();
    void storiesAndRowsFoundNowhere();
    void stopsAtTheFirstError();
    void failedBackupStopsTheRun_data();
    void failedBackupStopsTheRun();
    void journalNotWritable_data();
    void journalNotWritable();
    void wrongCommandLines_data();
    void wrongCommandLines();
    void foldersAsPeopleKeepThem_data();
    void foldersAsPeopleKeepThem();
    void leftoversOfAKilledRunRemoved();
};

void TestRunsWithoutWindow::help()
{
    Place place;
    const Outcome help = place.run({"--help"});
    QCOMPARE(help.exitCode, 0);
    for (const QString &option : {"--run code|text", "--folder <dossier>", "--mask <filtre>", "--list <fichier>",
                                  "--preview", "--backup", "--undo [N]", "--history"})
        QVERIFY2(help.out.contains(option), qPrintable(option));
    QVERIFY(help.err.isEmpty());
}

// A run writes the files where a row applies, one line each and the total; the
// next --undo takes them back byte for byte; the undo, taken back by its number in
// --history, writes the run's bytes again.
void TestRunsWithoutWindow::runThenUndo_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("written");
    QTest::newRow("code") << "code" << QStringList{"a.rtf : 1 ligne(s)", "c.rtf : 2 ligne(s)"};
    // The formatted run writes every file, as the window's does.
    QTest::newRow("text") << "text" << QStringList{"a.rtf : 1 ligne(s)", "b.rtf : 0 ligne(s)", "c.rtf : 2 ligne(s)"};
}

void TestRunsWithoutWindow::runThenUndo()
{
    QFETCH(QString, list);
    QFETCH(QStringList, written);
    Place place;
    const QMap<QString, QByteArray> before = place.documents();

    const Outcome run = place.run({"--run", list, "--folder", place.folder(), "--list", place.list()});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    const QStringList out = lines(run.out);
    QCOMPARE(out.size(), written.size() + 1);
    for (qsizetype i = 0; i < written.size(); ++i)
        QVERIFY2(out.at(i).startsWith(QDir::toNativeSeparators(place.folder() + u'/') + written.at(i)),
                 qPrintable(out.at(i)));
    QVERIFY2(out.constLast().startsWith(QStringLiteral("Total : %1 fichier(s)").arg(written.size())),
             qPrintable(out.constLast()));
    QVERIFY(out.constLast().contains(Messages::filesProcessed(3)));
    QVERIFY(readBytes(place.doc("a.rtf")).contains("Durand"));
    QVERIFY(!readBytes(place.doc("c.rtf")).contains("Dupont"));
    const QMap<QString, QByteArray> after = place.documents();

    const Outcome undo = place.run({"--undo"});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(place.documents(), before);
    QVERIFY(undo.out.contains(Messages::undoneLine(QDir::toNativeSeparators(place.doc("a.rtf")))));

    const Outcome nothingLeft = place.run({"--undo"});
    QCOMPARE(nothingLeft.exitCode, 1);
    QCOMPARE(nothingLeft.err, QStringLiteral("tolvan_RTF : %1\n").arg(Messages::NothingToUndo));
    QCOMPARE(place.run({"--undo", "1"}).exitCode, 0);
    QCOMPARE(place.documents(), after);
}

// A run given a folder relative to its working folder keeps absolute paths: an undo
// from another working folder, which holds documents of the same names, takes back
// the run's own documents and leaves the others.
void TestRunsWithoutWindow::undoFromAnotherFolder()
{
    Place place;
    const QMap<QString, QByteArray> before = place.documents();
    QCOMPARE(place.run({"--run", "code", "--folder", "modeles", "--list", "liste.txt"}, {}, place.root()).exitCode, 0);
    QVERIFY(readBytes(place.doc("a.rtf")).contains("Durand"));
    const QString elsewhere = QDir(place.root()).filePath(QStringLiteral("ailleurs"));
    QVERIFY(QDir().mkpath(elsewhere + QStringLiteral("/modeles")));
    writeBytes(elsewhere + QStringLiteral("/modeles/a.rtf"), letter("Dupont ailleurs"));

    const Outcome undo = place.run({"--undo"}, {}, elsewhere);
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(place.documents(), before);
    QVERIFY(undo.out.contains(Messages::undoneLine(QDir::toNativeSeparators(place.doc("a.rtf")))));
    QCOMPARE(readBytes(elsewhere + QStringLiteral("/modeles/a.rtf")), letter("Dupont ailleurs"));
}

// An undo that gives nothing back while the run's documents still differ (all
// changed since) says so and ends with exit code 1.
void TestRunsWithoutWindow::undoThatRestoresNothingFails()
{
    Place place;
    QCOMPARE(place.runCode().exitCode, 0);
    writeBytes(place.doc("a.rtf"), letter("chang\xc3\xa9 \xc3\xa0 la main"));
    QVERIFY(QFile::remove(place.doc("c.rtf")));
    const Outcome undo = place.run({"--undo"});
    QCOMPARE(undo.exitCode, 1);
    QVERIFY(undo.out.contains(
        Messages::fileLeftLine(QDir::toNativeSeparators(place.doc("a.rtf")), Messages::ChangedSinceRun)));
    QVERIFY(undo.out.contains(
        Messages::fileLeftLine(QDir::toNativeSeparators(place.doc("c.rtf")), Messages::MissingSinceRun)));
    QVERIFY2(undo.err.endsWith(QStringLiteral("tolvan_RTF : %1\n").arg(Messages::NothingRestored)),
             qPrintable(undo.err));
}

// --history numbers the runs, the last first; --undo 3 takes back the third-last run
// after two later ones: what it alone wrote comes back byte for byte, a document a
// later run changed is named and left. Then two undos take back the two later runs.
void TestRunsWithoutWindow::historyAndAnyRunTakenBack()
{
    Place place;
    const QMap<QString, QByteArray> before = place.documents();
    const auto runList = [&](const QByteArray &lines) {
        writeBytes(place.list(), lines);
        return place.runCode().exitCode;
    };
    QCOMPARE(runList("Dupont=Durand\r\nMartin=Moreau\r\n"), 0); // a, b, c
    const QMap<QString, QByteArray> first = place.documents();
    QCOMPARE(runList("Moreau=Petit\r\n"), 0); // b
    QCOMPARE(runList("fils=filles\r\n"), 0);  // c
    const QByteArray b = readBytes(place.doc("b.rtf"));
    const QByteArray c = readBytes(place.doc("c.rtf"));

    const Outcome history = place.run({"--history"});
    QCOMPARE(history.exitCode, 0);
    const QStringList out = lines(history.out);
    QCOMPARE(out.size(), 3);
    QVERIFY2(out.at(0).startsWith(QStringLiteral("1. ")) && out.at(0).contains(QStringLiteral("1 fichier(s)")),
             qPrintable(out.at(0)));
    QVERIFY2(out.at(2).startsWith(QStringLiteral("3. "))
                 && out.at(2).contains(QStringLiteral("3 fichier(s) \u00e9crit(s), 1 encore tel(s) qu'\u00e9crit(s)")),
             qPrintable(out.at(2)));
    QVERIFY(out.at(2).contains(QDir::toNativeSeparators(place.folder())));

    const Outcome undo = place.run({"--undo", "3"});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(readBytes(place.doc("a.rtf")), before.value("a.rtf"));
    QCOMPARE(readBytes(place.doc("b.rtf")), b);
    QCOMPARE(readBytes(place.doc("c.rtf")), c);
    QVERIFY(first.value("a.rtf") != before.value("a.rtf"));
    QCOMPARE(lines(undo.out).size(), 4);
    QVERIFY(undo.out.contains(QDir::toNativeSeparators(place.doc("b.rtf"))
                              + QStringLiteral(" (Modifi\u00e9 depuis par "
                                               "une ex\u00e9cution plus")));

    // The two later runs, two undos: the documents as before both, the first run taken back already.
    QCOMPARE(place.run({"--undo"}).exitCode, 0);
    QCOMPARE(place.run({"--undo"}).exitCode, 0);
    QCOMPARE(place.documents(),
             (QMap<QString, QByteArray>{
                 {"a.rtf", before.value("a.rtf")}, {"b.rtf", first.value("b.rtf")}, {"c.rtf", first.value("c.rtf")}}));
}

// --preview prints each file, row and occurrence the run would change, and writes
// nothing: neither the documents nor the journal.
void TestRunsWithoutWindow::previewWritesNothing()
{
    Place place;
    const QMap<QString, QByteArray> before = place.documents();
    const Outcome preview = place.runCode({"--preview", "--backup"});
    QCOMPARE(preview.exitCode, 0);
    QVERIFY2(preview.err.isEmpty(), qPrintable(preview.err));
    const QStringList out = lines(preview.out);
    QVERIFY(out.contains(Messages::previewFileLine(QDir::toNativeSeparators(place.doc("a.rtf")), 1, 2)));
    QVERIFY(out.contains(Messages::previewRowLine(0, "Dupont", "Durand", 2)));
    QVERIFY(out.contains(Messages::previewFileLine(QDir::toNativeSeparators(place.doc("c.rtf")), 2, 2)));
    QVERIFY(std::any_of(out.cbegin(), out.cend(),
                        [](const QString &line) { return line.contains(QStringLiteral("[Dupont -> Durand] et")); }));
    QCOMPARE(out.constLast(), Messages::previewTotal(2, 1, 0, 0, 3));
    QCOMPARE(place.documents(), before);
    QVERIFY(!QFileInfo::exists(QDir(place.folder()).filePath(QStringLiteral("SAUVE"))));
    QVERIFY(QDir(place.dataFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    // Nothing to take back.
    QCOMPARE(place.run({"--undo"}).exitCode, 1);
}

// The formatted list's preview names the story of each occurrence, and both the
// preview and the run say which row of the list found nothing in any file.
void TestRunsWithoutWindow::storiesAndRowsFoundNowhere_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("preview") << true;
    QTest::newRow("run") << false;
}

void TestRunsWithoutWindow::storiesAndRowsFoundNowhere()
{
    QFETCH(bool, preview);
    Place place;
    writeBytes(place.doc("d.rtf"), letter("{\\header \\pard Dupont en t\\'eate\\par}\\pard Lettre"));
    writeBytes(place.list(), "Dupont=Durand\r\nabsent=x\r\n");
    QStringList arguments{"--run", "text", "--folder", place.folder(), "--list", place.list()};
    if (preview)
        arguments.append(QStringLiteral("--preview"));
    const Outcome outcome = place.run(arguments);
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY2(outcome.err.isEmpty(), qPrintable(outcome.err));
    const QStringList out = lines(outcome.out);
    QVERIFY2(out.contains(Messages::rowWithoutOccurrence(1, QStringLiteral("absent"))), qPrintable(outcome.out));
    QVERIFY(!out.contains(Messages::rowWithoutOccurrence(0, QStringLiteral("Dupont"))));
    if (preview) {
        QVERIFY2(out.contains(Messages::previewOccurrenceLine({}, QStringLiteral("Dupont"), QStringLiteral("Durand"),
                                                              QStringLiteral(" en t\u00eate"), Messages::HeaderStory)),
                 qPrintable(outcome.out));
    } else {
        const QByteArray written = readBytes(place.doc("d.rtf"));
        // Replaced inside the header's group, which holds no group of its own.
        const qsizetype header = written.indexOf("{\\header");
        const qsizetype replaced = written.indexOf("Durand en t", header);
        QVERIFY2(header >= 0 && replaced > header && replaced < written.indexOf('}', header), written.constData());
        QVERIFY(!written.contains("Dupont"));
    }
}

// The first error ends the run with a message and exit code 1; the files before it
// stay written and in the journal, those after it are untouched.
void TestRunsWithoutWindow::stopsAtTheFirstError()
{
    Place place;
    // A character the code view's bytes cannot hold, put into b.rtf alone.
    writeBytes(place.list(), "\xef\xbb\xbf"
                             "Dupont=Durand\r\nMartin=\xce\xa9\r\n");
    const QMap<QString, QByteArray> before = place.documents();
    const Outcome run = place.runCode({"--backup"});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("tolvan_RTF : ")), qPrintable(run.err));
    QVERIFY2(run.err.contains(Messages::runStoppedOnError(1)), qPrintable(run.err));
    QCOMPARE(lines(run.out).size(), 1);
    QVERIFY(readBytes(place.doc("a.rtf")).contains("Durand"));
    QCOMPARE(readBytes(place.doc("b.rtf")), before.value("b.rtf"));
    QCOMPARE(readBytes(place.doc("c.rtf")), before.value("c.rtf"));
    // The backup was made before the run.
    QCOMPARE(readBytes(QDir(place.folder()).filePath(QStringLiteral("SAUVE/a.rtf"))), before.value("a.rtf"));

    const Outcome undo = place.run({"--undo"});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(readBytes(place.doc("a.rtf")), before.value("a.rtf"));
}

// A backup that cannot be made whole stops the run before any document is touched.
void TestRunsWithoutWindow::failedBackupStopsTheRun_data()
{
    QTest::addColumn<bool>("folderInTheWay");
    QTest::newRow("a file in the way of the backup folder") << false;
    QTest::newRow("a folder in the way of one copy") << true;
}

void TestRunsWithoutWindow::failedBackupStopsTheRun()
{
    QFETCH(bool, folderInTheWay);
    Place place;
    const QString backup = QDir(place.folder()).filePath(QStringLiteral("SAUVE"));
    if (folderInTheWay)
        QVERIFY(QDir().mkpath(backup + QStringLiteral("/b.rtf")));
    else
        writeBytes(backup, "un fichier");
    const QMap<QString, QByteArray> before = place.documents();
    const Outcome run = place.runCode({"--backup"});
    QCOMPARE(run.exitCode, 1);
    const QString message = folderInTheWay
                                ? Messages::backupFailed(QDir::toNativeSeparators(backup), {QStringLiteral("b.rtf")})
                                : Messages::folderNotCreated(backup);
    QCOMPARE(run.err, QStringLiteral("tolvan_RTF : %1\n%2\n").arg(message, Messages::runStoppedOnError(0)));
    QCOMPARE(place.documents(), before);
}

// A journal that cannot be written stops the run before any document is touched.
void TestRunsWithoutWindow::journalNotWritable_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("data folder cannot be made") << false;
    QTest::newRow("full disk") << true;
}

void TestRunsWithoutWindow::journalNotWritable()
{
    QFETCH(bool, fullDisk);
    Place place;
    QString dataFolder = place.dataFolder();
    if (fullDisk) {
        // Documents larger than a file may grow: their former bytes cannot be kept.
        writeBytes(place.doc("a.rtf"), letter("Dupont " + QByteArray(12000, 'x')));
    } else {
        writeBytes(QDir(place.root()).filePath(QStringLiteral("plain-file")), "x");
        dataFolder = QDir(place.root()).filePath(QStringLiteral("plain-file/data"));
    }
    const QMap<QString, QByteArray> before = place.documents();
    Outcome run;
    {
        std::optional<FileSizeLimit> limit;
        if (fullDisk)
            limit.emplace(8192);
        run = place.run({"--run", "code", "--folder", place.folder(), "--list", place.list()}, dataFolder);
    }
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("Impossible d'\u00e9crire le journal d'annulation")), qPrintable(run.err));
    QCOMPARE(place.documents(), before);
}

void TestRunsWithoutWindow::wrongCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown list") << QStringList{"--run", "tout", "--folder", "."} << 2
                                  << Messages::runListUnknown("tout", listKindNames());
    QTest::newRow("no folder") << QStringList{"--run", "code"} << 2 << Messages::RunNeedsFolder;
    QTest::newRow("--mask without --run") << QStringList{"--mask", "*.doc"} << 2 << Messages::optionNeedsRun("--mask");
    QTest::newRow("--run and --undo") << QStringList{"--run", "code", "--folder", ".", "--undo"} << 2
                                      << Messages::RunWithUndo;
    QTest::newRow("no such folder") << QStringList{"--run", "code", "--folder", "/nulle/part"} << 1
                                    << Messages::noSuchFolder("/nulle/part");
    QTest::newRow("nothing to undo") << QStringList{"--undo"} << 1 << Messages::NothingToUndo;
    QTest::newRow("--undo with no number") << QStringList{"--undo", "x"} << 2 << Messages::undoNeedsNumber("x");
    QTest::newRow("--undo 0") << QStringList{"--undo=0"} << 2 << Messages::undoNeedsNumber("0");
    QTest::newRow("no such run") << QStringList{"--undo", "4"} << 1 << Messages::noRunNumbered(4);
    QTest::newRow("--history with --undo") << QStringList{"--history", "--undo"} << 2 << Messages::HistoryAlone;
}

void TestRunsWithoutWindow::wrongCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    Place place;
    const Outcome outcome = place.run(arguments);
    QCOMPARE(outcome.exitCode, exitCode);
    QVERIFY2(outcome.err.startsWith(QStringLiteral("tolvan_RTF : ") + message), qPrintable(outcome.err));
    QVERIFY(outcome.out.isEmpty());
}

// Folders as people keep them, for both runs: each case's small fixture, and what the
// run does with it (its exit code, what it says, what the folder holds after).
enum class Folder {
    PictureBytes,
    ReadOnlyDocument,
    PictureUnderMask,
    LinkInside,
    LinkOutside,
    LinkInBackup,
    UnreadableFolder,
    UndecodableName,
    Utf8ListWithoutMark,
    FileSizeLimit,
    TooLargeDocument,
    FolderHeld
};
Q_DECLARE_METATYPE(Folder)

void TestRunsWithoutWindow::foldersAsPeopleKeepThem_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<Folder>("folder");
    const QList<std::pair<const char *, Folder>> cases = {
        {"\\bin picture with CR and LF bytes", Folder::PictureBytes},
        {"0444 document", Folder::ReadOnlyDocument},
        {"JPEG under the mask", Folder::PictureUnderMask},
        {"link inside the folder", Folder::LinkInside},
        {"link outside the folder", Folder::LinkOutside},
        {"link in SAUVE", Folder::LinkInBackup},
        {"unreadable folder", Folder::UnreadableFolder},
        {"non-UTF-8 name", Folder::UndecodableName},
        {"UTF-8 list without mark", Folder::Utf8ListWithoutMark},
        {"file-size limit", Folder::FileSizeLimit},
        {"document past 512 MB", Folder::TooLargeDocument},
        {"folder held by another run", Folder::FolderHeld},
    };
    for (const char *list : {"code", "text"}) {
        for (const auto &[name, folder] : cases) {
            // The formatted run writes pictures as its view holds them: their bytes are the code run's case.
            if (folder == Folder::PictureBytes && QByteArray(list) == "text")
                continue;
            QTest::addRow("%s, %s", list, name) << QString::fromLatin1(list) << folder;
        }
    }
}

void TestRunsWithoutWindow::foldersAsPeopleKeepThem()
{
    QFETCH(QString, list);
    QFETCH(Folder, folder);
    Place place;
    QStringList arguments{"--run", list, "--folder", place.folder(), "--list", place.list()};
    const QString outside = QDir(place.root()).filePath(QStringLiteral("dehors.rtf"));
    const QByteArray outsideBytes = letter("Dupont hors du dossier");
    writeBytes(outside, outsideBytes);
    std::function<void()> inChild;
    int heldFolder = -1;
    const QByteArray picture = QByteArray("\xff\xd8\r\n\rDupont\n\0\xff\xd9", 15);
    switch (folder) {
    case Folder::PictureBytes:
        writeBytes(place.doc("d.rtf"), "{\\rtf1\\ansi Dupont {\\pict\\jpegblip\\bin15 " + picture + "}\\par}");
        break;
    case Folder::ReadOnlyDocument:
        QVERIFY(QFile::setPermissions(place.doc("a.rtf"), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        inChild = obeyFileModes;
        break;
    case Folder::PictureUnderMask:
        writeBytes(place.doc("photo.jpg"), picture);
        arguments << "--mask"
                  << "*";
        break;
    case Folder::LinkInside:
        writeBytes(place.list(), "Dupont=Dupont-Durand\r\n");
        QVERIFY(QFile::link(QStringLiteral("a.rtf"), place.doc("a2.rtf")));
        break;
    case Folder::LinkOutside:
        QVERIFY(QFile::link(outside, place.doc("x.rtf")));
        break;
    case Folder::LinkInBackup:
        QVERIFY(QDir(place.folder()).mkdir(QStringLiteral("SAUVE")));
        QVERIFY(QFile::link(outside, place.doc("SAUVE/a.rtf")));
        arguments << "--backup";
        break;
    case Folder::UnreadableFolder:
        QVERIFY(QFile::setPermissions(place.folder(), QFile::WriteOwner));
        inChild = obeyFileModes;
        break;
    case Folder::UndecodableName: {
        // A name in Windows-1252: no QString names it, the system's call makes it.
        const int made =
            ::open((QFile::encodeName(place.folder()) + "/caf\xe9.rtf").constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(made >= 0);
        ::close(made);
        break;
    }
    case Folder::Utf8ListWithoutMark:
        writeBytes(place.list(), "adh\xc3\xa9rente=assur\xc3\xa9\x65\r\n");
        writeBytes(place.doc("b.rtf"), letter("Monsieur, adh\xe9rente"));
        break;
    case Folder::FileSizeLimit:
        // Documents larger than a file may grow: neither their former bytes nor their new ones fit.
        writeBytes(place.doc("a.rtf"), letter("Dupont " + QByteArray(12000, 'x')));
        inChild = [] {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{8192, 8192};
            setrlimit(RLIMIT_FSIZE, &limit);
        };
        break;
    case Folder::TooLargeDocument: {
        // Sparse: no disk is spent, and no read may take it whole.
        QFile large(place.doc("b.rtf"));
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(513LL * 1024 * 1024));
        break;
    }
    case Folder::FolderHeld:
        heldFolder = ::open(QFile::encodeName(place.folder()).constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(heldFolder >= 0 && ::flock(heldFolder, LOCK_EX) == 0);
        break;
    }
    const QMap<QString, QByteArray> before = place.documents();
    const Outcome run = place.run(arguments, {}, {}, inChild);
    if (heldFolder >= 0)
        ::close(heldFolder);
    QFile::setPermissions(place.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString all = run.out + run.err;
    const QString native = QDir::toNativeSeparators(place.folder());
    QCOMPARE(readBytes(outside), outsideBytes);

    switch (folder) {
    case Folder::PictureBytes:
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(readBytes(place.doc("d.rtf")), "{\\rtf1\\ansi Durand {\\pict\\jpegblip\\bin15 " + picture + "}\\par}");
        break;
    case Folder::ReadOnlyDocument:
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QDir::toNativeSeparators(place.doc("a.rtf"))), qPrintable(run.err));
        // The system's reason in the user's language, as the window gives it.
        QVERIFY2(!run.err.contains(QStringLiteral("not writable")), qPrintable(run.err));
        QCOMPARE(place.documents(), before);
        break;
    case Folder::PictureUnderMask:
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(all.contains(Messages::NotADocument), qPrintable(all));
        QCOMPARE(readBytes(place.doc("photo.jpg")), picture);
        break;
    case Folder::LinkInside:
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(readBytes(place.doc("a.rtf")).contains("Dupont-Durand, Dupont-Durand\\par"),
                 readBytes(place.doc("a.rtf")).constData());
        QVERIFY(QFileInfo(place.doc("a2.rtf")).isSymLink());
        break;
    case Folder::LinkOutside:
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(all.contains(Messages::LinkOutsideFolder), qPrintable(all));
        QVERIFY(QFileInfo(place.doc("x.rtf")).isSymLink());
        break;
    case Folder::LinkInBackup:
        QCOMPARE(run.exitCode, 0);
        QVERIFY(!QFileInfo(place.doc("SAUVE/a.rtf")).isSymLink());
        QCOMPARE(readBytes(place.doc("SAUVE/a.rtf")), before.value("a.rtf"));
        break;
    case Folder::UnreadableFolder:
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(QStringLiteral("illisible")), qPrintable(run.err));
        QCOMPARE(place.documents(), before);
        break;
    case Folder::UndecodableName: {
        // The preview names it as the run does.
        const Outcome preview = place.run(arguments + QStringList{"--preview"});
        QCOMPARE(::unlink((QFile::encodeName(place.folder()) + "/caf\xe9.rtf").constData()), 0);
        QCOMPARE(run.exitCode, 0);
        const QString line =
            Messages::fileLeftLine(native + QStringLiteral("/caf\\xE9.rtf"), Messages::UndecodableName);
        QVERIFY2(all.contains(line), qPrintable(all));
        QVERIFY2(preview.out.contains(line), qPrintable(preview.out));
        break;
    }
    case Folder::Utf8ListWithoutMark:
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(readBytes(place.doc("b.rtf")).contains("assur"), readBytes(place.doc("b.rtf")).constData());
        break;
    case Folder::FileSizeLimit:
        // Said and ended, never killed by the system's signal.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(QStringLiteral("tolvan_RTF : ")), qPrintable(run.err));
        QCOMPARE(place.documents(), before);
        break;
    case Folder::TooLargeDocument:
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(Messages::fileTooLarge(QDir::toNativeSeparators(place.doc("b.rtf")), 513, 512)),
                 qPrintable(run.err));
        QCOMPARE(readBytes(place.doc("c.rtf")), before.value("c.rtf"));
        QCOMPARE(QFileInfo(place.doc("b.rtf")).size(), 513LL * 1024 * 1024);
        break;
    case Folder::FolderHeld: {
        QCOMPARE(run.exitCode, 1);
        const passwd *user = ::getpwuid(::geteuid());
        QVERIFY2(run.err.contains(Messages::folderBusy(
                     native, QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                     QCoreApplication::applicationPid(), QString::fromLocal8Bit(user ? user->pw_name : ""))),
                 qPrintable(run.err));
        QCOMPARE(place.documents(), before);
        break;
    }
    }
}

// A run killed while it wrote a document left its temporary file and its note beside
// the settings (here the program's folder): the next run, as the window's start, removes it.
void TestRunsWithoutWindow::leftoversOfAKilledRunRemoved()
{
    Place place;
    const pid_t writer = fork();
    if (writer == 0)
        _exit(0);
    QVERIFY(writer > 0);
    waitpid(writer, nullptr, 0);
    const QByteArray written = letter("Durand");
    const QString note = QFileInfo(QStringLiteral(TOLVAN_RTF_PROGRAM)).absolutePath()
                         + QStringLiteral("/.tolvan_RTF-ecriture-%1").arg(writer);
    writeBytes(note, place.doc("a.rtf").toUtf8() + '\n' + QByteArray::number(QDateTime::currentMSecsSinceEpoch() - 1000)
                         + '\n' + QByteArray::number(written.size()) + '\n' + written.left(64).toHex() + '\n');
    const QString leftover = place.doc("a.rtf.Ab12Cd");
    writeBytes(leftover, written.left(20));

    QCOMPARE(place.runCode().exitCode, 0);
    const bool noteLeft = QFileInfo::exists(note);
    QFile::remove(note);
    QVERIFY(!noteLeft);
    QVERIFY(!QFileInfo::exists(leftover));
}

QTEST_GUILESS_MAIN(TestRunsWithoutWindow)
#include "test_runswithoutwindow.moc"

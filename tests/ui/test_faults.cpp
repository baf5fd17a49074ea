// Faults around the real window: documents that vanish, turn into folders or cannot
// be read, a folder removed during a run, a disk that fills during a write, a run
// stopped with Esc, a folder where no new file can be made, the leftovers of a killed
// write, and settings or list files that are unreadable, cut short, in another
// encoding or full of garbage. The window reports, goes on and loses nothing.
#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "WithoutFileOverride.h"
#include "kinds/CodeList.h"
#include "lists/ListFile.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "rtf/RichTextFile.h"
#include "settings/zt32_ini.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <QLabel>

#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

enum class Run { CodeOpenFile, CodeAllFiles, TextOpenFile, TextAllFiles };

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList errorReports(const ScriptedBoxes &boxes)
{
    QStringList texts;
    for (const MessageBoxRequest &request : boxes.shown) {
        if (request.errorIcon)
            texts.append(request.text);
    }
    return texts;
}

void pressEscape(QWidget *target)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

// Sets the run's list and clicks its button. Every box takes its default answer,
// the backup question No.
void startRun(TForm1 &form, ScriptedBoxes &boxes, Run run, const QString &pair)
{
    const bool code = run == Run::CodeOpenFile || run == Run::CodeAllFiles;
    (code ? form.ValueListEditor2 : form.ValueListEditor1)->Strings().replaceLines({pair});
    if (run == Run::CodeAllFiles)
        boxes.answer(MsgAnswer::No);
    switch (run) {
    case Run::CodeOpenFile:
        form.btn_Remplace_Code1->click();
        break;
    case Run::CodeAllFiles:
        form.BTN_Remplace_CodeTOUS->click();
        break;
    case Run::TextOpenFile:
        form.btn_rtf_1->click();
        break;
    case Run::TextAllFiles:
        form.btn_rtf_Tous->click();
        break;
    }
}

// Lines of a list file as the program reads them.
QStringList listLines(const QByteArray &bytes)
{
    ListEncoding encoding;
    return decodeListFile(bytes, &encoding);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A small document, and the same grown past a few kilobytes by the pair below.
const QByteArray smallLetter = rtfDocument(QByteArray("mot ").repeated(200) + "\\par");
const QString growingPair = QStringLiteral("mot=") + QString(QLatin1Char('x')).repeated(40);

} // namespace

Q_DECLARE_METATYPE(Run)

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void folderAsTheWindowMeetsIt_data();
    void folderAsTheWindowMeetsIt();
    void fullDiskKeepsTheFormerDocument_data();
    void fullDiskKeepsTheFormerDocument();
    void documentBecomesAFolderBeforeItsWrite();
    void unreadableDocument_data();
    void unreadableDocument();
    void folderRemovedDuringARun_data();
    void folderRemovedDuringARun();
    void escapeLeavesEveryDocumentWhole_data();
    void escapeLeavesEveryDocumentWhole();
    void listFileKeepsEveryLine_data();
    void listFileKeepsEveryLine();
    void unreadableListFileIsNotOverwritten();
    void damagedSettingsFile_data();
    void damagedSettingsFile();
    void folderWithoutNewFiles_data();
    void folderWithoutNewFiles();
    void leftoversOfAKilledWrite_data();
    void leftoversOfAKilledWrite();
};

void TestFaults::fullDiskKeepsTheFormerDocument_data()
{
    QTest::addColumn<Run>("run");
    QTest::newRow("code, open file") << Run::CodeOpenFile;
    QTest::newRow("code, all files") << Run::CodeAllFiles;
    QTest::newRow("text, open file") << Run::TextOpenFile;
    QTest::newRow("text, all files") << Run::TextAllFiles;
}

void TestFaults::fullDiskKeepsTheFormerDocument()
{
    QFETCH(Run, run);
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), smallLetter);
    TForm1 &form = fixture.open();
    if (run == Run::CodeOpenFile)
        form.PageControl1->setCurrentIndex(1);
    {
        const FileSizeLimit limit(4096);
        startRun(form, fixture.boxes, run, growingPair);
    }
    const QStringList reports = errorReports(fixture.boxes);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().contains(QStringLiteral("a.rtf")), qPrintable(reports.first()));
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), smallLetter);
    QCOMPARE(entriesOf(fixture.templateFolder()), QStringList{QStringLiteral("a.rtf")});
    QVERIFY(!form.runInProgress());
}

// The file turns into a folder while the code command shows its box, between the
// replacement and the write: the write is refused and the folder stays.
void TestFaults::documentBecomesAFolderBeforeItsWrite()
{
    WindowFixture fixture;
    const QString path = fixture.writeTemplate(QStringLiteral("a.rtf"), smallLetter);
    TForm1 &form = fixture.open();
    form.PageControl1->setCurrentIndex(1);
    const QString formerView = form.RTF->text();
    fixture.boxes.onNextBox([&] {
        QFile::remove(path);
        QDir().mkdir(path);
    });
    startRun(form, fixture.boxes, Run::CodeOpenFile, growingPair);

    const QStringList reports = errorReports(fixture.boxes);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().contains(QStringLiteral("a.rtf")), qPrintable(reports.first()));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(entriesOf(fixture.templateFolder()), QStringList{QStringLiteral("a.rtf")});
    QCOMPARE(form.RTF->text(), formerView);
}

// The second of three files cannot be read (its mode forbids it, and root is made
// to obey it as a user does): the first is done, the third untouched.
void TestFaults::unreadableDocument_data()
{
    QTest::addColumn<Run>("run");
    QTest::newRow("code, all files") << Run::CodeAllFiles;
    QTest::newRow("text, all files") << Run::TextAllFiles;
}

void TestFaults::unreadableDocument()
{
    QFETCH(Run, run);
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("mot\\par"));
    const QString unreadable = fixture.writeTemplate(QStringLiteral("b.rtf"), rtfDocument("mot\\par"));
    fixture.writeTemplate(QStringLiteral("c.rtf"), rtfDocument("mot\\par"));
    QVERIFY(QFile::setPermissions(unreadable, {}));
    TForm1 &form = fixture.open();
    QCOMPARE(form.JvFileListBox1->count(), 3);
    const WithoutFileOverride asAUser;

    startRun(form, fixture.boxes, run, QStringLiteral("mot=nom"));

    const QStringList reports = errorReports(fixture.boxes);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().contains(QStringLiteral("b.rtf")), qPrintable(reports.first()));
    QVERIFY(fixture.readTemplate(QStringLiteral("a.rtf")).contains("nom"));
    QCOMPARE(fixture.readTemplate(QStringLiteral("c.rtf")), rtfDocument("mot\\par"));

    // Selecting it later gives the load's own message and leaves the window usable.
    fixture.boxes.clear();
    form.JvFileListBox1->setItemIndex(1);
    form.JvFileListBox1Change();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY(fixture.boxes.shown.first().text.startsWith(Messages::FileLoadContext));
}

// The template folder goes away while the run processes its messages after the
// first file: one error report, no further file, and the window still answers.
void TestFaults::folderRemovedDuringARun_data()
{
    QTest::addColumn<Run>("run");
    QTest::newRow("code, all files") << Run::CodeAllFiles;
    QTest::newRow("text, all files") << Run::TextAllFiles;
}

void TestFaults::folderRemovedDuringARun()
{
    QFETCH(Run, run);
    WindowFixture fixture;
    for (const char *name : {"a.rtf", "b.rtf", "c.rtf"})
        fixture.writeTemplate(QString::fromLatin1(name), rtfDocument("mot\\par"));
    TForm1 &form = fixture.open();
    fixture.boxes.onNextBox(
        [&] { QTimer::singleShot(0, &form, [&] { QVERIFY(QDir(fixture.templateFolder()).removeRecursively()); }); });
    startRun(form, fixture.boxes, run, QStringLiteral("mot=nom"));

    const QStringList reports = errorReports(fixture.boxes);
    QCOMPARE(reports.size(), 1);
    QVERIFY2(reports.first().contains(QStringLiteral(".rtf")), qPrintable(reports.first()));
    QVERIFY(!QFileInfo::exists(fixture.templateFolder()));
    QVERIFY(!form.runInProgress());
    QVERIFY(form.btn_rtf_Tous->isEnabled() && form.BTN_Remplace_CodeTOUS->isEnabled());
    form.Raffraichir1->trigger();
    QCOMPARE(form.JvFileListBox1->count(), 0);
}

// Esc during a run: the file in progress is finished and written whole, the others
// keep their bytes, and no temporary file is left beside them.
void TestFaults::escapeLeavesEveryDocumentWhole_data()
{
    QTest::addColumn<Run>("run");
    QTest::newRow("code, all files") << Run::CodeAllFiles;
    QTest::newRow("text, all files") << Run::TextAllFiles;
}

void TestFaults::escapeLeavesEveryDocumentWhole()
{
    QFETCH(Run, run);
    WindowFixture fixture;
    const QStringList names{QStringLiteral("a.rtf"), QStringLiteral("b.rtf"), QStringLiteral("c.rtf")};
    for (const QString &name : names)
        fixture.writeTemplate(name, smallLetter);
    TForm1 &form = fixture.open();
    fixture.boxes.onNextBox([&] { pressEscape(form.Edit_CODE_search); });
    startRun(form, fixture.boxes, run, growingPair);

    QVERIFY(errorReports(fixture.boxes).isEmpty());
    QCOMPARE(entriesOf(fixture.templateFolder()), names);
    QTextDocument written;
    rtf::loadFormatted(written, fixture.readTemplate(names.at(0)), false);
    const QString expected = QString(QLatin1Char('x')).repeated(40);
    QCOMPARE(written.toPlainText().count(expected), 200);
    QVERIFY(!written.toPlainText().contains(QStringLiteral("mot")));
    QCOMPARE(fixture.readTemplate(names.at(1)), smallLetter);
    QCOMPARE(fixture.readTemplate(names.at(2)), smallLetter);
}

// A code list file as found at start-up; after a start and a close (which saves the
// lists), every line the file held is still in it, or in the copy kept beside it.
void TestFaults::listFileKeepsEveryLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QString>("afterNul"); // a line behind a NUL, which the reader does not show

    QByteArray garbage;
    quint32 seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        seed = seed * 1103515245u + 12345u;
        garbage.append(char((seed >> 16) % 255 + 1)); // every byte but NUL
    }
    QTest::newRow("windows-1252") << QByteArray("caf\xe9=th\xe9\r\n\x80=euro\r\n") << false << QString();
    QTest::newRow("utf-8 without mark") << QByteArray("caf\xc3\xa9=th\xc3\xa9\r\n") << false << QString();
    QTest::newRow("utf-16be") << QByteArray("\xfe\xff\x00"
                                            "a\x00=\x00\xe9\x00\r\x00\n",
                                            12)
                              << false << QString();
    QTest::newRow("utf-8 cut inside a character") << QByteArray("\xef\xbb\xbf"
                                                                "a=1\r\nb=caf\xc3")
                                                  << false << QString();
    QTest::newRow("utf-16le cut inside a character") << QByteArray("\xff\xfe"
                                                                   "a\x00=\x00"
                                                                   "1\x00\r\x00\n\x00"
                                                                   "b",
                                                                   13)
                                                     << false << QString();
    QTest::newRow("lines cut at lone CR and LF") << QByteArray("a=1\rb=2\nc=3") << false << QString();
    QTest::newRow("duplicate key") << QByteArray("a=1\r\nA=2\r\nb=3\r\n") << true << QString();
    QTest::newRow("garbage") << garbage << true << QString();
    QTest::newRow("NUL inside") << QByteArray("a=1\r\nb=2\0\r\nc=3\r\n", 16) << false << QStringLiteral("c=3");
}

void TestFaults::listFileKeepsEveryLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, reported);
    QFETCH(QString, afterNul);
    WindowFixture fixture;
    const QString path = fixture.programFolder() + codeListKind().listFileName;
    writeFile(path, bytes);
    fixture.open();
    const bool messageShown = fixture.boxes.texts().join(QString()).contains(Messages::SettingsLoadContext);
    // Garbage may or may not hold a line the list refuses; the other rows are exact.
    if (QByteArray(QTest::currentDataTag()) != "garbage")
        QCOMPARE(messageShown, reported);
    QVERIFY(fixture.closeWindow());

    // Either the saved list holds every line, or the former file was kept whole beside it.
    const QStringList kept = listLines(readFile(path));
    bool keptWhole = false;
    for (const QString &copy : QDir(fixture.programFolder()).entryList({QStringLiteral("*.bak")}))
        keptWhole = keptWhole || readFile(fixture.programFolder() + copy) == bytes;
    for (const QString &line : listLines(bytes))
        QVERIFY2(keptWhole || kept.contains(line), qPrintable(line));
    QVERIFY2(afterNul.isEmpty() || keptWhole || kept.contains(afterNul),
             "the lines after a NUL were dropped by the save");
}

// A list file that opens but cannot be read: reported at start, and the close
// does not put an empty list in its place.
void TestFaults::unreadableListFileIsNotOverwritten()
{
    WindowFixture fixture;
    const QString path = fixture.programFolder() + codeListKind().listFileName;
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
    fixture.open();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY(fixture.boxes.shown.first().text.startsWith(Messages::SettingsLoadContext));
    QVERIFY(fixture.boxes.shown.first().text.contains(codeListKind().listFileName));

    fixture.boxes.clear();
    fixture.closeWindow();
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/proc/self/mem"));
}

// Settings files that are cut short, in Windows-1252, full of garbage or unreadable:
// the window opens on what it could read, reports a bad value once, and the close
// keeps what it did not understand.
void TestFaults::damagedSettingsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("reported");

    QTest::newRow("cut short") << QByteArray("[OPTIONS]\r\nMASQUE=*.rt") << QStringLiteral("*.rt") << false;
    QTest::newRow("windows-1252") << QByteArray("[OPTIONS]\r\nMASQUE=caf\xe9*.rtf\r\n")
                                  << QStringLiteral("caf\u00e9*.rtf") << false;
    QTest::newRow("garbage around the values") << QByteArray("\x01\xff\xfe[[[\r\n=\r\n") + QByteArray("\0\0", 2)
                                                      + "\x9d]\r\n[OPTIONS]\r\nMASQUE=*.doc\r\n\xc3(\xa0\r\n"
                                               << QStringLiteral("*.doc") << false;
    QTest::newRow("bad window position") << QByteArray(
        "[tolvan_RTF]\r\nForm1=abc:1:2\r\n[OPTIONS]\r\nMASQUE=*.txt\r\nLARGEUR_LISTE1=zz\r\n")
                                         << QStringLiteral("*.txt") << true;
}

void TestFaults::damagedSettingsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mask);
    QFETCH(bool, reported);
    WindowFixture fixture;
    const QByteArray withKeptSection = bytes + "\r\n[Perso]\r\ncle=valeur\r\n";
    writeFile(INI_FileName(), withKeptSection);
    TForm1 &form = fixture.open();
    QCOMPARE(form.Edit_MAsk->text(), mask);
    QCOMPARE(fixture.boxes.shown.size(), reported ? 1 : 0);
    if (reported)
        QVERIFY(fixture.boxes.shown.first().text.startsWith(Messages::SettingsLoadContext));
    QVERIFY(fixture.closeWindow());
    QCOMPARE(INI_ReadString(QStringLiteral("Perso"), QStringLiteral("cle"), {}), QStringLiteral("valeur"));
    QCOMPARE(INI_ReadString(QStringLiteral("OPTIONS"), QStringLiteral("MASQUE"), {}), mask);
}

void TestFaults::folderWithoutNewFiles_data()
{
    QTest::addColumn<Run>("run");
    QTest::addColumn<bool>("diskFull");
    for (const auto &[run, name] :
         {std::pair{Run::CodeOpenFile, "code, open file"}, std::pair{Run::CodeAllFiles, "code, all files"},
          std::pair{Run::TextOpenFile, "text, open file"}, std::pair{Run::TextAllFiles, "text, all files"}}) {
        QTest::addRow("%s", name) << run << false;
        QTest::addRow("%s, disk full", name) << run << true;
    }
}

// A writable document in a folder where no new file can be made (so no temporary
// file beside it): it is written in place; a write that fails there still leaves
// the former document whole.
void TestFaults::folderWithoutNewFiles()
{
    QFETCH(Run, run);
    QFETCH(bool, diskFull);
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), smallLetter);
    TForm1 &form = fixture.open();
    if (run == Run::CodeOpenFile)
        form.PageControl1->setCurrentIndex(1);
    const QFile::Permissions open = QFile(fixture.templateFolder()).permissions();
    QVERIFY(QFile::setPermissions(fixture.templateFolder(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                                | QFile::ExeGroup | QFile::ReadOther
                                                                | QFile::ExeOther));
    {
        const WithoutFileOverride asAUser;
        std::optional<FileSizeLimit> limit;
        if (diskFull)
            limit.emplace(4096);
        startRun(form, fixture.boxes, run, growingPair);
    }
    QVERIFY(QFile::setPermissions(fixture.templateFolder(), open));

    const QStringList reports = errorReports(fixture.boxes);
    QCOMPARE(entriesOf(fixture.templateFolder()), QStringList{QStringLiteral("a.rtf")});
    if (diskFull) {
        QCOMPARE(reports.size(), 1);
        QVERIFY2(reports.first().contains(QStringLiteral("a.rtf")), qPrintable(reports.first()));
        QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), smallLetter);
    } else {
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('|'))));
        QTextDocument written;
        rtf::loadFormatted(written, fixture.readTemplate(QStringLiteral("a.rtf")), false);
        QCOMPARE(written.toPlainText().count(QString(QLatin1Char('x')).repeated(40)), 200);
    }
}

void TestFaults::leftoversOfAKilledWrite_data()
{
    QTest::addColumn<bool>("writerAlive");
    QTest::newRow("the writer was killed") << false;
    QTest::newRow("the writer still runs") << true;
}

// A write cut short by a killed program leaves its note and the temporary file
// "<name>.XXXXXX" beside the document; the next start removes that file, and only
// it: look-alike names that no note names stay.
void TestFaults::leftoversOfAKilledWrite()
{
    QFETCH(bool, writerAlive);
    WindowFixture fixture;
    const QString document = fixture.writeTemplate(QStringLiteral("a.rtf"), smallLetter);
    qint64 writer = QCoreApplication::applicationPid();
    if (!writerAlive) {
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        QVERIFY(child > 0);
        waitpid(child, nullptr, 0);
        writer = child;
    }
    const QByteArray started = QByteArray::number(QDateTime::currentMSecsSinceEpoch() - 1000);
    const QString note = fixture.programFolder() + QStringLiteral(".tolvan_RTF-ecriture-%1").arg(writer);
    const QByteArray written = rtfDocument("nouveau");
    writeFile(note, document.toUtf8() + '\n' + started + '\n' + QByteArray::number(written.size()) + '\n'
                        + written.left(64).toHex() + '\n');
    const QString leftover = QStringLiteral("a.rtf.Ab12Cd");
    fixture.writeTemplate(leftover, written.left(20));
    // Look-alikes: a name of another pattern or of another document, a file older than
    // the write, and one that holds other bytes than the write's.
    const QStringList users{QStringLiteral("a.rtf.Ab12C"), QStringLiteral("b.rtf.Xy34Zw"),
                            QStringLiteral("a.rtf.notes1"), QStringLiteral("a.rtf.Zz99zz")};
    for (const QString &name : users)
        fixture.writeTemplate(name, written.left(20));
    fixture.writeTemplate(users.at(3), "autre chose");
    QFile old(QDir(fixture.templateFolder()).filePath(users.at(2)));
    QVERIFY(old.open(QIODevice::ReadWrite));
    QVERIFY(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();

    fixture.open();

    QStringList expected = users + QStringList{QStringLiteral("a.rtf")};
    if (writerAlive)
        expected.append(leftover);
    expected.sort();
    QCOMPARE(entriesOf(fixture.templateFolder()), expected);
    QCOMPARE(QFile::exists(note), writerAlive);
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), smallLetter);
    if (writerAlive)
        QFile::remove(note);
}

// What the window says of a folder it cannot fully do, for both all-files runs: one it
// may not read (re-read), a file whose name does not decode (named beside the list and
// at the run's end, left as it is), one another run holds (the run refused, nothing written).
enum class FolderCase { Unreadable, UndecodableName, HeldByAnotherRun };
Q_DECLARE_METATYPE(FolderCase)

void TestFaults::folderAsTheWindowMeetsIt_data()
{
    QTest::addColumn<Run>("run");
    QTest::addColumn<FolderCase>("folder");
    for (const auto &[runName, run] : {std::pair{"code", Run::CodeAllFiles}, std::pair{"text", Run::TextAllFiles}}) {
        QTest::addRow("%s, unreadable folder", runName) << run << FolderCase::Unreadable;
        QTest::addRow("%s, non-UTF-8 name", runName) << run << FolderCase::UndecodableName;
        QTest::addRow("%s, folder held by another run", runName) << run << FolderCase::HeldByAnotherRun;
    }
}

void TestFaults::folderAsTheWindowMeetsIt()
{
    QFETCH(Run, run);
    QFETCH(FolderCase, folder);
    WindowFixture fixture;
    const QByteArray letter = rtfDocument("mot\\par");
    fixture.writeTemplate(QStringLiteral("a.rtf"), letter);
    const QByteArray folderName = QFile::encodeName(fixture.templateFolder());
    if (folder == FolderCase::UndecodableName) {
        const int made = ::open((folderName + "/caf\xe9.rtf").constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(made >= 0);
        QCOMPARE(::write(made, letter.constData(), size_t(letter.size())), ssize_t(letter.size()));
        ::close(made);
    }
    TForm1 &form = fixture.open();
    fixture.boxes.clear();

    switch (folder) {
    case FolderCase::Unreadable: {
        QVERIFY(QFile::setPermissions(fixture.templateFolder(), QFile::WriteOwner));
        {
            const WithoutFileOverride asAUser;
            form.Raffraichir1->trigger();
        }
        QFile::setPermissions(fixture.templateFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(fixture.boxes.shown.size(), 1);
        QVERIFY2(fixture.boxes.shown.first().text.contains(QStringLiteral("est illisible")),
                 qPrintable(fixture.boxes.shown.first().text));
        // No file of a folder it cannot read is offered to a run.
        QCOMPARE(form.JvFileListBox1->count(), 0);
        break;
    }
    case FolderCase::UndecodableName:
        QCOMPARE(form.JvFileListBox1->count(), 1);
        QVERIFY2(form.FileCount->text().contains(QStringLiteral("caf\\xE9.rtf")), qPrintable(form.FileCount->text()));
        startRun(form, fixture.boxes, run, QStringLiteral("mot=nom"));
        QVERIFY2(
            fixture.boxes.texts().constLast().contains(QStringLiteral("caf\\xE9.rtf : ") + Messages::UndecodableName),
            qPrintable(fixture.boxes.texts().constLast()));
        QVERIFY(fixture.readTemplate(QStringLiteral("a.rtf")).contains("nom"));
        {
            QFile undecodable;
            QVERIFY(undecodable.open(::open((folderName + "/caf\xe9.rtf").constData(), O_RDONLY), QIODevice::ReadOnly,
                                     QFileDevice::AutoCloseHandle));
            QCOMPARE(undecodable.readAll(), letter);
        }
        QCOMPARE(::unlink((folderName + "/caf\xe9.rtf").constData()), 0);
        break;
    case FolderCase::HeldByAnotherRun: {
        const int held = ::open(folderName.constData(), O_RDONLY | O_DIRECTORY);
        QVERIFY(held >= 0 && ::flock(held, LOCK_EX) == 0);
        // Refused before its backup too: the other run's files are not copied half-done.
        if (run == Run::CodeAllFiles)
            fixture.boxes.answer(MsgAnswer::Yes);
        startRun(form, fixture.boxes, run, QStringLiteral("mot=nom"));
        ::close(held);
        const QString last = fixture.boxes.texts().constLast();
        QVERIFY2(last.contains(QStringLiteral("d\u00e9j\u00e0 trait\u00e9 par une autre ex\u00e9cution")),
                 qPrintable(last));
        QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), letter);
        QCOMPARE(entriesOf(fixture.templateFolder()), QStringList{QStringLiteral("a.rtf")});
        QVERIFY(!form.runInProgress());
        break;
    }
    }
}

QTEST_MAIN(TestFaults)
#include "test_faults.moc"

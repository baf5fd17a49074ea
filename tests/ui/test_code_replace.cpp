// Replacement in the RTF code: the open-file command with its boxes, the all-files
// run with its question, backup, gauge, stop key, count and failures.
#include "TestSupport.h"
#include "kinds/CodeList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// The key is posted, not sent: it waits in the queue until somebody processes events, and the
// queue then owns and deletes it.
void pressEscape(QWidget *target)
{
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
}

// Presses Esc so that the key reaches the window at a chosen round of message
// processing from now: an event passed on from round to round until then, as
// each round handles only what was posted before it began.
class EscapeAtRound : public QObject
{
public:
    EscapeAtRound(QWidget &target, int round) : m_target(target), m_roundsLeft(round) {}

    // With a count of 0 the key itself is posted at once; otherwise a placeholder event goes to
    // this object and uses up one round.
    void start()
    {
        if (m_roundsLeft == 0)
            pressEscape(&m_target);
        else
            QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        --m_roundsLeft;
        // This runs while a round is being handled, so what it posts waits for the next round.
        // That is what makes one count equal one round.
        start();
        return true;
    }

private:
    // Only a reference is held, so the target must outlive the last posted event.
    QWidget &m_target;
    int m_roundsLeft;
};
} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot named before the suffix, which then runs once for each row.
class CodeReplaceTest : public QObject
{
    Q_OBJECT

private slots:
    void openFile_data();
    void openFile();
    void openFileWithoutRows();
    void openFileShowsTheNewFormattedText();
    void allFiles_data();
    void allFiles();
    void allFilesRefused_data();
    void allFilesRefused();
    void allFilesCancelled();
    void allFilesWithBackup();
    void failedBackupAsksToGoOn_data();
    void failedBackupAsksToGoOn();
    void backupFolderNotMadeIsToldThenAsked();
    void escapeStopsAfterTheFileInProgress();
    void escapeLeavesTheLaterFilesUntouched_data();
    void escapeLeavesTheLaterFilesUntouched();
    void failureMidRun_data();
    void failureMidRun();
    void codeViewTextMatchesTheView();
    void codeViewReadsALargeFileWhole();
    void unwritableCharacterRefused_data();
    void unwritableCharacterRefused();
};

// The boxes column lists the expected texts in order. The tab column is the page showing
// afterwards: the test starts on 1, and 0 means that a replacement was made and SeeRtfQuestion was
// left at its default answer.
void CodeReplaceTest::openFile_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<MsgAnswer>>("answers");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<int>("tab");

    // Boxes without a scripted answer take their default button.
    const QList<MsgAnswer> yes;
    QTest::newRow("found, then not found")
        << QByteArray("Cher client,") << QStringList{"client=patient", "absent=x"} << yes
        << QStringList{Messages::occurrenceReplaced("client", "patient"), Messages::SeeRtfQuestion,
                       Messages::occurrenceNotFound("absent")}
        << QByteArray("Cher patient,") << 0;
    QTest::newRow("cancel keeps the tab")
        << QByteArray("Cher client,") << QStringList{"client=patient"}
        << QList<MsgAnswer>{MsgAnswer::OK, MsgAnswer::Cancel}
        << QStringList{Messages::occurrenceReplaced("client", "patient"), Messages::SeeRtfQuestion}
        << QByteArray("Cher patient,") << 1;
    // The equal pair stops the command where it stands: "un" is already replaced and stays so,
    // while "trois" is never looked for.
    QTest::newRow("identical second of three")
        << QByteArray("un deux trois") << QStringList{"un=1", "deux=deux", "trois=3"} << yes
        << QStringList{Messages::occurrenceReplaced("un", "1"), Messages::SeeRtfQuestion, Messages::IdenticalStrings}
        << QByteArray("1 deux trois") << 0;
    // A lone "=" gives an empty key and an empty value. They are equal, so the row ends in the
    // identical-strings box and never becomes a search for nothing.
    QTest::newRow("empty key and value") << QByteArray("un") << QStringList{"="} << yes
                                         << QStringList{Messages::IdenticalStrings} << QByteArray("un") << 1;
    // Key and value are compared as typed, before the wildcard is looked up, so no match in the
    // text is needed for this box.
    QTest::newRow("identical before resolution")
        << QByteArray("le chat noir") << QStringList{"le [*] noir=le [*] noir"} << yes
        << QStringList{Messages::IdenticalStrings} << QByteArray("le chat noir") << 1;
    QTest::newRow("every occurrence, one box")
        << QByteArray("x x x") << QStringList{"x=y"} << yes
        << QStringList{Messages::occurrenceReplaced("x", "y"), Messages::SeeRtfQuestion} << QByteArray("y y y") << 0;
    QTest::newRow("exact case") << QByteArray("Client client") << QStringList{"client=patient"} << yes
                                << QStringList{Messages::occurrenceReplaced("client", "patient"),
                                               Messages::SeeRtfQuestion}
                                << QByteArray("Client patient") << 0;
    // The bar in the key stands for a line break, and the box names the key with the break in its
    // place. The literal is split after \xe9 because a hex escape takes in every hex digit that
    // follows, and the "b" of "but" is one.
    QTest::newRow("key across a line break")
        << QByteArray("fin\r\nd\xe9"
                      "but")
        << QStringList{QString::fromUtf8("fin|début=fin début")} << yes
        << QStringList{Messages::occurrenceReplaced(QString::fromUtf8("fin\r\ndébut"), QString::fromUtf8("fin début")),
                       Messages::SeeRtfQuestion}
        << QByteArray("fin d\xe9"
                      "but")
        << 0;
    // The file has bare LF, yet the key is reported as CR LF: the code view's text has CR LF for
    // each break, so one key matches both kinds of file.
    QTest::newRow("bar alone is every line break")
        << QByteArray("a\nb\nc") << QStringList{"|=;"} << yes
        << QStringList{Messages::occurrenceReplaced("\r\n", ";"), Messages::SeeRtfQuestion} << QByteArray("a;b;c") << 0;
    QTest::newRow("wildcard resolved") << QByteArray("le chat noir dort") << QStringList{"le [*] noir=le chien noir"}
                                       << yes
                                       << QStringList{Messages::occurrenceReplaced("le chat noir", "le chien noir"),
                                                      Messages::SeeRtfQuestion}
                                       << QByteArray("le chien noir dort") << 0;
    // A wildcard that matches nothing has no resolved text, so the box is given an empty string
    // and not the "x[*]y" of the row.
    QTest::newRow("wildcard unresolved") << QByteArray("le chat") << QStringList{"x[*]y=z"} << yes
                                         << QStringList{Messages::occurrenceNotFound(QString())}
                                         << QByteArray("le chat") << 1;
    // The wildcard has a meaning in the key only. In the value it is plain text, so "abc" becomes
    // "a[*]c".
    QTest::newRow("replacement never resolved")
        << QByteArray("abc") << QStringList{"b=[*]"} << yes
        << QStringList{Messages::occurrenceReplaced("b", "[*]"), Messages::SeeRtfQuestion} << QByteArray("a[*]c") << 0;
}

void CodeReplaceTest::openFile()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, lines);
    QFETCH(QList<MsgAnswer>, answers);
    QFETCH(QStringList, boxes);
    QFETCH(QByteArray, written);
    QFETCH(int, tab);

    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), source);
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines(lines);
    // Starting on page 1 is what lets the tab check tell a command that switched to page 0 from
    // one that left the page alone.
    form.PageControl1->setCurrentIndex(1);
    for (MsgAnswer answer : answers)
        fixture.boxes.answer(answer);
    form.btn_Remplace_Code1->click();

    QCOMPARE(fixture.boxes.texts(), boxes);
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), written);
    QCOMPARE(form.PageControl1->currentIndex(), tab);
}

// With no rows the open-file command ends without a word, whereas the all-files run warns with
// NoPairsToProcess.
void CodeReplaceTest::openFileWithoutRows()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), "un");
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().clear();
    form.btn_Remplace_Code1->click();
    QCOMPARE(fixture.boxes.texts(), QStringList());
}

void CodeReplaceTest::openFileShowsTheNewFormattedText()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("Cher client,\\par"));
    TForm1 &form = fixture.open();
    // The value contains its own key. One "\par" must become one "\par\b", so text just inserted
    // is not searched again.
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("\\par=\\par\\b")});
    form.Memo1->setText(form.Memo1->text().replace(QLatin1String("client"), QLatin1String("ami")));
    form.btn_Remplace_Code1->click();

    // The edit typed into the code view is written with the replacement.
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), rtfDocument("Cher ami,\\par\\b"));
    QVERIFY(form.RTF->text().startsWith(QLatin1String("Cher ami,")));
}

// The count column is the number given to the final box, and lastWritten is the index of the last
// file changed on disk, or -1 for none. The latter decides what the formatted view should show
// after the run.
void CodeReplaceTest::allFiles_data()
{
    QTest::addColumn<QList<QByteArray>>("sources");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<QByteArray>>("written");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastWritten");

    // Each key occurs once in each file, so 2 rows in 3 files give a count of 6: the number is not
    // the number of files.
    QTest::newRow("two rows in three files")
        << QList<QByteArray>{"un deux", "deux un", "un, deux"} << QStringList{"un=1", "deux=2"}
        << QList<QByteArray>{"1 2", "2 1", "1, 2"} << 6 << 2;
    // A file is written only when a row matches: the LF would have become CR LF.
    QTest::newRow("nothing matches") << QList<QByteArray>{"a\nb", "c\nd"} << QStringList{"x=y"}
                                     << QList<QByteArray>{"a\nb", "c\nd"} << 0 << -1;
    // Only f1 is written, and its LF comes back as CR LF while its neighbours keep theirs. With
    // lastWritten at 1 and three files, the code view ends on f2 but the formatted view on f1.
    QTest::newRow("one file of three") << QList<QByteArray>{"a\nb", "x\ny", "c\nd"} << QStringList{"x=z"}
                                       << QList<QByteArray>{"a\nb", "z\r\ny", "c\nd"} << 1 << 1;
    QTest::newRow("wildcard resolved in each file")
        << QList<QByteArray>{"le chat noir", "le chien noir"} << QStringList{"le [*] noir=X"}
        << QList<QByteArray>{"X", "X"} << 2 << 1;
    // The all-files run does not stop at an equal pair as the open-file command does. "a=a" still
    // counts as one match in f0 and "b=c" as one in f1, which gives 2.
    QTest::newRow("no identical-strings stop")
        << QList<QByteArray>{"a", "b"} << QStringList{"a=a", "b=c"} << QList<QByteArray>{"a", "c"} << 2 << 1;
    // The rows work in turn on the same text: "a" becomes "b", then "b" becomes "c". Both count,
    // so a single file gives 2.
    QTest::newRow("a later row sees the earlier one's result")
        << QList<QByteArray>{"a"} << QStringList{"a=b", "b=c"} << QList<QByteArray>{"c"} << 2 << 0;
}

void CodeReplaceTest::allFiles()
{
    QFETCH(QList<QByteArray>, sources);
    QFETCH(QStringList, lines);
    QFETCH(QList<QByteArray>, written);
    QFETCH(int, count);
    QFETCH(int, lastWritten);

    WindowFixture fixture;
    // The numbered names sort in the order of their index, so item i of the list is source i.
    for (int i = 0; i < sources.size(); ++i)
        fixture.writeTemplate(QStringLiteral("f%1.rtf").arg(i), sources.at(i));
    TForm1 &form = fixture.open();
    const QString formattedBefore = form.RTF->text();
    form.ValueListEditor2->Strings().replaceLines(lines);
    form.PageControl1->setCurrentIndex(1);
    // No means run without a backup, which is why no SAUVE folder may exist afterwards. The
    // default, checked below, is Yes.
    fixture.boxes.answer(MsgAnswer::No);
    form.FormKeyPress(QChar(27)); // an Esc typed before the run does not stop it
    form.BTN_Remplace_CodeTOUS->click();

    QCOMPARE(fixture.boxes.texts(),
             (QStringList{Messages::codeRunQuestion(int(sources.size())), Messages::filesProcessed(count)}));
    QCOMPARE(fixture.boxes.shown.first().defaultButton, MsgButton::Yes);
    for (int i = 0; i < sources.size(); ++i)
        QCOMPARE(fixture.readTemplate(QStringLiteral("f%1.rtf").arg(i)), written.at(i));
    QVERIFY(!QDir(fixture.templateFolder() + QStringLiteral("/SAUVE")).exists());
    QCOMPARE(form.PageControl1->currentIndex(), 0);
    QVERIFY(form.Gauge2->isHidden());
    QVERIFY(!form.runInProgress());
    QVERIFY(form.BTN_Remplace_CodeTOUS->isEnabled());
    const int last = int(sources.size()) - 1;
    QCOMPARE(form.JvFileListBox1->itemIndex(), last);
    // The code view shows CR LF whatever the file holds, so both kinds of break in the expected
    // bytes are brought to that form before comparing. "a\nb" is expected as "a\r\nb".
    QCOMPARE(form.Memo1->text(), QString::fromLatin1(written.at(last)).replace(QRegularExpression("\r?\n"), "\r\n"));
    // The formatted view is reloaded only for files that were written. When no row matched, it
    // must still show the text it had before the run.
    QCOMPARE(form.RTF->text(),
             lastWritten < 0
                 ? formattedBefore
                 : QString::fromLatin1(written.at(lastWritten)).replace(QRegularExpression("\r?\n"), "\r\n"));
}

void CodeReplaceTest::allFilesRefused_data()
{
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<QString>("box");
    QTest::newRow("no file") << false << Messages::NoFilesInList;
    QTest::newRow("no row") << true << Messages::NoPairsToProcess;
}

// The "no file" case has no rows either, so it also settles the order of the checks: the empty
// file list is reported first, and alone.
void CodeReplaceTest::allFilesRefused()
{
    QFETCH(bool, withFiles);
    QFETCH(QString, box);

    WindowFixture fixture;
    if (withFiles)
        fixture.writeTemplate(QStringLiteral("a.rtf"), "un");
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().clear();
    form.BTN_Remplace_CodeTOUS->click();
    QCOMPARE(fixture.boxes.texts(), QStringList{box});
    QCOMPARE(fixture.boxes.shown.first().kind, MsgKind::Warning);
    QVERIFY(form.Gauge2->isHidden());
}

void CodeReplaceTest::allFilesCancelled()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), "un");
    fixture.writeTemplate(QStringLiteral("b.rtf"), "un");
    TForm1 &form = fixture.open();
    // The selection starts on the second file so that the final check for index 0 means something:
    // even a cancelled run ends on the first file.
    form.JvFileListBox1->setItemIndex(1);
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("un=1")});
    fixture.boxes.answer(MsgAnswer::Cancel);
    form.BTN_Remplace_CodeTOUS->click();

    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::codeRunQuestion(2)});
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), QByteArray("un"));
    QCOMPARE(fixture.readTemplate(QStringLiteral("b.rtf")), QByteArray("un"));
    QVERIFY(!QDir(fixture.templateFolder() + QStringLiteral("/SAUVE")).exists());
    QVERIFY(form.Gauge2->isHidden());
    QCOMPARE(form.JvFileListBox1->itemIndex(), 0);
}

void CodeReplaceTest::allFilesWithBackup()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), "un");
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("un=1")});
    fixture.boxes.answer(MsgAnswer::Yes);
    form.BTN_Remplace_CodeTOUS->click();

    QCOMPARE(fixture.boxes.texts(), (QStringList{Messages::codeRunQuestion(1), Messages::filesProcessed(1)}));
    // The copy must hold "un", the bytes from before the replacement, so it has to be made before
    // the file is written.
    QCOMPARE(fixture.readTemplate(QStringLiteral("SAUVE/a.rtf")), QByteArray("un"));
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), QByteArray("1"));
}

// A copy that could not be made: the run goes on only when the user says so; No is the default.
void CodeReplaceTest::failedBackupAsksToGoOn_data()
{
    QTest::addColumn<QList<MsgAnswer>>("answers");
    QTest::addColumn<QByteArray>("written");
    // The first Yes answers the question that opens the run and asks for the backup. The failed
    // copy then raises a second box, which has no scripted answer here and takes its default, No.
    QTest::newRow("default answer") << QList<MsgAnswer>{MsgAnswer::Yes} << QByteArray("un");
    QTest::newRow("no") << QList<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No} << QByteArray("un");
    QTest::newRow("yes") << QList<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::Yes} << QByteArray("1");
}

void CodeReplaceTest::failedBackupAsksToGoOn()
{
    QFETCH(QList<MsgAnswer>, answers);
    QFETCH(QByteArray, written);

    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), "un");
    // This file holds no "un" and would not be changed, yet its failed copy still raises the
    // question: files are copied whether or not a row matches them.
    fixture.writeTemplate(QStringLiteral("b.rtf"), "deux");
    // A folder in the way of one copy.
    QVERIFY(QDir(fixture.templateFolder()).mkpath(QStringLiteral("SAUVE/b.rtf")));
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("un=1")});
    for (MsgAnswer answer : answers)
        fixture.boxes.answer(answer);
    form.BTN_Remplace_CodeTOUS->click();

    QVERIFY(fixture.boxes.shown.size() >= 2);
    // Box 0 is the question that opens the run, so box 1 is the one about the failed copy. It must
    // name only the file whose copy failed.
    const MessageBoxRequest question = fixture.boxes.shown.at(1);
    QVERIFY(question.text.contains(QLatin1String("b.rtf")));
    QVERIFY(!question.text.contains(QLatin1String("a.rtf")));
    QCOMPARE(question.defaultButton, MsgButton::No);
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), written);
    // The copy of a.rtf exists whatever the answer, so refusing to go on does not remove the
    // copies already made.
    QCOMPARE(fixture.readTemplate(QStringLiteral("SAUVE/a.rtf")), QByteArray("un"));
}

// A backup folder that cannot be made: said in a plain box, then every copy is named in the question.
void CodeReplaceTest::backupFolderNotMadeIsToldThenAsked()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), "un");
    // A plain file already bears the backup folder's name, so the folder cannot be created.
    fixture.writeTemplate(QStringLiteral("SAUVE"), "un fichier");
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("un=1")});
    fixture.boxes.answer(MsgAnswer::Yes);
    form.BTN_Remplace_CodeTOUS->click();

    const QString backup = QDir(fixture.templateFolder()).filePath(QStringLiteral("SAUVE"));
    // One fault, one box: the folder is named in the question whether to go on (No by default).
    QCOMPARE(fixture.boxes.texts(),
             (QStringList{Messages::codeRunQuestion(1), Messages::backupFolderNotMadeQuestion(backup)}));
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), QByteArray("un"));
}

void CodeReplaceTest::escapeStopsAfterTheFileInProgress()
{
    WindowFixture fixture;
    for (const char *name : {"a.rtf", "b.rtf", "c.rtf"})
        fixture.writeTemplate(QString::fromLatin1(name), "un");
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("un=1")});
    form.PageControl1->setCurrentIndex(1);
    // Both reach the window only when the run processes its messages.
    bool guardedWhileRunning = false;
    // The callback runs while the opening question is up, before the first file. It captures
    // locals by reference, which holds because click() returns only once the run is over.
    fixture.boxes.onNextBox([&] {
        QTimer::singleShot(0, &form, [&] {
            // During the run the start button, the file list and the row editor must all be
            // disabled, since the run goes on processing events and a click could otherwise reach
            // them midway.
            guardedWhileRunning = form.runInProgress() && !form.BTN_Remplace_CodeTOUS->isEnabled()
                                  && !form.JvFileListBox1->isEnabled() && !form.ValueListEditor2->isEnabled();
        });
        // The key is aimed at an edit field, not at the form, and still has to stop the run.
        pressEscape(form.Edit_CODE_search);
    });
    fixture.boxes.answer(MsgAnswer::No);
    form.BTN_Remplace_CodeTOUS->click();

    QVERIFY(guardedWhileRunning);
    // A stopped run shows no final count, so the opening question is the only box.
    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::codeRunQuestion(3)});
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), QByteArray("1"));
    QCOMPARE(fixture.readTemplate(QStringLiteral("b.rtf")), QByteArray("un"));
    QCOMPARE(fixture.readTemplate(QStringLiteral("c.rtf")), QByteArray("un"));
    // A stopped run keeps its gauge on screen and stays on the current page; a completed one hides
    // the gauge and turns to page 0. The value 0 is the index of the last file finished, a.rtf.
    QVERIFY(!form.Gauge2->isHidden());
    QCOMPARE(form.Gauge2->value(), 0);
    QCOMPARE(form.PageControl1->currentIndex(), 1);
    QCOMPARE(form.Memo1->text(), QStringLiteral("1"));
    QVERIFY(!form.runInProgress());
    QVERIFY(form.BTN_Remplace_CodeTOUS->isEnabled());
}

// Later files are prepared and staged while earlier ones are written: a stop after
// file i leaves every file after it byte for byte as it was, and no temporary file.
void CodeReplaceTest::escapeLeavesTheLaterFilesUntouched_data()
{
    QTest::addColumn<int>("stopAfter");
    QTest::newRow("first file") << 0;
    QTest::newRow("middle file") << 2;
    // Index 3 is d.rtf, which leaves only e.rtf to stay untouched. Index 4 has no row, because no
    // later file would remain to check.
    QTest::newRow("last but one") << 3;
}

void CodeReplaceTest::escapeLeavesTheLaterFilesUntouched()
{
    QFETCH(int, stopAfter);

    WindowFixture fixture;
    const QStringList names{"a.rtf", "b.rtf", "c.rtf", "d.rtf", "e.rtf"};
    for (const QString &name : names)
        fixture.writeTemplate(name, "un");
    const QDir folder(fixture.templateFolder());
    // Hidden entries are listed too, so that a staged temporary file left behind shows up as a
    // difference, even one whose name starts with a dot.
    const QStringList entriesBefore = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("un=1")});
    // The run processes the window's messages once after each file: the key sent
    // at its question reaches the window after file stopAfter.
    EscapeAtRound escape(*form.Edit_CODE_search, stopAfter);
    // With stopAfter at 2, the rounds after a.rtf and b.rtf each use up one placeholder. The
    // second of them posts the key, which is handled in the round after c.rtf, so a to c hold "1"
    // and d and e still hold "un".
    fixture.boxes.onNextBox([&] { escape.start(); });
    fixture.boxes.answer(MsgAnswer::No);
    form.BTN_Remplace_CodeTOUS->click();

    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::codeRunQuestion(5)});
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(fixture.readTemplate(names.at(i)), i <= stopAfter ? QByteArray("1") : QByteArray("un"));
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entriesBefore);
    QCOMPARE(form.Gauge2->value(), stopAfter);
    QCOMPARE(form.Memo1->text(), QStringLiteral("1"));
    QVERIFY(!form.runInProgress());
}

// The second of three files cannot be read, or cannot be written: the error report,
// the first file kept, the third untouched, no final count, the gauge left visible.
void CodeReplaceTest::failureMidRun_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("unreadable") << true;
    QTest::newRow("unwritable") << false;
}

void CodeReplaceTest::failureMidRun()
{
    QFETCH(bool, unreadable);

    WindowFixture fixture;
    // A name so long that no temporary file can sit beside it: the save cannot start.
    const QString second = QStringLiteral("b") + QString(246, QLatin1Char('x')) + QStringLiteral(".rtf");
    fixture.writeTemplate(QStringLiteral("a.rtf"), "un");
    fixture.writeTemplate(second, "un");
    fixture.writeTemplate(QStringLiteral("c.rtf"), "un");
    TForm1 &form = fixture.open();
    // The swap comes after open(), when the list already holds the name. A folder in its place
    // cannot be opened as a file, so the run fails on reading.
    if (unreadable) {
        QVERIFY(QFile::remove(fixture.templateFolder() + QLatin1Char('/') + second));
        QVERIFY(QDir(fixture.templateFolder()).mkdir(second));
    }
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("un=1")});
    fixture.boxes.answer(MsgAnswer::No);
    form.BTN_Remplace_CodeTOUS->click();

    // These are the opening question and the error report. A final count would make a third box.
    QCOMPARE(fixture.boxes.shown.size(), 2);
    QVERIFY(fixture.boxes.shown.at(1).errorIcon);
    QVERIFY(fixture.boxes.shown.at(1).text.contains(second));
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")), QByteArray("1"));
    // In the unreadable case this name is now a folder, so there are no bytes to compare.
    if (!unreadable)
        QCOMPARE(fixture.readTemplate(second), QByteArray("un"));
    QCOMPARE(fixture.readTemplate(QStringLiteral("c.rtf")), QByteArray("un"));
    QVERIFY(!form.Gauge2->isHidden());
    QVERIFY(!form.runInProgress());
    // The formatted view shows a.rtf, the last file written before the failure.
    QCOMPARE(form.RTF->text(), QStringLiteral("1"));
}

// The run applies the rows to the file's text without the view: that text must be
// the one the view would show.
void CodeReplaceTest::codeViewTextMatchesTheView()
{
    WindowFixture fixture;
    // The bytes mix CR LF, bare LF, bare CR and LF followed by CR with a no-break space, the byte
    // 0x81 that Windows-1252 leaves unassigned, control characters and two breaks at the end.
    // These are the places where two ways of reading a file could differ.
    const QByteArray source("{\\rtf1 a\r\nb\nc\rd\n\re\xa0\x81\t\x0c\x01 f\r\n\r\n");
    fixture.writeTemplate(QStringLiteral("a.rtf"), source);
    TForm1 &form = fixture.open();
    const QString shown = form.Memo1->text();
    // This key is absent, so the first run writes nothing and only puts its own text into the
    // view. That text must equal what the view had loaded by itself.
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("zz=y")});
    fixture.boxes.answer(MsgAnswer::No);
    form.BTN_Remplace_CodeTOUS->click();
    QCOMPARE(form.Memo1->text(), shown);
    // Now the file is rewritten. Every "f" changes, the one in "\rtf1" included, which does no
    // harm as only the code text is compared.
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("f=g")});
    fixture.boxes.answer(MsgAnswer::No);
    form.BTN_Remplace_CodeTOUS->click();
    QCOMPARE(form.Memo1->text(), QString(shown).replace(QLatin1Char('f'), QLatin1Char('g')));
    // Loading from disk again checks the written bytes as well, not just the text the run handed
    // to the view.
    form.Memo1->loadFromFile(fixture.templateFolder() + QStringLiteral("/a.rtf"));
    QCOMPARE(form.Memo1->text(), QString(shown).replace(QLatin1Char('f'), QLatin1Char('g')));
}

// The view reads a large file a slice at a time: a line break on the edge of a
// slice stays one break, and the text is the one a run works on.
void CodeReplaceTest::codeViewReadsALargeFileWhole()
{
    // The breaks placed below fall on an edge only while this equals the slice size the view
    // reads, 1,048,576 bytes.
    constexpr qsizetype slice = 1 << 20;
    QByteArray source("{\\rtf1 ");
    // Fills the source up to exactly end bytes. A line is 10 bytes and is added only while more
    // than 16 are left, so 7 to 16 bytes remain for the "x" padding and its length cannot go
    // negative.
    const auto lineUpTo = [&source](qsizetype end) {
        while (source.size() + 16 < end)
            source += "para\\par\r\n";
        source += QByteArray(end - source.size(), 'x');
    };
    // Stopping one byte short puts the CR at offset slice - 1, the last byte of the first slice,
    // and its LF at the start of the second.
    lineUpTo(slice - 1);
    source += "\r\n"; // CR LF across the first edge
    lineUpTo(2 * slice - 1);
    // The CR ends the second slice and "z" opens the third. A reader that waits to see whether an
    // LF follows must still count this CR as a break.
    source += "\rz"; // a lone CR before the second
    lineUpTo(3 * slice - 1);
    // The same two characters in the other order are two breaks, not one, even though the edge
    // falls between them.
    source += "\n\r}"; // LF then a lone CR across the third
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("large.rtf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(source) == source.size());
    // Closing flushes the buffered bytes, so the view and the run both read the complete file.
    file.close();
    TJvRichEdit view(TJvRichEdit::Mode::PlainText);
    view.loadFromFile(path);
    QCOMPARE(view.text(), codeListKind().prepare(path, {}, QFont())->textAfter());
}

// A character Windows-1252 cannot hold, typed into the code view or coming from a
// code-list value: every command that writes the code view refuses it with its
// line, and the file keeps its bytes. An all-files run ends there; the files
// before keep their changes.
enum class CodeWrite { Save, OpenFile, AllFiles };
// Makes the enum known to Qt's meta-type system, through which addColumn and QFETCH store and
// fetch the values.
Q_DECLARE_METATYPE(CodeWrite)

void CodeReplaceTest::unwritableCharacterRefused_data()
{
    QTest::addColumn<CodeWrite>("command");
    QTest::addColumn<bool>("typed");        // into the view; otherwise from the list's value
    QTest::addColumn<QByteArray>("second"); // the open file afterwards
    QTest::addColumn<QStringList>("boxesBefore");
    // These must stay the same bytes the test writes to b.rtf, the file that is open in the
    // window.
    const QByteArray untouched("un\r\ndeux N");
    QTest::newRow("save after typing") << CodeWrite::Save << true << untouched << QStringList();
    QTest::newRow("open file, typed") << CodeWrite::OpenFile << true << untouched << QStringList();
    // The first row is done and written; the second is refused before its box.
    QTest::newRow("open file, from the value")
        << CodeWrite::OpenFile << false << QByteArray("1\r\ndeux N")
        << QStringList{Messages::occurrenceReplaced("un", "1"), Messages::SeeRtfQuestion};
    // "un=1" matches in b.rtf too, but nothing of it is written: a run writes a file once, with
    // all rows applied, so one refused value holds back the whole file. The open-file command
    // writes row by row and keeps its first row.
    QTest::newRow("all files, from the value")
        << CodeWrite::AllFiles << false << untouched << QStringList{Messages::codeRunQuestion(3)};
}

void CodeReplaceTest::unwritableCharacterRefused()
{
    QFETCH(CodeWrite, command);
    QFETCH(bool, typed);
    QFETCH(QByteArray, second);
    QFETCH(QStringList, boxesBefore);

    WindowFixture fixture;
    // This file has no "N", so the value with the unwritable character never enters it and an
    // all-files run can complete it before being refused at b.rtf.
    fixture.writeTemplate(QStringLiteral("a.rtf"), "un\r\ndeux");
    fixture.writeTemplate(QStringLiteral("b.rtf"), "un\r\ndeux N");
    fixture.writeTemplate(QStringLiteral("c.rtf"), "un\r\ndeux N");
    TForm1 &form = fixture.open();
    form.JvFileListBox1->setItemIndex(1);
    // The handler is called directly so that b.rtf is the open file before the code view is
    // edited.
    form.JvFileListBox1Change();
    // When the character is typed, both rows are harmless, so the refusal can only come from the
    // view's own text.
    form.ValueListEditor2->Strings().replaceLines(
        {QStringLiteral("un=1"), typed ? QStringLiteral("deux=2") : QStringLiteral("N=\u2116")});
    if (typed)
        form.Memo1->setText(form.Memo1->text() + QStringLiteral(" \u2116"));
    const QString shown = form.Memo1->text();
    fixture.boxes.answer(MsgAnswer::No); // no backup before an all-files run
    switch (command) {
    case CodeWrite::Save:
        form.RTF_SAVE->trigger();
        break;
    case CodeWrite::OpenFile:
        form.btn_Remplace_Code1->click();
        break;
    case CodeWrite::AllFiles:
        form.BTN_Remplace_CodeTOUS->click();
        break;
    }

    QStringList boxes = fixture.boxes.texts();
    QVERIFY(!boxes.isEmpty());
    // The refusal must be the last box. It is taken off the list so that the rest can be compared
    // with the boxes expected before it.
    const MessageBoxRequest refusal = fixture.boxes.shown.last();
    boxes.removeLast();
    QCOMPARE(boxes, boxesBefore);
    QVERIFY(refusal.errorIcon);
    QCOMPARE(refusal.text, errorReportText(Messages::unwritableCharacter(
                               QDir::toNativeSeparators(fixture.templateFolder() + QStringLiteral("/b.rtf")),
                               QStringLiteral("\u2116"), 0x2116, 2)));
    QCOMPARE(fixture.readTemplate(QStringLiteral("b.rtf")), second);
    QCOMPARE(fixture.readTemplate(QStringLiteral("c.rtf")), QByteArray("un\r\ndeux N"));
    // Only the all-files run touches a.rtf, which it finishes before reaching b.rtf. The other two
    // commands work on the open file alone.
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.rtf")),
             command == CodeWrite::AllFiles ? QByteArray("1\r\ndeux") : QByteArray("un\r\ndeux"));
    // The refused text stays in the view, so the user does not lose what was typed.
    if (typed)
        QCOMPARE(form.Memo1->text(), shown);
    QVERIFY(!form.runInProgress());
}

// The macro supplies main() with the application object that widgets need. As the Q_OBJECT class
// is defined in a .cpp file, the moc output has to be included after it.
QTEST_MAIN(CodeReplaceTest)
#include "test_code_replace.moc"

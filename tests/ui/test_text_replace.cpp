// Replacement in the formatted text: whole words without regard to case, the
// open-file command with its stops, the all-files run with its boxes, stop key
// and failures, and the replacement loop on a bare document.
#include "TestSupport.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "replace/RichTextFind.h"
#include "replace/TextReplace.h"
#include "rtf/RichTextFile.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <functional>

namespace {
// Reference stamp for the write checks: files are dated to it before a command runs, and
// wasWritten asks for a stamp more than a day later, a margin that absorbs any rounding by the
// file system.
const QDateTime longAgo(QDate(2000, 1, 1), QTime(0, 0));

// Dates a template far back, so that a later write shows in its time stamp.
void ageTemplate(const WindowFixture &fixture, const QString &name)
{
    // The file has to be open before its time can be set. A failing QVERIFY here returns from this
    // helper only: the test is marked as failed but its body goes on.
    QFile file(QDir(fixture.templateFolder()).filePath(name));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
}

// Tells a write by the time stamp alone, so a file saved again with the same content counts as
// written. Only meaningful after ageTemplate: a template just created by the fixture would also
// pass for written.
bool wasWritten(const WindowFixture &fixture, const QString &name)
{
    return QFileInfo(QDir(fixture.templateFolder()).filePath(name)).lastModified() > longAgo.addDays(1);
}

// The text a file shows in the formatted view, paragraph breaks as CR.
QString formattedText(const QByteArray &bytes)
{
    // Loads the saved bytes into a fresh document, so a test compares what the file itself holds
    // and not what the window's view still shows.
    QTextDocument doc;
    rtf::loadFormatted(doc, bytes, false);
    return documentTextCR(doc);
}

QString viewText(const TJvRichEdit &view)
{
    return documentTextCR(*view.document());
}
} // namespace

// Qt Test runs the private slots in order of declaration and calls a slot once for each row of the
// slot of the same name ending in _data. The window tests each build their own WindowFixture, so
// no test relies on what another left behind.
class TextReplaceTest : public QObject
{
    Q_OBJECT

private slots:
    void documentLoop_data();
    void documentLoop();
    void replacementTakesTheFirstCharactersFormat();
    void openFile_data();
    void openFile();
    void openFileLeavesTheCaretBehindTheLastReplacement();
    void openFileRefused_data();
    void openFileRefused();
    void allFiles_data();
    void allFiles();
    void allFilesLeavesTheLastFileAsWritten();
    void allFilesWithoutFiles();
    void allFilesCancelled();
    void escapeStopsAfterTheFileInProgress();
    void escapeLeavesTheLaterFilesUntouched_data();
    void escapeLeavesTheLaterFilesUntouched();
    void failureMidRun_data();
    void failureMidRun();
    void plainTextRefusesWhatItsCodePageCannotHold_data();
    void plainTextRefusesWhatItsCodePageCannotHold();
};

void TextReplaceTest::documentLoop_data()
{
    // The column names must match those fetched in documentLoop. In the texts a CR stands for a
    // paragraph break.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("replaced");

    QTest::newRow("whole word") << "Cher client,"
                                << "client"
                                << "patient"
                                << "Cher patient," << 1;
    // Only the free-standing word counts: "nombre" has a letter after the match, "renom" letters
    // before it. The inserted word ends in the search text too, but behind a letter, so it is not
    // found again.
    QTest::newRow("not inside a word") << "nom nombre renom"
                                       << "nom" << QString::fromUtf8("prénom")
                                       << QString::fromUtf8("prénom nombre renom") << 1;
    // The third word already reads like the replacement and is still counted, hence 3 and not 2.
    QTest::newRow("case ignored") << "MADAME madame Madame"
                                  << "madame"
                                  << "Madame"
                                  << "Madame Madame Madame" << 3;
    // The search must go on behind the inserted text. Were it to look inside, each new "a" would
    // match again and the loop would not end; here the two original matches give exactly 2.
    QTest::newRow("replacement holding the search") << "a b a"
                                                    << "a"
                                                    << "a a"
                                                    << "a a b a a" << 2;
    // The match takes in the paragraph break itself, so two paragraphs become one.
    QTest::newRow("across a paragraph break")
        << QString::fromUtf8("la fin\rdébut ici") << QString::fromUtf8("fin\rdébut") << "suite"
        << "la suite ici" << 1;
    QTest::newRow("replacement splits a paragraph") << "un deux"
                                                    << "un"
                                                    << "un\run"
                                                    << "un\run deux" << 1;
    QTest::newRow("wildcard is literal") << "x [*] y le chat"
                                         << "[*]"
                                         << "z"
                                         << "x z y le chat" << 1;
    // An empty search would match at any position, so it has to end with the text unchanged and a
    // count of 0.
    QTest::newRow("empty search") << "abc"
                                  << ""
                                  << "x"
                                  << "abc" << 0;
    QTest::newRow("nowhere") << "abc"
                             << "zz"
                             << "x"
                             << "abc" << 0;
}

void TextReplaceTest::documentLoop()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(int, replaced);

    QTextDocument doc;
    // setPlainText turns each CR into a paragraph break, and documentTextCR gives it back as CR,
    // so input and result can be written the same way.
    doc.setPlainText(text);
    const DocumentReplaceResult outcome = replaceAllInDocument(doc, search, replacement, FindOption::WholeWord);
    QCOMPARE(documentTextCR(doc), result);
    QCOMPARE(outcome.replaced, replaced);
}

void TextReplaceTest::replacementTakesTheFirstCharactersFormat()
{
    QTextDocument doc;
    // Only "cli" is bold, so the match begins in bold and ends in normal weight: the case where
    // the format of the replacement has to be chosen.
    rtf::loadFormatted(doc, rtfDocument("Cher {\\b cli}ent,"), false);
    replaceAllInDocument(doc, QStringLiteral("client"), QStringLiteral("patient"), FindOption::WholeWord);
    QCOMPARE(documentTextCR(doc), QStringLiteral("Cher patient,"));
    QTextCursor cursor(&doc);
    // charFormat describes the character before the cursor. "Cher " fills positions 0 to 4, so 6
    // reads the "p" of "patient" and 12 reads its final "t". Both being bold shows that the whole
    // word took the format of the "c", not just its first three letters.
    cursor.setPosition(6);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    cursor.setPosition(12);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
}

void TextReplaceTest::openFile_data()
{
    // "lines" are rows in the form key=value, "shown" is the text expected in the view, "boxes"
    // the messages expected in order, and "written" tells whether the file must have been saved.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("written");

    QTest::newRow("one row") << QByteArray("Cher client,") << QStringList{"client=patient"} << "Cher patient,"
                             << QStringList() << true;
    // "madame" hits both spellings, while "nom" finds nothing because it only occurs inside
    // "nombre".
    QTest::newRow("rows in order") << QByteArray("Cher client, madame MADAME nombre")
                                   << QStringList{"client=patient", "madame=Madame", QString::fromUtf8("nom=prénom")}
                                   << "Cher patient, Madame Madame nombre" << QStringList() << true;
    // The bar works on both sides of a row: in the key it matches the break between "fin" and
    // "début", in the value it inserts a new one.
    QTest::newRow("bar is a paragraph break")
        << QByteArray("la fin\\par d\\'e9"
                      "but ici")
        << QStringList{QString::fromUtf8("fin|début=suite|et fin")} << "la suite\ret fin ici" << QStringList() << true;
    // A word boundary is asked for only where the key itself begins or ends with a word character.
    // "NOM" skips "NOM_CLIENT" because the underscore belongs to the word, yet "l'" matches right
    // before "é", "M. " right before "D" and " #£" right behind "x".
    QTest::newRow("whole words by one rule")
        << QByteArray("NOM_CLIENT NOM, l'\\'e9cole M. Dupont prix #\\'a3")
        << QStringList{"NOM=Dupont", "l'=la ", "M. =Monsieur ", QString::fromUtf8(" #£=# £")}
        << QString::fromUtf8("NOM_CLIENT Dupont, la école Monsieur Dupont prix# £") << QStringList() << true;
    // documentTextCR shows a cell's edge as CR too, so the flat text would contain this key. The
    // find still must not take the edge for a paragraph break, as replacing it would join two
    // cells; the text stays as it was.
    QTest::newRow("a bar key stops at a cell's edge")
        << QByteArray("\\trowd\\cellx2000\\cellx4000\\pard\\intbl Nom :\\cell Dupont\\cell\\row\\pard fin")
        << QStringList{"Nom :|=Nom : Dupont"} << "\rNom :\rDupont\rfin" << QStringList() << true;
    // The first row works inside the field's result. The second would have to begin before the
    // field and end in it, and such a match is not made, although the view reads "Cher Martin".
    QTest::newRow("inside a field result")
        << QByteArray("Cher {\\field{\\*\\fldinst MERGEFIELD nom}{\\fldrslt Dupont}},")
        << QStringList{"Dupont=Martin", "Cher Martin=x"} << "Cher Martin," << QStringList() << true;
    QTest::newRow("nothing matches, written all the same")
        << QByteArray("abc") << QStringList{"zz=y"} << "abc" << QStringList() << true;
    // A row without a key replaces nothing and raises no box, and the file is saved all the same.
    QTest::newRow("empty key ends") << QByteArray("abc") << QStringList{"=y"} << "abc" << QStringList() << true;
    // The first row has already changed the view when the second, whose key equals its value,
    // stops the command. The third row is not applied and the file is not saved, so view and file
    // differ afterwards.
    QTest::newRow("identical second of three")
        << QByteArray("un deux trois") << QStringList{"un=1", "deux=deux", "trois=3"} << "1 deux trois"
        << QStringList{Messages::IdenticalStrings} << false;
}

void TextReplaceTest::openFile()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, lines);
    QFETCH(QString, shown);
    QFETCH(QStringList, boxes);
    QFETCH(bool, written);

    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument(body));
    // Dated before the command, so that a recent stamp can only come from a later save.
    ageTemplate(fixture, QStringLiteral("a.rtf"));
    TForm1 &form = fixture.open();
    // Kept to compare at the end: the code view must not change, even though the command rewrites
    // the file it was loaded from.
    const QString code = form.Memo1->text();
    form.ValueListEditor1->Strings().replaceLines(lines);
    form.btn_rtf_1->click();

    QCOMPARE(fixture.boxes.texts(), boxes);
    QCOMPARE(viewText(*form.RTF), shown);
    QCOMPARE(wasWritten(fixture, QStringLiteral("a.rtf")), written);
    if (written) {
        const QByteArray bytes = fixture.readTemplate(QStringLiteral("a.rtf"));
        // Two checks on the saved file: it is still RTF, and reading it again gives the same text
        // as the view, so nothing was lost in saving.
        QVERIFY(bytes.startsWith("{\\rtf"));
        QCOMPARE(formattedText(bytes), shown);
    }
    QCOMPARE(form.Memo1->text(), code);
}

void TextReplaceTest::openFileLeavesTheCaretBehindTheLastReplacement()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("a b a c"));
    TForm1 &form = fixture.open();
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("a=a a")});
    form.btn_rtf_1->click();
    QCOMPARE(viewText(*form.RTF), QStringLiteral("a a b a a c"));
    // "a b a c" becomes "a a b a a c": the second replacement fills positions 6 to 8, so the caret
    // stands at 9 with nothing selected.
    QCOMPARE(form.RTF->selStart(), 9);
    QCOMPARE(form.RTF->selLength(), 0);
}

void TextReplaceTest::openFileRefused_data()
{
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<QString>("box");
    QTest::newRow("no file") << false << Messages::NoFilesInList;
    QTest::newRow("no row") << true << Messages::NoPairsToProcess;
}

void TextReplaceTest::openFileRefused()
{
    QFETCH(bool, withFiles);
    QFETCH(QString, box);

    WindowFixture fixture;
    if (withFiles) {
        fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("abc"));
        ageTemplate(fixture, QStringLiteral("a.rtf"));
    }
    TForm1 &form = fixture.open();
    // The rows are cleared in both cases. Without a file both conditions for a refusal hold, and
    // the single box expected shows that the missing file is checked first.
    form.ValueListEditor1->Strings().clear();
    form.btn_rtf_1->click();
    QCOMPARE(fixture.boxes.texts(), QStringList{box});
    QCOMPARE(fixture.boxes.shown.first().kind, MsgKind::Warning);
    // Without files there is no a.rtf whose stamp could be looked at.
    if (withFiles)
        QVERIFY(!wasWritten(fixture, QStringLiteral("a.rtf")));
}

// Files and the count boxes after each; the containment test passes a row
// exactly when the find replaces something in the file.
void TextReplaceTest::allFiles_data()
{
    QTest::addColumn<QList<QByteArray>>("bodies");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("shown");
    // Running totals, one for each file. The total rises by one for each row that a file contains,
    // not by one per file, and it never falls from one box to the next.
    QTest::addColumn<QList<int>>("counts");

    // "absent" occurs nowhere and adds nothing, so each file adds one for "client": 1, 2, 3.
    QTest::newRow("first row in every file")
        << QList<QByteArray>{"Cher client,", "client", "un client"} << QStringList{"client=patient", "absent=x"}
        << QStringList{"Cher patient,", "patient", "un patient"} << QList<int>{1, 2, 3};
    // Unlike the command for the open file, this run accepts an empty list: it goes through the
    // files, saves them and reports 0 after each.
    QTest::newRow("empty list") << QList<QByteArray>{"un", "deux"} << QStringList() << QStringList{"un", "deux"}
                                << QList<int>{0, 0};
    // In the file's bytes the word is cut by a formatting group, so a search of the raw RTF would
    // miss it; the test has to look at the formatted text. The second file adds nothing and the
    // total stays at 1.
    QTest::newRow("text split by formatting")
        << QList<QByteArray>{"Cher cl{\\b ient}", "rien"} << QStringList{"client=patient"}
        << QStringList{"Cher patient", "rien"} << QList<int>{1, 1};
    QTest::newRow("containment ignores case as the find does")
        << QList<QByteArray>{"MADAME", "madame"} << QStringList{"madame=Madame"} << QStringList{"Madame", "Madame"}
        << QList<int>{1, 2};
    // A plain substring test would count the first file for "NOM". Its total of 0 shows that the
    // containment test follows the whole-word rule, and the second file shows that it ignores
    // case.
    QTest::newRow("containment counts only what the find replaces")
        << QList<QByteArray>{"NOM_CLIENT", "Nous restons"} << QStringList{"NOM=Dupont", "NOUS RESTONS=Nous demeurons"}
        << QStringList{"NOM_CLIENT", "Nous demeurons"} << QList<int>{0, 1};
    QTest::newRow("containment across a paragraph break")
        << QList<QByteArray>{"la fin\\par d\\'e9"
                             "but"}
        << QStringList{QString::fromUtf8("fin|début=suite")} << QStringList{"la suite"} << QList<int>{1};
    // One file and a total of 2: the row "a=a" counts as contained and does not end the run, so
    // the row after it is still applied.
    QTest::newRow("no identical-strings stop")
        << QList<QByteArray>{"a b"} << QStringList{"a=a", "b=c"} << QStringList{"a c"} << QList<int>{2};
}

void TextReplaceTest::allFiles()
{
    QFETCH(QList<QByteArray>, bodies);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, counts);

    WindowFixture fixture;
    for (int i = 0; i < bodies.size(); ++i) {
        // The numbered names keep the files in the order of the bodies, which the box and
        // last-file checks below depend on.
        fixture.writeTemplate(QStringLiteral("f%1.rtf").arg(i), rtfDocument(bodies.at(i)));
        ageTemplate(fixture, QStringLiteral("f%1.rtf").arg(i));
    }
    TForm1 &form = fixture.open();
    const QString code = form.Memo1->text();
    form.ValueListEditor1->Strings().replaceLines(lines);
    form.FormKeyPress(QChar(27)); // an Esc typed before the run does not stop it
    form.btn_rtf_Tous->click();

    // One question, then a count box after each file, including files in which nothing was found.
    QStringList expectedBoxes{Messages::textRunQuestion(int(bodies.size()))};
    for (int count : counts)
        expectedBoxes.append(Messages::filesProcessed(count));
    QCOMPARE(fixture.boxes.texts(), expectedBoxes);
    QCOMPARE(fixture.boxes.shown.first().kind, MsgKind::Confirmation);
    QCOMPARE(fixture.boxes.shown.first().defaultButton, MsgButton::OK);
    for (int i = 0; i < bodies.size(); ++i) {
        const QString name = QStringLiteral("f%1.rtf").arg(i);
        // Each file is saved, whether a row applied to it or not.
        QVERIFY(wasWritten(fixture, name));
        QCOMPARE(formattedText(fixture.readTemplate(name)), shown.at(i));
    }
    QCOMPARE(viewText(*form.RTF), shown.last());
    QCOMPARE(form.JvFileListBox1->itemIndex(), int(bodies.size()) - 1);
    QCOMPARE(form.Memo1->text(), code);
    // A run that reaches its end hides the gauge again; the stopped and failed runs tested below
    // leave it on screen. isHidden is asked because it does not depend on the window itself being
    // visible.
    QVERIFY(form.Gauge1->isHidden());
    QVERIFY(!form.runInProgress());
}

// The formatted view ends on the last file as the run wrote it: its content the
// file's, the caret behind the last replacement, the file named in the title.
void TextReplaceTest::allFilesLeavesTheLastFileAsWritten()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("client"));
    // "clients" must stay, as "client" is only part of it there. The later row "deux=2" makes the
    // last replacement differ from the first one.
    const QString last = fixture.writeTemplate(QStringLiteral("b.rtf"), rtfDocument("un client, deux clients"));
    TForm1 &form = fixture.open();
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("client=patient"), QStringLiteral("deux=2")});
    form.btn_rtf_Tous->click();

    QCOMPARE(form.RTF->fileName(), last);
    QCOMPARE(viewText(*form.RTF), QStringLiteral("un patient, 2 clients"));
    // "un patient, " takes 12 characters, so the "2" stands at position 12 and the caret behind it
    // at 13.
    QCOMPARE(form.RTF->selStart(), 13);
    QVERIFY(!form.RTF->isModified());
    // The run has just rewritten this file, and the view must not take that write for a change
    // made elsewhere.
    QCOMPARE(form.RTF->diskState(), TJvRichEdit::DiskState::Same);
    QVERIFY(form.windowTitle().startsWith(QStringLiteral("b.rtf - ")));
}

void TextReplaceTest::allFilesWithoutFiles()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    form.btn_rtf_Tous->click();
    // With no file the question is still asked, for 0 files, and no count box follows it.
    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::textRunQuestion(0)});
    QVERIFY(form.Gauge1->isHidden());
}

void TextReplaceTest::allFilesCancelled()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("client"));
    fixture.writeTemplate(QStringLiteral("b.rtf"), rtfDocument("client"));
    ageTemplate(fixture, QStringLiteral("a.rtf"));
    ageTemplate(fixture, QStringLiteral("b.rtf"));
    TForm1 &form = fixture.open();
    // Moves the selection off the first file, so that the last check can see the command put it
    // back to 0 even though the user cancelled.
    form.JvFileListBox1->setItemIndex(1);
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("client=patient")});
    fixture.boxes.answer(MsgAnswer::Cancel);
    form.btn_rtf_Tous->click();

    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::textRunQuestion(2)});
    QVERIFY(!wasWritten(fixture, QStringLiteral("a.rtf")));
    QVERIFY(!wasWritten(fixture, QStringLiteral("b.rtf")));
    QVERIFY(form.Gauge1->isHidden());
    QCOMPARE(form.JvFileListBox1->itemIndex(), 0);
}

void TextReplaceTest::escapeStopsAfterTheFileInProgress()
{
    WindowFixture fixture;
    for (const char *name : {"a.rtf", "b.rtf", "c.rtf"}) {
        fixture.writeTemplate(QString::fromLatin1(name), rtfDocument("client"));
        ageTemplate(fixture, QString::fromLatin1(name));
    }
    TForm1 &form = fixture.open();
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("client=patient")});
    fixture.boxes.answer(MsgAnswer::OK);
    // At the first count box the run is under way; the key reaches the window when
    // the run processes its messages.
    bool guardedWhileRunning = false;
    // The outer callback is spent on the question and registers the inner one, which then runs at
    // the first count box. Posting the key, instead of sending it, leaves it in the queue until
    // that box has closed; the event must come from new because the queue deletes it.
    fixture.boxes.onNextBox([&] {
        fixture.boxes.onNextBox([&] {
            guardedWhileRunning = form.runInProgress() && !form.btn_rtf_Tous->isEnabled()
                                  && !form.JvFileListBox1->isEnabled() && !form.ValueListEditor1->isEnabled();
            QCoreApplication::postEvent(form.Edit_RTF_search,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
    });
    form.btn_rtf_Tous->click();

    QVERIFY(guardedWhileRunning);
    // The stop brings no message of its own: the count box of the first file is the last one
    // shown.
    QCOMPARE(fixture.boxes.texts(), (QStringList{Messages::textRunQuestion(3), Messages::filesProcessed(1)}));
    QVERIFY(wasWritten(fixture, QStringLiteral("a.rtf")));
    QVERIFY(!wasWritten(fixture, QStringLiteral("b.rtf")));
    QVERIFY(!wasWritten(fixture, QStringLiteral("c.rtf")));
    // After a stop the gauge stays visible, at 0 with one of the three files done, while the
    // controls are usable again.
    QVERIFY(!form.Gauge1->isHidden());
    QCOMPARE(form.Gauge1->value(), 0);
    QVERIFY(!form.runInProgress());
    QVERIFY(form.btn_rtf_Tous->isEnabled());
}

// Later files are prepared while earlier ones are written and shown: a stop after
// file i leaves every file after it byte for byte as it was, and no temporary file.
void TextReplaceTest::escapeLeavesTheLaterFilesUntouched_data()
{
    // Index of the last file to be written, counted from 0 among five files.
    QTest::addColumn<int>("stopAfter");
    QTest::newRow("first file") << 0;
    QTest::newRow("middle file") << 2;
    QTest::newRow("last but one") << 3;
}

void TextReplaceTest::escapeLeavesTheLaterFilesUntouched()
{
    QFETCH(int, stopAfter);

    WindowFixture fixture;
    const QStringList names{"a.rtf", "b.rtf", "c.rtf", "d.rtf", "e.rtf"};
    for (const QString &name : names)
        fixture.writeTemplate(name, rtfDocument("client"));
    const QDir folder(fixture.templateFolder());
    // Hidden entries are included so that a leftover temporary file would show up under any name.
    // The list is taken before the window opens and compared after the run.
    const QStringList entriesBefore = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    TForm1 &form = fixture.open();
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("client=patient")});
    fixture.boxes.answer(MsgAnswer::OK);
    // The key is sent at the count box of the file to stop after.
    int countBoxes = 0;
    // A std::function is needed because the callback has to name itself to register again for the
    // next box. With stopAfter 2 it registers again at the first two count boxes and posts Esc at
    // the third.
    std::function<void()> atCountBox = [&] {
        if (countBoxes++ == stopAfter)
            QCoreApplication::postEvent(form.Edit_RTF_search,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        else
            fixture.boxes.onNextBox(atCountBox);
    };
    fixture.boxes.onNextBox([&] { fixture.boxes.onNextBox(atCountBox); });
    form.btn_rtf_Tous->click();

    // The question plus one count box per finished file: stopAfter 2 gives 1 + 3 = 4 boxes.
    QCOMPARE(fixture.boxes.shown.size(), stopAfter + 2);
    QCOMPARE(fixture.boxes.shown.last().text, Messages::filesProcessed(stopAfter + 1));
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray bytes = fixture.readTemplate(names.at(i));
        if (i <= stopAfter)
            QCOMPARE(formattedText(bytes), QStringLiteral("patient"));
        else
            QCOMPARE(bytes, rtfDocument("client"));
    }
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entriesBefore);
    // The view must stay on the last file written, although later ones were already being
    // prepared.
    QCOMPARE(QFileInfo(form.RTF->fileName()).fileName(), names.at(stopAfter));
    QVERIFY(!form.RTF->isModified());
    QVERIFY(!form.runInProgress());
}

void TextReplaceTest::failureMidRun_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("unreadable") << true;
    QTest::newRow("unwritable") << false;
}

void TextReplaceTest::failureMidRun()
{
    QFETCH(bool, unreadable);

    WindowFixture fixture;
    // A name so long that no temporary file can sit beside it: the save cannot start.
    const QString second = QStringLiteral("b") + QString(246, QLatin1Char('x')) + QStringLiteral(".rtf");
    for (const QString &name : {QStringLiteral("a.rtf"), second, QStringLiteral("c.rtf")}) {
        fixture.writeTemplate(name, rtfDocument("client"));
        ageTemplate(fixture, name);
    }
    TForm1 &form = fixture.open();
    // Done after the window has listed the files: a folder takes the place of the file under the
    // same name, so the entry stays in the list but cannot be read. Unlike a change of
    // permissions, this also works for an administrator account.
    if (unreadable) {
        QVERIFY(QFile::remove(QDir(fixture.templateFolder()).filePath(second)));
        QVERIFY(QDir(fixture.templateFolder()).mkdir(second));
    }
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("client=patient")});
    form.btn_rtf_Tous->click();

    // The question, the count after the first file and the error report; the failure ends the run,
    // so no count follows for the third file.
    QCOMPARE(fixture.boxes.shown.size(), 3);
    QCOMPARE(fixture.boxes.shown.at(1).text, Messages::filesProcessed(1));
    QVERIFY(fixture.boxes.shown.at(2).errorIcon);
    QVERIFY(fixture.boxes.shown.at(2).text.contains(second));
    QVERIFY(wasWritten(fixture, QStringLiteral("a.rtf")));
    QCOMPARE(formattedText(fixture.readTemplate(QStringLiteral("a.rtf"))), QStringLiteral("patient"));
    // In the unreadable case the name now belongs to a folder made a moment ago, whose recent
    // stamp would look like a write.
    if (!unreadable)
        QVERIFY(!wasWritten(fixture, second));
    QVERIFY(!wasWritten(fixture, QStringLiteral("c.rtf")));
    // The view shows the file the run ended on: the one it could not write, with its
    // replacement not saved, or the last one written.
    QCOMPARE(QFileInfo(form.RTF->fileName()).fileName(), unreadable ? QStringLiteral("a.rtf") : second);
    QCOMPARE(form.RTF->isModified(), !unreadable);
    QCOMPARE(viewText(*form.RTF), QStringLiteral("patient"));
    QVERIFY(!form.Gauge1->isHidden());
    QVERIFY(!form.runInProgress());
}

// A ".txt" document holds Windows-1252 text: a character it cannot hold is refused,
// named with its line and the file, and the document keeps its bytes.
void TextReplaceTest::plainTextRefusesWhatItsCodePageCannotHold_data()
{
    QTest::addColumn<bool>("allFiles");
    QTest::newRow("open file") << false;
    QTest::newRow("all files") << true;
}

void TextReplaceTest::plainTextRefusesWhatItsCodePageCannotHold()
{
    QFETCH(bool, allFiles);
    WindowFixture fixture;
    const QString path = fixture.writeTemplate(QStringLiteral("a.txt"), "un\r\ndeux");
    TForm1 &form = fixture.open();
    // The list has to show text files before the document can be selected; the handler is then
    // called directly to load it.
    form.Edit_MAsk->setText(QStringLiteral("*.txt"));
    form.JvFileListBox1->setItemIndex(0);
    form.JvFileListBox1Change();
    // U+2116 has no place in Windows-1252, so the replacement works in the view but the result
    // cannot be saved.
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("deux=\u2116")});
    // Drops any box raised while the document was being opened, so that only those of the command
    // are counted.
    fixture.boxes.clear();
    (allFiles ? form.btn_rtf_Tous : form.btn_rtf_1)->click();

    // The all-files run also asks its question, so only boxes with the error icon are collected;
    // that lets one check serve both commands.
    QStringList reports;
    for (const MessageBoxRequest &request : fixture.boxes.shown) {
        if (request.errorIcon)
            reports.append(request.text);
    }
    QCOMPARE(reports.size(), 1);
    // The last two arguments are the character's code and its line, counted from 1: "deux" stands
    // on the second line.
    QVERIFY2(reports.first().contains(
                 Messages::unwritableCharacter(QDir::toNativeSeparators(path), QStringLiteral("\u2116"), 0x2116, 2)),
             qPrintable(reports.first()));
    // The comparison of bytes covers the CR LF line end as well.
    QCOMPARE(fixture.readTemplate(QStringLiteral("a.txt")), QByteArray("un\r\ndeux"));
}

// Provides a main that creates the application object which widgets need before the tests run. The
// moc file is included below because the class with Q_OBJECT is defined in a .cpp file and not in
// a header.
QTEST_MAIN(TextReplaceTest)
#include "test_text_replace.moc"

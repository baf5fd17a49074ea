// Each view is written only to the file it was loaded from: after a run that left the
// list highlighting another file, after a re-read, and when the file changed on disk
// since the view read it.
#include "TestFiles.h"
#include "TestSupport.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "rtf/RichTextFile.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

namespace {

constexpr int Files = 8;

QString nameOf(int i)
{
    return QStringLiteral("f%1.rtf").arg(i);
}

// Eight letters, each naming its own number, so that one written over another shows.
void writeLetters(WindowFixture &fixture)
{
    for (int i = 0; i < Files; ++i)
        fixture.writeTemplate(nameOf(i), rtfDocument("lettre numero " + QByteArray::number(i) + " client\\par"));
}

QString formattedText(const QByteArray &bytes)
{
    QTextDocument document;
    rtf::loadFormatted(document, bytes, false);
    return document.toPlainText();
}

// Every file still names its own number (whatever a replacement did to the case).
void verifyEachFileIsItsOwn(const WindowFixture &fixture)
{
    for (int i = 0; i < Files; ++i) {
        const QString text = formattedText(fixture.readTemplate(nameOf(i)));
        QVERIFY2(text.startsWith(QStringLiteral("lettre numero %1 ").arg(i), Qt::CaseInsensitive),
                 qPrintable(nameOf(i) + ": " + text));
    }
}

void selectFile(TForm1 &form, int index)
{
    form.JvFileListBox1->setItemIndex(index);
    form.JvFileListBox1Change();
}

enum class Command { CodeOpenFile, TextOpenFile, Save };

void run(TForm1 &form, Command command)
{
    switch (command) {
    case Command::CodeOpenFile:
        form.btn_Remplace_Code1->click();
        break;
    case Command::TextOpenFile:
        form.btn_rtf_1->click();
        break;
    case Command::Save:
        form.RTF_SAVE->trigger();
        break;
    }
}

// Gives the command something to write: a pair that matches, or an edit of the code view.
void prepare(TForm1 &form, Command command)
{
    switch (command) {
    case Command::CodeOpenFile:
        form.ValueListEditor2->Strings().replaceLines({QStringLiteral("client=patient")});
        break;
    case Command::TextOpenFile:
        form.ValueListEditor1->Strings().replaceLines({QStringLiteral("client=patient")});
        break;
    case Command::Save:
        form.Memo1->setText(form.Memo1->text().replace(QLatin1String("client"), QLatin1String("patient")));
        break;
    }
}

} // namespace

Q_DECLARE_METATYPE(Command)

class TestViewFiles : public QObject
{
    Q_OBJECT

private slots:
    void codeCommandAfterAFormattedRun();
    void formattedCommandAfterACodeRun();
    void fileChangedOnDiskAsksFirst_data();
    void fileChangedOnDiskAsksFirst();
    void editedViewNamesItsOwnFile_data();
    void editedViewNamesItsOwnFile();
};

// After the formatted all-files run the list highlights the last file while the code
// view still holds the file shown before: the code command works on the highlighted
// file, loaded first, and never writes the code view's old source over it.
void TestViewFiles::codeCommandAfterAFormattedRun()
{
    WindowFixture fixture;
    writeLetters(fixture);
    TForm1 &form = fixture.open();
    selectFile(form, 2);
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("client=ami")});
    form.btn_rtf_Tous->click();
    QCOMPARE(form.JvFileListBox1->itemIndex(), Files - 1);

    fixture.boxes.clear();
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("lettre=Lettre")});
    form.PageControl1->setCurrentIndex(1);
    form.btn_Remplace_Code1->click();

    verifyEachFileIsItsOwn(fixture);
    QCOMPARE(formattedText(fixture.readTemplate(nameOf(Files - 1))),
             QStringLiteral("Lettre numero %1 ami").arg(Files - 1));
    // The file shown before the run keeps what the run wrote.
    QCOMPARE(formattedText(fixture.readTemplate(nameOf(2))), QStringLiteral("lettre numero 2 ami"));
    QCOMPARE(form.Memo1->fileName(), form.selectedFile());
}

// After the code all-files run the formatted view shows the last file written while
// the list highlights the last file: the formatted command, even without a match,
// never writes the one over the other.
void TestViewFiles::formattedCommandAfterACodeRun()
{
    WindowFixture fixture;
    writeLetters(fixture);
    TForm1 &form = fixture.open();
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("numero 3=numero 3 bis")});
    fixture.boxes.answer(MsgAnswer::No); // no backup
    form.BTN_Remplace_CodeTOUS->click();
    QCOMPARE(form.JvFileListBox1->itemIndex(), Files - 1);

    fixture.boxes.clear();
    form.ValueListEditor1->Strings().replaceLines({QStringLiteral("absent=rien")});
    form.btn_rtf_1->click();

    QCOMPARE(formattedText(fixture.readTemplate(nameOf(3))), QStringLiteral("lettre numero 3 bis client"));
    verifyEachFileIsItsOwn(fixture);
    QCOMPARE(form.RTF->fileName(), form.selectedFile());
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestViewFiles::fileChangedOnDiskAsksFirst_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("code command, no") << Command::CodeOpenFile << MsgAnswer::No;
    QTest::newRow("code command, yes") << Command::CodeOpenFile << MsgAnswer::Yes;
    QTest::newRow("formatted command, no") << Command::TextOpenFile << MsgAnswer::No;
    QTest::newRow("formatted command, yes") << Command::TextOpenFile << MsgAnswer::Yes;
    QTest::newRow("save, no") << Command::Save << MsgAnswer::No;
    QTest::newRow("save, yes") << Command::Save << MsgAnswer::Yes;
}

void TestViewFiles::fileChangedOnDiskAsksFirst()
{
    QFETCH(Command, command);
    QFETCH(MsgAnswer, answer);
    WindowFixture fixture;
    const QString path = fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("cher client\\par"));
    TForm1 &form = fixture.open();
    prepare(form, command);
    const QByteArray changed = rtfDocument("cher client, version d'un autre\\par");
    writeBytes(path, changed);

    // The code command's own boxes come first: its report and "Voir le RTF ?".
    if (command == Command::CodeOpenFile)
        fixture.boxes.script = {Gesture::Enter};
    fixture.boxes.answer(answer);
    run(form, command);

    const QString changedQuestion = Messages::changedOnDiskQuestion(QDir::toNativeSeparators(path));
    QCOMPARE(fixture.boxes.texts().count(changedQuestion), 1);
    const MessageBoxRequest &question =
        *std::find_if(fixture.boxes.shown.cbegin(), fixture.boxes.shown.cend(),
                      [&](const MessageBoxRequest &box) { return box.text == changedQuestion; });
    QCOMPARE(question.defaultButton, MsgButton::No);
    if (answer == MsgAnswer::No) {
        QCOMPARE(readBytes(path), changed);
    } else {
        QVERIFY(formattedText(readBytes(path)).contains(QStringLiteral("patient")));
        // Written once, the view is in step with the file again: no second question.
        fixture.boxes.clear();
        prepare(form, command);
        run(form, command);
        QVERIFY(!fixture.boxes.texts().contains(changedQuestion));
    }
}

void TestViewFiles::editedViewNamesItsOwnFile_data()
{
    QTest::addColumn<bool>("reRead");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("another file highlighted, cancel") << false << MsgAnswer::Cancel;
    QTest::newRow("another file highlighted, ok") << false << MsgAnswer::OK;
    QTest::newRow("no file highlighted after F5, ok") << true << MsgAnswer::OK;
}

// The code view holds edits of a.rtf while the list highlights b.rtf (or nothing):
// the save says which file it writes, and writes only that one.
void TestViewFiles::editedViewNamesItsOwnFile()
{
    QFETCH(bool, reRead);
    QFETCH(MsgAnswer, answer);
    WindowFixture fixture;
    const QString a = fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("a client\\par"));
    const QString b = fixture.writeTemplate(QStringLiteral("b.rtf"), rtfDocument("b client\\par"));
    TForm1 &form = fixture.open();
    prepare(form, Command::Save);
    if (reRead)
        form.Raffraichir1->trigger();
    else
        form.JvFileListBox1->setItemIndex(1);

    fixture.boxes.answer(answer);
    run(form, Command::Save);

    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY2(fixture.boxes.shown.first().text.contains(QDir::toNativeSeparators(a)),
             qPrintable(fixture.boxes.shown.first().text));
    QCOMPARE(readBytes(b), rtfDocument("b client\\par"));
    QCOMPARE(formattedText(readBytes(a)),
             answer == MsgAnswer::OK ? QStringLiteral("a patient") : QStringLiteral("a client"));
}

QTEST_MAIN(TestViewFiles)
#include "test_view_files.moc"

// The file commands of the window: delete to the trash with its neighbour
// selection, save of the code view, backup into "SAUVE".
#include "TestFiles.h"
#include "TestSupport.h"
#include "messages/Messages.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "window/Unit1.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Builds a one-paragraph RTF document whose text is word. The word goes in unescaped, so it must
// hold no brace or backslash. Tests call this again with the same word to get the expected bytes.
QByteArray letter(const QByteArray &word)
{
    return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 " + word + "\\par}";
}

} // namespace

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void deleteSelectsTheNeighbour_data();
    void deleteSelectsTheNeighbour();
    void deleteCancelledChangesNothing();
    void saveWritesTheEditedCodeView();
    void backupKeepsTheLatestCopies();
    void backupCopiesEveryListedFileForSeveralPatterns();
    void failedHelperShowsItsBox_data();
    void failedHelperShowsItsBox();

private:
    // Shared by the tests of this class and removed with the test object. The delete rows trash
    // b.rtf, c.rtf and a.rtf in turn; the names differ, so finding one in the trash cannot be the
    // leftover of an earlier row.
    QTemporaryDir m_dataHome;
};

// Qt Test runs this slot once before the other tests, so the variable is set before any window
// opens.
void TestFiles::initTestCase()
{
    // The desktop trash lives under the data home: keep it in a temporary folder.
    qputenv("XDG_DATA_HOME", m_dataHome.path().toLocal8Bit());
}

// The deleted column counts from 0. With three files, deleting index 1 lets c.rtf move up into
// index 1; deleting index 2 leaves two files, so the selection falls back to index 1, b.rtf.
void TestFiles::deleteSelectsTheNeighbour_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<QString>("selectedAfter");

    const QStringList three = {"a.rtf", "b.rtf", "c.rtf"};
    QTest::newRow("middle of three: the next one") << three << 1 << "c.rtf";
    QTest::newRow("last of three: the new last one") << three << 2 << "b.rtf";
    QTest::newRow("only file: nothing") << QStringList{"a.rtf"} << 0 << "";
}

void TestFiles::deleteSelectsTheNeighbour()
{
    QFETCH(QStringList, files);
    QFETCH(int, deleted);
    QFETCH(QString, selectedAfter);

    WindowFixture fixture;
    // Each file holds its own first letter, so the text of the code view tells which file is
    // shown.
    for (const QString &name : files)
        fixture.writeTemplate(name, letter(name.left(1).toLatin1()));
    TForm1 &form = fixture.open();
    form.JvFileListBox1->setItemIndex(deleted);
    // The change handler is called by hand after the index is set, so the code view holds the
    // chosen file before shownBefore is read.
    form.JvFileListBox1Change();
    const QString deletedName = files.at(deleted);
    const QString shownBefore = form.Memo1->text();

    // No answer is set beforehand, yet the file must go: the fixture's default reply to the
    // confirmation accepts it.
    form.Supprimercefichier1->trigger();

    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().kind, MsgKind::Confirmation);
    QCOMPARE(fixture.boxes.shown.first().text, Messages::deleteFileQuestion(deletedName));
    QVERIFY(!QFile::exists(QDir(fixture.templateFolder()).filePath(deletedName)));
    QVERIFY(!listedNames(form).contains(deletedName));
    QVERIFY(QFile::exists(m_dataHome.filePath(QStringLiteral("Trash/files/")) + deletedName));
    // With nothing left to select, the index is -1 and the code view keeps the text of the file
    // just deleted.
    if (selectedAfter.isEmpty()) {
        QCOMPARE(form.JvFileListBox1->itemIndex(), -1);
        QCOMPARE(form.Memo1->text(), shownBefore);
    } else {
        QCOMPARE(form.JvFileListBox1->currentItem()->text(), selectedAfter);
        QCOMPARE(form.Memo1->text(), QString::fromLatin1(letter(selectedAfter.left(1).toLatin1())));
    }
}

void TestFiles::deleteCancelledChangesNothing()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), letter("a"));
    fixture.writeTemplate(QStringLiteral("b.rtf"), letter("b"));
    TForm1 &form = fixture.open();
    // The answer must be set before the trigger, because the box is asked and answered while the
    // command runs.
    fixture.boxes.answer(MsgButton::Cancel);
    form.Supprimercefichier1->trigger();
    QCOMPARE(listedNames(form), (QStringList{"a.rtf", "b.rtf"}));
    // Nothing here selects a file, so index 0 also shows that opening the window selects the first
    // one.
    QCOMPARE(form.JvFileListBox1->itemIndex(), 0);
    QVERIFY(QFile::exists(QDir(fixture.templateFolder()).filePath(QStringLiteral("a.rtf"))));
    QCOMPARE(form.Memo1->text(), QString::fromLatin1(letter("a")));
}

void TestFiles::saveWritesTheEditedCodeView()
{
    WindowFixture fixture;
    const QString path = fixture.writeTemplate(QStringLiteral("a.rtf"), "{\\rtf1 avant\\par}\n");
    TForm1 &form = fixture.open();
    form.Memo1->setText(QStringLiteral("{\\rtf1 apr\u00e8s\\par}\r\n"));
    QTest::keySequence(&form, QKeySequence(QStringLiteral("Ctrl+S")));
    QVERIFY(fixture.boxes.shown.isEmpty());
    QCOMPARE(readBytes(path), QByteArray("{\\rtf1 apr\xe8s\\par}\r\n"));
    // The formatted view keeps the former content until the file is selected again.
    QVERIFY(form.RTF->text().startsWith(QStringLiteral("avant")));
}

void TestFiles::backupKeepsTheLatestCopies()
{
    WindowFixture fixture;
    const QString path = fixture.writeTemplate(QStringLiteral("a.rtf"), letter("un"));
    fixture.writeTemplate(QStringLiteral(".cache.rtf"), "hidden");
    TForm1 &form = fixture.open();
    const QString backup = fixture.templateFolder() + QStringLiteral("/SAUVE/");

    QVERIFY(form.MakeBackup());
    QCOMPARE(readBytes(backup + QStringLiteral("a.rtf")), letter("un"));
    QCOMPARE(readBytes(backup + QStringLiteral(".cache.rtf")), QByteArray("hidden"));

    // The file is rewritten on disk behind the window's back, so the second backup must read the
    // disk again and replace the copy already in the folder.
    writeBytes(path, letter("deux"));
    QVERIFY(form.MakeBackup());
    QCOMPARE(readBytes(backup + QStringLiteral("a.rtf")), letter("deux"));
    // The backup folder is no file: the list does not show it.
    QCOMPARE(listedNames(form), QStringList{QStringLiteral("a.rtf")});
}

void TestFiles::backupCopiesEveryListedFileForSeveralPatterns()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), letter("a"));
    fixture.writeTemplate(QStringLiteral("b.doc"), "doc");
    TForm1 &form = fixture.open();
    // Only the pattern box is changed before the backup, which has to split the text at the
    // semicolon itself to find both files.
    form.Edit_MAsk->setText(QStringLiteral("*.rtf;*.doc"));
    QVERIFY(form.MakeBackup());
    const QDir backup(fixture.templateFolder() + QStringLiteral("/SAUVE"));
    QCOMPARE(backup.entryList(QDir::Files, QDir::Name), (QStringList{"a.rtf", "b.doc"}));
}

// The file helpers report a failure; the window shows it: a backup folder that
// cannot be made (a file stands in its place), a file the trash does not take (gone
// from the disk since it was listed).
void TestFiles::failedHelperShowsItsBox_data()
{
    QTest::addColumn<bool>("backup");
    QTest::newRow("backup folder") << true;
    QTest::newRow("trash") << false;
}

void TestFiles::failedHelperShowsItsBox()
{
    QFETCH(bool, backup);

    WindowFixture fixture;
    const QString path = fixture.writeTemplate(QStringLiteral("a.rtf"), letter("a"));
    // A plain file with the folder's name makes creating the folder fail. The trash case is not
    // affected by it.
    fixture.writeTemplate(QStringLiteral("SAUVE"), "x");
    TForm1 &form = fixture.open();
    if (backup) {
        // One fault, one box: the folder that could not be made, asked about at once.
        QVERIFY(!form.MakeBackup());
        QCOMPARE(fixture.boxes.shown.size(), 1);
        QCOMPARE(fixture.boxes.shown.first().kind, MsgKind::Warning);
        QCOMPARE(fixture.boxes.shown.first().text,
                 Messages::backupFolderNotMadeQuestion(form.JvFileListBox1->folder() + QStringLiteral("/SAUVE")));
        return;
    }
    // The list still names the file after this removal, so the command asks its question first and
    // fails afterwards: box 0 is the confirmation, box 1 the error.
    QVERIFY(QFile::remove(path));
    form.Supprimercefichier1->trigger();
    QCOMPARE(fixture.boxes.shown.size(), 2);
    const MessageBoxRequest &failure = fixture.boxes.shown.at(1);
    QCOMPARE(failure.kind, MsgKind::Error);
    const QString named = Messages::recycleFailed(QDir::toNativeSeparators(path), QString());
    // The text must begin with the message for this path and go on beyond it, so a box that gives
    // only the path fails the test.
    QVERIFY2(failure.text.startsWith(named) && failure.text.size() > named.size(), qPrintable(failure.text));
    // The vanished file leaves the list even though the trash did not take it.
    QCOMPARE(listedNames(form), QStringList());
}

// The generated main runs the slots above. The moc file is included below because the Q_OBJECT
// class is declared in this source file.
QTEST_MAIN(TestFiles)
#include "test_files.moc"

// Folders opened without typing them: dropped on the window (a folder, or a file as
// "Ouvrir avec" gives it), and the last folders opened, listed in "Fichier" and kept
// across a restart.
#include "TestFiles.h"
#include "TestSupport.h"
#include "messages/Messages.h"
#include "settings/zt32_ini.h"
#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "window/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// All letters hold the same bytes, so the tests tell which file was loaded by its path, not by its
// text.
const QByteArray kLetter = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Cher client,\\par}";

// A folder beside the template folder, with letters of these names.
QString makeFolder(const WindowFixture &fixture, const QString &name, const QStringList &letters)
{
    // The "../" makes the folder a sibling of the template folder, so its letters are not among
    // the templates. The path still holds the ".." here, for example "/tmp/x/modeles/../courrier".
    const QString folder = QDir(fixture.templateFolder()).absoluteFilePath(QStringLiteral("../") + name);
    QDir().mkpath(folder);
    for (const QString &letter : letters) {
        QFile file(QDir(folder).filePath(letter));
        // A short write counts as a failure too. The helper returns a value, so it cannot use
        // QVERIFY, which returns nothing; qFatal ends the whole test program instead. Each QFile
        // closes at the end of its turn, so the letters are complete on disk before a window lists
        // them.
        if (!file.open(QIODevice::WriteOnly) || file.write(kLetter) != kLetter.size())
            qFatal("cannot write %s", qPrintable(letter));
    }
    // Callers compare this with the window's paths as exact strings, so the ".." has to be
    // resolved first.
    return QDir::cleanPath(folder);
}

// Drags path over target and drops it there, as the desktop's file manager would;
// true when the drag was taken.
bool drop(QWidget *target, const QString &path)
{
    // The events keep only a pointer to the data, so it must outlive both of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path); // file managers offer the path as text too: no control may take it as such
    const QPoint at = target->rect().center();
    // A drag event starts out ignored, so it is accepted only if a widget takes it. QApplication
    // offers a refused drag to the parents as well, and sends the drop to the widget that took the
    // drag. The enter event therefore has to come first.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

// Reads the tool tips, which hold the plain path, while an item's text adds the digit and doubles
// each "&". The loop looks one past the eight entries allowed, so a ninth item would show up in a
// comparison. A missing number is skipped.
QStringList recentFolderItems(const TForm1 &form)
{
    QStringList items;
    for (int i = 1; i <= 9; ++i) {
        if (const auto *item = form.findChild<QAction *>(QStringLiteral("RecentFolder%1").arg(i)))
            items.append(item->toolTip());
    }
    return items;
}

} // namespace

class TestOpenFolders : public QObject
{
    Q_OBJECT
private slots:
    void droppedFolderOrFileOpens_data();
    void droppedFolderOrFileOpens();
    void dropAsksBeforeReplacingEdits_data();
    void dropAsksBeforeReplacingEdits();
    void dropOfSeveralOrOfTextIsNotTaken();
    void recentFoldersAreKeptAcrossARestart();
    void eightRecentFoldersAtMost();
    void aRecentFolderRemovedSinceLeavesTheList();
};

// An empty "dropped" stands for the folder itself, which must load its first file, a.rtf. The file
// rows drop b.rtf, so a window that loaded the first file regardless would fail. "target" is the
// object name that findChild looks up.
void TestOpenFolders::droppedFolderOrFileOpens_data()
{
    QTest::addColumn<QString>("dropped"); // a folder, or a letter of it
    QTest::addColumn<QString>("target");  // where it is dropped
    QTest::addColumn<QString>("loaded");
    QTest::newRow("folder on the file list") << ""
                                             << "JvFileListBox1"
                                             << "a.rtf";
    QTest::newRow("folder on the code view") << ""
                                             << "Memo1"
                                             << "a.rtf";
    QTest::newRow("file on the formatted view") << "b.rtf"
                                                << "RTF"
                                                << "b.rtf";
    QTest::newRow("file on the folder box") << "b.rtf"
                                            << "JvDirectoryEdit1"
                                            << "b.rtf";
}

// As the command line opens them: the folder is listed and its first file, or the
// file dropped, is loaded into both views; nothing else takes the drop.
void TestOpenFolders::droppedFolderOrFileOpens()
{
    QFETCH(QString, dropped);
    QFETCH(QString, target);
    QFETCH(QString, loaded);
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("old.rtf"), kLetter);
    TForm1 &form = fixture.open();
    const QString folder = makeFolder(fixture, QStringLiteral("courrier"), {"a.rtf", "b.rtf"});
    const QString memoBefore = form.Memo1->text();
    auto *widget = form.findChild<QWidget *>(target);
    QVERIFY(widget);
    // A real drop lands on the innermost widget under the mouse: the viewport of a view or list,
    // or the line edit of the folder box. These inner widgets can have drop handling of their own,
    // such as inserting text, so the event has to go to them and not to the outer control.
    if (auto *view = qobject_cast<TJvRichEdit *>(widget))
        widget = view->editor()->viewport();
    else if (auto *box = qobject_cast<TJvDirectoryEdit *>(widget))
        widget = box->lineEdit();
    else if (auto *list = qobject_cast<TJvFileListBox *>(widget))
        widget = list->viewport();

    QVERIFY(drop(widget, dropped.isEmpty() ? folder : QDir(folder).filePath(dropped)));
    QCOMPARE(form.JvFileListBox1->folder(), folder);
    QCOMPARE(form.JvDirectoryEdit1->text(), folder);
    QCOMPARE(listedNames(form), (QStringList{"a.rtf", "b.rtf"}));
    QCOMPARE(form.selectedFile(), QDir(folder).filePath(loaded));
    QCOMPARE(form.RTF->fileName(), QDir(folder).filePath(loaded));
    QCOMPARE(form.Memo1->fileName(), QDir(folder).filePath(loaded));
    QVERIFY(form.Memo1->text() != memoBefore + folder); // the path was not typed into the view
    // value(0) gives an empty string on an empty list, so a folder that was not recorded fails the
    // comparison instead of crashing.
    QCOMPARE(form.recentFolders().folders().value(0), folder);
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestOpenFolders::dropAsksBeforeReplacingEdits_data()
{
    QTest::addColumn<MsgAnswer>("answer");
    QTest::newRow("Non: nothing changes") << MsgAnswer(MsgButton::No);
    QTest::newRow("Oui: the folder opens") << MsgAnswer(MsgButton::Yes);
}

// Both answers go through the same drop. Yes loads a.rtf and clears the modified state; No keeps
// the old folder, file and edits.
void TestOpenFolders::dropAsksBeforeReplacingEdits()
{
    QFETCH(MsgAnswer, answer);
    WindowFixture fixture;
    const QString old = fixture.writeTemplate(QStringLiteral("old.rtf"), kLetter);
    TForm1 &form = fixture.open();
    form.Memo1->setText(form.Memo1->text() + QStringLiteral("modifi\u00e9"));
    QVERIFY(form.Memo1->isModified());
    const QString folder = makeFolder(fixture, QStringLiteral("courrier"), {"a.rtf"});
    // The answer is set beforehand because the drop is handled inside sendEvent, and the question
    // comes up before drop() returns.
    fixture.boxes.answer(answer);
    // The drop counts as taken even when the answer is No: the answer decides only whether the
    // folder opens.
    QVERIFY(drop(form.JvFileListBox1->viewport(), folder));
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().text,
             Messages::discardEditsQuestion(QDir::toNativeSeparators(old), QDir::toNativeSeparators(folder)));
    const bool opened = answer == MsgButton::Yes;
    QCOMPARE(form.JvFileListBox1->folder(), opened ? folder : fixture.templateFolder());
    QCOMPARE(form.Memo1->fileName(), opened ? QDir(folder).filePath(QStringLiteral("a.rtf")) : old);
    QCOMPARE(form.Memo1->isModified(), !opened);
}

void TestOpenFolders::dropOfSeveralOrOfTextIsNotTaken()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    const QString folder = makeFolder(fixture, QStringLiteral("courrier"), {"a.rtf"});
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(fixture.templateFolder())});
    // The drag with two folders is refused on entering, so no drop event follows.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.JvFileListBox1->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    // A path that does not exist is refused, although drop() also offers it as text.
    QVERIFY(!drop(form.JvFileListBox1->viewport(), folder + QStringLiteral("/absent")));
    QCOMPARE(form.JvFileListBox1->folder(), fixture.templateFolder());
}

// Closed through its close box, the window keeps the folders opened in a section of
// the settings file of its own; the sections it has always written keep their keys.
void TestOpenFolders::recentFoldersAreKeptAcrossARestart()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    const QString first = fixture.templateFolder();
    const QString second = makeFolder(fixture, QStringLiteral("courrier"), {"a.rtf"});
    const QString third = makeFolder(fixture, QStringLiteral("archives"), {});
    // Setting the text of the folder box opens the folder, with no further key or click.
    form.JvDirectoryEdit1->setText(second);
    form.JvDirectoryEdit1->setText(third);
    form.JvDirectoryEdit1->setText(second); // opened again: first in the list, once
    // The opening order is first, second, third, second. The newest comes first and a repeat moves
    // up instead of being added, which leaves second, third, first.
    const QStringList expected{QDir::toNativeSeparators(second), QDir::toNativeSeparators(third),
                               QDir::toNativeSeparators(first)};
    QCOMPARE(recentFolderItems(form), expected);
    // The settings are read back from disk below, so the window has to close first.
    QVERIFY(fixture.closeWindow());
    const QString settings = QString::fromUtf8(readBytes(INI_FileName()));
    // The raw text is checked for the section header, its first key and the CRLF line ends. The
    // file keeps the path with "/", while the menu shows native separators.
    QVERIFY(settings.contains(QStringLiteral("[DOSSIERS_RECENTS]\r\nDOSSIER1=") + second + QStringLiteral("\r\n")));
    QCOMPARE(INI_ReadString(QStringLiteral("DOSSIERS_RECENTS"), QStringLiteral("DOSSIER3"), {}), first);
    QCOMPARE(INI_ReadString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), {}), second);

    // The second window gets its list from the settings file, so the same order proves both the
    // writing and the reading.
    TForm1 &again = fixture.open();
    QCOMPARE(recentFolderItems(again), expected);
    auto *item = again.findChild<QAction *>(QStringLiteral("RecentFolder3"));
    // The "&" before the digit makes 3 the item's access key.
    QCOMPARE(item->text(), QStringLiteral("&3 ") + QDir::toNativeSeparators(first));
    item->trigger();
    QCOMPARE(again.JvFileListBox1->folder(), first);
    QCOMPARE(recentFolderItems(again).value(0), QDir::toNativeSeparators(first));
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestOpenFolders::eightRecentFoldersAtMost()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    QStringList opened;
    // With the template folder, eleven folders are opened. The eight kept are "dossier 10" down to
    // "dossier 3"; 2, 1 and the template folder drop off the end.
    for (int i = 1; i <= 10; ++i) {
        const QString folder = makeFolder(fixture, QStringLiteral("dossier %1 & co").arg(i), {});
        form.JvDirectoryEdit1->setText(folder);
        opened.prepend(QDir::toNativeSeparators(folder));
    }
    QCOMPARE(recentFolderItems(form), opened.mid(0, 8));
    // "&" in a name is shown as it is, not taken for the item's letter.
    QVERIFY(form.findChild<QAction *>(QStringLiteral("RecentFolder1"))->text().endsWith(QStringLiteral("&& co")));
}

void TestOpenFolders::aRecentFolderRemovedSinceLeavesTheList()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    const QString gone = makeFolder(fixture, QStringLiteral("parti"), {});
    form.JvDirectoryEdit1->setText(gone);
    // Opening the template folder again puts it first and moves the other to second place, so the
    // folder removed next is not the one on display.
    form.JvDirectoryEdit1->setText(fixture.templateFolder());
    QVERIFY(QDir(gone).removeRecursively());
    // Choosing the missing folder shows one message, takes its entry off the list and leaves the
    // window on the folder it had.
    form.findChild<QAction *>(QStringLiteral("RecentFolder2"))->trigger();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY(fixture.boxes.shown.first().text.contains(Messages::folderMissing(QDir::toNativeSeparators(gone))));
    QCOMPARE(recentFolderItems(form), QStringList{QDir::toNativeSeparators(fixture.templateFolder())});
    QCOMPARE(form.JvFileListBox1->folder(), fixture.templateFolder());
}

// Supplies a main() that creates the QApplication the widgets and sent events need, then runs the
// private slots as tests.
QTEST_MAIN(TestOpenFolders)
#include "test_open_folders.moc"

// The main window: start-up, folder and file list, loading both views, key
// preview, shortcuts and the small commands.
#include "TestSupport.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "widgets/TJvCaptionPanel.h"
#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

// Opens the main window over a temporary set of template files, acts on it as a user would, and
// compares the file list, the two views and the recorded message boxes with what is expected. Each
// test builds its own WindowFixture, which writes the files, opens the form, collects the boxes
// and stands in for the desktop, so a test can set the answer to a dialog beforehand and read
// afterwards what was asked of the platform. Files written before open() are listed at start; one
// written later needs a re-read. Slots ending in _data supply the rows that the slot of the same
// name fetches.
Q_DECLARE_METATYPE(Qt::FocusReason)

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

namespace {
// Two paragraphs after a font table: the formatted view reads them as "Cher client," and
// "Bonjour", while the code view shows these bytes unchanged. The tests compare the code view
// through fromLatin1, so the content has to stay within Latin-1.
const QByteArray kLetter = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Cher client,\\par Bonjour\\par}";

} // namespace

// Qt Test calls the private slots in the order they are declared and runs a slot once for each row
// its _data slot adds. The class has no fields, so no state passes from one test to the next and a
// test can be run alone. A new test with rows needs both slots declared here, with matching names.
class TestWindow : public QObject
{
    Q_OBJECT

private slots:
    void startsOnFirstTabWithEmptyViewsForAnEmptyFolder();
    void startsShowingTheFirstFile();
    void listsFilesByMask_data();
    void listsFilesByMask();
    void loadsEachFormat_data();
    void loadsEachFormat();
    void reportsAFileThatCannotBeLoaded();
    void reloadingKeepsOneDocument();
    void refusesAFolderThatDoesNotExist();
    void browsesToAnotherFolderKeepingTheViews();
    void escSetsTheStopFlag_data();
    void escSetsTheStopFlag();
    void aRunDisablesWhatWouldInterfere_data();
    void aRunDisablesWhatWouldInterfere();
    void contextShortcutsActOnlyInTheirOwner_data();
    void contextShortcutsActOnlyInTheirOwner();
    void f5ReReadsTheList();
    void fontCommandSwitchesToTheCodeTab();
    void fontCommandSetsTheCodeFont();
    void helpShowsTheListText();
    void helpOpensTheGuideAndTheRevisions();
    void quitEndsWithoutClosing();
    void opensFileAndFolderWithTheDesktop();
    void saveWithoutSelectionGoesToTheErrorReport();
    void focusIntoTheListAfterAReReadLoadsNothing_data();
    void focusIntoTheListAfterAReReadLoadsNothing();
    void folderBoxChecksWhenTypingEnds_data();
    void folderBoxChecksWhenTypingEnds();
    void everyControlHasAnAccessibleName();
    void onlyTheFocusedControlReportsTheFocus_data();
    void onlyTheFocusedControlReportsTheFocus();
    void theFileListTakesItsShareOfALargerWindow();
};

void TestWindow::startsOnFirstTabWithEmptyViewsForAnEmptyFolder()
{
    // Nothing is written before open(), so this is the empty case: no row to highlight gives index
    // -1, nothing is loaded into either view, and the lack of a file is not reported.
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    QCOMPARE(form.windowTitle(), QStringLiteral("Tolvan-RTF Noël 2019 - Kestrin ***{:-"));
    QCOMPARE(form.PageControl1->currentIndex(), 0);
    QCOMPARE(form.PageControl1->tabText(0), QStringLiteral("R T F"));
    QCOMPARE(form.PageControl1->tabText(1), QStringLiteral("C O D E"));
    QCOMPARE(form.JvFileListBox1->count(), 0);
    QCOMPARE(form.JvFileListBox1->itemIndex(), -1);
    QVERIFY(form.RTF->text().isEmpty());
    QVERIFY(form.Memo1->text().isEmpty());
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestWindow::startsShowingTheFirstFile()
{
    WindowFixture fixture;
    // Written in reverse order on purpose: a.rtf at index 0 then shows that the list is sorted by
    // name and not by the time the files were made.
    fixture.writeTemplate(QStringLiteral("b.rtf"), "{\\rtf1 second\\par}");
    fixture.writeTemplate(QStringLiteral("a.rtf"), kLetter);
    TForm1 &form = fixture.open();
    QCOMPARE(form.JvFileListBox1->itemIndex(), 0);
    QCOMPARE(form.selectedFile(), QDir(fixture.templateFolder()).filePath(QStringLiteral("a.rtf")));
    // The formatted view separates paragraphs with CR LF, and startsWith leaves open what follows
    // the last one. The code view, checked next, must match to the last character because it holds
    // the source itself.
    QVERIFY(form.RTF->text().startsWith(QStringLiteral("Cher client,\r\nBonjour")));
    QCOMPARE(form.Memo1->text(), QString::fromLatin1(kLetter));
    QCOMPARE(form.PageControl1->currentIndex(), 0);
}

void TestWindow::listsFilesByMask_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");

    // The five names differ in case, extension and a leading dot. With "*.rtf" two remain: A.RTF
    // matches despite its capitals, and .hidden.rtf is left out although its ending fits.
    const QStringList mixed = {"b.rtf", "A.RTF", "c.doc", "d.txt", ".hidden.rtf"};
    QTest::newRow("case-insensitive, sorted without case") << mixed << "*.rtf" << QStringList{"A.RTF", "b.rtf"};
    QTest::newRow("two patterns") << mixed << "*.rtf;*.doc" << QStringList{"A.RTF", "b.rtf", "c.doc"};
    QTest::newRow("empty mask lists all but hidden") << mixed << "" << QStringList{"A.RTF", "b.rtf", "c.doc", "d.txt"};
    // The question mark stands for exactly one character: a1.rtf fits "a?.rtf", while a12.rtf has
    // two characters in that place and drops out.
    QTest::newRow("question mark is one character")
        << QStringList{"a1.rtf", "a12.rtf"} << "a?.rtf" << QStringList{"a1.rtf"};
    // The pattern has to cover the name up to its end, so x.rtf.bak is refused even though it
    // contains ".rtf".
    QTest::newRow("whole name must match") << QStringList{"x.rtf.bak", "x.rtf"} << "*.rtf" << QStringList{"x.rtf"};
    QTest::newRow("nothing matches") << QStringList{"a.doc"} << "*.rtf" << QStringList{};
}

void TestWindow::listsFilesByMask()
{
    QFETCH(QStringList, files);
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);

    WindowFixture fixture;
    for (const QString &name : files)
        fixture.writeTemplate(name, "x");
    // A directory whose name fits "*.rtf". It appears in none of the expected lists, so each row
    // also checks that the list takes files and not folders.
    QDir(fixture.templateFolder()).mkdir(QStringLiteral("folder.rtf"));
    TForm1 &form = fixture.open();
    // Changing the text is enough to rebuild the list: the names are read on the next line, with
    // no Enter and no event processing in between. A delayed rebuild would make this comparison
    // fail.
    form.Edit_MAsk->setText(mask);
    QCOMPARE(listedNames(form), expected);
}

void TestWindow::loadsEachFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("formattedText");

    QTest::newRow("rtf shown formatted") << "a.rtf" << kLetter << "Cher client,\r\nBonjour";
    // Contents and extension both count. An .rtf file without an RTF header is shown as the plain
    // text it is, and the next row's .txt file stays source even though it begins with an RTF
    // header.
    QTest::newRow("plain text in an rtf file") << "b.rtf" << QByteArray("Bonjour\r\nMadame") << "Bonjour\r\nMadame";
    QTest::newRow("rtf source in a txt file stays source")
        << "c.txt" << QByteArray("{\\rtf1 x\\par}") << "{\\rtf1 x\\par}";
}

void TestWindow::loadsEachFormat()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, formattedText);

    WindowFixture fixture;
    fixture.writeTemplate(name, content);
    TForm1 &form = fixture.open();
    // Widens the list so that the .txt row is listed as well; the fixture folder holds a single
    // file, which is therefore at index 0.
    form.Edit_MAsk->setText(QStringLiteral("*.*"));
    form.JvFileListBox1->setItemIndex(0);
    // Setting the index moves the highlight without loading the file, so the change handler is
    // called directly to fill both views.
    form.JvFileListBox1Change();
    QVERIFY(fixture.boxes.shown.isEmpty());
    // Trimming drops the line break left by a closing \par, so the rows need not state it. The CR
    // LF between the lines is still compared.
    QCOMPARE(form.RTF->text().trimmed(), formattedText);
    QCOMPARE(form.Memo1->text(), QString::fromLatin1(content));
}

void TestWindow::reportsAFileThatCannotBeLoaded()
{
    WindowFixture fixture;
    // Reading this file fails with an input/output error, even for root.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"),
                        QDir(fixture.templateFolder()).filePath(QStringLiteral("bad.rtf"))));
    // The first file is loaded during open(), so the failure has already been reported when the
    // form is returned. That the form comes back visible shows that a failed load does not stop
    // the start-up.
    TForm1 &form = fixture.open();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    const MessageBoxRequest &box = fixture.boxes.shown.first();
    QCOMPARE(box.kind, MsgKind::Plain);
    QVERIFY(box.text.startsWith(Messages::FileLoadContext));
    // The text is a fixed introduction followed by the reason. Being longer than the introduction
    // proves that a reason was added, without tying the test to the system's wording.
    QVERIFY(box.text.size() > Messages::FileLoadContext.size());
    QVERIFY(form.isVisible());
}

void TestWindow::reloadingKeepsOneDocument()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), kLetter);
    TForm1 &form = fixture.open();
    for (int i = 0; i < 5; ++i)
        form.JvFileListBox1Change();
    // The search goes through all descendants of the editor. A load that made a new document and
    // left the old one under the editor would raise the count with each of the five reloads; it
    // must stay at one.
    QCOMPARE(form.RTF->editor()->findChildren<QTextDocument *>().size(), 1);
}

void TestWindow::refusesAFolderThatDoesNotExist()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), kLetter);
    TForm1 &form = fixture.open();
    const QString folder = form.JvFileListBox1->folder();
    // Text set by program is checked at once, unlike typed text, which is checked when the typing
    // ends. The refusal has to come before the list is touched: folder and names must both be as
    // they were.
    form.JvDirectoryEdit1->setText(fixture.templateFolder() + QStringLiteral("/missing"));
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY(fixture.boxes.shown.first().errorIcon);
    QCOMPARE(form.JvFileListBox1->folder(), folder);
    QCOMPARE(listedNames(form), QStringList{QStringLiteral("a.rtf")});
}

void TestWindow::browsesToAnotherFolderKeepingTheViews()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), kLetter);
    const QString other = fixture.templateFolder() + QStringLiteral("/autres");
    QDir().mkpath(other);
    QFile file(other + QStringLiteral("/z.rtf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1 z\\par}");
    file.close();

    TForm1 &form = fixture.open();
    // The answer the folder dialog will give; it has to be set before the click, because the
    // browse button asks for it straight away.
    fixture.platform.nextFolder = other;
    QTest::mouseClick(form.JvDirectoryEdit1->browseButton(), Qt::LeftButton);
    QCOMPARE(listedNames(form), QStringList{QStringLiteral("z.rtf")});
    // The new folder is listed with nothing highlighted, so z.rtf is not loaded and both views
    // still hold a.rtf from the former folder. List and views may therefore refer to different
    // files, and code must not take the highlighted name for the file shown.
    QCOMPARE(form.JvFileListBox1->itemIndex(), -1);
    QVERIFY(form.RTF->text().startsWith(QStringLiteral("Cher client,")));
    QCOMPARE(form.Memo1->text(), QString::fromLatin1(kLetter));
}

void TestWindow::escSetsTheStopFlag_data()
{
    QTest::addColumn<QString>("widgetName");
    QTest::newRow("search box") << "Edit_RTF_search";
    QTest::newRow("code search box") << "Edit_CODE_search";
    QTest::newRow("grid") << "ValueListEditor2";
    QTest::newRow("file list") << "JvFileListBox1";
}

void TestWindow::escSetsTheStopFlag()
{
    QFETCH(QString, widgetName);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    auto *widget = form.findChild<QWidget *>(widgetName);
    QVERIFY(widget);
    // The page holding the widget is brought forward before the key is sent. The file list is not
    // inside TabSheet2, so it falls to the first page. The rows cover different kinds of control
    // because Escape has to reach the form whichever of them receives the key.
    form.PageControl1->setCurrentWidget(form.TabSheet2->isAncestorOf(widget) ? form.TabSheet2 : form.TabSheet1);
    QVERIFY(!form.StopRequested());
    QTest::keyClick(widget, Qt::Key_Escape);
    QVERIFY(form.StopRequested());
}

namespace {
// The window's widgets and commands disabled by themselves, not through a parent.
QStringList disabledObjects(const TForm1 &form)
{
    // Widgets and actions are gathered by object name in one sorted list, so two snapshots can be
    // compared directly whatever the order of the children. An object without a name adds an empty
    // string and still counts.
    QStringList names;
    for (const QObject *object : form.findChildren<QObject *>()) {
        const auto *widget = qobject_cast<const QWidget *>(object);
        const auto *action = qobject_cast<const QAction *>(object);
        // A widget inside a disabled parent also answers false to isEnabled(), so the attribute
        // set by disabling the widget itself is tested instead. Without that, the children of a
        // disabled box would fill the list.
        if ((widget && widget->testAttribute(Qt::WA_ForceDisabled)) || (action && !action->isEnabled()))
            names.append(object->objectName());
    }
    names.sort();
    return names;
}
} // namespace

// While a run processes the window's messages, exactly the commands that would
// interfere with it are disabled (each marked where it is made), and only then.
void TestWindow::aRunDisablesWhatWouldInterfere_data()
{
    QTest::addColumn<bool>("code");
    QTest::newRow("code run") << true;
    QTest::newRow("text run") << false;
}

void TestWindow::aRunDisablesWhatWouldInterfere()
{
    QFETCH(bool, code);
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("client"));
    TForm1 &form = fixture.open();
    (code ? form.ValueListEditor2 : form.ValueListEditor1)->Strings().replaceLines({QStringLiteral("client=patient")});
    // Some commands may be disabled before any run. This snapshot lets them be taken out of the
    // later one and also serves to check that the run restores the same state.
    const QStringList before = disabledObjects(form);
    QStringList during;
    // The second box comes while the run is on: the code run's count, the text run's box after its file.
    fixture.boxes.answer(code ? MsgButton::No : MsgButton::OK);
    // The first box does nothing except install the inner callback, which takes the snapshot when
    // the second box appears. If the second box never came, the list would stay empty and the
    // comparison below would fail.
    fixture.boxes.onNextBox([&] { fixture.boxes.onNextBox([&] { during = disabledObjects(form); }); });
    (code ? form.BTN_Remplace_CodeTOUS : form.btn_rtf_Tous)->click();

    // Removes one entry for each name already disabled, so what remains is what the run added.
    // With X disabled before and RTF_SAVE and X during the run, RTF_SAVE is left.
    for (const QString &name : before)
        during.removeOne(name);
    QStringList interfering{"JvDirectoryEdit1",
                            "Edit_MAsk",
                            "JvFileListBox1",
                            "ValueListEditor1",
                            "ValueListEditor2",
                            "btn_rtf_1",
                            "btn_rtf_Tous",
                            "btn_Remplace_Code1",
                            "BTN_Remplace_CodeTOUS",
                            "btn_rtf_Apercu",
                            "btn_Code_Apercu",
                            "Aperudesremplacements1",
                            "Supprimercefichier1",
                            "RTF_SAVE",
                            "INI_SAVE",
                            "PurgerlalistedesexpressionsRTF1",
                            "PurgerlalsitedesExpressionsCODE1",
                            "Collerdanslaliste1",
                            "CollerdanslaZoneremplacer1",
                            "Collerlexpressiondansallistedesmotsremplacer1",
                            "Collerlexpressiondanslalistedesmotsderemplacement1",
                            "Raffraichir1",
                            "Quitter1",
                            "Ouvrirundossier1",
                            "RecentFolder1",
                            "UndoLastRun",
                            "LastRunReport",
                            "RunHistory"};
    interfering.sort();
    // Equality works both ways: a command missing from the run's list fails, and so does an extra
    // one. The same names hold for the code run and the text run, so a command newly disabled
    // during runs must be added above under its object name.
    QCOMPARE(during, interfering);
    QCOMPARE(disabledObjects(form), before);
}

void TestWindow::contextShortcutsActOnlyInTheirOwner_data()
{
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("Ctrl+Shift+C in the code view") << "Collerdanslaliste1" << QKeySequence("Ctrl+Shift+C") << "Memo1"
                                                   << "RTF";
    QTest::newRow("Ctrl+Shift+V in the code view")
        << "CollerdanslaZoneremplacer1" << QKeySequence("Ctrl+Shift+V") << "Memo1"
        << "Edit_CODE_search";
    QTest::newRow("Ctrl+Alt+V in the formatted view")
        << "Collerlexpressiondanslalistedesmotsderemplacement1" << QKeySequence("Ctrl+Alt+V") << "RTF"
        << "Memo1";
}

void TestWindow::contextShortcutsActOnlyInTheirOwner()
{
    QFETCH(QString, actionName);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, owner);
    QFETCH(QString, elsewhere);

    WindowFixture fixture;
    TForm1 &form = fixture.open();
    auto *action = form.findChild<QAction *>(actionName);
    QVERIFY(action);
    // The handlers are tested elsewhere: here only whether the shortcut reaches them.
    action->disconnect(&form);
    // Disconnecting the form removes the connections that end at the form and no others. The spy
    // is attached afterwards and counts each time the shortcut triggers the action, without the
    // handler running.
    QSignalSpy spy(action, &QAction::triggered);

    // Brings a control's page forward and gives it the keyboard. The page comes first because a
    // widget on a hidden page cannot take the focus. For a rich-text view the editor inside is
    // returned, since that is the widget that receives the keys.
    auto focusOn = [&form](const QString &name) {
        auto *target = form.findChild<QWidget *>(name);
        auto *view = qobject_cast<TJvRichEdit *>(target);
        QWidget *focusWidget = view ? static_cast<QWidget *>(view->editor()) : target;
        form.PageControl1->setCurrentWidget(form.TabSheet2->isAncestorOf(focusWidget) ? form.TabSheet2
                                                                                      : form.TabSheet1);
        form.activateWindow();
        focusWidget->setFocus();
        QCoreApplication::processEvents();
        return focusWidget;
    };

    // The foreign control is tried first while the count is zero. The spy keeps adding, so a final
    // count of one means that the owner alone triggered the action.
    QWidget *other = focusOn(elsewhere);
    QVERIFY(other->hasFocus());
    QTest::keySequence(other, keys);
    QCOMPARE(spy.count(), 0);
    QWidget *ownerWidget = focusOn(owner);
    QVERIFY(ownerWidget->hasFocus());
    QTest::keySequence(ownerWidget, keys);
    QCOMPARE(spy.count(), 1);
}

void TestWindow::f5ReReadsTheList()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), kLetter);
    TForm1 &form = fixture.open();
    fixture.writeTemplate(QStringLiteral("b.rtf"), kLetter);
    // The file added after the start is not noticed by itself: the count is still one until F5
    // re-reads the folder.
    QCOMPARE(form.JvFileListBox1->count(), 1);
    form.JvFileListBox1->setFocus();
    QTest::keyClick(&form, Qt::Key_F5);
    QCOMPARE(listedNames(form), (QStringList{QStringLiteral("a.rtf"), QStringLiteral("b.rtf")}));
}

void TestWindow::fontCommandSwitchesToTheCodeTab()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    const QFont before = form.Memo1->editor()->font();
    QTest::keySequence(&form, QKeySequence("Ctrl+T"));
    QCOMPARE(fixture.platform.fontDialogs, 1);
    QCOMPARE(fixture.platform.lastMaxPointSize, 18);
    QCOMPARE(form.PageControl1->currentIndex(), 1);
    // No font was prepared for the dialog, so it returns without a choice: the code view keeps its
    // font although the page has already been switched.
    QCOMPARE(form.Memo1->editor()->font(), before);

    // Back to the first page, so that the second shortcut has to switch again; otherwise the last
    // check would pass without it.
    form.PageControl1->setCurrentIndex(0);
    QTest::keySequence(&form, QKeySequence("Ctrl+Shift+P"));
    QCOMPARE(fixture.platform.fontDialogs, 2);
    QCOMPARE(form.PageControl1->currentIndex(), 1);
}

void TestWindow::fontCommandSetsTheCodeFont()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSize(18);
    fixture.platform.nextFont = chosen;
    // Taken before the command so that the last check can show that the formatted view's own font
    // is left alone.
    const QFont textViewFont = form.RTF->editor()->font();
    form.Font_SizeExecute();
    QCOMPARE(form.Memo1->editor()->font().pointSize(), 18);
    QCOMPARE(form.Memo1->editor()->font().family(), QStringLiteral("DejaVu Sans Mono"));
    QCOMPARE(form.RTF->editor()->font(), textViewFont);
}

void TestWindow::helpShowsTheListText()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    form.Gestiondeslistes1->trigger();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    const MessageBoxRequest &box = fixture.boxes.shown.first();
    QCOMPARE(box.kind, MsgKind::Information);
    QCOMPARE(box.title, QStringLiteral("Informations"));
    QCOMPARE(box.buttons, MsgButtons(MsgButton::OK));
    QCOMPARE(box.text, Messages::ListsHelp);
}

// "?" > "En ligne" (and F1) opens the user guide shipped beside the program, "Révisions"
// its list of changes, both with the desktop's browser.
void TestWindow::helpOpensTheGuideAndTheRevisions()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    form.activateWindow();
    // A shortcut is delivered to the active window, so F1 would be lost if it were sent before
    // activation is complete.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Enligne1->trigger();
    QTest::keyClick(&form, Qt::Key_F1);
    form.Rvisions1->trigger();
    // The folder name is appended directly, so programFolder() has to end with a slash.
    const QString guide = fixture.programFolder() + QStringLiteral("aide/");
    QCOMPARE(fixture.platform.opened,
             (QStringList{guide + "index.html", guide + "index.html", guide + "revisions.html"}));
    QCOMPARE(form.Enligne1->text(), QStringLiteral("&En ligne"));
    QCOMPARE(form.Rvisions1->text(), QStringLiteral("&R\u00e9visions"));
}

void TestWindow::quitEndsWithoutClosing()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    QTest::keySequence(&form, QKeySequence("Ctrl+Q"));
    QVERIFY(fixture.platform.terminated);
    QVERIFY(form.isVisible());
}

void TestWindow::opensFileAndFolderWithTheDesktop()
{
    WindowFixture fixture;
    const QString path = fixture.writeTemplate(QStringLiteral("a.rtf"), kLetter);
    TForm1 &form = fixture.open();
    QListWidgetItem *item = form.JvFileListBox1->item(0);
    // An item view receives its mouse events on the viewport, and visualItemRect gives viewport
    // coordinates, so both the point and the target of the clicks refer to the viewport.
    const QPoint centre = form.JvFileListBox1->visualItemRect(item).center();
    QTest::mouseClick(form.JvFileListBox1->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(form.JvFileListBox1->viewport(), Qt::LeftButton, {}, centre);
    form.Ouvrirledossierdetravail1->trigger();
    // Two entries in this order: the double click opened the file once, the single click before it
    // opened nothing, and the menu command opened the folder.
    QCOMPARE(fixture.platform.opened, (QStringList{path, form.JvFileListBox1->folder()}));
}

void TestWindow::saveWithoutSelectionGoesToTheErrorReport()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    // No file exists, so there is nothing to save to. The shortcut must end in one error box
    // carrying the application's title, with the window still open.
    QTest::keySequence(&form, QKeySequence("Ctrl+S"));
    QCOMPARE(fixture.boxes.shown.size(), 1);
    const MessageBoxRequest &box = fixture.boxes.shown.first();
    QVERIFY(box.errorIcon);
    QCOMPARE(box.title, applicationTitle());
    QVERIFY(box.text.endsWith(QLatin1Char('.')));
    QVERIFY(form.isVisible());
}

void TestWindow::focusIntoTheListAfterAReReadLoadsNothing_data()
{
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::newRow("Tab") << Qt::TabFocusReason;
    QTest::newRow("return to the window") << Qt::ActiveWindowFocusReason;
    QTest::newRow("program") << Qt::OtherFocusReason;
}

// After F5 no file is current until the user picks one: the focus alone loads
// nothing, so what was typed into the code view stays; Down then picks the first.
void TestWindow::focusIntoTheListAfterAReReadLoadsNothing()
{
    QFETCH(Qt::FocusReason, reason);
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), kLetter);
    fixture.writeTemplate(QStringLiteral("b.rtf"), kLetter);
    TForm1 &form = fixture.open();
    form.activateWindow();
    // The focus is put outside the list first, so that the later setFocus is a real move into it
    // and carries the reason under test.
    form.Edit_MAsk->setFocus();
    QTest::keyClick(&form, Qt::Key_F5);
    // Differs from the contents of both files, so any load caused by the focus would show in the
    // code view.
    const QString typed = QStringLiteral("{\\rtf1 tap\u00e9 \u00e0 la main}");
    form.Memo1->setText(typed);

    form.JvFileListBox1->setFocus(reason);
    QCoreApplication::processEvents();
    QVERIFY(form.JvFileListBox1->hasFocus());
    QCOMPARE(form.JvFileListBox1->itemIndex(), -1);
    QVERIFY(form.selectedFile().isEmpty());
    QCOMPARE(form.Memo1->text(), typed);

    // From index -1 the Down key goes to row 0, and as the user's own choice it does load: the
    // typed text gives way to a.rtf.
    QTest::keyClick(form.JvFileListBox1, Qt::Key_Down);
    QCOMPARE(form.JvFileListBox1->itemIndex(), 0);
    QCOMPARE(form.Memo1->text(), QString::fromLatin1(kLetter));
}

void TestWindow::folderBoxChecksWhenTypingEnds_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("leaving the box") << "leave";
    QTest::newRow("a choice in the completion") << "completion";
}

// Each keystroke of a path is no folder yet: the box checks the folder when the
// typing ends, with the same report for a folder that does not exist.
void TestWindow::folderBoxChecksWhenTypingEnds()
{
    QFETCH(QString, ending);
    WindowFixture fixture;
    const QString other = fixture.templateFolder() + QStringLiteral("/autre");
    QVERIFY(QDir().mkpath(other));
    QFile file(other + QStringLiteral("/z.rtf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    TForm1 &form = fixture.open();
    form.activateWindow();
    QLineEdit *box = form.JvDirectoryEdit1->lineEdit();
    // Ends the typing in the way the row names. For a completion the completer's signal is emitted
    // directly, so no popup has to be open. Pending events are processed before returning, so the
    // checks that follow see the finished result.
    auto endTyping = [&] {
        if (ending == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (ending == QLatin1String("completion"))
            emit box->completer()->activated(box->text());
        else
            form.Edit_MAsk->setFocus();
        QCoreApplication::processEvents();
    };

    box->setFocus();
    box->clear();
    // Sent one character at a time, so the box passes through paths that do not exist, such as one
    // ending in "/aut". No message may appear until the typing is ended.
    QTest::keyClicks(box, other);
    QVERIFY2(fixture.boxes.shown.isEmpty(), qPrintable(fixture.boxes.texts().join(QLatin1Char('|'))));
    endTyping();
    QVERIFY(fixture.boxes.shown.isEmpty());
    QCOMPARE(listedNames(form), QStringList{QStringLiteral("z.rtf")});

    // The box still holds the first path, so the new characters extend it to "/autre/manque". The
    // focus is set again because one of the endings moved it to the mask box.
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("/manque"));
    QVERIFY(fixture.boxes.shown.isEmpty());
    endTyping();
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY(fixture.boxes.shown.first().errorIcon);
    QCOMPARE(fixture.boxes.shown.first().text,
             errorReportText(Messages::folderMissing(other + QStringLiteral("/manque"))));
    QCOMPARE(listedNames(form), QStringList{QStringLiteral("z.rtf")});
}

// A screen reader, and the scenarios that drive the window through it, find every
// control by its name; the spaced tab captions are not spelt out.
void TestWindow::everyControlHasAnAccessibleName()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    QStringList unnamed;
    for (QWidget *widget : form.findChildren<QWidget *>()) {
        // What can take the focus is a control. Splitter handles, the menu bar and tab bars are
        // added by type, because they need a name even when their focus policy is NoFocus.
        const bool control = widget->focusPolicy() != Qt::NoFocus || qobject_cast<QSplitterHandle *>(widget)
                             || qobject_cast<QMenuBar *>(widget) || qobject_cast<QTabBar *>(widget);
        if (!control || !widget->isVisibleTo(&form))
            continue;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.append(widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName());
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));

    // The handles between the panes are separators, each under its own name.
    QStringList handles;
    // Handle 0 of a QSplitter is always hidden; handle 1 is the one between the first two panes.
    // The names are sorted afterwards because the order in which the splitters are found is not
    // what is being tested.
    for (QSplitter *splitter : form.findChildren<QSplitter *>()) {
        QAccessibleInterface *handle = QAccessible::queryAccessibleInterface(splitter->handle(1));
        QCOMPARE(handle->role(), QAccessible::Separator);
        handles.append(handle->text(QAccessible::Name));
    }
    handles.sort();
    QCOMPARE(handles, (QStringList{"Hauteur de la liste des expressions CODE",
                                   "Hauteur de la liste des expressions RTF", "Hauteur de la liste des fichiers"}));
    // The count beside the file list is named for what it is; its text is its description.
    QAccessibleInterface *count = QAccessible::queryAccessibleInterface(form.FileCount);
    QCOMPARE(count->text(QAccessible::Name), QStringLiteral("Nombre de fichiers"));
    QCOMPARE(count->text(QAccessible::Description), Messages::filesListed(0));

    QTabBar *tabs = form.PageControl1->tabBar();
    QCOMPARE(tabs->accessibleTabName(0), QStringLiteral("RTF"));
    QCOMPARE(tabs->accessibleTabName(1), QStringLiteral("CODE"));
    QCOMPARE(tabs->tabText(0), QStringLiteral("R T F"));
    // Both search buttons show the same caption, so it cannot tell them apart; their accessible
    // names have to differ.
    QCOMPARE(form.BTN_RTF_SEARCH->text(), form.BTN_CODE_SEARCH->text());
    QVERIFY(form.BTN_RTF_SEARCH->accessibleName() != form.BTN_CODE_SEARCH->accessibleName());
}

void TestWindow::onlyTheFocusedControlReportsTheFocus_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("tab");
    // The second column is the page that must be in front for the control to take the focus.
    // PageControl1 is not on a page itself and simply uses the first.
    for (const char *name : {"JvDirectoryEdit1", "Edit_MAsk", "JvFileListBox1", "PageControl1", "ValueListEditor1",
                             "Edit_RTF_search", "RTF"})
        QTest::newRow(name) << name << 0;
    for (const char *name : {"ValueListEditor2", "Memo1"})
        QTest::newRow(name) << name << 1;
}

// A screen reader follows the one control that reports the focus: a box that hands its
// focus to its editor (the folder box, both views, the tabs) does not report it as well.
void TestWindow::onlyTheFocusedControlReportsTheFocus()
{
    QFETCH(QString, control);
    QFETCH(int, tab);
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), kLetter);
    TForm1 &form = fixture.open();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.PageControl1->setCurrentIndex(tab);
    auto *widget = form.findChild<QWidget *>(control);
    QVERIFY(widget);
    widget->setFocus(Qt::TabFocusReason);
    QVERIFY(QApplication::focusWidget());
    QStringList focused;
    for (QWidget *child : form.findChildren<QWidget *>()) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(child);
        // What a screen reader sees: the tree of accessible objects, without the scroll areas'
        // inner viewports, which their views stand for.
        const QAccessibleInterface *parent = accessible ? accessible->parent() : nullptr;
        // The link is checked from both ends: the parent must also list this object among its
        // children. An object that names a parent but is not listed by it is left out of the
        // count.
        const bool inTree = parent && parent->indexOfChild(accessible) >= 0;
        if (inTree && accessible->state().focused)
            focused.append(child->metaObject()->className() + QStringLiteral(" ") + child->objectName());
    }
    // A composite control passes the focus on, so the expected entry is built from the widget that
    // really has it and not from the row's name. The list must hold exactly that one entry; none
    // at all fails just as two would.
    const QWidget *focus = QApplication::focusWidget();
    QCOMPARE(focused, QStringList{focus->metaObject()->className() + QStringLiteral(" ") + focus->objectName()});
}

// The folder band keeps its designed 97 pixels in a window of the designed size and
// grows with a taller window, so that the file list shows more files.
void TestWindow::theFileListTakesItsShareOfALargerWindow()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    QCOMPARE(form.JvCaptionPanel1->height(), 97);
    const int listBefore = form.JvFileListBox1->height();
    form.resize(form.width(), form.height() + 400);
    // Layout follows the resize through later events, so the height is polled and not read once.
    // Of the 400 added pixels the list must gain at least 50, and the next check keeps the pages
    // taller than the folder band.
    QTRY_VERIFY(form.JvFileListBox1->height() >= listBefore + 50);
    QVERIFY(form.PageControl1->height() > form.JvCaptionPanel1->height());
}

// Supplies main() with the application object that widgets need. The generated moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestWindow)
#include "test_window.moc"

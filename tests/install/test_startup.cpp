// Start-up of the program: a folder or file given on the command line, the title
// that shows the open file, and Qt's own texts in French.
#include "Startup.h"
#include "TestSupport.h"
#include "commandline/CommandLine.h"
#include "settings/zt32_ini.h"
#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "window/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <memory>

namespace {

// The title with no file open. With one open the window shows the file name, " - " and then this
// text, so both tests compare against it character for character.
const QString Caption = QStringLiteral("Tolvan-RTF No\u00ebl 2019 - Kestrin ***{:-");

// The window as main() opens it: created (settings read), the command line's path
// opened the way main() does it, then shown.
std::unique_ptr<TForm1> startWith(WindowFixture &fixture, const QString &path)
{
    // Stored before the form is built, since its construction reads the settings. Written later,
    // the folder to fall back on would not be known to this window.
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), fixture.templateFolder());
    auto form = std::make_unique<TForm1>(fixture.boxes, fixture.platform);
    form->guarded([&] { form->openAtStart(path); });
    form->show();
    // Only a warning: QVERIFY returns without a value, which a function returning a pointer cannot
    // do.
    if (!QTest::qWaitForWindowExposed(form.get()))
        qWarning("window not exposed");
    return form;
}

// Takes over the menu and deletes it, as createStandardContextMenu() leaves its result to the
// caller. Separators are skipped.
QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        // The shortcut follows a tab in the action's text: "Cop&ier\tCtrl+C" gives "Cop&ier".
        if (!action->isSeparator())
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
    }
    // Deleted only now, because the actions read above belong to the menu. The texts are copies
    // and outlive it.
    delete menu;
    return texts;
}

} // namespace

// Qt Test calls each private slot as a test, except that opensThePathGiven_data() fills the table
// for which opensThePathGiven() runs once per row.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void opensThePathGiven_data();
    void opensThePathGiven();
    void titleFollowsTheOpenFile();
    void qtTextsInFrench();
};

void TestStartup::opensThePathGiven_data()
{
    QTest::addColumn<QString>("given");        // relative to the temporary folder
    QTest::addColumn<QString>("listedFolder"); // relative to the temporary folder
    QTest::addColumn<QString>("shownFile");    // loaded into both views
    QTest::addColumn<QString>("box");          // text of the one box shown, or empty
    // The second file of the folder is asked for, so a window that simply opened the first one
    // would fail this row.
    QTest::newRow("a file: its folder, that file") << "autres/b.rtf"
                                                   << "autres"
                                                   << "b.rtf" << QString();
    QTest::newRow("a folder: its first file") << "autres"
                                              << "autres"
                                              << "a.rtf" << QString();
    QTest::newRow("a file the mask leaves out: the first file and a word")
        << "autres/notes.txt"
        << "autres"
        << "a.rtf"
        << "Le fichier \"notes.txt\" n'est pas dans la liste : le filtre de fichiers \"*.rtf\" ne le retient pas.";
    // The temporary folder is known only at run time, so %1 holds its place until the comparison
    // fills it in.
    QTest::newRow("a path leading nowhere: the stored folder and a word")
        << "absent.rtf"
        << "modeles"
        << "stored.rtf"
        << "\"%1/absent.rtf\" n'est ni un dossier ni un fichier existant.";
}

void TestStartup::opensThePathGiven()
{
    QFETCH(QString, given);
    QFETCH(QString, listedFolder);
    QFETCH(QString, shownFile);
    QFETCH(QString, box);
    WindowFixture fixture;
    // The parent of the template folder, so "autres" lies beside the stored folder and the two
    // cannot be confused.
    const QDir root(QFileInfo(fixture.templateFolder()).path());
    fixture.writeTemplate(QStringLiteral("stored.rtf"), "{\\rtf1 stored.rtf\\par}");
    QVERIFY(root.mkpath(QStringLiteral("autres")));
    // Each file's text is its own name, which lets the checks on the views tell which file was
    // loaded. QFile closes at the end of each turn, so the contents are on disk before the window
    // opens.
    for (const QString &name : {QStringLiteral("a.rtf"), QStringLiteral("b.rtf"), QStringLiteral("notes.txt")}) {
        QFile file(root.filePath(QStringLiteral("autres/") + name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 " + name.toLatin1() + "\\par}");
    }

    // Declared after the fixture, so the form is destroyed before the boxes and platform it was
    // given.
    const std::unique_ptr<TForm1> form = startWith(fixture, root.filePath(given));

    // Canonical paths, since a temporary folder may be reached through a symbolic link.
    QCOMPARE(QDir(form->JvFileListBox1->folder()).canonicalPath(), QDir(root.filePath(listedFolder)).canonicalPath());
    QCOMPARE(QFileInfo(form->selectedFile()).fileName(), shownFile);
    QVERIFY(form->RTF->text().startsWith(shownFile));
    QVERIFY(form->Memo1->text().contains(shownFile));
    QCOMPARE(form->windowTitle(), shownFile + QStringLiteral(" - ") + Caption);
    // Compares the whole list, so a second box fails as much as a missing one. A text without %1
    // comes through unchanged.
    QCOMPARE(fixture.boxes.texts(), box.isEmpty() ? QStringList() : QStringList{box.arg(root.absolutePath())});
}

void TestStartup::titleFollowsTheOpenFile()
{
    WindowFixture fixture;
    TForm1 &empty = fixture.open();
    QCOMPARE(empty.windowTitle(), Caption);
    // The first window goes before the files are written; the next one opens on a folder that now
    // holds two.
    fixture.destroyWindow();

    fixture.writeTemplate(QStringLiteral("a.rtf"), "{\\rtf1 a\\par}");
    fixture.writeTemplate(QStringLiteral("b.rtf"), "{\\rtf1 b\\par}");
    TForm1 &form = fixture.open();
    QCOMPARE(form.windowTitle(), QStringLiteral("a.rtf - ") + Caption);
    // Row 1 is b.rtf, the second file. The click goes to the viewport because that is where an
    // item view receives its mouse events, and visualItemRect() is in viewport coordinates.
    QTest::mouseClick(form.JvFileListBox1->viewport(), Qt::LeftButton, {},
                      form.JvFileListBox1->visualItemRect(form.JvFileListBox1->item(1)).center());
    QCOMPARE(form.windowTitle(), QStringLiteral("b.rtf - ") + Caption);
}

void TestStartup::qtTextsInFrench()
{
    // Done before any menu is created, as a standard menu takes its translated texts when it is
    // built.
    QVERIFY(installFrenchTranslations(*qApp));
    // The folder browser.
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Voir dans :"));
    // The edit menu of a text box or grid cell, and of the two views.
    const QStringList french{QStringLiteral("&Annuler"),
                             QStringLiteral("&R\u00e9tablir"),
                             QStringLiteral("Co&uper"),
                             QStringLiteral("Cop&ier"),
                             QStringLiteral("Co&ller"),
                             QStringLiteral("Supprimer"),
                             QStringLiteral("Tout s\u00e9lectionner")};
    QLineEdit box;
    QCOMPARE(actionTexts(box.createStandardContextMenu()), french);
    QPlainTextEdit code;
    QCOMPARE(actionTexts(code.createStandardContextMenu()), french);
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"

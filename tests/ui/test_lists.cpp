// The commands that fill the lists from the views and paste the wildcard tag.
#include "TestSupport.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// Tests that check the focus call this first, since Qt reports no focus widget while none of its
// windows is active. A timeout only warns, so the failure then shows up at a later focus check.
void activate(TForm1 &form)
{
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("window not active");
}

// Shows text in the view and selects length characters from start (a paragraph break counts one).
void select(TJvRichEdit &view, const QString &text, int start, int length)
{
    // The text goes in first because start and length count characters of the new text. A length
    // of 0 leaves a bare caret at start.
    view.setText(text);
    view.setSelStart(start);
    view.setSelLength(length);
}

// The Ctrl+V of the wildcard command is queued; Enter in a cell editor commits through a queued call.
void settle()
{
    // Handling one queued call can post another, so a single pass might stop halfway.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// What Edit_CODE_search holds when the window opens; finding it again after a command shows that
// the command left the box alone.
const QString initialCodeSearch = QStringLiteral("INCLUDETEXT");

} // namespace

// Each test opens a window of its own through WindowFixture, triggers the real menu actions and
// compares the raw lines of the grid. fromCode picks view, grid and command together: Memo1 with
// ValueListEditor2, or RTF with ValueListEditor1.
class TestLists : public QObject
{
    Q_OBJECT
private slots:
    void toListText_data();
    void toListText();
    void newKeyCommands_data();
    void newKeyCommands();
    void duplicateKeyChangesNothing_data();
    void duplicateKeyChangesNothing();
    void showCodeFindsTheFirstLine();
    void valueCommands_data();
    void valueCommands();
    void wildcardPastedAtTheCaret_data();
    void wildcardPastedAtTheCaret();
};

void TestLists::toListText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("breaks become markers") << "ab\rcd"
                                           << "ab|cd";
    QTest::newRow("one trailing break dropped") << "ab\rcd\r"
                                                << "ab|cd";
    // Only the last break goes: "ab\r\r" loses one CR and the other becomes the marker, giving
    // "ab|".
    QTest::newRow("of two trailing breaks one kept") << "ab\r\r"
                                                     << "ab|";
    QTest::newRow("LF kept as it is") << "a\nb"
                                      << "a\nb";
    QTest::newRow("empty") << ""
                           << "";
}

void TestLists::toListText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    WindowFixture fixture;
    QCOMPARE(fixture.open().ToListText(text), expected);
}

void TestLists::newKeyCommands_data()
{
    // line is the raw line expected at the end of the list, the selection as key plus "=";
    // codeSearch is what the code search box must hold afterwards.
    QTest::addColumn<bool>("fromCode");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("codeSearch");

    for (bool fromCode : {true, false}) {
        const char *view = fromCode ? "code view: " : "formatted view: ";
        auto row = [view](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(view) + name));
        };
        // Six characters cover "ab", a break, "cd" and the second break, which is dropped. The
        // formatted view also puts the key's first line, "ab", in the code search box; the code
        // view leaves that box as it was.
        row("two paragraphs, the second with its break")
            << fromCode << "ab\ncd\nef" << 0 << 6 << "ab|cd=" << (fromCode ? initialCodeSearch : "ab");
        row("two trailing breaks keep one marker")
            << fromCode << "ab\n\nx" << 0 << 4 << "ab|=" << (fromCode ? initialCodeSearch : "ab");
        // The selection is not escaped: "x=y" gets its "=" appended and is stored as "x=y=", while
        // the search box receives "x=y" whole.
        row("= splits key and value") << fromCode << "x=y" << 0 << 3
                                      << "x=y=" << (fromCode ? initialCodeSearch : "x=y");
        row("a selection inside a line") << fromCode << "Cher Monsieur" << 5 << 8
                                         << "Monsieur=" << (fromCode ? initialCodeSearch : "Monsieur");
    }
}

void TestLists::newKeyCommands()
{
    QFETCH(bool, fromCode);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, line);
    QFETCH(QString, codeSearch);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    // With the box checked, the formatted view's command would move on to the code page, and the
    // page check below would fail.
    form.chk_ShowCode->setChecked(false);
    TValueListEditor *grid = fromCode ? form.ValueListEditor2 : form.ValueListEditor1;
    // Read before the command, so that the new line is proved to come last whatever the list
    // starts with.
    const QStringList before = grid->Strings().lines();
    select(fromCode ? *form.Memo1 : *form.RTF, text, start, length);

    (fromCode ? form.Collerdanslaliste1 : form.Collerlexpressiondansallistedesmotsremplacer1)->trigger();

    QCOMPARE(grid->Strings().lines(), before + QStringList{line});
    // One grid row per line; the titles are not counted.
    QCOMPARE(grid->rowCount(), before.size() + 1);
    QCOMPARE(form.Edit_CODE_search->text(), codeSearch);
    QCOMPARE(form.PageControl1->currentIndex(), 0);
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestLists::duplicateKeyChangesNothing_data()
{
    QTest::addColumn<bool>("fromCode");
    QTest::newRow("code view") << true;
    QTest::newRow("formatted view") << false;
}

void TestLists::duplicateKeyChangesNothing()
{
    QFETCH(bool, fromCode);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    TValueListEditor *grid = fromCode ? form.ValueListEditor2 : form.ValueListEditor1;
    // The key is "abc" and the selection "ABC": keys that differ only in case count as duplicates.
    const QStringList lines{QStringLiteral("abc=y"), QStringLiteral("d=e")};
    grid->Strings().replaceLines(lines);
    // Gives a search something to find. In the formatted case this text stays, so an empty
    // selection in Memo1 at the end shows that no search ran; in the code case select() replaces
    // it, and its three selected characters must remain.
    form.Memo1->setText(QStringLiteral("ABC abc"));
    select(fromCode ? *form.Memo1 : *form.RTF, QStringLiteral("ABC"), 0, 3);

    (fromCode ? form.Collerdanslaliste1 : form.Collerlexpressiondansallistedesmotsremplacer1)->trigger();

    QCOMPARE(fixture.boxes.shown.size(), 1);
    QVERIFY(fixture.boxes.shown.first().errorIcon);
    QVERIFY(fixture.boxes.shown.first().text.contains(Messages::keyExists("ABC")));
    QCOMPARE(grid->Strings().lines(), lines);
    QCOMPARE(form.Edit_CODE_search->text(), initialCodeSearch);
    QCOMPARE(form.PageControl1->currentIndex(), 0);
    QCOMPARE(form.Memo1->selLength(), fromCode ? 3 : 0);
}

void TestLists::showCodeFindsTheFirstLine()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    activate(form);
    QVERIFY(form.chk_ShowCode->isChecked());
    // Both spellings occur, the upper-case one first. The search for "Madame" ignores case, so it
    // must stop at "MADAME", position 12.
    const QString code = QStringLiteral("{\\rtf1 Cher MADAME et Madame}");
    form.Memo1->setText(code);
    // Fifteen characters: "Madame" (6), the break (1) and "Monsieur" (8). The key takes both
    // lines, the search only the first.
    select(*form.RTF, QStringLiteral("Madame\nMonsieur\nbonjour"), 0, 15);

    form.Collerlexpressiondansallistedesmotsremplacer1->trigger();

    QCOMPARE(form.ValueListEditor1->Strings().lines().last(), QStringLiteral("Madame|Monsieur="));
    QCOMPARE(form.Edit_CODE_search->text(), QStringLiteral("Madame"));
    QCOMPARE(form.PageControl1->currentIndex(), 1);
    QCOMPARE(form.Memo1->selStart(), int(code.indexOf(QStringLiteral("MADAME"))));
    QCOMPARE(form.Memo1->selLength(), 6);
    // The focus belongs to the inner editor, not to Memo1 itself.
    QCOMPARE(QApplication::focusWidget(), form.Memo1->editor());
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestLists::valueCommands_data()
{
    QTest::addColumn<bool>("fromCode");
    QTest::addColumn<QStringList>("lines");
    // Counted from 1, unlike the row given to setCurrentCell, which counts from 0.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    for (bool fromCode : {true, false}) {
        const char *view = fromCode ? "code view: " : "formatted view: ";
        auto row = [view](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(QString::fromLatin1(view) + name));
        };
        row("value for the current key") << fromCode << QStringList{"k=old", "b=2"} << 1 << "new"
                                         << QStringList{"k=new", "b=2"};
        row("lines become markers") << fromCode << QStringList{"k=old"} << 1 << "a\nb\n" << QStringList{"k=a|b"};
        // The value is stored by key, not by row: row 3 has an empty key, the first line with an
        // empty key is "=a", so that one becomes "=v" and the third stays "=".
        row("an empty key goes to the first line with an empty key")
            << fromCode << QStringList{"=a", "b=2", "="} << 3 << "v" << QStringList{"=v", "b=2", "="};
        row("empty list") << fromCode << QStringList{} << 1 << "v" << QStringList{"=v"};
        // "abc" stays untouched and the value is added as a new line with an empty key.
        row("a line without = is never found")
            << fromCode << QStringList{"abc"} << 1 << "v" << QStringList{"abc", "=v"};
    }
}

void TestLists::valueCommands()
{
    QFETCH(bool, fromCode);
    QFETCH(QStringList, lines);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    TValueListEditor *grid = fromCode ? form.ValueListEditor2 : form.ValueListEditor1;
    grid->Strings().replaceLines(lines);
    grid->setRow(row);
    // The command takes its key from the current row, so the row must have been accepted, even 1
    // in an empty list.
    QCOMPARE(grid->Row(), row);
    select(fromCode ? *form.Memo1 : *form.RTF, text, 0, int(text.size()));

    (fromCode ? form.CollerdanslaZoneremplacer1 : form.Collerlexpressiondanslalistedesmotsderemplacement1)->trigger();

    QCOMPARE(grid->Strings().lines(), expected);
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestLists::wildcardPastedAtTheCaret_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("byShortcut");
    QTest::addColumn<QString>("expected");
    QTest::newRow("grid cell editor") << "cell" << false << "1[*]";
    QTest::newRow("grid cell editor, by the shortcut") << "cell" << true << "1[*]";
    QTest::newRow("search box") << "search" << false << "ab[*]";
    QTest::newRow("code view, inside its text") << "code" << false << "x[*]y";
}

void TestLists::wildcardPastedAtTheCaret()
{
    QFETCH(QString, target);
    QFETCH(bool, byShortcut);
    QFETCH(QString, expected);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    activate(form);
    // A known other text, so that finding the tag on the clipboard later proves the command put it
    // there.
    QGuiApplication::clipboard()->setText(QStringLiteral("avant"));
    TValueListEditor &grid = *form.ValueListEditor1;

    // Reads the target's text after the paste. For a cell it holds the editor's pointer, so it
    // must be called before Return closes that editor.
    std::function<QString()> read;
    if (target == QLatin1String("cell")) {
        grid.Strings().replaceLines({QStringLiteral("a=1")});
        grid.setCurrentCell(0, 1);
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && editor->parent() == grid.viewport());
        // Opening the editor selects its text, and a paste would replace the "1"; this puts the
        // caret at the end with nothing selected.
        editor->end(false);
        read = [editor] { return editor->text(); };
    } else if (target == QLatin1String("search")) {
        form.Edit_RTF_search->setText(QStringLiteral("ab"));
        form.Edit_RTF_search->setFocus();
        read = [&form] { return form.Edit_RTF_search->text(); };
    } else {
        // The code view's page must be shown first, as a widget on a hidden page cannot take the
        // focus.
        form.PageControl1->setCurrentIndex(1);
        select(*form.Memo1, QStringLiteral("xy"), 1, 0);
        form.Memo1->SetFocus();
        read = [&form] { return form.Memo1->text(); };
    }
    QWidget *focused = QApplication::focusWidget();
    QVERIFY(focused);

    if (byShortcut)
        QTest::keyClick(focused, Qt::Key_Backslash, Qt::ControlModifier | Qt::ShiftModifier);
    else
        form.Ciperlecaractregnriquedanselmpresepapier1->trigger();
    settle();

    QCOMPARE(read(), expected);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("[*]"));
    if (target == QLatin1String("cell")) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        // Return stores the cell, and being pressed on the last row it also adds an empty line,
        // "=".
        QCOMPARE(grid.Strings().lines(), (QStringList{QStringLiteral("a=1[*]"), QStringLiteral("=")}));
    }
    QVERIFY(fixture.boxes.shown.isEmpty());
}

QTEST_MAIN(TestLists)
#include "test_lists.moc"

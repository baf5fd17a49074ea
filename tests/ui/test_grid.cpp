// The key/value grids of the window: editing keys, cell edits through the key
// check, current-row changes reaching the search boxes, purges.
#include "TestFiles.h"
#include "TestSupport.h"
#include "kinds/CodeList.h"
#include "lists/ListFile.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

using KeyList = QList<QPair<int, int>>; // key, modifiers

// Shows the grid's tab, gives the grid the focus and puts its current cell at (row, column), from 1 and 0.
TValueListEditor &prepare(TForm1 &form, TValueListEditor *grid, const QStringList &lines, int row, int column)
{
    // The first grid sits on tab 0 and the other one on tab 1. A grid on a hidden page could not
    // take the focus.
    form.PageControl1->setCurrentIndex(grid == form.ValueListEditor1 ? 0 : 1);
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("window not active");
    // The lines go in before the current cell is set, because the cell must exist by then. The row
    // is given from 1, as Row() counts, while setCurrentCell counts from 0, hence the minus one.
    grid->Strings().replaceLines(lines);
    grid->setCurrentCell(row - 1, column);
    QCoreApplication::processEvents();
    grid->setFocus();
    return *grid;
}

// Runs what the grid queued: Enter commits through a queued call, and the commit
// queues the report of a refused key or the removal of a blank line left behind.
void settle()
{
    // A call run in one round may queue another, so a single round could return before the list
    // has reached its final state.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();
}

// Keys go where a user's would: to the focused widget, which is the cell editor once typing started.
void press(int key, int modifiers = Qt::NoModifier)
{
    // The focused widget is looked up again for each key, since the key before may have opened or
    // closed a cell editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    settle();
}

// Types one character after another, each to the widget focused at that moment: the first can open
// the cell editor and the next ones then land in it. It does not call settle(), so no queued work
// is waited for. Text must stay within Latin-1, because toLatin1() turns other characters into 0.
void type(const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

} // namespace

// Each test opens a window of its own through WindowFixture, so lists, current rows and recorded
// boxes do not carry over from one data row to the next. The _data slots supply the rows for the
// test of the same name.
class TestGrid : public QObject
{
    Q_OBJECT
private slots:
    void titlesAndDesign();
    void listKeys_data();
    void listKeys();
    void cellEdits_data();
    void cellEdits();
    void pairsTypedFromTheKeyboard_data();
    void pairsTypedFromTheKeyboard();
    void showsTheListAfterEveryChange();
    void rowChangeFillsTheSearchBox_data();
    void rowChangeFillsTheSearchBox();
    void clickInEmptyListEmptiesTheSearchBox_data();
    void clickInEmptyListEmptiesTheSearchBox();
    void purge_data();
    void purge();
    void pasteAndCopyWithoutAnOpenEditor_data();
    void pasteAndCopyWithoutAnOpenEditor();
    void typingRightAfterAClickIsKept_data();
    void typingRightAfterAClickIsKept();
};

void TestGrid::titlesAndDesign()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    for (TValueListEditor *grid : {form.ValueListEditor1, form.ValueListEditor2}) {
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Rechercher"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Remplacer par ..."));
        QVERIFY(!grid->accessibleName().isEmpty());
    }
    QCOMPARE(form.ValueListEditor1->keyColumnWidth(), 210);
    QCOMPARE(form.ValueListEditor2->keyColumnWidth(), 218);
    // A freshly opened window already holds lines: the first grid starts with a pair that moves a
    // space from before # to after it, the second with a single blank line.
    QCOMPARE(form.ValueListEditor1->item(0, 0)->text(), QStringLiteral(" #\u00a3"));
    QCOMPARE(form.ValueListEditor1->item(0, 1)->text(), QStringLiteral("# \u00a3"));
    QCOMPARE(form.ValueListEditor2->Strings().lines(), QStringList{QStringLiteral("=")});

    // After the key column is resized, the two columns together must still fill the viewport
    // exactly, so the value column takes whatever width is left.
    form.ValueListEditor1->setKeyColumnWidth(150);
    QCOMPARE(form.ValueListEditor1->keyColumnWidth(), 150);
    QCOMPARE(form.ValueListEditor1->columnWidth(0) + form.ValueListEditor1->columnWidth(1),
             form.ValueListEditor1->viewport()->width());
}

// Each row gives the starting lines, the current row, the keys pressed in order, then the lines
// and current row expected. Rows count from 1 here. A line is written key=value, and "=" is a
// blank line, with neither key nor value.
void TestGrid::listKeys_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedRow");

    const QStringList abc{"a=1", "b=2", "c=3"};
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("down on the last row appends =")
        << QStringList{"a=1", "b=2"} << 2 << KeyList{{Qt::Key_Down, 0}} << QStringList{"a=1", "b=2", "="} << 3;
    // A last line whose key is empty blocks the appending even if it has a value, so Down cannot
    // pile up lines without keys.
    QTest::newRow("down on a last row with empty key stays")
        << QStringList{"a=1", "=x"} << 2 << KeyList{{Qt::Key_Down, 0}} << QStringList{"a=1", "=x"} << 2;
    QTest::newRow("down inside the list moves") << abc << 1 << KeyList{{Qt::Key_Down, 0}} << abc << 2;
    QTest::newRow("shift+down appends nothing")
        << QStringList{"a=1"} << 1 << KeyList{{Qt::Key_Down, Qt::ShiftModifier}} << QStringList{"a=1"} << 1;
    // The first Down appends "=" and moves to row 2. The second finds an empty key on the last row
    // and adds nothing, so the list stays at two lines.
    QTest::newRow("two downs leave one blank line")
        << QStringList{"a=1"} << 1 << KeyList{{Qt::Key_Down, 0}, {Qt::Key_Down, 0}} << QStringList{"a=1", "="} << 2;
    QTest::newRow("ctrl+down goes to the last row") << abc << 1 << KeyList{{Qt::Key_Down, ctrl}} << abc << 3;
    QTest::newRow("ctrl+up goes to the first row") << abc << 3 << KeyList{{Qt::Key_Up, ctrl}} << abc << 1;
    // The new line takes the place of the current one and becomes current itself: it is row 2, and
    // b=2 moves down to row 3.
    QTest::newRow("insert before the current row")
        << QStringList{"a=1", "b=2"} << 2 << KeyList{{Qt::Key_Insert, 0}} << QStringList{"a=1", "=", "b=2"} << 2;
    QTest::newRow("insert on an empty key does nothing")
        << QStringList{"a=1", "=x"} << 2 << KeyList{{Qt::Key_Insert, 0}} << QStringList{"a=1", "=x"} << 2;
    // The current row number is kept as long as it exists: with row 2 gone, c=3 moves up and is
    // row 2. In the next case row 3 no longer exists, so the last remaining row, 2, becomes
    // current.
    QTest::newRow("ctrl+delete deletes the current row")
        << abc << 2 << KeyList{{Qt::Key_Delete, ctrl}} << QStringList{"a=1", "c=3"} << 2;
    QTest::newRow("ctrl+delete on the last row")
        << abc << 3 << KeyList{{Qt::Key_Delete, ctrl}} << QStringList{"a=1", "b=2"} << 2;
    // An emptied list still reports row 1, because the grid keeps one row on show with no line
    // behind it.
    QTest::newRow("ctrl+delete of the only line")
        << QStringList{"a=1"} << 1 << KeyList{{Qt::Key_Delete, ctrl}} << QStringList{} << 1;
    QTest::newRow("ctrl+delete in an empty list")
        << QStringList{} << 1 << KeyList{{Qt::Key_Delete, ctrl}} << QStringList{} << 1;
    QTest::newRow("delete alone keeps the row") << abc << 2 << KeyList{{Qt::Key_Delete, 0}} << abc << 2;
    QTest::newRow("esc deletes a blank line")
        << QStringList{"a=1", "=", "c=3"} << 2 << KeyList{{Qt::Key_Escape, 0}} << QStringList{"a=1", "c=3"} << 2;
    QTest::newRow("esc keeps a line with a value")
        << QStringList{"=x"} << 1 << KeyList{{Qt::Key_Escape, 0}} << QStringList{"=x"} << 1;
    QTest::newRow("leaving a blank line upwards deletes it")
        << QStringList{"a=1", "="} << 2 << KeyList{{Qt::Key_Up, 0}} << QStringList{"a=1"} << 1;
    // Down first moves from row 2 to row 3; removing the blank line then shifts c=3 up, so the
    // expected row is 2 again. Upwards, in the case before, the target lies above the removed line
    // and keeps its number.
    QTest::newRow("leaving a blank line downwards deletes it")
        << QStringList{"a=1", "=", "c=3"} << 2 << KeyList{{Qt::Key_Down, 0}} << QStringList{"a=1", "c=3"} << 2;
    QTest::newRow("an empty line from a file is blank too")
        << QStringList{"a=1", "", "c=3"} << 2 << KeyList{{Qt::Key_Up, 0}} << QStringList{"a=1", "c=3"} << 1;
    // Text without an equal sign is content, so leaving the line must not drop it, unlike "" and
    // "=".
    QTest::newRow("a line without = is no blank line")
        << QStringList{"a=1", "abc"} << 2 << KeyList{{Qt::Key_Up, 0}} << QStringList{"a=1", "abc"} << 1;
    QTest::newRow("appended line dropped when left")
        << QStringList{"a=1"} << 1 << KeyList{{Qt::Key_Down, 0}, {Qt::Key_Up, ctrl}} << QStringList{"a=1"} << 1;
}

void TestGrid::listKeys()
{
    QFETCH(QStringList, lines);
    QFETCH(int, row);
    QFETCH(KeyList, keys);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedRow);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    // Both grids must react alike to the same keys. They run one after the other in the same
    // window, and prepare() resets lines, row and focus for each.
    for (TValueListEditor *grid : {form.ValueListEditor1, form.ValueListEditor2}) {
        prepare(form, grid, lines, row, 1);
        for (const auto &[key, modifiers] : keys)
            press(key, modifiers);
        QCOMPARE(grid->Strings().lines(), expected);
        QCOMPARE(grid->Row(), expectedRow);
        // An empty list has no lines but still one table row, hence the minimum of 1.
        QCOMPARE(grid->rowCount(), qMax(1, int(expected.size())));
        // Compares the table with the list behind it: the table counts rows from 0, the list from
        // 1.
        QCOMPARE(grid->item(grid->Row() - 1, 0)->text(), grid->Strings().keyOfRow(grid->Row()));
    }
    QVERIFY(fixture.boxes.shown.isEmpty());
}

// Here typed text opens an edit in the given cell, and the keys then end it. Column 0 is the key
// and 1 the value. A filled message means the edit was refused with a box.
void TestGrid::cellEdits_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<KeyList>("keys");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<QString>("message");

    const KeyList enter{{Qt::Key_Return, 0}};
    QTest::newRow("typing replaces a key")
        << QStringList{"a=1"} << 1 << 0 << "xyz" << enter << QStringList{"xyz=1"} << 1 << "";
    // Enter on the value of the last row stores "v|w", then appends "=" and moves to row 2. Enter
    // on a key, as in the case before, adds no line and stays on the row.
    QTest::newRow("typing replaces a value, Enter starts the next row")
        << QStringList{"a=1"} << 1 << 1 << "v|w" << enter << QStringList{"a=v|w", "="} << 2 << "";
    // Keys are compared without regard to case: "A" collides with the a of row 1, so row 2 keeps
    // its old key b.
    QTest::newRow("duplicate key refused") << QStringList{"a=1", "b=2"} << 2 << 0 << "A" << enter
                                           << QStringList{"a=1", "b=2"} << 2 << Messages::keyExists("A");
    // The line being edited is left out of the comparison; otherwise a change of case in its own
    // key would be refused.
    QTest::newRow("own key in other case accepted")
        << QStringList{"abc=1"} << 1 << 0 << "ABC" << enter << QStringList{"ABC=1"} << 1 << "";
    QTest::newRow("key with = refused") << QStringList{"a=1"} << 1 << 0 << "x=y" << enter << QStringList{"a=1"} << 1
                                        << Messages::KeyWithEqualSign;
    // Nothing is typed first. F2 opens the editor on "b", Backspace empties it and Enter stores an
    // empty key, although row 1 has one already.
    QTest::newRow("empty keys may repeat")
        << QStringList{"=1", "b=2"} << 2 << 0 << ""
        << KeyList{{Qt::Key_F2, 0}, {Qt::Key_Backspace, 0}, {Qt::Key_Return, 0}} << QStringList{"=1", "=2"} << 2 << "";
    QTest::newRow("key typed in an empty list creates the line")
        << QStringList{} << 1 << 0 << "k" << enter << QStringList{"k="} << 1 << "";
    // The line is created from the value alone. Enter appends no further row, because the key of
    // this last line is empty.
    QTest::newRow("value typed in an empty list creates the line")
        << QStringList{} << 1 << 1 << "v" << enter << QStringList{"=v"} << 1 << "";
    QTest::newRow("refused key in an empty list adds nothing")
        << QStringList{} << 1 << 0 << "a=b" << enter << QStringList{} << 1 << Messages::KeyWithEqualSign;
    QTest::newRow("esc undoes the edit") << QStringList{"a=1"} << 1 << 0 << "zz" << KeyList{{Qt::Key_Escape, 0}}
                                         << QStringList{"a=1"} << 1 << "";
    // The first Esc only closes the editor and drops "q", leaving the line blank. The second
    // reaches the grid, which deletes the blank line and ends on row 1.
    QTest::newRow("esc undoes, a second esc deletes the blank line")
        << QStringList{"a=1", "="} << 2 << 1 << "q" << KeyList{{Qt::Key_Escape, 0}, {Qt::Key_Escape, 0}}
        << QStringList{"a=1"} << 1 << "";
    QTest::newRow("down while editing the last row stores and appends")
        << QStringList{"a=1"} << 1 << 0 << "b" << KeyList{{Qt::Key_Down, 0}} << QStringList{"b=1", "="} << 2 << "";
    QTest::newRow("up while editing stores and moves")
        << QStringList{"a=1", "b=2"} << 2 << 1 << "x" << KeyList{{Qt::Key_Up, 0}} << QStringList{"a=1", "b=x"} << 1
        << "";
    // The open edit is thrown away with its row: "zz" must not be stored into b=2, which moves up
    // to row 1.
    QTest::newRow("ctrl+delete while editing deletes the row")
        << QStringList{"a=1", "b=2"} << 1 << 0 << "zz" << KeyList{{Qt::Key_Delete, Qt::ControlModifier}}
        << QStringList{"b=2"} << 1 << "";
    // The order matters: "k" is stored into a=1 first, then the blank line goes in before it. The
    // current row stays 1, now the blank one.
    QTest::newRow("insert while editing stores and inserts")
        << QStringList{"a=1"} << 1 << 0 << "k" << KeyList{{Qt::Key_Insert, 0}} << QStringList{"=", "k=1"} << 1 << "";
    // Tab stores "k" and moves to the value of the same row. The 2 replaces the old 1, and Enter
    // then appends the blank row 2.
    QTest::newRow("tab stores and moves to the value")
        << QStringList{"a=1"} << 1 << 0 << "k" << KeyList{{Qt::Key_Tab, 0}, {Qt::Key_2, 0}, {Qt::Key_Return, 0}}
        << QStringList{"k=2", "="} << 2 << "";
    // The refused "a" gives way to the old key b, and the move still takes place: b=2 is the last
    // line with a key, so Down appends row 3. The box appears once.
    QTest::newRow("duplicate key then down keeps the line")
        << QStringList{"a=1", "b=2"} << 2 << 0 << "a" << KeyList{{Qt::Key_Down, 0}} << QStringList{"a=1", "b=2", "="}
        << 3 << Messages::keyExists("a");
}

void TestGrid::cellEdits()
{
    QFETCH(QStringList, lines);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(KeyList, keys);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedRow);
    QFETCH(QString, message);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    TValueListEditor &grid = prepare(form, form.ValueListEditor2, lines, row, column);
    type(typed);
    for (const auto &[key, modifiers] : keys)
        press(key, modifiers);
    QCOMPARE(grid.Strings().lines(), expected);
    QCOMPARE(grid.Row(), expectedRow);
    // The keys shown must match the list on each line, so a refused text left standing in a cell
    // would be found here.
    for (int r = 1; r <= expected.size(); ++r)
        QCOMPARE(grid.item(r - 1, 0)->text(), grid.Strings().keyOfRow(r));
    if (message.isEmpty()) {
        QVERIFY(fixture.boxes.shown.isEmpty());
    } else {
        QCOMPARE(fixture.boxes.shown.size(), 1);
        QVERIFY(fixture.boxes.shown.first().errorIcon);
        // The box text needs only to contain the expected message, so other words may surround it.
        QVERIFY2(fixture.boxes.shown.first().text.contains(message), qPrintable(fixture.boxes.shown.first().text));
    }
}

// A step in braces is one key combination, any other step is typed as text. The focus column names
// where the keyboard focus must end: in the grid, on the control after it or on the one before it.
void TestGrid::pairsTypedFromTheKeyboard_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("steps"); // text typed, or {keys}
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("focus"); // grid, next or previous control
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<int>("expectedColumn");

    const QStringList ab{"a=1", "b=2"};
    // Each Enter on a value opens the next row at its key, so no arrow key is needed. The final
    // "3" is still being edited when the steps end; the test stores it without Enter, which is why
    // no "=" follows c=3.
    QTest::newRow("key, Tab, value, Enter, key... fills row after row")
        << QStringList{} << 1 << 0
        << QStringList{"a", "{Tab}", "1", "{Return}", "b", "{Tab}", "2", "{Return}", "c", "{Tab}", "3"}
        << QStringList{"a=1", "b=2", "c=3"} << "grid" << 3 << 1;
    QTest::newRow("key, Tab, value, Down, key... fills row after row")
        << QStringList{} << 1 << 0 << QStringList{"a", "{Tab}", "1", "{Down}", "b", "{Tab}", "2"} << ab << "grid" << 2
        << 1;
    // Starts on the value of row 1 with no edit open. Enter makes row 2 at its key, "b" and Enter
    // move to that row's value, and "2" goes there.
    QTest::newRow("key, Enter, value, Enter: Enter moves on from a key too")
        << QStringList{"a=1"} << 1 << 1 << QStringList{"{Return}", "b", "{Return}", "2"} << ab << "grid" << 2 << 1;
    QTest::newRow("Down from a value goes to the next key")
        << ab << 1 << 1 << QStringList{"{Down}", "x"} << QStringList{"a=1", "x=2"} << "grid" << 2 << 0;
    // The "zz" is typed after Tab has left the grid and must not reach any cell. It would show up
    // in row 1 if Tab wrapped round to the first cell.
    QTest::newRow("Tab on the last cell leaves, the first row untouched")
        << QStringList{"adh\u00e9rente=assur\u00e9e", "b=2"} << 2 << 1 << QStringList{"{Tab}", "zz"}
        << QStringList{"adh\u00e9rente=assur\u00e9e", "b=2"} << "next" << 2 << 1;
    QTest::newRow("a value typed in the last cell is kept when Tab leaves")
        << ab << 2 << 1 << QStringList{"x", "{Tab}"} << QStringList{"a=1", "b=x"} << "next" << 2 << 1;
    QTest::newRow("Tab moves from a value to the next key")
        << ab << 1 << 1 << QStringList{"{Tab}"} << ab << "grid" << 2 << 0;
    QTest::newRow("Shift+Tab moves from a key to the value before")
        << ab << 2 << 0 << QStringList{"{Shift+Tab}"} << ab << "grid" << 1 << 1;
    // Tab keys that leave the grid store the open edit on the way out: "z" replaces the key a
    // before the focus moves back.
    QTest::newRow("Shift+Tab on the first cell leaves backwards")
        << ab << 1 << 0 << QStringList{"z", "{Shift+Tab}"} << QStringList{"z=1", "b=2"} << "previous" << 1 << 0;
    // With Ctrl, Tab leaves from whichever cell is current instead of stepping through the cells.
    QTest::newRow("Ctrl+Tab leaves at once") << ab << 1 << 0 << QStringList{"{Ctrl+Tab}"} << ab << "next" << 1 << 0;
    QTest::newRow("Ctrl+Tab while typing keeps the text")
        << ab << 1 << 1 << QStringList{"x", "{Ctrl+Tab}"} << QStringList{"a=x", "b=2"} << "next" << 1 << 1;
    QTest::newRow("Ctrl+Shift+Tab leaves backwards at once")
        << ab << 2 << 1 << QStringList{"{Ctrl+Shift+Tab}"} << ab << "previous" << 2 << 1;
    // The first Enter makes row 2 at its key, the second moves to its value, and the third finds
    // the key still empty and stays there, with no third line.
    QTest::newRow("Enter on a blank last line stays")
        << QStringList{"a=1"} << 1 << 1 << QStringList{"{Return}", "{Return}", "{Return}"} << QStringList{"a=1", "="}
        << "grid" << 2 << 1;
    // Enter makes row 2, the first Tab goes from key to value and the second leaves. The untouched
    // line is dropped, and the current cell returns to the value of row 1. The same walk after
    // Down, in the next case, keeps its line.
    QTest::newRow("leaving by Tab drops the line Enter made and nothing was typed into")
        << QStringList{"a=1"} << 1 << 1 << QStringList{"{Return}", "{Tab}", "{Tab}"} << QStringList{"a=1"} << "next"
        << 1 << 1;
    QTest::newRow("the line Down made stays") << QStringList{"a=1"} << 1 << 1 << QStringList{"{Down}", "{Tab}", "{Tab}"}
                                              << QStringList{"a=1", "="} << "next" << 2 << 1;
}

// Pairs typed as a keyboard user types them: each step goes to the focused widget,
// and the edit still open at the end is stored as a command would store it.
void TestGrid::pairsTypedFromTheKeyboard()
{
    QFETCH(QStringList, lines);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(QString, focus);
    QFETCH(int, expectedRow);
    QFETCH(int, expectedColumn);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    TValueListEditor &grid = prepare(form, form.ValueListEditor2, lines, row, column);
    for (const QString &step : steps) {
        if (step.startsWith(QLatin1Char('{'))) {
            // Strips the braces and lets Qt parse the rest, so "{Shift+Tab}" becomes Tab with the
            // Shift modifier.
            const QKeyCombination key = QKeySequence(step.mid(1, step.size() - 2))[0];
            press(key.key(), key.keyboardModifiers());
        } else {
            type(step);
        }
    }
    // Stores whatever the last step left in an editor. Several rows end with no edit open, and the
    // call must then leave list and current cell as they are.
    grid.commitOpenEdit();
    settle();
    QCOMPARE(grid.Strings().lines(), expected);
    QCOMPARE(grid.Row(), expectedRow);
    QCOMPARE(grid.currentColumn(), expectedColumn);
    QWidget *focused = QApplication::focusWidget();
    // An open cell editor is a child of the grid and may hold the focus, so a focused descendant
    // counts as the grid too.
    if (focus == QLatin1String("grid"))
        QVERIFY(focused == &grid || grid.isAncestorOf(focused));
    else if (focus == QLatin1String("next"))
        QCOMPARE(focused, form.btn_Remplace_Code1);
    else
        QCOMPARE(focused, form.PageControl1->tabBar());
    QVERIFY(fixture.boxes.shown.isEmpty());
}

// The list is changed directly, not through the table, and the cells must follow at once, with no
// event processing in between.
void TestGrid::showsTheListAfterEveryChange()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    TValueListEditor &grid = *form.ValueListEditor1;
    grid.Strings().replaceLines({QStringLiteral("a=1"), QStringLiteral("b=2")});
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.item(1, 1)->text(), QStringLiteral("2"));
    // Row 2 of the list is row 1 of the table, which counts from 0.
    grid.Strings().setValueOfRow(2, QStringLiteral("x"));
    QCOMPARE(grid.item(1, 1)->text(), QStringLiteral("x"));
    grid.Strings().clear();
    QCOMPARE(grid.rowCount(), 1);
    QCOMPARE(grid.item(0, 0)->text(), QString());
    QCOMPARE(grid.item(0, 1)->text(), QString());
    QCOMPARE(grid.Row(), 1);
}

void TestGrid::rowChangeFillsTheSearchBox_data()
{
    QTest::addColumn<bool>("codeList");
    QTest::newRow("text list") << false;
    QTest::newRow("code list") << true;
}

void TestGrid::rowChangeFillsTheSearchBox()
{
    QFETCH(bool, codeList);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    TValueListEditor *grid = codeList ? form.ValueListEditor2 : form.ValueListEditor1;
    QLineEdit *searchBox = codeList ? form.Edit_CODE_search : form.Edit_RTF_search;
    // The | in the first key checks that the search box receives the key whole and not just one
    // part of it.
    prepare(form, grid, {QStringLiteral("a|b=1"), QStringLiteral("c=2"), QStringLiteral("d=3")}, 2, 0);
    press(Qt::Key_Up);
    QCOMPARE(searchBox->text(), QStringLiteral("a|b"));
    press(Qt::Key_Down);
    QCOMPARE(searchBox->text(), QStringLiteral("c"));
    press(Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(searchBox->text(), QStringLiteral("d"));
    // Deleting d, the last row, makes c current, and Insert then puts a blank line before c, so
    // the box empties. Ctrl+Up leaves that blank line, which is dropped; the click on table row 1
    // further down relies on this to hit c again.
    press(Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(searchBox->text(), QStringLiteral("c"));
    press(Qt::Key_Insert);
    QCOMPARE(searchBox->text(), QString());
    press(Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(searchBox->text(), QStringLiteral("a|b"));

    // The box is overwritten while row 1 is current. A click on that same row changes no current
    // row, yet it must fill the box again.
    searchBox->setText(QStringLiteral("autre"));
    const QRect cell = grid->visualItemRect(grid->item(0, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(searchBox->text(), QStringLiteral("a|b"));
    const QRect second = grid->visualItemRect(grid->item(1, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(searchBox->text(), QStringLiteral("c"));
}

void TestGrid::clickInEmptyListEmptiesTheSearchBox_data()
{
    // Reuses the two rows above, one for each grid.
    rowChangeFillsTheSearchBox_data();
}

void TestGrid::clickInEmptyListEmptiesTheSearchBox()
{
    QFETCH(bool, codeList);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    TValueListEditor *grid = codeList ? form.ValueListEditor2 : form.ValueListEditor1;
    QLineEdit *searchBox = codeList ? form.Edit_CODE_search : form.Edit_RTF_search;
    prepare(form, grid, {}, 1, 0);
    for (int column : {0, 1}) {
        // The box is filled anew before each click, so the empty text afterwards comes from that
        // click. Both cells belong to the one row shown for an empty list, so the second click
        // stays on the same row and must still empty the box.
        searchBox->setText(QStringLiteral("avant"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, column)).center());
        QCOMPARE(searchBox->text(), QString());
    }
}

void TestGrid::purge_data()
{
    QTest::addColumn<bool>("codeList");
    QTest::addColumn<MsgAnswer>("answer");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<bool>("cleared");
    const QString rtf = Messages::PurgeTextListQuestion;
    const QString code = Messages::PurgeCodeListQuestion;
    QTest::newRow("text list, OK") << false << MsgButton::OK << rtf << true;
    QTest::newRow("text list, Cancel") << false << MsgButton::Cancel << rtf << false;
    QTest::newRow("code list, OK") << true << MsgButton::OK << code << true;
    QTest::newRow("code list, Cancel") << true << MsgButton::Cancel << code << false;
}

void TestGrid::purge()
{
    QFETCH(bool, codeList);
    QFETCH(MsgAnswer, answer);
    QFETCH(QString, confirmation);
    QFETCH(bool, cleared);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    TValueListEditor *grid = codeList ? form.ValueListEditor2 : form.ValueListEditor1;
    const QStringList lines{QStringLiteral("a=1"), QStringLiteral("b=2")};
    grid->Strings().replaceLines(lines);
    // The answer is set first, because the command asks its question while it is being triggered.
    fixture.boxes.answer(answer);
    (codeList ? form.PurgerlalsitedesExpressionsCODE1 : form.PurgerlalistedesexpressionsRTF1)->trigger();

    QCOMPARE(fixture.boxes.shown.size(), 1);
    const MessageBoxRequest &box = fixture.boxes.shown.first();
    QCOMPARE(box.text, confirmation);
    QCOMPARE(box.kind, MsgKind::Confirmation);
    QCOMPARE(box.buttons, MsgButtons(MsgButton::OK | MsgButton::Cancel));
    QCOMPARE(box.defaultButton, MsgButton::OK);
    QCOMPARE(grid->Strings().lines(), cleared ? QStringList() : lines);
    QCOMPARE(grid->rowCount(), cleared ? 1 : 2);
    // A purge changes the list in memory only: whichever answer is given, the list file does not
    // appear on disk at this point.
    QVERIFY(!QFile::exists(fixture.programFolder() + (codeList ? "REMPLACE_CODE.TXT" : "REMPLACE_RTF.TXT")));
}

// The current row is 2, so the expected lines differ from the start in b=2 only. A paste replaces
// the whole cell instead of inserting into it: the value 2 becomes [*], not 2[*].
void TestGrid::pasteAndCopyWithoutAnOpenEditor_data()
{
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Ctrl+V on a value") << "Ctrl+V" << 1 << QStringList{"a=1", "b=[*]"};
    QTest::newRow("Ctrl+V on a key") << "Ctrl+V" << 0 << QStringList{"a=1", "[*]=2"};
    QTest::newRow("the [*] command") << "command" << 1 << QStringList{"a=1", "b=[*]"};
    QTest::newRow("Ctrl+C copies the cell") << "Ctrl+C" << 1 << QStringList{"a=1", "b=2"};
}

// The grid has the focus and no cell editor is open: the current cell takes the
// paste, as the cell editor that the grid always shows would; Ctrl+C copies it.
void TestGrid::pasteAndCopyWithoutAnOpenEditor()
{
    QFETCH(QString, gesture);
    QFETCH(int, column);
    QFETCH(QStringList, expected);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    TValueListEditor &grid =
        prepare(form, form.ValueListEditor2, {QStringLiteral("a=1"), QStringLiteral("b=2")}, 2, column);
    // hasFocus() is true only for the grid itself and false when a child editor has the focus, so
    // this makes sure no editor is taking the keys.
    QVERIFY(grid.hasFocus());
    QGuiApplication::clipboard()->setText(QStringLiteral("[*]"));

    if (gesture == QLatin1String("command"))
        form.Ciperlecaractregnriquedanselmpresepapier1->trigger();
    else
        QTest::keySequence(&grid, QKeySequence(gesture));
    settle();

    QCOMPARE(grid.Strings().lines(), expected);
    // Ctrl+C must replace the [*] put there before with the cell's text, 2; in the other cases the
    // clipboard ends with [*].
    QCOMPARE(QGuiApplication::clipboard()->text(),
             gesture == QLatin1String("Ctrl+C") ? QStringLiteral("2") : QStringLiteral("[*]"));
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestGrid::typingRightAfterAClickIsKept_data()
{
    QTest::addColumn<bool>("alreadyCurrent");
    QTest::addColumn<bool>("thenClose");
    QTest::newRow("click on another cell") << false << false;
    QTest::newRow("click on the current cell") << true << false;
    QTest::newRow("click on the current cell, then the close box") << true << true;
}

// Whatever the timing of the first key after a click, every typed character lands in
// the cell, and reaches the list file even when the window is closed at once.
void TestGrid::typingRightAfterAClickIsKept()
{
    QFETCH(bool, alreadyCurrent);
    QFETCH(bool, thenClose);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    // The click below always hits the value of row 2. Starting on row 2 makes it a click on the
    // cell that is already current, starting on row 1 a click that moves the current cell first.
    TValueListEditor &grid =
        prepare(form, form.ValueListEditor2, {QStringLiteral("a=1"), QStringLiteral("b=2")}, alreadyCurrent ? 2 : 1, 1);
    const QPoint cell = grid.visualRect(grid.model()->index(1, 1)).center();
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cell);
    // No events are processed between the click and the first character, so x can arrive before
    // the click has opened an editor. It must neither get lost nor be overwritten by the ones
    // after it.
    type(QStringLiteral("xyz"));
    if (thenClose) {
        // The window closes with the edit still open, so closing has to store it before the list
        // file is written. No Enter was pressed, so the file holds two lines, each ended by CR LF,
        // and no "=".
        QVERIFY(fixture.closeWindow());
        QCOMPARE(readBytes(fixture.programFolder() + codeListKind().listFileName), QByteArray("a=1\r\nb=xyz\r\n"));
        return;
    }
    // Enter stores xyz and, since this is the value of the last row, appends the blank line
    // expected below.
    press(Qt::Key_Return);
    QCOMPARE(grid.Strings().lines(),
             (QStringList{QStringLiteral("a=1"), QStringLiteral("b=xyz"), QStringLiteral("=")}));
}

QTEST_MAIN(TestGrid)
#include "test_grid.moc"

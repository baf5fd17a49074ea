// The window from the keyboard alone: menus opened by their letters, items chosen
// by theirs, F10, and shortcuts that never share their keys.
#include "TestSupport.h"
#include "messages/Messages.h"
#include "widgets/TJvFileListBox.h"
#include "window/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>

namespace {

void activate(TForm1 &form)
{
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form))
        qWarning("window not active");
}

// The letter after the one "&" of a caption ("&&" is a plain "&"), upper case; empty for none.
QString mnemonicOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

QMenu *menuOf(const TForm1 &form, const QString &name)
{
    return form.findChild<QMenu *>(name);
}

// Waits for the open popup menu and gives it; null when none opens.
QMenu *openPopup()
{
    for (int round = 0; round < 20 && !qobject_cast<QMenu *>(QApplication::activePopupWidget()); ++round)
        QTest::qWait(10);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

void closePopups()
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void everyItemHasItsOwnLetter();
    void menusOpenByTheirLetters_data();
    void menusOpenByTheirLetters();
    void itemsAreChosenByTheirLetters();
    void f10OpensTheMenuBar();
    void altAloneReachesTheMenuBar();
    void shortcutsNeverShareTheirKeys();
    void reviewCommandsShowTheirShortcuts_data();
    void reviewCommandsShowTheirShortcuts();
};

// In the menu bar, each menu and each context menu: every title and item has a letter,
// none twice within one menu.
void TestKeyboard::everyItemHasItsOwnLetter()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    QList<QPair<QString, QList<QAction *>>> menus{{QStringLiteral("menu bar"), form.menuBar()->actions()}};
    for (QMenu *menu : form.findChildren<QMenu *>())
        menus.append({menu->objectName(), menu->actions()});
    QStringList faults;
    for (const auto &[name, actions] : menus) {
        QSet<QString> letters;
        for (const QAction *action : actions) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            const QString letter = mnemonicOf(action->text());
            if (letter.isEmpty())
                faults.append(name + QStringLiteral(": no letter in ") + action->text());
            else if (letters.contains(letter))
                faults.append(name + QStringLiteral(": ") + letter + QStringLiteral(" twice, ") + action->text());
            letters.insert(letter);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestKeyboard::menusOpenByTheirLetters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::newRow("Alt+F: Fichier") << int(Qt::Key_F) << "Fichier1";
    QTest::newRow("Alt+O: Outils") << int(Qt::Key_O) << "Outils1";
    QTest::newRow("Alt+?: ?") << int(Qt::Key_Question) << "Aide1";
}

// From any control of the window, as a keyboard user would open them.
void TestKeyboard::menusOpenByTheirLetters()
{
    QFETCH(int, key);
    QFETCH(QString, menu);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    activate(form);
    for (QWidget *focus : {static_cast<QWidget *>(form.Edit_MAsk), static_cast<QWidget *>(form.JvFileListBox1)}) {
        focus->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        QCOMPARE(openPopup(), menuOf(form, menu));
        closePopups();
    }
}

// "?" then G: the lists' help box; Fichier then O: the folder browser.
void TestKeyboard::itemsAreChosenByTheirLetters()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    activate(form);
    form.Edit_MAsk->setFocus();
    QTest::keyClick(form.Edit_MAsk, Qt::Key_Question, Qt::AltModifier);
    QVERIFY(openPopup());
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_G);
    QTRY_COMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().text, Messages::ListsHelp);

    fixture.platform.nextFolder = fixture.templateFolder();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(openPopup(), menuOf(form, QStringLiteral("Fichier1")));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_O);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(form.JvFileListBox1->folder(), fixture.templateFolder());
}

void TestKeyboard::f10OpensTheMenuBar()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    activate(form);
    form.Edit_MAsk->setFocus();
    QTest::keyClick(form.Edit_MAsk, Qt::Key_F10);
    QCOMPARE(openPopup(), menuOf(form, QStringLiteral("Fichier1")));
    // Right goes on to the next menu, as in any menu bar.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QCOMPARE(openPopup(), menuOf(form, QStringLiteral("Outils1")));
    closePopups();
}

// Alt pressed and released alone puts the menu bar in keyboard mode on its first menu;
// Down opens it.
void TestKeyboard::altAloneReachesTheMenuBar()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    activate(form);
    form.Edit_MAsk->setFocus();
    QTest::keyPress(form.Edit_MAsk, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(form.Edit_MAsk, Qt::Key_Alt, Qt::NoModifier);
    QCOMPARE(form.menuBar()->activeAction(), menuOf(form, QStringLiteral("Fichier1"))->menuAction());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(openPopup(), menuOf(form, QStringLiteral("Fichier1")));
    closePopups();
}

// A key that two commands share would run one of them, or neither.
void TestKeyboard::shortcutsNeverShareTheirKeys()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    QHash<QKeySequence, QString> owners;
    QStringList shared;
    QSet<const QAction *> seen;
    for (const QAction *action : form.findChildren<QAction *>()) {
        if (seen.contains(action))
            continue;
        seen.insert(action);
        for (const QKeySequence &key : action->shortcuts()) {
            if (owners.contains(key))
                shared.append(key.toString() + QStringLiteral(": ") + owners.value(key) + QStringLiteral(", ")
                              + action->objectName());
            owners.insert(key, action->objectName());
        }
    }
    QVERIFY2(shared.isEmpty(), qPrintable(shared.join(QLatin1Char('\n'))));
}

void TestKeyboard::reviewCommandsShowTheirShortcuts_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("keys");
    QTest::newRow("preview") << "Aperudesremplacements1"
                             << "Ctrl+Shift+A";
    QTest::newRow("undo of the last run") << "UndoLastRun"
                                          << "Ctrl+Shift+N";
    QTest::newRow("report of the last run") << "LastRunReport"
                                            << "Ctrl+Shift+R";
    QTest::newRow("history of the runs") << "RunHistory"
                                         << "Ctrl+Shift+H";
    QTest::newRow("purge of the text list") << "PurgerlalistedesexpressionsRTF1"
                                            << "Ctrl+Shift+F";
    QTest::newRow("purge of the code list") << "PurgerlalsitedesExpressionsCODE1"
                                            << "Ctrl+Shift+D";
    QTest::newRow("help on the lists") << "Gestiondeslistes1"
                                       << "Ctrl+Shift+G";
    QTest::newRow("the guide") << "Enligne1"
                               << "F1";
    QTest::newRow("a folder") << "Ouvrirundossier1"
                              << "Ctrl+O";
}

// Each shortcut is the one its menu shows, and runs its command from anywhere in the window.
void TestKeyboard::reviewCommandsShowTheirShortcuts()
{
    QFETCH(QString, command);
    QFETCH(QString, keys);
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    activate(form);
    auto *action = form.findChild<QAction *>(command);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence(keys));
    bool ran = false;
    connect(action, &QAction::triggered, this, [&ran] { ran = true; });
    fixture.boxes.answer(MsgButton::Cancel); // a purge asks first
    form.Edit_MAsk->setFocus();
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(keys));
    QVERIFY(ran);
    QTest::qWait(10);
    closePopups();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != &form && window->isVisible())
            window->close();
    }
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"

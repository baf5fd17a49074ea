// A small screen: 1400 x 900 pixels at a scale factor of 2 (offscreen, from
// data/small_screen.json), 700 x 450 for the windows. The window and every dialog
// fit its work area, and their buttons are on it.
#include "PreviewLetters.h"
#include "TestSupport.h"
#include "dialogs/RunReportDialog.h"
#include "lists/ReplacementList.h"
#include "preview/PreviewDialog.h"
#include "settings/zt32_ini.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAction>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

QRect workArea()
{
    // Qt gives this in device-independent pixels, so 1400 x 900 at a factor of 2 reads as 700 x
    // 450, the same unit as the widget geometry compared with it.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window's frame on the work area, and every visible button of it there too.
void verifyFits(QWidget &window)
{
    // A failed check returns from this function alone, not from the test that called it, so each
    // test calls it as its last step.
    QTRY_VERIFY(window.isVisible());
    // frameGeometry() counts the title bar and borders that geometry() leaves out.
    QVERIFY2(workArea().contains(window.frameGeometry()), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5")
                                                                         .arg(window.objectName())
                                                                         .arg(window.frameGeometry().x())
                                                                         .arg(window.frameGeometry().y())
                                                                         .arg(window.frameGeometry().width())
                                                                         .arg(window.frameGeometry().height())));
    for (const QPushButton *button : window.findChildren<QPushButton *>()) {
        // A button on a hidden page or panel has no place on the screen to check.
        if (!button->isVisible())
            continue;
        // A button's own position is relative to its parent, so it is mapped to screen coordinates
        // before the comparison.
        const QRect onScreen(button->mapToGlobal(QPoint(0, 0)), button->size());
        QVERIFY2(workArea().contains(onScreen), qPrintable(button->text()));
    }
}

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowFits_data();
    void windowFits();
    void previewFits();
    void reportFits();
};

void TestSmallScreen::initTestCase()
{
    // When a check fails here, Qt Test skips the other tests, whose results would mean nothing on
    // another screen.
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    QCOMPARE(workArea().size(), QSize(700, 450));
}

void TestSmallScreen::windowFits_data()
{
    QTest::addColumn<QString>("stored");
    // Empty means that windowFits() writes no entry at all, rather than an empty one.
    QTest::newRow("first start") << "";
    QTest::newRow("kept from a larger screen") << "40:30:1200:900";
}

void TestSmallScreen::windowFits()
{
    QFETCH(QString, stored);
    WindowFixture fixture;
    // Written before open(), so that the entry is already there when the window starts.
    if (!stored.isEmpty())
        INI_WriteString(INI_AppName(false), QStringLiteral("Form1"), stored);
    TForm1 &form = fixture.open();
    verifyFits(form);
}

void TestSmallScreen::previewFits()
{
    WindowFixture fixture;
    for (const auto &[name, bytes] : PreviewLetters)
        fixture.writeTemplate(QString::fromLatin1(name), bytes);
    TForm1 &form = fixture.open();
    form.ValueListEditor1->Strings().replaceLines(PreviewTextLines);
    form.Aperudesremplacements1->trigger();
    PreviewDialog *dialog = form.previewDialog();
    QVERIFY(dialog);
    // The preview may still be working after the trigger; QTRY_VERIFY keeps the event loop running
    // until it ends or the wait times out.
    QTRY_VERIFY(!dialog->isWorking());
    verifyFits(*dialog);
}

void TestSmallScreen::reportFits()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("Cher client\\par"));
    TForm1 &form = fixture.open();
    // The template holds "client" once, so the run has a replacement to report.
    form.ValueListEditor2->Strings().replaceLines({QStringLiteral("client=patient")});
    form.btn_Remplace_Code1->click();
    form.LastRunReport->trigger();
    auto *dialog = form.findChild<RunReportDialog *>();
    QVERIFY(dialog);
    verifyFits(*dialog);
}

QTEST_MAIN(TestSmallScreen)
#include "test_small_screen.moc"

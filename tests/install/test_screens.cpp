// The window on a desktop of two screens (offscreen, from data/two_screens.json):
// it comes back on the screen it was closed on, and never off screen.
#include "TestSupport.h"
#include "settings/zt32_ini.h"
#include "window/Unit1.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

class TestScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void comesBackOnItsScreen_data();
    void comesBackOnItsScreen();
};

void TestScreens::initTestCase()
{
    // The offscreen platform picks the primary screen itself: the right one, so the
    // primary screen is not the one at the desktop's origin.
    QCOMPARE(QGuiApplication::screens().size(), 2);
    QCOMPARE(QGuiApplication::primaryScreen()->name(), QStringLiteral("droite"));
}

void TestScreens::comesBackOnItsScreen_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<bool>("frameHigh"); // expected's height is that of the frame
    QTest::newRow("on the right screen") << "900:50:1000:700"
                                         << "droite" << QRect(900, 50, 1000, 700) << false;
    // Taller than the screen: shrunk and moved up, its frame as high as the screen.
    QTest::newRow("as large as the right screen allows") << "900:50:1000:1500"
                                                         << "droite" << QRect(900, 0, 1000, 1024) << true;
    QTest::newRow("on the left screen") << "10:20:700:500"
                                        << "gauche" << QRect(10, 20, 700, 500) << false;
    QTest::newRow("beyond both screens, back on the primary")
        << "2500:2000:700:500"
        << "droite" << QRect(800 + 1280 - 700, 1024 - 500, 700, 500) << false;
}

void TestScreens::comesBackOnItsScreen()
{
    QFETCH(QString, stored);
    QFETCH(QString, screen);
    QFETCH(QRect, expected);
    QFETCH(bool, frameHigh);
    const auto placed = [frameHigh](const TForm1 &form) {
        return QRect(form.pos(), QSize(form.width(), frameHigh ? form.frameGeometry().height() : form.height()));
    };
    WindowFixture fixture;
    INI_WriteString(INI_AppName(false), QStringLiteral("Form1"), stored);
    TForm1 &form = fixture.open();
    QCOMPARE(placed(form), expected);
    QCOMPARE(form.screen()->name(), screen);
    // Closed on that screen, it opens there again.
    QVERIFY(fixture.closeWindow());
    TForm1 &again = fixture.open();
    QCOMPARE(placed(again), expected);
}

QTEST_MAIN(TestScreens)
#include "test_screens.moc"

/*
 * Checks the settings-file functions: strings, integers and booleans written and read back, the
 * exact bytes and encoding of the file, the splitting of text, and the placing of a stored window
 * position on the current screens. Before each test row a fresh temporary folder is made and the
 * executable path pointed into it; the settings file's name follows from that path, so a row
 * starts without earlier settings. The splitting and position tests work on plain values and need
 * no file.
 */
#include "TestFiles.h"
#include "errors/AppError.h"
#include "messages/Messages.h"
#include "settings/zt32_ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestIni : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void paths();
    void newFileInWriteOrder();
    void valuesComeBackUnchanged_data();
    void valuesComeBackUnchanged();
    void longValueCut();
    void integers_data();
    void integers();
    void booleans_data();
    void booleans();
    void namesWithoutCaseAndBlanks();
    void otherLinesSurvive();
    void encodings_data();
    void encodings();
    void writeFailure();
    void explode_data();
    void explode();
    void position_data();
    void position();
    void positionErrors_data();
    void positionErrors();

private:
    // Made in init and deleted in cleanup, which Qt Test runs around each test row, so no row sees
    // the file of another. Deleting the object also removes the folder from disk.
    QTemporaryDir *m_dir = nullptr;
};

void TestIni::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Prog")));
    // No executable exists there; its path is enough to derive the settings file's folder and
    // name.
    INI_SetExecutablePath(m_dir->filePath(QStringLiteral("Prog/tolvan_RTF")));
}

void TestIni::cleanup()
{
    INI_SetExecutablePath(QString());
    delete m_dir;
}

void TestIni::paths()
{
    QCOMPARE(INI_FileName(), m_dir->filePath(QStringLiteral("Prog/tolvan_RTF.INI")));
    QCOMPARE(INI_AppDir(), m_dir->filePath(QStringLiteral("Prog/")));
    QCOMPARE(INI_AppName(false), QStringLiteral("tolvan_RTF"));
    QCOMPARE(INI_AppName(true), QStringLiteral("TOLVAN_RTF"));
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("Outils.v2")));
    // The folder name has a dot too. Just the .exe of the last part may be replaced; cutting at
    // the first dot of the path would lose the v2.
    INI_SetExecutablePath(m_dir->filePath(QStringLiteral("Outils.v2/Tolvan.exe")));
    QCOMPARE(INI_FileName(), m_dir->filePath(QStringLiteral("Outils.v2/Tolvan.INI")));
    QCOMPARE(INI_AppDir(), m_dir->filePath(QStringLiteral("Outils.v2/")));
    QCOMPARE(INI_AppName(false), QStringLiteral("Tolvan"));
}

void TestIni::newFileInWriteOrder()
{
    INI_SetExecutablePath(m_dir->filePath(QStringLiteral("tolvan_RTF")));
    INI_WriteString(QStringLiteral("tolvan_RTF"), QStringLiteral("Form1"), QStringLiteral("10:20:800:600"));
    INI_WriteBool(QStringLiteral("CASES_A_COCHER"), QStringLiteral("chk_ShowCode"), true);
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), QStringLiteral("/tmp/mod\u00e8les"));
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("MASQUE"), QStringLiteral("*.rtf"));
    INI_WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("LARGEUR_LISTE1"), -210);
    // The second write of MASQUE replaces the value on its own line, so in the expected bytes
    // *.doc stands before LARGEUR_LISTE1 although it was written later.
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("MASQUE"), QStringLiteral("*.doc"));
    QCOMPARE(readBytes(INI_FileName()), QByteArray("[tolvan_RTF]\r\nForm1=10:20:800:600\r\n"
                                                   "[CASES_A_COCHER]\r\nchk_ShowCode=1\r\n"
                                                   "[OPTIONS]\r\nDOSSIER=/tmp/mod\xC3\xA8les\r\nMASQUE=*.doc\r\n"
                                                   "LARGEUR_LISTE1=-210\r\n"));
}

void TestIni::valuesComeBackUnchanged_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "INCLUDETEXT";
    QTest::newRow("empty") << "";
    // A bare value with blanks around it reads back trimmed in namesWithoutCaseAndBlanks, so a
    // value that really has them must be protected when it is written.
    QTest::newRow("blanks at both ends") << "  nom  ";
    QTest::newRow("quoted") << "\"cit\u00e9\"";
    QTest::newRow("lone quote") << "\"";
    QTest::newRow("equals and brackets") << "a=b [c] ;d";
    QTest::newRow("wildcard tag") << "le [*] noir";
    QTest::newRow("outside Windows-1252") << "\u03a9 \u4e2d";
    QTest::newRow("exactly 2047") << QString(2047, QLatin1Char('x'));
}

void TestIni::valuesComeBackUnchanged()
{
    QFETCH(QString, value);
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("CHERCHE_RTF"), value);
    // Writing another key makes the file go through one more update, so a value damaged by that
    // round trip is caught.
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("AUTRE"), QStringLiteral("x"));
    QCOMPARE(INI_ReadString(QStringLiteral("OPTIONS"), QStringLiteral("CHERCHE_RTF"), QStringLiteral("def")), value);
}

void TestIni::longValueCut()
{
    const QString term = QString(3000, QLatin1Char('t'));
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("CHERCHE_CODE"), term);
    // Of 3000 characters the first 2047 come back; the row of exactly 2047 above shows that a
    // value at the limit stays whole.
    QCOMPARE(INI_ReadString(QStringLiteral("OPTIONS"), QStringLiteral("CHERCHE_CODE"), QString()), term.left(2047));
}

void TestIni::integers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "210" << 210;
    QTest::newRow("negative") << "-15" << -15;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("leading blanks") << "\t  42" << 42;
    QTest::newRow("0x lower") << "0x64" << 100;
    QTest::newRow("0X upper") << "0X1f" << 31;
    QTest::newRow("dollar") << "$FF" << 255;
    QTest::newRow("x alone") << "x10" << 16;
    QTest::newRow("negative hex") << "-$10" << -16;
    // Hexadecimal may fill all 32 bits and is taken as a signed pattern, giving -1, whereas
    // decimal 2147483648 below is out of range and yields the default.
    QTest::newRow("32 bits of hex") << "$FFFFFFFF" << -1;
    QTest::newRow("a word") << "large" << -99;
    QTest::newRow("empty") << "" << -99;
    QTest::newRow("trailing junk") << "12px" << -99;
    QTest::newRow("sign alone") << "-" << -99;
    QTest::newRow("prefix alone") << "0x" << -99;
    QTest::newRow("beyond int") << "2147483648" << -99;
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, so the literal with a
    // minus sign would have a wider type.
    QTest::newRow("lowest int") << "-2147483648" << int(-2147483647 - 1);
}

void TestIni::integers()
{
    QFETCH(QString, stored);
    QFETCH(int, value);
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("LARGEUR_LISTE1"), stored);
    QCOMPARE(INI_ReadInteger(QStringLiteral("OPTIONS"), QStringLiteral("LARGEUR_LISTE1"), -99), value);
    QCOMPARE(INI_ReadInteger(QStringLiteral("OPTIONS"), QStringLiteral("ABSENT"), -99), -99);
}

void TestIni::booleans_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("value");
    // In the first three rows the default is the opposite of the expected value, so returning the
    // default cannot pass for reading.
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("0") << "0" << true << false;
    QTest::newRow("any non-zero integer") << "-3" << false << true;
    QTest::newRow("a word: default true") << "oui" << true << true;
    QTest::newRow("a word: default false") << "oui" << false << false;
}

void TestIni::booleans()
{
    QFETCH(QString, stored);
    QFETCH(bool, defaultValue);
    QFETCH(bool, value);
    INI_WriteString(QStringLiteral("CASES_A_COCHER"), QStringLiteral("chk_ShowCode"), stored);
    QCOMPARE(INI_ReadBool(QStringLiteral("CASES_A_COCHER"), QStringLiteral("chk_ShowCode"), defaultValue), value);
}

void TestIni::namesWithoutCaseAndBlanks()
{
    const QString path = m_dir->filePath(QStringLiteral("autre.ini"));
    writeBytes(path, "  [ Options ]  \n  Masque  =  *.txt  \n");
    QCOMPARE(INI_ReadString(QStringLiteral("OPTIONS"), QStringLiteral("MASQUE"), QString(), path),
             QStringLiteral("*.txt"));
    INI_WriteString(QStringLiteral("options"), QStringLiteral("masque"), QStringLiteral("*.rtf"), path);
    // The section line keeps its blanks, the matching line is rewritten with the name as the
    // caller spelled it, and both line ends turn from LF into CRLF.
    QCOMPARE(readBytes(path), QByteArray("  [ Options ]  \r\nmasque=*.rtf\r\n"));
    QCOMPARE(INI_ReadString(QStringLiteral("OPTIONS"), QStringLiteral("absent"), QStringLiteral("d"), path),
             QStringLiteral("d"));
    QCOMPARE(INI_ReadString(QStringLiteral("ABSENT"), QStringLiteral("MASQUE"), QStringLiteral("d"), path),
             QStringLiteral("d"));
}

void TestIni::otherLinesSurvive()
{
    writeBytes(INI_FileName(), "; r\xC3\xA9glages\r\n[INCONNUE]\r\ncle=valeur\r\n\r\n[OPTIONS]\r\nMASQUE=*.rtf\r\n\r\n"
                               "[FIN]\r\nz=1\r\n");
    INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("MASQUE"), QStringLiteral("*.doc"));
    // A new key goes after the last filled line of its section, ahead of the blank line that parts
    // it from [FIN]; the new section written next goes to the end of the file.
    INI_WriteInteger(QStringLiteral("OPTIONS"), QStringLiteral("FONT_SIZE"), 12);
    INI_WriteString(QStringLiteral("NOUVELLE"), QStringLiteral("k"), QStringLiteral("v"));
    QCOMPARE(readBytes(INI_FileName()), QByteArray("; r\xC3\xA9glages\r\n[INCONNUE]\r\ncle=valeur\r\n\r\n"
                                                   "[OPTIONS]\r\nMASQUE=*.doc\r\nFONT_SIZE=12\r\n\r\n"
                                                   "[FIN]\r\nz=1\r\n[NOUVELLE]\r\nk=v\r\n"));
}

void TestIni::encodings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("UTF-8 without mark") << QByteArray("[O]\r\nk=\xC3\xA9t\xC3\xA9\r\n")
                                        << QStringLiteral("\u00e9t\u00e9")
                                        << QByteArray("[O]\r\nk=\xC3\xA9t\xC3\xA9\r\nn=1\r\n");
    QTest::newRow("UTF-8 mark kept") << QByteArray("\xEF\xBB\xBF[O]\r\nk=\xC3\xA9\r\n") << QStringLiteral("\u00e9")
                                     << QByteArray("\xEF\xBB\xBF[O]\r\nk=\xC3\xA9\r\nn=1\r\n");
    // The byte E9 would open a three-byte UTF-8 sequence, but a t follows, so the file is not
    // valid UTF-8 and is read as Windows-1252. The next write converts the old line as well: E9
    // becomes C3 A9.
    QTest::newRow("Windows-1252 read, UTF-8 written")
        << QByteArray("[O]\r\nk=\xE9t\xE9\r\n") << QStringLiteral("\u00e9t\u00e9")
        << QByteArray("[O]\r\nk=\xC3\xA9t\xC3\xA9\r\nn=1\r\n");
}

void TestIni::encodings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, value);
    QFETCH(QByteArray, written);
    writeBytes(INI_FileName(), file);
    QCOMPARE(INI_ReadString(QStringLiteral("O"), QStringLiteral("k"), QString()), value);
    INI_WriteInteger(QStringLiteral("O"), QStringLiteral("n"), 1);
    QCOMPARE(readBytes(INI_FileName()), written);
}

void TestIni::writeFailure()
{
    // The settings file's folder is a file: nothing can be written there.
    QVERIFY(QDir(m_dir->path()).rmdir(QStringLiteral("Prog")));
    writeBytes(m_dir->filePath(QStringLiteral("Prog")), "x");
    QString message;
    try {
        INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("MASQUE"), QStringLiteral("*.rtf"));
    } catch (const AppError &error) {
        message = error.message();
    }
    QCOMPARE(message, Messages::cannotWriteTo(INI_FileName()));
    // Prog is a file, so no settings file can be below it; reading then gives the default and does
    // not throw.
    QCOMPARE(INI_ReadString(QStringLiteral("OPTIONS"), QStringLiteral("MASQUE"), QStringLiteral("d")),
             QStringLiteral("d"));
}

void TestIni::explode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("empty piece kept") << "a::b"
                                      << ":" << QStringList{"a", "", "b"};
    QTest::newRow("no empty last piece") << "a:"
                                         << ":" << QStringList{"a"};
    QTest::newRow("empty text") << ""
                                << ":" << QStringList{};
    QTest::newRow("leading separator") << ":a"
                                       << ":" << QStringList{"", "a"};
    QTest::newRow("position") << "10:20:800:600"
                              << ":" << QStringList{"10", "20", "800", "600"};
    QTest::newRow("longer separator") << "a<>b<>"
                                      << "<>" << QStringList{"a", "b"};
    // The piece before the separator is kept though empty, the one after it is not, so a lone
    // separator gives one piece while an empty text gives none.
    QTest::newRow("separator alone") << ":"
                                     << ":" << QStringList{""};
}

void TestIni::explode()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QStringList, pieces);
    QCOMPARE(INI_Explode(text, separator), pieces);
}

void TestIni::position_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QList<QRect>>("workAreas");
    QTest::addColumn<QRect>("expected");
    // Current window 300 wide at (5, 5); the primary work area is 1000 x 700.
    const QRect primary(0, 0, 1000, 700);
    const QList<QRect> one{primary};
    QTest::newRow("inside") << "10:20:800:600" << one << QRect(10, 20, 800, 600);
    // 1200 lies past the right edge of 1000, so the left becomes 1000 - 300 = 700, using the
    // current window's width and not the stored 400; the window then reaches to 1100.
    QTest::newRow("left beyond the work area") << "1200:20:400:300" << one << QRect(700, 20, 400, 300);
    // Here 1000 is at the edge, not past it, and the stored width counts: 1000 - 400 = 600.
    QTest::newRow("left at the work area's edge brought back in")
        << "1000:20:400:300" << one << QRect(600, 20, 400, 300);
    QTest::newRow("negative top") << "10:-40:400:300" << one << QRect(10, 0, 400, 300);
    QTest::newRow("oversized width and height") << "10:20:1500:900" << one << QRect(10, 20, 1000, 700);
    // 350 of the 400 pixels are still on screen, so the window stays; at -350 in the next row 50
    // remain, too few, and the left becomes 0.
    QTest::newRow("negative left kept") << "-50:20:400:300" << one << QRect(-50, 20, 400, 300);
    QTest::newRow("title bar barely on screen brought back in") << "-350:20:400:300" << one << QRect(0, 20, 400, 300);
    QTest::newRow("left of every screen brought back in") << "-3000:50:400:300" << one << QRect(0, 50, 400, 300);
    // The top becomes 700 - 300 = 400, which brings the whole height into view.
    QTest::newRow("top below the work area brought back in") << "10:900:400:300" << one << QRect(10, 400, 400, 300);
    QTest::newRow("pieces after the fourth ignored") << "1:2:3:4:x" << one << QRect(1, 2, 3, 4);
    QTest::newRow("hexadecimal piece") << "$10:0:400:300" << one << QRect(16, 0, 400, 300);
    QTest::newRow("work area under a top panel")
        << "10:5:400:300" << QList<QRect>{QRect(0, 30, 1000, 670)} << QRect(10, 30, 400, 300);

    const QList<QRect> rightScreen{primary, QRect(1000, 0, 1280, 1024)};
    // The limits are those of the screen the window is on: 1200 is wider than the primary's 1000
    // but fits the second screen's 1280.
    QTest::newRow("second screen keeps the window") << "1100:50:1200:900" << rightScreen << QRect(1100, 50, 1200, 900);
    QTest::newRow("second screen's own size limits")
        << "1100:50:1200:1100" << rightScreen << QRect(1100, 50, 1200, 1024);
    // With the second screen gone, 2400 is past the primary's right edge, so again 1000 - 300 =
    // 700.
    QTest::newRow("screen gone since the save") << "2400:50:800:600" << one << QRect(700, 50, 800, 600);
    // A negative left is judged against the screens present: -1200 lies on the one that starts at
    // -1280 and is kept.
    QTest::newRow("screen left of the primary")
        << "-1200:100:800:600" << QList<QRect>{primary, QRect(-1280, 0, 1280, 1024)} << QRect(-1200, 100, 800, 600);
}

void TestIni::position()
{
    QFETCH(QString, stored);
    QFETCH(QList<QRect>, workAreas);
    QFETCH(QRect, expected);
    QCOMPARE(positionOnScreens(stored, QRect(5, 5, 300, 200), workAreas), expected);
    QCOMPARE(positionToStored(QRect(-5, 6, 700, 500)), QStringLiteral("-5:6:700:500"));
}

void TestIni::positionErrors_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    // An empty piece still counts as a piece, so this is reported as a bad integer and not as a
    // position that is too short.
    QTest::newRow("empty piece") << "10::800:600"
                                 << "'''' n'est pas une valeur enti\u00e8re valide";
    QTest::newRow("a word") << "10:20:large:600"
                            << "''large'' n'est pas une valeur enti\u00e8re valide";
    QTest::newRow("fewer than four pieces") << "10:20:800"
                                            << "''10:20:800'' n'est pas une position de fen\u00eatre valide (quatre "
                                               "entiers s\u00e9par\u00e9s par \":\" attendus)";
}

void TestIni::positionErrors()
{
    QFETCH(QString, stored);
    QFETCH(QString, message);
    QString thrown;
    try {
        // The result is dropped because the call is expected to throw. If it does not, thrown
        // stays empty and the comparison below fails.
        positionOnScreens(stored, QRect(0, 0, 300, 200), {QRect(0, 0, 1000, 700)});
    } catch (const AppError &error) {
        thrown = error.message();
    }
    QCOMPARE(thrown, message);
}

QTEST_GUILESS_MAIN(TestIni)
#include "test_zt32_ini.moc"

// Settings load and save through the real window: file layout, values read back,
// window position rules, the folder fallback, list files and closing.
#include "TestFiles.h"
#include "TestSupport.h"
#include "kinds/CodeList.h"
#include "lists/ListFile.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "settings/zt32_ini.h"
#include "widgets/TJvCaptionPanel.h"
#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/Unit1.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

namespace {

// The section holding most of the settings. The window position is stored under INI_AppName(false)
// and the check box under CASES_A_COCHER instead.
const QString Options = QStringLiteral("OPTIONS");
// The code tab's splitter is never laid out while its tab was not shown, and
// panelHeight() then reads its squeezed size; the height setter and getter of
// the window have to keep the wanted height until the first layout.
// The window's designed width, which the left-edge rule uses before the stored width applies.
constexpr int DesignWidth = 621;

// Splits on CR LF only, so a file written with bare LF comes back as one long line and fails the
// comparisons. Empty lines are dropped, which means callers can't check blank lines between
// sections. A file that can't be opened gives an empty list.
QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    return lines;
}

// A missing file and an empty one both give an empty array, so comparing against expected content
// catches either.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole file. The Text flag is left out so that "\r\n" reaches the disk unchanged on
// every platform. A short write aborts the program, because a QVERIFY in here would merely leave
// this helper and let the test go on with bad input.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// The primary screen's area without task bars and the like; positionRules() checks that the window
// really is on that screen.
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// For a top-level window pos() includes the frame and size() leaves it out. The expected text has
// to combine them in the same way as the stored value.
QString storedPosition(const TForm1 &form)
{
    return positionToStored(QRect(form.pos(), form.size()));
}

// What a control shows for the settings key that fills it.
QString controlValue(TForm1 &form, const QString &key)
{
    if (key == QLatin1String("MASQUE"))
        return form.Edit_MAsk->text();
    if (key == QLatin1String("CHERCHE_RTF"))
        return form.Edit_RTF_search->text();
    if (key == QLatin1String("CHERCHE_CODE"))
        return form.Edit_CODE_search->text();
    if (key == QLatin1String("FONT_NAME"))
        return form.Memo1->editor()->font().family();
    if (key == QLatin1String("FONT_SIZE"))
        return QString::number(form.Memo1->editor()->font().pointSize());
    if (key == QLatin1String("LARGEUR_LISTE1"))
        return QString::number(form.ValueListEditor1->keyColumnWidth());
    if (key == QLatin1String("LARGEUR_LISTE2"))
        return QString::number(form.ValueListEditor2->keyColumnWidth());
    // A data row with a key not mapped above stops the run at once instead of comparing an empty
    // string. The return after it is for the compiler, as qFatal() does not come back.
    qFatal("no control for %s", qPrintable(key));
    return {};
}

} // namespace

// The window reads its settings while opening, so tests that need stored values write them through
// the INI_ functions or writeFile() before fixture.open(). They then compare the controls, save
// through INI_SAVEExecute() or by closing, and compare what is on disk. The fixture's boxes record
// the messages, and an empty record is part of the expected result wherever loading and saving
// should be silent.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void fileWrittenFromScratch();
    void valuesReadBack_data();
    void valuesReadBack();
    void integerForms_data();
    void integerForms();
    void otherLinesSurviveASave();
    void positionRules_data();
    void positionRules();
    void badPositionStillLoadsTheRest_data();
    void badPositionStillLoadsTheRest();
    void folderFallsBackToTheProgramFolder_data();
    void folderFallsBackToTheProgramFolder();
    void stoppedListLoadKeepsTheFormerFile();
    void listSavedByAnotherWindowIsKeptUnlessAsked_data();
    void listSavedByAnotherWindowIsKeptUnlessAsked();
    void failedSaveKeepsTheWindowOpenUntilASaveWorks();
    void everythingBackAfterARestart();
};

void TestSettings::fileWrittenFromScratch()
{
    WindowFixture fixture;
    TForm1 &form = fixture.open();
    // A settings file already exists at this point. Removing it makes the save build the entire
    // layout, so the order compared below is the order of writing and not one taken over from an
    // existing file.
    QVERIFY(QFile::remove(INI_FileName()));

    form.INI_SAVEExecute();

    // The order counts, since lines are compared by index. Blank lines are absent because
    // fileLines() drops them. The widths 210 and 218, the size 12 and the other values here are
    // what the window uses when nothing is stored; later tests rely on them as defaults.
    QStringList expected{
        QStringLiteral("[tolvan_RTF]"),
        QStringLiteral("Form1=") + storedPosition(form),
        QStringLiteral("[CASES_A_COCHER]"),
        QStringLiteral("chk_ShowCode=1"),
        QStringLiteral("[OPTIONS]"),
        QStringLiteral("DOSSIER=") + fixture.templateFolder(),
        QStringLiteral("MASQUE=*.rtf"),
        QStringLiteral("CHERCHE_RTF="),
        QStringLiteral("CHERCHE_CODE=INCLUDETEXT"),
        QStringLiteral("LARGEUR_LISTE1=210"),
        QStringLiteral("LARGEUR_LISTE2=218"),
        QStringLiteral("HAUTEUR_RTF=162"),
        QStringLiteral("HAUTEUR_CODE=160"),
        QStringLiteral("FONT_SIZE=12"),
        QStringLiteral("FONT_NAME=Tahoma"),
    };
    // The folders last opened, in a section of their own after those above.
    expected.append(QStringLiteral("[DOSSIERS_RECENTS]"));
    // The folder just opened takes the first place in the list.
    expected.append(QStringLiteral("DOSSIER1=") + fixture.templateFolder());
    // Unused places are written too, with empty values, so the section has eight keys, DOSSIER1 to
    // DOSSIER8, however few folders were opened.
    for (int i = 2; i <= 8; ++i)
        expected.append(QStringLiteral("DOSSIER%1=").arg(i));
    const QStringList lines = fileLines(INI_FileName());
    // Compared first, because the loop indexes both lists and a shorter file would send at(i) out
    // of range.
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // The key is compared before the whole line, so a failure tells a key in the wrong place
        // from a wrong value.
        QCOMPARE(lines.at(i).section(QLatin1Char('='), 0, 0), expected.at(i).section(QLatin1Char('='), 0, 0));
        QCOMPARE(lines.at(i), expected.at(i));
    }
    // Compared as bytes because the encoding is part of the format: the character outside ASCII is
    // the single byte A3, whereas UTF-8 would need two. The hexadecimal escape ends at "=" or
    // "\r", neither being a hexadecimal digit.
    QCOMPARE(fileBytes(fixture.programFolder() + "REMPLACE_RTF.TXT"), QByteArray(" #\xa3=# \xa3\r\n"));
    // The code list's initial content is one row with neither key nor value, which is stored as a
    // bare "=".
    QCOMPARE(fileBytes(fixture.programFolder() + "REMPLACE_CODE.TXT"), QByteArray("=\r\n"));
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestSettings::valuesReadBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // 2990 letters and 10 digits make 3000 characters. Cut to 2047, the value is all "a", so a cut
    // at the wrong end would show by the digits.
    const QString longTerm = QString(2990, QLatin1Char('a')) + QStringLiteral("0123456789");
    QTest::newRow("mask") << "MASQUE"
                          << "*.doc"
                          << "*.doc";
    // Reading must not trim the value, as blanks can be part of a search term.
    QTest::newRow("blanks at both ends") << "CHERCHE_RTF"
                                         << "  deux blancs  "
                                         << "  deux blancs  ";
    QTest::newRow("double quotes") << "CHERCHE_RTF"
                                   << "\"entre guillemets\""
                                   << "\"entre guillemets\"";
    // These signs start comments, separate keys or open sections elsewhere in an INI file; after
    // the first "=" they are plain text. The accented letters and the euro sign check the encoding
    // on the way.
    QTest::newRow("accents and INI signs") << "CHERCHE_CODE"
                                           << "\u00e9\u20ac\u00fc ; # = [x]"
                                           << "\u00e9\u20ac\u00fc ; # = [x]";
    QTest::newRow("RTF code") << "CHERCHE_CODE"
                              << "a|b\\par{\\b}"
                              << "a|b\\par{\\b}";
    // CHERCHE_CODE defaults to INCLUDETEXT when the key is missing, so an empty box shows that an
    // empty value is told from an absent one.
    QTest::newRow("an empty value is kept, not the default") << "CHERCHE_CODE"
                                                             << ""
                                                             << "";
    QTest::newRow("3,000 characters come back cut to 2047") << "CHERCHE_RTF" << longTerm << longTerm.left(2047);
    QTest::newRow("font name") << "FONT_NAME"
                               << "Courier New"
                               << "Courier New";
    QTest::newRow("font size") << "FONT_SIZE"
                               << "15"
                               << "15";
}

void TestSettings::valuesReadBack()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    WindowFixture fixture;
    // Stored so that the window opens on the template folder and does not take the fallback tested
    // in folderFallsBackToTheProgramFolder().
    INI_WriteString(Options, QStringLiteral("DOSSIER"), fixture.templateFolder());
    INI_WriteString(Options, key, stored);
    TForm1 &form = fixture.open();
    QCOMPARE(controlValue(form, key), expected);

    form.INI_SAVEExecute();
    // The save writes what the control holds, not the original spelling: "0x64" is stored again as
    // "100", and the long term in its cut form. The default "absent" makes a lost key differ from
    // an empty value.
    QCOMPARE(INI_ReadString(Options, key, QStringLiteral("absent")), expected);
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestSettings::integerForms_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("decimal") << "LARGEUR_LISTE1"
                             << "150"
                             << "150";
    QTest::newRow("0x64 gives 100") << "LARGEUR_LISTE1"
                                    << "0x64"
                                    << "100";
    // A "$" prefix also means hexadecimal: 12 * 16 + 8 = 200.
    QTest::newRow("$C8") << "LARGEUR_LISTE1"
                         << "$C8"
                         << "200";
    // So does a bare "x": 9 * 16 + 6 = 150.
    QTest::newRow("x96") << "LARGEUR_LISTE2"
                         << "x96"
                         << "150";
    QTest::newRow("leading blanks and sign") << "LARGEUR_LISTE2"
                                             << "  +120"
                                             << "120";
    // Text that is no number gives the key's own default: 210 for the first list, 218 for the
    // second.
    QTest::newRow("a word gives the design width") << "LARGEUR_LISTE1"
                                                   << "large"
                                                   << "210";
    // The leading 12 is not taken as a partial result; the value is refused as a whole and the
    // default 218 applies.
    QTest::newRow("digits then letters") << "LARGEUR_LISTE2"
                                         << "12abc"
                                         << "218";
    QTest::newRow("empty value") << "LARGEUR_LISTE1"
                                 << ""
                                 << "210";
    QTest::newRow("font size in hexadecimal") << "FONT_SIZE"
                                              << "0xE"
                                              << "14";
    QTest::newRow("font size no number") << "FONT_SIZE"
                                         << "grand"
                                         << "12";
}

// QFETCH reads the row of the test now running, so the shared body works as long as
// integerForms_data() declares the same three columns. A failed comparison leaves valuesReadBack()
// only, so nothing should be added after the call.
void TestSettings::integerForms()
{
    valuesReadBack();
}

void TestSettings::otherLinesSurviveASave()
{
    WindowFixture fixture;
    // The section unknown to the window comes first, with a comment line before it, and OPTIONS
    // holds only two keys. The save therefore has to add its missing keys to an existing section
    // and keep the foreign lines in place.
    writeFile(INI_FileName(), "; notes de l'utilisateur\r\n[AUTRE]\r\ncle=valeur\r\n\r\n[OPTIONS]\r\nDOSSIER="
                                  + fixture.templateFolder().toUtf8() + "\r\nMASQUE=*.doc\r\n");
    TForm1 &form = fixture.open();
    QCOMPARE(form.Edit_MAsk->text(), QStringLiteral("*.doc"));

    form.INI_SAVEExecute();
    const QStringList lines = fileLines(INI_FileName());
    // The extra parentheses keep the commas between the braces from being read as further
    // arguments of the macro.
    QCOMPARE(lines.mid(0, 3), (QStringList{QStringLiteral("; notes de l'utilisateur"), QStringLiteral("[AUTRE]"),
                                           QStringLiteral("cle=valeur")}));
    QCOMPARE(INI_ReadString(QStringLiteral("AUTRE"), QStringLiteral("cle"), {}), QStringLiteral("valeur"));
    QCOMPARE(INI_ReadString(Options, QStringLiteral("MASQUE"), {}), QStringLiteral("*.doc"));
    // The missing keys join the existing section; a second [OPTIONS] header must not appear.
    QCOMPARE(lines.count(QStringLiteral("[OPTIONS]")), 1);
}

void TestSettings::positionRules_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QRect>("expected");
    // The rows below take the width and height of this area as its right and bottom edges, which
    // holds for a work area that starts at 0,0.
    const QRect area = workArea();
    // The stored form is left:top:width:height.
    QTest::newRow("inside the work area") << "30:40:650:500" << QRect(30, 40, 650, 500);
    // Past the edge, the left is recomputed from the design width of 621 and not from the stored
    // 650. On a work area 1920 wide, 1921 becomes 1299, and the window still reaches 29 pixels
    // beyond the right edge.
    QTest::newRow("left edge beyond the work area")
        << QStringLiteral("%1:40:650:500").arg(area.width() + 1) << QRect(area.width() - DesignWidth, 40, 650, 500);
    // A left edge equal to the width is not yet beyond it, so the design width plays no part and
    // the stored width is used: with 1920, the left becomes 1920 - 650 = 1270.
    QTest::newRow("left edge at the work area's width brought back in")
        << QStringLiteral("%1:40:650:500").arg(area.width()) << QRect(area.width() - 650, 40, 650, 500);
    QTest::newRow("negative top becomes 0") << "30:-25:650:500" << QRect(30, 0, 650, 500);
    // The left edge, unlike the top, may stay negative.
    QTest::newRow("negative left edge kept") << "-30:40:650:500" << QRect(-30, 40, 650, 500);
    // On a height of 1080 the stored top is 1130 and becomes 1080 - 500 = 580.
    QTest::newRow("top below the work area brought back in")
        << QStringLiteral("30:%1:650:500").arg(area.height() + 50) << QRect(30, area.height() - 500, 650, 500);
    // Shrunk to the work area, the window is then moved onto it, frame and all (a null
    // rectangle: the frame is the work area).
    QTest::newRow("oversized width and height shrink onto the work area")
        << QStringLiteral("30:40:%1:%2").arg(area.width() + 400).arg(area.height() + 300) << QRect();
    QTest::newRow("pieces after the fourth ignored") << "30:40:650:500:9" << QRect(30, 40, 650, 500);
}

void TestSettings::positionRules()
{
    QFETCH(QString, stored);
    QFETCH(QRect, expected);
    WindowFixture fixture;
    INI_WriteString(Options, QStringLiteral("DOSSIER"), fixture.templateFolder());
    INI_WriteString(INI_AppName(false), QStringLiteral("Form1"), stored);
    TForm1 &form = fixture.open();
    // The expected rectangles were computed from the primary screen, so they mean nothing if the
    // window opened on another one.
    QCOMPARE(form.screen()->availableGeometry(), workArea());
    // A default QRect is null, and no ordinary row can be, so it serves as the marker for
    // comparing the outer frame instead of position and inner size.
    if (expected.isNull())
        QCOMPARE(form.frameGeometry(), workArea());
    else
        QCOMPARE(QRect(form.pos(), form.size()), expected);
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestSettings::badPositionStillLoadsTheRest_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("message");
    // The empty text between the two colons is reported as the piece that is not an integer.
    QTest::newRow("empty piece") << "10::400:300" << Messages::SettingsLoadContext + Messages::notAnInteger("");
    QTest::newRow("a word") << "a:20:400:300" << Messages::SettingsLoadContext + Messages::notAnInteger("a");
    // All the pieces are integers but there are too few of them, so the message quotes the whole
    // value instead of one piece.
    QTest::newRow("three pieces") << "1:2:3" << Messages::SettingsLoadContext + Messages::notAPosition("1:2:3");
}

void TestSettings::badPositionStillLoadsTheRest()
{
    QFETCH(QString, stored);
    QFETCH(QString, message);
    WindowFixture fixture;
    INI_WriteString(INI_AppName(false), QStringLiteral("Form1"), stored);
    // The values seeded from here on differ from the defaults (box checked, *.rtf, 218, Tahoma). A
    // load that stopped at the bad position would leave those defaults and fail the comparisons
    // below.
    INI_WriteBool(QStringLiteral("CASES_A_COCHER"), QStringLiteral("chk_ShowCode"), false);
    INI_WriteString(Options, QStringLiteral("DOSSIER"), fixture.templateFolder());
    INI_WriteString(Options, QStringLiteral("MASQUE"), QStringLiteral("*.doc"));
    INI_WriteString(Options, QStringLiteral("CHERCHE_RTF"), QStringLiteral("cherche"));
    INI_WriteInteger(Options, QStringLiteral("LARGEUR_LISTE2"), 150);
    INI_WriteString(Options, QStringLiteral("FONT_NAME"), QStringLiteral("Courier"));
    writeFile(fixture.programFolder() + "REMPLACE_RTF.TXT", "un=1\r\n");
    writeFile(fixture.programFolder() + "REMPLACE_CODE.TXT", "\\b=\\i\r\n");
    TForm1 &form = fixture.open();

    // One bad value gives exactly one message, whatever else is loaded after it.
    QCOMPARE(fixture.boxes.texts(), QStringList{message});
    QCOMPARE(fixture.boxes.shown.first().kind, MsgKind::Plain);
    QVERIFY(!form.chk_ShowCode->isChecked());
    QCOMPARE(form.JvDirectoryEdit1->text(), fixture.templateFolder());
    QCOMPARE(form.Edit_MAsk->text(), QStringLiteral("*.doc"));
    QCOMPARE(form.Edit_RTF_search->text(), QStringLiteral("cherche"));
    QCOMPARE(form.ValueListEditor2->keyColumnWidth(), 150);
    QCOMPARE(form.ValueListEditor1->Strings().lines(), QStringList{QStringLiteral("un=1")});
    QCOMPARE(form.ValueListEditor2->Strings().lines(), QStringList{QStringLiteral("\\b=\\i")});
    QCOMPARE(form.Memo1->editor()->font().family(), QStringLiteral("Courier"));

    // The next save writes the window's real position, not the bad value.
    form.INI_SAVEExecute();
    QCOMPARE(INI_ReadString(INI_AppName(false), QStringLiteral("Form1"), {}), storedPosition(form));
    // The list was loaded in spite of the bad position, so saving writes the same bytes back and
    // not an empty list.
    QCOMPARE(fileBytes(fixture.programFolder() + "REMPLACE_CODE.TXT"), QByteArray("\\b=\\i\r\n"));
}

void TestSettings::folderFallsBackToTheProgramFolder_data()
{
    QTest::addColumn<QString>("stored"); // "-": no DOSSIER key
    QTest::newRow("no folder stored") << "-";
    QTest::newRow("folder that no longer exists") << "/dossier/qui/n/existe/plus";
    // A placeholder: the real path is known only once the fixture exists, so the test replaces it
    // after writing a file.
    QTest::newRow("a file, not a folder") << "file";
}

void TestSettings::folderFallsBackToTheProgramFolder()
{
    QFETCH(QString, stored);
    WindowFixture fixture;
    // A program folder spelled with capitals: it must come back spelled as on disk.
    const QString programFolder = QDir::cleanPath(fixture.programFolder() + "../Mon Programme") + QLatin1Char('/');
    QVERIFY(QDir().mkpath(programFolder));
    // Set before any INI_ call below and before opening, since the settings file and the fallback
    // folder depend on the program's path.
    INI_SetExecutablePath(programFolder + "tolvan_RTF");
    if (stored == QLatin1String("file"))
        stored = fixture.writeTemplate(QStringLiteral("a.rtf"), "{\\rtf1 a}");
    INI_WriteString(Options, QStringLiteral("MASQUE"), QStringLiteral("*.rtf"));
    if (stored != QLatin1String("-"))
        INI_WriteString(Options, QStringLiteral("DOSSIER"), stored);
    TForm1 &form = fixture.open();

    // Compared as exact text, so the capitals, the blank and the closing slash all count.
    QCOMPARE(form.JvDirectoryEdit1->text(), programFolder);
    QVERIFY(QFileInfo(form.JvFileListBox1->folder()).isDir());
    // Canonical paths are compared here because a closing slash or a symbolic link would make two
    // spellings of the same folder differ.
    QCOMPARE(QDir(form.JvFileListBox1->folder()).canonicalPath(), QDir(programFolder).canonicalPath());
    QVERIFY(fixture.boxes.shown.isEmpty());
}

void TestSettings::stoppedListLoadKeepsTheFormerFile()
{
    WindowFixture fixture;
    // "A" counts as the same key as "a". Loading stops at the second line, so "c=3" is not read
    // either and only "a=1" remains.
    const QByteArray former = "a=1\r\nA=2\r\nc=3\r\n";
    const QString textList = fixture.programFolder() + "REMPLACE_RTF.TXT";
    writeFile(textList, former);
    writeFile(fixture.programFolder() + "REMPLACE_CODE.TXT", "k=v\r\n");
    INI_WriteString(Options, QStringLiteral("DOSSIER"), fixture.templateFolder());
    INI_WriteString(Options, QStringLiteral("FONT_NAME"), QStringLiteral("Courier"));
    TForm1 &form = fixture.open();

    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::SettingsLoadContext + Messages::keyExists("A")});
    QCOMPARE(form.ValueListEditor1->Strings().lines(), QStringList{QStringLiteral("a=1")});
    // The steps after the refused line still load.
    QCOMPARE(form.ValueListEditor2->Strings().lines(), QStringList{QStringLiteral("k=v")});
    QCOMPARE(form.Memo1->editor()->font().family(), QStringLiteral("Courier"));

    fixture.boxes.clear();
    form.INI_SAVEExecute();
    // Saving now would lose two of the three rows, so the former file is first copied to .bak and
    // the user is told where it is.
    QCOMPARE(fixture.boxes.shown.size(), 1);
    QCOMPARE(fixture.boxes.shown.first().kind, MsgKind::Information);
    QVERIFY(fixture.boxes.shown.first().text.contains(textList + ".bak"));
    QCOMPARE(fileBytes(textList + ".bak"), former);
    QCOMPARE(fileBytes(textList), QByteArray("a=1\r\n"));

    // The second save is silent: the copy has been reported once, and the list file now matches
    // what the window holds.
    fixture.boxes.clear();
    form.INI_SAVEExecute();
    QVERIFY(fixture.boxes.shown.isEmpty());
}

// Two windows over the same settings: the other saved its list (3 rows) after this one
// read it; this one's save asks before writing over it, and keeps it on a no.
void TestSettings::listSavedByAnotherWindowIsKeptUnlessAsked_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("kept") << false;
    QTest::newRow("written over on yes") << true;
}

void TestSettings::listSavedByAnotherWindowIsKeptUnlessAsked()
{
    QFETCH(bool, overwrite);
    WindowFixture fixture;
    const QString textList = fixture.programFolder() + "REMPLACE_RTF.TXT";
    writeFile(textList, "a=1\r\n");
    TForm1 &form = fixture.open();
    const QByteArray others = "a=1\r\nb=2\r\nc=3\r\n";
    // This has to come after open(): the window has read one row, and the file then changes behind
    // it.
    writeFile(textList, others);

    fixture.boxes.clear();
    // The answer must be in place before the save, which raises the question during the call.
    fixture.boxes.answer(overwrite ? MsgAnswer::Yes : MsgAnswer::No);
    form.INI_SAVEExecute();
    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::listChangedOnDiskQuestion(QDir::toNativeSeparators(textList),
                                                                                    Messages::TextListName)});
    // No is the default, so pressing Enter without reading keeps the other window's rows.
    QCOMPARE(fixture.boxes.shown.first().defaultButton, MsgButton::No);
    // Yes writes this window's single row and drops b and c; No leaves the other window's bytes
    // untouched.
    QCOMPARE(fileBytes(textList), overwrite ? QByteArray("a=1\r\n") : others);
}

// Every close tries the save: while it fails the window stays open and says that
// "Quitter" leaves without saving; once the cause is gone the close saves what was
// changed in between, also after a Ctrl+W that worked.
void TestSettings::failedSaveKeepsTheWindowOpenUntilASaveWorks()
{
    WindowFixture fixture;
    // A folder where the settings file should be: it can be neither read nor written.
    QVERIFY(QDir().mkpath(INI_FileName()));
    TForm1 &form = fixture.open();

    // The second round shows that one failure neither lets the next close through nor silences its
    // report.
    for (int attempt = 0; attempt < 2; ++attempt) {
        fixture.boxes.clear();
        QVERIFY(!fixture.closeWindow());
        QCOMPARE(fixture.boxes.shown.size(), 1);
        // The reference points into the recorded boxes, so it must not outlive the clear() at the
        // start of the next round.
        const MessageBoxRequest &report = fixture.boxes.shown.first();
        QVERIFY(report.errorIcon);
        QCOMPARE(report.text, errorReportText(Messages::windowStaysOpen(Messages::cannotWriteTo(INI_FileName()))));
        QVERIFY(form.isVisible());
    }

    // rmdir() removes empty folders only, so its success also shows that the failed saves left
    // nothing inside.
    QVERIFY(QDir().rmdir(INI_FileName()));
    form.INI_SAVE->trigger();
    // Changed after a save that worked, one value for the settings file and one for a list file.
    // The close has to save again and not rely on the earlier success.
    form.Edit_MAsk->setText(QStringLiteral("*.doc"));
    form.ValueListEditor2->Strings().appendLine(QStringLiteral("ajout=apres"));
    fixture.boxes.clear();
    QVERIFY(fixture.closeWindow());
    QVERIFY(fixture.boxes.shown.isEmpty());
    QCOMPARE(INI_ReadString(Options, QStringLiteral("MASQUE"), {}), QStringLiteral("*.doc"));
    QVERIFY(readBytes(fixture.programFolder() + codeListKind().listFileName).contains("ajout=apres"));
}

void TestSettings::everythingBackAfterARestart()
{
    WindowFixture fixture;
    const QString otherFolder = fixture.templateFolder() + QStringLiteral("/autre");
    QVERIFY(QDir().mkpath(otherFolder));
    // The rows include a "|" inside a value, a row with empty key and value, and, in the code
    // list, characters outside ASCII.
    const QStringList textLines{QStringLiteral("un=1"), QStringLiteral("deux=2|x"), QStringLiteral("=")};
    const QStringList codeLines{QStringLiteral("\\b=\\i"), QStringLiteral("\u00e9t\u00e9=\u20ac")};
    // Declared outside the block because it is compared with the second window.
    QRect position;
    {
        TForm1 &form = fixture.open();
        form.move(30, 40);
        form.resize(650, 500);
        // Read from the window and not assumed to be 30, 40, 650, 500, in case the platform
        // adjusts the request.
        position = QRect(form.pos(), form.size());
        form.chk_ShowCode->setChecked(false);
        form.JvDirectoryEdit1->setText(otherFolder);
        form.Edit_MAsk->setText(QStringLiteral("*.doc"));
        form.Edit_RTF_search->setText(QStringLiteral("cherche texte"));
        form.Edit_CODE_search->setText(QStringLiteral("\\par"));
        form.ValueListEditor1->setKeyColumnWidth(150);
        form.ValueListEditor2->setKeyColumnWidth(160);
        form.setPanelHeight(form.panel_RTF, 120);
        // Set while the code tab may never have been shown; the height must still be saved as 130
        // and not as the splitter's squeezed size.
        form.setPanelHeight(form.PANEL_CODE, 130);
        form.ValueListEditor1->Strings().replaceLines(textLines);
        form.ValueListEditor2->Strings().replaceLines(codeLines);
        // A widget's font can't be edited in place, so a copy is changed and set again.
        QFont font = form.Memo1->editor()->font();
        font.setPointSize(14);
        font.setFamily(QStringLiteral("Courier"));
        form.Memo1->editor()->setFont(font);
        // Closing is the only save in this test, so everything compared below passed through it.
        QVERIFY(fixture.closeWindow());
    }
    TForm1 &form = fixture.open();
    QCOMPARE(QRect(form.pos(), form.size()), position);
    QVERIFY(!form.chk_ShowCode->isChecked());
    QCOMPARE(form.JvDirectoryEdit1->text(), otherFolder);
    QCOMPARE(form.JvFileListBox1->folder(), otherFolder);
    QCOMPARE(form.Edit_MAsk->text(), QStringLiteral("*.doc"));
    // The stored mask and folder must reach the file list as well as the boxes that display them.
    QCOMPARE(form.JvFileListBox1->mask(), QStringLiteral("*.doc"));
    QCOMPARE(form.Edit_RTF_search->text(), QStringLiteral("cherche texte"));
    QCOMPARE(form.Edit_CODE_search->text(), QStringLiteral("\\par"));
    QCOMPARE(form.ValueListEditor1->keyColumnWidth(), 150);
    QCOMPARE(form.ValueListEditor2->keyColumnWidth(), 160);
    QCOMPARE(form.panelHeight(form.panel_RTF), 120);
    QCOMPARE(form.panelHeight(form.PANEL_CODE), 130);
    QCOMPARE(form.ValueListEditor1->Strings().lines(), textLines);
    QCOMPARE(form.ValueListEditor2->Strings().lines(), codeLines);
    QCOMPARE(form.Memo1->editor()->font().pointSize(), 14);
    QCOMPARE(form.Memo1->editor()->font().family(), QStringLiteral("Courier"));
    QVERIFY(fixture.boxes.shown.isEmpty());
}

// Supplies main(), which runs the slots in the order of their declaration; the moc output follows
// for the class defined in this .cpp file.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"

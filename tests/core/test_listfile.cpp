/*
 * Checks how a replacement list travels between memory and its text file: decoding bytes into
 * lines, encoding them again, and protecting the file when a load or save goes wrong. Tables of
 * raw bytes drive the decoding and write-back tests, and the others work on real files in a
 * temporary folder of their own. One ListFileState passes through loadListFile, saveListFile and
 * listFileChangedOnDisk; it carries the encoding, whether the load stopped early, and what is
 * needed to notice a change on disk. A load and the later save must therefore share the same state
 * object.
 */
#include "TestFiles.h"
#include "errors/AppError.h"
#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "lists/ListFile.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registers the enum with Qt's meta-type system, which addColumn and QFETCH rely on for the
// encoding columns below.
Q_DECLARE_METATYPE(ListEncoding)

static QByteArray utf16(const QString &text, bool littleEndian)
{
    // Adds no byte order mark, so callers put FF FE or FE FF in front themselves. U+03A9 gives A9
    // 03 in little endian and 03 A9 in big endian.
    QByteArray bytes;
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        // The explicit length of 1 is needed: the two chars are not NUL-terminated strings, and
        // for ASCII the high byte is itself 0, which must still be stored.
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1} : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot without that ending, so the two names must change together.
class TestListFile : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void writtenBack_data();
    void writtenBack();
    void unencodableCharactersKept();
    void emptyList_data();
    void emptyList();
    void stoppedLoadKeepsFormerFile();
    void linesAfterNulKeepFormerFile();
    void missingFileLeavesListUnchanged();
    void failedSaveLeavesFileIntact();
    void changedOnDiskSinceRead();
};

void TestListFile::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<ListEncoding>("encoding");
    const QStringList ab{"a=1", "b=2"};
    QTest::newRow("CR LF") << QByteArray("a=1\r\nb=2\r\n") << ab << ListEncoding::Ansi;
    QTest::newRow("LF alone") << QByteArray("a=1\nb=2\n") << ab << ListEncoding::Ansi;
    QTest::newRow("CR alone") << QByteArray("a=1\rb=2\r") << ab << ListEncoding::Ansi;
    QTest::newRow("last line without break") << QByteArray("a=1\r\nb=2") << ab << ListEncoding::Ansi;
    QTest::newRow("two breaks give an empty line")
        << QByteArray("a=1\r\n\r\nb=2") << QStringList{"a=1", "", "b=2"} << ListEncoding::Ansi;
    // Only CR followed by LF counts as a single break. In the reverse order each character ends a
    // line, which leaves an empty one between a=1 and b=2.
    QTest::newRow("LF CR is two breaks") << QByteArray("a=1\n\rb=2") << QStringList{"a=1", "", "b=2"}
                                         << ListEncoding::Ansi;
    // The length 14 is given because the constructor would otherwise stop at the NUL: 5 bytes for
    // the first line, 3 for b=2, the NUL, then 5 more that the decoder must drop.
    QTest::newRow("text ends at NUL") << QByteArray("a=1\r\nb=2\0c=3\r\n", 14) << ab << ListEncoding::Ansi;
    // 0x80 is the euro sign in Windows-1252, while 0x81 has no character there and comes out as
    // U+0081, so that no byte is lost.
    QTest::newRow("Windows-1252 bytes") << QByteArray("\xe9t\xe9=\x80\x81") << QStringList{"\u00e9t\u00e9=\u20ac\u0081"}
                                        << ListEncoding::Ansi;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF\xC3\xA9=\xE2\x82\xAC\r\n")
                                     << QStringList{"\u00e9=\u20ac"} << ListEncoding::Utf8;
    // The final e is written \x65 because a plain e after \xA9 would be taken as another digit of
    // the hexadecimal escape.
    QTest::newRow("UTF-8 without mark, as a Linux editor saves it")
        << QByteArray("adh\xC3\xA9rente=assur\xC3\xA9\x65\n") << QStringList{"adh\u00e9rente=assur\u00e9\x65"}
        << ListEncoding::Utf8WithoutMark;
    // C3 A9 alone would be valid UTF-8, but the lone E9 at the end is not, so the whole file is
    // read as Windows-1252 and C3 A9 becomes two characters.
    QTest::newRow("Windows-1252 that happens to hold a UTF-8 sequence")
        << QByteArray("\xC3\xA9=\xe9") << QStringList{"\u00c3\u00a9=\u00e9"} << ListEncoding::Ansi;
    QTest::newRow("ASCII alone") << QByteArray("a=1") << QStringList{"a=1"} << ListEncoding::Ansi;
    QTest::newRow("UTF-16 LE") << QByteArray("\xFF\xFE") + utf16("\u00e9=\u03a9\r\nb=2", true)
                               << QStringList{"\u00e9=\u03a9", "b=2"} << ListEncoding::Utf16LE;
    QTest::newRow("UTF-16 BE") << QByteArray("\xFE\xFF") + utf16("\u00e9=\u03a9\nb=2\n", false)
                               << QStringList{"\u00e9=\u03a9", "b=2"} << ListEncoding::Utf16BE;
    QTest::newRow("empty file") << QByteArray() << QStringList{} << ListEncoding::Ansi;
}

void TestListFile::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(ListEncoding, encoding);
    // Starts from a value that differs from the expected one in all rows but the UTF-16 BE one, so
    // a decoder that leaves it unset is noticed.
    ListEncoding found = ListEncoding::Utf16BE;
    QCOMPARE(decodeListFile(bytes, &found), lines);
    QCOMPARE(found, encoding);
}

void TestListFile::writtenBack_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("LF becomes CR LF") << QByteArray("a=1\nb=2") << QByteArray("a=1\r\nb=2\r\n");
    QTest::newRow("CR becomes CR LF") << QByteArray("a=1\rb=2\r") << QByteArray("a=1\r\nb=2\r\n");
    QTest::newRow("Windows-1252 kept byte for byte")
        << QByteArray("\xe9=\x80\x8d\r\n") << QByteArray("\xe9=\x80\x8d\r\n");
    QTest::newRow("UTF-8 keeps its mark")
        << QByteArray("\xEF\xBB\xBF\xC3\xA9=x\n") << QByteArray("\xEF\xBB\xBF\xC3\xA9=x\r\n");
    QTest::newRow("UTF-8 without mark stays without")
        << QByteArray("\xC3\xA9=\xE2\x82\xAC\n") << QByteArray("\xC3\xA9=\xE2\x82\xAC\r\n");
    QTest::newRow("UTF-16 LE keeps its mark")
        << QByteArray("\xFF\xFE") + utf16("a=\u03a9", true) << QByteArray("\xFF\xFE") + utf16("a=\u03a9\r\n", true);
    QTest::newRow("UTF-16 BE keeps its mark")
        << QByteArray("\xFE\xFF") + utf16("a=\u03a9\r", false) << QByteArray("\xFE\xFF") + utf16("a=\u03a9\r\n", false);
}

// Loads and saves with the same state and no edit between. The encoding and mark must survive,
// while line breaks become CR LF and the last line gains one; the empty result means there is no
// notice to show.
void TestListFile::writtenBack()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(textListKind().listFileName);
    writeBytes(path, file);
    ReplacementList list;
    ListFileState state;
    loadListFile(list, path, state);
    QCOMPARE(saveListFile(list, path, state), QString());
    QCOMPARE(readBytes(path), saved);
}

// Omega does not exist in Windows-1252, so the save moves to UTF-8 with a mark instead of losing
// it, and records that in the state for the next load or save.
void TestListFile::unencodableCharactersKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(codeListKind().listFileName);
    ReplacementList list;
    list.appendLine(QStringLiteral("\u03a9=\u00e9"));
    ListFileState state; // never loaded: Windows-1252
    saveListFile(list, path, state);
    QCOMPARE(readBytes(path), QByteArray("\xEF\xBB\xBF\xCE\xA9=\xC3\xA9\r\n"));
    QCOMPARE(state.encoding, ListEncoding::Utf8);
    ReplacementList reread;
    loadListFile(reread, path, state);
    QCOMPARE(reread.lines(), list.lines());
}

void TestListFile::emptyList_data()
{
    QTest::addColumn<ListEncoding>("encoding");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("Windows-1252: no byte") << ListEncoding::Ansi << QByteArray();
    QTest::newRow("UTF-8: the mark alone") << ListEncoding::Utf8 << QByteArray("\xEF\xBB\xBF");
}

void TestListFile::emptyList()
{
    QFETCH(ListEncoding, encoding);
    QFETCH(QByteArray, saved);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.txt"));
    // The file has content beforehand, so the expected bytes prove that saving an empty list
    // really replaces it.
    writeBytes(path, "a=1\r\n");
    ReplacementList list;
    ListFileState state{encoding, false};
    saveListFile(list, path, state);
    QCOMPARE(readBytes(path), saved);
}

void TestListFile::stoppedLoadKeepsFormerFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(textListKind().listFileName);
    // The third key repeats the first in another case, so loading stops at A=3 with two lines
    // kept, and c=4 is not reached.
    const QByteArray former("a=1\r\nb=2\r\nA=3\r\nc=4\r\n");
    writeBytes(path, former);
    ReplacementList list;
    ListFileState state;
    QString message;
    // Without an exception the message stays empty and the comparison below fails, so the test
    // also proves that the load throws.
    try {
        loadListFile(list, path, state);
    } catch (const AppError &error) {
        message = error.message();
    }
    QCOMPARE(message, Messages::keyExists("A"));
    QCOMPARE(list.lines(), (QStringList{"a=1", "b=2"}));
    QVERIFY(state.loadStopped);

    const QString notice = saveListFile(list, path, state);
    const QString kept = path + QStringLiteral(".bak");
    QVERIFY(notice.contains(kept));
    QCOMPARE(readBytes(kept), former);
    QCOMPARE(readBytes(path), QByteArray("a=1\r\nb=2\r\n"));

    // The next save has nothing more to keep; a second stopped load keeps its own copy.
    QCOMPARE(saveListFile(list, path, state), QString());
    writeBytes(path, former);
    QVERIFY_THROWS_EXCEPTION(AppError, loadListFile(list, path, state));
    QVERIFY(!saveListFile(list, path, state).isEmpty());
    QCOMPARE(readBytes(kept), former);
    QCOMPARE(readBytes(path + QStringLiteral(".2.bak")), former);
}

void TestListFile::linesAfterNulKeepFormerFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(codeListKind().listFileName);
    // QByteArrayLiteral takes its size from the literal, so the NUL and c=3 behind it reach the
    // file. This load does not throw; it only sets loadStopped, which is enough for the save to
    // keep a copy.
    const QByteArray former = QByteArrayLiteral("a=1\r\nb=2\0\r\nc=3\r\n");
    writeBytes(path, former);
    ReplacementList list;
    ListFileState state;
    loadListFile(list, path, state);
    QCOMPARE(list.lines(), (QStringList{"a=1", "b=2"}));
    QVERIFY(state.loadStopped);
    QVERIFY(!saveListFile(list, path, state).isEmpty());
    QCOMPARE(readBytes(path + QStringLiteral(".bak")), former);
}

void TestListFile::missingFileLeavesListUnchanged()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.txt"));
    ReplacementList list;
    list.appendLine(QStringLiteral("x=y"));
    ListFileState state{ListEncoding::Utf8, false};
    QString message;
    try {
        loadListFile(list, path, state);
    } catch (const AppError &error) {
        message = error.message();
    }
    QVERIFY2(message.startsWith(Messages::fileNotOpened(path, QString())), qPrintable(message));
    // The fixed words take 35 characters around the path, so a length above path + 36 requires at
    // least two characters of cause after them.
    QVERIFY(message.size() > path.size() + 36);
    QCOMPARE(list.lines(), QStringList{"x=y"});
    QCOMPARE(state.encoding, ListEncoding::Utf8);
}

void TestListFile::failedSaveLeavesFileIntact()
{
    QTemporaryDir dir;
    // A folder where the temporary file of the save cannot be made: the target's
    // folder is a file.
    const QString blocker = dir.filePath(QStringLiteral("dossier"));
    writeBytes(blocker, "x");
    const QString path = blocker + QStringLiteral("/REMPLACE_RTF.TXT");
    ReplacementList list;
    list.appendLine(QStringLiteral("a=1"));
    ListFileState state;
    QString message;
    try {
        saveListFile(list, path, state);
    } catch (const AppError &error) {
        message = error.message();
    }
    QVERIFY2(message.startsWith(Messages::fileNotCreated(path, QString())), qPrintable(message));
    QCOMPARE(readBytes(blocker), QByteArray("x"));
    QCOMPARE(list.lines(), QStringList{"a=1"});
}

// Another window over the same settings saved its list after this one read or wrote it.
void TestListFile::changedOnDiskSinceRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(textListKind().listFileName);
    // A fresh state with no file on disk counts as unchanged. From then on both a save and a load
    // must bring the state up to date, or the program's own write would look like another's.
    ListFileState state;
    ReplacementList list;
    QVERIFY(!listFileChangedOnDisk(path, state));
    list.replaceLines({QStringLiteral("a=1")});
    saveListFile(list, path, state);
    QVERIFY(!listFileChangedOnDisk(path, state));
    writeBytes(path, "a=1\r\nb=2\r\nc=3\r\n");
    QVERIFY(listFileChangedOnDisk(path, state));
    loadListFile(list, path, state);
    QVERIFY(!listFileChangedOnDisk(path, state));
    // A file made since a load that found none is another's too.
    QVERIFY(QFile::remove(path));
    // The failed load still has to record in the state that no file was there; that is what makes
    // the file written next count as a change.
    ListFileState none;
    QVERIFY_THROWS_EXCEPTION(AppError, loadListFile(list, path, none));
    writeBytes(path, "a=1\r\n");
    QVERIFY(listFileChangedOnDisk(path, none));
}

// Runs without a GUI application, so no display is needed. The .moc file must be included after
// the class, since Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TestListFile)
#include "test_listfile.moc"

/*
 * Checks maskMatches, which decides whether a file name fits a mask, and listFolder, which returns
 * the names in a folder that fit one. The matching rows touch no disk: each gives a mask, a name
 * and the expected answer. The listing rows run against a real temporary folder, filled afresh for
 * each row, so they also pin the order of the names and what is left out. A folder that does not
 * exist must raise AppError.
 */
#include "errors/AppError.h"
#include "files/FileMask.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestFileMask : public QObject
{
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void listing_data();
    void listing();
    void missingFolderRefused();
};

void TestFileMask::matches_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("matches");
    QTest::newRow("extension, other case") << "*.rtf"
                                           << "A.RTF" << true;
    QTest::newRow("whole name only") << "*.rtf"
                                     << "a.rtf.bak" << false;
    QTest::newRow("star matches nothing") << "*.rtf"
                                          << ".rtf" << true;
    QTest::newRow("question mark is one character") << "?.rtf"
                                                    << "ab.rtf" << false;
    QTest::newRow("question mark") << "a?c.txt"
                                   << "abc.txt" << true;
    QTest::newRow("second pattern") << "*.rtf;*.doc"
                                    << "lettre.DOC" << true;
    QTest::newRow("no pattern fits") << "*.rtf;*.doc"
                                     << "lettre.txt" << false;
    QTest::newRow("blanks around patterns") << "*.rtf ; *.doc"
                                            << "x.doc" << true;
    QTest::newRow("empty mask matches all") << ""
                                            << "anything" << true;
    // Splitting ";" gives only empty patterns, which must count as no mask at all, not as a mask
    // that nothing fits.
    QTest::newRow("only separators matches all") << ";"
                                                 << "anything" << true;
    QTest::newRow("several stars") << "*a*b*"
                                   << "xxaYYbzz" << true;
    // With the star taking nothing, a fits the first a but b then meets the second a; the match
    // exists only if the star goes back and takes one a.
    QTest::newRow("backtracking star") << "*ab"
                                       << "aab" << true;
    QTest::newRow("star then missing tail") << "*ab"
                                            << "aba" << false;
    QTest::newRow("brackets are literal") << "[a].rtf"
                                          << "[a].rtf" << true;
    // Read as a character class, [a].rtf would accept a.rtf and refuse [a].rtf; this row and the
    // one above pin the reverse.
    QTest::newRow("brackets not a class") << "[a].rtf"
                                          << "a.rtf" << false;
    QTest::newRow("accented letters without case") << "\u00e9T\u00c9.rtf"
                                                   << "\u00c9t\u00e9.RTF" << true;
}

void TestFileMask::matches()
{
    QFETCH(QString, mask);
    QFETCH(QString, name);
    QFETCH(bool, matches);
    QCOMPARE(maskMatches(mask, name), matches);
}

// A failed QVERIFY here records the failure but returns only from this helper, so the calling test
// goes on.
static void touch(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

void TestFileMask::listing_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("rtf, sorted without case") << "*.rtf" << QStringList{"A.RTF", "b.rtf", "c.rtf"};
    QTest::newRow("two patterns") << "*.rtf;*.doc" << QStringList{"A.RTF", "b.rtf", "c.rtf", "d.doc"};
    QTest::newRow("empty mask: every visible file")
        << "" << QStringList{"A.RTF", "b.rtf", "c.rtf", "d.doc", "notes.txt"};
    QTest::newRow("nothing matches") << "*.odt" << QStringList{};
}

void TestFileMask::listing()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, listed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // .hidden.rtf would fit *.rtf, so its absence from the expected lists shows that hidden files
    // are skipped.
    for (const char *name : {"b.rtf", "A.RTF", "c.rtf", "d.doc", "notes.txt", ".hidden.rtf"})
        touch(dir.filePath(QString::fromUtf8(name)));
    // The folder's own name fits *.rtf and so does the file inside it: neither may be listed, so
    // folders are left out and not entered.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.rtf")));
    touch(dir.filePath(QStringLiteral("folder.rtf/inner.rtf")));
    QCOMPARE(listFolder(dir.path(), mask).names, listed);
}

void TestFileMask::missingFolderRefused()
{
    QTemporaryDir dir;
    QVERIFY_THROWS_EXCEPTION(AppError, listFolder(dir.filePath(QStringLiteral("absent")), QStringLiteral("*.rtf")));
}

QTEST_GUILESS_MAIN(TestFileMask)
#include "test_filemask.moc"

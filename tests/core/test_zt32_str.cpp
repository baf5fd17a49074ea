/*
 * Tests the wildcard search STR_GetGeneriqued and the plain search STR_GetBetween. Each row from
 * generiqued_data() gives a text, a pattern holding the tag [*], the expected result and the
 * expected syntax flag, and generiqued() runs once per row. A search that fails is expected to
 * give an empty string, while a pattern with no tag, or with one left unclosed, is expected back
 * unchanged. Only the flag tells the unclosed case from the other.
 */
#include "replace/zt32_STR.h"

#include <QTest>

class TestStr : public QObject
{
    Q_OBJECT
private slots:
    void generiqued_data();
    void generiqued();
    void betweenWithoutInclude();
};

void TestStr::generiqued_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("syntaxError");
    QTest::newRow("middle found") << "le chat noir dort"
                                  << "le [*] noir"
                                  << "le chat noir" << false;
    QTest::newRow("no tag: unchanged") << "whatever"
                                       << "abc"
                                       << "abc" << false;
    QTest::newRow("words inside the tag ignored") << "abc"
                                                  << "a[*xyz]c"
                                                  << "abc" << false;
    QTest::newRow("missing ]") << "abc"
                               << "a[*b"
                               << "a[*b" << true;
    QTest::newRow("empty prefix") << "abc"
                                  << "[*]c"
                                  << "" << false;
    QTest::newRow("empty suffix") << "abc"
                                  << "a[*]"
                                  << "" << false;
    // Both ends are there but nothing lies between them: the middle needs at least one character.
    QTest::newRow("suffix right after prefix") << "ab"
                                               << "a[*]b"
                                               << "" << false;
    // The x at 0 is followed at once by y, and the search does not go on to the x at 3, where
    // "x2y" would fit.
    QTest::newRow("only the first prefix is tried") << "xy x2y"
                                                    << "x[*]y"
                                                    << "" << false;
    QTest::newRow("first occurrence") << "x1y x2y"
                                      << "x[*]y"
                                      << "x1y" << false;
    QTest::newRow("suffix only inside the prefix") << "ab"
                                                   << "ab[*]b"
                                                   << "" << false;
    // The suffix is everything after the first ], here "b[*]c", which "a1b2c" does not contain.
    QTest::newRow("second tag is literal") << "a1b2c"
                                           << "a[*]b[*]c"
                                           << "" << false;
    QTest::newRow("prefix case differs") << "ab"
                                         << "A[*]b"
                                         << "" << false;
    // The middle may hold one CR LF; two in a row, as in the next row, end the search with
    // nothing.
    QTest::newRow("middle spans one line break") << "a\r\nb"
                                                 << "a[*]b"
                                                 << "a\r\nb" << false;
    QTest::newRow("middle spans an empty line") << "a\r\n\r\nb"
                                                << "a[*]b"
                                                << "" << false;
    QTest::newRow("empty text") << ""
                                << "a[*]b"
                                << "" << false;
}

void TestStr::generiqued()
{
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(QString, result);
    QFETCH(bool, syntaxError);
    // Starts as the opposite of the expected value, so the check below passes only if the call
    // sets the flag in both cases.
    bool unclosedTag = !syntaxError;
    QCOMPARE(STR_GetGeneriqued(text, pattern, &unclosedTag), result);
    QCOMPARE(unclosedTag, syntaxError);
}

void TestStr::betweenWithoutInclude()
{
    // With false as the last argument the result leaves out both delimiters, hence "chat" alone.
    QCOMPARE(STR_GetBetween(QStringLiteral("le chat noir dort"), QStringLiteral("le "), QStringLiteral(" noir"), false),
             QStringLiteral("chat"));
    QCOMPARE(STR_GetBetween(QStringLiteral("ab"), QStringLiteral("a"), QStringLiteral("b"), false), QString());
}

QTEST_GUILESS_MAIN(TestStr)
#include "test_zt32_str.moc"

#include "CodeReplace.h"

#include <QTest>

class TestCodeReplace : public QObject
{
    Q_OBJECT
private slots:
    void replaceAll_data();
    void replaceAll();
};

void TestCodeReplace::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");
    QTest::newRow("every occurrence") << "a b a" << "a" << "x" << "x b x" << 2;
    QTest::newRow("case matters") << "A a" << "a" << "x" << "A x" << 1;
    QTest::newRow("no overlap") << "aaa" << "aa" << "b" << "ba" << 1;
    QTest::newRow("replacement not searched again") << "a b a" << "a" << "a a" << "a a b a a" << 2;
    QTest::newRow("empty search") << "abc" << "" << "x" << "abc" << 0;
    QTest::newRow("not found") << "abc" << "z" << "x" << "abc" << 0;
    QTest::newRow("line breaks") << "{\\par\r\n}" << "\\par\r\n" << "" << "{}" << 1;
    QTest::newRow("deletion to empty") << "aa" << "a" << "" << "" << 2;
}

void TestCodeReplace::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(int, count);
    int replaced = -1;
    QCOMPARE(replaceAllExact(text, search, replacement, &replaced), result);
    QCOMPARE(replaced, count);
}

QTEST_GUILESS_MAIN(TestCodeReplace)
#include "test_codereplace.moc"

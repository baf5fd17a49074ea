// Windows-1252 as the code view and the list files use it: one character per
// byte, every byte back as it was.
#include "rtf/CodePage.h"

#include <QTest>

class TestCodePage : public QObject
{
    Q_OBJECT

private slots:
    void everyByteComesBack();
    void characters_data();
    void characters();
    void characterWithoutByte();
};

void TestCodePage::everyByteComesBack()
{
    // The counter is an int because an 8-bit one would wrap before reaching 256, and the loop
    // would not end.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = CodePage::ansiToString(all);
    // Equal sizes mean that an index into the text is also an index into the bytes.
    QCOMPARE(text.size(), 256);
    QCOMPARE(CodePage::stringToAnsi(text), all);
    QVERIFY(CodePage::ansiCanEncode(text));
}

void TestCodePage::characters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("{\\rtf1}") << QStringLiteral("{\\rtf1}");
    QTest::newRow("latin letters") << QByteArray("\xe9\xe8\xe0") << QStringLiteral("éèà");
    QTest::newRow("euro and quotes") << QByteArray("\x80\x93\x94") << QStringLiteral("€“”");
    // Windows-1252 assigns no character to these five bytes, so each becomes the control character
    // of the same number: 0x81 gives U+0081 and goes back to 0x81.
    QTest::newRow("undefined bytes kept")
        << QByteArray("\x81\x8d\x8f\x90\x9d") << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
}

void TestCodePage::characters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(CodePage::ansiToString(bytes), text);
    QCOMPARE(CodePage::stringToAnsi(text), bytes);
}

void TestCodePage::characterWithoutByte()
{
    // A code above U+00FF can still have a byte: U+0153 is 0x9C.
    QVERIFY(CodePage::ansiCanEncode(QStringLiteral("\u0153")));
    QVERIFY(!CodePage::ansiCanEncode(QStringLiteral("\u4e2d")));
    // The result is an index: a is 0, b is 1, U+2116 is 2, and the later U+4E2D is not reported.
    QCOMPARE(CodePage::firstUnencodable(QStringLiteral("ab\u2116c\u4e2d")), 2);
    QCOMPARE(CodePage::firstUnencodable(QStringLiteral("\u00e9\u20ac")), -1);
    // A character without a byte still takes up one place, so its neighbours keep their positions.
    QCOMPARE(CodePage::stringToAnsi(QStringLiteral("a\u4e2db")).size(), 3);
    QCOMPARE(CodePage::stringToAnsi(QStringLiteral("a\u4e2db")).front(), 'a');
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "test_codepage.moc"

/*
 * Checks exact search and replace on code text, and the turning of that text into a file's bytes.
 * Each test function runs once per row of its data function, whose column names and types must
 * match what it fetches. The replacement rows compare the new text, the count and the place of
 * each replacement, so the three cannot drift apart. The byte rows expect either exact bytes or an
 * AppError whose message holds a given passage.
 */
#include "errors/AppError.h"
#include "files/CodeViewText.h"
#include "messages/Messages.h"
#include "replace/CodeReplace.h"

#include <QTest>

class TestCodeReplace : public QObject
{
    Q_OBJECT
private slots:
    void replaceAll_data();
    void replaceAll();
    void codeViewBytes_data();
    void codeViewBytes();
};

void TestCodeReplace::replaceAll_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("count");
    // Starts count in the finished text, not the original, so they include the growth or shrinkage
    // caused by earlier replacements.
    QTest::addColumn<QStringList>("spans"); // where each replacement stands in the result: "start+length:found"
    QTest::newRow("every occurrence") << "a b a"
                                      << "a"
                                      << "x"
                                      << "x b x" << 2 << QStringList{"0+1:a", "4+1:a"};
    QTest::newRow("case matters") << "A a"
                                  << "a"
                                  << "x"
                                  << "A x" << 1 << QStringList{"2+1:a"};
    // The match at 0 uses up two letters and the search goes on from 2, where a single a is too
    // short to match.
    QTest::newRow("no overlap") << "aaa"
                                << "aa"
                                << "b"
                                << "ba" << 1 << QStringList{"0+1:aa"};
    // The second a stood at 4 in the original; the first replacement added two characters, so it
    // now starts at 6.
    QTest::newRow("replacement not searched again") << "a b a"
                                                    << "a"
                                                    << "a a"
                                                    << "a a b a a" << 2 << QStringList{"0+3:a", "6+3:a"};
    // An empty search leaves the text alone and counts 0, although an empty string could be said
    // to match everywhere.
    QTest::newRow("empty search") << "abc"
                                  << ""
                                  << "x"
                                  << "abc" << 0 << QStringList();
    QTest::newRow("not found") << "abc"
                               << "z"
                               << "x"
                               << "abc" << 0 << QStringList();
    QTest::newRow("line breaks") << "{\\par\r\n}"
                                 << "\\par\r\n"
                                 << ""
                                 << "{}" << 1 << QStringList{"1+0:\\par\r\n"};
    // Both spans are 0+0, because the first deletion leaves nothing in front of the second.
    QTest::newRow("deletion to empty") << "aa"
                                       << "a"
                                       << ""
                                       << "" << 2 << QStringList{"0+0:a", "0+0:a"};
}

void TestCodeReplace::replaceAll()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(QString, result);
    QFETCH(int, count);
    QFETCH(QStringList, spans);
    // Starts at -1, a value no row expects, so the rows with 0 replacements pass only if the call
    // really sets the count.
    int replaced = -1;
    QList<ReplacedSpan> placed;
    QCOMPARE(replaceAllExact(text, search, replacement, &replaced, &placed), result);
    QCOMPARE(replaced, count);
    QStringList seen;
    for (const ReplacedSpan &span : placed)
        seen.append(QStringLiteral("%1+%2:%3").arg(span.start).arg(span.length).arg(span.found));
    QCOMPARE(seen, spans);
}

// The code view's text as a file's bytes: Windows-1252, every byte it can hold;
// a character it cannot hold refused with its line, never written as 0x1A or '?'.
void TestCodeReplace::codeViewBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refused"); // what the message must name; empty: written

    QTest::newRow("windows-1252 letters and signs")
        << QStringLiteral("{\\rtf1 \u00e9\u20ac\u0153}\r\n") << QByteArray("{\\rtf1 \xe9\x80\x9c}\r\n") << QString();
    QTest::newRow("undefined bytes as read") << QStringLiteral("\u0081\u009d") << QByteArray("\x81\x9d") << QString();
    QTest::newRow("numero sign on line 2")
        << QStringLiteral("{\\rtf1\r\nN\u2116 1}") << QByteArray()
        << Messages::unwritableCharacter(QStringLiteral("/mod\u00e8les/a.rtf"), QStringLiteral("\u2116"), 0x2116, 2);
    // The character is two UTF-16 units in the QString, yet the message must give the whole code
    // point, 0x1F600, and not one half of the pair.
    QTest::newRow("character outside the basic plane")
        << QStringLiteral("a\r\nb\r\n\U0001f600") << QByteArray()
        << Messages::unwritableCharacter(QStringLiteral("/mod\u00e8les/a.rtf"), QStringLiteral("\U0001f600"), 0x1f600,
                                         3);
    // Just a part of the message is given here, which is enough because the test looks for it
    // inside the full text.
    QTest::newRow("first of two") << QStringLiteral("\u4e2d\u2116") << QByteArray()
                                  << QStringLiteral("(U+4E2D) de la ligne 1");
}

void TestCodeReplace::codeViewBytes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refused);
    const QString file = QStringLiteral("/mod\u00e8les/a.rtf");
    try {
        // The leading :: is needed: inside the class the plain name means this test slot, which
        // takes no arguments.
        const QByteArray written = ::codeViewBytes(text, file);
        // Getting here means nothing was thrown, so a row that expects a refusal has to fail now,
        // before its empty bytes are compared.
        QVERIFY(refused.isEmpty());
        QCOMPARE(written, bytes);
    } catch (const AppError &error) {
        // An error in a row that expects bytes fails with the error's own text as the explanation.
        QVERIFY2(!refused.isEmpty(), qPrintable(error.message()));
        QVERIFY2(error.message().contains(refused), qPrintable(error.message()));
        QVERIFY(error.message().contains(QStringLiteral("a.rtf")));
    }
}

QTEST_GUILESS_MAIN(TestCodeReplace)
#include "test_codereplace.moc"

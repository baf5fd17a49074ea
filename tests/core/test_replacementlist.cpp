/*
 * Checks a list of "key=value" lines whose rows count from 1 and whose non-empty keys must differ
 * without regard to case. Most tests fill a list with replaceLines or appendLine, make an edit or
 * a lookup, then compare the lines, the lookup answers, the refusal message or the number of
 * changed signals. The long-list tests repeat this over thousands of rows, where lookups have to
 * stay right while rows move and keys change. The last tests cover the functions around the list:
 * the folding that must agree with key comparison, and the conversion between the "|" marker and
 * real line breaks.
 */
#include "ErrorText.h"
#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

// Qt Test runs the private slots as tests, except those ending in _data, which fill the table for
// the slot of the same name. That slot then runs once per table row and reads the columns by name
// with QFETCH, so a column renamed in one place must be renamed in the other. Each run builds its
// own list, so no test depends on another.
class TestReplacementList : public QObject
{
    Q_OBJECT
private slots:
    void emptyList();
    void keyAndValueOfLines_data();
    void keyAndValueOfLines();
    void appendKeyCheck_data();
    void appendKeyCheck();
    void lookups_data();
    void lookups();
    void setValueForKey_data();
    void setValueForKey();
    void setKeyOfRow_data();
    void setKeyOfRow();
    void rowEdits();
    void replaceLinesStopsAtRefusedKey();
    void longListFindsARepeatedKeyAtAnyDistance_data();
    void longListFindsARepeatedKeyAtAnyDistance();
    void longListLookupsFollowEveryEdit();
    void foldedKeysAgreeWithTheComparison();
    void lineBreakMarkers_data();
    void lineBreakMarkers();
    void listForm_data();
    void listForm();
};

// Row 1 of an empty list does not exist, yet reading its key gives an empty string and no error.
// Deleting a row that does not exist is refused instead, as rowEdits checks.
void TestReplacementList::emptyList()
{
    ReplacementList list;
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.listText(), QString());
    QCOMPARE(list.keyOfRow(1), QString());
    QCOMPARE(list.valueForKey(QString()), QString());
}

// The first "=" splits the line, so "a=b=c" has the key "a" and the value "b=c". Without any "="
// the whole line is the value and the key is empty.
void TestReplacementList::keyAndValueOfLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("pair") << "nom=prenom"
                          << "nom"
                          << "prenom";
    QTest::newRow("value with =") << "a=b=c"
                                  << "a"
                                  << "b=c";
    QTest::newRow("no =") << "abc"
                          << ""
                          << "abc";
    QTest::newRow("empty pair") << "="
                                << ""
                                << "";
    QTest::newRow("empty key") << "=x"
                               << ""
                               << "x";
}

void TestReplacementList::keyAndValueOfLines()
{
    QFETCH(QString, line);
    QFETCH(QString, key);
    QFETCH(QString, value);
    ReplacementList list;
    list.appendLine(line);
    QCOMPARE(list.keyOfRow(1), key);
    QCOMPARE(list.valueOfRow(1), value);
    // The text gives the line back as it was entered, so "abc" does not gain an "=", and the line
    // ends in CR LF.
    QCOMPARE(list.listText(), line + QLatin1String("\r\n"));
}

// An empty message means the line is accepted. Only non-empty keys have to be unique, which is why
// "abc" can be added twice: without "=" its key is empty.
void TestReplacementList::appendKeyCheck_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("same key, other case") << QStringList{"abc=y"} << "ABC=x" << Messages::keyExists("ABC");
    QTest::newRow("accented key, other case")
        << QStringList{"\u00e9t\u00e9=y"} << "\u00c9T\u00c9=x" << Messages::keyExists("\u00c9T\u00c9");
    QTest::newRow("empty keys may repeat") << QStringList{"=x"} << "=y"
                                           << "";
    QTest::newRow("line without = has an empty key") << QStringList{"abc"} << "abc"
                                                     << "";
    QTest::newRow("different keys") << QStringList{"a=1"} << "b=2"
                                    << "";
}

void TestReplacementList::appendKeyCheck()
{
    QFETCH(QStringList, before);
    QFETCH(QString, line);
    QFETCH(QString, message);
    ReplacementList list;
    list.replaceLines(before);
    QCOMPARE(errorTextOf([&] { list.appendLine(line); }), message);
    // A refused append must leave the list exactly as it was.
    QCOMPARE(list.lines(), message.isEmpty() ? before + QStringList{line} : before);
}

// Row 0 means not found, and the value is then empty. A line without "=" reads as having an empty
// key, but a lookup of the empty key passes over it: in "abc", "=z" the answer is row 2.
void TestReplacementList::lookups_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("row");
    QTest::newRow("without regard to case") << QStringList{"a=1", "Nom=2"} << "nOM"
                                            << "2" << 2;
    QTest::newRow("absent") << QStringList{"a=1"} << "b"
                            << "" << 0;
    QTest::newRow("empty key: first of them") << QStringList{"a=1", "=x", "=y"} << ""
                                              << "x" << 2;
    QTest::newRow("line without = never found") << QStringList{"abc", "=z"} << ""
                                                << "z" << 2;
    QTest::newRow("line without = not found by its text") << QStringList{"abc"} << "abc"
                                                          << "" << 0;
}

void TestReplacementList::lookups()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, row);
    ReplacementList list;
    list.replaceLines(lines);
    QCOMPARE(list.valueForKey(key), value);
    QCOMPARE(list.rowOfKey(key), row);
}

// The key decides first, the current row only after it. With "NOM" and current row 2, row 1 is
// rewritten because it holds "Nom", and it keeps its own spelling. Only when the key is absent
// does the current row count: a bare "=" there is filled, otherwise the pair goes to the end.
void TestReplacementList::setValueForKey_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("found: rewritten with its own key")
        << QStringList{"Nom=a", "x=y"} << "NOM" << 2 << QStringList{"Nom=v", "x=y"};
    QTest::newRow("current row empty pair is filled")
        << QStringList{"a=1", "="} << "b" << 2 << QStringList{"a=1", "b=v"};
    QTest::newRow("current row not empty: appended")
        << QStringList{"a=1", "c=2"} << "b" << 2 << QStringList{"a=1", "c=2", "b=v"};
    // Current row 1 does not exist in an empty list; the call must accept that and append.
    QTest::newRow("empty list: appended") << QStringList{} << "b" << 1 << QStringList{"b=v"};
    QTest::newRow("empty key finds the first empty-key line")
        << QStringList{"a=1", "=old"} << "" << 1 << QStringList{"a=1", "=v"};
}

void TestReplacementList::setValueForKey()
{
    QFETCH(QStringList, before);
    QFETCH(QString, key);
    QFETCH(int, currentRow);
    QFETCH(QStringList, after);
    ReplacementList list;
    list.replaceLines(before);
    // The spy starts after the list is filled, so it counts only the signal of the call under
    // test.
    QSignalSpy changed(&list, &ReplacementList::changed);
    list.setValueForKey(key, QStringLiteral("v"), currentRow);
    QCOMPARE(list.lines(), after);
    QCOMPARE(changed.size(), 1);
}

// The key is given to row 1 of "abc=1", "def=2". "ABC" passes because a row is not compared with
// itself, while "Def" meets row 2. A key with "=" is refused, since the line "a=b=1" would read
// back with the key "a".
void TestReplacementList::setKeyOfRow_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");
    QTest::newRow("own former key, other case") << "ABC"
                                                << "";
    QTest::newRow("another line's key") << "Def" << Messages::keyExists("Def");
    QTest::newRow("key with =") << "a=b" << Messages::KeyWithEqualSign;
    QTest::newRow("empty key") << ""
                               << "";
}

void TestReplacementList::setKeyOfRow()
{
    QFETCH(QString, key);
    QFETCH(QString, message);
    ReplacementList list;
    list.replaceLines({QStringLiteral("abc=1"), QStringLiteral("def=2")});
    QCOMPARE(errorTextOf([&] { list.setKeyOfRow(1, key); }), message);
    // Only the part before the first "=" changes, and after a refusal the row still reads "abc=1".
    QCOMPARE(list.line(1), message.isEmpty() ? key + QStringLiteral("=1") : QStringLiteral("abc=1"));
}

void TestReplacementList::rowEdits()
{
    ReplacementList list;
    QSignalSpy changed(&list, &ReplacementList::changed);
    list.appendLine(QStringLiteral("a=1"));
    // The new line takes the given row and pushes the old one down, so "a=1" is now row 2.
    list.insertLine(1, QStringLiteral("="));
    QCOMPARE(list.lines(), (QStringList{"=", "a=1"}));
    // A value may contain "=": the line becomes "=x=y", whose first "=" still ends the empty key.
    list.setValueOfRow(1, QStringLiteral("x=y"));
    QCOMPARE(list.line(1), QStringLiteral("=x=y"));
    QCOMPARE(errorTextOf([&] { list.insertLine(1, QStringLiteral("A=2")); }), Messages::keyExists("A"));
    list.deleteRow(1);
    QCOMPARE(list.lines(), QStringList{"a=1"});
    QVERIFY(!errorTextOf([&] { list.deleteRow(5); }).isEmpty());
    QCOMPARE(list.listText(), QStringLiteral("a=1\r\n"));
    list.clear();
    QCOMPARE(list.count(), 0);
    // Five edits went through: append, insert, set value, delete and clear. The refused insert and
    // the refused delete send no signal.
    QCOMPARE(changed.size(), 5);
}

// Replacing is not all or nothing. The old line is gone, the lines before the refused "A=3" stay,
// and "c=4" is not reached. The signal still comes once, so listeners learn of the shortened list.
void TestReplacementList::replaceLinesStopsAtRefusedKey()
{
    ReplacementList list;
    list.appendLine(QStringLiteral("old=1"));
    QSignalSpy changed(&list, &ReplacementList::changed);
    QCOMPARE(errorTextOf([&] { list.replaceLines({"a=1", "b=2", "A=3", "c=4"}); }), Messages::keyExists("A"));
    QCOMPARE(list.lines(), (QStringList{"a=1", "b=2"}));
    QCOMPARE(changed.size(), 1);
}

namespace {

// Keys of many shapes: accents, capitals, a character outside the basic plane.
QString longListKey(int i)
{
    static const QStringList stems{QStringLiteral("cl\u00e9"), QStringLiteral("\u00c9T\u00c9"), QStringLiteral("Nom"),
                                   QStringLiteral("\U00010400x")};
    // The number keeps the keys distinct while the four stems repeat: 2 gives "Nom2" and 6 gives
    // "Nom6".
    return stems.at(i % stems.size()) + QString::number(i);
}

// The entry for i stands on row i + 1 and has i as its value, so a test can work out both from the
// index.
QStringList longListLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(longListKey(i) + QLatin1Char('=') + QString::number(i));
    return lines;
}

} // namespace

void TestReplacementList::longListFindsARepeatedKeyAtAnyDistance_data()
{
    // An index counted from 0; the row expected in the list is one more.
    QTest::addColumn<int>("original");
    QTest::addColumn<QString>("repeated");
    const int rows = 20000;
    QTest::newRow("first key, last line, upper case") << 0 << longListKey(0).toUpper();
    QTest::newRow("accented key far back, lower case") << 1 << longListKey(1).toLower();
    QTest::newRow("middle key, same case") << rows / 2 << longListKey(rows / 2);
    // U+10428 is the small form of U+10400, so this repeats the key of index 3 with the case of
    // both letters swapped.
    QTest::newRow("outside the basic plane, other case") << 3 << QStringLiteral("\U00010428X3");
    QTest::newRow("the line just before") << rows - 1 << longListKey(rows - 1).toUpper();
}

// A list file that repeats a key loads up to the line before the repetition, wherever
// the first of the two lines is and whatever the case; an append is refused the same way.
void TestReplacementList::longListFindsARepeatedKeyAtAnyDistance()
{
    QFETCH(int, original);
    QFETCH(QString, repeated);
    const QStringList lines = longListLines(20000);
    ReplacementList list;
    QCOMPARE(errorTextOf([&] {
                 list.replaceLines(lines + QStringList{repeated + "=x", "apr\u00e8s=y"});
             }),
             Messages::keyExists(repeated));
    QCOMPARE(list.lines(), lines);
    QCOMPARE(errorTextOf([&] { list.appendLine(repeated + "=z"); }), Messages::keyExists(repeated));
    QCOMPARE(list.count(), lines.size());
    QCOMPARE(list.rowOfKey(repeated), original + 1);
    QCOMPARE(list.valueForKey(repeated), QString::number(original));
}

// Lookups and the key check after the edits that move rows, rewrite keys or give a
// line its "=": each answer is the one a scan of the lines gives.
void TestReplacementList::longListLookupsFollowEveryEdit()
{
    ReplacementList list;
    list.replaceLines(longListLines(5000)
                      + QStringList{QStringLiteral("sans signe"), QStringLiteral("="), QStringLiteral("=vide")});
    // Row 5001 has no "=" and is passed over, so the bare "=" on row 5002 holds the first empty
    // key.
    QCOMPARE(list.rowOfKey(QString()), 5002);

    // Every row moves down by one: the key of index 4999 goes from row 5000 to 5001.
    list.insertLine(1, QStringLiteral("premier=0"));
    QCOMPARE(list.rowOfKey(longListKey(4999).toUpper()), 5001);
    QCOMPARE(list.rowOfKey(QStringLiteral("PREMIER")), 1);
    // Row 2 now holds the key of index 0. Deleting it must free that key, or the append below
    // would be refused, and it moves the later rows back up.
    list.deleteRow(2);
    QCOMPARE(list.rowOfKey(longListKey(0)), 0);
    list.appendLine(longListKey(0).toUpper() + QStringLiteral("=revenu"));
    QCOMPARE(list.valueForKey(longListKey(0)), QStringLiteral("revenu"));

    // Row 2 held the key of index 1. The old key must stop being found as soon as the new one is.
    list.setKeyOfRow(2, QStringLiteral("renomm\u00e9"));
    QCOMPARE(list.rowOfKey(longListKey(1)), 0);
    QCOMPARE(list.rowOfKey(QStringLiteral("RENOMM\u00c9")), 2);
    QCOMPARE(errorTextOf([&] { list.setKeyOfRow(3, QStringLiteral("Renomm\u00e9")); }),
             Messages::keyExists(QStringLiteral("Renomm\u00e9")));
    list.setKeyOfRow(2, longListKey(1)); // its own row does not count
    QCOMPARE(list.rowOfKey(longListKey(1)), 2);

    // The blank current line takes the pair: the first empty key is now the next one.
    QCOMPARE(list.line(5002), QStringLiteral("="));
    list.setValueForKey(QStringLiteral("nouvelle"), QStringLiteral("v"), 5002);
    QCOMPARE(list.rowOfKey(QStringLiteral("NOUVELLE")), 5002);
    QCOMPARE(list.valueForKey(QString()), QStringLiteral("vide"));
    // The line without "=" gains one: it holds the first empty key now.
    QCOMPARE(list.line(5001), QStringLiteral("sans signe"));
    // Setting the value replaces the whole text "sans signe" and writes the line as "=rempli",
    // which puts it ahead of "=vide" on row 5003.
    list.setValueOfRow(5001, QStringLiteral("rempli"));
    QCOMPARE(list.rowOfKey(QString()), 5001);
    QCOMPARE(list.valueForKey(QString()), QStringLiteral("rempli"));
    // Clearing must also forget the keys, otherwise the append that follows would be refused as a
    // repetition.
    list.clear();
    QCOMPARE(list.rowOfKey(longListKey(3)), 0);
    list.appendLine(longListKey(3) + QStringLiteral("=seul"));
    QCOMPARE(list.rowOfKey(longListKey(3)), 1);
}

// The index finds two keys equal exactly when the comparison without regard to case
// does: every unit of the basic plane, sorted by that comparison, falls into runs of
// equal units that are the runs of equal folded forms.
void TestReplacementList::foldedKeysAgreeWithTheComparison()
{
    QList<QString> units;
    // The counter is wider than 16 bits because a char16_t would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (char32_t u = 0; u <= 0xFFFF; ++u)
        units.append(QString(QChar(char16_t(u))));
    std::stable_sort(units.begin(), units.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    QSet<QString> foldedSeen;
    for (qsizetype i = 0; i < units.size(); ++i) {
        // After the sort equal units are neighbours, so comparing each with the one before it is
        // enough to find where a run ends.
        const bool sameRun = i > 0 && keysEqual(units.at(i - 1), units.at(i));
        if (sameRun) {
            QCOMPARE(foldedKey(units.at(i)), foldedKey(units.at(i - 1)));
        } else {
            // A new run must bring a folded form not seen before; otherwise the index would take
            // two different keys for one. The message gives the failing unit in hexadecimal.
            QVERIFY2(!foldedSeen.contains(foldedKey(units.at(i))),
                     qPrintable(QString::number(units.at(i).at(0).unicode(), 16)));
            foldedSeen.insert(foldedKey(units.at(i)));
        }
    }
    // Outside the basic plane: a pair folds as one code point.
    const QString deseretCapital = QStringLiteral("\U00010400");
    // The two letters are the surrogate pairs D801 DC00 and D801 DC28. Folding each unit by itself
    // would leave them different, although the comparison finds them equal.
    const QString deseretSmall = QStringLiteral("\U00010428");
    QVERIFY(keysEqual(deseretCapital, deseretSmall));
    QCOMPARE(foldedKey(deseretCapital), foldedKey(deseretSmall));
    QVERIFY(!keysEqual(deseretCapital, QStringLiteral("\U00010401")));
    QVERIFY(foldedKey(deseretCapital) != foldedKey(QStringLiteral("\U00010401")));
}

// Each kind brings its own line break: CR for the text list, CR LF for the code list. A marker at
// the end becomes a break too.
void TestReplacementList::lineBreakMarkers_data()
{
    QTest::addColumn<QString>("listText");
    QTest::addColumn<QString>("textForm");
    QTest::addColumn<QString>("codeForm");
    QTest::newRow("inner marker") << "fin|d\u00e9but"
                                  << "fin\rd\u00e9but"
                                  << "fin\r\nd\u00e9but";
    QTest::newRow("trailing marker kept") << "a|"
                                          << "a\r"
                                          << "a\r\n";
    QTest::newRow("no marker") << "abc"
                               << "abc"
                               << "abc";
}

void TestReplacementList::lineBreakMarkers()
{
    QFETCH(QString, listText);
    QFETCH(QString, textForm);
    QFETCH(QString, codeForm);
    QCOMPARE(withLineBreaks(listText, textListKind().lineBreak), textForm);
    QCOMPARE(withLineBreaks(listText, codeListKind().lineBreak), codeForm);
}

// Each CR becomes "|" and one marker at the end is dropped, so "a\r\r" gives "a|". The way back is
// therefore not exact: "a|" becomes "a\r" for the text list, which returns as "a".
void TestReplacementList::listForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("listForm");
    QTest::newRow("one break") << "a\rb"
                               << "a|b";
    QTest::newRow("trailing break dropped") << "a\r"
                                            << "a";
    QTest::newRow("only one trailing marker dropped") << "a\r\r"
                                                      << "a|";
    QTest::newRow("LF stays") << "a\r\nb"
                              << "a|\nb";
    QTest::newRow("empty") << ""
                           << "";
}

void TestReplacementList::listForm()
{
    QFETCH(QString, text);
    QFETCH(QString, listForm);
    QCOMPARE(toListText(text), listForm);
}

// This main starts a QCoreApplication only, which is enough for strings and signals and needs no
// display.
QTEST_GUILESS_MAIN(TestReplacementList)
#include "test_replacementlist.moc"

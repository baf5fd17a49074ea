// Search in the two views: successive hits, the silent wrap, the warning, wildcards in the code view.
#include "TestSupport.h"
#include "messages/Messages.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "window/Unit1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// The window on the letter "ab ab", both occurrences of "ab" found one after the other
// in the formatted view.
TForm1 &openAfterTwoHits(WindowFixture &fixture)
{
    // The file must be on disk before open(), because the window then shows it without the test
    // selecting anything.
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("ab ab"));
    TForm1 &form = fixture.open();
    // Two clicks over "ab ab" select offset 0, then 3, so callers start with two characters
    // selected at 3 and the next search due to begin at 5.
    form.Edit_RTF_search->setText(QStringLiteral("ab"));
    form.BTN_RTF_SEARCH->click();
    form.BTN_RTF_SEARCH->click();
    return form;
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs a test slot once per row of the
// slot with the same name plus "_data", so renaming one of a pair breaks the link. Tests build
// their own WindowFixture, so no search position carries over from one row to the next. The usual
// path is: write a template, open the window, fill a search box, click, then compare message
// boxes, selection and searchPosition().
class SearchTest : public QObject
{
    Q_OBJECT

private slots:
    void textSearchSteps_data();
    void textSearchSteps();
    void canonicalEquivalents_data();
    void canonicalEquivalents();
    void codeSearchSteps_data();
    void codeSearchSteps();
    void notFoundKeepsTheSelection();
    void positionIsKeptPerView();
    void positionSurvivesLoadingAnotherFile();
    void patternWithoutClosingBracket_data();
    void patternWithoutClosingBracket();
    void enterRunsTheSearch_data();
    void enterRunsTheSearch();
};

// Successive clicks select these offsets; -1 stands for the warning, after which
// the position is back at 0.
void SearchTest::textSearchSteps_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QList<int>>("starts");

    // After the hit at 6 the position is 8, the end of the text, so the fourth click finds nothing
    // ahead and starts again at 0 without a message.
    QTest::newRow("three hits, then a silent wrap") << QByteArray("ab ab ab") << "ab" << QList<int>{0, 3, 6, 0};
    QTest::newRow("two hits alternate") << QByteArray("ab ab") << "ab" << QList<int>{0, 3, 0, 3};
    QTest::newRow("case is ignored") << QByteArray("ab ab") << "AB" << QList<int>{0, 3};
    // The first hit covers 0 to 2 and the next search begins at 2, where a single "a" is left. It
    // therefore wraps to 0 instead of selecting the overlapping pair at 1.
    QTest::newRow("no overlap: aa in aaa") << QByteArray("aaa") << "aa" << QList<int>{0, 0};
    QTest::newRow("inside a word") << QByteArray("nombre") << "omb" << QList<int>{1};
    // "le chat noir " takes 13 characters, so the bracketed text itself is selected at 13.
    // Resolved as a wildcard, the term would match elsewhere or not at all.
    QTest::newRow("wildcard is literal here") << QByteArray("le chat noir [*]") << "[*]" << QList<int>{13};
    QTest::newRow("across formatting") << QByteArray("ch{\\b er} client") << "cher" << QList<int>{0};
    QTest::newRow("nowhere") << QByteArray("ab ab") << "zz" << QList<int>{-1, -1};
    // An empty term counts as a miss, not as a hit of length 0.
    QTest::newRow("empty search box") << QByteArray("ab ab") << "" << QList<int>{-1};
}

void SearchTest::textSearchSteps()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, term);
    QFETCH(QList<int>, starts);

    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument(body));
    TForm1 &form = fixture.open();
    form.Edit_RTF_search->setText(term);
    for (int expected : starts) {
        // Emptied before each click, so that the comparison below sees the messages of this click
        // alone.
        fixture.boxes.clear();
        form.BTN_RTF_SEARCH->click();
        if (expected < 0) {
            QCOMPARE(fixture.boxes.texts(), QStringList{Messages::notFound(term)});
            QCOMPARE(fixture.boxes.shown.first().kind, MsgKind::Warning);
            QCOMPARE(form.RTF->searchPosition(), 0);
        } else {
            // This also covers the steps that wrap: going back to the top must not raise a box.
            QCOMPARE(fixture.boxes.texts(), QStringList());
            QCOMPARE(form.RTF->selStart(), expected);
            // The term's own length serves here because hits in these rows are as long as the
            // term; canonicalEquivalents() needs a separate length column.
            QCOMPARE(form.RTF->selLength(), term.size());
            QCOMPARE(form.RTF->selText().toLower(), term.toLower());
            QCOMPARE(form.RTF->searchPosition(), expected + term.size());
        }
    }
}

// A composed letter finds its decomposed form and the other way round; the
// selection and the next start cover the letters found, never half of one.
void SearchTest::canonicalEquivalents_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::newRow("composed term, decomposed text")
        << QByteArray("cafe\\u769? ici") << QStringLiteral("caf\u00e9") << 0 << 5;
    // The reverse case: the term has 5 characters, but the text holds the single letter \'e9, so 4
    // are selected.
    QTest::newRow("decomposed term, composed text")
        << QByteArray("caf\\'e9 ici") << QStringLiteral("cafe\u0301") << 0 << 4;
    // The "e" at 3 carries the accent at 4 and must be passed over; the space is at 5 and the
    // free-standing "e" at 6.
    QTest::newRow("never half a letter") << QByteArray("cafe\\u769? e") << QStringLiteral("e") << 6 << 1;
}

void SearchTest::canonicalEquivalents()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, term);
    QFETCH(int, start);
    QFETCH(int, length);

    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument(body));
    TForm1 &form = fixture.open();
    form.Edit_RTF_search->setText(term);
    form.BTN_RTF_SEARCH->click();
    QCOMPARE(fixture.boxes.texts(), QStringList());
    QCOMPARE(form.RTF->selStart(), start);
    QCOMPARE(form.RTF->selLength(), length);
    // The next start follows from the length found in the text, not from the term's length.
    QCOMPARE(form.RTF->searchPosition(), start + length);
}

void SearchTest::codeSearchSteps_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QList<int>>("starts");
    // A column of its own, since a resolved pattern differs in length from what it matches: "le
    // [*] noir" has 11 characters, "le chat noir" has 12.
    QTest::addColumn<int>("length");

    QTest::newRow("plain term") << QByteArray("ab ab ab") << "ab" << QList<int>{0, 3, 6, 0} << 2;
    QTest::newRow("wildcard resolved") << QByteArray("le chat noir") << "le [*] noir" << QList<int>{0} << 12;
    QTest::newRow("tag words ignored") << QByteArray("le chat noir") << "le [*mot] noir" << QList<int>{0} << 12;
    // A resolved term across a line break counts the break as one position.
    QTest::newRow("wildcard over CR LF") << QByteArray("ab\r\ncd x ab\r\ncd") << "b[*]c" << QList<int>{1, 9, 1} << 3;
    // The offsets equal those of the CR LF row: b at 1, the break at 2, c at 3, and the second b
    // at 9. Counting CR and LF separately would put that second hit at 10 with length 4.
    QTest::newRow("wildcard over LF") << QByteArray("ab\ncd x ab\ncd") << "b[*]c" << QList<int>{1, 9} << 3;
    QTest::newRow("wildcard unresolved") << QByteArray("le chat") << "x[*]y" << QList<int>{-1} << 0;
    QTest::newRow("nowhere") << QByteArray("le chat") << "chien" << QList<int>{-1} << 0;
}

void SearchTest::codeSearchSteps()
{
    QFETCH(QByteArray, source);
    QFETCH(QString, term);
    QFETCH(QList<int>, starts);
    QFETCH(int, length);

    WindowFixture fixture;
    // Written as it stands, without rtfDocument(), so that offsets in the code view can be counted
    // straight from the row's source.
    fixture.writeTemplate(QStringLiteral("a.rtf"), source);
    TForm1 &form = fixture.open();
    form.Edit_CODE_search->setText(term);
    for (int expected : starts) {
        fixture.boxes.clear();
        form.BTN_CODE_SEARCH->click();
        if (expected < 0) {
            // The warning quotes the term as typed, wildcard included.
            QCOMPARE(fixture.boxes.texts(), QStringList{Messages::notFound(term)});
            QCOMPARE(form.Memo1->searchPosition(), 0);
        } else {
            QCOMPARE(fixture.boxes.texts(), QStringList());
            QCOMPARE(form.Memo1->selStart(), expected);
            QCOMPARE(form.Memo1->selLength(), length);
            QCOMPARE(form.Memo1->searchPosition(), expected + length);
        }
    }
}

void SearchTest::notFoundKeepsTheSelection()
{
    WindowFixture fixture;
    TForm1 &form = openAfterTwoHits(fixture);
    form.Edit_RTF_search->setText(QStringLiteral("zz"));
    form.BTN_RTF_SEARCH->click();
    // The selection stays on the second hit while the search position returns to 0, so neither can
    // be derived from the other.
    QCOMPARE(form.RTF->selStart(), 3);
    QCOMPARE(form.RTF->selLength(), 2);
    QCOMPARE(form.RTF->searchPosition(), 0);
}

void SearchTest::positionIsKeptPerView()
{
    WindowFixture fixture;
    TForm1 &form = openAfterTwoHits(fixture);
    QCOMPARE(form.RTF->searchPosition(), 5);

    form.Edit_CODE_search->setText(QStringLiteral("ab"));
    form.BTN_CODE_SEARCH->click();
    // The code view shows the RTF source, where markup precedes the body, so the first offset is
    // looked up instead of written as 0.
    const int first = form.Memo1->text().indexOf(QLatin1String("ab"));
    QCOMPARE(form.Memo1->selStart(), first);
    QCOMPARE(form.Memo1->searchPosition(), first + 2);
    QCOMPARE(form.RTF->searchPosition(), 5);
}

void SearchTest::positionSurvivesLoadingAnotherFile()
{
    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("xxxxxxxxxxxxxxxx ab"));
    fixture.writeTemplate(QStringLiteral("b.rtf"), rtfDocument("ab ab"));
    TForm1 &form = fixture.open();
    form.Edit_RTF_search->setText(QStringLiteral("ab"));
    form.BTN_RTF_SEARCH->click();
    // Sixteen x and a blank put the hit at 17, and its end at 19.
    QCOMPARE(form.RTF->searchPosition(), 19);

    form.JvFileListBox1->setItemIndex(1);
    form.JvFileListBox1Change();
    QCOMPARE(form.RTF->searchPosition(), 19);
    // The new text "ab ab" has 5 characters, so the kept position 19 lies past its end; the search
    // has to wrap silently to 0.
    form.BTN_RTF_SEARCH->click();
    QCOMPARE(fixture.boxes.texts(), QStringList());
    QCOMPARE(form.RTF->selStart(), 0);
}

// The syntax box shows at each resolution: once for a hit, twice before the warning.
void SearchTest::patternWithoutClosingBracket_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QStringList>("kinds");

    // Without its "]" the pattern is searched literally and found at offset 2, after "x" and the
    // blank.
    QTest::newRow("found unchanged") << QByteArray("x a[*b") << QStringList{"syntax"};
    QTest::newRow("nowhere") << QByteArray("xyz") << QStringList{"syntax", "syntax", "warning"};
}

void SearchTest::patternWithoutClosingBracket()
{
    QFETCH(QByteArray, source);
    QFETCH(QStringList, kinds);

    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), source);
    TForm1 &form = fixture.open();
    const QString term = QStringLiteral("a[*b");
    form.Edit_CODE_search->setText(term);
    form.BTN_CODE_SEARCH->click();

    // A failed QCOMPARE leaves the function, so the at(i) calls below stay within range.
    QCOMPARE(fixture.boxes.shown.size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i) {
        const QString text = fixture.boxes.shown.at(i).text;
        if (kinds.at(i) == QLatin1String("syntax")) {
            QCOMPARE(text, Messages::wildcardSyntaxError(term));
            QCOMPARE(fixture.boxes.shown.at(i).kind, MsgKind::Plain);
        } else {
            QCOMPARE(text, Messages::notFound(term));
        }
    }
    if (kinds.size() == 1)
        QCOMPARE(form.Memo1->selStart(), 2);
}

void SearchTest::enterRunsTheSearch_data()
{
    QTest::addColumn<bool>("codeView");
    QTest::newRow("formatted view") << false;
    QTest::newRow("code view") << true;
}

void SearchTest::enterRunsTheSearch()
{
    QFETCH(bool, codeView);

    WindowFixture fixture;
    fixture.writeTemplate(QStringLiteral("a.rtf"), rtfDocument("ab ab"));
    TForm1 &form = fixture.open();
    QLineEdit *box = codeView ? form.Edit_CODE_search : form.Edit_RTF_search;
    TJvRichEdit *view = codeView ? form.Memo1 : form.RTF;
    const int second = codeView ? int(form.Memo1->text().lastIndexOf(QLatin1String("ab"))) : 3;
    box->setText(QStringLiteral("ab"));
    // Return and the keypad's Enter are separate key codes. If one of them did nothing, or
    // searched twice, the selection would end on the first hit instead of the second.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(view->selStart(), second);
    QCOMPARE(view->selLength(), 2);

    box->clear();
    QTest::keyClick(box, Qt::Key_Return);
    // The boxes were not cleared since opening, so this single warning also shows that the two
    // earlier searches were silent.
    QCOMPARE(fixture.boxes.texts(), QStringList{Messages::notFound(QString())});
}

QTEST_MAIN(SearchTest)
#include "test_search.moc"

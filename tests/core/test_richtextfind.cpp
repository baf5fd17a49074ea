#include "RichTextFind.h"

#include <QImage>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

Q_DECLARE_METATYPE(FindOptions)

// Paragraphs, a 2 x 2 table with text in two cells, a picture and a paragraph after it.
static void buildLetter(QTextDocument &doc)
{
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Cher client,"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("nombre nom fin"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("d\u00e9but de la stra\u00dfe"));
    QTextTable *table = cursor.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("ab"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cd"));
    cursor.movePosition(QTextCursor::End);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("tolvan:img")), QImage(2, 2, QImage::Format_RGB32));
    cursor.insertImage(QStringLiteral("tolvan:img"));
    cursor.insertText(QStringLiteral(" apr\u00e8s"));
}

// Where Qt's own find, which stays inside one block, puts a single-block term.
static int qtFind(const QTextDocument &doc, const QString &term)
{
    return doc.find(term).selectionStart();
}

// The expected answer computed the plain way, from the text as find sees it.
static int reference(const QTextDocument &doc, const QString &term, int start, int range)
{
    if (term.isEmpty())
        return -1;
    const QString text = documentTextCR(doc).toCaseFolded();
    const qsizetype at = text.indexOf(term.toCaseFolded(), start);
    return at >= 0 && at <= qint64(start) + range ? int(at) : -1;
}

class TestRichTextFind : public QObject
{
    Q_OBJECT
private slots:
    void positionsAreCursorPositions();
    void find_data();
    void find();
    void selectionWithBreaks();
    void followsEditsFromEveryStart();
    void replaceLoopEnds();
};

void TestRichTextFind::positionsAreCursorPositions()
{
    QTextDocument doc;
    buildLetter(doc);
    const QString text = documentTextCR(doc);
    QCOMPARE(text.size(), doc.characterCount() - 1);
    for (const QString &term : {QStringLiteral("client"), QStringLiteral("fin"), QStringLiteral("ab"),
                                QStringLiteral("cd"), QStringLiteral("apr\u00e8s")})
        QCOMPARE(FindText(doc, term, 0, text.size()), qtFind(doc, term));
    QTextCursor cursor(&doc);
    const int picture = int(text.indexOf(QChar::ObjectReplacementCharacter));
    cursor.setPosition(picture + 1);
    QVERIFY(cursor.charFormat().isImageFormat());
}

void TestRichTextFind::find_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("range");
    QTest::addColumn<FindOptions>("options");
    QTest::addColumn<QString>("expectedAfter"); // the text that begins at the match; empty: not found
    const FindOptions none;
    const FindOptions whole = FindOption::WholeWord;
    QTest::newRow("plain") << "client" << 0 << 1000 << none << "client,";
    QTest::newRow("case ignored") << "CLIENT" << 0 << 1000 << none << "client,";
    QTest::newRow("across a paragraph break") << "fin\rD\u00c9BUT" << 0 << 1000 << none << "fin\rd\u00e9but";
    QTest::newRow("across table cells") << "ab\r\r\rcd" << 0 << 1000 << none << "ab\r\r\rcd";
    QTest::newRow("part of a word") << "nom" << 0 << 1000 << none << "nombre";
    QTest::newRow("whole word") << "nom" << 0 << 1000 << whole << "nom fin";
    QTest::newRow("whole word at a break") << "fin" << 0 << 1000 << whole << "fin\r";
    QTest::newRow("whole word ending with a break") << "ab\r" << 0 << 1000 << whole << "ab\r\r";
    QTest::newRow("whole word ending with a break, letter after") << "fin\r" << 0 << 1000 << whole << "";
    QTest::newRow("whole word inside a longer one") << "omb" << 0 << 1000 << whole << "";
    QTest::newRow("from a later start") << "n" << 21 << 1000 << none << "n\r";
    QTest::newRow("one-to-one folding: \u00df is not SS") << "STRASSE" << 0 << 1000 << none << "";
    QTest::newRow("\u00df folds to itself") << "STRA\u00dfE" << 0 << 1000 << none << "stra\u00dfe";
    QTest::newRow("empty term") << "" << 0 << 1000 << none << "";
    QTest::newRow("absent") << "madame" << 0 << 1000 << none << "";
    QTest::newRow("start beyond the text") << "a" << 5000 << 1000 << none << "";
    QTest::newRow("negative range") << "client" << 0 << -1 << none << "";
}

void TestRichTextFind::find()
{
    QFETCH(QString, term);
    QFETCH(int, start);
    QFETCH(int, range);
    QFETCH(FindOptions, options);
    QFETCH(QString, expectedAfter);
    QTextDocument doc;
    buildLetter(doc);
    const int found = FindText(doc, term, start, range, options);
    if (expectedAfter.isEmpty()) {
        QCOMPARE(found, -1);
        return;
    }
    QVERIFY(found >= start);
    QCOMPARE(documentTextCR(doc).mid(found, expectedAfter.size()), expectedAfter);
}

void TestRichTextFind::selectionWithBreaks()
{
    QTextDocument doc;
    buildLetter(doc);
    QTextCursor cursor(&doc);
    const int from = FindText(doc, QStringLiteral("fin"), 0, 1000);
    cursor.setPosition(from);
    cursor.setPosition(from + 9, QTextCursor::KeepAnchor);
    QCOMPARE(selectedTextCR(cursor), QStringLiteral("fin\rd\u00e9but"));
    // A match's range: the start offset itself and start + range both count.
    const int client = qtFind(doc, QStringLiteral("client"));
    QCOMPARE(FindText(doc, QStringLiteral("client"), client, 0), client);
    QCOMPARE(FindText(doc, QStringLiteral("client"), 0, client), client);
    QCOMPARE(FindText(doc, QStringLiteral("client"), 0, client - 1), -1);
}

// Edits of every kind, also inside an edit block, and every start offset: the
// answer is always that of a plain search over the current text.
void TestRichTextFind::followsEditsFromEveryStart()
{
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    buildLetter(doc);
    const QStringList terms{QStringLiteral("client"), QStringLiteral("fin\rd"), QStringLiteral("xy"),
                            QStringLiteral("cd"), QStringLiteral("\r\r"), QStringLiteral("e"),
                            QStringLiteral("\r\r\rcd\r")};
    auto checkAll = [&] {
        const int length = doc.characterCount();
        for (const QString &term : terms) {
            for (int start = 0; start <= length; ++start) {
                QCOMPARE(FindText(doc, term, start, 100000), reference(doc, term, start, 100000));
                QCOMPARE(FindText(doc, term, start, 3), reference(doc, term, start, 3));
            }
        }
    };
    checkAll();

    QTextCursor cursor(&doc);
    cursor.setPosition(qtFind(doc, QStringLiteral("client")));
    cursor.setPosition(cursor.position() + 6, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("xy"));
    checkAll();

    cursor.setPosition(0);
    cursor.insertText(QStringLiteral("Madame,\rMonsieur "));
    checkAll();

    // Find in the middle of an edit block, then more edits in that block.
    cursor.beginEditBlock();
    cursor.setPosition(qtFind(doc, QStringLiteral("cd")));
    cursor.insertText(QStringLiteral("zz"));
    checkAll();
    cursor.setPosition(1);
    cursor.deleteChar();
    cursor.insertText(QStringLiteral("AB"));
    cursor.endEditBlock();
    checkAll();

    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    checkAll();
    doc.setPlainText(QStringLiteral("client\nfin\nd xy"));
    checkAll();
}

// The replacement loop of the formatted view: find, select, replace, find
// again behind the replacement. It must end even when the replacement holds
// the term.
void TestRichTextFind::replaceLoopEnds()
{
    QTextDocument doc;
    doc.documentLayout();
    QTextCursor(&doc).insertText(QStringLiteral("a b a"));
    const int range = doc.characterCount();
    QTextCursor cursor(&doc);
    int found = FindText(doc, QStringLiteral("a"), 0, range, FindOption::WholeWord);
    int replaced = 0;
    while (found >= 0 && replaced < 10) {
        cursor.setPosition(found);
        cursor.setPosition(found + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("a a"));
        ++replaced;
        found = FindText(doc, QStringLiteral("a"), found + 3, range, FindOption::WholeWord);
    }
    QCOMPARE(replaced, 2);
    QCOMPARE(doc.toPlainText(), QStringLiteral("a a b a a"));
}

QTEST_MAIN(TestRichTextFind)
#include "test_richtextfind.moc"

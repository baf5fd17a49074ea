/*
 * Checks findMatch, containsMatch, documentTextCR and selectedTextCR against small documents built
 * by hand, from plain text or from RTF source. The flat text of documentTextCR, in which breaks
 * read as \r, shares its offsets with QTextCursor, so a match can be compared as text and also
 * used to place a cursor. A slot with a _data partner runs once per row: it builds a new document,
 * searches it and compares the result with the row, where -1 means not found. The other slots take
 * their answers from fixed values, from Qt's own find or from a plain search in reference(). No
 * document is shared between slots or rows, so they can run in any order.
 */
#include "replace/RichTextFind.h"
#include "rtf/RichTextFile.h"

#include <QImage>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

// Lets a QVariant hold FindOptions, which addColumn and QFETCH need for the options column.
Q_DECLARE_METATYPE(FindOptions)

// Paragraphs, a 2 x 2 table with text in two cells, a picture and a paragraph after it.
static void buildLetter(QTextDocument &doc)
{
    // The offsets that follow from these insertions are relied on further down: the first
    // paragraph fills 0 to 11 with its break at 12, "nombre" begins at 13, "nom" at 20 and "fin"
    // at 24. A change of wording here can therefore break rows that pass a numeric start.
    QTextCursor cursor(&doc);
    cursor.insertText(QStringLiteral("Cher client,"));
    cursor.insertBlock();
    // "nom" is both the start of "nombre" and a word of its own, so a plain search and a
    // whole-word search must give different positions.
    cursor.insertText(QStringLiteral("nombre nom fin"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("d\u00e9but de la stra\u00dfe"));
    // Cells (0, 1) and (1, 0) stay empty. Going from "ab" to "cd" thus enters three cells, which
    // shows in the flat text as "ab\r\r\rcd".
    QTextTable *table = cursor.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("ab"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cd"));
    // insertTable leaves the cursor in the first cell; without this move the picture and the last
    // words would land inside the table.
    cursor.movePosition(QTextCursor::End);
    // The picture is registered under its name before it is inserted, so the document can resolve
    // the name from its own resources.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("tolvan:img")),
                    QImage(2, 2, QImage::Format_RGB32));
    cursor.insertImage(QStringLiteral("tolvan:img"));
    cursor.insertText(QStringLiteral(" apr\u00e8s"));
}

// Where Qt's own find, which stays inside one block, puts a single-block term.
static int qtFind(const QTextDocument &doc, const QString &term)
{
    // The search begins at the top of the document and ignores case, Qt's default, so the result
    // is the first occurrence. A term with a break in it cannot be looked up this way.
    return doc.find(term).selectionStart();
}

// The expected answer computed the plain way, from the text as find sees it.
static int reference(const QTextDocument &doc, const QString &term, int start, int range)
{
    // indexOf would report an empty term as present at start, whereas findMatch is expected to
    // answer -1.
    if (term.isEmpty())
        return -1;
    // The offset found in the folded text is used as an offset in the document, which holds only
    // as long as folding keeps the length of the text. Marks and composed letters get no special
    // treatment here, so this can stand in for findMatch only with texts and terms that do not
    // depend on them.
    const QString text = documentTextCR(doc).toCaseFolded();
    const qsizetype at = text.indexOf(term.toCaseFolded(), start);
    // The range limits where a match may begin, not where it ends, and its upper end is included.
    // The sum is taken in 64 bits so that a large start plus range cannot overflow.
    return at >= 0 && at <= qint64(start) + range ? int(at) : -1;
}

// Qt Test runs the private slots and pairs them by name: a slot ending in _data fills the table
// for the slot without that ending. Renaming one of a pair means renaming the other, or its QFETCH
// calls find no data.
class TestRichTextFind : public QObject
{
    Q_OBJECT
private slots:
    void positionsAreCursorPositions();
    void find_data();
    void find();
    void wordRule_data();
    void wordRule();
    void oneFlow_data();
    void oneFlow();
    void storyEdges_data();
    void storyEdges();
    void selectionWithBreaks();
    void followsEditsFromEveryStart();
    void replaceLoopEnds();
    void longParagraph_data();
    void longParagraph();
};

void TestRichTextFind::positionsAreCursorPositions()
{
    QTextDocument doc;
    buildLetter(doc);
    const QString text = documentTextCR(doc);
    // characterCount also counts the separator that closes the last paragraph, which the flat text
    // leaves out. Any other difference would mean that offsets and cursor positions drift apart.
    QCOMPARE(text.size(), doc.characterCount() - 1);
    // The terms lie before, inside and after the table and behind the picture, so a miscounted
    // cell edge or picture would shift at least one of them.
    for (const QString &term : {QStringLiteral("client"), QStringLiteral("fin"), QStringLiteral("ab"),
                                QStringLiteral("cd"), QStringLiteral("apr\u00e8s")})
        QCOMPARE(findMatch(doc, term, 0, text.size()).start, qtFind(doc, term));
    QTextCursor cursor(&doc);
    const int picture = int(text.indexOf(QChar::ObjectReplacementCharacter));
    // charFormat describes the character before the cursor, hence the position one past the
    // picture.
    cursor.setPosition(picture + 1);
    QVERIFY(cursor.charFormat().isImageFormat());
}

void TestRichTextFind::find_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("range");
    QTest::addColumn<FindOptions>("options");
    // The expected text is often longer than the term, to tell occurrences apart: "nombre" and
    // "nom fin" both begin with "nom", but only one of them is the whole word.
    QTest::addColumn<QString>("expectedAfter"); // the text that begins at the match; empty: not found
    const FindOptions none;
    const FindOptions whole = FindOption::WholeWord;
    QTest::newRow("plain") << "client" << 0 << 1000 << none << "client,";
    QTest::newRow("case ignored") << "CLIENT" << 0 << 1000 << none << "client,";
    QTest::newRow("across a paragraph break") << "fin\rD\u00c9BUT" << 0 << 1000 << none << "fin\rd\u00e9but";
    // Without options a match may run over cell edges; the OneFlow rows further down expect the
    // opposite.
    QTest::newRow("across table cells") << "ab\r\r\rcd" << 0 << 1000 << none << "ab\r\r\rcd";
    QTest::newRow("part of a word") << "nom" << 0 << 1000 << none << "nombre";
    QTest::newRow("whole word") << "nom" << 0 << 1000 << whole << "nom fin";
    QTest::newRow("whole word at a break") << "fin" << 0 << 1000 << whole << "fin\r";
    // The key's last character is a break, not a word character, so no boundary is asked for at
    // that end. The same holds for "fin\r" in the next row, although a letter follows it.
    QTest::newRow("whole word ending with a break") << "ab\r" << 0 << 1000 << whole << "ab\r\r";
    QTest::newRow("key ending with a break, letter after") << "fin\r" << 0 << 1000 << whole << "fin\rd";
    QTest::newRow("whole word inside a longer one") << "omb" << 0 << 1000 << whole << "";
    // Offset 21 is just past the "n" of "nom" at 20, so the next one is the last letter of "fin"
    // at 26, followed by the break at 27.
    QTest::newRow("from a later start") << "n" << 21 << 1000 << none << "n\r";
    QTest::newRow("one-to-one folding: \u00df is not SS") << "STRASSE" << 0 << 1000 << none << "";
    QTest::newRow("\u00df folds to itself") << "STRA\u00dfE" << 0 << 1000 << none << "stra\u00dfe";
    QTest::newRow("empty term") << "" << 0 << 1000 << none << "";
    QTest::newRow("absent") << "madame" << 0 << 1000 << none << "";
    QTest::newRow("start beyond the text") << "a" << 5000 << 1000 << none << "";
    // With a range of -1 even the start offset itself lies outside the permitted starts, so
    // nothing can match.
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
    const int found = findMatch(doc, term, start, range, options).start;
    if (expectedAfter.isEmpty()) {
        QCOMPARE(found, -1);
        return;
    }
    // Rules out -1 as well as a match before the requested start, which the text comparison alone
    // would not show clearly.
    QVERIFY(found >= start);
    QCOMPARE(documentTextCR(doc).mid(found, expectedAfter.size()), expectedAfter);
}

// The replacement's word rule: a boundary only at an edge of the key whose
// character is a word character; case and canonical equivalence ignored.
void TestRichTextFind::wordRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<FindOptions>("options");
    QTest::addColumn<int>("at");     // -1: not found
    // The length is counted in the document's text, not in the key, since the two differ when one
    // is composed and the other is not. It is ignored when nothing is expected.
    QTest::addColumn<int>("length"); // of the occurrence in the text
    const FindOptions whole = FindOption::WholeWord;
    const FindOptions none;

    // Too loose before: an occurrence inside a longer word.
    QTest::newRow("underscore after") << "NOM_CLIENT"
                                      << "NOM" << whole << -1 << 0;
    QTest::newRow("underscore before") << "name_of_payment"
                                       << "payment" << whole << -1 << 0;
    QTest::newRow("soft hyphen after") << "nom\u00adbre"
                                       << "nom" << whole << -1 << 0;
    // The key is only the base letter of a letter with its accent. The accent belongs to that
    // letter, so the key's end is no boundary.
    QTest::newRow("combining accent after") << "e\u0301t\u00e9"
                                            << "e" << whole << -1 << 0;
    QTest::newRow("combining accent of the letter before") << "e\u0301nom"
                                                           << "nom" << whole << -1 << 0;
    QTest::newRow("zero-width joiner after") << "a\u200db"
                                             << "a" << whole << -1 << 0;
    QTest::newRow("zero-width non-joiner before") << "a\u200cb"
                                                  << "b" << whole << -1 << 0;
    QTest::newRow("digit after") << "x12 y"
                                 << "x1" << whole << -1 << 0;
    // The letter before the key takes two code units. A check of the single unit before "nom"
    // would see only half of it and could miss that it is a letter.
    QTest::newRow("letter outside the basic plane before") << "\U0001d400nom"
                                                           << "nom" << whole << -1 << 0;
    QTest::newRow("key ending with a mark, letter after") << "cafe\u0301s"
                                                          << "cafe\u0301" << whole << -1 << 0;
    // Too strict before: an edge of the key that is no word character needs no boundary.
    QTest::newRow("apostrophe at the end") << "de l'\u00e9cole"
                                           << "l'" << whole << 3 << 2;
    QTest::newRow("blank at the end") << "M. Dupont"
                                      << "M. " << whole << 0 << 3;
    // setPlainText turns the \n into a paragraph break, which the key writes as \r. The match
    // covers the break too: three letters and one break give the length 4.
    QTest::newRow("break at the end") << "la fin\nd\u00e9but"
                                      << "fin\r" << whole << 3 << 4;
    QTest::newRow("the text list's initial pair") << "prix #\u00a3"
                                                  << " #\u00a3" << whole << 4 << 3;
    QTest::newRow("punctuation alone inside a word") << "aujourd'hui"
                                                     << "'" << whole << 7 << 1;
    // Each edge is judged by itself. The dot needs no boundary, so the "x" before it is accepted,
    // while the final "t" needs one and has the end of the text. In the next row an "s" follows
    // that "t" and the match fails.
    QTest::newRow("punctuation first, word last") << "x.net"
                                                  << ".net" << whole << 1 << 4;
    QTest::newRow("punctuation first, word last, letter after") << "x.nets"
                                                                << ".net" << whole << -1 << 0;
    // Whole words still found.
    QTest::newRow("between punctuation") << "(nom)"
                                         << "nom" << whole << 1 << 3;
    QTest::newRow("case ignored") << "Cher CLIENT,"
                                  << "client" << whole << 5 << 6;
    // The key has four characters and the occurrence five, because the accent is a character of
    // its own in the text. A caller that selected the key's length would leave the accent behind;
    // the row after it has the sizes the other way round.
    QTest::newRow("composed key, decomposed text") << "le cafe\u0301 noir"
                                                   << "caf\u00e9" << whole << 3 << 5;
    QTest::newRow("decomposed key, composed text") << "le caf\u00e9 noir"
                                                   << "cafe\u0301" << whole << 3 << 4;
    QTest::newRow("case and composition at once") << "\u00c9COLE"
                                                  << "e\u0301cole" << whole << 0 << 5;
    // The two marks attach at different places on the letter, so their order carries no meaning
    // and both spellings are canonically equivalent.
    QTest::newRow("marks in either order") << "a\u0323\u0301"
                                           << "a\u0301\u0323" << whole << 0 << 3;
    QTest::newRow("no locale folding: dotless i") << "\u0131l"
                                                  << "il" << whole << -1 << 0;
    // The search finds parts of words, but never parts of a letter with its marks.
    QTest::newRow("search: part of a word") << "nombre"
                                            << "omb" << none << 1 << 3;
    // Even without WholeWord a match must end where a letter with its marks ends, so a bare "e" is
    // not found in an accented one.
    QTest::newRow("search: not half a letter") << "e\u0301"
                                               << "e" << none << -1 << 0;
    QTest::newRow("search: composed key, decomposed text") << "cafe\u0301"
                                                           << "\u00e9" << none << 3 << 2;
}

void TestRichTextFind::wordRule()
{
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(FindOptions, options);
    QFETCH(int, at);
    QFETCH(int, length);
    QTextDocument doc;
    doc.setPlainText(text);
    // The range of 1000 is larger than any text in the rows, so only the word and letter rules can
    // reject a match.
    const TextMatch match = findMatch(doc, term, 0, 1000, options);
    QCOMPARE(match.start, at);
    if (at >= 0)
        QCOMPARE(match.length, length);
}

// Adds the header and a one-font table, so that the rows hold only the source that matters to
// them.
static QByteArray rtfBody(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + body + "}";
}

// A match stays inside one text flow: paragraphs of the body or of one cell,
// never a cell, row or table edge, a field result's edge, a footnote anchor or
// a paragraph break that holds kept source. Whole words, as the replacement finds.
void TestRichTextFind::oneFlow_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("found"); // the text at the match; empty: not found

    // The second cell of the first row has two paragraphs. That gives a break inside a cell, which
    // a match may cross, next to cell, row and table edges, which it may not, although the keys
    // write both kinds as \r.
    const QByteArray table =
        "\\pard Avant client B\\par\\trowd\\cellx2000\\cellx4000"
        "\\pard\\intbl Nom :\\cell Dupont\\par Cher\\cell\\row"
        "\\trowd\\cellx2000\\cellx4000\\pard\\intbl client\\cell fin\\cell\\row\\pard Apr\\'e8s\\par";
    QTest::newRow("label cell into the next cell") << table << "Nom :\r"
                                                   << "";
    QTest::newRow("body into a table") << table << "client B\rNom"
                                       << "";
    QTest::newRow("one cell into a cell of the next row") << table << "Cher\rclient"
                                                          << "";
    QTest::newRow("last cell into the body") << table << "fin\rApr\u00e8s"
                                             << "";
    QTest::newRow("paragraphs of one cell") << table << "Dupont\rCher"
                                            << "Dupont\rCher";
    QTest::newRow("whole cell text") << table << "Nom :"
                                     << "Nom :";

    const QByteArray field = "\\pard Avant {\\field{\\*\\fldinst MERGEFIELD nom}{\\fldrslt Jean Dupont}} fin\\par";
    QTest::newRow("wholly inside a field result") << field << "Dupont"
                                                  << "Dupont";
    QTest::newRow("a whole field result") << field << "Jean Dupont"
                                          << "Jean Dupont";
    QTest::newRow("from before a field into its result") << field << "Avant Jean"
                                                         << "";
    QTest::newRow("from a field result out of it") << field << "Dupont fin"
                                                   << "";
    QTest::newRow("field instruction never searched") << field << "MERGEFIELD"
                                                      << "";
    // The break comes after the closing brace of the field, so "fin" lies in the result and the
    // break outside it. In the next source \par stands inside the result, and a match may cross
    // it.
    const QByteArray fieldEndsParagraph =
        "\\pard {\\field{\\*\\fldinst MERGEFIELD nom}{\\fldrslt fin}}\\par\\pard d\\'e9but\\par";
    QTest::newRow("from a field result over the break after it") << fieldEndsParagraph << "fin\r"
                                                                 << "";
    const QByteArray twoParagraphField = "\\pard {\\field{\\*\\fldinst QUOTE}{\\fldrslt un\\par deux}} trois\\par";
    QTest::newRow("a field result's own paragraph break") << twoParagraphField << "un\rdeux"
                                                          << "un\rdeux";
    QTest::newRow("out of a field result of two paragraphs") << twoParagraphField << "deux trois"
                                                             << "";
    // The key reads straight through as "x inner", but its middle part "in" is the result of the
    // inner field, so the match would cross that result's edges twice.
    const QByteArray nested = "\\pard {\\field{\\*\\fldinst REF a}{\\fldrslt x {\\field{\\*\\fldinst REF b}"
                              "{\\fldrslt in}}ner}}\\par";
    QTest::newRow("over a nested field's result") << nested << "x inner"
                                                  << "";

    QTest::newRow("over a footnote anchor") << QByteArray("\\pard cli{\\footnote\\pard note}ent\\par") << "client"
                                            << "";
    QTest::newRow("footnote text found in its note")
        << QByteArray("\\pard client{\\footnote\\pard note\\par une}\\par") << "note\rune"
        << "note\rune";
    QTest::newRow("from the body into a note")
        << QByteArray("\\pard client{\\footnote\\pard note}\\par") << "client\rnote"
        << "";
    const QByteArray stories = "{\\header \\pard en-t\\'eate\\par}{\\footer \\pard pied\\par}\\pard corps\\par";
    QTest::newRow("from a header into the body") << stories << "en-t\u00eate\rcorps"
                                                 << "";
    QTest::newRow("from the body into a footer") << stories << "corps\rpied"
                                                 << "";
    QTest::newRow("wholly inside a footer") << stories << "pied"
                                            << "pied";
    // Unlike a footnote anchor, a comment anchor does not interrupt the flow, and it adds no
    // character to the matched text: the expected string is the plain word. Bookmarks in the
    // following rows behave alike.
    QTest::newRow("over a comment anchor")
        << QByteArray("\\pard super{\\*\\atrfstart 1}cali{\\*\\atrfend 1}fragile\\par") << "supercalifragile"
        << "supercalifragile";
    QTest::newRow("bookmark before the first letter")
        << QByteArray("\\pard M. {\\*\\bkmkstart nom}Dupont{\\*\\bkmkend nom}\\par") << "Dupont"
        << "Dupont";
    QTest::newRow("over a bookmark at a paragraph's end")
        << QByteArray("\\pard fin{\\*\\bkmkend x}\\par\\pard d\\'e9but\\par") << "fin\rd\u00e9but"
        << "fin\rd\u00e9but";
    // The same two paragraphs as in the bookmark row before it, but here a footnote anchor stands
    // between the word and the break, and the match is refused.
    QTest::newRow("over a footnote at a paragraph's end")
        << QByteArray("\\pard fin{\\footnote\\pard note}\\par\\pard d\\'e9but\\par") << "fin\rd\u00e9but"
        << "";
    QTest::newRow("over a section break") << QByteArray("\\pard fin\\sect\\pard d\\'e9but\\par") << "fin\rd\u00e9but"
                                          << "";
    QTest::newRow("over a plain paragraph break")
        << QByteArray("\\pard fin\\par\\pard d\\'e9but\\par") << "fin\rd\u00e9but"
        << "fin\rd\u00e9but";
}

void TestRichTextFind::oneFlow()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, term);
    QFETCH(QString, found);
    QTextDocument doc;
    rtf::loadFormatted(doc, rtfBody(body), false);
    // The document's character count as range lets a match begin anywhere, so a miss can only come
    // from the flow and word rules.
    const TextMatch match = findMatch(doc, term, 0, doc.characterCount(), FindOption::WholeWord | FindOption::OneFlow);
    if (found.isEmpty()) {
        QCOMPARE(match.start, -1);
        return;
    }
    QVERIFY(match.found());
    // Start and length are checked together, by cutting the match out of the flat text; a match of
    // the wrong extent fails here even if it begins correctly.
    QCOMPARE(documentTextCR(doc).mid(match.start, match.length), found);
    // containsMatch must agree with findMatch under the same options. It is asked only where a
    // match is expected.
    QVERIFY(containsMatch(doc, term, FindOption::WholeWord | FindOption::OneFlow));
}

// The view's search, without options, matches across paragraphs but never leaves the
// body or the story it begins in; inside a story it goes over its paragraph breaks.
void TestRichTextFind::storyEdges_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("found"); // the text at the match; empty: not found

    // The header has two paragraphs and the body several, with a text box in the middle one. That
    // allows keys joining the last words of one story to the first words of another, and keys
    // crossing a break within a single story.
    const QByteArray stories = "{\\header \\pard un\\par deux\\par}{\\footer \\pard pied\\par}"
                               "\\pard corps\\par\\pard avant {\\shp{\\*\\shpinst{\\shptxt \\pard zone\\par}}}\\par"
                               "\\pard apr\\'e8s\\par";
    QTest::newRow("from a header into the body") << stories << "deux\rcorps"
                                                 << "";
    QTest::newRow("from the body into a footer") << stories << "apr\u00e8s\rpied"
                                                 << "";
    QTest::newRow("from the body into a text box") << stories << "avant \rzone"
                                                   << "";
    QTest::newRow("from a text box into the body") << stories << "zone\rapr\u00e8s"
                                                   << "";
    QTest::newRow("over a header's own paragraph break") << stories << "un\rdeux"
                                                         << "un\rdeux";
    QTest::newRow("over the body's paragraph break") << stories << "corps\ravant"
                                                     << "corps\ravant";
}

void TestRichTextFind::storyEdges()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, term);
    QFETCH(QString, found);
    QTextDocument doc;
    rtf::loadFormatted(doc, rtfBody(body), false);
    // No options are passed, so what rejects the first four rows is the story edge itself, not
    // OneFlow or WholeWord.
    const TextMatch match = findMatch(doc, term, 0, doc.characterCount());
    if (found.isEmpty()) {
        QCOMPARE(match.start, -1);
        return;
    }
    QVERIFY(match.found());
    QCOMPARE(documentTextCR(doc).mid(match.start, match.length), found);
}

void TestRichTextFind::selectionWithBreaks()
{
    QTextDocument doc;
    buildLetter(doc);
    QTextCursor cursor(&doc);
    const int from = findMatch(doc, QStringLiteral("fin"), 0, 1000).start;
    cursor.setPosition(from);
    // Nine positions cover "fin", the break and the five letters of the next word: 3 + 1 + 5.
    cursor.setPosition(from + 9, QTextCursor::KeepAnchor);
    // Qt's own selectedText gives U+2029 for a paragraph break; the expected \r is the form that
    // findMatch takes in a key.
    QCOMPARE(selectedTextCR(cursor), QStringLiteral("fin\rd\u00e9but"));
    // A match's range: the start offset itself and start + range both count.
    const int client = qtFind(doc, QStringLiteral("client"));
    // With a range of 0 only the start offset itself is permitted. "client" begins at 5, so from 0
    // a range of 5 still reaches it and a range of 4 does not.
    QCOMPARE(findMatch(doc, QStringLiteral("client"), client, 0).start, client);
    QCOMPARE(findMatch(doc, QStringLiteral("client"), 0, client).start, client);
    QCOMPARE(findMatch(doc, QStringLiteral("client"), 0, client - 1).start, -1);
}

// Edits of every kind, also inside an edit block, and every start offset: the
// answer is always that of a plain search over the current text.
void TestRichTextFind::followsEditsFromEveryStart()
{
    QTextDocument doc;
    doc.setUndoRedoEnabled(false);
    buildLetter(doc);
    // The keys cover a word, breaks alone, a key over a paragraph break and one over cell edges.
    // "xy" is absent at first and appears only through an edit, so an answer kept from before the
    // edit would show.
    const QStringList terms{QStringLiteral("client"),    QStringLiteral("fin\rd"), QStringLiteral("xy"),
                            QStringLiteral("cd"),        QStringLiteral("\r\r"),   QStringLiteral("e"),
                            QStringLiteral("\r\r\rcd\r")};
    auto checkAll = [&] {
        const int length = doc.characterCount();
        for (const QString &term : terms) {
            // The flat text is one shorter than characterCount, so the loop also tries a start at
            // the very end of the text and one beyond it.
            for (int start = 0; start <= length; ++start) {
                QCOMPARE(findMatch(doc, term, start, 100000).start, reference(doc, term, start, 100000));
                // A range of 3 ends the search soon after each start, which checks the upper limit
                // at every offset and not only the first occurrence.
                QCOMPARE(findMatch(doc, term, start, 3).start, reference(doc, term, start, 3));
            }
        }
    };
    checkAll();

    QTextCursor cursor(&doc);
    cursor.setPosition(qtFind(doc, QStringLiteral("client")));
    // Selects the six letters of "client", so that the insertion replaces them with a shorter text
    // and moves everything behind it forward.
    cursor.setPosition(cursor.position() + 6, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("xy"));
    checkAll();

    cursor.setPosition(0);
    // The inserted \r makes a new paragraph, and the 17 added characters shift all later offsets.
    // Text remembered from the previous round would give wrong positions.
    cursor.insertText(QStringLiteral("Madame,\rMonsieur "));
    checkAll();

    // Find in the middle of an edit block, then more edits in that block.
    cursor.beginEditBlock();
    cursor.setPosition(qtFind(doc, QStringLiteral("cd")));
    cursor.insertText(QStringLiteral("zz"));
    // The edit block is still open here, so findMatch has to see the inserted text before
    // endEditBlock is reached.
    checkAll();
    cursor.setPosition(1);
    // Replaces one character by two near the top after a search has already run in the same block,
    // so that search's view of the text must not survive to the next one.
    cursor.deleteChar();
    cursor.insertText(QStringLiteral("AB"));
    cursor.endEditBlock();
    checkAll();

    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    checkAll();
    // Replaces the whole content at once, where the earlier steps were cursor edits. "client",
    // "fin\rd" and "xy" are present again, this time without a table.
    doc.setPlainText(QStringLiteral("client\nfin\nd xy"));
    checkAll();
}

// The replacement loop of the formatted view: find, select, replace, find
// again behind the replacement. It must end even when the replacement holds
// the term.
void TestRichTextFind::replaceLoopEnds()
{
    QTextDocument doc;
    // Asking for the layout creates it, so the insertions below are made in a document that has a
    // live layout.
    doc.documentLayout();
    QTextCursor(&doc).insertText(QStringLiteral("a b a"));
    const int range = doc.characterCount();
    QTextCursor cursor(&doc);
    int found = findMatch(doc, QStringLiteral("a"), 0, range, FindOption::WholeWord).start;
    int replaced = 0;
    // The limit of ten turns a loop that would never end into a failed comparison of the count.
    while (found >= 0 && replaced < 10) {
        cursor.setPosition(found);
        cursor.setPosition(found + 1, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("a a"));
        ++replaced;
        // The search resumes behind the three inserted characters. After the first turn the text
        // is "a a b a" and the start is 3, so the next hit is the original "a" at 6, not an
        // inserted one. After the second the start is 9, the end of the text, and the loop stops.
        found = findMatch(doc, QStringLiteral("a"), found + 3, range, FindOption::WholeWord).start;
    }
    QCOMPARE(replaced, 2);
    QCOMPARE(doc.toPlainText(), QStringLiteral("a a b a a"));
}

// A paragraph longer than find reads at once: a start inside a letter's long run of
// combining marks still belongs to that letter, and occurrences straddling any
// edge of what is read (a letter and its marks, a pair of surrogates) are found
// as in a short one.
void TestRichTextFind::longParagraph_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("at"); // -1: not found

    // With its letter the run of marks fills offsets 0 to 40, the blank is at 41 and "nom" begins
    // at 42.
    const QString marks = QString(40, QChar(0x0301));
    // The key of 20 marks would fit exactly at 21 to 40 if characters were merely compared. It is
    // refused because those marks belong to the "x" at 0.
    QTest::newRow("marks inside a long unit")
        << QStringLiteral("x") + marks + QStringLiteral(" nom") << QString(20, QChar(0x0301)) << 21 << -1;
    // The start offset does not count as a word boundary: the "a" before it is still looked at, so
    // "bc" is not a whole word.
    QTest::newRow("a start inside a word") << QStringLiteral("abc nom") << QStringLiteral("bc") << 1 << -1;
    QTest::newRow("after a long unit") << QStringLiteral("x") + marks + QStringLiteral(" nom") << "nom" << 20 << 42;
    QTest::newRow("the long unit itself from inside it")
        << QStringLiteral("x") + marks + QStringLiteral(" nom") << QStringLiteral("x") + marks << 20 << -1;
    QTest::newRow("the long unit itself")
        << QStringLiteral("x") + marks + QStringLiteral(" nom") << QStringLiteral("x") + marks << 0 << 0;
    // The padding moves the critical pair of characters along the paragraph by a unit at a time.
    // With 252 the key "nome" ends at 255 and its mark is at 256; with 255 the surrogate pair
    // occupies 255 and 256.
    for (int before : {250, 252, 253, 255, 256, 766, 767}) {
        const QString pad = QString(before, u'.');
        QTest::newRow(qPrintable(QStringLiteral("mark after the key at %1").arg(before)))
            << pad + QStringLiteral("nome\u0301 nom") << "nome" << 0 << -1;
        // The character before the key takes two code units and is no letter, so "nom" is a whole
        // word at before + 2.
        QTest::newRow(qPrintable(QStringLiteral("surrogates before the key at %1").arg(before)))
            << pad + QStringLiteral("\U0001F600nom") << "nom" << 0 << before + 2;
        // The first "nom" is followed by a letter and must be passed over. The second comes after
        // three letters, two surrogates and a blank, hence before + 6.
        QTest::newRow(qPrintable(QStringLiteral("letter outside the basic plane after the key at %1").arg(before)))
            << pad + QStringLiteral("nom\U0001D400 nom") << "nom" << 0 << before + 6;
    }
}

void TestRichTextFind::longParagraph()
{
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(int, start);
    QFETCH(int, at);

    QTextDocument doc;
    doc.setPlainText(text);
    QCOMPARE(findMatch(doc, term, start, doc.characterCount(), FindOption::WholeWord).start, at);
}

// Supplies main(), which sets up the application object and then runs the slots. The moc output
// has to be included after the class, since the class is defined in a source file and not in a
// header.
QTEST_MAIN(TestRichTextFind)
#include "test_richtextfind.moc"

// The one routine that applies a list's pairs to a document, for the code list on
// the code view's text and for the text list on a formatted document, and the
// all-files runs' preparation of one file: per row, whether it applied and how many
// occurrences it replaced.
#include "TestFiles.h"
#include "errors/AppError.h"
#include "files/BinaryData.h"
#include "files/CodeViewText.h"
#include "files/FormattedDocument.h"
#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "replace/ApplyPairs.h"
#include "replace/RichTextFind.h"
#include "rtf/CodePage.h"
#include "rtf/RichTextFile.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

QList<ListPair> pairsFrom(const QStringList &lines, const ListKind &kind)
{
    ReplacementList list;
    list.replaceLines(lines);
    return kind.pairsOf(list);
}

// Each occurrence replaced, row by row, as "row start+length:found".
QStringList spansOf(const PairsResult &result)
{
    QStringList spans;
    for (qsizetype row = 0; row < result.rows.size(); ++row) {
        for (const ReplacedSpan &span : result.rows.at(row).spans)
            spans.append(QStringLiteral("%1 %2+%3:%4").arg(row).arg(span.start).arg(span.length).arg(span.found));
    }
    return spans;
}

// Each row as "applied:occurrences", or "-" for a row not applied.
QStringList rowsOf(const PairsResult &result)
{
    QStringList rows;
    for (const RowResult &row : result.rows)
        rows.append(row.applied ? QStringLiteral("%1:%2").arg(row.search).arg(row.occurrences) : QStringLiteral("-"));
    return rows;
}

const QByteArray Letter = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Cher client,\\par un client\\par}";

// A picture's bytes stored as \binN data: lone CR and LF, a CR LF pair, a NUL, braces,
// a backslash and a word that the list looks for.
const QByteArray PictureData("\xff\xd8\r\x41\nclient\r\n\x00{\\}\xff\xd9", 18);
QByteArray letterWithPicture(const QByteArray &outside)
{
    return "{\\rtf1\\ansi " + outside + "\\par\r\n{\\pict\\jpegblip\\bin18 " + PictureData + "}\r\n" + outside
           + "\\par\r\n}";
}

} // namespace

class TestApplyPairs : public QObject
{
    Q_OBJECT

private slots:
    void codePairs_data();
    void codePairs();
    void codeRowStep();
    void textPairs_data();
    void textPairs();
    void textPairsInEveryStory();
    void occurrencesNameTheirStory();
    void replacedSpans_data();
    void replacedSpans();
    void preparedFiles();
    void binaryDataKept_data();
    void binaryDataKept();
    void binaryDataInTheCodeView();
    void manyMatchesInOneParagraph_data();
    void manyMatchesInOneParagraph();
    void documentWithoutKeys();
    void unreadableFile_data();
    void unreadableFile();
};

void TestApplyPairs::codePairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("openFileRule");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("identicalRow"); // -1: none

    QTest::newRow("every occurrence, exact case")
        << "un Un un" << QStringList{"un=1"} << false << "1 Un 1" << QStringList{"un:2"} << -1;
    QTest::newRow("a row not found") << "abc" << QStringList{"x=y", "b=B"} << false << "aBc" << QStringList{"-", "b:1"}
                                     << -1;
    QTest::newRow("a later row sees the earlier one's result")
        << "a" << QStringList{"a=b", "b=c"} << false << "c" << QStringList{"a:1", "b:1"} << -1;
    QTest::newRow("wildcard resolved against the text as it stands")
        << "le chat noir" << QStringList{"chat=chien", "le [*] noir=X"} << false << "X"
        << QStringList{"chat:1", "le chien noir:1"} << -1;
    QTest::newRow("bar is a line break") << "a\r\nb" << QStringList{"a|b=ab"} << false << "ab"
                                         << QStringList{"a\r\nb:1"} << -1;
    QTest::newRow("identical row applied by the all-files rule")
        << "a b" << QStringList{"a=a", "b=c"} << false << "a c" << QStringList{"a:1", "b:1"} << -1;
    QTest::newRow("identical row stops the open-file rule")
        << "a b" << QStringList{"b=c", "a=a", "c=d"} << true << "a c" << QStringList{"b:1"} << 1;
    QTest::newRow("identical before resolution")
        << "le chat noir" << QStringList{"le [*] noir=le [*] noir"} << true << "le chat noir" << QStringList{} << 0;
    QTest::newRow("no overlap, replacement never searched again")
        << "aaa b" << QStringList{"aa=a", "b=bb"} << false << "aa bb" << QStringList{"aa:1", "b:1"} << -1;
    QTest::newRow("Windows-1252 letters and its undefined bytes")
        << "\u20ac \u00e9t\u00e9 \u0081\u008d" << QStringList{"\u00e9=e", "\u0081\u008d=\u20ac"} << false
        << "\u20ac ete \u20ac" << QStringList{"\u00e9:2", "\u0081\u008d:1"} << -1;
    QTest::newRow("a key outside Windows-1252 is never found")
        << "omega o" << QStringList{"\u03c9=o", "\u03c9[*] o=x", "o=0"} << false << "0mega 0"
        << QStringList{"-", "-", "o:2"} << -1;
    QTest::newRow("a wildcard never spans an empty line")
        << "{a\n\rb} {c}" << QStringList{"{[*]}=()"} << false << "{a\n\rb} {c}" << QStringList{"-"} << -1;
    QTest::newRow("a replacement outside Windows-1252")
        << "pi r" << QStringList{"pi=\u03c0", "\u03c0 r=\u03c0r"} << false << "\u03c0r"
        << QStringList{"pi:1", "\u03c0 r:1"} << -1;
}

void TestApplyPairs::codePairs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(bool, openFileRule);
    QFETCH(QString, result);
    QFETCH(QStringList, rows);
    QFETCH(int, identicalRow);

    const QList<ListPair> pairs = pairsFrom(lines, codeListKind());
    const IdenticalPair identical = openFileRule ? IdenticalPair::StopsTheList : IdenticalPair::Applied;
    QByteArray bytes = CodePage::stringToAnsi(text);
    const PairsResult outcome = applyCodePairs(text, pairs, identical);
    QCOMPARE(text, result);
    QCOMPARE(rowsOf(outcome), rows);
    QCOMPARE(outcome.identicalRow.value_or(-1), identicalRow);
    QCOMPARE(outcome.appliedRows(), int(rows.size() - rows.count(QStringLiteral("-"))));
    QCOMPARE(outcome.lastEnd, -1);

    // The runs apply the list to the file's bytes whenever its replacements keep to
    // Windows-1252: the same text, rows and spans.
    if (!replacementsFitCodePage(pairs))
        return;
    const PairsResult onBytes = applyCodePairs(bytes, pairs, identical);
    QCOMPARE(CodePage::ansiToString(bytes), result);
    QCOMPARE(rowsOf(onBytes), rows);
    QCOMPARE(spansOf(onBytes), spansOf(outcome));
    QCOMPARE(onBytes.identicalRow.value_or(-1), identicalRow);
}

// The open-file command's step after each row: it sees the row and the text, may put
// what its view holds in the text's place, and may end the list.
void TestApplyPairs::codeRowStep()
{
    QString text = QStringLiteral("a b c");
    QStringList seen;
    const PairsResult result = applyCodePairs(
        text, pairsFrom({"a=x", "zz=y", "b=y", "c=z"}, codeListKind()), IdenticalPair::StopsTheList,
        [&](qsizetype row, const RowResult &done, QString &current) {
            seen.append(QStringLiteral("%1 %2 %3").arg(row).arg(done.applied ? "applied" : "not found", current));
            if (row == 0)
                current = QStringLiteral("x b c!");
            return row < 2;
        });
    QCOMPARE(seen, (QStringList{"0 applied x b c", "1 not found x b c!", "2 applied x y c!"}));
    QCOMPARE(text, QStringLiteral("x y c!"));
    QCOMPARE(result.rows.size(), 3);
    QVERIFY(!result.identicalRow);
}

void TestApplyPairs::textPairs_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("openFileRule");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("lastEnd");

    QTest::newRow("whole words, case ignored") << "Nom nombre NOM" << QStringList{"nom=Dupont"} << false
                                               << "Dupont nombre Dupont" << QStringList{"nom:2"} << 20;
    QTest::newRow("not contained") << "abc" << QStringList{"b=x"} << false << "abc" << QStringList{"-"} << -1;
    QTest::newRow("last end is the last replacing row's")
        << "un deux un" << QStringList{"deux=2", "un=1", "zz=0"} << false << "1 2 1"
        << QStringList{"deux:1", "un:2", "-"} << 5;
    QTest::newRow("key across a paragraph break") << "la fin\rd\u00e9but ici" << QStringList{"fin|d\u00e9but=suite"}
                                                  << false << "la suite ici" << QStringList{"fin\rd\u00e9but:1"} << 8;
    QTest::newRow("a row finds what the row before wrote")
        << "un deux" << QStringList{"un=trois", "trois=quatre"} << false << "quatre deux"
        << QStringList{"un:1", "trois:1"} << 6;
    QTest::newRow("identical row stops the open-file rule")
        << "a b c" << QStringList{"a=x", "b=b", "c=z"} << true << "x b c" << QStringList{"a:1"} << 1;
    QTest::newRow("identical row applied by the all-files rule")
        << "a b c" << QStringList{"a=x", "b=b", "c=z"} << false << "x b z" << QStringList{"a:1", "b:1", "c:1"} << 5;
}

void TestApplyPairs::textPairs()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(bool, openFileRule);
    QFETCH(QString, result);
    QFETCH(QStringList, rows);
    QFETCH(int, lastEnd);

    QTextDocument doc;
    doc.setPlainText(QString(text).replace(u'\r', u'\n'));
    const PairsResult outcome = applyTextPairs(doc, pairsFrom(lines, textListKind()),
                                               openFileRule ? IdenticalPair::StopsTheList : IdenticalPair::Applied);
    QCOMPARE(documentTextCR(doc), result);
    QCOMPARE(rowsOf(outcome), rows);
    QCOMPARE(outcome.lastEnd, lastEnd);
    QCOMPARE(outcome.identicalRow.has_value(), openFileRule);
}

// A letterhead, a footer and a note: each row applies wherever its text is, counts
// there, and the written document holds each replacement in its own group; a story
// that no row changed is written as it was.
void TestApplyPairs::textPairsInEveryStory()
{
    const QByteArray footer = "{\\footer \\pard Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} MUTUELLE\\par}";
    const QByteArray letter =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\header \\pard MUTUELLE DES \\'c9COLES\\par}" + footer
        + "\\pard Cher client{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Voir la note.}"
          "\\par\\pard Fin\\par}";
    QTextDocument doc;
    rtf::loadFormatted(doc, letter, false);
    const QList<ListPair> pairs = pairsFrom(
        {"MUTUELLE DES \u00c9COLES=MUTUELLE NATIONALE", "voir=Lire", "absent=x", "page=Feuille"}, textListKind());
    QVERIFY(containsMatch(doc, pairs[0].search, FindOption::WholeWord | FindOption::OneFlow));
    const PairsResult outcome = applyTextPairs(doc, pairs, IdenticalPair::StopsTheList);
    QCOMPARE(rowsOf(outcome), (QStringList{"MUTUELLE DES \u00c9COLES:1", "voir:1", "-", "page:1"}));
    QCOMPARE(documentTextCR(doc),
             QStringLiteral("\rMUTUELLE NATIONALE\rCher client\rFin\rFeuille 1 MUTUELLE\r\r Lire la note.\r"));
    const QByteArray written = rtf::saveFormatted(doc, false);
    QVERIFY2(written.contains("{\\header \\pard\\plain MUTUELLE NATIONALE\\par"), written.constData());
    QVERIFY2(written.contains("{\\footnote\\pard"), written.constData());
    QVERIFY2(written.contains("Lire la note.}"), written.constData());
    QVERIFY2(written.contains("{\\footer \\pard\\plain Feuille {\\field{\\*\\fldinst PAGE}{\\fldrslt"),
             written.constData());

    // Nothing changed: every story as it was read.
    QTextDocument untouched;
    rtf::loadFormatted(untouched, letter, false);
    QCOMPARE(rowsOf(applyTextPairs(untouched, pairsFrom({"absent=x"}, textListKind()), IdenticalPair::Applied)),
             QStringList{"-"});
    const QByteArray same = rtf::saveFormatted(untouched, false);
    QVERIFY(same.contains(footer));
    QVERIFY(same.contains("{\\header \\pard MUTUELLE DES \\'c9COLES\\par}"));
}

// Each occurrence replaced names the story it stands in, in reading order: the
// section only where the document has several, the pages a header or footer is for,
// a note's number; the code list's text has no stories.
void TestApplyPairs::occurrencesNameTheirStory()
{
    using namespace Messages;
    const QByteArray letter =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\headerf \\pard mot\\par}{\\footerl \\pard mot\\par}"
        "\\pard mot{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} mot}"
        " {\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard mot\\par}}}\\par"
        "\\sect{\\header \\pard mot\\par}\\pard fin{\\super\\chftn}{\\footnote\\ftnalt\\pard mot}\\par}";
    QTextDocument doc;
    rtf::loadFormatted(doc, letter, false);
    const PairsResult result = applyTextPairs(doc, pairsFrom({"mot=MOT"}, textListKind()), IdenticalPair::Applied);
    QStringList stories;
    for (const ReplacedSpan &span : result.rows.constFirst().spans)
        stories.append(span.story);
    QCOMPARE(stories,
             (QStringList{storyName(HeaderStory, 0, FirstPageStory, 1), BodyStory, storyName(TextBoxStory, 0, {}, 0),
                          storyName(FooterStory, 0, LeftPagesStory, 1), storyName(HeaderStory, 0, {}, 2),
                          storyName(FootnoteStory, 1, {}, 0), storyName(EndnoteStory, 1, {}, 0)}));

    // One section: none named.
    QTextDocument single;
    rtf::loadFormatted(single, "{\\rtf1\\ansi{\\footer \\pard mot\\par}\\pard mot\\par}", false);
    stories.clear();
    for (const ReplacedSpan &span :
         applyTextPairs(single, pairsFrom({"mot=MOT"}, textListKind()), IdenticalPair::Applied).rows.constFirst().spans)
        stories.append(span.story);
    QCOMPARE(stories, (QStringList{BodyStory, FooterStory}));

    QString code = QStringLiteral("{\\header mot}");
    QCOMPARE(applyCodePairs(code, pairsFrom({"mot=MOT"}, codeListKind()), IdenticalPair::Applied)
                 .rows.constFirst()
                 .spans.constFirst()
                 .story,
             QString());
}

// Where each row's replacements stand once the row is applied, and what each one
// took the place of: the text as the document held it, a wildcard as resolved.
void TestApplyPairs::replacedSpans_data()
{
    QTest::addColumn<bool>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("spans"); // "row start+length:found"

    QTest::newRow("code: after the replacements before it")
        << true << "a-b-a" << QStringList{"a=xyz"} << QStringList{"0 0+3:a", "0 6+3:a"};
    QTest::newRow("code: each row in its own text")
        << true << "a b" << QStringList{"a=long", "b=c"} << QStringList{"0 0+4:a", "1 5+1:b"};
    QTest::newRow("code: wildcard as resolved")
        << true << "le chat noir" << QStringList{"le [*] noir=X"} << QStringList{"0 0+1:le chat noir"};
    QTest::newRow("code: line break") << true << "a\r\nb" << QStringList{"a|b=ab"} << QStringList{"0 0+2:a\r\nb"};
    QTest::newRow("text: letter case as found")
        << false << "Nom nombre NOM" << QStringList{"nom=Dupont"} << QStringList{"0 0+6:Nom", "0 14+6:NOM"};
    QTest::newRow("text: across a paragraph break")
        << false << "la fin\rd\u00e9but ici" << QStringList{"fin|d\u00e9but=suite"}
        << QStringList{"0 3+5:fin\rd\u00e9but"};
    QTest::newRow("text: a replacement with a break")
        << false << "a b" << QStringList{"b=x|y"} << QStringList{"0 2+3:b"};
    QTest::newRow("text: decomposed in the document")
        << false << "un cafe\u0301 noir" << QStringList{"caf\u00e9=th\u00e9"} << QStringList{"0 3+3:cafe\u0301"};
}

void TestApplyPairs::replacedSpans()
{
    QFETCH(bool, code);
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, spans);

    QTextDocument doc;
    PairsResult result;
    if (code) {
        result = applyCodePairs(text, pairsFrom(lines, codeListKind()), IdenticalPair::Applied);
    } else {
        doc.setPlainText(QString(text).replace(u'\r', u'\n'));
        result = applyTextPairs(doc, pairsFrom(lines, textListKind()), IdenticalPair::Applied);
    }
    QStringList seen;
    for (qsizetype row = 0; row < result.rows.size(); ++row) {
        QCOMPARE(result.rows.at(row).spans.size(), result.rows.at(row).occurrences);
        for (const ReplacedSpan &span : result.rows.at(row).spans)
            seen.append(QStringLiteral("%1 %2+%3:%4").arg(row).arg(span.start).arg(span.length).arg(span.found));
    }
    QCOMPARE(seen, spans);
    // The last row's replacements stand where it says, in the text as it ends.
    const QString final = code ? text : documentTextCR(doc);
    const QString replacement = pairsFrom(lines, code ? codeListKind() : textListKind()).constLast().replacement;
    for (const ReplacedSpan &span : result.rows.constLast().spans)
        QCOMPARE(final.mid(span.start, span.length), replacement);
}

// A file prepared for an all-files run: read, the list applied by the all-files rule,
// nothing written.
void TestApplyPairs::preparedFiles()
{
    QTemporaryDir dir;
    const QString rtf = dir.filePath(QStringLiteral("a.rtf"));
    writeBytes(rtf, Letter);
    const auto preparedCode =
        codeListKind().prepare(rtf, pairsFrom({"client=patient", "x=x"}, codeListKind()), QFont());
    const auto &code = static_cast<const PreparedCodeFile &>(*preparedCode);
    QCOMPARE(code.bytes, Letter);
    QCOMPARE(code.text(), QString::fromLatin1(Letter).replace(QLatin1String("client"), QLatin1String("patient")));
    QCOMPARE(rowsOf(code.result), (QStringList{"client:2", "-"}));
    QVERIFY(code.newBytes.has_value());

    const auto untouched = codeListKind().prepare(rtf, pairsFrom({"zz=y"}, codeListKind()), QFont());
    QVERIFY(!untouched->newBytes.has_value());

    const auto preparedText = textListKind().prepare(rtf, pairsFrom({"client=patient"}, textListKind()), QFont());
    const auto &text = static_cast<const PreparedTextFile &>(*preparedText);
    QCOMPARE(documentTextCR(*text.document), QStringLiteral("Cher patient,\run patient"));
    QCOMPARE(rowsOf(text.result), QStringList{"client:2"});
    QVERIFY(text.document->isModified());
    QCOMPARE(readBytes(rtf), Letter);

    // A ".txt" name: the bytes are the text, as the view shows them.
    const QString txt = dir.filePath(QStringLiteral("b.TXT"));
    writeBytes(txt, "{\\rtf1 client}");
    const auto plain = textListKind().prepare(txt, pairsFrom({"client=patient"}, textListKind()), QFont());
    QCOMPARE(static_cast<const PreparedTextFile &>(*plain).textAfter(), QStringLiteral("{\\rtf1 patient}"));
}

void TestApplyPairs::binaryDataKept_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("an identical row") << QStringList{"\\rtf1=\\rtf1"} << letterWithPicture("client")
                                      << QStringList{"\\rtf1:1"};
    QTest::newRow("a word also in the picture")
        << QStringList{"client=patient"} << letterWithPicture("patient") << QStringList{"client:2"};
    QTest::newRow("a line break") << QStringList{"|="}
                                  << QByteArray("{\\rtf1\\ansi client\\par{\\pict\\jpegblip\\bin18 " + PictureData
                                                + "}client\\par}")
                                  << QStringList{"\r\n:3"};
    QTest::newRow("a wildcard") << QStringList{"cl[*]nt=X"} << letterWithPicture("X") << QStringList{"client:2"};
}

// Bytes of \binN data are kept as they are: no line break mended in them, no
// occurrence found in them or across them, whether the list works on the bytes or
// (a replacement outside Windows-1252) on the code view's text.
void TestApplyPairs::binaryDataKept()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, rows);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lettre.rtf"));
    writeBytes(path, letterWithPicture("client"));
    for (const bool onText : {false, true}) {
        // A row that never applies, whose replacement the bytes cannot hold.
        const QStringList list = onText ? lines + QStringList{"zzz=\u03c0"} : lines;
        const std::unique_ptr<PreparedFile> file =
            codeListKind().prepare(path, pairsFrom(list, codeListKind()), QFont());
        QCOMPARE(*file->newBytes, expected);
        QCOMPARE(rowsOf(file->result).mid(0, rows.size()), rows);
        QCOMPARE(replacementsFitCodePage(pairsFrom(list, codeListKind())), !onText);
    }
}

// The code view shows the data's CR and LF bytes as symbols, no line breaks, and
// writes them back as those bytes; the line breaks around it are mended as ever.
void TestApplyPairs::binaryDataInTheCodeView()
{
    const QByteArray bytes = "{\\rtf1 a\rb\n{\\pict\\bin18 " + PictureData + "}c\r\n}";
    const QString text = codeViewText(bytes);
    QCOMPARE(text.count(u'\n'), 3);
    QCOMPARE(text.count(QChar(BinaryCarriageReturn)), 2);
    QCOMPARE(text.count(QChar(BinaryLineFeed)), 2);
    const QByteArray mended = "{\\rtf1 a\r\nb\r\n{\\pict\\bin18 " + PictureData + "}c\r\n}";
    QCOMPARE(codeViewLineBreaks(bytes), mended);
    QCOMPARE(codeViewBytes(text, QStringLiteral("lettre.rtf")), mended);
    QCOMPARE(binaryData(text).size(), 1);
    // A file that is no RTF document holds no such data.
    QCOMPARE(codeViewLineBreaks("a\\bin2 \r\n\r"), QByteArray("a\\bin2 \r\n\r\n"));
}

// Thousands of occurrences in one paragraph, among near misses (a longer word, a
// letter before, a combining accent after, another letter), in any letter case, some
// in bold, some holding a bookmark, some after a character outside the basic plane:
// each one replaced, as a plain-text reference of the word rule says, and each
// bookmark written once.
void TestApplyPairs::manyMatchesInOneParagraph_data()
{
    QTest::addColumn<QString>("replacement"); // as the list holds it
    QTest::newRow("as long") << "client xyz";
    QTest::newRow("longer") << "le client nomm\u00e9 abc";
    QTest::newRow("emptied") << "";
    QTest::newRow("with a break") << "client|abc";
}

void TestApplyPairs::manyMatchesInOneParagraph()
{
    QFETCH(QString, replacement);
    struct Piece
    {
        QByteArray rtf;
        QString text;
    };
    const QList<Piece> pieces{
        {"client abc", "client abc"},          {"CLIENT ABC", "CLIENT ABC"},
        {"client abcd", "client abcd"},        {"Client {\\*\\bkmkstart b}Abc", "Client Abc"},
        {"xclient abc", "xclient abc"},        {"client abc\\u769 ?", "client abc\u0301"},
        {"{\\b client abc}", "client abc"},    {"\\u-10179 ?\\u-8704 ?client abc", "\U0001F600client abc"},
        {"cli\\'e9nt abc", "cli\u00e9nt abc"},
    };
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ";
    QString text;
    int bookmarks = 0;
    for (int i = 0; i < 6000; ++i) {
        const Piece &piece = pieces.at(i % pieces.size());
        const bool comma = i % 7 == 3;
        rtf += piece.rtf + (comma ? ", " : " ");
        text += piece.text + (comma ? QStringLiteral(", ") : QStringLiteral(" "));
        bookmarks += piece.rtf.contains("bkmkstart");
    }
    rtf += "\\par}";
    const QList<ListPair> pairs = pairsFrom({QStringLiteral("client abc=") + replacement}, textListKind());
    const QRegularExpression key(QStringLiteral("(?<![\\p{L}\\p{N}_\\p{M}])client abc(?![\\p{L}\\p{N}_\\p{M}])"),
                                 QRegularExpression::CaseInsensitiveOption
                                     | QRegularExpression::UseUnicodePropertiesOption);
    const int expected = int(text.count(key));
    const QString reference = QString(text).replace(key, pairs.constFirst().replacement);

    QTextDocument doc;
    rtf::loadFormatted(doc, rtf, false);
    const PairsResult outcome = applyTextPairs(doc, pairs, IdenticalPair::Applied);
    QVERIFY(expected > 3000);
    QCOMPARE(outcome.occurrences(), expected);
    QCOMPARE(documentTextCR(doc), reference);
    const QByteArray written = rtf::saveFormatted(doc, false);
    QCOMPARE(written.count("bkmkstart b}"), bookmarks);
    QTextDocument reread;
    rtf::loadFormatted(reread, written, false);
    QCOMPARE(documentTextCR(reread), documentTextCR(doc));
}

// A document that holds none of the list's keys, some nearly, is written byte for
// byte as a run writes a document it leaves unchanged.
void TestApplyPairs::documentWithoutKeys()
{
    const QByteArray letter =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}{\\header \\pard MUTUELLE DES \\'c9COLES\\par}"
        "\\pard Cher {\\*\\bkmkstart nom}clients{\\*\\bkmkend nom},{\\super\\chftn}{\\footnote\\pard\\plain "
        "{\\super\\chftn} Voir la note.}\\par\\trowd\\cellx2000\\cellx4000 \\intbl Nom\\cell "
        "{\\field{\\*\\fldinst MERGEFIELD nom}{\\fldrslt Dupont}}\\cell\\row\\pard Fin\\par}";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lettre.rtf"));
    writeBytes(path, letter);
    const QList<ListPair> pairs = pairsFrom(
        {"client=patient", "Nom Dupont=x", "MUTUELLE DES ECOLES=y", "note|Nom=z", "mergefield=w"}, textListKind());

    const auto prepared = textListKind().prepare(path, pairs, QFont());
    QCOMPARE(rowsOf(prepared->result), (QStringList{"-", "-", "-", "-", "-"}));
    const auto unchanged = textListKind().prepare(path, {}, QFont());
    QVERIFY(prepared->newBytes.has_value());
    QCOMPARE(*prepared->newBytes, *unchanged->newBytes);
    QCOMPARE(*prepared->newBytes, formattedBytes(*formattedDocument(letter, path, QFont()), path));
}

void TestApplyPairs::unreadableFile_data()
{
    QTest::addColumn<bool>("code");
    QTest::newRow("code list") << true;
    QTest::newRow("text list") << false;
}

void TestApplyPairs::unreadableFile()
{
    QFETCH(bool, code);
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("absent.rtf"));
    try {
        (code ? codeListKind() : textListKind()).prepare(missing, {}, QFont());
        QFAIL("no error");
    } catch (const AppError &error) {
        QVERIFY(error.message().contains(QStringLiteral("absent.rtf")));
    }
}

QTEST_MAIN(TestApplyPairs)
#include "test_applypairs.moc"

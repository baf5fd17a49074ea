/*
 * Checks the bytes saveFormatted produces, for documents built in code, documents loaded from RTF
 * and then edited, and documents loaded and saved untouched. The larger tables give an input, a
 * stretch of source that must appear in the output, and the text the view must show. Nearly every
 * path ends in reloadAndCheckStable, which loads the written bytes and saves them once more, so
 * the output has to be a form the writer reproduces exactly. The written form may differ from the
 * input in layout and order, but a second pass must change nothing.
 */
#include "rtf/RichTextFile.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

// What the formatted view writes: documents without kept RTF, replaced words and split paragraphs.
class RtfWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void charactersOutsideCodePage_data();
    void charactersOutsideCodePage();
    void documentBuiltInCode();
    void replacedWordKeepsFormatting();
    void insertedParagraphBreak();
    void plainTextName();
    void plainTextReadsBack_data();
    void plainTextReadsBack();
    void keptSourceInPlace_data();
    void keptSourceInPlace();
    void tablesWrittenAsRead_data();
    void tablesWrittenAsRead();
    void noStateBetweenDocuments();
};

namespace {

// Reads the written bytes back and writes again: the second write equals the first.
QString reloadAndCheckStable(const QByteArray &written)
{
    QTextDocument again;
    rtf::loadFormatted(again, written, false);
    const QByteArray second = rtf::saveFormatted(again, false);
    if (second != written)
        qWarning("second write differs:\n%s\n%s", written.constData(), second.constData());
    // The marker text differs from what any caller expects, so an unstable write fails the
    // caller's own comparison, with both versions already logged above.
    return second == written ? rtf::wholeText(again) : QStringLiteral("<unstable>");
}

// Every \uN carries a one-unit fallback, since the writer declares \uc1.
bool everyUnicodeHasFallback(const QByteArray &rtf)
{
    static const QRegularExpression unicode(QStringLiteral("\\\\u-?\\d++(?!\\\\'[0-9a-f]{2}|\\?)"));
    return !unicode.match(QString::fromLatin1(rtf)).hasMatch();
}

// Takes the first match in the document. A failed check here leaves only this helper, and the
// calling test goes on to fail in its own comparisons.
void replaceWord(QTextDocument &doc, const QString &word, const QString &replacement)
{
    QTextCursor found = doc.find(word);
    QVERIFY(!found.isNull());
    QTextCursor first(&doc);
    // charFormat() describes the character before the cursor, so one past the start gives the
    // format of the word's first letter. At the start itself, "Cher client" would hand over the
    // format of the blank.
    first.setPosition(found.selectionStart() + 1);
    const QTextCharFormat format = first.charFormat();
    found.insertText(replacement, format);
}

} // namespace

void RtfWriterTest::charactersOutsideCodePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("latin") << QStringLiteral("caf\u00E9 d\u00E9j\u00E0");
    QTest::newRow("euro and quotes") << QStringLiteral("\u20AC \u201Cx\u201D");
    QTest::newRow("greek") << QStringLiteral("\u03A9\u03B1");
    QTest::newRow("above U+FFFF") << QStringLiteral("a\U0001F600b");
    // Braces and the backslash have to be escaped, or the second load would read them as groups
    // and a \b word.
    QTest::newRow("markup characters") << QStringLiteral("{a\\b}");
    QTest::newRow("cjk") << QStringLiteral("\u8868\u3042");
}

void RtfWriterTest::charactersOutsideCodePage()
{
    QFETCH(QString, text);
    QTextDocument doc;
    QTextCursor(&doc).insertText(text);
    const QByteArray written = rtf::saveFormatted(doc, false);
    QVERIFY(everyUnicodeHasFallback(written));
    QVERIFY(written.contains("\\uc1"));
    QCOMPARE(reloadAndCheckStable(written), text);
}

void RtfWriterTest::documentBuiltInCode()
{
    // Nothing here was loaded from RTF, so the writer has no kept source to copy and must derive
    // fonts, alignment and table rows from Qt's formats alone.
    QTextDocument doc;
    QTextCursor cursor(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({QStringLiteral("Courier New")});
    cursor.insertText(QStringLiteral("Title"), bold);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred, QTextCharFormat());
    cursor.insertText(QStringLiteral("centred"));
    QTextTable *table = cursor.insertTable(2, 2);
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cell"));
    const QByteArray written = rtf::saveFormatted(doc, false);
    QVERIFY(written.contains("Courier New"));
    QVERIFY(written.contains("\\qc"));
    QCOMPARE(written.count("\\row"), 2);
    QCOMPARE(reloadAndCheckStable(written), rtf::wholeText(doc));
    QTextDocument again;
    rtf::loadFormatted(again, written, false);
    // Stable bytes alone would not show lost formatting, so the weight is read back from the first
    // fragment.
    QCOMPARE(again.begin().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
}

void RtfWriterTest::replacedWordKeepsFormatting()
{
    QTextDocument doc;
    rtf::loadFormatted(
        doc,
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\header Head}"
        "\\pard\\qc Cher {\\f1\\b\\expndtw5 client}, {\\field{\\*\\fldinst MERGEFIELD Nom}{\\fldrslt Dupont}}\\par}",
        false);
    // Neither edit touches formatting, so the word spacing \expndtw5, which came with the old
    // word, has to travel with the format given to the new one.
    replaceWord(doc, QStringLiteral("client"), QStringLiteral("patient"));
    replaceWord(doc, QStringLiteral("Dupont"), QStringLiteral("Durand"));
    const QByteArray written = rtf::saveFormatted(doc, false);
    QVERIFY(written.contains("\\f1\\b\\expndtw5 patient"));
    QVERIFY(written.contains("{\\field{\\*\\fldinst MERGEFIELD Nom}{\\fldrslt "));
    // The two braces show that the new name sits inside the field's result, not after the closed
    // field.
    QVERIFY(written.contains("Durand}}"));
    QCOMPARE(written.count("{\\header"), 1);
    QCOMPARE(reloadAndCheckStable(written), QStringLiteral("\r\nHead\r\nCher patient, Durand"));
}

void RtfWriterTest::insertedParagraphBreak()
{
    QTextDocument doc;
    rtf::loadFormatted(doc, "{\\rtf1{\\header H}\\sectd\\pgnstarts3 \\pard\\qc one two\\sect}", false);
    const int blocks = doc.blockCount();
    QTextCursor cursor = doc.find(QStringLiteral(" two"));
    // Setting the position drops the selection made by find, so the insertion splits the paragraph
    // without replacing " two".
    cursor.setPosition(cursor.selectionStart());
    cursor.insertText(QStringLiteral("\r"));
    QCOMPARE(doc.blockCount(), blocks + 1);
    const QByteArray written = rtf::saveFormatted(doc, false);
    // Splitting a block copies its format to both halves. Alignment must appear on both, hence two
    // \qc, but the header, section settings and section end belong to one place and must not be
    // doubled.
    QCOMPARE(written.count("{\\header"), 1);
    QCOMPARE(written.count("\\pgnstarts3"), 1);
    QCOMPARE(written.count("\\sect\r\n"), 1);
    QCOMPARE(written.count("\\qc"), 2);
    QCOMPARE(reloadAndCheckStable(written), QStringLiteral("\r\nH\r\none\r\n two"));
}

void RtfWriterTest::plainTextName()
{
    QTextDocument doc;
    QTextCursor(&doc).insertText(QStringLiteral("a\u00E9\u03A9\nb"));
    // In plain text each character becomes one byte: the accented letter is E9, the omega has no
    // place in the code page and becomes "?", and the paragraph break is written as CR LF.
    QCOMPARE(rtf::saveFormatted(doc, true), QByteArray("a\xe9?\r\nb"));
}

// A file that is not RTF shows as text; written as RTF it reads back as the same text.
void RtfWriterTest::plainTextReadsBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A last \par opens no new paragraph when RTF is read, so a final empty line needs care on
    // writing or it would be lost on the way back.
    QTest::newRow("ends with a line break") << QByteArray("a\r\nb\r\n");
    QTest::newRow("empty lines") << QByteArray("\r\n\r\na");
    QTest::newRow("only a line break") << QByteArray("\r\n");
    QTest::newRow("empty") << QByteArray();
}

void RtfWriterTest::plainTextReadsBack()
{
    QFETCH(QByteArray, bytes);
    QTextDocument doc;
    rtf::loadFormatted(doc, bytes, false);
    // The comparison is with the text of the first load, not with the raw bytes.
    QCOMPARE(reloadAndCheckStable(rtf::saveFormatted(doc, false)), rtf::wholeText(doc));
}

// Source the view does not show is written back where it was, in its own group.
void RtfWriterTest::keptSourceInPlace_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("text");
    // The view shows the note after the body, yet its source must return between "America" and the
    // comma, together with the note mark that shows nothing.
    QTest::newRow("footnote after its word, words before the text")
        << QByteArray("{\\rtf1 \\widowctrl{\\pard so America{\\super\\chftn}{\\footnote\\chftn note}, Europe\\par}}")
        << QByteArray("America{\\super\\chftn}{\\footnote\\chftn note}, Europe")
        << QStringLiteral("so America, Europe\r\nnote\r\n");
    QTest::newRow("page number after text that follows kept words")
        << QByteArray("{\\rtf1 \\widowctrl\\pard{\\f0 Data (\\chpgn /3)}\\par}") << QByteArray("Data (\\chpgn /3)")
        << QStringLiteral("Data (/3)");
    // \plain resets character formatting only, so the note numbering words before it must not be
    // thrown away with \cf0.
    QTest::newRow("footnote numbering past plain") << QByteArray("{\\rtf1 \\cf0\\ftnnar\\aftnnrlc\\plain a\\par}")
                                                   << QByteArray("\\ftnnar\\aftnnrlc") << QStringLiteral("a");
    // The writer gives the note braces of its own, so it no longer depends on the group the letter
    // a stood in.
    QTest::newRow("destination after text kept in a group of its own")
        << QByteArray("{\\rtf1 {a\\footnote b}c\\par}") << QByteArray("a{\\footnote b}c")
        << QStringLiteral("ac\r\nb\r\n");
    // The second paragraph has no \pard and so inherits numbering and indent. The writer starts it
    // with \pard, which clears both, and must therefore write them again.
    QTest::newRow("old numbering inherited by the next paragraph")
        << QByteArray("{\\rtf1 \\pard{\\*\\pn\\pnlvlblt{\\pntxtb x}}\\li360 one\\par two\\par}")
        << QByteArray("\\par\r\n\\pard{\\*\\pn\\pnlvlblt{\\pntxtb x}}\\li360 two") << QStringLiteral("one\r\ntwo");
    QTest::newRow("utf-8 font keeps its bytes")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128\\cpg65001 A;}}\\f0 \\'e4\\'b8\\'ad\\par}")
        << QByteArray("\\'e4\\'b8\\'ad") << QStringLiteral("\u4E2D");
    // The text relies on the default font; an added \f0 would turn that into an explicit choice.
    QTest::newRow("no font set before text that set none")
        << QByteArray("{\\rtf1\\deff0{\\fonttbl{\\f0\\cpg65001 A;}}\\'e4\\'b8\\'ad\\par}")
        << QByteArray("\\pard \\'e4\\'b8\\'ad") << QStringLiteral("\u4E2D");
    QTest::newRow("character defaults before the font table stay in the header")
        << QByteArray("{\\rtf1\\ansi\\fs20{\\fonttbl{\\f0 A;}}{\\fs28 a}b\\par}")
        << QByteArray("\\fs20\r\n{\\fonttbl{\\f0 A;}}") << QStringLiteral("ab");
    QTest::newRow("many character defaults before a late font table stay in the header")
        << QByteArray("{\\rtf1\\ansi\\fs20\\b0\\i0{\\*\\generator G;}\\cf0{\\fonttbl{\\f0 A;}}{\\fs28 a}b\\par}")
        << QByteArray("\\fs20\\b0\\i0{\\*\\generator G;}\\cf0\r\n{\\fonttbl{\\f0 A;}}") << QStringLiteral("ab");
    QTest::newRow("page border words with their border")
        << QByteArray("{\\rtf1 \\sectd\\pgbrdrl\\brdrs\\brdrw10 \\pard a\\par}")
        << QByteArray("\\pgbrdrl\\brdrs\\brdrw10") << QStringLiteral("a");
    // The raised text is ended by its own word as well as by \plain before d is written.
    QTest::newRow("superscript ended before plain")
        << QByteArray("{\\rtf1 a{\\super bc}d\\par}") << QByteArray("bc\\nosupersub\\plain") << QStringLiteral("abcd");
    // After a closing brace a blank is text, not a separator, so one written here would appear
    // before "hello".
    QTest::newRow("no blank after old numbering that ends the paragraph words")
        << QByteArray("{\\rtf1 \\pard\\li720{\\*\\pn\\pnlvlblt{\\pntxtb \\'B7}}hello world\\par}")
        << QByteArray("{\\pntxtb \\'B7}}hello") << QStringLiteral("hello world");
    // The escape \'41 is written as a plain A, and without the blank the word would run on as
    // \chpgnAb.
    QTest::newRow("blank after a kept word that text follows")
        << QByteArray("{\\rtf1 a\\chpgn\\'41b\\par}") << QByteArray("a\\chpgn Ab") << QStringLiteral("aAb");
    // Of the two blanks the first ends the control word and the second is text; writing one would
    // lose the text's blank.
    QTest::newRow("a text blank after a kept word stays")
        << QByteArray("{\\rtf1 a\\chpgn  b\\par}") << QByteArray("a\\chpgn  b") << QStringLiteral("a b");
    // \hich, \loch and the like say which characters the next words apply to, so moving \b or \f5
    // in front of them would change their meaning.
    QTest::newRow("properties after a run-type word stay behind it")
        << QByteArray("{\\rtf1{\\fonttbl{\\f5 Arial;}}{\\hich\\af5\\loch\\b\\f5\\loch dossier}\\par}")
        << QByteArray("\\hich\\af5\\loch\\b\\f5\\loch dossier") << QStringLiteral("dossier");
    QTest::newRow("cell text size behind its run-type word") << QByteArray(
        "{\\rtf1{\\fonttbl{\\f5 Arial;}}\\trowd\\cellx2000\\pard\\intbl{\\hich\\af5\\loch\\fs20\\f5\\loch Acte}"
        "\\cell\\row}") << QByteArray("\\hich\\af5\\loch\\fs20\\f5\\loch Acte")
                                                             << QStringLiteral("\r\nActe\r\n");
    // The later \afs32 replaces \afs28, which is dropped from its old place, while \af1 beside it
    // stays.
    QTest::newRow("associated size of right-to-left text kept in its place")
        << QByteArray("{\\rtf1 \\pard\\rtlch\\af1\\afs28\\ltrch\\f0\\fs20\\rtlch\\afs32 \\u1575?\\par}")
        << QByteArray("\\plain\\rtlch\\af1\\ltrch\\f0\\fs20\\rtlch\\afs32 \\u1575") << QStringLiteral("\u0627");
    QTest::newRow("a later setting replaces the earlier one behind the same run type")
        << QByteArray("{\\rtf1 \\pard\\loch\\f1\\b\\f2 x\\par}") << QByteArray("\\plain\\loch\\b\\f2 x")
        << QStringLiteral("x");
    // The first \loch\f1 is overridden by the later \loch\f3 even though \hich\f2 stands between
    // them; \hich\f2 itself is untouched.
    QTest::newRow("a setting replaces the one behind the same run type across another run type")
        << QByteArray("{\\rtf1 \\pard\\loch\\f1\\hich\\f2\\loch\\f3 x\\par}")
        << QByteArray("\\plain\\hich\\f2\\loch\\f3 x") << QStringLiteral("x");
    // The second text repeats the same settings, so both letters end up in one run, "ab", behind a
    // single copy.
    QTest::newRow("run-type words given again before each text do not pile up")
        << QByteArray("{\\rtf1 \\pard\\hich\\af0\\dbch\\af17\\loch\\f0 a\\hich\\af0\\dbch\\af17\\loch\\f0 b\\par}")
        << QByteArray("\\plain\\hich\\af0\\dbch\\af17\\loch\\f0 ab") << QStringLiteral("ab");
    // \brdrb is a paragraph word even after \f0, and the border details that follow it go with it,
    // so all are written before \plain. The second paragraph starts from a bare \pard.
    QTest::newRow("paragraph border after a character word stays on its paragraph")
        << QByteArray("{\\rtf1 \\pard\\f0\\brdrb\\brdrs\\brdrw10\\brsp20 one\\par\\pard two\\par}")
        << QByteArray("\\pard\\brdrb\\brdrs\\brdrw10\\brsp20\\plain\\f0 one\\par\r\n\\pard two")
        << QStringLiteral("one\r\ntwo");
    QTest::newRow("box after a character word")
        << QByteArray("{\\rtf1 \\pard\\b\\box\\brdrdb\\brdrw15 one\\par\\pard two\\par}")
        << QByteArray("\\pard\\box\\brdrdb\\brdrw15\\plain\\b one\\par\r\n\\pard two") << QStringLiteral("one\r\ntwo");
    // The group closes before \par, but its text belongs to the paragraph, so the indent and
    // numbering given inside still apply when the paragraph ends.
    QTest::newRow("paragraph words of a group that showed text stay on its paragraph")
        << QByteArray("{\\rtf1 {{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}\\li360\\fi-360 item}\\par}")
        << QByteArray("\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta.}}\\li360\\fi-360 item") << QStringLiteral("item");
    QTest::newRow("a group without text gives the paragraph nothing")
        << QByteArray("{\\rtf1 {\\qc}plain\\par}") << QByteArray("\\pard plain") << QStringLiteral("plain");
    // \li200 takes the place of \li100, while \ql stays in front of \qr, where the later word
    // wins.
    QTest::newRow("paragraph words given again replace the earlier ones")
        << QByteArray("{\\rtf1 \\pard\\ql\\li100 a\\par\\qr\\li200 b\\par}") << QByteArray("\\pard\\ql\\qr\\li200 b")
        << QStringLiteral("a\r\nb");
    // Unlike indents, tab stops accumulate, so the second paragraph needs both.
    QTest::newRow("tab stops add up") << QByteArray("{\\rtf1 \\pard\\tx100 a\\par\\tx200 b\\par}")
                                      << QByteArray("\\pard\\tx100\\tx200 b") << QStringLiteral("a\r\nb");
    QTest::newRow("document settings after a section word stay in the header")
        << QByteArray("{\\rtf1\\ansi\\ltrsect\\widowctrl\\htmautsp\\sectd\\sbknone\\pard a\\par}")
        << QByteArray("\\ltrsect\\widowctrl\\htmautsp\\sectd\\sbknone") << QStringLiteral("a");
    QTest::newRow("document settings before the section keep their order")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 A;}}\\cf0\\margl1440{\\header H}\\sectd\\marglsxn1417 \\pard a\\par}")
        << QByteArray("\\margl1440{\\header H}\\sectd\\marglsxn1417 \\pard") << QStringLiteral("\r\nH\r\na");
    QTest::newRow("table indent stays with its row")
        << QByteArray("{\\rtf1\\trowd\\tblind100\\tblindtype3\\cellx2000\\pard\\intbl a\\cell\\row}")
        << QByteArray("\\trowd\\tblind100\\tblindtype3\\cellx2000\\pard\\intbl a") << QStringLiteral("\r\na\r\n");
    // The row mark sits in a group with its own size and alignment, apart from the last cell, and
    // must not be pulled into that cell.
    QTest::newRow("row end mark kept with its own group") << QByteArray(
        "{\\rtf1\\trowd\\cellx2000\\pard\\intbl{\\b a\\cell }\\pard\\intbl\\qj{\\fs16 \\trowd\\cellx2000\\row }"
        "\\pard b\\par}") << QByteArray("a\\cell\r\n\\pard\\intbl\\qj\\plain\\fs16{\\row}")
                                                          << QStringLiteral("\r\na\r\nb");
    QTest::newRow("bookmark before the first cell stays after the row definition")
        << QByteArray("{\\rtf1\\trowd\\cellx2000{\\*\\bkmkstart x}\\pard\\intbl a\\cell\\row}")
        << QByteArray("\\cellx2000{\\*\\bkmkstart x}\\pard\\intbl") << QStringLiteral("\r\na\r\n");
    QTest::newRow("zero-width non-joiner written as its word")
        << QByteArray("{\\rtf1 a\\zwnj b\\par}") << QByteArray("a\\zwnj b") << QStringLiteral("a\u200Cb");
    // The break comes before any shown text of the result, so it has to be written after \fldrslt;
    // placed before the field it would move out of it.
    QTest::newRow("section break that opens a field result stays in the field")
        << QByteArray(
               "{\\rtf1 a\\par{\\field{\\*\\fldinst INDEX}{\\fldrslt \\sect \\sectd\\cols2 \\pard x\\par}}b\\par}")
        << QByteArray("{\\field{\\*\\fldinst INDEX}{\\fldrslt\\sect") << QStringLiteral("a\r\n\r\nx\r\nb");
    // The two empty lines are where the font and colour tables would stand.
    QTest::newRow("no font or colour table where the document had none")
        << QByteArray("{\\rtf1\\ansi\\deff0 a\\par}") << QByteArray("{\\rtf1\\ansi\\deff0 \r\n\r\n\\uc1")
        << QStringLiteral("a");
    // The entry \red1 has no semicolon when its table closes, and must not reach into the font
    // table for one. The bare font entry comes back in braces.
    QTest::newRow("a colour entry left open takes nothing of the font table after it")
        << QByteArray("{\\rtf1{\\colortbl;\\red1}{\\fonttbl\\f0\\fnil Arial;}\\f0 a\\par}")
        << QByteArray("{\\fonttbl{\\f0\\fnil Arial;}}") << QStringLiteral("a");
    // The same border words follow \chbrdr here, so they describe characters and belong after
    // \plain, the reverse of the paragraph border rows.
    QTest::newRow("character border stays with its characters")
        << QByteArray("{\\rtf1 \\pard\\chbrdr\\brdrs\\brdrw10 a\\par\\pard b\\par}")
        << QByteArray("\\pard\\plain\\chbrdr\\brdrs\\brdrw10 a") << QStringLiteral("a\r\nb");
}

void RtfWriterTest::keptSourceInPlace()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, kept);
    QFETCH(QString, text);
    QTextDocument doc;
    rtf::loadFormatted(doc, rtf, false);
    const QByteArray written = rtf::saveFormatted(doc, false);
    // The failed check below prints only its expression, so the whole output is logged first.
    if (!written.contains(kept))
        qWarning("%s", written.constData());
    QVERIFY(written.contains(kept));
    QCOMPARE(reloadAndCheckStable(written), text);
}

// Cell and row marks outside a row definition, a row without its mark: written as they
// were read, for word processors read them otherwise than a table (LibreOffice joins
// the text of cell marks outside any table, drops a row that never ends).
void RtfWriterTest::tablesWrittenAsRead_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("kept");
    // Lists words the writer must not add; an empty list leaves only the kept source and the text
    // to check.
    QTest::addColumn<QByteArrayList>("absent");
    QTest::addColumn<QString>("text");
    // \pard resets paragraph settings but ends nothing, and neither do the cell marks, so all
    // three words share one paragraph.
    QTest::newRow("a cell mark outside any table ends nothing")
        << QByteArray("{\\rtf1 before\\par\\pard one\\cell two\\cell\\pard after\\par}")
        << QByteArray("one\\cell two\\cell") << QByteArrayList{"\\row", "\\intbl"}
        << QStringLiteral("before\r\nonetwoafter");
    // Here the row mark does end the paragraph, yet no row definition or table word may be made up
    // for it.
    QTest::newRow("a row mark outside any table ends its paragraph")
        << QByteArray("{\\rtf1 c\\cell d\\cell\\row\\pard after\\par}") << QByteArray("c\\cell d\\cell\\row")
        << QByteArrayList{"\\trowd", "\\intbl"} << QStringLiteral("cd\r\nafter");
    // The earlier definition no longer applies, because \pard cleared \intbl and no new \trowd
    // came; reusing it would turn c and d into cells.
    QTest::newRow("after a row, cell marks without a definition end nothing")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\pard c\\cell d\\par}")
        << QByteArray("\\pard c\\cell d\\par") << QByteArrayList{} << QStringLiteral("\r\na\r\ncd");
    // \intbl alone is enough to show cells, but the output must not gain a \trowd the source
    // lacked.
    QTest::newRow("a row without a definition is written without one")
        << QByteArray("{\\rtf1\\pard\\intbl one\\cell two\\cell\\row\\pard after\\par}")
        << QByteArray("\\pard\\intbl one\\cell\r\n\\pard\\intbl two\\cell\r\n\\row") << QByteArrayList{"\\trowd"}
        << QStringLiteral("\r\none\r\ntwo\r\nafter");
    QTest::newRow("cells under a row definition without their table word stay without it")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard a\\cell b\\cell\\row\\pard after\\par}")
        << QByteArray("\\trowd\\cellx1000\\cellx2000\\pard a\\cell") << QByteArrayList{"\\intbl"}
        << QStringLiteral("\r\na\r\nb\r\nafter");
    // The cells are shown as a table although \row is missing, and the following paragraph must
    // not cause one to be written.
    QTest::newRow("a row that never ends is written without its mark")
        << QByteArray("{\\rtf1\\pard\\intbl one\\cell two\\cell\\pard after\\par}")
        << QByteArray("two\\cell\r\n\\pard after") << QByteArrayList{"\\row", "\\trowd"}
        << QStringLiteral("\r\none\r\ntwo\r\nafter");
    // The paragraph still says \intbl but comes after the row's end, so it keeps its \par and the
    // earlier definition must not be repeated in front of it.
    QTest::newRow("a table paragraph after the last row keeps its end and takes no definition")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\pard\\intbl c\\par\\pard after\\par}")
        << QByteArray("\\row\r\n\\pard\\intbl c\\par") << QByteArrayList{"\\cellx1000\\pard\\intbl c"}
        << QStringLiteral("\r\na\r\nc\r\nafter");
}

void RtfWriterTest::tablesWrittenAsRead()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, kept);
    QFETCH(QByteArrayList, absent);
    QFETCH(QString, text);
    QTextDocument doc;
    rtf::loadFormatted(doc, rtf, false);
    const QByteArray written = rtf::saveFormatted(doc, false);
    QVERIFY2(written.contains(kept), written.constData());
    for (const QByteArray &word : absent)
        QVERIFY2(!written.contains(word), written.constData());
    QCOMPARE(reloadAndCheckStable(written), text);
}

// Saving one document never changes how the next one is written.
void RtfWriterTest::noStateBetweenDocuments()
{
    QTextDocument outside;
    QTextCursor(&outside).insertText(QStringLiteral("\u2116 1"));
    // The first save meets a character the code page lacks and falls back to "?". The order
    // matters: only after that could a leftover state spoil the next document.
    QVERIFY(rtf::saveFormatted(outside, false).contains("\\u8470?"));
    QTextDocument accented;
    QTextCursor(&accented).insertText(QStringLiteral("caf\u00E9"));
    // The accented letter exists in the code page, so its fallback must be the real byte E9 and
    // not the "?" used just before.
    QVERIFY(rtf::saveFormatted(accented, false).contains("caf\\u233\\'e9"));
}

QTEST_MAIN(RtfWriterTest)
#include "tst_rtf_writer.moc"

/*
 * Pins down what the reader puts in a QTextDocument for small, exact RTF inputs. One large table
 * compares shown text through the helper shown, covering Unicode fallbacks, code pages, hidden
 * destinations, notes, text boxes, fields and tables. The other tests look inside the loaded
 * document, at fragments, table cells, block formats and fonts, and several also save it to see
 * that what the view simplifies is still written out. The last argument of loadFormatted and
 * saveFormatted chooses between RTF handling (false) and plain text by file name (true).
 */
#include "rtf/KeptProperties.h"
#include "rtf/RichTextFile.h"

#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

// What the formatted view shows for small RTF inputs, including the faults other readers shipped.
class RtfReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void shownText_data();
    void shownText();
    void fieldInstructionKept();
    void neighbouringFieldsStayApart();
    void tableCells();
    void plainTextName();
    void overlongWordLaidOutOnOneLine_data();
    void overlongWordLaidOutOnOneLine();
    void fontsPastAThousandShownInTheViewsFont();
};

namespace {

// Ignores the load result, so it also serves for input that is not RTF and is shown as text.
QString shown(const QByteArray &rtf)
{
    QTextDocument doc;
    rtf::loadFormatted(doc, rtf, false);
    return rtf::wholeText(doc);
}

} // namespace

void RtfReaderTest::shownText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("unicode fallback skipped, next letter kept")
        << QByteArray("{\\rtf1 a\\u160?c}") << QStringLiteral("a\u00A0c");
    QTest::newRow("default uc1") << QByteArray("{\\rtf1 caf\\u233\\'e9s}") << QStringLiteral("caf\u00E9s");
    QTest::newRow("uc2 skips two units") << QByteArray("{\\rtf1\\uc2 x\\u8364\\'80\\'80y}")
                                         << QStringLiteral("x\u20ACy");
    // The blank only ends the control word. It is neither a fallback nor text, so y follows the
    // euro sign directly.
    QTest::newRow("uc0 skips nothing") << QByteArray("{\\rtf1\\uc0 x\\u8364 y}") << QStringLiteral("x\u20ACy");
    // The count of two ends with its group; after it the count is one again, so "?" is skipped and
    // b shown.
    QTest::newRow("uc per group") << QByteArray("{\\rtf1{\\uc2 a}\\u233?b}") << QStringLiteral("a\u00E9b");
    // Three units are due, but the opening brace ends the skipping, so both b and c are shown.
    QTest::newRow("fallback stops at a group") << QByteArray("{\\rtf1\\uc3 \\u233{b}c}") << QStringLiteral("\u00E9bc");
    // The parameter is a signed 16-bit number: -3913 + 65536 = 61623, which is U+F0B7.
    QTest::newRow("negative unicode") << QByteArray("{\\rtf1 \\u-3913?}") << QStringLiteral("\uF0B7");
    // -10179 and -8704 become D83D and DE00, two halves that only together form U+1F600, so a half
    // must not be replaced before the next one is seen.
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("\U0001F600");
    // Byte C0 is a Cyrillic letter in code page 1251 and an accented Latin one in 1252; \cpg
    // decides when it disagrees with \fcharset.
    QTest::newRow("cpg over fcharset") << QByteArray(
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1251 Arial;}}\\f0 \\'c0}")
                                       << QStringLiteral("\u0410");
    QTest::newRow("font code page over document")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'c0}")
        << QStringLiteral("\u0410");
    // Charset 1 means the default and names no code page, so the one given by \ansicpg applies.
    QTest::newRow("document code page for a default charset")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset1 Arial;}}\\f0 \\'8a}")
        << QStringLiteral("\u0160");
    QTest::newRow("arabic charset 178") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset178 Arial;}}\\f0 \\'c7\\'e1}")
                                        << QStringLiteral("\u0627\u0644");
    // The two bytes come from separate escapes and make one character, so bytes have to be
    // collected before they are decoded.
    QTest::newRow("shift-jis pair in hex")
        << QByteArray("{\\rtf1\\ansicpg932{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'82\\'a0}")
        << QStringLiteral("\u3042");
    // The second byte, 41, is below the range EUC-KR allows, so this pair decodes only with the
    // wider code page 949.
    QTest::newRow("korean code page 949 beyond EUC-KR")
        << QByteArray("{\\rtf1\\ansicpg949{\\fonttbl{\\f0\\fcharset129 Gulim;}}\\f0 \\'81\\'41}")
        << QStringLiteral("\uAC02");
    // The second byte of this pair is 5C, the code of the backslash, and arrives as an escaped
    // backslash. It must join the pending lead byte 95 instead of being shown by itself.
    QTest::newRow("shift-jis pair with escaped backslash")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 \\'95\\\\}") << QStringLiteral("\u8868");
    // The font entry stands directly in the table without braces of its own, and has to be
    // registered all the same.
    QTest::newRow("mac japanese charset")
        << QByteArray("{\\rtf1\\mac\\ansicpg10001{\\fonttbl\\f1\\fnil\\fcharset78 Hira;}\\f1 \\'82\\'cd\\'82\\'b6}")
        << QStringLiteral("\u306F\u3058");
    QTest::newRow("mac japanese: Apple's own bytes and circled digits") << QByteArray(
        "{\\rtf1\\mac\\ansicpg10001{\\fonttbl\\f1\\fnil\\fcharset78 Hira;}\\f1 \\'80\\'a0\\'fd\\'fe\\'ff\\'85\\'40"
        "\\'85\\'9f\\'82\\'a0}") << QStringLiteral("\\\u00A0\u00A9\u2122\u2026\u2460\u2160\u3042");
    QTest::newRow("windows japanese: bytes it leaves undefined")
        << QByteArray("{\\rtf1\\ansicpg932{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0 a\\'a0b\\'fdc}")
        << QStringLiteral("a\u00A0b\u00A9c");
    QTest::newRow("mac icelandic") << QByteArray(
        "{\\rtf1\\mac\\ansicpg10079{\\fonttbl{\\f0 Geneva;}}\\f0 \\'a0\\'dc\\'dd\\'de}")
                                   << QStringLiteral("\u00DD\u00D0\u00F0\u00DE");
    // B0 A1 is a pair, but A0 and FD stand for characters of their own; taking A0 as a lead byte
    // would swallow FD.
    QTest::newRow("mac simplified chinese: a lone byte is no lead")
        << QByteArray("{\\rtf1\\mac\\ansicpg10008{\\fonttbl{\\f0\\fcharset80 Song;}}\\f0 \\'b0\\'a1\\'a0\\'fd}")
        << QStringLiteral("\u554A\u00A0\u00A9");
    // Closing the group ends the run, so the lead byte has no partner and becomes the replacement
    // character instead of vanishing or eating the brace.
    QTest::newRow("lead byte that ends a run")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\f0 a\\'82}") << QStringLiteral("a\uFFFD");
    // Symbol bytes are moved to the private use area by adding F000: B7 becomes U+F0B7.
    QTest::newRow("symbol font to private use")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 \\'b7}") << QStringLiteral("\uF0B7");
    QTest::newRow("backslash space") << QByteArray("{\\rtf1 a\\ b}") << QStringLiteral("ab");
    QTest::newRow("unclosed ignorable group at end") << QByteArray("{\\rtf1 a{\\*\\foo b") << QStringLiteral("a");
    QTest::newRow("page description table hidden")
        << QByteArray("{\\rtf1{\\*\\pgdsctbl{\\pgdsc0 Standard;}}text}") << QStringLiteral("text");
    // The first group lacks the backslash before its star, so the star is plain text, yet
    // \generator still hides what follows it. In the second group a is shown before \xe hides b.
    QTest::newRow("destination after text of its group hidden")
        << QByteArray("{\\rtf1 {*\\generator Gen;}text{a\\xe b}c}") << QStringLiteral("*textac");
    // The letter before \footnote belongs to the body and the rest of the group to the note, which
    // is shown after the body on a line of its own.
    QTest::newRow("note after text of its group shown at the end")
        << QByteArray("{\\rtf1 text{a\\footnote b}c}") << QStringLiteral("textac\r\nb\r\n");
    // The star would normally hide a group whose first word is unknown, but here it precedes a
    // character style, and dropping the group would lose the link's text.
    QTest::newRow("character style marked ignorable shown")
        << QByteArray("{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt {\\*\\cs15 \\ul link}}}c}")
        << QStringLiteral("alinkc");
    QTest::newRow("unknown ignorable destination hidden")
        << QByteArray("{\\rtf1 a{\\*\\x y}b}") << QStringLiteral("ab");
    // Three of the four braces are raw data counted by \bin3; the fourth closes the group.
    // Counting them all as braces would end the document before b.
    QTest::newRow("bin jumped over in a skipped group")
        << QByteArray("{\\rtf1 a{\\*\\x \\bin3 }}}}b}") << QStringLiteral("ab");
    QTest::newRow("special characters") << QByteArray(
        "{\\rtf1 a\\tab b\\emdash c\\endash d\\~e\\_f\\lquote g\\rdblquote\\bullet}")
                                        << QStringLiteral("a\tb\u2014c\u2013d\u00A0e\u2011f\u2018g\u201D\u2022");
    // The final \par ends the third paragraph without opening an empty fourth, so no line break
    // follows "three".
    QTest::newRow("paragraphs and line break")
        << QByteArray("{\\rtf1 one\\par two\\line three\\par}") << QStringLiteral("one\r\ntwo\r\nthree");
    QTest::newRow("header before the body, footer after it")
        << QByteArray("{\\rtf1{\\header head}{\\footer foot}body}") << QStringLiteral("\r\nhead\r\nbody\r\nfoot\r\n");
    // The same box is stored twice, as a shape and as an older drawing in \shprslt for readers
    // without shapes. Only one copy is shown, and it waits until the paragraph around it has
    // ended.
    QTest::newRow("text box after the paragraph that holds it")
        << QByteArray("{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt \\pard box\\par}}"
                      "{\\shprslt{\\*\\do\\dptxbx{\\dptxbxtext\\pard box\\par}}}}b\\par c\\par}")
        << QStringLiteral("ab\r\nbox\r\nc");
    QTest::newRow("text of an old drawing object shown")
        << QByteArray("{\\rtf1 a{\\*\\do\\dobxpage\\dptxbx{\\dptxbxtext\\pard box\\par}}b}")
        << QStringLiteral("ab\r\nbox\r\n");
    QTest::newRow("field result shown") << QByteArray(
        "{\\rtf1{\\field{\\*\\fldinst MERGEFIELD Nom}{\\fldrslt \\'abNom\\'bb}}}")
                                        << QStringLiteral("\u00ABNom\u00BB");
    QTest::newRow("hyperlink in a table cell") << QByteArray(
        "{\\rtf1\\trowd\\cellx2000\\intbl {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\cell\\row}")
                                               << QStringLiteral("\r\nlink\r\n");
    // The \par in \nonesttables is meant for readers that cannot nest tables, so showing it here
    // would add a stray line.
    QTest::newRow("nested table text kept") << QByteArray(
        "{\\rtf1\\trowd\\cellx4000\\intbl\\itap2 in\\nestcell{\\*\\nesttableprops\\trowd\\cellx2000\\nestrow}"
        "{\\nonesttables\\par}\\itap1 out\\cell\\row}")
                                            << QStringLiteral("\r\nin\r\nout\r\n");
    // Hiding must still work under 3000 open groups, each with a control word of its own, and end
    // with its group so that x is shown.
    QTest::newRow("ignorable group nested thousands of groups deep hidden") << QByteArray(
        "{\\rtf1 " + QByteArray("{\\b ").repeated(3000) + "{\\*\\htmltag <b>}x" + QByteArray(3000, '}') + "}")
                                                                            << QStringLiteral("x");
    QTest::newRow("last paragraph of a document cut short kept")
        << QByteArray("{\\rtf1 one\\par {\\b two") << QStringLiteral("one\r\ntwo");
    // The input has no RTF start, so its byte E9 is shown as the accented letter instead of being
    // rejected.
    QTest::newRow("not rtf shows as text") << QByteArray("caf\xe9") << QStringLiteral("caf\u00E9");
}

void RtfReaderTest::shownText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(shown(rtf), text);
}

void RtfReaderTest::fieldInstructionKept()
{
    QTextDocument doc;
    rtf::loadFormatted(doc, "{\\rtf1 a{\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}b}", false);
    const QTextBlock block = doc.begin();
    bool found = false;
    // The result has its own character format, so it forms a fragment separate from a and b, and
    // its field's source hangs on that format as a property.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().text() == QLatin1String("3")) {
            const QVariantList codes = it.fragment().charFormat().property(rtf::Kept::FieldCodes).toList();
            QCOMPARE(codes.size(), 1);
            QVERIFY(codes[0].toByteArray().contains("PAGE"));
            found = true;
        }
    }
    // Without this check the test would pass when no fragment holds "3", as the loop would then
    // compare nothing.
    QVERIFY(found);
}

void RtfReaderTest::neighbouringFieldsStayApart()
{
    QTextDocument doc;
    // The two results touch and look alike, so only the field they belong to keeps them from
    // merging into one run.
    rtf::loadFormatted(
        doc,
        "{\\rtf1{\\field{\\*\\fldinst MERGEFIELD A}{\\fldrslt x}}{\\field{\\*\\fldinst MERGEFIELD B}{\\fldrslt y}}}",
        false);
    const QByteArray written = rtf::saveFormatted(doc, false);
    QCOMPARE(written.count("{\\field"), 2);
    QVERIFY(written.indexOf("MERGEFIELD A") < written.indexOf("x}}"));
    QVERIFY(written.indexOf("x}}") < written.indexOf("MERGEFIELD B"));
}

void RtfReaderTest::tableCells()
{
    QTextDocument doc;
    // The second row has no \trowd and reuses the definition before it. The third defines one cell
    // as wide as the first two together, which shows as a cell spanning two columns.
    rtf::loadFormatted(doc,
                       "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row"
                       "\\intbl c\\cell d\\cell\\row"
                       "\\trowd\\cellx2000\\intbl e\\cell\\row\\pard after\\par}",
                       false);
    QTextTable *table = nullptr;
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        table = qobject_cast<QTextTable *>(frame);
    QVERIFY(table);
    QCOMPARE(table->rows(), 3);
    QCOMPARE(table->columns(), 2);
    QCOMPARE(table->cellAt(1, 1).firstCursorPosition().block().text(), QStringLiteral("d"));
    QCOMPARE(table->cellAt(2, 0).columnSpan(), 2);
    const QByteArray written = rtf::saveFormatted(doc, false);
    QCOMPARE(written.count("\\row"), 3);
    // Two cells, two cells and one make five. The line break in the pattern is part of what the
    // writer puts after a cell mark and keeps \cellx from being counted.
    QCOMPARE(written.count("\\cell\r\n"), 5);
}

void RtfReaderTest::plainTextName()
{
    QTextDocument doc;
    // With the plain-text flag set, RTF markup is ordinary text and must come back byte for byte,
    // line break included.
    rtf::loadFormatted(doc, "{\\rtf1 x}\r\nnext", true);
    QCOMPARE(rtf::wholeText(doc), QStringLiteral("{\\rtf1 x}\r\nnext"));
    QCOMPARE(rtf::saveFormatted(doc, true), QByteArray("{\\rtf1 x}\r\nnext"));
}

// Qt looks for the end of a word it must break once per line: a paragraph holding a word
// of thousands of characters is kept on one line, or the view would take minutes to show it.
void RtfReaderTest::overlongWordLaidOutOnOneLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("plainTextName");
    // Inputs of both kinds go through the same check, as the RTF and plain-text loaders must each
    // mark the long paragraph.
    const QByteArray word(5000, 'x');
    QTest::newRow("rtf") << "{\\rtf1 short words\\par " + word + " and more\\par last\\par}" << false;
    QTest::newRow("plain text") << "short words\r\n" + word + " and more\r\nlast" << true;
}

void RtfReaderTest::overlongWordLaidOutOnOneLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, plainTextName);
    QTextDocument doc;
    rtf::loadFormatted(doc, bytes, plainTextName);
    QCOMPARE(doc.blockCount(), 3);
    // Only the middle paragraph holds the long word; the short ones around it must still wrap.
    QVERIFY(!doc.findBlockByNumber(0).blockFormat().nonBreakableLines());
    QVERIFY(doc.findBlockByNumber(1).blockFormat().nonBreakableLines());
    QVERIFY(!doc.findBlockByNumber(2).blockFormat().nonBreakableLines());
    // The line-break flag is set while loading and must not count as an edit by the user.
    QVERIFY(!doc.isModified());
}

// Qt's font matching slows down with every new family: a document naming thousands of
// fonts shows the first thousand, and writes every font back as it was.
void RtfReaderTest::fontsPastAThousandShownInTheViewsFont()
{
    QByteArray table, body;
    // Runs from 0 to 1000 inclusive, giving 1001 fonts with one letter in each, so exactly one
    // font lies past the limit.
    for (int i = 0; i <= 1000; ++i) {
        table += "{\\f" + QByteArray::number(i) + " Family" + QByteArray::number(i) + ";}";
        body += "{\\f" + QByteArray::number(i) + " x}";
    }
    QTextDocument doc;
    rtf::loadFormatted(doc, "{\\rtf1{\\fonttbl" + table + "}" + body + "\\par}", false);
    QTextCursor cursor(&doc);
    // charFormat() describes the character before the cursor: position 1000 reads the letter set
    // in font 999, and position 1001 the one in font 1000.
    cursor.setPosition(1000);
    QCOMPARE(cursor.charFormat().fontFamilies().toStringList(), QStringList{QStringLiteral("Family999")});
    cursor.setPosition(1001);
    QVERIFY(cursor.charFormat().fontFamilies().toStringList().isEmpty());
    const QByteArray written = rtf::saveFormatted(doc, false);
    // The view drops the family of the last font, but both its table entry and its use in the text
    // must still be written.
    QVERIFY(written.contains("{\\f1000 Family1000;}"));
    QVERIFY(written.contains("\\f1000 x"));
}

QTEST_MAIN(RtfReaderTest)
#include "tst_rtf_reader.moc"

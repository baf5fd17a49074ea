/*
 * Loads damaged, random, cut-short and very deeply nested RTF into a QTextDocument, writes it back
 * and loads the result again. checkRoundTrip does that cycle for the tests that only need the
 * reader to survive and its text to hold, while others call loadFormatted themselves to check its
 * return value, the exact text or the exact bytes written. A slot whose name ends in _data fills
 * the table that Qt Test feeds row by row to the slot of the same name. Nothing is shared between
 * tests: each builds its own documents.
 */
#include "rtf/RichTextFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTextDocument>

// Damaged input never crashes nor hangs the reader, and what it read writes back.
class RtfMalformedTest : public QObject
{
    Q_OBJECT

private slots:
    void survives_data();
    void survives();
    void deepNestingKeepsText();
    void hostileShapesKeepTheirText_data();
    void hostileShapesKeepTheirText();
    void nestedTooDeepIsRefused_data();
    void nestedTooDeepIsRefused();
    void nestedFieldsKeptExactly();
    void truncatedTemplates();
    void fuzzReproducers_data();
    void fuzzReproducers();
};

namespace {

// Load, write, load again: the two loads show the same text when asked.
void checkRoundTrip(const QByteArray &bytes, bool sameText = true)
{
    // The results of both loads are ignored on purpose here, so a refused document is as
    // acceptable as a loaded one. A failing check returns from this helper only, so a caller that
    // loops goes on with its next input.
    QTextDocument first;
    rtf::loadFormatted(first, bytes, false);
    const QByteArray written = rtf::saveFormatted(first, false);
    QVERIFY(rtf::looksLikeRtf(written));
    QTextDocument second;
    rtf::loadFormatted(second, written, false);
    // Text is compared only for input the library itself takes for RTF; for other bytes the cycle
    // just has to finish and the output has to look like RTF.
    if (sameText && rtf::looksLikeRtf(bytes))
        QCOMPARE(rtf::wholeText(second), rtf::wholeText(first));
}

QByteArray randomBytes(quint32 seed, int size)
{
    // The same seed gives the same bytes on every run, so a failing row can be replayed from the
    // seed in its name.
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Random RTF-looking markup: braces, control words, hex and text in random order.
QByteArray randomMarkup(quint32 seed, int pieces)
{
    // Some pieces carry no closing blank so that they merge with what follows: "\\field" then
    // "text " reads as one unknown word, and the lone backslash before "{" turns the brace into an
    // escaped character. "\\bin2 " makes the next two bytes raw data, which can swallow a brace.
    static const char *parts[] = {"{",
                                  "}",
                                  "\\b ",
                                  "\\par ",
                                  "\\'e9",
                                  "\\u-1?",
                                  "text ",
                                  "\\*",
                                  "\\field",
                                  "\\fldrslt ",
                                  "\\fldinst ",
                                  "\\pict ",
                                  "\\trowd\\cellx100 ",
                                  "\\cell ",
                                  "\\row ",
                                  "\\intbl ",
                                  "\\f0 ",
                                  "\\bin2 ",
                                  "\\uc9 ",
                                  "\\header ",
                                  "\\footnote ",
                                  "\\ftnalt ",
                                  "{\\shp{\\*\\shpinst{\\shptxt ",
                                  "\\itap2 ",
                                  "\\nestcell ",
                                  "\\sect ",
                                  "\\'",
                                  "\\"};
    QRandomGenerator generator(seed);
    // Font 0 uses the Shift-JIS charset, so after "\\f0 " the piece "\\'e9" is the first half of a
    // two-byte character and takes in, or fails to find, its second half. The outer group opened
    // here has no closing brace of its own.
    QByteArray bytes = "{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}";
    for (int i = 0; i < pieces; ++i)
        bytes += parts[generator.bounded(int(std::size(parts)))];
    return bytes;
}

} // namespace

void RtfMalformedTest::survives_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("sameText");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("only the start") << QByteArray("{\\rtf") << true;
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {{{ a {\\b b") << true;
    QTest::newRow("extra closing braces") << QByteArray("{\\rtf1 a}}}} b}") << true;
    QTest::newRow("closing before opening") << QByteArray("}}}{\\rtf1 a}") << true;
    QTest::newRow("huge parameters") << QByteArray(
        "{\\rtf1\\fs99999999999999999 \\u99999999999 \\uc2147483647 a\\f-99999999999 b}")
                                     << true;
    // The count announces far more raw bytes than the three that are left, so the jump has to stop
    // at the end of the input.
    QTest::newRow("bin longer than the file") << QByteArray("{\\rtf1 a\\bin999999999 xyz") << true;
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 xyz}") << true;
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << true;
    QTest::newRow("hex cut at the end") << QByteArray("{\\rtf1 a\\'e") << true;
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zz}") << true;
    // A word of 100000 letters followed by the parameter 1, and in the next row a parameter of
    // 100000 digits: neither may be assumed to fit a fixed buffer.
    QTest::newRow("very long control word") << QByteArray("{\\rtf1 \\") + QByteArray(100000, 'a') + "1 b}" << true;
    QTest::newRow("very long parameter") << QByteArray("{\\rtf1 \\fs") + QByteArray(100000, '9') + " b}" << true;
    QTest::newRow("two notes in one group") << QByteArray("{\\rtf1 a{\\footnote b\\footnote c}d\\par}") << true;
    QTest::newRow("note left open in a note left open")
        << QByteArray("{\\rtf1 a{\\footnote b{\\header c{\\shp{\\*\\shpinst{\\shptxt d") << true;
    QTest::newRow("row without cells") << QByteArray("{\\rtf1\\row\\row\\cell\\nestcell\\nestrow a}") << true;
    QTest::newRow("field without result") << QByteArray("{\\rtf1{\\field{\\*\\fldinst PAGE}}a}") << true;
    QTest::newRow("field result outside a field") << QByteArray("{\\rtf1{\\fldrslt x}{\\fldinst y}a}") << true;
    // Three hex digits leave the last one without a partner, and the wanted sizes are one negative
    // and one enormous.
    QTest::newRow("picture with odd hex")
        << QByteArray("{\\rtf1{\\pict\\pngblip\\picwgoal-5\\pichgoal99999999 abc}x}") << true;
    // The data stops right after the PNG signature and two more bytes, so there is no image size
    // to read from it.
    QTest::newRow("broken png") << QByteArray("{\\rtf1{\\pict\\pngblip 89504e470d0a1a0a0000}x}") << true;
    QTest::newRow("font table without end") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset999 A") << true;
    // Components fall outside 0 to 255, one entry is empty, the last is not ended, and the text
    // then asks for colours 99 and -1, which the table does not have.
    QTest::newRow("colour table damaged")
        << QByteArray("{\\rtf1{\\colortbl\\red999\\green;;\\blue-4}\\cf99\\cb-1 a}") << true;
    QTest::newRow("unknown code pages") << QByteArray("{\\rtf1\\ansicpg77777{\\fonttbl{\\f0\\cpg12345 A;}}\\f0 \\'e9}")
                                        << true;
    // Twenty seeds give forty rows: 2000 raw bytes and 400 pieces of markup for each seed.
    for (quint32 seed = 1; seed <= 20; ++seed) {
        QTest::newRow(qPrintable(QStringLiteral("random bytes %1").arg(seed))) << randomBytes(seed, 2000) << true;
        // Stray paragraph marks inside broken groups may move on a second reading: crash-free is what counts here.
        QTest::newRow(qPrintable(QStringLiteral("random markup %1").arg(seed))) << randomMarkup(seed, 400) << false;
    }
}

void RtfMalformedTest::survives()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, sameText);
    checkRoundTrip(bytes, sameText);
}

void RtfMalformedTest::deepNestingKeepsText()
{
    // A reader that called itself once per group would risk running out of stack at this depth.
    const int depth = 100000;
    // The groups hold text and no control word, which is why this depth is accepted while
    // nestedTooDeepIsRefused sees far shallower documents turned down.
    const QByteArray bytes = "{\\rtf1 " + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + " after}";
    QTextDocument doc;
    rtf::loadFormatted(doc, bytes, false);
    QCOMPARE(rtf::wholeText(doc), QStringLiteral("deep after"));
    checkRoundTrip(bytes);
}

// Each shape repeated past what a letter holds: what the view shows, the document written
// back shows again.
void RtfMalformedTest::hostileShapesKeepTheirText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // Repeats every shape often enough that a cost growing with the square of the count, or a
    // limit on the number of items, would show.
    const int count = 3000;
    // An escape without valid hex digits loses its backslash and quote and shows the two
    // characters after them, so 3000 escapes give 6000 letters.
    QTest::newRow("invalid hex") << "{\\rtf1 " + QByteArray("\\'zz").repeated(count) + "}"
                                 << QStringLiteral("zz").repeated(count);
    // One good digit does not rescue the pair, whichever side it is on: "z1" and "4z" both show as
    // they stand.
    QTest::newRow("invalid hex then a digit") << QByteArray("{\\rtf1 \\'z1\\'4z}") << QStringLiteral("z14z");
    // The control symbol shows nothing and must not split the letters around it.
    QTest::newRow("control symbol between letters")
        << "{\\rtf1 " + QByteArray("a\\|").repeated(count) + "}" << QStringLiteral("a").repeated(count);
    QTest::newRow("rows defined one by one")
        << "{\\rtf1 " + QByteArray("\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row ").repeated(count)
               + "\\pard z\\par}"
        << QStringLiteral("a\r\nb\r\n").repeated(count) + QStringLiteral("z\r\n");
    // Each round opens two groups, the field and its result, and leaves both open so the next
    // field lands inside the result; hence "}}" sixteen times at the end.
    QByteArray fields;
    QString fieldText;
    for (int i = 0; i < 16; ++i) {
        fields += "{\\field{\\*\\fldinst PAGE}{\\fldrslt r" + QByteArray::number(i) + " ";
        fieldText += QStringLiteral("r%1 ").arg(i);
    }
    fields += QByteArray("}}").repeated(16);
    // 3000 / 16 gives 187 chains side by side, each 16 fields deep, the deepest nesting that is
    // still accepted.
    QTest::newRow("fields nested as deep as they are kept")
        << "{\\rtf1 " + fields.repeated(count / 16) + "}" << fieldText.repeated(count / 16);
    // 12000 levels is deeper than the 10005 that get a document refused below, but plain text does
    // not change the state of what follows, so it can be shown wherever it stands.
    QTest::newRow("text alone nested past the depth followed")
        << "{\\rtf1 " + QByteArray("{x").repeated(12000) + QByteArray(12000, '}') + "}"
        << QStringLiteral("x").repeated(12000);
}

void RtfMalformedTest::hostileShapesKeepTheirText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QTextDocument first;
    QVERIFY(rtf::loadFormatted(first, bytes, false));
    // Line breaks at either end are left out of this comparison; the one after the second load is
    // exact.
    QCOMPARE(rtf::wholeText(first).trimmed(), text.trimmed());
    QTextDocument second;
    QVERIFY(rtf::loadFormatted(second, rtf::saveFormatted(first, false), false));
    QCOMPARE(rtf::wholeText(second), rtf::wholeText(first));
}

// A word past the depth the reader follows would act on what follows its group, and a
// field nested too deep would cost memory by the square of its depth: such a document is
// refused whole rather than written back changed. Groups past that depth inside a group
// kept as it stands are kept byte for byte.
void RtfMalformedTest::nestedTooDeepIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("kept");
    // 10005 levels lie past the depth the reader follows, whereas a test of shown text elsewhere
    // has words under 3000 groups accepted.
    const QByteArray open(10005, '{');
    const QByteArray close(10005, '}');
    QTest::newRow("a word past the depth") << "{\\rtf1 a" + open + "\\b deep" + close + " b\\par}" << false;
    QTest::newRow("a bookmark past the depth")
        << "{\\rtf1 a" + open + "{\\*\\bkmkstart x}deep" + close + " b\\par}" << false;
    QTest::newRow("a field past the depth")
        << "{\\rtf1 a" + open + "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}deep" + close + " b\\par}" << false;
    QTest::newRow("words past the depth in a header")
        << "{\\rtf1 {\\header " + open + "\\i deep" + close + "}a\\par}" << false;
    // The ignorable group is not interpreted but carried along as bytes, so the \b inside it
    // cannot leak into the text after it and depth is no reason to refuse.
    QTest::newRow("words past the depth in a kept group")
        << "{\\rtf1 a{\\*\\unknown " + open + "\\b deep" + close + "} b\\par}" << true;
    // One field more than the 16 that hostileShapesKeepTheirText and nestedFieldsKeptExactly
    // expect to be accepted.
    QByteArray fields;
    for (int i = 0; i < 17; ++i)
        fields += "{\\field{\\*\\fldinst PAGE}{\\fldrslt r ";
    fields += QByteArray("}}").repeated(17);
    QTest::newRow("fields nested 17 deep") << "{\\rtf1 " + fields + "\\par}" << false;
}

void RtfMalformedTest::nestedTooDeepIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, kept);
    QTextDocument doc;
    QCOMPARE(rtf::loadFormatted(doc, bytes, false), kept);
    if (!kept) {
        // A refusal must leave the document empty, with none of the text read before the depth was
        // reached.
        QVERIFY(doc.isEmpty());
        return;
    }
    // Kept whole: the group past the depth is written back as it was read.
    QVERIFY(rtf::saveFormatted(doc, false).contains(bytes.mid(bytes.indexOf("{\\*\\unknown"), 2 * 10005 + 20)));
}

void RtfMalformedTest::nestedFieldsKeptExactly()
{
    QByteArray fields;
    // Every level carries its own number in both instruction and result, so levels swapped or
    // merged on writing would break the comparison.
    for (int i = 0; i < 16; ++i)
        fields += "{\\field{\\*\\fldinst PAGE " + QByteArray::number(i) + "}{\\fldrslt r" + QByteArray::number(i) + " ";
    fields += QByteArray("}}").repeated(16);
    const QByteArray bytes = "{\\rtf1 a" + fields + "b\\par}";
    QTextDocument doc;
    QVERIFY(rtf::loadFormatted(doc, bytes, false));
    QVERIFY2(rtf::saveFormatted(doc, false).contains("a" + fields + "b\\par"),
             rtf::saveFormatted(doc, false).constData());
}

void RtfMalformedTest::truncatedTemplates()
{
    QFile file(QStringLiteral(TOLVAN_SHARED_DIR "/templates/courrier_06.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Starts just past the length of "{\\rtf1" and moves by a 37th of the size: a template of
    // 37000 bytes is cut at 7, 1007, 2007 and so on up to 36007. The template needs at least 37
    // bytes, or the integer division gives a step of zero.
    for (qsizetype cut = 7; cut < bytes.size(); cut += bytes.size() / 37)
        checkRoundTrip(bytes.left(cut));
}

void RtfMalformedTest::fuzzReproducers_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(QStringLiteral(RTF_TEST_DATA "/fuzz"));
    // Each file in the folder becomes a row named after it, in name order, so a new reproducer
    // needs no change in the code.
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

void RtfMalformedTest::fuzzReproducers()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QTextDocument doc;
    rtf::loadFormatted(doc, bytes, false);
    QTextDocument again;
    // No text is compared and both load results are ignored: reaching the end of the cycle is the
    // whole check, since these files may be refused or not be RTF at all.
    rtf::loadFormatted(again, rtf::saveFormatted(doc, false), false);
}

QTEST_MAIN(RtfMalformedTest)
#include "tst_rtf_malformed.moc"

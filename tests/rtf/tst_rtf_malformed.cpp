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
    void truncatedTemplates();
    void fuzzReproducers_data();
    void fuzzReproducers();
};

namespace {

// Load, write, load again: the two loads show the same text when asked.
void checkRoundTrip(const QByteArray &bytes, bool sameText = true)
{
    QTextDocument first;
    rtf::loadFormatted(first, bytes, false);
    const QByteArray written = rtf::saveFormatted(first, false);
    QVERIFY(rtf::looksLikeRtf(written));
    QTextDocument second;
    rtf::loadFormatted(second, written, false);
    if (sameText && rtf::looksLikeRtf(bytes))
        QCOMPARE(rtf::wholeText(second), rtf::wholeText(first));
}

QByteArray randomBytes(quint32 seed, int size)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// Random RTF-looking markup: braces, control words, hex and text in random order.
QByteArray randomMarkup(quint32 seed, int pieces)
{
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
    QTest::newRow("bin longer than the file") << QByteArray("{\\rtf1 a\\bin999999999 xyz") << true;
    QTest::newRow("negative bin") << QByteArray("{\\rtf1 a\\bin-5 xyz}") << true;
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << true;
    QTest::newRow("hex cut at the end") << QByteArray("{\\rtf1 a\\'e") << true;
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zz}") << true;
    QTest::newRow("very long control word") << QByteArray("{\\rtf1 \\") + QByteArray(100000, 'a') + "1 b}" << true;
    QTest::newRow("very long parameter") << QByteArray("{\\rtf1 \\fs") + QByteArray(100000, '9') + " b}" << true;
    QTest::newRow("two notes in one group") << QByteArray("{\\rtf1 a{\\footnote b\\footnote c}d\\par}") << true;
    QTest::newRow("note left open in a note left open")
        << QByteArray("{\\rtf1 a{\\footnote b{\\header c{\\shp{\\*\\shpinst{\\shptxt d") << true;
    QTest::newRow("row without cells") << QByteArray("{\\rtf1\\row\\row\\cell\\nestcell\\nestrow a}") << true;
    QTest::newRow("field without result") << QByteArray("{\\rtf1{\\field{\\*\\fldinst PAGE}}a}") << true;
    QTest::newRow("field result outside a field") << QByteArray("{\\rtf1{\\fldrslt x}{\\fldinst y}a}") << true;
    QTest::newRow("picture with odd hex")
        << QByteArray("{\\rtf1{\\pict\\pngblip\\picwgoal-5\\pichgoal99999999 abc}x}") << true;
    QTest::newRow("broken png") << QByteArray("{\\rtf1{\\pict\\pngblip 89504e470d0a1a0a0000}x}") << true;
    QTest::newRow("font table without end") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset999 A") << true;
    QTest::newRow("colour table damaged")
        << QByteArray("{\\rtf1{\\colortbl\\red999\\green;;\\blue-4}\\cf99\\cb-1 a}") << true;
    QTest::newRow("unknown code pages") << QByteArray("{\\rtf1\\ansicpg77777{\\fonttbl{\\f0\\cpg12345 A;}}\\f0 \\'e9}")
                                        << true;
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
    const int depth = 100000;
    const QByteArray bytes = "{\\rtf1 " + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + " after}";
    QTextDocument doc;
    rtf::loadFormatted(doc, bytes, false);
    QCOMPARE(rtf::wholeText(doc), QStringLiteral("deep after"));
    checkRoundTrip(bytes);
}

void RtfMalformedTest::truncatedTemplates()
{
    QFile file(QStringLiteral(TOLVAN_SHARED_DIR "/templates/courrier_06.rtf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (qsizetype cut = 7; cut < bytes.size(); cut += bytes.size() / 37)
        checkRoundTrip(bytes.left(cut));
}

void RtfMalformedTest::fuzzReproducers_data()
{
    QTest::addColumn<QString>("path");
    const QDir folder(QStringLiteral(RTF_TEST_DATA "/fuzz"));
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
    rtf::loadFormatted(again, rtf::saveFormatted(doc, false), false);
}

QTEST_MAIN(RtfMalformedTest)
#include "tst_rtf_malformed.moc"

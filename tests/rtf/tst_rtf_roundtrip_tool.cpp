// The command-line tool: the formatted view's load, replacement and write.
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "TestFiles.h"

namespace {
struct Result
{
    int exitCode;
    QByteArray out;
    QByteArray err;
};

// Runs the tool to its end and collects both streams. A crash is reported as -1, so a test that
// only asks for a non-zero exit code must also check the message to tell a refusal from a crash.
Result runTool(const QStringList &arguments)
{
    QProcess tool;
    // RTF_ROUNDTRIP is set by the build and names the program; arguments are passed as a list, so
    // blanks in paths need no quoting.
    tool.start(QStringLiteral(RTF_ROUNDTRIP), arguments);
    tool.waitForFinished(60000);
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAllStandardOutput(),
            tool.readAllStandardError()};
}

// Holds "nom" as a word, inside the bold "nombre", and capitalised at the start of a paragraph, so
// a replacement shows whether it respects word limits and letter case.
const QByteArray kLetter = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Le nom du {\\b nombre}\\par Nom\\par}";
} // namespace

class TestRoundtripTool : public QObject
{
    Q_OBJECT

private slots:
    void refusesBadUse_data();
    void refusesBadUse();
    void printsTheViewText();
    void replacesWholeWordsBeforeWriting();
    void stopsAtIdenticalTexts();
    void refusesADocumentNestedTooDeep();
};

void TestRoundtripTool::refusesBadUse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no argument") << QStringList{};
    QTest::newRow("one file") << QStringList{"a.rtf"};
    QTest::newRow("missing input") << QStringList{"/nonexistent/in.rtf", "/tmp/out.rtf"};
    QTest::newRow("replace without files") << QStringList{"--replace", "a=b"};
}

void TestRoundtripTool::refusesBadUse()
{
    QFETCH(QStringList, arguments);
    const Result result = runTool(arguments);
    QVERIFY(result.exitCode != 0);
    // One line of ours; the platform may add notes of its own.
    QCOMPARE(result.err.count("rtf_roundtrip: "), 1);
    // Notes from the platform may come before the tool's message but not after it.
    QVERIFY(result.err.trimmed().split('\n').last().startsWith("rtf_roundtrip: "));
}

void TestRoundtripTool::printsTheViewText()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.rtf"), kLetter);
    const Result result = runTool({"--text", dir.filePath("a.rtf")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.out.startsWith("Le nom du nombre\r\nNom"));
}

void TestRoundtripTool::replacesWholeWordsBeforeWriting()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.rtf"), kLetter);
    // "nombre" must stay whole because only full words match, while "Nom" matches in spite of its
    // capital and takes the replacement as typed, in lower case.
    Result result = runTool({"--replace", "nom=prénom", dir.filePath("a.rtf"), dir.filePath("b.rtf")});
    QCOMPARE(result.exitCode, 0);
    result = runTool({"--text", dir.filePath("b.rtf")});
    QVERIFY2(result.out.startsWith("Le prénom du nombre\r\nprénom"), result.out.constData());
    // The bold word keeps its formatting.
    QVERIFY(readBytes(dir.filePath("b.rtf")).contains("\\b"));
}

void TestRoundtripTool::stopsAtIdenticalTexts()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("a.rtf"), kLetter);
    const Result result = runTool({"--replace", "nom=nom", dir.filePath("a.rtf"), dir.filePath("b.rtf")});
    QVERIFY(result.exitCode != 0);
    // Replacing a text by itself is refused before anything is written, so the output file must
    // not exist afterwards.
    QVERIFY(result.err.contains("Les 2 chaines sont identiques"));
    QVERIFY(!QFile::exists(dir.filePath("b.rtf")));
}

// Nothing is written rather than a document with words moved or lost; the message names the file.
void TestRoundtripTool::refusesADocumentNestedTooDeep()
{
    QTemporaryDir dir;
    // The same depth that makes loadFormatted refuse a document when a control word lies inside
    // it.
    writeBytes(dir.filePath("deep.rtf"),
               "{\\rtf1 a" + QByteArray(10005, '{') + "\\b deep" + QByteArray(10005, '}') + " b\\par}");
    const Result result = runTool({dir.filePath("deep.rtf"), dir.filePath("out.rtf")});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains("deep.rtf"), result.err.constData());
    QVERIFY(!QFile::exists(dir.filePath("out.rtf")));
}

// No GUI application is needed in this process, as the documents are loaded in the tool it starts.
QTEST_GUILESS_MAIN(TestRoundtripTool)
#include "tst_rtf_roundtrip_tool.moc"

// The report of a run (files written with the rows applied and their counts, files
// left as they were, files that failed, files a stopped run never reached), its CSV
// file and the report as the journal keeps it.
#include "TestFiles.h"
#include "errors/AppError.h"
#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "lists/ListPairs.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "replace/ApplyPairs.h"
#include "report/ReportCsv.h"
#include "report/ReportJson.h"
#include "report/RunReport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<ListPair> codeListOf(const QStringList &lines)
{
    ReplacementList list;
    list.replaceLines(lines);
    return codeListKind().pairsOf(list);
}

// The CSV's text after its byte-order mark.
QString csvText(const QByteArray &csv)
{
    return QString::fromUtf8(csv.mid(3));
}

} // namespace

class TestRunReport : public QObject
{
    Q_OBJECT

private slots:
    void rowsApplied();
    void csv();
    void csvFields_data();
    void csvFields();
    void savedCsv();
    void keptAsJson();
};

// A file written after a list: the rows that applied, each with its occurrences; the
// report's count is the run's (rows applied, once per file).
void TestRunReport::rowsApplied()
{
    const QList<ListPair> pairs = codeListOf({"a=b", "zz=y", "le [*] noir=X"});
    QString text = QStringLiteral("a a le chien noir");
    const PairsResult result = applyCodePairs(text, pairs, IdenticalPair::Applied);

    RunReport report(codeListKind().allFilesCommand(), QStringLiteral("/m"));
    report.addWritten(QStringLiteral("/m/a.rtf"), pairs, result);
    report.addWritten(QStringLiteral("/m/b.rtf"));
    report.addUnchanged();
    report.addFailed(QStringLiteral("/m/c.rtf"), QStringLiteral("illisible"));
    report.setEnd(RunEnd::Failed);

    QCOMPARE(report.written().size(), 2);
    const ReportFile &a = report.written().at(0);
    QCOMPARE(a.rows.size(), 2);
    QCOMPARE(a.rows.at(0).row, 0);
    QCOMPARE(a.rows.at(0).occurrences, 2);
    QCOMPARE(a.rows.at(1).row, 2);
    QCOMPARE(a.rows.at(1).search, QStringLiteral("le chien noir"));
    QCOMPARE(a.rows.at(1).replacement, QStringLiteral("X"));
    QCOMPARE(report.count(), 2);
    QCOMPARE(report.occurrences(), 3);
    QCOMPARE(report.unchangedFiles(), 1);
    QCOMPARE(report.failed(), (QList<FailedFile>{{"/m/c.rtf", "illisible"}}));
    QCOMPARE(report.end(), RunEnd::Failed);
    QCOMPARE(report.command(), codeListKind().allFilesCommand());
}

// The whole file: the byte-order mark, the header, one line per row applied, a line
// for a file written without a row, then the files left, those that failed and those
// never reached; semicolons between the fields, as spreadsheets in French read them.
void TestRunReport::csv()
{
    const QList<ListPair> pairs = codeListOf({"client=patient", "nom=pr\u00e9nom"});
    QString text = QStringLiteral("client nom nom");
    RunReport report(textListKind().allFilesCommand(), QStringLiteral("/mod\u00e8les"));
    report.addWritten(QStringLiteral("/mod\u00e8les/a.rtf"), pairs,
                      applyCodePairs(text, pairs, IdenticalPair::Applied));
    report.addWritten(QStringLiteral("/mod\u00e8les/b.rtf"));
    report.addLeft(QStringLiteral("/mod\u00e8les/c.rtf"), Messages::ChangedSinceRun);
    report.addFailed(QStringLiteral("/mod\u00e8les/d.rtf"), QStringLiteral("Impossible \"ici\";\r\nvoil\u00e0"));
    report.addNotReached(QStringLiteral("/mod\u00e8les/e.rtf"));

    const QByteArray csv = reportCsv(report);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QString written = Messages::ReportWritten;
    QCOMPARE(csvText(csv),
             Messages::ReportCsvHeader.join(u';') + QStringLiteral("\r\n")
                 + QStringLiteral("/mod\u00e8les/a.rtf;%1;1;client;patient;1;\r\n"
                                  "/mod\u00e8les/a.rtf;%1;2;nom;pr\u00e9nom;2;\r\n"
                                  "/mod\u00e8les/b.rtf;%1;;;;0;\r\n"
                                  "/mod\u00e8les/c.rtf;%2;;;;;%3\r\n"
                                  "/mod\u00e8les/d.rtf;%4;;;;;\"Impossible \"\"ici\"\";\r\nvoil\u00e0\"\r\n"
                                  "/mod\u00e8les/e.rtf;%5;;;;;\r\n")
                       .arg(written, Messages::ReportLeft, Messages::ChangedSinceRun, Messages::ReportFailed,
                            Messages::ReportNotReached));
}

// One field as the CSV writes it.
void TestRunReport::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");

    QTest::newRow("plain") << "nom"
                           << "nom";
    QTest::newRow("semicolon quoted") << "a;b"
                                      << "\"a;b\"";
    QTest::newRow("comma left as it is") << "1,5"
                                         << "1,5";
    QTest::newRow("quote doubled") << "dit \"oui\""
                                   << "\"dit \"\"oui\"\"\"";
    QTest::newRow("line break quoted") << "a\r\nb"
                                       << "\"a\r\nb\"";
    QTest::newRow("lone line feed quoted") << "a\nb"
                                           << "\"a\nb\"";
    QTest::newRow("formula shown, not run") << "=HYPERLINK(\"x\")"
                                            << "\"'=HYPERLINK(\"\"x\"\")\"";
    QTest::newRow("plus") << "+33 1 23"
                          << "'+33 1 23";
    QTest::newRow("minus") << "-x"
                           << "'-x";
    QTest::newRow("at sign") << "@cmd"
                             << "'@cmd";
    QTest::newRow("tab first") << "\tx"
                               << "'\tx";
    QTest::newRow("sign inside left alone") << "a=b"
                                            << "a=b";
    QTest::newRow("RTF code") << "{\\author [*]}"
                              << "{\\author [*]}";
}

void TestRunReport::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QList<ListPair> pairs{{text, QStringLiteral("r")}};
    PairsResult result;
    result.rows.append({text, true, 1, {}});
    RunReport report(codeListKind().allFilesCommand(), QStringLiteral("/m"));
    report.addWritten(QStringLiteral("/m/a.rtf"), pairs, result);
    const QString csv = csvText(reportCsv(report));
    const QString line = csv.mid(csv.indexOf(QLatin1String("\r\n")) + 2);
    QCOMPARE(line, QStringLiteral("/m/a.rtf;%1;1;%2;r;1;\r\n").arg(Messages::ReportWritten, field));
}

// Saved whole where the user asks, or an error that names the file.
void TestRunReport::savedCsv()
{
    QTemporaryDir dir;
    RunReport report(DocumentCommand::undo(), dir.path());
    report.addWritten(dir.filePath(QStringLiteral("a.rtf")));
    const QString path = dir.filePath(QStringLiteral("rapport.csv"));
    saveReportCsv(report, path);
    QCOMPARE(readBytes(path), reportCsv(report));

    const QString nowhere = dir.filePath(QStringLiteral("absent/rapport.csv"));
    try {
        saveReportCsv(report, nowhere);
        QFAIL("no error");
    } catch (const AppError &error) {
        QVERIFY(error.message().contains(QDir::toNativeSeparators(nowhere)));
    }
    QVERIFY(!QFileInfo::exists(nowhere));
}

// The report as the journal keeps it reads back whole; a part missing reads empty, a
// key this version does not know is left aside, and bytes that are no report read
// as none.
void TestRunReport::keptAsJson()
{
    const QList<ListPair> pairs = codeListOf({"client=patient", "nom=pr\u00e9nom"});
    QString text = QStringLiteral("client nom nom");
    RunReport report(codeListKind().allFilesCommand(), QStringLiteral("/mod\u00e8les"));
    report.addWritten(QStringLiteral("/mod\u00e8les/a.rtf"), pairs,
                      applyCodePairs(text, pairs, IdenticalPair::Applied));
    report.addWritten(QStringLiteral("/mod\u00e8les/b.rtf"));
    report.addUnchanged(3);
    report.addLeft(QStringLiteral("/mod\u00e8les/c.rtf"), Messages::ChangedSinceRun);
    report.addFailed(QStringLiteral("/mod\u00e8les/d.rtf"), QStringLiteral("illisible"));
    report.addNotReached(QStringLiteral("/mod\u00e8les/e.rtf"));
    report.setEnd(RunEnd::Stopped);

    const std::optional<RunReport> read = reportFromJson(reportJson(report));
    QVERIFY(read);
    QCOMPARE(read->command(), report.command());
    QCOMPARE(read->folder(), report.folder());
    QCOMPARE(read->end(), RunEnd::Stopped);
    QCOMPARE(read->unchangedFiles(), 3);
    QCOMPARE(read->written().size(), 2);
    QCOMPARE(read->written().at(0).path, report.written().at(0).path);
    QCOMPARE(read->written().at(0).rows.size(), 2);
    QCOMPARE(read->written().at(0).rows.at(1).row, 1);
    QCOMPARE(read->written().at(0).rows.at(1).search, QStringLiteral("nom"));
    QCOMPARE(read->written().at(0).rows.at(1).replacement, QStringLiteral("pr\u00e9nom"));
    QCOMPARE(read->written().at(0).rows.at(1).occurrences, 2);
    QVERIFY(read->written().at(1).rows.isEmpty());
    QCOMPARE(read->left(), report.left());
    QCOMPARE(read->failed(), report.failed());
    QCOMPARE(read->notReached(), report.notReached());
    QCOMPARE(reportCsv(*read), reportCsv(report));

    const std::optional<RunReport> partial =
        reportFromJson(R"({"format":1,"command":"undo","folder":"/m","later":[1],"written":[{"path":"/m/a.rtf"}]})");
    QVERIFY(partial);
    QCOMPARE(partial->command(), DocumentCommand::undo());
    QCOMPARE(partial->written().size(), 1);
    QVERIFY(partial->left().isEmpty() && partial->notReached().isEmpty());
    QCOMPARE(partial->end(), RunEnd::Complete);
    for (const QByteArray &noReport :
         {QByteArray("{\"format\":1,\"comm"), QByteArray("[]"), QByteArray(R"({"format":9,"command":"undo"})"),
          QByteArray(R"({"format":1,"command":"nothing"})")})
        QVERIFY2(!reportFromJson(noReport), noReport.constData());
}

QTEST_GUILESS_MAIN(TestRunReport)
#include "test_runreport.moc"

// The report of a run (files written with the rows applied and their counts, files
// left as they were, files that failed) and its CSV file.
#include "TestFiles.h"
#include "errors/AppError.h"
#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "lists/ListPairs.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "replace/ApplyPairs.h"
#include "report/ReportCsv.h"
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
// for a file written without a row, then the files left and those that failed.
void TestRunReport::csv()
{
    const QList<ListPair> pairs = codeListOf({"client=patient", "nom=pr\u00e9nom"});
    QString text = QStringLiteral("client nom nom");
    RunReport report(textListKind().allFilesCommand(), QStringLiteral("/mod\u00e8les"));
    report.addWritten(QStringLiteral("/mod\u00e8les/a.rtf"), pairs,
                      applyCodePairs(text, pairs, IdenticalPair::Applied));
    report.addWritten(QStringLiteral("/mod\u00e8les/b.rtf"));
    report.addLeft(QStringLiteral("/mod\u00e8les/c.rtf"), Messages::ChangedSinceRun);
    report.addFailed(QStringLiteral("/mod\u00e8les/d.rtf"), QStringLiteral("Impossible \"ici\",\r\nvoil\u00e0"));

    const QByteArray csv = reportCsv(report);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QString written = Messages::ReportWritten;
    QCOMPARE(csvText(csv),
             Messages::ReportCsvHeader.join(u',') + QStringLiteral("\r\n")
                 + QStringLiteral("/mod\u00e8les/a.rtf,%1,1,client,patient,1,\r\n"
                                  "/mod\u00e8les/a.rtf,%1,2,nom,pr\u00e9nom,2,\r\n"
                                  "/mod\u00e8les/b.rtf,%1,,,,0,\r\n"
                                  "/mod\u00e8les/c.rtf,%2,,,,,%3\r\n"
                                  "/mod\u00e8les/d.rtf,%4,,,,,\"Impossible \"\"ici\"\",\r\nvoil\u00e0\"\r\n")
                       .arg(written, Messages::ReportLeft, Messages::ChangedSinceRun, Messages::ReportFailed));
}

// One field as the CSV writes it.
void TestRunReport::csvFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");

    QTest::newRow("plain") << "nom"
                           << "nom";
    QTest::newRow("comma quoted") << "a,b"
                                  << "\"a,b\"";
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
    QCOMPARE(line, QStringLiteral("/m/a.rtf,%1,1,%2,r,1,\r\n").arg(Messages::ReportWritten, field));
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

QTEST_GUILESS_MAIN(TestRunReport)
#include "test_runreport.moc"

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
#include "rtf/RichTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {

// Checks what a run's report holds and how it is written out as CSV and as JSON. The tests build a
// RunReport by hand, mostly feeding it the result of applying a small list to a text or a
// document. They then compare its accessors, its CSV and the report read back from JSON with
// values worked out from that list. Lists are given as "search=replacement" lines, which a
// ReplacementList takes in and a list kind turns into pairs, so a row's index is its line's place
// counted from 0.
QList<ListPair> codeListOf(const QStringList &lines)
{
    ReplacementList list;
    list.replaceLines(lines);
    return codeListKind().pairsOf(list);
}

// Goes through the text list's own kind, since the two kinds need not read a line alike. Here a
// bar in the search stands for a paragraph break: "fin|début" is later expected in the CSV with a
// carriage return.
QList<ListPair> textListOf(const QStringList &lines)
{
    ReplacementList list;
    list.replaceLines(lines);
    return textListKind().pairsOf(list);
}

// The CSV's text after its byte-order mark.
QString csvText(const QByteArray &csv)
{
    // The mark is the three bytes EF BB BF. Nothing here checks that they are there, so text
    // without the mark would lose the start of its header; csv() tests the mark itself.
    return QString::fromUtf8(csv.mid(3));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test: it fills
// the table for the slot of the same name, which then runs once per table row.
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
    void placesOfOccurrences();
    void rowsWithoutOccurrence_data();
    void rowsWithoutOccurrence();
};

// A file written after a list: the rows that applied, each with its occurrences; the
// report's count is the run's (rows applied, once per file).
void TestRunReport::rowsApplied()
{
    // In "a a le chien noir" row 0 applies twice, row 1 finds nothing and row 2 applies once, its
    // [*] standing for "chien".
    const QList<ListPair> pairs = codeListOf({"a=b", "zz=y", "le [*] noir=X"});
    QString text = QStringLiteral("a a le chien noir");
    const PairsResult result = applyCodePairs(text, pairs, IdenticalPair::Applied);

    RunReport report(codeListKind().allFilesCommand(), QStringLiteral("/m"));
    report.addWritten(QStringLiteral("/m/a.rtf"), pairs, result);
    // Without pairs and a result the file still counts as written, but it adds no row and no
    // occurrence to the totals.
    report.addWritten(QStringLiteral("/m/b.rtf"));
    report.addUnchanged();
    report.addFailed(QStringLiteral("/m/c.rtf"), QStringLiteral("illisible"));
    report.setEnd(RunEnd::Failed);

    QCOMPARE(report.written().size(), 2);
    const ReportFile &a = report.written().at(0);
    QCOMPARE(a.rows.size(), 2);
    QCOMPARE(a.rows.at(0).row, 0);
    QCOMPARE(a.rows.at(0).occurrences, 2);
    // The index is the row's place in the list, not among the rows that applied: "zz" is skipped,
    // so the second entry is row 2.
    QCOMPARE(a.rows.at(1).row, 2);
    // The search kept is the text found in the file, not the pattern "le [*] noir".
    QCOMPARE(a.rows.at(1).search, QStringLiteral("le chien noir"));
    QCOMPARE(a.rows.at(1).replacement, QStringLiteral("X"));
    // Two rows applied in a.rtf, for 2 + 1 = 3 occurrences; the two totals must not be mixed up.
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
    // This message holds a quote, a semicolon and a line break at once, so its field must be
    // quoted with the inner quotes doubled, and its record spans two lines of the file.
    report.addFailed(QStringLiteral("/mod\u00e8les/d.rtf"), QStringLiteral("Impossible \"ici\";\r\nvoil\u00e0"));
    report.addNotReached(QStringLiteral("/mod\u00e8les/e.rtf"));

    const QByteArray csv = reportCsv(report);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QString written = Messages::ReportWritten;
    // Every record has eight fields, hence seven semicolons: path, outcome, row counted from 1,
    // search, replacement, occurrences, message, places. Fields that do not apply stay empty but
    // keep their semicolons, or later columns would shift. A file written without rows shows 0
    // occurrences, while files left, failed or not reached show none.
    QCOMPARE(csvText(csv),
             Messages::ReportCsvHeader.join(u';') + QStringLiteral("\r\n")
                 + QStringLiteral("/mod\u00e8les/a.rtf;%1;1;client;patient;1;;\r\n"
                                  "/mod\u00e8les/a.rtf;%1;2;nom;pr\u00e9nom;2;;\r\n"
                                  "/mod\u00e8les/b.rtf;%1;;;;0;;\r\n"
                                  "/mod\u00e8les/c.rtf;%2;;;;;%3;\r\n"
                                  "/mod\u00e8les/d.rtf;%4;;;;;\"Impossible \"\"ici\"\";\r\nvoil\u00e0\";\r\n"
                                  "/mod\u00e8les/e.rtf;%5;;;;;;\r\n")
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
    // The separator is the semicolon, so a decimal comma needs no quotes.
    QTest::newRow("comma left as it is") << "1,5"
                                         << "1,5";
    QTest::newRow("quote doubled") << "dit \"oui\""
                                   << "\"dit \"\"oui\"\"\"";
    QTest::newRow("line break quoted") << "a\r\nb"
                                       << "\"a\r\nb\"";
    QTest::newRow("lone line feed quoted") << "a\nb"
                                           << "\"a\nb\"";
    // Two rules meet here: a leading = gets an apostrophe in front, which makes a spreadsheet take
    // the cell as text, and the quotes inside then force the field to be quoted and them to be
    // doubled.
    QTest::newRow("formula shown, not run") << "=HYPERLINK(\"x\")"
                                            << "\"'=HYPERLINK(\"\"x\"\")\"";
    // The apostrophe alone does not call for quotes around the field.
    QTest::newRow("plus") << "+33 1 23"
                          << "'+33 1 23";
    QTest::newRow("minus") << "-x"
                           << "'-x";
    QTest::newRow("at sign") << "@cmd"
                             << "'@cmd";
    QTest::newRow("tab first") << "\tx"
                               << "'\tx";
    // Only the first character decides on the apostrophe.
    QTest::newRow("sign inside left alone") << "a=b"
                                            << "a=b";
    QTest::newRow("RTF code") << "{\\author [*]}"
                              << "{\\author [*]}";
}

void TestRunReport::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    // The pair is built directly because a text such as "a=b", passed as a list line, would be
    // split at its equals sign.
    QList<ListPair> pairs{{text, QStringLiteral("r")}};
    PairsResult result;
    // A made-up result: the text found, applied, one occurrence. The text under test thus lands in
    // the search column.
    result.rows.append({text, true, 1, {}});
    RunReport report(codeListKind().allFilesCommand(), QStringLiteral("/m"));
    report.addWritten(QStringLiteral("/m/a.rtf"), pairs, result);
    const QString csv = csvText(reportCsv(report));
    // Cuts at the first line break, which ends the header, and keeps all the rest: splitting into
    // lines would break the cases whose field holds a line break itself.
    const QString line = csv.mid(csv.indexOf(QLatin1String("\r\n")) + 2);
    QCOMPARE(line, QStringLiteral("/m/a.rtf;%1;1;%2;r;1;;\r\n").arg(Messages::ReportWritten, field));
}

// Saved whole where the user asks, or an error that names the file.
void TestRunReport::savedCsv()
{
    QTemporaryDir dir;
    RunReport report(DocumentCommand::undo(), dir.path());
    report.addWritten(dir.filePath(QStringLiteral("a.rtf")));
    const QString path = dir.filePath(QStringLiteral("rapport.csv"));
    saveReportCsv(report, path);
    // Compared as bytes, so the mark and the \r\n line ends must reach the disk unchanged.
    QCOMPARE(readBytes(path), reportCsv(report));

    // The folder "absent" is never created, so the file cannot be opened there.
    const QString nowhere = dir.filePath(QStringLiteral("absent/rapport.csv"));
    try {
        saveReportCsv(report, nowhere);
        // Reached only if the save threw nothing; without it a silent failure would pass.
        QFAIL("no error");
    } catch (const AppError &error) {
        // The message shows the path with the platform's separators, so the expected path is
        // converted too.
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
    // Ends the test when nothing was read, before the optional is dereferenced below.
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
    // Equal CSVs also cover what is not compared one by one above, such as the first row of a.rtf.
    QCOMPARE(reportCsv(*read), reportCsv(report));

    // "later" is the unknown key. The lists of files left and not reached are missing, and so is
    // the end, which then reads as Complete.
    const std::optional<RunReport> partial =
        reportFromJson(R"({"format":1,"command":"undo","folder":"/m","later":[1],"written":[{"path":"/m/a.rtf"}]})");
    QVERIFY(partial);
    QCOMPARE(partial->command(), DocumentCommand::undo());
    QCOMPARE(partial->written().size(), 1);
    QVERIFY(partial->left().isEmpty() && partial->notReached().isEmpty());
    QCOMPARE(partial->end(), RunEnd::Complete);
    // In turn: JSON cut short, an array instead of an object, a format number other than 1, and a
    // command name that is not known.
    for (const QByteArray &noReport :
         {QByteArray("{\"format\":1,\"comm"), QByteArray("[]"), QByteArray(R"({"format":9,"command":"undo"})"),
          QByteArray(R"({"format":1,"command":"nothing"})")})
        QVERIFY2(!reportFromJson(noReport), noReport.constData());
}

// Each row of the text list says where its occurrences stood in the file, story by
// story in reading order, in the dialog's column and the CSV's last field.
void TestRunReport::placesOfOccurrences()
{
    QTextDocument doc;
    // The header holds "client" once and the body twice, so the places are 1 and 2 and the row's
    // count is 3.
    rtf::loadFormatted(doc, "{\\rtf1\\ansi{\\header \\pard client\\par}\\pard client et client\\par}", false);
    const QList<ListPair> pairs = textListOf({"client=patient"});
    RunReport report(textListKind().allFilesCommand(), QStringLiteral("/m"));
    report.addWritten(QStringLiteral("/m/a.rtf"), pairs, applyTextPairs(doc, pairs, IdenticalPair::Applied));
    const OccurrencePlaces places{{Messages::HeaderStory, 1}, {Messages::BodyStory, 2}};
    QCOMPARE(report.written().constFirst().rows.constFirst().places, places);
    const QString csv = csvText(reportCsv(report));
    const std::optional<RunReport> kept = reportFromJson(reportJson(report));
    QVERIFY(kept);
    QCOMPARE(kept->written().constFirst().rows.constFirst().places, places);
    QVERIFY2(csv.endsWith(QStringLiteral(";patient;3;;\"%1\"\r\n").arg(Messages::occurrencePlaces(places))),
             qPrintable(csv));
}

// Every row of the list that applied in no file is listed, by the report and by its
// CSV: rows looked for in a run, or up to the row an open-file command stopped at.
void TestRunReport::rowsWithoutOccurrence_data()
{
    QTest::addColumn<bool>("run");          // a run over files, or the open-file command
    QTest::addColumn<int>("rowsLookedFor"); // by the open-file command
    QTest::addColumn<QList<qsizetype>>("without");

    // "client" stands in the first document and "nom" in the second, so rows 0 and 2 apply and
    // rows 1 and 3 are left.
    QTest::newRow("run: the rows found nowhere") << true << 0 << QList<qsizetype>{1, 3};
    QTest::newRow("open file: every row looked for") << false << 4 << QList<qsizetype>{1, 3};
    // Only rows 0 and 1 were looked for. Row 3 must not be listed: nobody knows whether it occurs.
    QTest::newRow("open file stopped at the third row") << false << 2 << QList<qsizetype>{1};
}

void TestRunReport::rowsWithoutOccurrence()
{
    QFETCH(bool, run);
    QFETCH(int, rowsLookedFor);
    QFETCH(QList<qsizetype>, without);
    const QList<ListPair> pairs =
        textListOf({"client=patient", "MUTUELLE DES \u00c9COLES=MUTUELLE", "nom=x", "fin|d\u00e9but=suite"});
    QTextDocument a;
    a.setPlainText(QStringLiteral("client"));
    QTextDocument b;
    b.setPlainText(QStringLiteral("nom"));
    RunReport report(textListKind().allFilesCommand(), QStringLiteral("/m"));
    if (run) {
        // A run gives the report its whole list. A row is listed only if no file had it: row 0 is
        // missing from b.rtf and row 2 from a.rtf, yet neither is listed.
        report.setList(pairs);
        report.addWritten(QStringLiteral("/m/a.rtf"), pairs, applyTextPairs(a, pairs, IdenticalPair::Applied));
        report.addUnchanged();
        report.addWritten(QStringLiteral("/m/b.rtf"), pairs, applyTextPairs(b, pairs, IdenticalPair::Applied));
    } else {
        PairsResult result = applyTextPairs(b, pairs, IdenticalPair::Applied);
        // The number of result rows tells how far the command got. Cutting to 2 drops the row of
        // "nom", which had applied; 4 keeps them all.
        result.rows.resize(rowsLookedFor);
        // Row 0 found nothing in this document, so its result is taken from the other one, as if a
        // single file held both words. This needs at least one row left by the resize.
        result.rows[0] = applyTextPairs(a, pairs, IdenticalPair::Applied).rows.constFirst();
        report.addWritten(QStringLiteral("/m/a.rtf"), pairs, result);
    }
    QList<qsizetype> listed;
    QString lines;
    for (const ReportRow &row : report.rowsWithoutOccurrence()) {
        listed.append(row.row);
        QCOMPARE(row.search, pairs.at(row.row).search);
        QCOMPARE(row.occurrences, 0);
        // The path is empty because the row belongs to no file. Row 3 is spelled out with its
        // quotes, as its search holds a carriage return; the other searches are written as they
        // are.
        lines += QStringLiteral(";%1;%2;%3;%4;0;;\r\n")
                     .arg(Messages::ReportNoOccurrence)
                     .arg(row.row + 1)
                     .arg(row.row == 3 ? QStringLiteral("\"fin\rd\u00e9but\"") : pairs.at(row.row).search)
                     .arg(pairs.at(row.row).replacement);
    }
    // Must hold before the CSV check means anything: with no row listed, the expected lines would
    // be empty and any CSV would end with them.
    QCOMPARE(listed, without);
    const QString csv = csvText(reportCsv(report));
    QVERIFY2(csv.endsWith(lines), qPrintable(csv));
    const std::optional<RunReport> kept = reportFromJson(reportJson(report));
    QVERIFY(kept);
    // The JSON must therefore keep enough of the list to name the rows found nowhere, not just
    // those that applied.
    QCOMPARE(reportCsv(*kept), reportCsv(report));
}

// Runs the tests under a QCoreApplication, without a GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRunReport)
#include "test_runreport.moc"

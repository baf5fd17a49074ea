// The preview of an all-files run: what each file would get, found by the run's own
// preparation without writing anything, its counts equal to what the run then does,
// each occurrence placed in the file as it is now and shown as the file will read.
#include "ErrorText.h"
#include "PreviewLetters.h"
#include "TestFiles.h"
#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "files/FormattedDocument.h"
#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "preview/OccurrenceContext.h"
#include "preview/RowEdits.h"
#include "preview/RunPreview.h"
#include "replace/CodeReplace.h"
#include "replace/RichTextFind.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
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

// The code view's text of a file, as a run reads it.
QString codeTextOf(const QString &path)
{
    return codeListKind().prepare(path, {}, QFont())->textAfter();
}

struct FileCount
{
    int rows = 0;
    int occurrences = 0;
    bool operator==(const FileCount &) const = default;
};

// What the all-files runs do with each file, step by step as their commit does it:
// the code run writes a file where a row applied, the formatted run every file.
QMap<QString, FileCount> runOver(const QStringList &files, bool code)
{
    QMap<QString, FileCount> counts;
    const ListKind &kind = code ? codeListKind() : textListKind();
    const QList<ListPair> pairs = pairsFrom(code ? PreviewCodeLines : PreviewTextLines, kind);
    for (const QString &path : files) {
        const std::unique_ptr<PreparedFile> file = kind.prepare(path, pairs, QFont());
        if (file->newBytes)
            writeFileAtomically(path, *file->newBytes);
        const PairsResult &result = file->result;
        if (result.appliedRows() > 0)
            counts.insert(QFileInfo(path).fileName(), {result.appliedRows(), result.occurrences()});
    }
    return counts;
}

QMap<QString, FileCount> countsOf(const RunPreview &preview)
{
    QMap<QString, FileCount> counts;
    for (const FilePreview &file : preview.changed)
        counts.insert(QFileInfo(file.path).fileName(), {file.appliedRows(), file.occurrences()});
    return counts;
}

// "found -> replacement" with the words around: "before[found>replacement]after".
QString shown(const PreviewOccurrence &occurrence)
{
    return QStringLiteral("%1[%2>%3]%4")
        .arg(occurrence.before, occurrence.found, occurrence.replacement, occurrence.after);
}

} // namespace

class TestPreview : public QObject
{
    Q_OBJECT

private slots:
    void rowEdits_data();
    void rowEdits();
    void context_data();
    void context();
    void previewEqualsRun_data();
    void previewEqualsRun();
    void occurrencesInContext();
    void occurrenceInAnEarlierReplacement();
    void failedFiles();
    void listedLimitAndCancel();
};

// A range carried over one row's replacements, both ways; an edge inside a replaced
// stretch goes out to its edge.
void TestPreview::rowEdits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<bool>("toAfter");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("mappedStart");
    QTest::addColumn<int>("mappedEnd");

    // "a b a" -> "xyz b xyz"
    QTest::newRow("text between, to after") << "a b a"
                                            << "a"
                                            << "xyz" << true << 2 << 3 << 4 << 5;
    QTest::newRow("text between, to before") << "a b a"
                                             << "a"
                                             << "xyz" << false << 4 << 5 << 2 << 3;
    QTest::newRow("a replaced stretch, to after") << "a b a"
                                                  << "a"
                                                  << "xyz" << true << 0 << 1 << 0 << 3;
    QTest::newRow("inside a replacement, to before") << "a b a"
                                                     << "a"
                                                     << "xyz" << false << 1 << 2 << 0 << 1;
    QTest::newRow("over a replacement's edge") << "a b a"
                                               << "a"
                                               << "xyz" << false << 2 << 5 << 0 << 3;
    QTest::newRow("behind the last") << "a b a!"
                                     << "a"
                                     << "xyz" << true << 5 << 6 << 9 << 10;
    // "aXa" -> "X": what was taken out stays outside the ranges next to it.
    QTest::newRow("after a deletion, to before") << "aXa"
                                                 << "a"
                                                 << "" << false << 0 << 1 << 1 << 2;
    QTest::newRow("after a deletion, to after") << "aXa"
                                                << "a"
                                                << "" << true << 1 << 2 << 0 << 1;
    QTest::newRow("over deletions, to after") << "aXa"
                                              << "a"
                                              << "" << true << 0 << 3 << 0 << 1;
    QTest::newRow("nothing replaced") << "abc"
                                      << "z"
                                      << "y" << true << 1 << 2 << 1 << 2;
}

void TestPreview::rowEdits()
{
    QFETCH(QString, text);
    QFETCH(QString, search);
    QFETCH(QString, replacement);
    QFETCH(bool, toAfter);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, mappedStart);
    QFETCH(int, mappedEnd);

    QList<ReplacedSpan> spans;
    replaceAllExact(text, search, replacement, nullptr, &spans);
    const RowEdits edits(spans);
    const TextRange range{start, end};
    const TextRange mapped = toAfter ? edits.toAfter(range) : edits.toBefore(range);
    QCOMPARE(mapped, (TextRange{mappedStart, mappedEnd}));
}

void TestPreview::context_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("occurrence"); // its first place in text
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QString longWord = QStringLiteral("anticonstitutionnellement");
    QTest::newRow("words on both sides") << "Cher client, merci"
                                         << "client"
                                         << "Cher "
                                         << ", merci";
    QTest::newRow("five words at most") << "un deux trois quatre cinq six sept X huit neuf dix onze douze treize"
                                        << "X"
                                        << "trois quatre cinq six sept "
                                        << " huit neuf dix onze douze";
    QTest::newRow("not over a line break") << "la fin\r\nd\u00e9but X suite\rautre"
                                           << "X"
                                           << "d\u00e9but "
                                           << " suite";
    QTest::newRow("a cut word left out") << (longWord + u' ').repeated(3) + u'X' + (u' ' + longWord).repeated(3) << "X"
                                         << longWord + u' ' + longWord + u' ' << u' ' + longWord + u' ' + longWord;
    QTest::newRow("one long word kept cut") << QString(70, u'a') + u'X' << "X" << QString(60, u'a') << "";
    QTest::newRow("alone") << "client"
                           << "client"
                           << ""
                           << "";
}

void TestPreview::context()
{
    QFETCH(QString, text);
    QFETCH(QString, occurrence);
    QFETCH(QString, before);
    QFETCH(QString, after);

    const qsizetype at = text.indexOf(occurrence);
    const OccurrenceContext context = contextOf(text, {at, at + occurrence.size()});
    QCOMPARE(context.before, before);
    QCOMPARE(context.text, occurrence);
    QCOMPARE(context.after, after);
}

void TestPreview::previewEqualsRun_data()
{
    QTest::addColumn<bool>("code");
    QTest::newRow("code list") << true;
    QTest::newRow("text list") << false;
}

// The preview first, which writes nothing; then the run over the same files: file by
// file, the same rows applied and the same occurrences, and the files the preview
// leaves out are those the run does not change. Both lists; a code key with a
// wildcard resolved per file; a text key over a paragraph break.
void TestPreview::previewEqualsRun()
{
    QFETCH(bool, code);
    QTemporaryDir dir;
    QStringList files;
    for (const auto &[name, bytes] : PreviewLetters) {
        files.append(dir.filePath(QLatin1String(name)));
        writeBytes(files.constLast(), bytes);
    }

    const ListKind &kind = code ? codeListKind() : textListKind();
    const RunPreview preview =
        previewRun(kind, files, pairsFrom(code ? PreviewCodeLines : PreviewTextLines, kind), QFont());
    for (const auto &[name, bytes] : PreviewLetters)
        QCOMPARE(readBytes(dir.filePath(QLatin1String(name))), bytes);

    const QMap<QString, FileCount> run = runOver(files, code);
    QCOMPARE(countsOf(preview), run);
    QCOMPARE(preview.unchangedFiles, int(files.size() - run.size()));
    QCOMPARE(preview.filesSeen, files.size());
    QVERIFY(preview.failed.isEmpty());
    QVERIFY(!preview.cancelled);
    int count = 0;
    for (const FileCount &file : run)
        count += file.rows;
    QCOMPARE(preview.count(), count);
    // The rows that apply in no file are named: the text list's "absent".
    QStringList without;
    for (const PreviewRow &row : preview.withoutOccurrence)
        without.append(QStringLiteral("%1 %2 %3").arg(row.row).arg(row.search, row.replacement));
    if (code) {
        QCOMPARE(run.keys(), (QStringList{"a.rtf", "b.rtf", "d.rtf"}));
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("c.rtf"))), PreviewLetters.at(2).second);
        QCOMPARE(without, QStringList());
    } else {
        QCOMPARE(run.keys(), (QStringList{"a.rtf", "b.rtf", "d.rtf"}));
        QCOMPARE(run.value(QStringLiteral("a.rtf")), (FileCount{2, 2}));
        QCOMPARE(without, QStringList{"3 absent x"});
    }
}

// Each occurrence: where it stands in the file as the views show it now (the text
// there is what it replaces), and how the file will read around it.
void TestPreview::occurrencesInContext()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.rtf"));
    const QString b = dir.filePath(QStringLiteral("b.rtf"));
    writeBytes(a, PreviewLetters.at(0).second);
    writeBytes(b, PreviewLetters.at(1).second);

    const RunPreview code = previewRun(codeListKind(), {a, b}, pairsFrom(PreviewCodeLines, codeListKind()), QFont());
    QCOMPARE(code.changed.size(), 2);
    QStringList seen;
    for (const FilePreview &file : code.changed) {
        const QString text = codeTextOf(file.path);
        for (const PreviewRow &row : file.rows) {
            for (const PreviewOccurrence &occurrence : row.listed) {
                QCOMPARE(text.mid(occurrence.start, occurrence.length), occurrence.found);
                QCOMPARE(occurrence.story, QString()); // the code has no stories
                seen.append(QFileInfo(file.path).fileName() + u' ' + QString::number(row.row) + u' '
                            + shown(occurrence));
            }
        }
    }
    QCOMPARE(seen,
             (QStringList{
                 "a.rtf 0 {\\rtf1\\ansi{\\fonttbl{\\f0 [Arial>Helvetica];}}{\\info{\\author Anonyme}}\\f0 Cher "
                 "patient,\\par la",
                 "a.rtf 0 patient,\\par la fin\\par d\\'e9but ici\\par [Arial>Helvetica]\\par}",
                 "a.rtf 1 {\\rtf1\\ansi{\\fonttbl{\\f0 Helvetica;}}{\\info[{\\author Jean}>{\\author Anonyme}]}\\f0 "
                 "Cher patient,\\par la fin\\par",
                 "a.rtf 2 Helvetica;}}{\\info{\\author Anonyme}}\\f0 Cher [client>patient],\\par la fin\\par "
                 "d\\'e9but ici\\par",
                 "b.rtf 1 {\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}{\\info[{\\author Marie Curie}>{\\author Anonyme}]}\\f0 "
                 "Un nombre, le nom\\par}",
             }));

    const RunPreview text = previewRun(textListKind(), {a, b}, pairsFrom(PreviewTextLines, textListKind()), QFont());
    seen.clear();
    for (const FilePreview &file : text.changed) {
        const std::unique_ptr<QTextDocument> doc = formattedDocument(readBytes(file.path), file.path, QFont());
        const QString now = documentTextCR(*doc);
        for (const PreviewRow &row : file.rows) {
            for (const PreviewOccurrence &occurrence : row.listed) {
                QCOMPARE(now.mid(occurrence.start, occurrence.length), occurrence.found);
                QCOMPARE(occurrence.story, Messages::BodyStory);
                seen.append(QFileInfo(file.path).fileName() + u' ' + QString::number(row.row) + u' '
                            + shown(occurrence));
            }
        }
    }
    QCOMPARE(seen, (QStringList{"a.rtf 0 Cher [client>patient],", "a.rtf 1 la [fin\rd\u00e9but>suite] ici",
                                "b.rtf 2 Un nombre, le [nom>pr\u00e9nom]"}));
}

// A row that finds what an earlier row put in: in the file as it is now, it stands on
// what that row replaces; the text after shows both rows done.
void TestPreview::occurrenceInAnEarlierReplacement()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.rtf"));
    writeBytes(path, "un a deux a");
    const RunPreview preview =
        previewRun(codeListKind(), {path}, pairsFrom({"a=bc", "c=d", "deux=2"}, codeListKind()), QFont());
    QCOMPARE(preview.changed.size(), 1);
    const QList<PreviewRow> &rows = preview.changed.constFirst().rows;
    QCOMPARE(rows.size(), 3);
    const PreviewOccurrence &inside = rows.at(1).listed.at(1);
    QCOMPARE(inside.start, 10);
    QCOMPARE(inside.length, 1);
    QCOMPARE(shown(inside), QStringLiteral("un bd 2 b[c>d]"));
    const PreviewOccurrence &first = rows.at(0).listed.at(0);
    QCOMPARE(shown(first), QStringLiteral("un [a>bd] 2 bd"));
    const PreviewOccurrence &last = rows.at(2).listed.at(0);
    QCOMPARE(last.start, 5);
    QCOMPARE(shown(last), QStringLiteral("un bd [deux>2] bd"));
}

// A file at which the run would stop is named with the run's own message, and the
// preview goes on with the next.
void TestPreview::failedFiles()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("absent.rtf"));
    const QString unwritable = dir.filePath(QStringLiteral("b.rtf"));
    const QString fine = dir.filePath(QStringLiteral("c.rtf"));
    writeBytes(unwritable, "{\\rtf1 client}");
    writeBytes(fine, "{\\rtf1 client}");
    const QList<ListPair> pairs = pairsFrom({"client=\u4e2d"}, codeListKind());

    const RunPreview preview =
        previewRun(codeListKind(), {missing, unwritable, fine}, pairsFrom({"zz=y"}, codeListKind()), QFont());
    QCOMPARE(preview.failed.size(), 1);
    QCOMPARE(preview.failed.at(0).path, missing);
    QVERIFY(preview.failed.at(0).reason.contains(QDir::toNativeSeparators(missing)));
    QCOMPARE(preview.unchangedFiles, 2);

    // A character the file's bytes cannot hold: the run refuses to write it.
    const RunPreview refused = previewRun(codeListKind(), {unwritable}, pairs, QFont());
    QCOMPARE(refused.failed.size(), 1);
    const QString runMessage = errorTextOf([&] { codeListKind().prepare(unwritable, pairs, QFont()); });
    QVERIFY(!runMessage.isEmpty());
    QCOMPARE(refused.failed.at(0).reason, runMessage);
    QVERIFY(refused.changed.isEmpty());
}

// A row with many occurrences lists the first ones and counts them all; the progress
// can cancel the preview between two files.
void TestPreview::listedLimitAndCancel()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.rtf"));
    writeBytes(path, "x x x x x");
    const QList<ListPair> pairs = pairsFrom({"x=y"}, codeListKind());

    const FilePreview limited = previewFile(codeListKind(), path, pairs, QFont(), 2);
    QCOMPARE(limited.rows.at(0).occurrences, 5);
    QCOMPARE(limited.rows.at(0).listed.size(), 2);
    QCOMPARE(limited.rows.at(0).listed.at(1).start, 2);
    QCOMPARE(previewFile(codeListKind(), path, pairs, QFont(), AllListed).rows.at(0).listed.size(), 5);

    // Each report has the files seen and the changed files found so far.
    QStringList files{path};
    for (const char *name : {"b.rtf", "c.rtf"}) {
        files.append(dir.filePath(QString::fromLatin1(name)));
        writeBytes(files.constLast(), "x x x x x");
    }
    QStringList progress;
    const RunPreview cancelled =
        previewRun(textListKind(), files, pairsFrom({"x=y"}, textListKind()), QFont(), [&](const RunPreview &soFar) {
            progress.append(QStringLiteral("%1 %2").arg(soFar.filesSeen).arg(soFar.changed.size()));
            return soFar.filesSeen < 2;
        });
    QCOMPARE(progress, (QStringList{"1 1", "2 2"}));
    QCOMPARE(cancelled.filesSeen, 2);
    QVERIFY(cancelled.cancelled);
    QCOMPARE(cancelled.count(), 2);
    QCOMPARE(cancelled.occurrences(), 10);
}

QTEST_MAIN(TestPreview)
#include "test_preview.moc"

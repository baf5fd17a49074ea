#include "rtf/RichTextFile.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

// Every shared RTF document survives read, write, read again.
class RtfCorpusTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
};

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int count(const QByteArray &bytes, const char *pattern)
{
    return int(QString::fromLatin1(bytes).count(QRegularExpression(QLatin1String(pattern))));
}

// Field instructions in order: the first word after each \fldinst.
QStringList fieldKinds(const QByteArray &bytes)
{
    static const QRegularExpression fldinst(QStringLiteral("\\\\fldinst[^A-Za-z]*?([A-Z]+)"));
    QStringList kinds;
    auto match = fldinst.globalMatch(QString::fromLatin1(bytes));
    while (match.hasNext())
        kinds.append(match.next().captured(1));
    return kinds;
}

} // namespace

void RtfCorpusTest::roundTrip_data()
{
    QTest::addColumn<QString>("path");
    const QString shared = QStringLiteral(TOLVAN_SHARED_DIR);
    for (const QString &folder : {shared + "/corpus", shared + "/templates"}) {
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
                files.append(path);
        }
        files.sort();
        for (const QString &path : files)
            QTest::newRow(qPrintable(path.mid(shared.size() + 1))) << path;
    }
}

void RtfCorpusTest::roundTrip()
{
    QFETCH(QString, path);
    const QByteArray original = readAll(path);
    QTextDocument first;
    rtf::loadFormatted(first, original, false);
    const QByteArray written = rtf::saveFormatted(first, false);
    QTextDocument second;
    rtf::loadFormatted(second, written, false);
    // Text-exact: the view shows the same text, blanks and line breaks included.
    QCOMPARE(rtf::wholeText(second), rtf::wholeText(first));
    // Its \\bin data was damaged by a text conversion: braces inside it close groups early.
    if (path.endsWith(QLatin1String("tika/testBinControlWord.rtf")))
        QEXPECT_FAIL("", "binary data holding braces no longer matches its \\bin length", Abort);
    QCOMPARE(rtf::saveFormatted(second, false), written);
    if (!rtf::looksLikeRtf(original))
        return;
    QCOMPARE(fieldKinds(written), fieldKinds(original));
    QCOMPARE(count(written, "\\\\pict[^u]"), count(original, "\\\\pict[^u]"));
    QCOMPARE(count(written, "\\{\\\\(header|footer)[lrf]?[^a-z]"),
             count(original, "\\{\\\\(header|footer)[lrf]?[^a-z]"));
    QVERIFY(count(written, "\\\\cell[^x]") >= count(original, "\\\\cell[^x]"));
    QVERIFY(count(written, "\\\\row[^d]") >= count(original, "\\\\row[^d]"));
}

QTEST_MAIN(RtfCorpusTest)
#include "tst_rtf_corpus.moc"

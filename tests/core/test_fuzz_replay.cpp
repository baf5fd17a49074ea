// Replays the inputs the fuzzers kept (tests/data/fuzz/<target>/, tests/data/rtf/fuzz/)
// through the fuzzers' own checks, as ordinary tests without the sanitizers.
#define TOLVAN_FUZZ_REPLAY
#include "../../fuzz/fuzz_ini.cpp"
#include "../../fuzz/fuzz_list_file.cpp"
#include "../../fuzz/fuzz_wildcards.cpp"

#include "rtf/RichTextFile.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

namespace {
// TOLVAN_TEST_DATA has to be defined by the build as a string literal, since QStringLiteral works
// on nothing else.
const QString dataFolder = QStringLiteral(TOLVAN_TEST_DATA);

// The formatted view's load, a write and a second load must end, whatever the bytes.
QString checkRichText(const QByteArray &bytes)
{
    QTextDocument doc;
    rtf::loadFormatted(doc, bytes, false);
    QTextDocument again;
    // The second load reads what the writer produced, so the reader also meets the program's own
    // output.
    rtf::loadFormatted(again, rtf::saveFormatted(doc, false), false);
    // Contents are not compared: an empty result means no failure, so reaching this line is the
    // whole check.
    return {};
}
} // namespace

class TestFuzzReplay : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

void TestFuzzReplay::replay_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path");
    const QStringList folders{QStringLiteral("fuzz/fuzz_list_file"), QStringLiteral("fuzz/fuzz_ini"),
                              QStringLiteral("fuzz/fuzz_wildcards"), QStringLiteral("rtf/fuzz")};
    int rows = 0;
    for (const QString &folder : folders) {
        // Without a subdirectories flag, only files lying directly in the folder become rows.
        QDirIterator files(dataFolder + QLatin1Char('/') + folder, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            QTest::newRow(qPrintable(folder + QLatin1Char('/') + files.fileName())) << folder << path;
            ++rows;
        }
    }
    // The count covers all four folders together, so one may be empty, but a wrong data path fails
    // here and does not pass with nothing replayed.
    QVERIFY2(rows > 0, qPrintable(QStringLiteral("no kept inputs under ") + dataFolder));
}

void TestFuzzReplay::replay()
{
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QTemporaryDir folder;
    QString failure;
    // The target is the folder from the row, such as fuzz/fuzz_ini, so its ending picks the check.
    // rtf/fuzz fits none of the three endings and falls to checkRichText, as would a folder newly
    // added to the list without a branch here.
    if (target.endsWith(QLatin1String("fuzz_list_file")))
        failure = checkListFile(bytes, folder.path());
    else if (target.endsWith(QLatin1String("fuzz_ini")))
        failure = checkSettingsFile(bytes, folder.path());
    else if (target.endsWith(QLatin1String("fuzz_wildcards")))
        failure = checkWildcards(bytes);
    else
        failure = checkRichText(bytes);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Not the guiless main used for tests without documents: QTextDocument relies on fonts, which need
// a GUI application object.
QTEST_MAIN(TestFuzzReplay)
#include "test_fuzz_replay.moc"

/*
 * Holds the matching files in memory before any timing, so disk access stays out of both rates.
 * Each round then loads every file into a fresh document and saves that same document, adding to
 * separate read and write totals.
 */
#include "rtf/RichTextFile.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdio>

// Read and write speed of the formatted view over the shared RTF documents:
// rtf_throughput [FOLDER] [ROUNDS]
int main(int argc, char **argv)
{
    // Must precede the application object, which picks its platform when constructed; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString folder = args.size() > 1 ? args[1] : QStringLiteral(TOLVAN_SHARED_DIR);
    // Text that is not a number converts to 0, hence one round.
    const int rounds = args.size() > 2 ? qMax(1, args[2].toInt()) : 3;

    QList<QByteArray> files;
    QDirIterator it(folder, {QStringLiteral("*.rtf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            files.append(file.readAll());
    }
    qint64 readBytes = 0, writtenBytes = 0, readNs = 0, writeNs = 0;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        for (const QByteArray &bytes : files) {
            QTextDocument doc;
            timer.start();
            rtf::loadFormatted(doc, bytes, false);
            readNs += timer.nsecsElapsed();
            readBytes += bytes.size();
            timer.start();
            const QByteArray written = rtf::saveFormatted(doc, false);
            writeNs += timer.nsecsElapsed();
            writtenBytes += written.size();
        }
    }
    // 5,000,000 bytes in 250,000,000 ns give 5 / 0.25 = 20 MB/s; with no files, 0 ns gives 0.0.
    const auto rate = [](qint64 bytes, qint64 ns) { return ns > 0 ? bytes / 1e6 / (ns / 1e9) : 0.0; };
    std::printf("%lld files, %d rounds: read %.1f MB/s, write %.1f MB/s\n", static_cast<long long>(files.size()),
                rounds, rate(readBytes, readNs), rate(writtenBytes, writeNs));
    return 0;
}

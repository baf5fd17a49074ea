// What the undo journal adds to an all-files run: the former bytes of a folder's
// documents kept batch by batch (one synced entry per batch), beside the cost of
// writing the same documents through the run's own atomic write.
//
//   journal_batch [files] [kilobytes per file] [files per batch]
//
// Prints one line per measure; run it on the disk the documents live on (the
// temporary folder is made in the current folder).
#include "files/AtomicWrite.h"
#include "journal/ContentHash.h"
#include "journal/Journal.h"
#include "kinds/CodeList.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void line(const char *what, qint64 ms, qint64 bytes)
{
    const double seconds = qMax<qint64>(ms, 1) / 1000.0;
    std::printf("%-44s %7lld ms  %8.1f MB/s\n", what, static_cast<long long>(ms), bytes / 1048576.0 / seconds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int files = args.value(1, QStringLiteral("500")).toInt();
    const int kilobytes = args.value(2, QStringLiteral("40")).toInt();
    const int perBatch = qMax(1, args.value(3, QStringLiteral("32")).toInt());

    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("journal-bench-XXXXXX")));
    QDir(dir.path()).mkpath(QStringLiteral("docs"));
    QList<QString> paths;
    QList<QByteArray> former;
    QList<QByteArray> replacement;
    for (int i = 0; i < files; ++i) {
        paths.append(dir.filePath(QStringLiteral("docs/%1.rtf").arg(i, 4, 10, QLatin1Char('0'))));
        former.append(QByteArray(kilobytes * 1024, char('a' + i % 26)));
        replacement.append(QByteArray(kilobytes * 1024, char('A' + i % 26)));
        writeFileAtomically(paths.constLast(), former.constLast());
    }
    const qint64 total = qint64(files) * kilobytes * 1024;
    std::printf("%d files of %d KB, %d per batch\n", files, kilobytes, perBatch);

    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < files; ++i)
        writeFileAtomically(paths.at(i), replacement.at(i));
    line("documents written (atomic, one by one)", timer.elapsed(), total);

    const Journal journal(dir.filePath(QStringLiteral("journal")));
    timer.restart();
    {
        JournalRun run(journal, codeListKind().allFilesCommand(), dir.filePath(QStringLiteral("docs")));
        for (int first = 0; first < files; first += perBatch) {
            QList<FormerContent> batch;
            for (int i = first; i < qMin(files, first + perBatch); ++i)
                batch.append({paths.at(i), former.at(i), contentHash(replacement.at(i))});
            run.keepFormerBytes(batch);
        }
        run.end();
    }
    line("journal: former bytes kept, batch by batch", timer.elapsed(), total);

    timer.restart();
    for (int i = 0; i < files; ++i)
        contentHash(replacement.at(i));
    line("of which the fingerprints of the new bytes", timer.elapsed(), total);
    return 0;
}

// The run over a list of files: files prepared ahead on other threads, written and
// handed over in list order, a stop or an error leaving every later file as it was.
#include "TestFiles.h"
#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "messages/Messages.h"
#include "run/FileRun.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <unistd.h>

namespace {

// A prepared file that doubles the file's bytes; a file holding "same" is left as it is.
std::unique_ptr<RunFile> doubled(const QString &path)
{
    const QByteArray bytes = readBytes(path);
    if (bytes == "bad")
        throw AppError(QStringLiteral("unreadable ") + path);
    auto file = std::make_unique<RunFile>();
    file->path = path;
    file->bytes = bytes;
    if (bytes != "same")
        file->newBytes = bytes + bytes;
    return file;
}

struct Folder
{
    QTemporaryDir dir;
    QStringList files;

    explicit Folder(const QList<QByteArray> &contents)
    {
        for (qsizetype i = 0; i < contents.size(); ++i) {
            files.append(dir.filePath(QStringLiteral("f%1.rtf").arg(i)));
            writeBytes(files.last(), contents.at(i));
        }
    }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

const FileRunLimits FarAhead{16, 0, 2};

} // namespace

class FileRunTest : public QObject
{
    Q_OBJECT

private slots:
    void stepsComeInListOrder();
    void stopLeavesLaterFilesUntouched_data();
    void stopLeavesLaterFilesUntouched();
    void errorEndsTheRunAtItsFile_data();
    void errorEndsTheRunAtItsFile();
    void eachFileOnce_data();
    void eachFileOnce();
    void linkOutsideTheFolderIsLeft();
    void anotherWriterMeanwhile_data();
    void anotherWriterMeanwhile();
};

void FileRunTest::stepsComeInListOrder()
{
    Folder folder({"a", "same", "c"});
    QStringList seen;
    QList<DocumentReplacement> noted;
    QMutex notedLock;
    FileRunSteps steps;
    steps.prepare = doubled;
    steps.reached = [&](qsizetype index) { seen.append(QStringLiteral("reached %1").arg(index)); };
    steps.writing = [&](RunFile &file) {
        seen.append(QStringLiteral("writing ") + QString::fromLatin1(readBytes(file.path)));
    };
    steps.committed = [&](RunFile &file) {
        seen.append(QStringLiteral("committed ") + QString::fromLatin1(readBytes(file.path)));
        return true;
    };
    steps.beforeReplacing = [&](const QList<DocumentReplacement> &batch) {
        const QMutexLocker lock(&notedLock);
        for (const DocumentReplacement &document : batch)
            QCOMPARE(readBytes(document.path), document.former); // not replaced yet
        noted.append(batch);
    };

    QCOMPARE(runOverFiles(folder.files, steps, FarAhead), FileRunEnd::Complete);

    QCOMPARE(seen, (QStringList{"reached 0", "writing a", "committed aa", "reached 1", "writing same", "committed same",
                                "reached 2", "writing c", "committed cc"}));
    // Only the documents replaced are noted, with their former and new bytes.
    QCOMPARE(noted.size(), 2);
    QCOMPARE(noted.at(0).path, folder.files.at(0));
    QCOMPARE(noted.at(0).former, QByteArray("a"));
    QCOMPARE(noted.at(0).replacement, QByteArray("aa"));
    QCOMPARE(noted.at(1).path, folder.files.at(2));
    QCOMPARE(folder.entries(), (QStringList{"f0.rtf", "f1.rtf", "f2.rtf"}));
}

void FileRunTest::stopLeavesLaterFilesUntouched_data()
{
    QTest::addColumn<int>("stopAfter");
    QTest::newRow("first") << 0;
    QTest::newRow("middle") << 3;
    QTest::newRow("last but one") << 6;
}

void FileRunTest::stopLeavesLaterFilesUntouched()
{
    QFETCH(int, stopAfter);

    Folder folder({"0", "1", "2", "3", "4", "5", "6", "7"});
    const QStringList entries = folder.entries();
    int committed = 0;
    FileRunSteps steps;
    steps.prepare = doubled;
    steps.committed = [&](RunFile &) { return committed++ < stopAfter; };

    QCOMPARE(runOverFiles(folder.files, steps, FarAhead), FileRunEnd::Stopped);

    for (int i = 0; i < folder.files.size(); ++i) {
        const QByteArray original = QByteArray::number(i);
        QCOMPARE(readBytes(folder.files.at(i)), i <= stopAfter ? original + original : original);
    }
    QCOMPARE(folder.entries(), entries); // no temporary file left
}

void FileRunTest::errorEndsTheRunAtItsFile_data()
{
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<bool>("notingFails"); // the step before the replacements
    QTest::addColumn<QStringList>("committed");
    QTest::newRow("file cannot be prepared") << QByteArray("bad") << false << QStringList{"aa"};
    // Nothing is replaced that could not be noted first.
    QTest::newRow("noting fails") << QByteArray("b") << true << QStringList();
}

void FileRunTest::errorEndsTheRunAtItsFile()
{
    QFETCH(QByteArray, second);
    QFETCH(bool, notingFails);
    QFETCH(QStringList, committed);

    Folder folder({"a", second, "c", "d"});
    const QStringList entries = folder.entries();
    QStringList seen;
    FileRunSteps steps;
    steps.prepare = doubled;
    steps.committed = [&](RunFile &file) {
        seen.append(QString::fromLatin1(readBytes(file.path)));
        return true;
    };
    if (notingFails)
        steps.beforeReplacing = [](const QList<DocumentReplacement> &) { throw AppError(QStringLiteral("disk full")); };

    QVERIFY_THROWS_EXCEPTION(AppError, runOverFiles(folder.files, steps, FarAhead));

    QCOMPARE(seen, committed);
    QCOMPARE(readBytes(folder.files.at(0)), QByteArray(committed.isEmpty() ? "a" : "aa"));
    QCOMPARE(readBytes(folder.files.at(1)), second);
    QCOMPARE(readBytes(folder.files.at(2)), QByteArray("c"));
    QCOMPARE(readBytes(folder.files.at(3)), QByteArray("d"));
    QCOMPARE(folder.entries(), entries);
}

void FileRunTest::eachFileOnce_data()
{
    QTest::addColumn<bool>("hardLink");
    QTest::newRow("a link") << false;
    QTest::newRow("a hard link") << true;
}

// A file listed under two names is done once, under the first; the second name is
// left as it is, and said so.
void FileRunTest::eachFileOnce()
{
    QFETCH(bool, hardLink);
    Folder folder({"x", "y"});
    const QString second = folder.dir.filePath(QStringLiteral("link.rtf"));
    if (hardLink)
        QCOMPARE(::link(QFile::encodeName(folder.files.at(0)).constData(), QFile::encodeName(second).constData()), 0);
    else
        QVERIFY(QFile::link(folder.files.at(0), second));
    QStringList seen;
    FileRunSteps steps;
    steps.prepare = doubled;
    steps.committed = [&](RunFile &file) {
        seen.append(QFileInfo(file.path).fileName());
        return true;
    };
    steps.left = [&](const QString &path, const QString &reason) {
        seen.append(QFileInfo(path).fileName() + QStringLiteral(": ") + reason);
    };

    QCOMPARE(runOverFiles({folder.files.at(0), folder.files.at(1), second}, steps, FarAhead), FileRunEnd::Complete);

    QCOMPARE(readBytes(second), QByteArray("xx"));
    QCOMPARE(seen, (QStringList{"f0.rtf", "f1.rtf", "link.rtf: " + Messages::sameFileAs("f0.rtf")}));
}

// A link to a file outside the folder that lists it is never written through; a link
// to a file inside it is.
void FileRunTest::linkOutsideTheFolderIsLeft()
{
    Folder folder({"x"});
    QTemporaryDir outside;
    const QString target = outside.filePath(QStringLiteral("ailleurs.rtf"));
    writeBytes(target, "o");
    const QString link = folder.dir.filePath(QStringLiteral("lien.rtf"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("sous")));
    const QString below = folder.dir.filePath(QStringLiteral("sous/dessous.rtf"));
    writeBytes(below, "d");
    const QString inside = folder.dir.filePath(QStringLiteral("vers-dessous.rtf"));
    QVERIFY(QFile::link(below, inside));
    QStringList left;
    FileRunSteps steps;
    steps.prepare = doubled;
    steps.left = [&](const QString &path, const QString &reason) {
        left.append(QFileInfo(path).fileName() + QStringLiteral(": ") + reason);
    };

    QCOMPARE(runOverFiles({link, folder.files.at(0), inside}, steps, FarAhead), FileRunEnd::Complete);

    QCOMPARE(left, QStringList{"lien.rtf: " + Messages::LinkOutsideFolder});
    QCOMPARE(readBytes(target), QByteArray("o"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readBytes(folder.files.at(0)), QByteArray("xx"));
    QCOMPARE(readBytes(below), QByteArray("dd"));
}

// A file another program writes between its reading and its turn to be replaced
// keeps that program's bytes, and the run says so; one removed meanwhile ends the
// run there, as a file that cannot be written does.
void FileRunTest::anotherWriterMeanwhile_data()
{
    QTest::addColumn<bool>("removed");
    QTest::newRow("written by another program") << false;
    QTest::newRow("removed") << true;
}

void FileRunTest::anotherWriterMeanwhile()
{
    QFETCH(bool, removed);
    Folder folder({"a", "b", "c"});
    QStringList seen;
    FileRunSteps steps;
    steps.prepare = [&](const QString &path) {
        std::unique_ptr<RunFile> file = doubled(path);
        // Another program at work on the second file once the run has read it.
        if (path == folder.files.at(1)) {
            if (removed)
                QFile::remove(path);
            else
                writeBytes(path, "saved by another program");
        }
        return file;
    };
    steps.committed = [&](RunFile &file) {
        seen.append(QString::fromLatin1(readBytes(file.path)) + QLatin1Char(' ') + file.leftReason);
        return true;
    };

    if (removed) {
        QVERIFY_THROWS_EXCEPTION(FileWriteError, runOverFiles(folder.files, steps, FarAhead));
        QCOMPARE(seen, QStringList{"aa "});
        QVERIFY(!QFileInfo::exists(folder.files.at(1)));
        QCOMPARE(readBytes(folder.files.at(2)), QByteArray("c"));
    } else {
        QCOMPARE(runOverFiles(folder.files, steps, FarAhead), FileRunEnd::Complete);
        QCOMPARE(seen, (QStringList{"aa ", "saved by another program " + Messages::ChangedDuringRun, "cc "}));
    }
    QCOMPARE(folder.entries().size(), removed ? 2 : 3);
}

QTEST_GUILESS_MAIN(FileRunTest)
#include "test_filerun.moc"

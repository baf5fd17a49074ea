#include "ErrorText.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "files/AtomicWrite.h"
#include "files/Backup.h"
#include "files/zt32_DIR.h"
#include "files/zt32_FILE.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestFileHelpers : public QObject
{
    Q_OBJECT
private slots:
    void dirForce_data();
    void dirForce();
    void backupFolder_data();
    void backupFolder();
    void copyMask_data();
    void copyMask();
    void copyIntoMissingTarget();
    void copyFromMissingSource();
    void copyOverwritesFormerCopy();
    void copyStoppedPartWayReported();
    void backUp_data();
    void backUp();
    void atomicWrite();
    void writeKeepsPermissionsAndLinks_data();
    void writeKeepsPermissionsAndLinks();
    void failedWriteLeavesFileIntact_data();
    void failedWriteLeavesFileIntact();
    void readFailure();
    void recycle();
};

void TestFileHelpers::dirForce_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("created");
    QTest::newRow("existing folder") << "" << true;
    QTest::newRow("three missing levels") << "a/b/c" << true;
    QTest::newRow("parent is a file") << "fichier/sous" << false;
}

void TestFileHelpers::dirForce()
{
    QFETCH(QString, relative);
    QFETCH(bool, created);
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("fichier")), "x");
    const QString target = relative.isEmpty() ? dir.path() : dir.filePath(relative);
    QCOMPARE(DIR_Force(target), created);
    QCOMPARE(QFileInfo(target).isDir(), created);
}

void TestFileHelpers::backupFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("backup");
    QTest::newRow("without delimiter") << "/data/Modeles"
                                       << "/data/Modeles/SAUVE";
    QTest::newRow("with delimiter") << "/data/Modeles/"
                                    << "/data/Modeles/SAUVE";
}

void TestFileHelpers::backupFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, backup);
    QCOMPARE(backupFolderFor(folder), backup);
}

// A template folder: two RTF files, a hidden one, a text file and a subfolder
// whose name matches "*.rtf".
static void fillTemplates(const QString &folder)
{
    QDir().mkpath(folder + QStringLiteral("/sub.rtf"));
    for (const char *name : {"a.rtf", "B.RTF", ".cache.rtf", "notes.txt", "sub.rtf/inner.rtf"})
        writeBytes(folder + QLatin1Char('/') + QString::fromUtf8(name), QByteArray(name));
}

void TestFileHelpers::copyMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("trailingDelimiters");
    QTest::addColumn<QStringList>("copied");
    const QStringList rtf{".cache.rtf", "B.RTF", "a.rtf"};
    QTest::newRow("rtf, hidden included, subfolder skipped") << "*.rtf" << false << rtf;
    QTest::newRow("same with trailing delimiters") << "*.rtf" << true << rtf;
    QTest::newRow("several patterns") << "*.rtf;*.txt" << false
                                      << QStringList{".cache.rtf", "B.RTF", "a.rtf", "notes.txt"};
    QTest::newRow("empty mask: every file") << "" << false << QStringList{".cache.rtf", "B.RTF", "a.rtf", "notes.txt"};
    QTest::newRow("nothing matches") << "*.doc" << false << QStringList{};
}

void TestFileHelpers::copyMask()
{
    QFETCH(QString, mask);
    QFETCH(bool, trailingDelimiters);
    QFETCH(QStringList, copied);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Modeles"));
    const QString target = backupFolderFor(source);
    fillTemplates(source);
    QVERIFY(QDir().mkpath(target));
    const QString suffix = trailingDelimiters ? QStringLiteral("/") : QString();
    const CopyResult result = FILE_CopyMask(mask, source + suffix, target + suffix);
    QCOMPARE(result.copied, copied.size());
    QVERIFY(result.failed.isEmpty());
    QCOMPARE(QDir(target).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
             copied);
    for (const QString &name : copied)
        QCOMPARE(readBytes(target + QLatin1Char('/') + name), readBytes(source + QLatin1Char('/') + name));
}

void TestFileHelpers::copyIntoMissingTarget()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Modeles"));
    fillTemplates(source);
    const QString target = dir.filePath(QStringLiteral("absent"));
    const CopyResult result = FILE_CopyMask(QStringLiteral("*.rtf"), source, target);
    QCOMPARE(result.copied, 0);
    QCOMPARE(result.failed, (QStringList{".cache.rtf", "B.RTF", "a.rtf"}));
    QVERIFY(!QFileInfo::exists(target));
}

void TestFileHelpers::copyFromMissingSource()
{
    QTemporaryDir dir;
    const CopyResult result =
        FILE_CopyMask(QStringLiteral("*.rtf"), dir.filePath(QStringLiteral("absent")), dir.path());
    QCOMPARE(result.copied, 0);
    QVERIFY(result.failed.isEmpty());
}

void TestFileHelpers::copyOverwritesFormerCopy()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Modeles"));
    fillTemplates(source);
    const QString target = backupFolderFor(source);
    QVERIFY(QDir().mkpath(target));
    writeBytes(target + QStringLiteral("/a.rtf"), "ancienne version");
    writeBytes(target + QStringLiteral("/gone.rtf"), "source disparue");
    QCOMPARE(FILE_CopyMask(QStringLiteral("a.rtf"), source, target).copied, 1);
    QCOMPARE(readBytes(target + QStringLiteral("/a.rtf")), QByteArray("a.rtf"));
    QCOMPARE(readBytes(target + QStringLiteral("/gone.rtf")), QByteArray("source disparue"));
}

void TestFileHelpers::copyStoppedPartWayReported()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Modeles"));
    const QString target = backupFolderFor(source);
    QVERIFY(QDir().mkpath(source));
    QVERIFY(QDir().mkpath(target));
    writeBytes(source + QStringLiteral("/gros.rtf"), QByteArray(4096, 'x'));
    writeBytes(target + QStringLiteral("/gros.rtf"), "copie d'avant");
    CopyResult result;
    {
        const FileSizeLimit limit(16);
        result = FILE_CopyMask(QStringLiteral("*.rtf"), source, target);
    }
    QCOMPARE(result.copied, 0);
    QCOMPARE(result.failed, QStringList{"gros.rtf"});
    QCOMPARE(readBytes(target + QStringLiteral("/gros.rtf")), QByteArray("copie d'avant"));
}

void TestFileHelpers::backUp_data()
{
    QTest::addColumn<QString>("inTheWay"); // a folder where the backup puts a file, or a file where it makes a folder
    QTest::addColumn<bool>("folderMade");
    QTest::addColumn<QStringList>("failed");
    QTest::newRow("backup folder made") << "" << true << QStringList{};
    QTest::newRow("a file in the way of the folder") << "SAUVE" << false << QStringList{".cache.rtf", "B.RTF", "a.rtf"};
    QTest::newRow("a folder in the way of one copy") << "SAUVE/a.rtf/" << true << QStringList{"a.rtf"};
}

void TestFileHelpers::backUp()
{
    QFETCH(QString, inTheWay);
    QFETCH(bool, folderMade);
    QFETCH(QStringList, failed);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Modeles"));
    fillTemplates(source);
    if (inTheWay.endsWith(QLatin1Char('/')))
        QVERIFY(QDir(source).mkpath(inTheWay));
    else if (!inTheWay.isEmpty())
        writeBytes(QDir(source).filePath(inTheWay), "x");
    const BackupOutcome outcome = backUpFolder(source, QStringLiteral("*.rtf"));
    QCOMPARE(outcome.folder, backupFolderFor(source));
    QCOMPARE(outcome.folderMade, folderMade);
    QCOMPARE(outcome.failed, failed);
    if (folderMade)
        QCOMPARE(readBytes(outcome.folder + QStringLiteral("/B.RTF")), QByteArray("B.RTF"));
}

void TestFileHelpers::atomicWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lettre.rtf"));
    writeBytes(path, "{\\rtf1 old}");
    writeFileAtomically(path, "{\\rtf1 new}");
    QCOMPARE(readWholeFile(path), QByteArray("{\\rtf1 new}"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lettre.rtf"});
}

void TestFileHelpers::writeKeepsPermissionsAndLinks_data()
{
    QTest::addColumn<bool>("inBatch");
    QTest::addColumn<bool>("former");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("new file") << false << false << false;
    QTest::newRow("former file") << false << true << false;
    QTest::newRow("former file through a link") << false << true << true;
    QTest::newRow("batch, former file") << true << true << false;
    QTest::newRow("batch, through a link") << true << true << true;
}

// The new content takes the permissions of the file it replaces, or those any new
// file takes; a link stays a link to the file that now holds the new content.
void TestFileHelpers::writeKeepsPermissionsAndLinks()
{
    QFETCH(bool, inBatch);
    QFETCH(bool, former);
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lettre.rtf"));
    const QString link = dir.filePath(QStringLiteral("lien.rtf"));
    const QString reference = dir.filePath(QStringLiteral("reference"));
    writeBytes(reference, "x");
    const QFile::Permissions formerPermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    if (former) {
        writeBytes(file, "{\\rtf1 old}");
        QVERIFY(QFile::setPermissions(file, formerPermissions));
    }
    if (throughLink)
        QVERIFY(QFile::link(file, link));
    const QString path = throughLink ? link : file;
    if (inBatch) {
        StagedWrite write(path, "{\\rtf1 new}", std::make_shared<WriteBatch>());
        StagedWrite::syncAll({&write});
        write.replace();
    } else {
        writeFileAtomically(path, "{\\rtf1 new}");
    }
    QCOMPARE(readBytes(file), QByteArray("{\\rtf1 new}"));
    QCOMPARE(QFileInfo(link).isSymLink(), throughLink);
    // Owner, group and others (the user's own bits only restate them).
    const auto modeOf = [](const QString &path) { return QFile::permissions(path) & QFile::Permissions(0x7077); };
    QCOMPARE(modeOf(file), former ? formerPermissions : modeOf(reference));
}

void TestFileHelpers::failedWriteLeavesFileIntact_data()
{
    QTest::addColumn<int>("cause");
    QTest::newRow("disk refuses the bytes") << 0;
    QTest::newRow("folder is a file") << 1;
    QTest::newRow("no file selected") << 2;
}

void TestFileHelpers::failedWriteLeavesFileIntact()
{
    QFETCH(int, cause);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lettre.rtf"));
    const QByteArray former("{\\rtf1 former}");
    writeBytes(path, former);
    const QString target = cause == 0 ? path : cause == 1 ? path + QStringLiteral("/autre.rtf") : QString();
    QString message;
    if (cause == 0) {
        const FileSizeLimit limit(16);
        message = errorTextOf([&] { writeFileAtomically(target, QByteArray(4096, 'x')); });
    } else {
        message = errorTextOf([&] { writeFileAtomically(target, "x"); });
    }
    // The file named, then the cause.
    const QString named = Messages::fileNotSaved(QDir::toNativeSeparators(target), QString());
    QVERIFY2(message.startsWith(named) && message.size() > named.size(), qPrintable(message));
    QCOMPARE(readBytes(path), former);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"lettre.rtf"});
}

void TestFileHelpers::readFailure()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.rtf"));
    const QString message = errorTextOf([&] { readWholeFile(path); });
    QVERIFY2(message.startsWith(Messages::fileNotRead(path, QString())), qPrintable(message));
}

void TestFileHelpers::recycle()
{
    QTemporaryDir dir;
    const QByteArray formerDataHome = qgetenv("XDG_DATA_HOME");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("donnees")));
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("donnees")).toUtf8());
    const QString path = dir.filePath(QStringLiteral("lettre.rtf"));
    writeBytes(path, "x");
    QCOMPARE(errorTextOf([&] { FILE_Recycle(path); }), QString());
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("donnees/Trash/files/lettre.rtf"))));

    const QString message = errorTextOf([&] { FILE_Recycle(path); });
    const QString named = Messages::recycleFailed(QDir::toNativeSeparators(path), QString());
    QVERIFY2(message.startsWith(named) && message.size() > named.size(), qPrintable(message));
    qputenv("XDG_DATA_HOME", formerDataHome);
}

QTEST_GUILESS_MAIN(TestFileHelpers)
#include "test_zt32_file.moc"

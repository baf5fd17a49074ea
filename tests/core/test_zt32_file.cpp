/*
 * Exercises folder creation, masked copies, backups, atomic and batched writes, reads and
 * recycling on real files. The tests set the scene with planted files, links, modes or size
 * limits, call the function under test, then compare bytes, names and modes on disk. Small helpers
 * in front do a write alone or through a batch, read a file's status, and yield the number of a
 * finished process for forged write notes. Tests that touch the disk use a temporary folder of
 * their own; what they share is process-wide, namely the note folder and XDG_DATA_HOME.
 */
#include "ErrorText.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "WithoutFileOverride.h"
#include "files/AtomicWrite.h"
#include "files/Backup.h"
#include "files/WriteNote.h"
#include "files/zt32_DIR.h"
#include "files/zt32_FILE.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The lstat call describes a link itself, not its target, so a caller after a letter's mode, owner
// or inode passes the file's own path.
struct stat statOf(const QString &path)
{
    struct stat info = {};
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info;
}

// One write, alone or as a run's batch does it.
void writeAs(bool inBatch, const QString &path, const QByteArray &bytes)
{
    if (inBatch) {
        StagedWrite write(path, bytes, std::make_shared<WriteBatch>());
        // The order matters: the write is built with its bytes, syncAll takes the list of writes,
        // and replace comes last, once the sync has returned. This batch holds a single write.
        StagedWrite::syncAll({&write});
        write.replace();
    } else {
        writeFileAtomically(path, bytes);
    }
}

// The number of a process that has ended.
qint64 endedProcess()
{
    // The child leaves through _exit, which does not flush the output buffers copied by fork; a
    // plain exit could print buffered test output twice.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Without the wait the child would stay a zombie and still hold its number. Afterwards the
    // number is free until the system hands it out again.
    waitpid(child, nullptr, 0);
    return child;
}

} // namespace

// Qt Test runs the private slots; one ending in _data fills the table for the slot of the same
// name, which then runs once per row. A failed check returns from the slot at once.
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
    void writeRefusesReadOnlyFile_data();
    void writeRefusesReadOnlyFile();
    void writeKeepsOwnerAndGroup_data();
    void writeKeepsOwnerAndGroup();
    void hardLinksStayOneFile_data();
    void hardLinksStayOneFile();
    void writeInPlaceCutShort_data();
    void writeInPlaceCutShort();
    void backupNeverWritesThroughALink();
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
    // The test writes fichier as a plain file first, so this asks for a folder below a file: false
    // is expected from the call and from the disk.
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
    // Each file holds its own relative name as content, so a copy made from the wrong source shows
    // when bytes are compared: a.rtf must contain the text a.rtf.
    for (const char *name : {"a.rtf", "B.RTF", ".cache.rtf", "notes.txt", "sub.rtf/inner.rtf"})
        writeBytes(folder + QLatin1Char('/') + QString::fromUtf8(name), QByteArray(name));
}

void TestFileHelpers::copyMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("trailingDelimiters");
    QTest::addColumn<QStringList>("copied");
    // The order is that of QDir::Name, by character code without folding case: the dot (0x2E),
    // then B (0x42), then a (0x61). Lists are compared item by item, so another order fails.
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
    // The target lies inside the source, as Modeles/SAUVE, so a search that went down into
    // subfolders would meet its own copies.
    const QString target = backupFolderFor(source);
    fillTemplates(source);
    QVERIFY(QDir().mkpath(target));
    const QString suffix = trailingDelimiters ? QStringLiteral("/") : QString();
    const CopyResult result = FILE_CopyMask(mask, source + suffix, target + suffix);
    QCOMPARE(result.copied, copied.size());
    QVERIFY(result.failed.isEmpty());
    // Folders and hidden entries are listed too, so a copied sub.rtf or a leftover temporary file
    // would make the lists differ.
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
    // A source that does not exist counts as one without matching files: nothing copied, and
    // nothing reported as failed.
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
    // This name is in the target alone. A copy overwrites but does not mirror the source, so the
    // file must outlive it.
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
    // The former copy must be whole: emptying the target before the 4096 new bytes ran into the
    // limit of 16 would have destroyed it.
    QCOMPARE(readBytes(target + QStringLiteral("/gros.rtf")), QByteArray("copie d'avant"));
}

void TestFileHelpers::backUp_data()
{
    QTest::addColumn<QString>("inTheWay"); // a folder where the backup puts a file, or a file where it makes a folder
    QTest::addColumn<bool>("folderMade");
    QTest::addColumn<QStringList>("failed");
    QTest::newRow("backup folder made") << "" << true << QStringList{};
    QTest::newRow("a file in the way of the folder") << "SAUVE" << false << QStringList{".cache.rtf", "B.RTF", "a.rtf"};
    // The trailing slash tells the test to make a folder here. The mkpath call makes SAUVE on the
    // way, so folderMade stays true and just a.rtf, whose place is taken, fails.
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
    // A plain file made now shows which mode the umask gives; the new-file row is compared with
    // it, not with a fixed number.
    writeBytes(reference, "x");
    // This is mode 0640. Under the common umask 022 a new file gets 0644, so a write that ignored
    // the former mode would show.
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
    // Without a link in the row nothing exists at that path and isSymLink answers false. With one,
    // a rename over the link instead of its target would turn the answer false.
    QCOMPARE(QFileInfo(link).isSymLink(), throughLink);
    // Owner, group and others (the user's own bits only restate them).
    const auto modeOf = [](const QString &path) { return QFile::permissions(path) & QFile::Permissions(0x7077); };
    QCOMPARE(modeOf(file), former ? formerPermissions : modeOf(reference));
}

void TestFileHelpers::writeRefusesReadOnlyFile_data()
{
    QTest::addColumn<bool>("inBatch");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("alone") << false << false;
    QTest::newRow("alone, through a link") << false << true;
    QTest::newRow("batch") << true << false;
    QTest::newRow("batch, through a link") << true << true;
}

// A file the user may not write is refused, although its folder would let it be
// replaced; root is made to obey the file's mode as a user does.
void TestFileHelpers::writeRefusesReadOnlyFile()
{
    QFETCH(bool, inBatch);
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lettre.rtf"));
    const QString link = dir.filePath(QStringLiteral("lien.rtf"));
    writeBytes(file, "{\\rtf1 old}");
    // Mode 0444. The folder stays writable, so a rename over the file would succeed if the write
    // did not look at the file's mode first.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    if (throughLink)
        QVERIFY(QFile::link(file, link));
    const QString path = throughLink ? link : file;
    QString message;
    {
        const WithoutFileOverride asAUser;
        message = errorTextOf([&] { writeAs(inBatch, path, "{\\rtf1 new}"); });
    }
    // With a link the two names differ: the error carries the path the caller gave, its cause the
    // file the link leads to. The cause uses the QSaveFile translation context, so the expected
    // text follows the translation in force.
    QCOMPARE(message, FileWriteError(
                          path, QCoreApplication::translate("QSaveFile", "Existing file %1 is not writable").arg(file))
                          .message());
    QCOMPARE(readBytes(file), QByteArray("{\\rtf1 old}"));
    QCOMPARE(statOf(file).st_mode & 07777, mode_t(0444));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), throughLink ? 2 : 1);
}

void TestFileHelpers::writeKeepsOwnerAndGroup_data()
{
    QTest::addColumn<bool>("inBatch");
    QTest::newRow("alone") << false;
    QTest::newRow("batch") << true;
}

// The new file keeps the former one's owner, group and mode (set-group-id bit
// included), where the system lets this user give them: root may give a file to
// anyone, a user keeps the group when a member of it.
void TestFileHelpers::writeKeepsOwnerAndGroup()
{
    QFETCH(bool, inBatch);
    if (::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lettre.rtf"));
    writeBytes(file, "{\\rtf1 old}");
    QCOMPARE(::chown(QFile::encodeName(file).constData(), 4321, 4322), 0);
    // The mode is set after the owner because chown can clear the set-user-id and set-group-id
    // bits.
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), 02640), 0);
    writeAs(inBatch, file, "{\\rtf1 new}");
    QCOMPARE(readBytes(file), QByteArray("{\\rtf1 new}"));
    const struct stat after = statOf(file);
    QCOMPARE(after.st_uid, uid_t(4321));
    QCOMPARE(after.st_gid, gid_t(4322));
    QCOMPARE(after.st_mode & 07777, mode_t(02640));
}

void TestFileHelpers::hardLinksStayOneFile_data()
{
    QTest::addColumn<bool>("inBatch");
    QTest::newRow("alone") << false;
    QTest::newRow("batch") << true;
}

// A file of several names is written in place: every name shows the new content,
// and no note of the write stays behind.
void TestFileHelpers::hardLinksStayOneFile()
{
    QFETCH(bool, inBatch);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("notes")));
    WriteNote::setFolder(dir.filePath(QStringLiteral("notes")));
    const QString file = dir.filePath(QStringLiteral("lettre.rtf"));
    const QString other = dir.filePath(QStringLiteral("autre-nom.rtf"));
    // Longer than the new text on purpose: a write in place that did not cut the file would leave
    // the former tail after the new closing brace.
    writeBytes(file, "{\\rtf1 former, longer than the new}");
    QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(other).constData()), 0);
    // A replacement by rename would give lettre.rtf another inode and leave autre-nom.rtf with the
    // former text. The same inode and a link count of 2 afterwards rule that out.
    const ino_t inode = statOf(file).st_ino;
    writeAs(inBatch, file, "{\\rtf1 new}");
    // The note folder is a static setting that outlives the test, so it is reset before the checks
    // on the result, which may return early.
    WriteNote::setFolder(QString());
    QCOMPARE(readBytes(file), QByteArray("{\\rtf1 new}"));
    QCOMPARE(readBytes(other), QByteArray("{\\rtf1 new}"));
    QCOMPARE(statOf(file).st_ino, inode);
    QCOMPARE(statOf(file).st_nlink, nlink_t(2));
    // Hidden entries must count, since the names of notes begin with a dot, as in
    // writeInPlaceCutShort.
    QVERIFY(
        QDir(dir.filePath(QStringLiteral("notes"))).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestFileHelpers::writeInPlaceCutShort_data()
{
    // The former text is 50 bytes, the new one 22. The rows model a write that lays the new bytes
    // over the start and then cuts the tail, so a kill in between leaves a mixture still 50 bytes
    // long.
    const QByteArray former("{\\rtf1 the former letter, longer than the new one}");
    const QByteArray written("{\\rtf1 the new letter}");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QByteArray>("expected");
    // Twelve new bytes over the former text give "{\rtf1 the normer letter, longer than the new
    // one}": the n of new is down, the rest is former. The write passes through this state, so it
    // gets finished.
    QTest::newRow("cut after a few bytes") << written.left(12) + former.mid(12) << written;
    QTest::newRow("cut before the tail was cut") << written + former.mid(written.size()) << written;
    QTest::newRow("not begun") << former << former;
    QTest::newRow("finished") << written << written;
    // These 13 bytes are neither the former text nor new bytes laid over it, so the note no longer
    // applies and the file is left as found.
    QTest::newRow("changed by another program since") << QByteArray("{\\rtf1 autre}") << QByteArray("{\\rtf1 autre}");
}

// A write in place cut short by a killed program: the next start finishes it from
// the note that kept its bytes, and leaves a file the write did not leave half-done.
void TestFileHelpers::writeInPlaceCutShort()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, expected);
    const QByteArray former("{\\rtf1 the former letter, longer than the new one}");
    const QByteArray written("{\\rtf1 the new letter}");
    QTemporaryDir dir;
    const QString notes = dir.filePath(QStringLiteral("notes"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("notes")));
    const QString file = dir.filePath(QStringLiteral("lettre.rtf"));
    writeBytes(file, onDisk);
    const QByteArray path = file.toUtf8().toPercentEncoding();
    // The note holds a fixed first line, the path, the two sizes (50 and 22 here), then both texts
    // with nothing between them; the first size tells where the former text ends. Percent-encoding
    // keeps the path on one line. The file name carries an ended process's number, so its writer
    // is no longer running.
    writeBytes(QDir(notes).filePath(QStringLiteral(".tolvan_RTF-en-place-%1-1").arg(endedProcess())),
               "tolvan_RTF en place 1\n" + path + '\n' + QByteArray::number(former.size()) + '\n'
                   + QByteArray::number(written.size()) + '\n' + former + written);
    // A note cut short while it was kept: its write never began.
    writeBytes(QDir(notes).filePath(QStringLiteral(".tolvan_RTF-en-place-%1-2").arg(endedProcess())),
               "tolvan_RTF en place 1\n" + path + "\n40\n40\n" + former.left(10));

    // The folder is set first because removeLeftovers works on it. The second note announces 40
    // and 40 bytes but holds 10, so its length tells it from a complete one; it must be removed
    // without affecting the letter.
    WriteNote::setFolder(notes);
    WriteNote::removeLeftovers();
    WriteNote::setFolder(QString());

    QCOMPARE(readBytes(file), expected);
    QVERIFY(QDir(notes).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// A link planted in the backup folder is replaced by the copy, never written
// through; each copy keeps its source's mode, and a later backup replaces a copy
// that mode leaves read-only.
void TestFileHelpers::backupNeverWritesThroughALink()
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Modeles"));
    fillTemplates(source);
    // Mode 0440 has no write bit, so an ordinary user could not update the copy by opening it for
    // writing; it must be replaced.
    QVERIFY(QFile::setPermissions(source + QStringLiteral("/B.RTF"), QFile::ReadOwner | QFile::ReadGroup));
    const QString outside = dir.filePath(QStringLiteral("ailleurs.rtf"));
    writeBytes(outside, "hors du dossier");
    QVERIFY(QDir().mkpath(backupFolderFor(source)));
    QVERIFY(QFile::link(outside, backupFolderFor(source) + QStringLiteral("/a.rtf")));
    // The first round meets the planted link under a.rtf, the second the copies made by the first,
    // with B.RTF at mode 0440.
    for (int backup = 0; backup < 2; ++backup) {
        const BackupOutcome outcome = backUpFolder(source, QStringLiteral("*.rtf"));
        QVERIFY(outcome.failed.isEmpty());
        QCOMPARE(readBytes(outside), QByteArray("hors du dossier"));
        QVERIFY(!QFileInfo(outcome.folder + QStringLiteral("/a.rtf")).isSymLink());
        QCOMPARE(readBytes(outcome.folder + QStringLiteral("/a.rtf")), QByteArray("a.rtf"));
        QCOMPARE(statOf(outcome.folder + QStringLiteral("/B.RTF")).st_mode & 0777, mode_t(0440));
        QCOMPARE(statOf(outcome.folder + QStringLiteral("/a.rtf")).st_mode & 0777,
                 statOf(source + QStringLiteral("/a.rtf")).st_mode & 0777);
    }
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
    // In case 1 the path runs through lettre.rtf, a plain file, so there is no folder to write in;
    // case 2 passes a null string.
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
    // Built with an empty cause, the expected text is the part that names the file. The message
    // must begin with it and go on, so an error without a cause fails too.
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
    // On a freedesktop system the home trash is the Trash folder below XDG_DATA_HOME. Setting it
    // before the first recycle sends the letter into the temporary folder, not into the trash of
    // whoever runs the test.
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

// The generated main has a QCoreApplication and needs no display. The moc include after it is
// required because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestFileHelpers)
#include "test_zt32_file.moc"

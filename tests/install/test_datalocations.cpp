// Where settings, lists, templates and documents live: portable beside the
// executable, or installed with the user's configuration and documents folders.
#include "TestFiles.h"
#include "errors/AppError.h"
#include "settings/DataLocations.h"
#include "settings/zt32_ini.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

// Qt Test calls init() and cleanup() around each test function and each data row, so folders,
// permissions and settings made by one cannot reach the next.
class TestDataLocations : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void modeAndPaths_data();
    void modeAndPaths();
    void firstStartCopiesTheSampleLetters();
    void laterStartsCopyNothing();
    void defaultFolderWhenTheUserFolderIsGone();
    void portableStartPreparesNothing();

private:
    // Usable only between init() and cleanup(), while m_dir points to a live folder.
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // An installed tree under root/usr with two sample letters; returns the executable.
    QString makeInstalledTree() const;

    // A pointer because one test object serves all the tests, and each of them needs a new folder.
    QTemporaryDir *m_dir = nullptr;
};

void TestDataLocations::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    // The user's folders, fresh for each test; never the real home.
    qputenv("HOME", path(QStringLiteral("home")).toLocal8Bit());
    // Set as well as HOME, because a value inherited from the session would take precedence over
    // HOME/.config.
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("home/.config")).toLocal8Bit());
    // Only the home folder is made. Its .config and Documents are left out on purpose, since some
    // tests check whether the program creates them.
    QVERIFY(QDir().mkpath(path(QStringLiteral("home"))));
}

void TestDataLocations::cleanup()
{
    // The executable path outlives the test, so it is cleared before the folder it points into is
    // deleted from the disk.
    INI_SetExecutablePath({});
    delete m_dir;
}

QString TestDataLocations::makeInstalledTree() const
{
    const QString bin = path(QStringLiteral("root/usr/bin/"));
    // TOLVAN_DATA_FROM_BIN leads from the bin folder to the data folder; cleanPath resolves the
    // steps up and leaves no slash at the end, so one is added for the names below.
    const QString data = QDir::cleanPath(bin + QStringLiteral(TOLVAN_DATA_FROM_BIN)) + QLatin1Char('/');
    QDir().mkpath(bin);
    QDir().mkpath(data + QStringLiteral("samples"));
    writeBytes(data + QStringLiteral("samples/lettre.rtf"), "{\\rtf1 lettre}");
    writeBytes(data + QStringLiteral("samples/attestation.rtf"), "{\\rtf1 attestation}");
    // Only the path is returned: no file is created under that name.
    return bin + QStringLiteral("tolvan_RTF");
}

void TestDataLocations::modeAndPaths_data()
{
    QTest::addColumn<QString>("layout"); // build, copied-read-only, installed, installed-with-settings
    QTest::addColumn<bool>("installed");
    QTest::newRow("build folder: beside the executable") << "build" << false;
    QTest::newRow("read-only folder copied by hand: user's folders") << "copied-read-only" << true;
    // Being able to write beside the executable is not enough to make an installed tree portable;
    // the settings file in the next row is.
    QTest::newRow("installed tree, writable for its owner: user's folders") << "installed" << true;
    QTest::newRow("installed tree holding a settings file: beside the executable")
        << "installed-with-settings" << false;
}

void TestDataLocations::modeAndPaths()
{
    QFETCH(QString, layout);
    QFETCH(bool, installed);
    QString executable;
    if (layout.startsWith(QLatin1String("installed"))) {
        executable = makeInstalledTree();
        // The settings file is named after the executable and lies beside it, as
        // root/usr/bin/tolvan_RTF.INI.
        if (layout == QLatin1String("installed-with-settings"))
            writeBytes(executable + QStringLiteral(".INI"), "[OPTIONS]\r\n");
    } else {
        executable = path(QStringLiteral("outils/tolvan_RTF"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("outils"))));
        if (layout == QLatin1String("copied-read-only")) {
            // Root can write whatever the modes say, so this layout cannot be made; only this row
            // is skipped.
            if (geteuid() == 0)
                QSKIP("every folder is writable for root");
            // Without the write bits the folder counts as read-only; the execute bits still let
            // paths inside it be reached.
            QVERIFY(QFile::setPermissions(path(QStringLiteral("outils")),
                                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser));
        }
    }
    // Has to come before the queries below, whose answers all start from this path.
    INI_SetExecutablePath(executable);
    const QString programFolder = QFileInfo(executable).path() + QLatin1Char('/');
    const QString configFolder = path(QStringLiteral("home/.config/tolvan_RTF/"));

    QCOMPARE(storageMode() == StorageMode::Installed, installed);
    QCOMPARE(settingsFolder(), installed ? configFolder : programFolder);
    QCOMPARE(INI_FileName(), (installed ? configFolder : programFolder) + QStringLiteral("tolvan_RTF.INI"));
    QCOMPARE(listFilePath(u"REMPLACE_CODE.TXT"),
             (installed ? configFolder : programFolder) + QStringLiteral("REMPLACE_CODE.TXT"));
    // When installed, the default depends on which of the user's folders exist, which
    // defaultFolderWhenTheUserFolderIsGone() covers.
    if (!installed)
        QCOMPARE(defaultTemplateFolder(), programFolder);
    if (layout == QLatin1String("installed"))
        QCOMPARE(programDocumentPath(QStringLiteral("README.md")),
                 path(QStringLiteral("root/usr/share/tolvan_RTF/README.md")));
    if (layout == QLatin1String("build"))
        QCOMPARE(programDocumentPath(QStringLiteral("README.md")), programFolder + QStringLiteral("README.md"));
}

void TestDataLocations::firstStartCopiesTheSampleLetters()
{
    INI_SetExecutablePath(makeInstalledTree());
    const QString letters = path(QStringLiteral("home/Documents/Tolvan-RTF/"));
    // A letter of the user's that has a sample's name stays as it is.
    QVERIFY(QDir().mkpath(letters));
    // Written before the folders are prepared, so that the copy of the samples meets a name
    // already taken.
    writeBytes(letters + QStringLiteral("lettre.rtf"), "{\\rtf1 ma lettre}");

    prepareUserFolders();

    QCOMPARE(userTemplateFolder(), letters);
    QCOMPARE(defaultTemplateFolder(), letters);
    QVERIFY(QFileInfo(path(QStringLiteral("home/.config/tolvan_RTF"))).isDir());
    QCOMPARE(readBytes(letters + QStringLiteral("attestation.rtf")), QByteArray("{\\rtf1 attestation}"));
    QCOMPARE(readBytes(letters + QStringLiteral("lettre.rtf")), QByteArray("{\\rtf1 ma lettre}"));
    // The copies are the user's to edit.
    QVERIFY(QFileInfo(letters + QStringLiteral("attestation.rtf")).isWritable());
}

void TestDataLocations::laterStartsCopyNothing()
{
    INI_SetExecutablePath(makeInstalledTree());
    QVERIFY(QDir().mkpath(settingsFolder()));
    // The settings file is what marks a later start: with it in place no samples are copied, even
    // though the letters folder does not exist.
    writeBytes(INI_FileName(), "[OPTIONS]\r\n");

    prepareUserFolders();

    QVERIFY(!QFileInfo::exists(path(QStringLiteral("home/Documents/Tolvan-RTF"))));
}

void TestDataLocations::defaultFolderWhenTheUserFolderIsGone()
{
    INI_SetExecutablePath(makeInstalledTree());
    // With neither the letters folder nor Documents present, the home folder is the fallback. Once
    // Documents exists the same call gives that instead, so the answer follows the disk and is not
    // kept from the first call.
    QCOMPARE(defaultTemplateFolder(), path(QStringLiteral("home/")));
    QVERIFY(QDir().mkpath(path(QStringLiteral("home/Documents"))));
    QCOMPARE(defaultTemplateFolder(), path(QStringLiteral("home/Documents/")));
}

void TestDataLocations::portableStartPreparesNothing()
{
    // A plain writable folder makes the start portable, so nothing may appear under the user's
    // home.
    QVERIFY(QDir().mkpath(path(QStringLiteral("outils"))));
    INI_SetExecutablePath(path(QStringLiteral("outils/tolvan_RTF")));
    prepareUserFolders();
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("home/.config"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("home/Documents"))));
}

QTEST_GUILESS_MAIN(TestDataLocations)
#include "test_datalocations.moc"

// The command line: options from the table, one folder or file, and what a path opens.
#include "ErrorText.h"
#include "TestFiles.h"
#include "messages/Messages.h"
#include "settings/CommandLine.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program's switches and an option with a value, as later commands will add them.
const QList<CommandLineOption> &withValuedOption()
{
    static const QList<CommandLineOption> options = [] {
        QList<CommandLineOption> all = commandLineOptions();
        all.append({QStringLiteral("run"), QChar(), QStringLiteral("<liste>"), QStringLiteral("Applique une liste")});
        return all;
    }();
    return options;
}

QString errorOf(const QStringList &arguments)
{
    return errorTextOf([&] { parseCommandLine(arguments, withValuedOption()); });
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void helpListsEveryOption();
    void startTargets();
};

void TestCommandLine::parses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("options"); // name=value
    QTest::addColumn<QString>("path");
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QString();
    QTest::newRow("a folder") << QStringList{"/home/a/Mod\u00e8les"} << QStringList{} << "/home/a/Mod\u00e8les";
    QTest::newRow("--help") << QStringList{"--help"} << QStringList{"help="} << QString();
    QTest::newRow("-h") << QStringList{"-h"} << QStringList{"help="} << QString();
    QTest::newRow("--version and a file") << QStringList{"--version", "a.rtf"} << QStringList{"version="} << "a.rtf";
    QTest::newRow("-v") << QStringList{"-v"} << QStringList{"version="} << QString();
    QTest::newRow("value after =") << QStringList{"--run=liste.txt", "d"} << QStringList{"run=liste.txt"} << "d";
    QTest::newRow("value as the next argument")
        << QStringList{"--run", "-x.txt"} << QStringList{"run=-x.txt"} << QString();
    QTest::newRow("-- ends the options") << QStringList{"--", "--help"} << QStringList{} << "--help";
    QTest::newRow("a lone dash is a path") << QStringList{"-"} << QStringList{} << "-";
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, options);
    QFETCH(QString, path);
    const CommandLine line = parseCommandLine(arguments, withValuedOption());
    QStringList given;
    for (auto it = line.options.cbegin(); it != line.options.cend(); ++it)
        given.append(it.key() + QLatin1Char('=') + it.value());
    QCOMPARE(given, options);
    QCOMPARE(line.path, path);
}

void TestCommandLine::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown option") << QStringList{"--nimporte"} << Messages::unknownOption("--nimporte");
    QTest::newRow("unknown letter") << QStringList{"-x"} << Messages::unknownOption("-x");
    QTest::newRow("letters joined") << QStringList{"-hv"} << Messages::unknownOption("-hv");
    QTest::newRow("switch given a value") << QStringList{"--help=oui"} << Messages::optionTakesNoValue("--help");
    QTest::newRow("value missing") << QStringList{"--run"} << Messages::optionNeedsValue("--run", "<liste>");
    QTest::newRow("two paths") << QStringList{"a", "b"} << Messages::onePathOnly("b");
}

void TestCommandLine::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QCOMPARE(errorOf(arguments), message);
}

void TestCommandLine::helpListsEveryOption()
{
    const QString help = commandLineHelp(QStringLiteral("tolvan_RTF"), withValuedOption());
    QVERIFY(help.startsWith(QStringLiteral("Utilisation : tolvan_RTF [options] [dossier | fichier RTF]\n")));
    QVERIFY(help.contains(QStringLiteral("  -h, --help         Affiche cette aide\n")));
    QVERIFY(help.contains(QStringLiteral("  -v, --version      Affiche la version du programme\n")));
    QVERIFY(help.contains(QStringLiteral("      --run <liste>  Applique une liste\n")));
}

void TestCommandLine::startTargets()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mod\u00e8les")));
    const QString folder = dir.filePath(QStringLiteral("mod\u00e8les"));
    writeBytes(folder + QStringLiteral("/Lettre.RTF"), "{\\rtf1 x}");

    StartTarget target = startTargetFor(folder + QLatin1Char('/'));
    QCOMPARE(target.folder, folder);
    QVERIFY(target.fileName.isEmpty());

    QDir::setCurrent(folder);
    target = startTargetFor(QStringLiteral("Lettre.RTF"));
    QCOMPARE(target.folder, folder);
    QCOMPARE(target.fileName, QStringLiteral("Lettre.RTF"));

    QCOMPARE(errorTextOf([&] { startTargetFor(folder + QStringLiteral("/absente.rtf")); }),
             Messages::noFolderNorFile(folder + QStringLiteral("/absente.rtf")));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"

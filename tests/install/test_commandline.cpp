// The command line: options from the table, one folder or file, and what a path opens.
#include "ErrorText.h"
#include "TestFiles.h"
#include "commandline/CommandLine.h"
#include "messages/Messages.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The program's options and an option with a value of the test's own.
const QList<CommandLineOption> &withValuedOption()
{
    // Built once, on the first call, and kept until the program ends, so the reference returned
    // stays valid for each caller.
    static const QList<CommandLineOption> options = [] {
        QList<CommandLineOption> all = commandLineOptions();
        // The null QChar gives this option no short letter. The label "<liste>" comes back in the
        // message for a missing value and in the help.
        all.append({QStringLiteral("essai"), QChar(), QStringLiteral("<liste>"), QStringLiteral("Applique une liste")});
        return all;
    }();
    return options;
}

// Parses for the error alone: the parsed line is dropped and the message is what the refusal rows
// compare.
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
    // An option without a value is expected as its name and a bare "=". The short forms -h and -v
    // are expected under the long names, so the code that reads the options needs to know one
    // spelling only.
    QTest::newRow("--help") << QStringList{"--help"} << QStringList{"help="} << QString();
    QTest::newRow("-h") << QStringList{"-h"} << QStringList{"help="} << QString();
    QTest::newRow("--version and a file") << QStringList{"--version", "a.rtf"} << QStringList{"version="} << "a.rtf";
    QTest::newRow("-v") << QStringList{"-v"} << QStringList{"version="} << QString();
    QTest::newRow("value after =") << QStringList{"--essai=liste.txt", "d"} << QStringList{"essai=liste.txt"} << "d";
    // A required value is the next argument whatever it looks like, so "-x.txt" is taken as the
    // value and not refused as an unknown option.
    QTest::newRow("value as the next argument")
        << QStringList{"--essai", "-x.txt"} << QStringList{"essai=-x.txt"} << QString();
    QTest::newRow("-- ends the options") << QStringList{"--", "--help"} << QStringList{} << "--help";
    QTest::newRow("optional value left out") << QStringList{"--undo"} << QStringList{"undo="} << QString();
    // The "3" goes to the option and not to the path, which stays empty.
    QTest::newRow("optional value given") << QStringList{"--undo", "3"} << QStringList{"undo=3"} << QString();
    QTest::newRow("optional value after =") << QStringList{"--undo=2"} << QStringList{"undo=2"} << QString();
    // Unlike a required value, an optional one is not taken from an argument that is itself an
    // option. The expected list is in name order, history before undo, not in the order typed.
    QTest::newRow("an option after an optional value left out")
        << QStringList{"--undo", "--history"} << QStringList{"history=", "undo="} << QString();
    QTest::newRow("a lone dash is a path") << QStringList{"-"} << QStringList{} << "-";
}

void TestCommandLine::parses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, options);
    QFETCH(QString, path);
    const CommandLine line = parseCommandLine(arguments, withValuedOption());
    QStringList given;
    // Flattens the options to name=value in the container's own order, so the expected lists have
    // to be written in that order.
    for (auto it = line.options.cbegin(); it != line.options.cend(); ++it)
        given.append(it.key() + QLatin1Char('=') + it.value());
    QCOMPARE(given, options);
    QCOMPARE(line.path, path);
}

void TestCommandLine::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // The expected texts come from the same Messages functions as the program's, so rewording a
    // message does not break these rows; they check which message is chosen and what it names.
    QTest::newRow("unknown option") << QStringList{"--nimporte"} << Messages::unknownOption("--nimporte");
    QTest::newRow("unknown letter") << QStringList{"-x"} << Messages::unknownOption("-x");
    // Short letters cannot be grouped: "-hv" is refused whole, not read as -h and -v.
    QTest::newRow("letters joined") << QStringList{"-hv"} << Messages::unknownOption("-hv");
    QTest::newRow("switch given a value") << QStringList{"--help=oui"} << Messages::optionTakesNoValue("--help");
    QTest::newRow("value missing") << QStringList{"--essai"} << Messages::optionNeedsValue("--essai", "<liste>");
    // The message names the second path, the one that is too many.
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
    // One line per option, the descriptions in one column.
    const auto line = [](const QString &head, const QString &description) {
        // The head is escaped because "[N]" and "code|text" would otherwise be read as a character
        // class and an alternative. " +" accepts any padding, and the line breaks at both ends
        // make sure that the line holds nothing else.
        return QRegularExpression(QStringLiteral("\n  ") + QRegularExpression::escape(head) + QStringLiteral(" +")
                                  + QRegularExpression::escape(description) + QStringLiteral("\n"));
    };
    QVERIFY(help.contains(line(QStringLiteral("-h, --help"), QStringLiteral("Affiche cette aide"))));
    QVERIFY(help.contains(line(QStringLiteral("-v, --version"), QStringLiteral("Affiche la version du programme"))));
    // Four spaces stand where "-h, " would be, so that long names line up whether or not an option
    // has a letter.
    QVERIFY(help.contains(line(QStringLiteral("    --essai <liste>"), QStringLiteral("Applique une liste"))));
    QVERIFY(help.contains(line(QStringLiteral("    --run code|text"), Messages::RunOptionHelp)));
    QVERIFY(help.contains(line(QStringLiteral("    --undo [N]"), Messages::UndoOptionHelp)));
    QVERIFY(help.contains(line(QStringLiteral("    --history"), Messages::HistoryOptionHelp)));
    // The distance from the line break before the description to the description itself: in "\nab"
    // the b would be at column 2. The checks above have already shown that both texts are present,
    // so indexOf cannot give -1 here.
    const qsizetype column = help.indexOf(QStringLiteral("Affiche cette aide"))
                             - help.lastIndexOf(u'\n', help.indexOf(QStringLiteral("Affiche cette aide")));
    const qsizetype undoColumn =
        help.indexOf(Messages::UndoOptionHelp) - help.lastIndexOf(u'\n', help.indexOf(Messages::UndoOptionHelp));
    // The two heads differ in length, so equal columns show that the padding makes up the
    // difference.
    QCOMPARE(undoColumn, column);
}

void TestCommandLine::startTargets()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("mod\u00e8les")));
    const QString folder = dir.filePath(QStringLiteral("mod\u00e8les"));
    writeBytes(folder + QStringLiteral("/Lettre.RTF"), "{\\rtf1 x}");

    // The slash at the end is dropped from the folder, and a folder target has no file name.
    StartTarget target = startTargetFor(folder + QLatin1Char('/'));
    QCOMPARE(target.folder, folder);
    QVERIFY(target.fileName.isEmpty());

    // A bare file name is resolved against the working directory; the target still has to hold the
    // full folder path.
    QDir::setCurrent(folder);
    target = startTargetFor(QStringLiteral("Lettre.RTF"));
    QCOMPARE(target.folder, folder);
    QCOMPARE(target.fileName, QStringLiteral("Lettre.RTF"));

    // The path exists neither as a folder nor as a file, and the message repeats it as it was
    // given.
    QCOMPARE(errorTextOf([&] { startTargetFor(folder + QStringLiteral("/absente.rtf")); }),
             Messages::noFolderNorFile(folder + QStringLiteral("/absente.rtf")));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"

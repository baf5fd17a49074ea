/*
 * Start-up steps shared by the runs with and without a window: reading the arguments, answering
 * --help and --version on standard output, and switching Qt to French. argumentsOf and
 * answerHelpOrVersion need no application object, so they can run before Qt starts.
 */
#include "Startup.h"

#include "commandline/CommandLine.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace {

const QString ProgramName = QStringLiteral("tolvan_RTF");

void print(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

bool installFrenchTranslations(QCoreApplication &app)
{
    const QLocale french(QLocale::French, QLocale::France);
    // Dates, numbers and sizes of the folder browser follow the interface's language.
    QLocale::setDefault(french);
    auto *translator = new QTranslator(&app);
    if (!translator->load(french, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The translator already belongs to the application; deleting it here keeps a useless one
        // from staying until exit.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<int> answerHelpOrVersion(const CommandLine &line)
{
    // Help wins when both options are given.
    if (line.isSet(QStringLiteral("help"))) {
        print(commandLineHelp(ProgramName));
        return 0;
    }
    if (line.isSet(QStringLiteral("version"))) {
        print(ProgramName + QStringLiteral(" " TOLVAN_VERSION "\n"));
        return 0;
    }
    return std::nullopt;
}

/*
 * Turns the program's arguments into one path and a table of option values, builds the help text,
 * and resolves the path to a starting folder with an optional file. Parser and help both take the
 * option list as a parameter, so an entry added to it is accepted and listed without other changes
 * here. The parser checks only the form of the arguments; whether the path exists is settled in
 * startTargetFor(). Either one reports bad input by throwing AppError.
 */
#include "settings/CommandLine.h"

#include "errors/AppError.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

const QList<CommandLineOption> &commandLineOptions()
{
    // The empty third field is the value's name: it makes parseCommandLine() refuse "--help=x".
    static const QList<CommandLineOption> options{
        {QStringLiteral("help"), QLatin1Char('h'), {}, QStringLiteral("Affiche cette aide")},
        {QStringLiteral("version"), QLatin1Char('v'), {}, QStringLiteral("Affiche la version du programme")},
    };
    return options;
}

namespace {

const CommandLineOption *findOption(QStringView argument, const QList<CommandLineOption> &options)
{
    const auto found = std::find_if(options.begin(), options.end(), [argument](const CommandLineOption &option) {
        if (argument.startsWith(QLatin1String("--")))
            return argument.mid(2) == option.name;
        // Exactly two characters are required, so "-h" matches but grouped letters such as "-hv"
        // do not.
        return !option.letter.isNull() && argument.size() == 2 && argument.at(1) == option.letter;
    });
    return found == options.end() ? nullptr : &*found;
}

QString spelled(const CommandLineOption &option)
{
    return QStringLiteral("--") + option.name;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments, const QList<CommandLineOption> &options)
{
    CommandLine line;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A lone "-" is too short to be an option and is taken as the path, as is whatever follows
        // "--".
        const bool isOption = !optionsEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'));
        if (isOption && argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (!isOption) {
            if (!line.path.isEmpty())
                throw AppError(Messages::onePathOnly(argument));
            line.path = argument;
            continue;
        }
        // Only the first "=" splits, so "--name=a=b" gives the value "a=b".
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QStringView name = equals < 0 ? QStringView(argument) : QStringView(argument).left(equals);
        const CommandLineOption *option = findOption(name, options);
        if (!option)
            throw AppError(Messages::unknownOption(name.toString()));
        QString value;
        if (option->valueName.isEmpty()) {
            if (equals >= 0)
                throw AppError(Messages::optionTakesNoValue(spelled(*option)));
        } else if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken as it stands, even one starting with a dash; advancing i
            // keeps the loop from reading it again.
            value = arguments.at(++i);
        } else {
            throw AppError(Messages::optionNeedsValue(spelled(*option), option->valueName));
        }
        // Stored under the long name, so "-h" and "--help" give the same key; without a value, the
        // key alone tells that the option was given.
        line.options.insert(option->name, value);
    }
    return line;
}

QString commandLineHelp(const QString &programName, const QList<CommandLineOption> &options)
{
    QStringList heads;
    for (const CommandLineOption &option : options) {
        // Four spaces stand in for "-h, ", so the long names line up.
        QString head = option.letter.isNull() ? QStringLiteral("    ") : QStringLiteral("-%1, ").arg(option.letter);
        head += spelled(option);
        if (!option.valueName.isEmpty())
            head += QLatin1Char(' ') + option.valueName;
        heads.append(head);
    }
    qsizetype width = 0;
    for (const QString &head : heads)
        width = std::max(width, head.size());

    QString text = QStringLiteral("Utilisation : %1 [options] [dossier | fichier RTF]\n\n"
                                  "Ouvre le dossier de mod\u00e8les donn\u00e9, ou le dossier d'un fichier RTF en "
                                  "s\u00e9lectionnant ce fichier.\n\nOptions :\n")
                       .arg(programName);
    for (qsizetype i = 0; i < heads.size(); ++i)
        text += QStringLiteral("  %1  %2\n").arg(heads.at(i).leftJustified(width), options.at(i).description);
    return text;
}

StartTarget startTargetFor(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return {QDir::cleanPath(info.absoluteFilePath()), {}};
    if (info.isFile())
        return {QDir::cleanPath(info.absolutePath()), info.fileName()};
    throw AppError(Messages::noFolderNorFile(QDir::toNativeSeparators(path)));
}

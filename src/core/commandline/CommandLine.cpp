/*
 * Keeps the program's options in one table that serves both to parse the arguments and to list the
 * options in the help. parseCommandLine sorts the arguments into options, stored under their long
 * names, and at most one path, and throws AppError at the first mistake; it does not judge which
 * options go together. startTargetFor turns a path into the folder to open and, for a file, its
 * name.
 */
#include "commandline/CommandLine.h"

#include "errors/AppError.h"
#include "kinds/ListKinds.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

QStringList listKindNames()
{
    QStringList names;
    for (const ListKind *kind : listKinds())
        names.append(kind->name);
    return names;
}

const QList<CommandLineOption> &commandLineOptions()
{
    // Built on the first call, so the list kinds are not needed before then. An empty value name
    // marks a plain switch, and the last field, set for undo alone, makes the value optional. The
    // help shows the options in this order.
    static const QList<CommandLineOption> options{
        {QStringLiteral("help"), QLatin1Char('h'), {}, QStringLiteral("Affiche cette aide")},
        {QStringLiteral("version"), QLatin1Char('v'), {}, QStringLiteral("Affiche la version du programme")},
        {QStringLiteral("run"), QChar(), listKindNames().join(u'|'), Messages::RunOptionHelp},
        {QStringLiteral("folder"), QChar(), QStringLiteral("<dossier>"), Messages::FolderOptionHelp},
        {QStringLiteral("mask"), QChar(), QStringLiteral("<filtre>"), Messages::MaskOptionHelp},
        {QStringLiteral("list"), QChar(), QStringLiteral("<fichier>"), Messages::ListOptionHelp},
        {QStringLiteral("preview"), QChar(), {}, Messages::PreviewOptionHelp},
        {QStringLiteral("backup"), QChar(), {}, Messages::BackupOptionHelp},
        {QStringLiteral("undo"), QChar(), QStringLiteral("N"), Messages::UndoOptionHelp, true},
        {QStringLiteral("history"), QChar(), {}, Messages::HistoryOptionHelp},
    };
    return options;
}

namespace {

// Long names must match in full, and a single dash takes exactly one letter: -h is found, -help is
// not. The pointer goes into options, so it is valid only as long as that list.
const CommandLineOption *findOption(QStringView argument, const QList<CommandLineOption> &options)
{
    const auto found = std::find_if(options.begin(), options.end(), [argument](const CommandLineOption &option) {
        if (argument.startsWith(QLatin1String("--")))
            return argument.mid(2) == option.name;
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
        // A lone - is too short to be an option and is taken as a path; after -- so is anything
        // that starts with a dash.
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
        // Cuts at the first = only, so a value may hold others: --mask=a=b gives a=b.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        const QStringView name = equals < 0 ? QStringView(argument) : QStringView(argument).left(equals);
        const CommandLineOption *option = findOption(name, options);
        if (!option)
            throw AppError(Messages::unknownOption(name.toString()));
        QString value;
        // Even --preview= is refused, although nothing follows the sign.
        if (option->valueName.isEmpty()) {
            if (equals >= 0)
                throw AppError(Messages::optionTakesNoValue(spelled(*option)));
        } else if (equals >= 0) {
            value = argument.mid(equals + 1);
        } else if (option->valueOptional) {
            // An optional value is taken only if it does not look like an option: --undo 3
            // consumes the 3, while --undo --history leaves --history for the next turn of the
            // loop.
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1Char('-')))
                value = arguments.at(++i);
        } else if (i + 1 < arguments.size()) {
            // A required value is taken as it comes, even with a leading dash: after --mask, the
            // argument --backup becomes the mask. The error below is thus reached only when the
            // option is the last argument.
            value = arguments.at(++i);
        } else {
            throw AppError(Messages::optionNeedsValue(spelled(*option), option->valueName));
        }
        // -h and --help both end up under "help", so callers ask for the long name only.
        line.options.insert(option->name, value);
    }
    return line;
}

QString commandLineHelp(const QString &programName, const QList<CommandLineOption> &options)
{
    QStringList heads;
    for (const CommandLineOption &option : options) {
        // Four spaces are as wide as "-h, ", which keeps the long names in one column.
        QString head = option.letter.isNull() ? QStringLiteral("    ") : QStringLiteral("-%1, ").arg(option.letter);
        head += spelled(option);
        if (option.valueOptional)
            head += QStringLiteral(" [%1]").arg(option.valueName);
        else if (!option.valueName.isEmpty())
            head += QLatin1Char(' ') + option.valueName;
        heads.append(head);
    }
    // The widest head sets the column where the descriptions begin, so the heads must all be built
    // before the first line is written.
    qsizetype width = 0;
    for (const QString &head : heads)
        width = std::max(width, head.size());

    QString text = QStringLiteral("Utilisation : %1 [options] [dossier | fichier RTF]\n"
                                  "              %1 --run %2 --folder <dossier> [--mask <filtre>] "
                                  "[--list <fichier>] [--preview] [--backup]\n"
                                  "              %1 --undo [N]\n"
                                  "              %1 --history\n\n"
                                  "Ouvre le dossier de mod\u00e8les donn\u00e9, ou le dossier d'un fichier RTF en "
                                  "s\u00e9lectionnant ce fichier.\n\n"
                                  "Avec --run, applique sans fen\u00eatre une liste \u00e0 tous les fichiers du "
                                  "dossier, comme le bouton \"tous les fichiers\" de l'onglet, et \u00e9crit une "
                                  "ligne par fichier \u00e9crit puis le total. Chaque fichier est gard\u00e9 dans le "
                                  "journal d'annulation avant d'\u00eatre \u00e9crit : --undo reprend la "
                                  "derni\u00e8re ex\u00e9cution, --undo N celle de num\u00e9ro N dans "
                                  "--history.\n"
                                  "Code de sortie : 0 r\u00e9ussi, 1 arr\u00eat\u00e9 sur une erreur (les fichiers "
                                  "\u00e9crits avant restent \u00e9crits), 2 ligne de commande incorrecte.\n\n"
                                  "Options :\n")
                       .arg(programName, listKindNames().join(u'|'));
    // heads has one entry per option in the same order, so one index serves both lists.
    for (qsizetype i = 0; i < heads.size(); ++i)
        text += QStringLiteral("  %1  %2\n").arg(heads.at(i).leftJustified(width), options.at(i).description);
    return text;
}

// An empty file name in the result means that a folder was given. For a file, /a/b/../c.rtf gives
// the folder /a and the name c.rtf; a path that is neither throws.
StartTarget startTargetFor(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return {QDir::cleanPath(info.absoluteFilePath()), {}};
    if (info.isFile())
        return {QDir::cleanPath(info.absolutePath()), info.fileName()};
    throw AppError(Messages::noFolderNorFile(QDir::toNativeSeparators(path)));
}

#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The program's command line: the options of one table, and at most one folder or
// file to open. An option is given as "--name", "--name=value" or "--name value",
// or by its one-letter name after "-"; "--" ends the options. A new option joins
// the table in CommandLine.cpp and shows in the help text by itself.
struct CommandLineOption
{
    QString name;        // long name, given after "--"
    QChar letter;        // one-letter name, given after "-"; none when null
    QString valueName;   // empty for a switch; otherwise the option takes one value
    QString description; // its line of the help text
    // The value may be left out ("--undo" or "--undo 3"): it is then the next argument
    // unless that one is an option, and empty without one.
    bool valueOptional = false;
};

struct CommandLine
{
    QMap<QString, QString> options; // by long name; a switch has an empty value
    QString path;                   // the folder or file given, or empty

    bool isSet(const QString &name) const { return options.contains(name); }
    QString value(const QString &name) const { return options.value(name); }
};

const QList<CommandLineOption> &commandLineOptions();
// The names --run takes: those of the list kinds.
QStringList listKindNames();

// arguments: without the program's own name. Throws AppError on an unknown option,
// a switch given a value, an option without its value, or more than one path.
CommandLine parseCommandLine(const QStringList &arguments,
                             const QList<CommandLineOption> &options = commandLineOptions());

// The text of --help.
QString commandLineHelp(const QString &programName, const QList<CommandLineOption> &options = commandLineOptions());

// What a path given on the command line opens: a folder, or the folder of a file
// with that file to select.
struct StartTarget
{
    QString folder;   // absolute, without a trailing "/"
    QString fileName; // empty for a folder
};
// Throws AppError when the path leads to no folder and no file.
StartTarget startTargetFor(const QString &path);

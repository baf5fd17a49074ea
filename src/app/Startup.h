#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QCoreApplication;
struct CommandLine;

// Loads Qt's own French texts (folder browser, the edit menu of every text box and
// grid cell, standard buttons) from the system's Qt translations; false when they
// are not installed, the texts then staying in English.
bool installFrenchTranslations(QCoreApplication &app);

// The arguments after the program's name, as the system passed them.
QStringList argumentsOf(int argc, char *argv[]);

// Prints the help or the version when the command line asks for one of them and
// gives the exit code; nothing otherwise.
std::optional<int> answerHelpOrVersion(const CommandLine &line);

#pragma once
#include <QString>
#include <optional>

// The commands that write documents, as a run of the journal and a report name them.
enum class RunCommand { CodeAllFiles, TextAllFiles, CodeOpenFile, TextOpenFile, SaveFile, Undo };

// The command's name as stored in the journal: fixed, never shown.
QString runCommandKey(RunCommand command);
std::optional<RunCommand> runCommandFromKey(const QString &key);

/*
 * Translates run commands to their journal keys and back by searching one table, so both
 * directions agree by construction.
 */
#include "report/RunCommand.h"

#include <array>
#include <utility>

namespace {

// A new command needs a row here and a larger array size; without its row, runCommandKey returns
// an empty text for it.
const std::array<std::pair<RunCommand, const char *>, 6> Keys{{
    {RunCommand::CodeAllFiles, "code-all-files"},
    {RunCommand::TextAllFiles, "text-all-files"},
    {RunCommand::CodeOpenFile, "code-open-file"},
    {RunCommand::TextOpenFile, "text-open-file"},
    {RunCommand::SaveFile, "save-file"},
    {RunCommand::Undo, "undo"},
}};

} // namespace

QString runCommandKey(RunCommand command)
{
    for (const auto &[known, key] : Keys) {
        if (known == command)
            return QLatin1String(key);
    }
    return {};
}

std::optional<RunCommand> runCommandFromKey(const QString &key)
{
    for (const auto &[command, known] : Keys) {
        if (key == QLatin1String(known))
            return command;
    }
    return std::nullopt;
}

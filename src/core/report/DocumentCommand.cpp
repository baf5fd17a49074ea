/*
 * Turns a document command into the fixed key the journal stores, and such a key back into a
 * command. Both directions share the constants below, but the pattern in documentCommandFromKey
 * spells the two suffixes out again, so a suffix has to change in both places.
 */
#include "report/DocumentCommand.h"

#include <QRegularExpression>

namespace {

const QString SaveKey = QStringLiteral("save-file");
const QString UndoKey = QStringLiteral("undo");
const QString AllFilesSuffix = QStringLiteral("-all-files");
const QString OpenFileSuffix = QStringLiteral("-open-file");

} // namespace

// A list name holding anything but small letters still gives a key here, but one that
// documentCommandFromKey refuses.
QString keyOf(const DocumentCommand &command)
{
    switch (command.action) {
    case DocumentCommand::Action::AllFiles:
        return command.list + AllFilesSuffix;
    case DocumentCommand::Action::OpenFile:
        return command.list + OpenFileSuffix;
    case DocumentCommand::Action::Save:
        return SaveKey;
    case DocumentCommand::Action::Undo:
        return UndoKey;
    }
    return {};
}

std::optional<DocumentCommand> documentCommandFromKey(const QString &key)
{
    if (key == SaveKey)
        return DocumentCommand::save();
    if (key == UndoKey)
        return DocumentCommand::undo();
    // A list's name is a word of small letters, as the command line gives it.
    static const QRegularExpression listCommand(QStringLiteral("^([a-z]+)(-all-files|-open-file)$"));
    // "code-open-file" is captured as "code" and "-open-file"; a bare "-open-file" does not match,
    // since the name needs one letter at least.
    const QRegularExpressionMatch match = listCommand.match(key);
    if (!match.hasMatch())
        return std::nullopt;
    const auto action =
        match.captured(2) == AllFilesSuffix ? DocumentCommand::Action::AllFiles : DocumentCommand::Action::OpenFile;
    return DocumentCommand{action, match.captured(1)};
}

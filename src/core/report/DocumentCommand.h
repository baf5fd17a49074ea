#pragma once
#include <QString>
#include <optional>

// A command that writes documents, as the journal keeps it and a report names it:
// a list applied to every file or to the open file, the save, or an undo.
struct DocumentCommand
{
    enum class Action { AllFiles, OpenFile, Save, Undo };

    Action action = Action::Save;
    QString list; // the name of the list kind applied ("code", "text"); empty for the save and an undo

    static DocumentCommand save() { return {Action::Save, {}}; }
    static DocumentCommand undo() { return {Action::Undo, {}}; }
    bool operator==(const DocumentCommand &) const = default;
};

// The command as the journal stores it ("code-all-files", "text-open-file",
// "save-file", "undo"): fixed, never shown.
QString keyOf(const DocumentCommand &command);
// None for a key no command has.
std::optional<DocumentCommand> documentCommandFromKey(const QString &key);

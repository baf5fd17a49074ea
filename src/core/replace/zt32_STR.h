#pragma once
#include <QString>

class MessageBoxService;

// The text between the first prefix and the first suffix after it; with include
// set, prefix + middle + suffix. Empty when nothing usable is found.
QString STR_GetBetween(const QString &text, const QString &prefix, const QString &suffix, bool include);

// Resolves a pattern holding a wildcard tag "[*...]" to the first concrete
// occurrence in text. A pattern without "[*" comes back unchanged; a tag without
// its closing "]" shows the syntax-error box and also comes back unchanged.
QString STR_GetGeneriqued(const QString &text, const QString &pattern, MessageBoxService &boxes);

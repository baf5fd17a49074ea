#pragma once
#include <QString>

// The text between the first prefix and the first suffix after it; with include
// set, prefix + middle + suffix. Empty when nothing usable is found.
QString STR_GetBetween(const QString &text, const QString &prefix, const QString &suffix, bool include);

// Resolves a pattern holding a wildcard tag "[*...]" to the first concrete
// occurrence in text. A pattern without "[*" comes back unchanged; so does a tag
// without its closing "]", which sets unclosedTag (the caller shows the syntax
// error); unclosedTag is false otherwise.
QString STR_GetGeneriqued(const QString &text, const QString &pattern, bool *unclosedTag = nullptr);

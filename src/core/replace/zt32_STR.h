#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

// The text between the first prefix and the first suffix after it; with include
// set, prefix + middle + suffix. Empty when nothing usable is found.
QString STR_GetBetween(const QString &text, const QString &prefix, const QString &suffix, bool include);
// The same on single-byte text.
QByteArray STR_GetBetween(const QByteArray &text, const QByteArray &prefix, const QByteArray &suffix, bool include);

// The texts before and after a pattern's wildcard tag "[*...]"; none when the
// pattern holds no "[*", or a tag without its closing "]", which sets unclosedTag;
// unclosedTag is false otherwise.
std::optional<std::pair<QString, QString>> wildcardParts(const QString &pattern, bool *unclosedTag = nullptr);

// Resolves a pattern holding a wildcard tag "[*...]" to the first concrete
// occurrence in text. A pattern without "[*" comes back unchanged; so does a tag
// without its closing "]", which sets unclosedTag (the caller shows the syntax
// error); unclosedTag is false otherwise.
QString STR_GetGeneriqued(const QString &text, const QString &pattern, bool *unclosedTag = nullptr);

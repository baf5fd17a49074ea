#pragma once
#include <QString>
#include <QStringList>

// File masks of the file list: patterns joined by ";", "*" for any run of
// characters, "?" for one character, letters compared without regard to case,
// each pattern matched against the whole name. Blanks around a pattern and empty
// patterns are ignored; a mask without any pattern matches every name.
QStringList maskPatterns(const QString &mask);
bool patternMatches(const QString &pattern, const QString &fileName);
bool maskMatches(const QString &mask, const QString &fileName);

// Names of the files directly in folder that match mask, hidden files (names
// starting with ".") and folders left out, sorted without regard to case.
// Throws AppError when folder is not an existing folder.
QStringList listFolder(const QString &folder, const QString &mask);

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

// The files directly in folder that match mask, as the file list, the runs and the
// command line take them: hidden files (names starting with ".") and folders left
// out, sorted without regard to case.
struct FolderListing
{
    QStringList names;
    // The files the mask matches whose names the system's encoding cannot decode
    // (a name written under another code page): no path names them, so they are
    // neither listed nor done, but named, each byte that does not decode as "\xNN".
    QStringList undecodableNames;
};
// Throws AppError when folder is not an existing folder, or one the user may not read.
FolderListing listFolder(const QString &folder, const QString &mask);

#pragma once
#include <QString>

class MessageBoxService;

// Makes sure dir exists, creating missing parents; shows the plain box and
// returns false when it cannot be created.
bool DIR_Force(const QString &dir, MessageBoxService &boxes);

// folder with one trailing "/".
QString withTrailingDelimiter(const QString &folder);
// The backup folder "SAUVE" of a template folder.
QString backupFolderFor(const QString &listFolder);

#pragma once
#include <QString>

// Makes sure dir exists, creating missing parents; false when it cannot be created.
bool DIR_Force(const QString &dir);

// folder with one trailing "/".
QString withTrailingDelimiter(const QString &folder);

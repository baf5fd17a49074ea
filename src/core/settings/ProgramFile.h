#pragma once
#include <QString>

// The running program's own file: where the settings and the lists are looked for
// start from it (DataLocations.h).

// Stands in for the running executable's path (tests); empty restores it.
void INI_SetExecutablePath(const QString &path);
QString INI_ExecutablePath();

// Folder of the executable with a trailing "/", spelled as on disk.
QString INI_AppDir();
// Executable file name without its extension, in capitals when upper is set.
QString INI_AppName(bool upper);

#pragma once
#include <QString>

// Where the settings file, the two list files, the default template folder and the
// program's own documents live. One rule decides it for the whole program:
//
// - portable: the program folder holds the settings file, or it is writable and is
//   no installed tree (a build folder, a folder copied by hand). Everything stays
//   beside the executable, as people's stored files expect;
// - installed: the executable sits in an installed tree (its data folder
//   share/tolvan_RTF beside bin/), or its folder is read-only. Settings and lists
//   go to the user's configuration folder, the sample letters to a folder of the
//   user's documents.
enum class StorageMode { Portable, Installed };

StorageMode storageMode();

// Folder of the settings file and of both list files, with a trailing "/".
QString settingsFolder();
// The settings file: the executable's path with its extension replaced by ".INI"
// (portable), or a file of that name in the user's configuration folder.
QString settingsFilePath();
// The list file of that name (REMPLACE_RTF.TXT, REMPLACE_CODE.TXT).
QString listFilePath(QStringView fileName);

// The user's own template folder of the installed mode, in the documents folder.
QString userTemplateFolder();
// The template folder used when none is stored or the stored one is gone: the
// program folder (portable); the user's template folder, or the documents folder
// or home when it was removed (installed).
QString defaultTemplateFolder();
// A document shipped with the program (the user guide, aide/index.html).
QString programDocumentPath(const QString &fileName);

// Installed mode: makes the configuration folder and, on a first start (no settings
// file yet), the user's template folder with a copy of the sample letters; a letter
// of the same name already there is kept. Does nothing in portable mode. Throws
// AppError when a folder cannot be made or a letter cannot be copied.
void prepareUserFolders();

// Notes the program's writes in progress beside the settings, and first removes or
// finishes what the writes of a program since killed left behind (their temporary
// files, their writes in place cut short). The window and the command line start so.
void startNotingWrites();

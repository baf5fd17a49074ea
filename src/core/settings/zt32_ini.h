#pragma once
#include "settings/ProgramFile.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// Settings file. Every read or write opens the settings file, does its one
// operation and closes it again. An empty path means INI_FileName(). The
// program's own folder and name come from ProgramFile.h.

// The settings file: the executable's path with its extension replaced by ".INI"
// (appended when none), or a file of that name in the user's configuration folder
// when the program is installed (DataLocations.h).
QString INI_FileName();

// Values come back cut to 2047 characters.
QString INI_ReadString(const QString &section, const QString &key, const QString &defaultValue,
                       const QString &path = {});
void INI_WriteString(const QString &section, const QString &key, const QString &value, const QString &path = {});
int INI_ReadInteger(const QString &section, const QString &key, int defaultValue, const QString &path = {});
void INI_WriteInteger(const QString &section, const QString &key, int value, const QString &path = {});
bool INI_ReadBool(const QString &section, const QString &key, bool defaultValue, const QString &path = {});
void INI_WriteBool(const QString &section, const QString &key, bool value, const QString &path = {});

// Integer text: leading blanks, optional sign, decimal digits or hexadecimal
// digits after "$", "x" or "0x" (either case). ok is false for anything else.
int parseIniInteger(const QString &text, bool *ok);

// Pieces of text between separators; inner empty pieces kept, no empty last piece.
QStringList INI_Explode(const QString &text, const QString &separator);

// Window position stored as "left:top:width:height".
QString positionToStored(const QRect &geometry);
// The stored position read back on a desktop of one or more screens (their work
// areas, the primary first). The load rules apply on the screen that holds most
// of the window, in that work area's coordinates: a left edge beyond the work
// area's width goes to that width minus the current width, a top above the work
// area to its top, width and height shrink to the work area. A window whose title
// bar then lies outside every work area is brought back into that screen (the
// primary one when the stored position is on no screen at all), so the window
// comes back on its own screen and never off screen. Throws AppError on a piece
// that is no integer or on fewer than four pieces.
QRect positionOnScreens(const QString &stored, const QRect &current, const QList<QRect> &workAreas);

#pragma once
#include <QString>
#include <functional>

class QIODevice;

// Writes a new content of path that is on disk before it returns, or none: the bytes
// go to a file without a name, synced, then take the name (a former file of that
// name is replaced whole), and the folder's entry is synced too. A write cut short
// at any point leaves no part of the new content under the name. write puts the
// content on the device and returns false when it could not. False with the cause
// in errorText when the content could not be written.
bool writeDurably(const QString &path, const std::function<bool(QIODevice &)> &write, QString *errorText);

// Syncs a folder's entries (files made, renamed or removed in it) to disk.
bool syncFolder(const QString &folder);

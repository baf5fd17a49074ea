#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class ReplacementList;

enum class ListEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

// What the window keeps per list between a load and the next saves.
struct ListFileState
{
    ListEncoding encoding = ListEncoding::Ansi;
    // The last load stopped at a refused line: the file holds more than the list,
    // so the next save first keeps the former file beside it.
    bool loadStopped = false;
};

// Decoding and encoding of a list file's bytes. Lines are cut at CR LF, lone CR
// and lone LF; the text ends at its first NUL; a final break adds no line.
// cutAtNul tells whether anything stood after that NUL.
QStringList decodeListFile(const QByteArray &bytes, ListEncoding *encoding, bool *cutAtNul = nullptr);
// Every line followed by CR LF, with the encoding's byte-order mark.
QByteArray encodeListFile(const QStringList &lines, ListEncoding encoding);

// Loads list from path, remembering the encoding in state. Throws AppError when
// the file cannot be read (list unchanged) or at a refused key (earlier lines kept).
void loadListFile(ReplacementList &list, const QString &path, ListFileState &state);

// Saves list to path atomically in the remembered encoding; a list that
// Windows-1252 cannot hold goes to UTF-8 with a byte-order mark. Returns a notice
// for the user when the former file was kept as a copy, else an empty text.
// Throws AppError when the file cannot be written (file and list unchanged).
QString saveListFile(const ReplacementList &list, const QString &path, ListFileState &state);

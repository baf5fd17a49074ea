#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

class ReplacementList;

// A list file's encoding: Windows-1252, or UTF-8 without a byte-order mark (as a
// Linux editor saves it), or Unicode with its mark.
enum class ListEncoding { Ansi, Utf8, Utf16LE, Utf16BE, Utf8WithoutMark };

// What the window keeps per list between a load and the next saves.
struct ListFileState
{
    ListEncoding encoding = ListEncoding::Ansi;
    // The last load stopped at a refused line: the file holds more than the list,
    // so the next save first keeps the former file beside it.
    bool loadStopped = false;
    // The fingerprint of the bytes the file held when this list last read or wrote
    // it; empty when it has not, or the file was not there.
    QByteArray fileDigest = {};
};

// Decoding and encoding of a list file's bytes. A file without a byte-order mark
// is UTF-8 when it holds other characters than ASCII and all of it reads as UTF-8,
// Windows-1252 otherwise. Lines are cut at CR LF, lone CR and lone LF; the text
// ends at its first NUL; a final break adds no line. cutAtNul tells whether
// anything stood after that NUL.
QStringList decodeListFile(const QByteArray &bytes, ListEncoding *encoding, bool *cutAtNul = nullptr);
// Every line followed by CR LF, with the encoding's byte-order mark.
QByteArray encodeListFile(const QStringList &lines, ListEncoding encoding);

// Loads list from path, remembering the encoding in state. Throws AppError when
// the file cannot be read (list unchanged) or at a refused key (earlier lines kept).
void loadListFile(ReplacementList &list, const QString &path, ListFileState &state);

// True when path no longer holds what this list last read or wrote there (another
// window saved its list meanwhile, or made the file).
bool listFileChangedOnDisk(const QString &path, const ListFileState &state);

// Saves list to path atomically in the remembered encoding; a list that
// Windows-1252 cannot hold goes to UTF-8 with a byte-order mark. Returns a notice
// for the user when the former file was kept as a copy, else an empty text.
// Throws AppError when the file cannot be written (file and list unchanged).
QString saveListFile(const ReplacementList &list, const QString &path, ListFileState &state);

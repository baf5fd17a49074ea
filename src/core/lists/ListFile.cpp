/*
 * Reads and writes a replacement list's text file, keeping its encoding from load to save. Loading
 * takes the bytes through decodeListFile to the list's replaceLines; saving goes back through
 * encodeListFile to an atomic write. ListFileState links the two: it carries the encoding, a
 * digest of the bytes last read or written, and whether the file held more than the list took.
 * listFileChangedOnDisk compares that digest with the disk and must be asked before saveListFile,
 * which does not check it and then replaces it.
 */
#include "lists/ListFile.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "files/TextLines.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "rtf/CodePage.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace {

struct ByteOrderMark
{
    ListEncoding encoding;
    QByteArray bytes;
};

// No mark here is the beginning of another, so decodeText may try them in any order.
const ByteOrderMark byteOrderMarks[] = {
    {ListEncoding::Utf8, QByteArray("\xEF\xBB\xBF", 3)},
    {ListEncoding::Utf16LE, QByteArray("\xFF\xFE", 2)},
    {ListEncoding::Utf16BE, QByteArray("\xFE\xFF", 2)},
};

QByteArray markOf(ListEncoding encoding)
{
    for (const ByteOrderMark &mark : byteOrderMarks) {
        if (mark.encoding == encoding)
            return mark.bytes;
    }
    return {};
}

QStringConverter::Encoding unicodeEncoding(ListEncoding encoding)
{
    switch (encoding) {
    case ListEncoding::Utf16LE:
        return QStringConverter::Utf16LE;
    case ListEncoding::Utf16BE:
        return QStringConverter::Utf16BE;
    // Both UTF-8 encodings come here, with and without a mark; encodeListFile returns before this
    // for Ansi.
    default:
        return QStringConverter::Utf8;
    }
}

QString decodeText(const QByteArray &bytes, ListEncoding *encoding)
{
    for (const ByteOrderMark &mark : byteOrderMarks) {
        if (bytes.startsWith(mark.bytes)) {
            *encoding = mark.encoding;
            QStringDecoder decoder(unicodeEncoding(mark.encoding));
            return decoder(bytes.mid(mark.bytes.size()));
        }
    }
    // Without a mark: UTF-8 when it holds more than ASCII and reads as UTF-8 (which
    // Windows-1252 text beyond ASCII almost never does), Windows-1252 otherwise.
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii) {
        // Stateless makes a sequence cut off at the end an error instead of bytes held for a next
        // call. The Windows-1252 bytes of "café" end in 0xE9, which begins a longer UTF-8
        // sequence: without the flag they would pass as UTF-8 and lose the é.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8(bytes);
        if (!utf8.hasError()) {
            *encoding = ListEncoding::Utf8WithoutMark;
            return text;
        }
    }
    *encoding = ListEncoding::Ansi;
    return CodePage::ansiToString(bytes);
}

QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// What path holds now; none when it cannot be read.
std::optional<QByteArray> bytesOnDisk(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll returns what it got even when reading fails part-way, so only error() tells a whole
    // file from a piece.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

// A free name beside path for keeping the former list file.
QString keptCopyPath(const QString &path)
{
    QString candidate = path + QStringLiteral(".bak");
    // For list.txt the names tried are list.txt.bak, list.txt.2.bak, list.txt.3.bak and so on, so
    // an earlier copy is not written over.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = path + QStringLiteral(".%1.bak").arg(n);
    return candidate;
}

AppError createError(const QString &path, const QString &cause)
{
    return AppError(Messages::fileNotCreated(path, cause));
}

void writeList(const QString &path, const QByteArray &bytes)
{
    try {
        writeFileAtomically(path, bytes);
    } catch (const FileWriteError &error) {
        throw createError(path, error.cause());
    }
}

} // namespace

QStringList decodeListFile(const QByteArray &bytes, ListEncoding *encoding, bool *cutAtNul)
{
    QString text = decodeText(bytes, encoding);
    const qsizetype nul = text.indexOf(QChar(0));
    // A NUL that ends the text loses nothing: "ab" and a NUL gives 3 < 3, false; with a "c" after
    // it, 3 < 4, true.
    if (cutAtNul)
        *cutAtNul = nul >= 0 && nul + 1 < text.size();
    if (nul >= 0)
        text.truncate(nul);
    return splitLines(text);
}

QByteArray encodeListFile(const QStringList &lines, ListEncoding encoding)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    if (encoding == ListEncoding::Ansi)
        return CodePage::stringToAnsi(text);
    // The encoder writes no mark unless asked to, so the one put in front by hand is the only one.
    QStringEncoder encoder(unicodeEncoding(encoding));
    // markOf gives none for UTF-8 without a mark.
    return markOf(encoding) + QByteArray(encoder(text));
}

void loadListFile(ReplacementList &list, const QString &path, ListFileState &state)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        throw AppError(Messages::fileNotOpened(path, file.errorString()));
    ListEncoding encoding;
    bool cutAtNul = false;
    const QStringList lines = decodeListFile(bytes, &encoding, &cutAtNul);
    // Set before replaceLines, which may throw: after a load stopped at a refused line, the state
    // still describes the file that was read.
    state.encoding = encoding;
    state.fileDigest = digestOf(bytes);
    // Lines after a NUL are not loaded: the next save keeps the file as a copy.
    state.loadStopped = cutAtNul;
    try {
        list.replaceLines(lines);
    } catch (const AppError &) {
        state.loadStopped = true;
        throw;
    }
}

QString saveListFile(const ReplacementList &list, const QString &path, ListFileState &state)
{
    // A local copy: state takes the new encoding only after the list is written, so a failed save
    // leaves it as it was.
    ListEncoding encoding = state.encoding;
    if (encoding == ListEncoding::Ansi && !CodePage::ansiCanEncode(list.listText()))
        encoding = ListEncoding::Utf8;

    QString notice;
    // The copy is complete before the list file is replaced; if it cannot be read or written, the
    // throw leaves that file untouched. Once a save succeeds loadStopped is cleared, and later
    // saves make no copy.
    if (state.loadStopped && QFileInfo::exists(path)) {
        const QString copyPath = keptCopyPath(path);
        QFile former(path);
        QByteArray formerBytes;
        if (former.open(QIODevice::ReadOnly))
            formerBytes = former.readAll();
        if (!former.isOpen() || former.error() != QFileDevice::NoError)
            throw createError(copyPath, former.errorString());
        writeList(copyPath, formerBytes);
        notice = Messages::listKeptAsCopy(path, copyPath);
    }
    const QByteArray bytes = encodeListFile(list.lines(), encoding);
    writeList(path, bytes);
    state.encoding = encoding;
    state.loadStopped = false;
    state.fileDigest = digestOf(bytes);
    return notice;
}

bool listFileChangedOnDisk(const QString &path, const ListFileState &state)
{
    // No file: nothing to write over. A file that cannot be read is the save's to report.
    if (!QFileInfo::exists(path))
        return false;
    const std::optional<QByteArray> now = bytesOnDisk(path);
    // An empty digest means this list has neither read nor written the file, so whatever can be
    // read there counts as changed.
    return now && (state.fileDigest.isEmpty() || digestOf(*now) != state.fileDigest);
}

/*
 * Lists the regular files of a folder whose names fit a mask of patterns separated by semicolons.
 * listFolder puts each name through maskMatches, which splits the mask and tries its patterns
 * until one fits. Names that decode and names that do not go into separate lists, each sorted
 * without regard to case.
 */
#include "files/FileMask.h"

#include "errors/AppError.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

QStringList maskPatterns(const QString &mask)
{
    QStringList patterns;
    for (const QString &piece : mask.split(QLatin1Char(';'))) {
        const QString pattern = piece.trimmed();
        if (!pattern.isEmpty())
            patterns.append(pattern);
    }
    return patterns;
}

static bool sameLetter(QChar a, QChar b)
{
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

bool patternMatches(const QString &pattern, const QString &fileName)
{
    // Greedy matching that backtracks to the last "*" only: linear in practice
    // and never exponential.
    qsizetype p = 0, n = 0, starAt = -1, resumeAt = 0;
    while (n < fileName.size()) {
        // Tested before the letters, so that a "*" in the file name cannot use up the pattern's
        // "*" as a plain character.
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || sameLetter(pattern[p], fileName[n]))) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            // The last "*" takes one character more and matching resumes behind it: "*ab" on "aab"
            // fails at the second "a", restarts there and fits.
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    // The name is used up, and a "*" may stand for nothing: "a*" fits "a", "a?" does not.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool maskMatches(const QString &mask, const QString &fileName)
{
    const QStringList patterns = maskPatterns(mask);
    // A mask without patterns, such as "" or " ; ", lets every name through.
    if (patterns.isEmpty())
        return true;
    return std::any_of(patterns.cbegin(), patterns.cend(),
                       [&](const QString &pattern) { return patternMatches(pattern, fileName); });
}

namespace {

// A name as the system holds it, each byte that does not decode as UTF-8 as "\xNN".
QString shownName(const QByteArray &raw)
{
    QString shown;
    for (qsizetype at = 0; at < raw.size();) {
        const auto lead = uchar(raw.at(at));
        const qsizetype length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
        const QByteArray sequence = length > 0 ? raw.mid(at, length) : QByteArray();
        const QString decoded = QString::fromUtf8(sequence);
        if (length > 0 && sequence.size() == length && decoded.toUtf8() == sequence
            && !decoded.contains(QChar::ReplacementCharacter)) {
            shown += decoded;
            at += length;
        } else {
            // Only the lead byte is escaped, so a valid character right after it is still found:
            // the bytes E9 2E 72 show as "\xE9.r".
            shown += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, u'0');
            ++at;
        }
    }
    return shown;
}

void sortWithoutCase(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in case get a fixed order, whatever order the folder gave them
        // in.
        return byLetters != 0 ? byLetters < 0 : a < b;
    });
}

} // namespace

FolderListing listFolder(const QString &folder, const QString &mask)
{
    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.isDir())
        throw AppError(Messages::folderMissing(folder));
    // Read by the system's own calls: a folder that cannot be read is said so, never
    // taken for an empty one, and a name that does not decode is seen.
    DIR *entries = ::opendir(QFile::encodeName(folder).constData());
    if (!entries)
        throw AppError(Messages::folderUnreadable(QDir::toNativeSeparators(folder), qt_error_string(errno)));
    FolderListing listing;
    int error = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only errno, cleared before the
        // call, tells them apart.
        errno = 0;
        const dirent *entry = ::readdir(entries);
        if (!entry) {
            error = errno;
            break;
        }
        const QByteArray raw(entry->d_name);
        if (raw.startsWith('.'))
            continue;
        // Links followed: a link to a file is listed, one to a folder or to nothing is not.
        struct stat info = {};
        if (::fstatat(::dirfd(entries), entry->d_name, &info, 0) != 0 || !S_ISREG(info.st_mode))
            continue;
        const QString name = QFile::decodeName(raw);
        const bool decodes = QFile::encodeName(name) == raw;
        const QString shown = decodes ? name : shownName(raw);
        // The mask sees the escaped form, so "*.rtf" still finds a name with undecodable bytes
        // before its ending.
        if (!maskMatches(mask, shown))
            continue;
        (decodes ? listing.names : listing.undecodableNames).append(shown);
    }
    ::closedir(entries);
    // Checked after the folder is closed, so the throw leaks no handle and a partial listing is
    // never returned.
    if (error != 0)
        throw AppError(Messages::folderUnreadable(QDir::toNativeSeparators(folder), qt_error_string(error)));
    sortWithoutCase(listing.names);
    sortWithoutCase(listing.undecodableNames);
    return listing;
}

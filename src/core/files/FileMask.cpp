#include "files/FileMask.h"

#include "errors/AppError.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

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
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starAt = p++;
            resumeAt = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || sameLetter(pattern[p], fileName[n]))) {
            ++p;
            ++n;
        } else if (starAt >= 0) {
            p = starAt + 1;
            n = ++resumeAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool maskMatches(const QString &mask, const QString &fileName)
{
    const QStringList patterns = maskPatterns(mask);
    if (patterns.isEmpty())
        return true;
    return std::any_of(patterns.cbegin(), patterns.cend(),
                       [&](const QString &pattern) { return patternMatches(pattern, fileName); });
}

QStringList listFolder(const QString &folder, const QString &mask)
{
    const QFileInfo folderInfo(folder);
    if (folder.isEmpty() || !folderInfo.isDir())
        throw AppError(Messages::folderMissing(folder));
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')) || entry.isHidden())
            continue;
        if (maskMatches(mask, entry.fileName()))
            names.append(entry.fileName());
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int byLetters = QString::compare(a, b, Qt::CaseInsensitive);
        return byLetters != 0 ? byLetters < 0 : a < b;
    });
    return names;
}

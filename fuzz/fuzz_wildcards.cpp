// Any bytes as "text NUL pattern" (UTF-8) for the wildcard routines. The checks
// are shared with the replay test, which defines TOLVAN_FUZZ_REPLAY.
#include "replace/zt32_STR.h"

#include <QByteArray>

// An empty text, or what went wrong. The routines find only what the text holds,
// between the pattern's own prefix and suffix.
inline QString checkWildcards(const QByteArray &bytes)
{
    const qsizetype cut = bytes.indexOf('\0');
    const QString text = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString pattern = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));

    bool unclosedTag = false;
    const QString resolved = STR_GetGeneriqued(text, pattern, &unclosedTag);
    const qsizetype open = pattern.indexOf(QLatin1String("[*"));
    const qsizetype close = open < 0 ? -1 : pattern.indexOf(QLatin1Char(']'), open + 1);
    if (unclosedTag != (open >= 0 && close < 0))
        return QStringLiteral("the unclosed tag was reported wrongly");
    if (close < 0 && resolved != pattern)
        return QStringLiteral("a pattern without a whole tag came back changed");
    if (close >= 0 && !resolved.isEmpty()) {
        const QString prefix = pattern.left(open);
        const QString suffix = pattern.mid(close + 1);
        if (!text.contains(resolved) || !resolved.startsWith(prefix) || !resolved.endsWith(suffix)
            || resolved.size() <= prefix.size() + suffix.size())
            return QStringLiteral("the pattern resolved to \"%1\"").arg(resolved);
    }
    const qsizetype half = pattern.size() / 2;
    for (const bool include : {false, true}) {
        const QString between = STR_GetBetween(text, pattern.left(half), pattern.mid(half), include);
        if (!between.isEmpty() && !text.contains(between))
            return QStringLiteral("STR_GetBetween gave \"%1\", which the text does not hold").arg(between);
    }
    return {};
}

#ifndef TOLVAN_FUZZ_REPLAY
#include "FuzzEntry.h"
TOLVAN_FUZZ_TARGET(checkWildcards)
#endif

#include "replace/zt32_STR.h"

// 0-based index of needle in text from index from, or -1. An empty needle or
// text is never found.
static qsizetype findFrom(const QString &text, const QString &needle, qsizetype from)
{
    if (needle.isEmpty() || text.isEmpty())
        return -1;
    return text.indexOf(needle, from, Qt::CaseSensitive);
}

QString STR_GetBetween(const QString &text, const QString &prefix, const QString &suffix, bool include)
{
    const qsizetype p = findFrom(text, prefix, 0);
    if (p < 0)
        return {};
    // The suffix is looked for from the prefix's own start first: when none is
    // there, none can follow the prefix either.
    if (findFrom(text, suffix, p) < 0)
        return {};
    const qsizetype s = p + prefix.size();
    const qsizetype e = findFrom(text, suffix, s);
    QString middle;
    if (e > s)
        middle = text.mid(s, e - s);
    // A middle spanning an empty line is not one occurrence.
    if (middle.contains(QLatin1String("\n\r")))
        middle.clear();
    if (include && !middle.isEmpty())
        return prefix + middle + suffix;
    return middle;
}

QString STR_GetGeneriqued(const QString &text, const QString &pattern, bool *unclosedTag)
{
    const qsizetype a = pattern.indexOf(QLatin1String("[*"));
    const qsizetype b = a < 0 ? -1 : pattern.indexOf(QLatin1Char(']'), a + 1);
    if (unclosedTag)
        *unclosedTag = a >= 0 && b < 0;
    if (b < 0)
        return pattern;
    return STR_GetBetween(text, pattern.left(a), pattern.mid(b + 1), true);
}

#include "replace/zt32_STR.h"

namespace {

// 0-based index of needle in text from index from, or -1. An empty needle or
// text is never found.
template <typename Text> qsizetype findFrom(const Text &text, const Text &needle, qsizetype from)
{
    if (needle.isEmpty() || text.isEmpty())
        return -1;
    return text.indexOf(needle, from);
}

bool holdsEmptyLine(const QString &text)
{
    return text.contains(QLatin1String("\n\r"));
}

bool holdsEmptyLine(const QByteArray &text)
{
    return text.contains("\n\r");
}

template <typename Text> Text getBetween(const Text &text, const Text &prefix, const Text &suffix, bool include)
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
    Text middle;
    if (e > s)
        middle = text.mid(s, e - s);
    // A middle spanning an empty line is not one occurrence.
    if (holdsEmptyLine(middle))
        middle.clear();
    if (include && !middle.isEmpty())
        return prefix + middle + suffix;
    return middle;
}

} // namespace

QString STR_GetBetween(const QString &text, const QString &prefix, const QString &suffix, bool include)
{
    return getBetween(text, prefix, suffix, include);
}

QByteArray STR_GetBetween(const QByteArray &text, const QByteArray &prefix, const QByteArray &suffix, bool include)
{
    return getBetween(text, prefix, suffix, include);
}

std::optional<std::pair<QString, QString>> wildcardParts(const QString &pattern, bool *unclosedTag)
{
    const qsizetype a = pattern.indexOf(QLatin1String("[*"));
    const qsizetype b = a < 0 ? -1 : pattern.indexOf(QLatin1Char(']'), a + 1);
    if (unclosedTag)
        *unclosedTag = a >= 0 && b < 0;
    if (b < 0)
        return std::nullopt;
    return std::pair{pattern.left(a), pattern.mid(b + 1)};
}

QString STR_GetGeneriqued(const QString &text, const QString &pattern, bool *unclosedTag)
{
    const auto parts = wildcardParts(pattern, unclosedTag);
    if (!parts)
        return pattern;
    return STR_GetBetween(text, parts->first, parts->second, true);
}

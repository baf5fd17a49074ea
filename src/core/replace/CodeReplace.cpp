/*
 * Turns a code row's key into concrete text, then replaces that text at every occurrence, for
 * UTF-16 text and for single-byte text alike. The caller resolves the key first and hands the
 * result to replaceAllExact; both overloads run one template loop that differs only in the indexIn
 * chosen. Nothing is kept between calls, so a wildcard has to be resolved again once a row has
 * changed the text.
 */
#include "replace/CodeReplace.h"

#include "replace/zt32_STR.h"
#include "rtf/CodePage.h"

#include <cstring>

namespace {

qsizetype indexIn(const QString &text, const QString &search, qsizetype from)
{
    return text.indexOf(search, from, Qt::CaseSensitive);
}

// memmem reads bytes many times faster than a search over UTF-16 text.
qsizetype indexIn(const QByteArray &text, const QByteArray &search, qsizetype from)
{
    // A start equal to the size is fine, as after a match at the very end; beyond it the remaining
    // length would turn negative and wrap in size_t.
    if (from > text.size())
        return -1;
    const void *at =
        memmem(text.constData() + from, size_t(text.size() - from), search.constData(), size_t(search.size()));
    return at ? static_cast<const char *>(at) - text.constData() : -1;
}

template <typename Text> Text replaceAll(const Text &text, const Text &search, const Text &replacement,
                                         const QString &found, int *count, QList<ReplacedSpan> *spans)
{
    int replaced = 0;
    Text result;
    if (!search.isEmpty()) {
        qsizetype from = 0;
        qsizetype at = indexIn(text, search, 0);
        while (at >= 0) {
            if (replaced == 0)
                result.reserve(text.size());
            result.append(text.constData() + from, at - from);
            // Taken before the replacement is appended, the result's size is its start in the new
            // text: "a" to "xyz" in "a-a" gives 0 and 4.
            if (spans)
                spans->append({result.size(), replacement.size(), found});
            result.append(replacement);
            // Continues behind the match in the source, so "aa" in "aaa" is replaced once and the
            // last "a" is copied as the tail.
            from = at + search.size();
            ++replaced;
            at = indexIn(text, search, from);
        }
        if (replaced > 0)
            result.append(text.constData() + from, text.size() - from);
    }
    if (count)
        *count = replaced;
    return replaced > 0 ? result : text;
}

} // namespace

QString replaceAllExact(const QString &text, const QString &search, const QString &replacement, int *count,
                        QList<ReplacedSpan> *spans)
{
    return replaceAll(text, search, replacement, search, count, spans);
}

QByteArray replaceAllExact(const QByteArray &text, const QByteArray &search, const QByteArray &replacement,
                           const QString &found, int *count, QList<ReplacedSpan> *spans)
{
    return replaceAll(text, search, replacement, found, count, spans);
}

QString resolvedCodeSearch(const QString &text, const QString &search)
{
    // A key holding "[*]" always has the tag's closing bracket: its resolution
    // never meets the unclosed-tag error, which only a typed search term can have.
    if (!search.contains(QLatin1String("[*]")))
        return search;
    return STR_GetGeneriqued(text, search);
}

// An empty array makes CodePieces try its next piece, while no value ends that search at once.
std::optional<QByteArray> resolvedCodeSearch(const QByteArray &codeBytes, const QString &search)
{
    if (!search.contains(QLatin1String("[*]")))
        return CodePage::exactBytes(search);
    const auto parts = wildcardParts(search);
    const std::optional<QByteArray> prefix = CodePage::exactBytes(parts->first);
    const std::optional<QByteArray> suffix = CodePage::exactBytes(parts->second);
    // An occurrence is never found around text the bytes cannot show.
    if (!prefix || !suffix)
        return QByteArray();
    return STR_GetBetween(codeBytes, *prefix, *suffix, true);
}

#include "preview/RowEdits.h"

#include <algorithm>

RowEdits::RowEdits(const QList<ReplacedSpan> &spans)
{
    qsizetype shift = 0; // how much longer the text after is, up to the current stretch
    for (const ReplacedSpan &span : spans) {
        m_after.starts.append(span.start);
        m_after.ends.append(span.start + span.length);
        m_before.starts.append(span.start - shift);
        m_before.ends.append(span.start - shift + span.found.size());
        shift += span.length - span.found.size();
    }
}

TextRange RowEdits::carry(const Side &from, const Side &to, TextRange range)
{
    // A start at a stretch that lost all its text goes behind what was taken out,
    // an end before it, so that a range does not take in text it never held.
    const auto start = [&](qsizetype at) {
        const qsizetype j = std::upper_bound(from.starts.cbegin(), from.starts.cend(), at) - from.starts.cbegin() - 1;
        if (j < 0)
            return at;
        return at < from.ends[j] ? to.starts[j] : at - from.ends[j] + to.ends[j];
    };
    const auto end = [&](qsizetype at) {
        const qsizetype j = std::lower_bound(from.starts.cbegin(), from.starts.cend(), at) - from.starts.cbegin() - 1;
        if (j < 0)
            return at;
        return at <= from.ends[j] ? to.ends[j] : at - from.ends[j] + to.ends[j];
    };
    const qsizetype first = start(range.start);
    return {first, std::max(first, end(range.end))};
}

TextRange RowEdits::toAfter(TextRange before) const
{
    return carry(m_before, m_after, before);
}

TextRange RowEdits::toBefore(TextRange after) const
{
    return carry(m_after, m_before, after);
}

TextRange RowEdits::replacedBy(qsizetype index) const
{
    return {m_before.starts.at(index), m_before.ends.at(index)};
}

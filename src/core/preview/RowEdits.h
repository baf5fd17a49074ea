#pragma once
#include "replace/ReplacedSpan.h"

#include <QList>

// A range of a text: [start, end).
struct TextRange
{
    qsizetype start = 0;
    qsizetype end = 0;

    qsizetype length() const { return end - start; }
    bool operator==(const TextRange &) const = default;
};

// The replacements one row made in a text, to carry a range across them: from the
// text as it read before the row to the text after it, and back. A range edge that
// falls inside a replaced stretch moves out to that stretch's edge, so a range
// always covers all of what stands for it on the other side.
class RowEdits
{
public:
    explicit RowEdits(const QList<ReplacedSpan> &spans);

    TextRange toAfter(TextRange before) const;
    TextRange toBefore(TextRange after) const;
    // Where the row's own replacement `index` stood before the row: what it replaced.
    TextRange replacedBy(qsizetype index) const;

private:
    // Each replacement's stretch on both sides, in order.
    struct Side
    {
        QList<qsizetype> starts;
        QList<qsizetype> ends;
    };
    static TextRange carry(const Side &from, const Side &to, TextRange range);

    Side m_before;
    Side m_after;
};

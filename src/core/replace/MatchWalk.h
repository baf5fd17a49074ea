#pragma once
#include "replace/RichTextFind.h"

#include <QTextBlock>
#include <QTextDocument>

// Walks what a match covers, in order: onFragment(format) for each text fragment it
// overlaps, and, after a block's fragments, onBreak(block) when the block's break lies
// inside the match. A callback returning false ends the walk; the result tells whether
// the walk went through the whole match.
template <typename OnFragment, typename OnBreak>
bool walkMatch(const QTextDocument &doc, const TextMatch &match, OnFragment &&onFragment, OnBreak &&onBreak)
{
    for (QTextBlock block = doc.findBlock(match.start); block.isValid() && block.position() < match.end();
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= match.start)
                continue;
            if (fragment.position() >= match.end())
                break;
            if (!onFragment(fragment.charFormat()))
                return false;
        }
        const int separator = block.position() + block.length() - 1;
        if (separator >= match.start && separator < match.end() && !onBreak(block))
            return false;
    }
    return true;
}

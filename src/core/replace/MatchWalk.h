#pragma once
#include "replace/RichTextFind.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// Walks what a match covers, in order: onFragment(format) for its characters, once
// or more for each stretch of one format, and, after a block's characters,
// onBreak(block) when the block's break lies inside the match. A callback returning
// false ends the walk; the result tells whether the walk went through the whole
// match. Only the match's own characters are looked at, whatever the length of the
// paragraph around it.
template <typename OnFragment, typename OnBreak>
bool walkMatch(const QTextDocument &doc, const TextMatch &match, OnFragment &&onFragment, OnBreak &&onBreak)
{
    for (QTextBlock block = doc.findBlock(match.start); block.isValid() && block.position() < match.end();
         block = block.next()) {
        const int separator = block.position() + block.length() - 1;
        QTextCursor cursor(block);
        for (int at = qMax(match.start, block.position()); at < qMin(match.end(), separator); ++at) {
            // The format of the character before the cursor.
            cursor.setPosition(at + 1);
            if (!onFragment(cursor.charFormat()))
                return false;
        }
        if (separator >= match.start && separator < match.end() && !onBreak(block))
            return false;
    }
    return true;
}

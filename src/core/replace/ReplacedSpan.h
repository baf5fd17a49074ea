#pragma once
#include <QString>

// One occurrence replaced, in the text as it reads right after its row was applied
// (the code view's text, or a formatted document's positions with a paragraph break
// as one character): where the inserted text starts, its length, and the text it
// took the place of; in a formatted document, the story it stands in.
struct ReplacedSpan
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString found;
    QString story; // as storyName names it; empty in the code view's text, which has no stories
};

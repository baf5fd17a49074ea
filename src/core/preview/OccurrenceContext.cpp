#include "preview/OccurrenceContext.h"

namespace {

constexpr int ContextWords = 5;
constexpr qsizetype ContextCharacters = 60;

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// Up to ContextWords words of text going away from `from` in direction step (-1 or
// +1), as a range; `from` is the range's edge next to the occurrence.
TextRange wordsNear(const QString &text, qsizetype from, int step)
{
    const qsizetype size = text.size();
    const auto inText = [size](qsizetype at) { return at >= 0 && at < size; };
    // The character read next, one step away from the occurrence.
    qsizetype at = step < 0 ? from - 1 : from;
    qsizetype taken = 0;
    int words = 0;
    bool inWord = false;
    while (inText(at) && !isBreak(text[at]) && taken < ContextCharacters) {
        const bool space = text[at].isSpace();
        if (!space && !inWord && ++words > ContextWords)
            break;
        inWord = !space;
        at += step;
        ++taken;
    }
    // A word cut by the character limit is left out, unless it is all there is.
    if (inText(at) && !isBreak(text[at]) && !text[at].isSpace() && inWord && words > 1) {
        while (!text[at - step].isSpace())
            at -= step;
    }
    // The spaces at the far edge say nothing.
    TextRange range = step < 0 ? TextRange{at + 1, from} : TextRange{from, at};
    while (step < 0 && range.length() > 0 && text[range.start].isSpace())
        ++range.start;
    while (step > 0 && range.length() > 0 && text[range.end - 1].isSpace())
        --range.end;
    return range;
}

} // namespace

OccurrenceContext contextOf(const QString &text, TextRange range)
{
    const TextRange before = wordsNear(text, range.start, -1);
    const TextRange after = wordsNear(text, range.end, +1);
    return {text.mid(before.start, before.length()), text.mid(range.start, range.length()),
            text.mid(after.start, after.length())};
}

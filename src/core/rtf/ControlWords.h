#pragma once
#include <QByteArray>
#include <QChar>

namespace rtf {

// What a control word does to the reader.
enum class WordKind {
    Flag,        // sets or resets a property, parameter ignored or a value
    Toggle,      // on, or off with parameter 0
    Symbol,      // stands for one character of text
    Destination, // starts a destination: the rest of its group is not body text
    Break,       // ends a paragraph, a cell or a row
    RunType,     // a character flag that says which characters the words after it apply to
};

// Which part of the document the word belongs to, so that it can be kept with
// the object the view holds for that part.
// Border words (style, width, colour, spacing) belong to the border side named last.
enum class WordScope { Character, Paragraph, Section, Row, Document, Special, Border };

struct WordInfo
{
    WordKind kind = WordKind::Flag;
    WordScope scope = WordScope::Character;
    char16_t symbol = 0; // the character of a Symbol word
    bool borderSide = false; // starts a border: the border words after it are its own
    // Each setting counts (tab stops, borders): a later one never replaces an earlier one.
    bool cumulative = false;
};

// Looks a control word up in the table; unknown words are character flags.
WordInfo lookupWord(const QByteArray &word);

} // namespace rtf

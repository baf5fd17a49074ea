#pragma once
#include <QByteArray>
#include <QChar>
#include <QList>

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

// The words the reader acts on by themselves; every other word is Other and is
// handled by its kind and scope alone.
enum class WordId {
    Other,
    // Document and header
    Rtf,
    AnsiCodePage,
    Mac,
    Pc,
    Pca,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    Binary,
    // Destinations read
    FontTable,
    ColorTable,
    Field,
    FieldInstruction,
    FieldResult,
    Picture,
    ShapePicture,
    OldNumbering,
    // Stories: each read as a flow of its own
    Header,
    HeaderLeft,
    HeaderRight,
    HeaderFirst,
    Footer,
    FooterLeft,
    FooterRight,
    FooterFirst,
    Footnote,
    ShapeText,
    DrawingText, // the text of an old drawing object's text box
    ShapeResult, // a shape's picture for readers without shapes
    Annotation,  // a comment, left as it is
    // Breaks
    Cell,
    NestedCell,
    Row,
    // Character
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Foreground,
    Background,
    Superscript,
    Subscript,
    NoSuperSub,
    // Paragraph and row
    ParagraphDefault,
    InTable,
    NestingLevel,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    TabStop,
    RowDefault,
    // Font and colour table entries
    Charset,
    CodePage,
    Red,
    Green,
    Blue,
    // Pictures
    PictureType,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
};

// Flags of a word, besides its kind and scope.
enum WordFlag : unsigned {
    Shown = 1,       // a character word the view shows: in the header it starts the body
    Interpreted = 2, // a word the reader reads even after \*
    BorderSide = 4,  // starts a border: the border words after it are its own
    Cumulative = 8,  // each setting counts (tab stops, borders): a later one never replaces an earlier one
    Written = 16,    // a symbol whose character the writer always writes as the symbol
};

struct WordInfo
{
    WordId id = WordId::Other;
    WordKind kind = WordKind::Flag;
    WordScope scope = WordScope::Character;
    char16_t symbol = 0; // the character of a Symbol word
    unsigned flags = 0;

    bool has(WordFlag flag) const { return (flags & flag) != 0; }
};

// Looks a control word or symbol up in the table; unknown words are character flags.
WordInfo lookupWord(const QByteArray &word);

// The symbol of the table that stands for a character, as the writer writes it.
struct SymbolWord
{
    QByteArray text;     // "\\tab ", "\\~": with the blank that ends a word
    bool always = false; // written so whatever the document did (Written)
};

// Null when no symbol stands for c.
const SymbolWord *symbolWordOf(char16_t c);

// The parameters of every \\word in words that has one, in order ("\\cellx" in a row's
// words); a parameter past an int's range counts as 0. Plain scanning, no shared state:
// the writer and the builder call it on the threads of runs and previews.
QList<int> parametersOf(QByteArrayView words, QByteArrayView word);
// The last of them, or -1 when there is none.
int lastParameterOf(QByteArrayView words, QByteArrayView word);

} // namespace rtf

#pragma once
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QVariant>

#include <variant>

// What the reader hands to the document builder: the body as paragraphs and
// tables, the other stories (headers, footers, notes, text boxes) each the same
// way, plus the document-level parts kept for the writer.
namespace rtf {

struct FontEntry
{
    int index = 0;
    QString name;
    int codePage = 1252;
    QByteArray source; // the entry inside its braces, written back as is

    QVariant toVariant() const;
    static FontEntry fromVariant(const QVariant &value);
};

struct ColorEntry
{
    QColor color; // invalid for the "auto" entry
    QByteArray source;
};

// A run of text in one format, or a picture (an image format, its image in Document::pictures).
struct Run
{
    QString text;
    QTextCharFormat format;
    QByteArray inside; // control symbols that stand for nothing, read between its characters (appendInsidePiece)
};

// A control symbol read inside a run, appended to Run::inside: the character offset
// in the run it stands before (four bytes, least significant first), its length (one
// byte) and its bytes. Kept so, thousands of them between letters cost their bytes, not
// a run and a format each.
void appendInsidePiece(QByteArray &inside, qsizetype offset, QByteArrayView source);
struct InsidePiece
{
    qsizetype offset = 0;
    QByteArrayView source;
};
QList<InsidePiece> insidePieces(const QByteArray &inside);

struct Paragraph
{
    QList<Run> runs;
    QTextBlockFormat format;
    QTextCharFormat markFormat;
};

struct Row
{
    QList<QList<Paragraph>> cells;
    QString words;
    // The row's end mark, which readers format apart from the cells; empty for a
    // row whose \row is missing.
    QString endWords;
    QString endMark;
    bool endInGroup = false; // \row closes a group of its own
    bool ended = true;       // false for a row whose \row is missing: written without one
};

struct Table
{
    QList<Row> rows;
};

using BodyItem = std::variant<Paragraph, Table>;

// The text of a document besides its body, each a flow of its own. The source
// where a story stood holds its marker (storyMarker), which the writer replaces
// with the story: as it was read when nothing changed in it, made again otherwise.
enum class StoryKind {
    Body,
    Header,
    HeaderLeft,
    HeaderRight,
    HeaderFirst,
    Footer,
    FooterLeft,
    FooterRight,
    FooterFirst,
    Footnote,
    Endnote,
    TextBox,
};

inline bool isHeader(StoryKind kind)
{
    return kind >= StoryKind::Header && kind <= StoryKind::HeaderFirst;
}

inline bool isFooter(StoryKind kind)
{
    return kind >= StoryKind::Footer && kind <= StoryKind::FooterFirst;
}

struct Story
{
    int id = 0;
    StoryKind kind = StoryKind::Body;
    int section = 0;   // of a header or footer, from 1
    int number = 0;    // among the stories of its kind (footnotes, endnotes, text boxes), from 1
    int parent = 0;    // the story it stands in, 0 for the body
    int anchor = 0;    // the body item it stands in or before (a story in the body)
    QByteArray head;   // its group up to its text: written before the text of a story made again
    QByteArray source; // its group as read, the stories it holds as their markers; empty when left open
    QList<BodyItem> items;
};

struct Document
{
    QByteArray headerBeforeTables;
    QByteArray headerAfterTables;
    // Readers take other defaults when a table is missing than when it is empty.
    bool hasFontTable = false;
    bool hasColorTable = false;
    QList<FontEntry> fonts;
    QList<ColorEntry> colors;
    int codePage = 1252;
    QList<BodyItem> body;
    QList<Story> stories;            // in the order their groups end
    QList<int> sectionStarts;        // the body item each section after the first starts at
    QByteArray storyMarker;          // "{\\*\\" and a word the input never holds; id and kind word follow
    QString symbolWords;             // the characters the document wrote as control words (\\rquote, \\emdash...)
    QHash<QString, QImage> pictures; // by the names of their image formats
    // Groups or fields nested deeper than the reader keeps whole: the document is refused.
    bool nestedTooDeep = false;
};

} // namespace rtf

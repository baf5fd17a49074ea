#pragma once
#include "CodePages.h"
#include "ColorTableReader.h"
#include "ControlWords.h"
#include "FontTableReader.h"
#include "PictureReader.h"
#include "RtfModel.h"
#include "RtfTokenizer.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>

namespace rtf {

// Reads RTF bytes into a Document. A loop over tokens with an explicit stack of
// group states: no recursion on the input's nesting, time linear in its size.
// Each token goes through the steps in turn, the first that takes it ends its way:
// the fallback of \uN, the header, a destination read apart, the body.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes);
    Document read();

private:
    enum class Destination { Body, Skip, FontTable, ColorTable, FieldGroup, FieldResult, ShapePicture, Picture };
    enum class Capture { None, Header, Section, Raw, Paragraph, FieldCode, Picture };

    struct Word
    {
        QByteArray name;
        QByteArray text; // as written back: backslash, name, parameter
        bool runType = false;
        QByteArray runTypeName; // the run type in effect when the word was given
    };

    // Kept source gathered until text or a paragraph end takes it. A group kept whole
    // replaces what its parts added and is copied only when taken: groups nested
    // thousands deep then cost no more than their bytes.
    class PendingSource
    {
    public:
        explicit PendingSource(const Reader &reader) : m_reader(&reader) {}
        qsizetype size() const { return m_bytes.size() + (m_groupEnd - m_groupBegin); }
        bool isEmpty() const { return size() == 0; }
        void append(QByteArrayView source);
        // Everything from position at on becomes the input's bytes [begin, end).
        void replaceWithGroup(qsizetype at, qsizetype begin, qsizetype end);
        QByteArray take();

    private:
        void settle();
        const Reader *m_reader;
        QByteArray m_bytes;
        qsizetype m_groupBegin = 0, m_groupEnd = 0; // a kept group not copied yet, after m_bytes
    };

    // What is being built in one flow: the body, or a story read inside it.
    struct Flow
    {
        explicit Flow(const Reader &reader) : pendingRaw(reader) {}
        QList<BodyItem> items;
        Paragraph para;
        bool paraWordsSinceEnd = false;
        qsizetype textAtParagraphEnd = 0;
        PendingSource pendingRaw;
        bool pendingRawAtStart = false;
        QByteArray paraRawStart;  // source before the paragraph's first character
        QByteArray rawBeforeRow;  // source before the definition of the row the paragraph starts
        QByteArray sectionSource; // section words met after the paragraph began
        QList<Paragraph> cellParas;
        QList<QList<Paragraph>> rowCells;
        Table table;
        QByteArray rowWords;
        bool rowDefined = false; // a row definition given since the last row ended: \cell ends a cell by it
        int layoutChanges = 0;   // paragraph ends, section and row words: what a kept group must not hold
        int layoutAtRowEnd = -1;
        qsizetype textAtRowEnd = -1;
        qsizetype textCount = 0;
        qsizetype insideBytes = 0; // of the control symbols kept inside runs (Reader::addInside)
    };

    // A story whose group is being read, and the flow it stands in.
    struct OpenStory
    {
        Story story;
        qsizetype begin = 0;  // its group's brace, or its word when the group showed text before it
        bool spliced = false; // its source is the input's from begin: a kept group holding it splices its marker
        bool inFlow = false;  // it stands in a flow, which takes its marker as kept source
        Flow outer;
    };

    // A story's group in the input, replaced by its marker wherever kept source holds it.
    struct StorySpan
    {
        qsizetype begin = 0;
        qsizetype end = 0;
        QByteArray marker;
    };

    struct ParagraphState
    {
        QList<Word> words;
        bool inTable = false;
        int alignment = 0; // Qt::Alignment value, 0 = left
        int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
        QList<int> tabs;
    };

    struct State
    {
        Destination destination = Destination::Body;
        int unicodeSkip = 1;
        qsizetype groupStart = 0;
        qsizetype captureStart = -1; // where a capture starts when not at the group's brace
        Capture capture = Capture::None;
        qsizetype textAtOpen = 0;   // characters read before the group opened
        qsizetype rawAtOpen = 0;    // size of the pending source then
        qsizetype insideAtOpen = 0; // the flow's insideBytes then
        int layoutAtOpen = 0;
        bool headerCandidate = false;
        bool fieldGroup = false;
        bool pictureOwner = false;
        bool fontEntry = false;      // inside a font table entry written as a group
        bool fontEntryOwner = false; // the group of that entry itself
        bool storyOwner = false;     // the group of a story
        bool inComment = false;      // inside a comment, whose text is left as it is
        bool inShapeResult = false;  // inside a shape's picture for readers without shapes
        // Character state, shown and kept.
        QList<Word> charWords;
        int font = -1;
        int fontSize = 0;
        bool bold = false, italic = false, underline = false, strike = false;
        int foreground = 0, background = 0, vertical = 0;
        // The fields the group stands in, outermost first, as a run keeps them
        // (Kept::FieldIds, Kept::FieldCodes): made once per field, shared by its runs.
        QString fieldIds;
        QVariantList fieldCodes;
        bool formatValid = false;
        QTextCharFormat format;
        ParagraphState paragraph;
    };

    struct FieldRecord
    {
        int id = 0;
        QByteArray code;
    };

    void handleToken(const Token &token);
    bool skipFallback(const Token &token);
    bool handleHeader(const Token &token);
    bool startsBody(const Token &token);
    bool fontTableAhead(qsizetype from);
    void startHeaderGroup(const Token &token);
    void handleHeaderToken(const Token &token);
    bool handleDestinationToken(const Token &token);
    bool markIgnorable(const Token &token);
    void readFontTable(const Token &token);
    void readPicture(const Token &token);
    void readFieldGroup(const Token &token);
    void handleBody(const Token &token);
    void handleWord(const Token &token);
    void handleSymbol(const Token &token);
    void handleDestination(const Token &token);
    void setCharacter(const Token &token);
    void setParagraph(const Token &token);
    static void keepWord(QList<Word> &words, Word word, bool replacesEarlier);
    static QByteArray joinWords(const QList<Word> &words);
    void openGroup(const Token &token);
    void closeGroup(const Token &token);
    void startCapture(Capture capture);
    void deliver(Capture capture, const QByteArray &source);
    void addRaw(QByteArrayView source);
    // A control symbol that stands for nothing (\\|, \\' without its two digits), kept in its run.
    void addInside(QByteArrayView source);
    void addSectionSource(QByteArrayView source);
    void startRowWords();
    bool takeRawBefore(QTextCharFormat &format);
    void addTextBytes(QByteArrayView bytes);
    void addText(const QString &text);
    void addPicture(const QByteArray &source);
    void flushBytes();
    void endParagraph(const QByteArray &endWord);
    void endRow();
    // A \cell ends a cell in a paragraph of a table or under a row definition.
    bool endsCell(WordId id) const;
    void flushTable();
    void finish();
    bool startsStory(const Token &token) const;
    void startStory(const Token &token, bool inFlow);
    // The story whose state is on top ends at end; closed: by its group's brace.
    void closeStory(qsizetype end, bool closed = true);
    void finishFlow();
    QByteArray markerOf(const Story &story) const;
    // The input's bytes [begin, end), the stories they hold as their markers.
    QByteArray keptBytes(qsizetype begin, qsizetype end) const;
    int codePage() const;
    const QTextCharFormat &charFormat();
    QTextBlockFormat blockFormat(const QByteArray &endWord);
    QByteArrayView sourceOf(const Token &token) const;
    // Kept words and formats repeat across thousands of runs and paragraphs:
    // equal ones share one copy, which keeps a large document's memory in bounds.
    QVariantList sharedFieldCodes(const QVariantList &outer, const QByteArray &code);
    QString sharedText(const QByteArray &latin1);
    bool shownFamily(const QString &family);
    QTextCharFormat sharedFormat(const QTextCharFormat &format);
    QTextBlockFormat sharedBlockFormat(const QTextBlockFormat &format);

    State &top() { return m_stack.last(); }

    Tokenizer m_tokenizer;
    Document m_doc;
    QList<State> m_stack;
    int m_overflow = 0;
    bool m_inHeader = true;
    bool m_tablesSeen = false;
    bool m_done = false;
    bool m_ignorable = false;
    qsizetype m_destinationStart = 0;
    int m_skipUnits = 0;
    int m_defaultFont = -1;
    qsizetype m_nextFontTable = -2; // where the next font table starts, -1 none, -2 not looked for

    CodePages::TextDecoder m_decoder;
    FontTableReader m_fontTable;
    ColorTableReader m_colorTable;
    PictureReader m_picture;
    QByteArray m_bytes; // text bytes not yet decoded
    int m_bytesCodePage = 1252;

    Flow m_flow;
    QList<OpenStory> m_openStories;
    QList<StorySpan> m_storySpans;    // by their begin
    bool m_tokenAtGroupStart = false; // the token is its group's first, after \*
    bool m_atGroupStart = false;
    int m_nextStoryId = 0;
    int m_bodySections = 1;
    QMap<StoryKind, int> m_storyCounts;
    WordScope m_borderScope = WordScope::Paragraph; // of the border side named last
    int m_nextBlockId = 0;
    int m_nextRawId = 0;

    QList<FieldRecord> m_fields;
    int m_nextFieldId = 0;

    int m_nextPicture = 0;

    QHash<QByteArray, QString> m_sharedTexts;
    QHash<QByteArray, QVariantList> m_fieldCodesEndingWith;       // by the innermost field's code
    QHash<QString, QList<QTextCharFormat>> m_sharedFormats;       // by their character words
    QHash<QString, QList<QTextBlockFormat>> m_sharedBlockFormats; // by their paragraph words
    QSet<QString> m_shownFamilies;
};

} // namespace rtf

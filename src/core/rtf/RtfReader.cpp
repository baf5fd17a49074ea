#include "RtfReader.h"

#include "KeptProperties.h"
#include "TextBytes.h"

#include <QTextImageFormat>
#include <algorithm>

namespace rtf {

namespace {

constexpr int MaxDepth = 10000; // HTML mail converted to RTF nests a few thousand groups
// Each run keeps the fields it stands in: fields nested deeper would cost memory in
// proportion to the square of their depth. Mail merges nest a handful.
constexpr int MaxFieldDepth = 16;
constexpr int MaxKeptWords = 128;
constexpr double PixelsPerTwip = 96.0 / 1440.0;

bool isIgnorableMark(const Token &token)
{
    return token.type == Token::ControlSymbol && token.word == "*";
}

bool isWord(const Token &token, WordId id)
{
    return token.type == Token::ControlWord && token.info.id == id;
}

QByteArray wordText(const Token &token)
{
    return "\\" + token.word + (token.hasParam ? QByteArray::number(token.param) : QByteArray());
}

// The words that start a story's group, and the word of its marker: the story's
// own, so that a search of kept source for a footnote finds its marker too.
struct StoryWord
{
    WordId id;
    StoryKind kind;
    const char *word;
};

constexpr StoryWord StoryWords[] = {
    {WordId::Header, StoryKind::Header, "header"},
    {WordId::HeaderLeft, StoryKind::HeaderLeft, "headerl"},
    {WordId::HeaderRight, StoryKind::HeaderRight, "headerr"},
    {WordId::HeaderFirst, StoryKind::HeaderFirst, "headerf"},
    {WordId::Footer, StoryKind::Footer, "footer"},
    {WordId::FooterLeft, StoryKind::FooterLeft, "footerl"},
    {WordId::FooterRight, StoryKind::FooterRight, "footerr"},
    {WordId::FooterFirst, StoryKind::FooterFirst, "footerf"},
    {WordId::Footnote, StoryKind::Footnote, "footnote"},
    {WordId::Footnote, StoryKind::Endnote, "footnote"},
    {WordId::ShapeText, StoryKind::TextBox, "shptxt"},
    {WordId::DrawingText, StoryKind::TextBox, "shptxt"},
};

// A finished paragraph's, cell's or row's list, kept at its size: lists grow by doubling,
// and a document holds thousands of them until it is built.
template <typename T> QList<T> takeSqueezed(QList<T> &list)
{
    QList<T> taken = std::exchange(list, {});
    taken.squeeze();
    return taken;
}

bool endsInBackslash(const QByteArray &bytes)
{
    qsizetype backslashes = 0;
    while (backslashes < bytes.size() && bytes[bytes.size() - 1 - backslashes] == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

StoryKind storyKindOf(WordId id)
{
    for (const StoryWord &entry : StoryWords) {
        if (entry.id == id)
            return entry.kind;
    }
    return StoryKind::Body;
}

const char *markerWordOf(StoryKind kind)
{
    for (const StoryWord &entry : StoryWords) {
        if (entry.kind == kind)
            return entry.word;
    }
    return "shptxt";
}

// An endnote is a footnote group whose first word is \ftnalt.
bool startsWithEndnoteWord(QByteArrayView rest)
{
    rest = rest.trimmed();
    return rest.startsWith("\\ftnalt") && (rest.size() == 7 || !isalpha(static_cast<unsigned char>(rest[7])));
}

} // namespace

Reader::Reader(const QByteArray &bytes)
    : m_tokenizer(bytes), m_fontTable(m_tokenizer.bytes(), m_decoder), m_colorTable(m_tokenizer.bytes()), m_flow(*this)
{}

void Reader::PendingSource::append(QByteArrayView source)
{
    settle();
    m_bytes += source;
}

void Reader::PendingSource::replaceWithGroup(qsizetype at, qsizetype begin, qsizetype end)
{
    // A group not copied yet after at is part of this one: it is dropped, never copied.
    if (at > m_bytes.size())
        settle();
    m_bytes.truncate(at);
    m_groupBegin = begin;
    m_groupEnd = end;
}

QByteArray Reader::PendingSource::take()
{
    settle();
    return std::exchange(m_bytes, QByteArray());
}

void Reader::PendingSource::settle()
{
    if (m_groupEnd > m_groupBegin)
        m_bytes += m_reader->keptBytes(m_groupBegin, m_groupEnd);
    m_groupBegin = m_groupEnd = 0;
}

QByteArray Reader::joinWords(const QList<Word> &words)
{
    QByteArray joined;
    for (const Word &word : words)
        joined += word.text;
    return joined;
}

void Reader::keepWord(QList<Word> &words, Word word, bool replacesEarlier)
{
    if (word.runType) {
        // A run type with no word behind it says nothing: the next one replaces it.
        if (!words.isEmpty() && words.last().runType)
            words.removeLast();
    } else {
        word.runTypeName = words.isEmpty()        ? QByteArray()
                           : words.last().runType ? words.last().name
                                                  : words.last().runTypeName;
        // A later setting of a word replaces the earlier one given behind the same run
        // type: the two apply to the same characters. Behind another run type they do not.
        for (qsizetype i = words.size() - 1; replacesEarlier && i >= 0; --i) {
            if (words[i].name != word.name || words[i].runTypeName != word.runTypeName || words[i].runType)
                continue;
            words.removeAt(i);
            if (i > 0 && i < words.size() && words[i - 1].runType && words[i].runType)
                words.removeAt(i - 1);
            break;
        }
    }
    // Only input made to grow them reaches the bound; it keeps the time linear.
    if (words.size() >= MaxKeptWords)
        words.removeFirst();
    words.append(std::move(word));
}

Document Reader::read()
{
    m_stack.append(State{});
    bool closedAtEnd = false;
    while (!m_done) {
        const Token token = m_tokenizer.next();
        if (token.type == Token::End) {
            // Groups the input leaves open inside the document's end with it: read as
            // though it closed them, so that what they keep is written back whole. Not
            // after a backslash, which a brace would turn into an escaped brace.
            const qsizetype open = m_stack.size() - 2 + m_overflow;
            if (open <= 0 || endsInBackslash(m_tokenizer.bytes()) || std::exchange(closedAtEnd, true))
                break;
            m_tokenizer.appendClosingBraces(open);
            continue;
        }
        handleToken(token);
    }
    finish();
    m_doc.fonts = m_fontTable.fonts();
    m_doc.colors = m_colorTable.colors();
    return std::move(m_doc);
}

QByteArrayView Reader::sourceOf(const Token &token) const
{
    return QByteArrayView(m_tokenizer.bytes()).sliced(token.begin, token.end - token.begin);
}

void Reader::handleToken(const Token &token)
{
    if (m_skipUnits > 0 && skipFallback(token))
        return;
    // A destination's source starts at its \* when it has one.
    if (!m_ignorable || token.type != Token::ControlWord)
        m_destinationStart = token.begin;
    if (token.type == Token::GroupOpen || token.type == Token::GroupClose) {
        m_ignorable = false;
        token.type == Token::GroupOpen ? openGroup(token) : closeGroup(token);
        m_atGroupStart = token.type == Token::GroupOpen;
        return;
    }
    // Past the depth limit groups are only counted. Their text reads the same without
    // them, and a group skipped or kept as source keeps its bytes whole; but a word
    // would act on what follows the group it stands in: such a document is refused.
    if (m_overflow > 0 && token.type != Token::Text && token.type != Token::HexByte
        && top().destination != Destination::Skip)
        m_doc.nestedTooDeep = true;
    m_tokenAtGroupStart = m_atGroupStart;
    m_atGroupStart = m_atGroupStart && isIgnorableMark(token);
    if (m_stack.size() < 2)
        return; // outside the document group
    if (isWord(token, WordId::Annotation))
        top().inComment = true;
    if (handleHeader(token) || handleDestinationToken(token))
        return;
    handleBody(token);
}

// The fallback of \uN: text bytes, \'hh and \bin count as one unit each. True when
// the token was taken, whole or in part.
bool Reader::skipFallback(const Token &token)
{
    switch (token.type) {
    case Token::Text: {
        if (token.data.size() <= m_skipUnits) {
            m_skipUnits -= token.data.size();
            return true;
        }
        Token rest = token;
        rest.data = token.data.mid(m_skipUnits);
        m_skipUnits = 0;
        handleToken(rest);
        return true;
    }
    case Token::HexByte:
    case Token::Binary:
        --m_skipUnits;
        return true;
    default:
        m_skipUnits = 0;
        return false;
    }
}

// The header: document settings, then the font and colour tables, the style sheet
// and the other tables, all kept for the writer. True when the token was the header's.
bool Reader::handleHeader(const Token &token)
{
    State &state = top();
    if (state.headerCandidate) {
        state.headerCandidate = false;
        const bool headerGroup = isIgnorableMark(token)
                                 || (token.type == Token::ControlWord && token.info.kind == WordKind::Destination
                                     && token.info.scope == WordScope::Document);
        if (m_inHeader && headerGroup) {
            startHeaderGroup(token);
            return true;
        }
        m_inHeader = false;
    }
    if (!m_inHeader || m_stack.size() != 2)
        return false;
    if (!startsBody(token)) {
        handleHeaderToken(token);
        return true;
    }
    m_inHeader = false;
    // A \pard that starts the body resets nothing yet: source after it stands before the first paragraph.
    return isWord(token, WordId::ParagraphDefault);
}

bool Reader::startsBody(const Token &token)
{
    switch (token.type) {
    case Token::Text:
        return !isBlank(token.data);
    case Token::HexByte:
        return true;
    case Token::ControlSymbol:
        return token.word != "*";
    case Token::ControlWord: {
        if (m_ignorable)
            return false;
        const WordInfo &info = token.info;
        if (info.kind == WordKind::Destination)
            return info.scope != WordScope::Document;
        if (info.kind != WordKind::Flag && info.kind != WordKind::Toggle && info.kind != WordKind::RunType)
            return true;
        const WordScope scope = info.scope == WordScope::Border ? m_borderScope : info.scope;
        if (scope == WordScope::Paragraph || scope == WordScope::Row)
            return true;
        // Section words before the first paragraph sit among the document's settings
        // (Word writes \ltrsect there, then more settings): they stay in the header.
        if (scope == WordScope::Section)
            return false;
        // Character words before the font table are the document's defaults, kept in the header.
        return info.has(Shown) && !fontTableAhead(token.end);
    }
    default:
        return false;
    }
}

bool Reader::fontTableAhead(qsizetype from)
{
    if (m_tablesSeen || m_nextFontTable == -1)
        return false;
    // Looked for again only once passed: the words before a late table cost one search in all.
    if (m_nextFontTable < from)
        m_nextFontTable = m_tokenizer.bytes().indexOf("{\\fonttbl", from);
    return m_nextFontTable >= 0;
}

void Reader::startHeaderGroup(const Token &token)
{
    State &state = top();
    switch (token.type == Token::ControlWord ? token.info.id : WordId::Other) {
    case WordId::FontTable:
        state.destination = Destination::FontTable;
        m_tablesSeen = true;
        m_doc.hasFontTable = true;
        m_fontTable.start();
        return;
    case WordId::ColorTable:
        state.destination = Destination::ColorTable;
        m_tablesSeen = true;
        m_doc.hasColorTable = true;
        m_colorTable.start();
        return;
    default:
        startCapture(Capture::Header);
        return;
    }
}

void Reader::handleHeaderToken(const Token &token)
{
    if (token.type == Token::ControlWord) {
        const WordInfo &info = token.info;
        if (info.has(BorderSide))
            m_borderScope = info.scope;
        switch (info.id) {
        case WordId::UnicodeSkip:
            top().unicodeSkip = qBound(0, token.param, 10);
            return; // the writer sets its own \uc1 after the header
        case WordId::Rtf:
            return;
        case WordId::AnsiCodePage:
            if (token.param > 0)
                m_doc.codePage = token.param;
            break;
        case WordId::Mac:
            m_doc.codePage = 10000;
            break;
        case WordId::Pc:
            m_doc.codePage = 437;
            break;
        case WordId::Pca:
            m_doc.codePage = 850;
            break;
        case WordId::DefaultFont:
            m_defaultFont = token.param;
            break;
        default:
            if (info.has(Shown))
                setCharacter(token); // a default of the body's text, kept in the header too
            break;
        }
    }
    (m_tablesSeen ? m_doc.headerAfterTables : m_doc.headerBeforeTables) += sourceOf(token);
}

// Destinations read apart from the body. True when the token was one's.
bool Reader::handleDestinationToken(const Token &token)
{
    State &state = top();
    switch (state.destination) {
    case Destination::Body:
    case Destination::FieldResult:
        return false;
    case Destination::Skip:
        // The text of a shape is a story of its own inside the shape's kept group, and
        // so is an old drawing object's, unless it is only the picture of a shape.
        if (!m_tokenAtGroupStart || token.type != Token::ControlWord)
            break;
        if (token.info.id == WordId::ShapeResult)
            state.inShapeResult = true;
        else if ((token.info.id == WordId::ShapeText || (token.info.id == WordId::DrawingText && !state.inShapeResult))
                 && startsStory(token))
            startStory(token, false);
        break;
    case Destination::FontTable:
        readFontTable(token);
        break;
    case Destination::ColorTable:
        m_colorTable.read(token);
        break;
    case Destination::Picture:
        readPicture(token);
        break;
    case Destination::ShapePicture:
        if (isWord(token, WordId::Picture)) {
            state.destination = Destination::Picture;
            m_picture.start();
        }
        break;
    case Destination::FieldGroup:
        readFieldGroup(token);
        break;
    }
    return true;
}

// A \* before the next word: true when the token was one.
bool Reader::markIgnorable(const Token &token)
{
    if (!isIgnorableMark(token))
        return false;
    m_ignorable = true;
    return true;
}

void Reader::readFontTable(const Token &token)
{
    if (markIgnorable(token))
        return;
    // Ignorable and nested destinations of an entry are skipped.
    if (std::exchange(m_ignorable, false)
        || m_fontTable.read(token, top().fontEntry, m_doc.codePage) == FontTableReader::Step::SkipGroup)
        startCapture(Capture::None);
}

void Reader::readPicture(const Token &token)
{
    if (markIgnorable(token))
        return;
    if (std::exchange(m_ignorable, false))
        top().destination = Destination::Skip;
    else
        m_picture.read(token);
}

void Reader::readFieldGroup(const Token &token)
{
    if (isWord(token, WordId::FieldInstruction) || isWord(token, WordId::FieldResult)) {
        m_ignorable = false;
        handleDestination(token);
    } else if (isIgnorableMark(token)) {
        m_ignorable = true;
    } else if (top().fieldGroup && !m_fields.isEmpty()) {
        m_fields.last().code += sourceOf(token);
    } else {
        startCapture(Capture::FieldCode);
    }
}

void Reader::handleBody(const Token &token)
{
    switch (token.type) {
    case Token::Text:
        addTextBytes(token.data);
        return;
    case Token::HexByte: {
        const char byte = char(token.byte);
        addTextBytes(QByteArrayView(&byte, 1));
        return;
    }
    case Token::Binary:
        flushBytes();
        addRaw(sourceOf(token));
        return;
    case Token::ControlSymbol:
        handleSymbol(token);
        return;
    case Token::ControlWord:
        flushBytes();
        handleWord(token);
        return;
    default:
        return;
    }
}

void Reader::openGroup(const Token &token)
{
    if (m_stack.size() >= MaxDepth) {
        ++m_overflow;
        return;
    }
    flushBytes();
    State state = m_stack.last();
    state.groupStart = token.begin;
    state.textAtOpen = m_flow.textCount;
    state.rawAtOpen = m_flow.pendingRaw.size();
    state.insideAtOpen = m_flow.insideBytes;
    state.layoutAtOpen = m_flow.layoutChanges;
    state.capture = Capture::None;
    state.captureStart = -1;
    state.fieldGroup = false;
    state.pictureOwner = false;
    state.storyOwner = false;
    state.headerCandidate = m_inHeader && m_stack.size() == 2;
    state.fontEntryOwner = state.destination == Destination::FontTable && !state.fontEntry;
    if (state.fontEntryOwner) {
        state.fontEntry = true;
        m_fontTable.startEntry(token.end);
    }
    m_stack.append(state);
}

void Reader::closeGroup(const Token &token)
{
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    if (m_stack.size() < 2)
        return;
    flushBytes();
    if (top().storyOwner) {
        closeStory(token.end);
        return;
    }
    const State closed = m_stack.takeLast();
    if (closed.fontEntryOwner)
        m_fontTable.finishEntry(token.begin, m_doc.codePage);
    // Taken only for a group that is kept: copying every group's source would cost
    // time in proportion to the nesting depth.
    const auto source = [&] {
        return closed.captureStart < 0 ? keptBytes(closed.groupStart, token.end)
                                       : "{" + keptBytes(closed.captureStart, token.end);
    };
    if (closed.fieldGroup && !m_fields.isEmpty())
        m_fields.removeLast();
    // A group that shows nothing but holds kept source is kept whole, braces and
    // group-local words included, so it reads back as it was written.
    const bool shown = m_flow.textCount != closed.textAtOpen || m_flow.layoutChanges != closed.layoutAtOpen;
    const bool body = closed.destination == Destination::Body || closed.destination == Destination::FieldResult
                      || closed.destination == Destination::FieldGroup;
    const qsizetype insideAdded = m_flow.insideBytes - closed.insideAtOpen;
    if (!shown && body && closed.capture == Capture::None && m_stack.size() >= 2
        && (closed.fieldGroup || m_flow.pendingRaw.size() > closed.rawAtOpen || insideAdded > 0)) {
        // What it kept inside the run before it goes with the group.
        if (insideAdded > 0) {
            m_flow.para.runs.last().inside.chop(insideAdded);
            m_flow.insideBytes = closed.insideAtOpen;
        }
        if (closed.rawAtOpen == 0)
            m_flow.pendingRawAtStart = m_flow.para.runs.isEmpty() && !m_flow.paraWordsSinceEnd;
        m_flow.pendingRaw.replaceWithGroup(closed.rawAtOpen, closed.groupStart, token.end);
    }
    // A row that ends a group ({... \row }, as Word writes it): readers restore the
    // state the group changed once the row is read, so the group is written again.
    if (m_flow.layoutAtRowEnd == m_flow.layoutChanges && m_flow.textAtRowEnd == m_flow.textCount
        && closed.layoutAtOpen < m_flow.layoutAtRowEnd && m_stack.size() >= 2 && !m_flow.table.rows.isEmpty()) {
        m_flow.table.rows.last().endInGroup = true;
        m_flow.layoutAtRowEnd = -1;
    }
    // Paragraph properties given in a group that showed text of the open paragraph
    // stay with that paragraph, as LibreOffice shows it.
    if (body && m_stack.size() >= 2 && m_flow.textCount > closed.textAtOpen
        && m_flow.textCount > m_flow.textAtParagraphEnd)
        top().paragraph = closed.paragraph;
    if (closed.capture != Capture::None)
        deliver(closed.capture, source());
    if (m_stack.size() == 1)
        m_done = true;
}

void Reader::startCapture(Capture capture)
{
    // The document group itself is never captured: its content is the body.
    if (m_stack.size() < 3 || m_overflow > 0)
        return;
    State &state = top();
    state.capture = capture;
    state.destination = Destination::Skip;
    // Text of the group already shown is not kept twice: the rest is kept as a group of its own.
    state.captureStart = m_flow.textCount != state.textAtOpen ? m_destinationStart : -1;
}

void Reader::deliver(Capture capture, const QByteArray &source)
{
    switch (capture) {
    case Capture::Header:
        (m_tablesSeen ? m_doc.headerAfterTables : m_doc.headerBeforeTables) += source;
        break;
    case Capture::Section:
        addSectionSource(source);
        break;
    case Capture::Raw:
        addRaw(source);
        break;
    case Capture::Paragraph:
        // Numbering of the old kind: a paragraph property, inherited until \pard.
        keepWord(top().paragraph.words, Word{"pn", source}, true);
        m_flow.paraWordsSinceEnd = true;
        break;
    case Capture::FieldCode:
        if (!m_fields.isEmpty())
            m_fields.last().code += source;
        break;
    case Capture::Picture:
        addPicture(source);
        break;
    case Capture::None:
        break;
    }
}

void Reader::handleSymbol(const Token &token)
{
    const char symbol = token.word.at(0);
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        addTextBytes(QByteArrayView(&symbol, 1));
        return;
    default:
        break;
    }
    flushBytes();
    switch (symbol) {
    case '*':
        m_ignorable = true;
        return;
    case '\n':
        endParagraph("\\par");
        break;
    default:
        if (const WordInfo info = lookupWord(token.word); info.kind == WordKind::Symbol && info.symbol)
            addText(QString(QChar(info.symbol)));
        else
            addInside(sourceOf(token));
        break;
    }
    m_ignorable = false;
}

void Reader::handleWord(const Token &token)
{
    const WordInfo &info = token.info;
    // After \* only the destinations the reader knows are read; the others are kept as they are.
    if (std::exchange(m_ignorable, false) && !info.has(Interpreted)) {
        startCapture(info.scope == WordScope::Section ? Capture::Section : Capture::Raw);
        return;
    }
    switch (info.id) {
    case WordId::Unicode: {
        const int code = token.param < 0 ? token.param + 65536 : token.param;
        addText(QString(QChar(char16_t(code & 0xFFFF))));
        m_skipUnits = top().unicodeSkip;
        return;
    }
    case WordId::UnicodeSkip:
        top().unicodeSkip = qBound(0, token.param, 10);
        return;
    default:
        break;
    }
    switch (info.kind) {
    case WordKind::Symbol:
        if (info.symbol) {
            addText(QString(QChar(info.symbol)));
            if (!m_doc.symbolWords.contains(QChar(info.symbol)))
                m_doc.symbolWords += QChar(info.symbol);
        } else {
            addRaw(sourceOf(token));
        }
        return;
    case WordKind::Break:
        if (info.id == WordId::Row)
            endRow();
        else if (!endsCell(info.id))
            addRaw(sourceOf(token)); // a cell mark outside any table ends nothing, as word processors read it
        else
            endParagraph("\\" + token.word);
        return;
    case WordKind::Destination:
        handleDestination(token);
        return;
    case WordKind::Flag:
    case WordKind::Toggle:
    case WordKind::RunType:
        break;
    }
    WordScope scope = info.scope;
    if (info.has(BorderSide))
        m_borderScope = scope;
    else if (scope == WordScope::Border)
        scope = m_borderScope;
    switch (scope) {
    case WordScope::Section:
        addSectionSource(sourceOf(token));
        return;
    case WordScope::Paragraph:
    case WordScope::Border:
        setParagraph(token);
        return;
    case WordScope::Row:
        if (info.id == WordId::RowDefault)
            startRowWords();
        m_flow.rowWords += wordText(token);
        ++m_flow.layoutChanges;
        return;
    case WordScope::Document:
        if (info.id != WordId::Rtf)
            addRaw(sourceOf(token));
        return;
    case WordScope::Character:
    case WordScope::Special:
        setCharacter(token);
        return;
    }
}

void Reader::handleDestination(const Token &token)
{
    State &state = top();
    if (m_stack.size() < 3 || m_overflow > 0)
        return;
    if (startsStory(token)) {
        startStory(token, true);
        return;
    }
    const Capture kept = token.info.scope == WordScope::Section ? Capture::Section : Capture::Raw;
    if (m_flow.textCount != state.textAtOpen) {
        startCapture(kept);
        return;
    }
    switch (token.info.id) {
    case WordId::Field:
        if (m_fields.size() >= MaxFieldDepth)
            m_doc.nestedTooDeep = true;
        m_fields.append(FieldRecord{++m_nextFieldId, {}});
        state.fieldGroup = true;
        state.destination = Destination::FieldGroup;
        return;
    case WordId::FieldInstruction:
        startCapture(Capture::FieldCode);
        return;
    case WordId::FieldResult:
        state.destination = Destination::FieldResult;
        if (!m_fields.isEmpty()) {
            const QString id = QString::number(m_fields.last().id);
            state.fieldIds = state.fieldIds.isEmpty() ? id : state.fieldIds + u' ' + id;
            // Kept by every format of the field's runs: at its size, not grown for appends.
            state.fieldIds.squeeze();
            state.fieldCodes = sharedFieldCodes(state.fieldCodes, m_fields.last().code);
            state.formatValid = false;
        }
        return;
    case WordId::Picture:
    case WordId::ShapePicture:
        startCapture(Capture::Picture);
        state.destination = token.info.id == WordId::Picture ? Destination::Picture : Destination::ShapePicture;
        m_picture.start();
        return;
    case WordId::OldNumbering:
        startCapture(Capture::Paragraph);
        return;
    case WordId::FontTable:
    case WordId::ColorTable:
        // Tables met again in the body are kept but not read a second time.
        startCapture(Capture::Raw);
        return;
    default:
        startCapture(kept);
        return;
    }
}

// Fields nested alike (the same codes, outermost first) share one list: a document that
// repeats a nest of fields would otherwise hold a list per level per repeat.
QVariantList Reader::sharedFieldCodes(const QVariantList &outer, const QByteArray &code)
{
    QVariantList &last = m_fieldCodesEndingWith[code];
    if (last.size() == outer.size() + 1 && std::equal(outer.cbegin(), outer.cend(), last.cbegin()))
        return last;
    QVariantList codes;
    codes.reserve(outer.size() + 1);
    codes.append(outer);
    codes.append(code);
    last = codes;
    return codes;
}

void Reader::setCharacter(const Token &token)
{
    State &state = top();
    const int param = token.param;
    const bool on = !token.hasParam || param != 0;
    switch (token.info.id) {
    case WordId::Plain: {
        const State fresh;
        state.charWords.clear();
        state.font = -1;
        state.fontSize = fresh.fontSize;
        state.bold = state.italic = state.underline = state.strike = false;
        state.foreground = state.background = state.vertical = 0;
        state.formatValid = false;
        return;
    }
    case WordId::Font:
        state.font = param;
        break;
    case WordId::FontSize:
        state.fontSize = param;
        break;
    case WordId::Bold:
        state.bold = on;
        break;
    case WordId::Italic:
        state.italic = on;
        break;
    case WordId::Underline:
        state.underline = on;
        break;
    case WordId::UnderlineNone:
        state.underline = false;
        break;
    case WordId::Strike:
        state.strike = on;
        break;
    case WordId::Foreground:
        state.foreground = param;
        break;
    case WordId::Background:
        state.background = param;
        break;
    case WordId::Superscript:
        state.vertical = 1;
        break;
    case WordId::Subscript:
        state.vertical = -1;
        break;
    case WordId::NoSuperSub:
        state.vertical = 0;
        break;
    default:
        break;
    }
    const bool runType = token.info.kind == WordKind::RunType;
    keepWord(state.charWords, Word{token.word, wordText(token), runType}, !runType && !token.info.has(Cumulative));
    state.formatValid = false;
}

void Reader::setParagraph(const Token &token)
{
    const int param = token.param;
    m_flow.paraWordsSinceEnd = true;
    ParagraphState &paragraph = top().paragraph;
    switch (token.info.id) {
    case WordId::ParagraphDefault:
        paragraph = ParagraphState{};
        return;
    case WordId::InTable:
        paragraph.inTable = true;
        break;
    case WordId::NestingLevel:
        paragraph.inTable = param > 0;
        break;
    case WordId::AlignLeft:
        paragraph.alignment = 0;
        break;
    case WordId::AlignCenter:
        paragraph.alignment = Qt::AlignHCenter;
        break;
    case WordId::AlignRight:
        paragraph.alignment = Qt::AlignRight;
        break;
    case WordId::AlignJustify:
        paragraph.alignment = Qt::AlignJustify;
        break;
    case WordId::LeftIndent:
        paragraph.leftIndent = param;
        break;
    case WordId::RightIndent:
        paragraph.rightIndent = param;
        break;
    case WordId::FirstIndent:
        paragraph.firstIndent = param;
        break;
    case WordId::SpaceBefore:
        paragraph.spaceBefore = param;
        break;
    case WordId::SpaceAfter:
        paragraph.spaceAfter = param;
        break;
    case WordId::TabStop:
        if (paragraph.tabs.size() < 64)
            paragraph.tabs.append(param);
        break;
    default:
        break;
    }
    keepWord(paragraph.words, Word{token.word, wordText(token)}, !token.info.has(Cumulative));
}

int Reader::codePage() const
{
    const FontEntry *font = m_fontTable.font(m_stack.last().font >= 0 ? m_stack.last().font : m_defaultFont);
    return font ? font->codePage : m_doc.codePage;
}

void Reader::addTextBytes(QByteArrayView bytes)
{
    // Decoded at once when the run ends, so that a character's two bytes stay together.
    if (m_bytes.isEmpty())
        m_bytesCodePage = codePage();
    m_bytes += bytes;
}

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QByteArray bytes = std::exchange(m_bytes, QByteArray());
    addText(m_decoder.decode(bytes, m_bytesCodePage));
}

const QTextCharFormat &Reader::charFormat()
{
    State &state = top();
    if (state.formatValid)
        return state.format;
    QTextCharFormat format;
    const FontEntry *font = m_fontTable.font(state.font >= 0 ? state.font : m_defaultFont);
    if (font && shownFamily(font->name))
        format.setFontFamilies(QStringList{font->name});
    if (state.fontSize > 0 && state.fontSize < 3200)
        format.setFontPointSize(state.fontSize / 2.0);
    if (state.bold)
        format.setFontWeight(QFont::Bold);
    if (state.italic)
        format.setFontItalic(true);
    if (state.underline)
        format.setFontUnderline(true);
    if (state.strike)
        format.setFontStrikeOut(true);
    if (const QColor color = m_colorTable.color(state.foreground); color.isValid())
        format.setForeground(color);
    if (const QColor color = m_colorTable.color(state.background); color.isValid())
        format.setBackground(color);
    if (state.vertical != 0)
        format.setVerticalAlignment(state.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                       : QTextCharFormat::AlignSubScript);
    format.setProperty(Kept::CharWords, sharedText(joinWords(state.charWords)));
    if (!state.fieldIds.isEmpty()) {
        format.setProperty(Kept::FieldIds, state.fieldIds);
        format.setProperty(Kept::FieldCodes, state.fieldCodes);
    }
    state.format = sharedFormat(format);
    state.formatValid = true;
    return state.format;
}

bool Reader::shownFamily(const QString &family)
{
    // Qt matches every family with the system's fonts and its font cache, once full,
    // looks itself over for each new one: past a thousand families the view shows the
    // others in its own font (they are still written back as they were).
    constexpr qsizetype MaxShownFamilies = 1000;
    if (family.isEmpty())
        return false;
    if (m_shownFamilies.size() < MaxShownFamilies)
        m_shownFamilies.insert(family);
    return m_shownFamilies.contains(family);
}

QString Reader::sharedText(const QByteArray &latin1)
{
    auto found = m_sharedTexts.constFind(latin1);
    if (found == m_sharedTexts.constEnd())
        found = m_sharedTexts.insert(latin1, QString::fromLatin1(latin1));
    return found.value();
}

QTextBlockFormat Reader::sharedBlockFormat(const QTextBlockFormat &format)
{
    QList<QTextBlockFormat> &equalWords = m_sharedBlockFormats[format.stringProperty(Kept::ParagraphWords)];
    for (const QTextBlockFormat &known : std::as_const(equalWords)) {
        if (known == format)
            return known;
    }
    if (equalWords.size() < 16)
        equalWords.append(format);
    return format;
}

QTextCharFormat Reader::sharedFormat(const QTextCharFormat &format)
{
    QList<QTextCharFormat> &equalWords = m_sharedFormats[format.stringProperty(Kept::CharWords)];
    for (const QTextCharFormat &known : std::as_const(equalWords)) {
        if (known == format)
            return known;
    }
    // Formats that differ only by their field stay few per bucket: the search stays short.
    if (equalWords.size() < 16)
        equalWords.append(format);
    return format;
}

void Reader::addInside(QByteArrayView source)
{
    // Kept with the text it follows, unless nothing of the paragraph's text, or kept
    // source still waiting for the next character, stands before it.
    if (m_flow.para.runs.isEmpty() || m_flow.para.runs.last().format.isImageFormat() || !m_flow.pendingRaw.isEmpty()) {
        addRaw(source);
        return;
    }
    Run &run = m_flow.para.runs.last();
    const qsizetype before = run.inside.size();
    appendInsidePiece(run.inside, run.text.size(), source);
    m_flow.insideBytes += run.inside.size() - before;
}

void Reader::addRaw(QByteArrayView source)
{
    if (m_flow.pendingRaw.isEmpty())
        m_flow.pendingRawAtStart = m_flow.para.runs.isEmpty() && !m_flow.paraWordsSinceEnd;
    m_flow.pendingRaw.append(source);
}

bool Reader::endsCell(WordId id) const
{
    switch (id) {
    case WordId::Cell:
        return m_stack.last().paragraph.inTable || m_flow.rowDefined;
    case WordId::NestedCell:
        return m_stack.last().paragraph.inTable;
    default:
        return true;
    }
}

void Reader::startRowWords()
{
    m_flow.rowWords.clear();
    m_flow.rowDefined = true;
    // Source met before the row's definition is written before it again (a bookmark,
    // a list number of the first cell would otherwise stand before \trowd).
    if (!m_flow.para.runs.isEmpty())
        return;
    if (m_flow.pendingRawAtStart)
        m_flow.paraRawStart += m_flow.pendingRaw.take();
    m_flow.rawBeforeRow += std::exchange(m_flow.paraRawStart, QByteArray());
}

void Reader::addSectionSource(QByteArrayView source)
{
    ++m_flow.layoutChanges;
    // Before anything of the paragraph, section words keep their place among the other
    // kept source: document settings written there may depend on the order.
    if (m_flow.para.runs.isEmpty() && !m_flow.paraWordsSinceEnd
        && (m_flow.pendingRaw.isEmpty() || m_flow.pendingRawAtStart)) {
        m_flow.paraRawStart += m_flow.pendingRaw.take();
        m_flow.paraRawStart += source;
    } else {
        m_flow.sectionSource += source;
    }
}

bool Reader::takeRawBefore(QTextCharFormat &format)
{
    if (m_flow.pendingRaw.isEmpty())
        return false;
    // Source met before the paragraph's first character stays before its \pard.
    if (m_flow.pendingRawAtStart) {
        m_flow.paraRawStart += m_flow.pendingRaw.take();
        return false;
    }
    format.setProperty(Kept::RawBefore, m_flow.pendingRaw.take());
    format.setProperty(Kept::RawBeforeId, ++m_nextRawId);
    return true;
}

void Reader::addText(const QString &input)
{
    if (input.isEmpty())
        return;
    QString text = input;
    m_flow.textCount += text.size();
    // Characters that would break a block or a frame inside QTextDocument.
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0)
            c = QChar(u' ');
    }
    QTextCharFormat format = charFormat();
    QTextCharFormat first = format;
    if (takeRawBefore(first)) {
        m_flow.para.runs.append(Run{text.left(1), first, {}});
        text.remove(0, 1);
        if (text.isEmpty())
            return;
    }
    if (!m_flow.para.runs.isEmpty() && !m_flow.para.runs.last().format.isImageFormat()
        && m_flow.para.runs.last().format == format)
        m_flow.para.runs.last().text += text;
    else
        m_flow.para.runs.append(Run{text, format, {}});
}

void Reader::addPicture(const QByteArray &source)
{
    const PictureReader::Picture picture = m_picture.finish();
    QTextImageFormat format;
    format.merge(charFormat());
    format.setName(QStringLiteral("rtfimg:%1").arg(++m_nextPicture));
    format.setWidth(picture.size.width());
    format.setHeight(picture.size.height());
    format.setProperty(Kept::ObjectSource, source);
    takeRawBefore(format);
    m_flow.para.runs.append(Run{QString(QChar::ObjectReplacementCharacter), format, {}});
    if (!picture.image.isNull())
        m_doc.pictures.insert(format.name(), picture.image);
    ++m_flow.textCount;
}

QTextBlockFormat Reader::blockFormat(const QByteArray &endWord)
{
    const ParagraphState &state = top().paragraph;
    QTextBlockFormat format;
    if (state.alignment)
        format.setAlignment(Qt::Alignment(state.alignment));
    // Only what differs from none: a paragraph's format stays as long as the document,
    // and most paragraphs have no indent or spacing.
    const auto setIfAny = [&format](int property, int twips, int lowest) {
        if (const int bounded = qBound(lowest, twips, 31680))
            format.setProperty(property, bounded * PixelsPerTwip);
    };
    setIfAny(QTextFormat::BlockLeftMargin, state.leftIndent, 0);
    setIfAny(QTextFormat::BlockRightMargin, state.rightIndent, 0);
    setIfAny(QTextFormat::TextIndent, state.firstIndent, -31680);
    setIfAny(QTextFormat::BlockTopMargin, state.spaceBefore, 0);
    setIfAny(QTextFormat::BlockBottomMargin, state.spaceAfter, 0);
    QList<QTextOption::Tab> tabs;
    for (int position : state.tabs)
        tabs.append(QTextOption::Tab(qBound(0, position, 31680) * PixelsPerTwip, QTextOption::LeftTab));
    if (!tabs.isEmpty())
        format.setTabPositions(tabs);
    format.setProperty(Kept::ParagraphWords, sharedText(joinWords(state.words)));
    format.setProperty(Kept::MarkWords, sharedText(joinWords(top().charWords)));
    format.setProperty(Kept::EndWord, sharedText(endWord));
    if (!m_flow.sectionSource.isEmpty())
        format.setProperty(Kept::SectionSource, std::exchange(m_flow.sectionSource, QByteArray()));
    if (m_flow.pendingRawAtStart)
        m_flow.paraRawStart += m_flow.pendingRaw.take();
    if (!m_flow.rawBeforeRow.isEmpty())
        format.setProperty(Kept::RawBeforeRow, std::exchange(m_flow.rawBeforeRow, QByteArray()));
    if (!m_flow.paraRawStart.isEmpty())
        format.setProperty(Kept::RawStart, std::exchange(m_flow.paraRawStart, QByteArray()));
    if (!m_flow.pendingRaw.isEmpty())
        format.setProperty(Kept::RawEnd, m_flow.pendingRaw.take());
    // The parts of a paragraph split by an edit share its id: its kept source is then
    // written once, and its end word only after its last part. A paragraph with neither
    // needs no id, and paragraphs alike share one format instead of one each.
    if (Kept::needsParagraphId(format)) {
        format.setProperty(Kept::BlockId, ++m_nextBlockId);
        return format;
    }
    return sharedBlockFormat(format);
}

void Reader::endParagraph(const QByteArray &endWord)
{
    flushBytes();
    m_flow.para.format = blockFormat(endWord);
    m_flow.para.markFormat = charFormat();
    Paragraph para = std::exchange(m_flow.para, Paragraph{});
    para.runs.squeeze();
    m_flow.paraWordsSinceEnd = false;
    m_flow.textAtParagraphEnd = m_flow.textCount;
    ++m_flow.layoutChanges;
    if (endWord == "\\cell") {
        m_flow.cellParas.append(para);
        m_flow.rowCells.append(takeSqueezed(m_flow.cellParas));
    } else if (top().paragraph.inTable || endWord == "\\nestcell") {
        m_flow.cellParas.append(para);
    } else {
        flushTable();
        m_flow.items.append(para);
    }
    // The body's sections: where their headers and footers are shown.
    if (endWord == "\\sect" && m_openStories.isEmpty()) {
        ++m_bodySections;
        m_doc.sectionStarts.append(int(m_flow.items.size()));
    }
}

void Reader::endRow()
{
    flushBytes();
    ++m_flow.layoutChanges;
    // Outside any table a row mark ends the paragraph it stands in, if any.
    if (m_flow.cellParas.isEmpty() && m_flow.rowCells.isEmpty() && !endsCell(WordId::Cell)) {
        if (!m_flow.para.runs.isEmpty())
            endParagraph("\\row");
        else
            addRaw("\\row ");
        return;
    }
    if (!m_flow.para.runs.isEmpty())
        endParagraph("\\cell");
    if (!m_flow.cellParas.isEmpty())
        m_flow.rowCells.append(takeSqueezed(m_flow.cellParas));
    if (m_flow.rowCells.isEmpty()) {
        addRaw("\\row ");
        return;
    }
    m_flow.table.rows.append(Row{takeSqueezed(m_flow.rowCells), sharedText(m_flow.rowWords),
                                 sharedText(joinWords(top().paragraph.words)), sharedText(joinWords(top().charWords))});
    m_flow.rowDefined = false;
    m_flow.layoutAtRowEnd = m_flow.layoutChanges;
    m_flow.textAtRowEnd = m_flow.textCount;
}

void Reader::flushTable()
{
    if (!m_flow.cellParas.isEmpty())
        m_flow.rowCells.append(takeSqueezed(m_flow.cellParas));
    if (!m_flow.rowCells.isEmpty())
        // A row with no \row and no definition of its own since the last row is written so.
        m_flow.table.rows.append(Row{takeSqueezed(m_flow.rowCells),
                                     m_flow.rowDefined ? sharedText(m_flow.rowWords) : QString(),
                                     {},
                                     {},
                                     false,
                                     false});
    if (!m_flow.table.rows.isEmpty())
        m_flow.items.append(std::exchange(m_flow.table, Table{}));
}

void Reader::finishFlow()
{
    flushBytes();
    if (!m_flow.para.runs.isEmpty() || !m_flow.pendingRaw.isEmpty() || !m_flow.paraRawStart.isEmpty()
        || !m_flow.sectionSource.isEmpty() || !m_flow.rawBeforeRow.isEmpty()) {
        // The last paragraph has no end mark of its own: keep it outside any table.
        top().paragraph.inTable = false;
        endParagraph(QByteArray());
    }
    flushTable();
}

void Reader::finish()
{
    m_overflow = 0;
    // A story whose group the input leaves open ends with the input.
    while (!m_openStories.isEmpty()) {
        while (!top().storyOwner)
            m_stack.removeLast();
        closeStory(m_tokenizer.bytes().size(), false);
    }
    while (m_stack.size() > 2)
        m_stack.removeLast();
    if (m_stack.isEmpty())
        m_stack.append(State{});
    finishFlow();
    m_doc.body = std::move(m_flow.items);
}

bool Reader::startsStory(const Token &token) const
{
    // One story to a group: a second story word in it is kept as the source it is.
    return storyKindOf(token.info.id) != StoryKind::Body && m_overflow == 0 && m_stack.size() >= 3
           && !m_stack.last().inComment && !m_stack.last().storyOwner;
}

void Reader::startStory(const Token &token, bool inFlow)
{
    if (m_doc.storyMarker.isEmpty()) {
        QByteArray word = "tolvanstory";
        while (m_tokenizer.bytes().contains("\\" + word))
            word += 'x';
        m_doc.storyMarker = "{\\*\\" + word;
    }
    State &state = top();
    // A story whose group showed text before its word starts at its word, as a kept
    // destination does; no kept group can hold it, since its group showed text.
    const bool midGroup = inFlow && m_flow.textCount != state.textAtOpen;
    OpenStory open{Story{}, midGroup ? m_destinationStart : state.groupStart, !midGroup, inFlow, Flow(*this)};
    Story &story = open.story;
    story.id = ++m_nextStoryId;
    story.kind = storyKindOf(token.info.id);
    story.parent = m_openStories.isEmpty() ? 0 : m_openStories.last().story.id;
    if (story.parent == 0) {
        // A paragraph after a table that is not yet ended comes after it.
        const bool tableOpen =
            !m_flow.table.rows.isEmpty() || !m_flow.rowCells.isEmpty() || !m_flow.cellParas.isEmpty();
        story.anchor = int(m_flow.items.size()) + (tableOpen && !state.paragraph.inTable ? 1 : 0);
        if (isHeader(story.kind) || isFooter(story.kind))
            story.section = m_bodySections;
    }
    story.head = (midGroup ? "{" : "") + keptBytes(open.begin, token.end);
    // The story's text is not the text of the groups around it: counts go on from
    // here inside it and come back to their values at its end.
    Flow inner(*this);
    inner.textCount = m_flow.textCount;
    inner.layoutChanges = m_flow.layoutChanges;
    open.outer = std::exchange(m_flow, std::move(inner));
    m_openStories.append(std::move(open));
    state.storyOwner = true;
    state.destination = Destination::Body;
    state.textAtOpen = m_flow.textCount;
    state.layoutAtOpen = m_flow.layoutChanges;
    state.rawAtOpen = 0;
    state.insideAtOpen = 0;
    state.fieldIds.clear();
    state.fieldCodes.clear();
    state.formatValid = false;
    state.paragraph.inTable = false;
}

void Reader::closeStory(qsizetype end, bool closed)
{
    finishFlow();
    m_stack.removeLast();
    OpenStory open = m_openStories.takeLast();
    Story &story = open.story;
    story.items = std::move(m_flow.items);
    const QByteArray source = (open.spliced ? QByteArray() : QByteArray("{")) + keptBytes(open.begin, end);
    if (story.kind == StoryKind::Footnote && startsWithEndnoteWord(QByteArrayView(source).sliced(story.head.size())))
        story.kind = StoryKind::Endnote;
    // The groups an input cut short leaves open went with it: such a story is written
    // from what was read of it, never from its source.
    if (closed)
        story.source = source;
    if (!(isHeader(story.kind) || isFooter(story.kind)))
        story.number = ++m_storyCounts[story.kind];
    const QByteArray marker = markerOf(story);
    m_flow = std::move(open.outer);
    if (open.spliced) {
        const auto at = std::lower_bound(m_storySpans.begin(), m_storySpans.end(), open.begin,
                                         [](const StorySpan &span, qsizetype begin) { return span.begin < begin; });
        m_storySpans.insert(at, StorySpan{open.begin, end, marker});
    }
    // In a flow, the marker stands where the group's source would have been kept.
    if (open.inFlow)
        (isHeader(story.kind) || isFooter(story.kind)) ? addSectionSource(marker) : addRaw(marker);
    m_doc.stories.append(std::move(story));
}

QByteArray Reader::markerOf(const Story &story) const
{
    return m_doc.storyMarker + QByteArray::number(story.id) + "\\" + markerWordOf(story.kind) + "}";
}

QByteArray Reader::keptBytes(qsizetype begin, qsizetype end) const
{
    const QByteArray &input = m_tokenizer.bytes();
    auto span = std::lower_bound(m_storySpans.cbegin(), m_storySpans.cend(), begin,
                                 [](const StorySpan &span, qsizetype at) { return span.begin < at; });
    if (span == m_storySpans.cend() || span->begin >= end)
        return input.mid(begin, end - begin);
    QByteArray kept;
    qsizetype at = begin;
    for (; span != m_storySpans.cend() && span->begin < end; ++span) {
        // A story inside one already replaced, or reaching past the range, is not another.
        if (span->begin < at || span->end > end)
            continue;
        kept += input.mid(at, span->begin - at);
        kept += span->marker;
        at = span->end;
    }
    return kept + input.mid(at, end - at);
}

} // namespace rtf

#include "RtfReader.h"

#include "CodePages.h"
#include "ControlWords.h"
#include "KeptProperties.h"

#include <QTextImageFormat>

namespace rtf {

namespace {

constexpr int MaxDepth = 10000; // HTML mail converted to RTF nests a few thousand groups
constexpr int MaxKeptWords = 128;
constexpr double PixelsPerTwip = 96.0 / 1440.0;

bool isBlank(const QByteArray &text)
{
    for (char c : text) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

// Words that change what the view shows: they start the body when met in the header.
bool isShownCharacterWord(const QByteArray &word)
{
    static const QList<QByteArray> words = {"plain", "f", "fs", "b", "i", "ul", "ulnone", "strike", "cf", "cb",
                                            "highlight", "chcbpat", "super", "sub", "nosupersub", "u", "up", "dn"};
    return words.contains(word);
}

QByteArray wordText(const Token &token)
{
    return "\\" + token.word + (token.hasParam ? QByteArray::number(token.param) : QByteArray());
}

} // namespace

Reader::Reader(const QByteArray &bytes) : m_tokenizer(bytes), m_pendingRaw(m_tokenizer.bytes()) {}

void Reader::PendingSource::append(const QByteArray &source)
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
        m_bytes += m_input.mid(m_groupBegin, m_groupEnd - m_groupBegin);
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
        word.runTypeName = words.isEmpty() ? QByteArray() : words.last().runType ? words.last().name : words.last().runTypeName;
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
    while (!m_done) {
        const Token token = m_tokenizer.next();
        if (token.type == Token::End)
            break;
        handleToken(token);
    }
    finish();
    return std::move(m_doc);
}

QByteArray Reader::sourceOf(const Token &token) const
{
    return m_tokenizer.bytes().mid(token.begin, token.end - token.begin);
}

void Reader::handleToken(const Token &token)
{
    // The fallback of \uN: text bytes, \'hh and \bin count as one unit each.
    if (m_skipUnits > 0) {
        if (token.type == Token::Text) {
            if (token.data.size() <= m_skipUnits) {
                m_skipUnits -= token.data.size();
                return;
            }
            Token rest = token;
            rest.data = token.data.mid(m_skipUnits);
            m_skipUnits = 0;
            handleToken(rest);
            return;
        }
        if (token.type == Token::HexByte || token.type == Token::Binary) {
            --m_skipUnits;
            return;
        }
        m_skipUnits = 0;
    }
    // A destination's source starts at its \* when it has one.
    if (!m_ignorable || token.type != Token::ControlWord)
        m_destinationStart = token.begin;
    if (token.type == Token::GroupOpen) {
        m_ignorable = false;
        openGroup(token);
        return;
    }
    if (token.type == Token::GroupClose) {
        m_ignorable = false;
        closeGroup(token);
        return;
    }
    if (m_stack.size() < 2)
        return; // outside the document group
    State &state = top();
    if (state.headerCandidate) {
        state.headerCandidate = false;
        const bool headerGroup = (token.type == Token::ControlSymbol && token.word == "*")
                                 || (token.type == Token::ControlWord && lookupWord(token.word).kind == WordKind::Destination
                                     && lookupWord(token.word).scope == WordScope::Document);
        if (m_inHeader && headerGroup) {
            if (token.type == Token::ControlWord && token.word == "fonttbl") {
                state.destination = Destination::FontTable;
                m_tablesSeen = true;
                m_doc.hasFontTable = true;
            } else if (token.type == Token::ControlWord && token.word == "colortbl") {
                state.destination = Destination::ColorTable;
                m_tablesSeen = true;
                m_doc.hasColorTable = true;
                m_entryStart = -1;
            } else {
                startCapture(Capture::Header);
            }
            return;
        }
        m_inHeader = false;
    }
    if (m_inHeader && m_stack.size() == 2 && !startsBody(token)) {
        handleHeaderToken(token);
        return;
    }
    if (m_stack.size() == 2 && m_inHeader) {
        m_inHeader = false;
        // A \pard that starts the body resets nothing yet: source after it stands before the first paragraph.
        if (token.type == Token::ControlWord && token.word == "pard")
            return;
    }
    switch (state.destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        handleFontTable(token);
        return;
    case Destination::ColorTable:
        handleColorTable(token);
        return;
    case Destination::Picture:
        handlePicture(token);
        return;
    case Destination::ShapePicture:
        if (token.type == Token::ControlWord && token.word == "pict") {
            state.destination = Destination::Picture;
            m_picture = PictureData{};
        }
        return;
    case Destination::FieldGroup:
        if (token.type == Token::ControlWord && (token.word == "fldinst" || token.word == "fldrslt")) {
            m_ignorable = false;
            handleDestination(token);
        } else if (token.type == Token::ControlSymbol && token.word == "*") {
            m_ignorable = true;
        } else if (state.fieldGroup && !m_fields.isEmpty()) {
            m_fields.last().code += sourceOf(token);
        } else {
            startCapture(Capture::FieldCode);
        }
        return;
    case Destination::Body:
    case Destination::FieldResult:
        break;
    }
    switch (token.type) {
    case Token::Text:
        if (m_bytes.isEmpty())
            m_bytesCodePage = codePage();
        m_bytes += token.data;
        return;
    case Token::HexByte:
        if (m_bytes.isEmpty())
            m_bytesCodePage = codePage();
        m_bytes += char(token.byte);
        return;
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

bool Reader::startsBody(const Token &token) const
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
        const WordInfo info = lookupWord(token.word);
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
        return isShownCharacterWord(token.word) && !fontTableAhead(token);
    }
    default:
        return false;
    }
}

bool Reader::fontTableAhead(const Token &token) const
{
    return !m_tablesSeen && m_tokenizer.bytes().indexOf("{\\fonttbl", token.end) >= 0;
}

void Reader::handleHeaderToken(const Token &token)
{
    if (token.type == Token::ControlWord) {
        const WordInfo info = lookupWord(token.word);
        if (info.borderSide)
            m_borderScope = info.scope;
        if (token.word == "uc")
            top().unicodeSkip = qBound(0, token.param, 10);
        // The writer sets its own \uc1 after the header.
        if (token.word == "rtf" || token.word == "uc")
            return;
        if (token.word == "ansicpg" && token.param > 0)
            m_doc.codePage = token.param;
        else if (token.word == "mac")
            m_doc.codePage = 10000;
        else if (token.word == "pc")
            m_doc.codePage = 437;
        else if (token.word == "pca")
            m_doc.codePage = 850;
        else if (token.word == "deff")
            m_defaultFont = token.param;
        else if (isShownCharacterWord(token.word))
            setCharacter(token, info); // a default of the body's text, kept in the header too
    }
    (m_tablesSeen ? m_doc.headerAfterTables : m_doc.headerBeforeTables) += sourceOf(token);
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
    state.textAtOpen = m_textCount;
    state.rawAtOpen = m_pendingRaw.size();
    state.layoutAtOpen = m_layoutChanges;
    state.capture = Capture::None;
    state.captureStart = -1;
    state.fieldGroup = false;
    state.pictureOwner = false;
    state.headerCandidate = m_inHeader && m_stack.size() == 2;
    state.fontEntryOwner = state.destination == Destination::FontTable && !state.fontEntry;
    if (state.fontEntryOwner) {
        state.fontEntry = true;
        startFontEntry(token.end);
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
    const State closed = m_stack.takeLast();
    if (closed.fontEntryOwner)
        finishFontEntry(token.begin);
    // Taken only for a group that is kept: copying every group's source would cost
    // time in proportion to the nesting depth.
    const auto source = [&] {
        return closed.captureStart < 0 ? m_tokenizer.bytes().mid(closed.groupStart, token.end - closed.groupStart)
                                       : "{" + m_tokenizer.bytes().mid(closed.captureStart, token.end - closed.captureStart);
    };
    if (closed.fieldGroup && !m_fields.isEmpty())
        m_fields.removeLast();
    // A group that shows nothing but holds kept source is kept whole, braces and
    // group-local words included, so it reads back as it was written.
    const bool shown = m_textCount != closed.textAtOpen || m_layoutChanges != closed.layoutAtOpen;
    const bool body = closed.destination == Destination::Body || closed.destination == Destination::FieldResult
                      || closed.destination == Destination::FieldGroup;
    if (!shown && body && closed.capture == Capture::None && m_stack.size() >= 2
        && (closed.fieldGroup || m_pendingRaw.size() > closed.rawAtOpen)) {
        if (closed.rawAtOpen == 0)
            m_pendingRawAtStart = m_para.runs.isEmpty() && !m_paraWordsSinceEnd;
        m_pendingRaw.replaceWithGroup(closed.rawAtOpen, closed.groupStart, token.end);
    }
    // A row that ends a group ({... \row }, as Word writes it): readers restore the
    // state the group changed once the row is read, so the group is written again.
    if (m_layoutAtRowEnd == m_layoutChanges && m_textAtRowEnd == m_textCount && closed.layoutAtOpen < m_layoutAtRowEnd
        && m_stack.size() >= 2 && !m_table.rows.isEmpty()) {
        m_table.rows.last().endInGroup = true;
        m_layoutAtRowEnd = -1;
    }
    // Paragraph properties given in a group that showed text of the open paragraph
    // stay with that paragraph, as LibreOffice shows it.
    if (body && m_stack.size() >= 2 && m_textCount > closed.textAtOpen && m_textCount > m_textAtParagraphEnd)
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
    state.captureStart = m_textCount != state.textAtOpen ? m_destinationStart : -1;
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
        m_paraWordsSinceEnd = true;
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
        if (m_bytes.isEmpty())
            m_bytesCodePage = codePage();
        m_bytes += symbol;
        return;
    default:
        break;
    }
    flushBytes();
    switch (symbol) {
    case '~':
        addText(QString(QChar(0x00A0)));
        break;
    case '-':
        addText(QString(QChar(0x00AD)));
        break;
    case '_':
        addText(QString(QChar(0x2011)));
        break;
    case '*':
        m_ignorable = true;
        return;
    case '\n':
        endParagraph("\\par");
        break;
    default:
        addRaw(sourceOf(token));
        break;
    }
    m_ignorable = false;
}

void Reader::handleWord(const Token &token)
{
    const QByteArray &word = token.word;
    const WordInfo info = lookupWord(word);
    if (m_ignorable) {
        m_ignorable = false;
        const bool interpreted = word == "fldinst" || word == "shppict" || word == "field" || word == "fldrslt" || word == "pn";
        if (!interpreted) {
            startCapture(info.scope == WordScope::Section ? Capture::Section : Capture::Raw);
            return;
        }
    }
    if (word == "u") {
        const int code = token.param < 0 ? token.param + 65536 : token.param;
        addText(QString(QChar(char16_t(code & 0xFFFF))));
        m_skipUnits = top().unicodeSkip;
        return;
    }
    if (word == "uc") {
        top().unicodeSkip = qBound(0, token.param, 10);
        return;
    }
    switch (info.kind) {
    case WordKind::Symbol:
        if (info.symbol)
            addText(QString(QChar(info.symbol)));
        else
            addRaw(sourceOf(token));
        return;
    case WordKind::Break:
        if (word == "row")
            endRow();
        else
            endParagraph("\\" + word);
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
    if (info.borderSide)
        m_borderScope = scope;
    else if (scope == WordScope::Border)
        scope = m_borderScope;
    switch (scope) {
    case WordScope::Section:
        addSectionSource(sourceOf(token));
        return;
    case WordScope::Paragraph:
    case WordScope::Border:
        setParagraph(token, info);
        return;
    case WordScope::Row:
        if (word == "trowd")
            startRowWords();
        m_rowWords += wordText(token);
        ++m_layoutChanges;
        return;
    case WordScope::Document:
        if (word != "rtf")
            addRaw(sourceOf(token));
        return;
    case WordScope::Character:
    case WordScope::Special:
        setCharacter(token, info);
        return;
    }
}

void Reader::handleDestination(const Token &token)
{
    const QByteArray &word = token.word;
    State &state = top();
    if (m_stack.size() < 3 || m_overflow > 0)
        return;
    const Capture kept = lookupWord(word).scope == WordScope::Section ? Capture::Section : Capture::Raw;
    if (m_textCount != state.textAtOpen) {
        startCapture(kept);
        return;
    }
    if (word == "field") {
        FieldRecord field;
        field.id = ++m_nextFieldId;
        m_fields.append(field);
        state.fieldGroup = true;
        state.destination = Destination::FieldGroup;
    } else if (word == "fldinst") {
        startCapture(Capture::FieldCode);
    } else if (word == "fldrslt") {
        state.destination = Destination::FieldResult;
        if (!m_fields.isEmpty()) {
            state.fields.append(FieldLink{m_fields.last().id, m_fields.last().code});
            state.formatValid = false;
        }
    } else if (word == "pict") {
        startCapture(Capture::Picture);
        state.destination = Destination::Picture;
        m_picture = PictureData{};
    } else if (word == "shppict") {
        startCapture(Capture::Picture);
        state.destination = Destination::ShapePicture;
        m_picture = PictureData{};
    } else if (word == "pn") {
        startCapture(Capture::Paragraph);
    } else if (word == "fonttbl" || word == "colortbl") {
        // Tables met again in the body are kept but not read a second time.
        startCapture(Capture::Raw);
    } else {
        startCapture(kept);
    }
}

void Reader::setCharacter(const Token &token, const WordInfo &info)
{
    State &state = top();
    const QByteArray &word = token.word;
    const int param = token.param;
    const bool on = !token.hasParam || param != 0;
    if (word == "plain") {
        const State fresh;
        state.charWords.clear();
        state.font = -1;
        state.fontSize = fresh.fontSize;
        state.bold = state.italic = state.underline = state.strike = false;
        state.foreground = state.background = state.vertical = 0;
        state.formatValid = false;
        return;
    }
    if (word == "f")
        state.font = param;
    else if (word == "fs")
        state.fontSize = param;
    else if (word == "b")
        state.bold = on;
    else if (word == "i")
        state.italic = on;
    else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "ulth" || word == "uldash")
        state.underline = on;
    else if (word == "ulnone")
        state.underline = false;
    else if (word == "strike" || word == "striked")
        state.strike = on;
    else if (word == "cf")
        state.foreground = param;
    else if (word == "cb" || word == "highlight" || word == "chcbpat")
        state.background = param;
    else if (word == "super")
        state.vertical = 1;
    else if (word == "sub")
        state.vertical = -1;
    else if (word == "nosupersub")
        state.vertical = 0;
    const bool runType = info.kind == WordKind::RunType;
    keepWord(state.charWords, Word{word, wordText(token), runType}, !runType && !info.cumulative);
    state.formatValid = false;
}

void Reader::setParagraph(const Token &token, const WordInfo &info)
{
    const QByteArray &word = token.word;
    const int param = token.param;
    m_paraWordsSinceEnd = true;
    ParagraphState &paragraph = top().paragraph;
    if (word == "pard") {
        paragraph = ParagraphState{};
        return;
    }
    if (word == "intbl")
        paragraph.inTable = true;
    else if (word == "itap")
        paragraph.inTable = param > 0;
    else if (word == "ql")
        paragraph.alignment = 0;
    else if (word == "qc")
        paragraph.alignment = Qt::AlignHCenter;
    else if (word == "qr")
        paragraph.alignment = Qt::AlignRight;
    else if (word == "qj")
        paragraph.alignment = Qt::AlignJustify;
    else if (word == "li")
        paragraph.leftIndent = param;
    else if (word == "ri")
        paragraph.rightIndent = param;
    else if (word == "fi")
        paragraph.firstIndent = param;
    else if (word == "sb")
        paragraph.spaceBefore = param;
    else if (word == "sa")
        paragraph.spaceAfter = param;
    else if (word == "tx" && paragraph.tabs.size() < 64)
        paragraph.tabs.append(param);
    keepWord(paragraph.words, Word{word, wordText(token)}, !info.cumulative);
}

void Reader::handleFontTable(const Token &token)
{
    if (token.type == Token::ControlSymbol && token.word == "*") {
        m_ignorable = true;
        return;
    }
    if (m_ignorable) {
        m_ignorable = false;
        startCapture(Capture::None);
        return;
    }
    if (m_entryStart < 0) {
        if (token.type == Token::Text && isBlank(token.data))
            return;
        startFontEntry(token.begin);
    }
    switch (token.type) {
    case Token::ControlWord:
        if (token.word == "f")
            m_font.index = token.param;
        else if (token.word == "fcharset")
            m_fontCharset = token.param;
        else if (token.word == "cpg")
            m_fontCodePage = token.param;
        else if (lookupWord(token.word).kind == WordKind::Destination)
            startCapture(Capture::None);
        return;
    case Token::HexByte:
        if (!m_fontNameDone)
            m_fontName += char(token.byte);
        return;
    case Token::Text: {
        if (m_fontNameDone)
            return;
        const qsizetype semicolon = token.data.indexOf(';');
        if (semicolon < 0) {
            m_fontName += token.data;
            return;
        }
        m_fontName += token.data.left(semicolon);
        m_fontNameDone = true;
        // An entry written without braces ends at its semicolon, one in braces at its closing brace.
        if (!top().fontEntry)
            finishFontEntry(token.begin + semicolon + 1);
        return;
    }
    default:
        return;
    }
}

void Reader::startFontEntry(qsizetype start)
{
    m_entryStart = start;
    m_font = FontEntry{};
    m_fontCharset = -1;
    m_fontCodePage = 0;
    m_fontName.clear();
    m_fontNameDone = false;
}

void Reader::finishFontEntry(qsizetype end)
{
    if (m_entryStart < 0)
        return;
    m_font.source = m_tokenizer.bytes().mid(m_entryStart, end - m_entryStart);
    m_font.codePage = m_fontCodePage > 0 ? m_fontCodePage
                      : m_fontCharset >= 0 ? CodePages::fromCharset(m_fontCharset, m_doc.codePage)
                                           : m_doc.codePage;
    m_font.name = m_decoder.decode(m_fontName, m_font.codePage == CodePages::Symbol ? 1252 : m_font.codePage).trimmed();
    m_fontIndex.insert(m_font.index, m_doc.fonts.size());
    m_doc.fonts.append(m_font);
    m_entryStart = -1;
}

void Reader::handleColorTable(const Token &token)
{
    if (m_entryStart < 0) {
        if (token.type == Token::Text && isBlank(token.data))
            return;
        m_entryStart = token.begin;
        m_color = QColor();
    }
    if (token.type == Token::ControlWord) {
        if (!m_color.isValid())
            m_color = QColor(0, 0, 0);
        const int value = qBound(0, token.param, 255);
        if (token.word == "red")
            m_color.setRed(value);
        else if (token.word == "green")
            m_color.setGreen(value);
        else if (token.word == "blue")
            m_color.setBlue(value);
        return;
    }
    if (token.type != Token::Text)
        return;
    qsizetype from = 0;
    qsizetype semicolon = token.data.indexOf(';');
    while (semicolon >= 0) {
        const qsizetype end = token.begin + semicolon + 1;
        m_doc.colors.append(ColorEntry{m_color, m_tokenizer.bytes().mid(m_entryStart, end - m_entryStart)});
        m_color = QColor();
        from = semicolon + 1;
        m_entryStart = token.begin + from;
        semicolon = token.data.indexOf(';', from);
    }
    if (from >= token.data.size() || isBlank(token.data.mid(from)))
        m_entryStart = -1;
}

void Reader::handlePicture(const Token &token)
{
    if (token.type == Token::ControlSymbol && token.word == "*") {
        m_ignorable = true;
        return;
    }
    if (m_ignorable) {
        m_ignorable = false;
        top().destination = Destination::Skip;
        return;
    }
    switch (token.type) {
    case Token::Text:
        m_picture.hex += token.data;
        return;
    case Token::Binary:
        m_picture.binary += token.data;
        return;
    case Token::ControlWord: {
        const QByteArray &word = token.word;
        if (word.endsWith("blip") || word == "wmetafile" || word == "dibitmap" || word == "wbitmap" || word == "macpict")
            m_picture.kind = word;
        else if (word == "picw")
            m_picture.width = token.param;
        else if (word == "pich")
            m_picture.height = token.param;
        else if (word == "picwgoal")
            m_picture.goalWidth = token.param;
        else if (word == "pichgoal")
            m_picture.goalHeight = token.param;
        else if (word == "picscalex")
            m_picture.scaleX = token.param;
        else if (word == "picscaley")
            m_picture.scaleY = token.param;
        return;
    }
    default:
        return;
    }
}

int Reader::codePage() const
{
    const int font = m_stack.last().font >= 0 ? m_stack.last().font : m_defaultFont;
    const auto found = m_fontIndex.constFind(font);
    return found != m_fontIndex.constEnd() ? m_doc.fonts[found.value()].codePage : m_doc.codePage;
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
    const int font = state.font >= 0 ? state.font : m_defaultFont;
    const auto found = m_fontIndex.constFind(font);
    if (found != m_fontIndex.constEnd() && !m_doc.fonts[found.value()].name.isEmpty())
        format.setFontFamilies(QStringList{m_doc.fonts[found.value()].name});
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
    if (state.foreground > 0 && state.foreground < m_doc.colors.size() && m_doc.colors[state.foreground].color.isValid())
        format.setForeground(m_doc.colors[state.foreground].color);
    if (state.background > 0 && state.background < m_doc.colors.size() && m_doc.colors[state.background].color.isValid())
        format.setBackground(m_doc.colors[state.background].color);
    if (state.vertical != 0)
        format.setVerticalAlignment(state.vertical > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    format.setProperty(Kept::CharWords, sharedText(joinWords(state.charWords)));
    if (!state.fields.isEmpty()) {
        QStringList ids;
        QVariantList codes;
        for (const FieldLink &link : state.fields) {
            ids.append(QString::number(link.id));
            codes.append(link.code);
        }
        format.setProperty(Kept::FieldIds, ids.join(u' '));
        format.setProperty(Kept::FieldCodes, codes);
    }
    state.format = sharedFormat(format);
    state.formatValid = true;
    return state.format;
}

QString Reader::sharedText(const QByteArray &latin1)
{
    auto found = m_sharedTexts.constFind(latin1);
    if (found == m_sharedTexts.constEnd())
        found = m_sharedTexts.insert(latin1, QString::fromLatin1(latin1));
    return found.value();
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

void Reader::addRaw(const QByteArray &source)
{
    if (m_pendingRaw.isEmpty())
        m_pendingRawAtStart = m_para.runs.isEmpty() && !m_paraWordsSinceEnd;
    m_pendingRaw.append(source);
}

void Reader::startRowWords()
{
    m_rowWords.clear();
    // Source met before the row's definition is written before it again (a bookmark,
    // a list number of the first cell would otherwise stand before \trowd).
    if (!m_para.runs.isEmpty())
        return;
    if (m_pendingRawAtStart)
        m_paraRawStart += m_pendingRaw.take();
    m_rawBeforeRow += std::exchange(m_paraRawStart, QByteArray());
}

void Reader::addSectionSource(const QByteArray &source)
{
    ++m_layoutChanges;
    // Before anything of the paragraph, section words keep their place among the other
    // kept source: document settings written there may depend on the order.
    if (m_para.runs.isEmpty() && !m_paraWordsSinceEnd && (m_pendingRaw.isEmpty() || m_pendingRawAtStart)) {
        m_paraRawStart += m_pendingRaw.take();
        m_paraRawStart += source;
    } else {
        m_sectionSource += source;
    }
}

bool Reader::takeRawBefore(QTextCharFormat &format)
{
    if (m_pendingRaw.isEmpty())
        return false;
    // Source met before the paragraph's first character stays before its \pard.
    if (m_pendingRawAtStart) {
        m_paraRawStart += m_pendingRaw.take();
        return false;
    }
    format.setProperty(Kept::RawBefore, m_pendingRaw.take());
    format.setProperty(Kept::RawBeforeId, ++m_nextRawId);
    return true;
}

void Reader::addText(const QString &input)
{
    if (input.isEmpty())
        return;
    QString text = input;
    m_textCount += text.size();
    // Characters that would break a block or a frame inside QTextDocument.
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1 || u == 0xFFFC || u == 0)
            c = QChar(u' ');
    }
    QTextCharFormat format = charFormat();
    QTextCharFormat first = format;
    if (takeRawBefore(first)) {
        m_para.runs.append(Run{text.left(1), first, {}});
        text.remove(0, 1);
        if (text.isEmpty())
            return;
    }
    if (!m_para.runs.isEmpty() && m_para.runs.last().image.isNull() && m_para.runs.last().format == format)
        m_para.runs.last().text += text;
    else
        m_para.runs.append(Run{text, format, {}});
}

void Reader::addPicture(const QByteArray &source)
{
    const PictureData picture = std::exchange(m_picture, PictureData{});
    QImage image;
    if (picture.kind == "pngblip" || picture.kind == "jpegblip") {
        const QByteArray data = picture.binary.isEmpty() ? QByteArray::fromHex(picture.hex) : picture.binary;
        image.loadFromData(data);
    }
    const double scaleX = qBound(1, picture.scaleX, 1000) / 100.0;
    const double scaleY = qBound(1, picture.scaleY, 1000) / 100.0;
    double width = picture.goalWidth > 0 ? picture.goalWidth * PixelsPerTwip : image.isNull() ? 96 : image.width();
    double height = picture.goalHeight > 0 ? picture.goalHeight * PixelsPerTwip : image.isNull() ? 96 : image.height();
    QTextImageFormat format;
    format.merge(charFormat());
    format.setName(QStringLiteral("rtfimg:%1").arg(++m_nextPicture));
    format.setWidth(qBound(1.0, width * scaleX, 4000.0));
    format.setHeight(qBound(1.0, height * scaleY, 4000.0));
    format.setProperty(Kept::ObjectSource, source);
    takeRawBefore(format);
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_RGB32);
        image.fill(QColor(0xD0, 0xD0, 0xD0));
    }
    m_para.runs.append(Run{QString(QChar::ObjectReplacementCharacter), format, image});
    ++m_textCount;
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
    format.setProperty(Kept::BlockId, ++m_nextBlockId);
    format.setProperty(Kept::ParagraphWords, sharedText(joinWords(state.words)));
    format.setProperty(Kept::MarkWords, sharedText(joinWords(top().charWords)));
    format.setProperty(Kept::EndWord, sharedText(endWord));
    if (!m_sectionSource.isEmpty())
        format.setProperty(Kept::SectionSource, std::exchange(m_sectionSource, QByteArray()));
    if (m_pendingRawAtStart)
        m_paraRawStart += m_pendingRaw.take();
    if (!m_rawBeforeRow.isEmpty())
        format.setProperty(Kept::RawBeforeRow, std::exchange(m_rawBeforeRow, QByteArray()));
    if (!m_paraRawStart.isEmpty())
        format.setProperty(Kept::RawStart, std::exchange(m_paraRawStart, QByteArray()));
    if (!m_pendingRaw.isEmpty())
        format.setProperty(Kept::RawEnd, m_pendingRaw.take());
    return format;
}

void Reader::endParagraph(const QByteArray &endWord)
{
    flushBytes();
    m_para.format = blockFormat(endWord);
    m_para.markFormat = charFormat();
    Paragraph para = std::exchange(m_para, Paragraph{});
    m_paraWordsSinceEnd = false;
    m_textAtParagraphEnd = m_textCount;
    ++m_layoutChanges;
    if (endWord == "\\cell") {
        m_cellParas.append(para);
        m_rowCells.append(std::exchange(m_cellParas, {}));
    } else if (top().paragraph.inTable || endWord == "\\nestcell") {
        m_cellParas.append(para);
    } else {
        flushTable();
        m_doc.body.append(para);
    }
}

void Reader::endRow()
{
    flushBytes();
    ++m_layoutChanges;
    if (!m_para.runs.isEmpty())
        endParagraph("\\cell");
    if (!m_cellParas.isEmpty())
        m_rowCells.append(std::exchange(m_cellParas, {}));
    if (m_rowCells.isEmpty()) {
        addRaw("\\row ");
        return;
    }
    m_table.rows.append(Row{std::exchange(m_rowCells, {}), sharedText(m_rowWords), sharedText(joinWords(top().paragraph.words)),
                            sharedText(joinWords(top().charWords))});
    m_layoutAtRowEnd = m_layoutChanges;
    m_textAtRowEnd = m_textCount;
}

void Reader::flushTable()
{
    if (!m_cellParas.isEmpty())
        m_rowCells.append(std::exchange(m_cellParas, {}));
    if (!m_rowCells.isEmpty())
        m_table.rows.append(Row{std::exchange(m_rowCells, {}), sharedText(m_rowWords)});
    if (!m_table.rows.isEmpty())
        m_doc.body.append(std::exchange(m_table, Table{}));
}

void Reader::finish()
{
    m_overflow = 0;
    while (m_stack.size() > 2)
        m_stack.removeLast();
    if (m_stack.isEmpty())
        m_stack.append(State{});
    flushBytes();
    if (!m_para.runs.isEmpty() || !m_pendingRaw.isEmpty() || !m_paraRawStart.isEmpty() || !m_sectionSource.isEmpty()
        || !m_rawBeforeRow.isEmpty()) {
        // The last paragraph has no end mark of its own: keep it outside any table.
        top().paragraph.inTable = false;
        endParagraph(QByteArray());
    }
    flushTable();
}

} // namespace rtf

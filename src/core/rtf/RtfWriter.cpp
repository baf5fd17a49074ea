#include "RtfWriter.h"

#include "CodePages.h"
#include "ControlWords.h"
#include "KeptProperties.h"
#include "Stories.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

#include <charconv>

namespace rtf {

namespace {

constexpr double TwipsPerPixel = 1440.0 / 96.0;

QByteArray latin(const QString &text)
{
    return text.toLatin1();
}

// Text is written a character at a time: these append without a temporary array.
void appendHexByte(QByteArray &out, unsigned char byte)
{
    static const char digits[] = "0123456789abcdef";
    const char text[] = {'\\', '\'', digits[byte >> 4], digits[byte & 15]};
    out.append(text, sizeof text);
}

void appendUnicode(QByteArray &out, int code)
{
    char text[16] = {'\\', 'u'};
    const char *end = std::to_chars(text + 2, text + sizeof text, code).ptr;
    out.append(text, end - text);
}

int twips(double pixels)
{
    return qRound(pixels * TwipsPerPixel);
}

QColor colorOf(const QByteArray &source)
{
    if (!source.contains("\\red") && !source.contains("\\green") && !source.contains("\\blue"))
        return {};
    return QColor(qMax(0, lastParameterOf(source, "red")), qMax(0, lastParameterOf(source, "green")),
                  qMax(0, lastParameterOf(source, "blue")));
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char16_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// True when out ends with the control symbol \\' (not an escaped backslash and a quote).
bool endsInLoneQuote(const QByteArray &out)
{
    if (!out.endsWith("\\'"))
        return false;
    qsizetype backslashes = 0;
    while (backslashes + 1 < out.size() && out[out.size() - 2 - backslashes] == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

// True when words hold \\word itself, not a longer word that starts with it.
bool holdsWord(QByteArrayView words, QByteArrayView word)
{
    for (qsizetype at = words.indexOf('\\'); at >= 0; at = words.indexOf('\\', at + 1)) {
        const qsizetype end = at + 1 + word.size();
        if (words.sliced(at + 1).startsWith(word) && (end == words.size() || words[end] < 'a' || words[end] > 'z'))
            return true;
    }
    return false;
}

// True when out ends with a control word that nothing has ended yet. Only then does
// a blank belong after it: behind a group or a symbol a blank is text.
bool endsInOpenControlWord(const QByteArray &out)
{
    qsizetype i = out.size();
    while (i > 0 && isDigit(out[i - 1]))
        --i;
    if (i > 0 && i < out.size() && out[i - 1] == '-')
        --i;
    const qsizetype lettersEnd = i;
    while (i > 0 && isLetter(out[i - 1]))
        --i;
    if (i == lettersEnd || i == 0 || out[i - 1] != '\\')
        return false;
    // An even number of backslashes before the letters is escaped text.
    qsizetype backslashes = 0;
    while (i - backslashes > 0 && out[i - 1 - backslashes] == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

// Paragraph words made for a paragraph in a table cell hold \intbl.
QByteArray inTable(const QByteArray &words)
{
    return words.contains("\\intbl") ? words : words + "\\intbl";
}

bool isEmptyFiller(const QTextBlock &block)
{
    return !Kept::isReadParagraph(block.blockFormat()) && block.length() <= 1;
}

} // namespace

Writer::Writer(const QTextDocument &doc) : m_doc(doc)
{
    const QTextFrameFormat root = doc.rootFrame()->frameFormat();
    m_headerBefore = root.property(Kept::HeaderBeforeTables).toByteArray();
    m_headerAfter = root.property(Kept::HeaderAfterTables).toByteArray();
    m_hasFontTable = root.hasProperty(Kept::Fonts);
    m_hasColorTable = root.hasProperty(Kept::Colors);
    if (root.hasProperty(Kept::DocumentCodePage))
        m_documentCodePage = root.intProperty(Kept::DocumentCodePage);
    for (const QVariant &font : root.property(Kept::Fonts).toList())
        addFont(FontEntry::fromVariant(font));
    for (const QVariant &color : root.property(Kept::Colors).toList()) {
        m_colorSources.append(color.toByteArray());
        m_colors.append(colorOf(color.toByteArray()));
    }
    if (m_headerBefore.isEmpty())
        m_headerBefore = "\\ansi\\ansicpg1252\\deff0";
    m_defaultFont = qMax(0, lastParameterOf(m_headerBefore, "deff"));
    m_symbolWords = root.stringProperty(Kept::SymbolWords);
    m_storyMarker = root.property(Kept::StoryMarker).toByteArray();
    if (!m_storyMarker.isEmpty()) {
        for (const QTextFrame *frame : storyFrames(doc))
            m_stories.insert(frame->frameFormat().intProperty(Kept::StoryId), frame);
    }
}

QByteArray Writer::write()
{
    // \pard ends the header for a reader: what follows is body, whatever it is. Not
    // \plain: LibreOffice takes the default font's code page only once a font is set.
    m_body = "\\uc1\\pard";
    writeFrame(m_doc.rootFrame());
    switchFields({}, {});
    return header() + m_body + "}";
}

QByteArray Writer::header() const
{
    QByteArray out = "{\\rtf1" + m_headerBefore + "\r\n";
    if (m_hasFontTable || !m_fonts.isEmpty()) {
        out += "{\\fonttbl";
        for (const FontEntry &font : m_fonts)
            out += "{" + font.source + "}";
        out += "}\r\n";
    }
    if (m_hasColorTable || !m_colorSources.isEmpty()) {
        out += "{\\colortbl";
        for (const QByteArray &color : m_colorSources)
            out += color;
        out += "}\r\n";
    }
    return out + m_headerAfter + "\r\n";
}

// Where the frame's own text ends: the stories after it are written at their markers,
// and the empty blocks Qt keeps around a frame are no paragraphs of the document.
QTextFrame::iterator Writer::contentEnd(const QTextFrame *frame)
{
    QTextFrame::iterator end = frame->end();
    bool frameAfter = false;
    while (end != frame->begin()) {
        QTextFrame::iterator item = end;
        --item;
        if (const QTextFrame *child = item.currentFrame()) {
            if (!isStoryFrame(child))
                return end;
            frameAfter = true;
            end = item;
            continue;
        }
        QTextFrame::iterator before = item;
        const bool frameBefore = item != frame->begin() && (--before).currentFrame();
        if (!isEmptyFiller(item.currentBlock()) || !(frameBefore || frameAfter))
            return end;
        frameAfter = false;
        end = item;
    }
    return end;
}

void Writer::writeFrame(const QTextFrame *frame)
{
    const QTextFrame::iterator end = contentEnd(frame);
    for (auto it = frame->begin(); it != end; ++it) {
        if (const QTextFrame *child = it.currentFrame()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child))
                writeTable(table);
            else if (!isStoryFrame(child))
                writeFrame(child);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        auto next = it;
        ++next;
        // Qt keeps an empty block before a table or a story: it is not a paragraph of the document.
        if (isEmptyFiller(block) && !next.atEnd() && next.currentFrame())
            continue;
        writeBlock(block, {false, false, next == end}, {});
    }
}

void Writer::writeStory(int id)
{
    const QTextFrame *frame = m_stories.value(id);
    // A story whose frame is gone (its text deleted as a whole) is not written;
    // nor is one inside itself, which only a damaged document could hold.
    if (!frame || m_storiesWriting.contains(id))
        return;
    m_storiesWriting.insert(id);
    const QTextFrameFormat format = frame->frameFormat();
    const QByteArray source = format.property(Kept::StorySource).toByteArray();
    if (!source.isEmpty() && !storyChanged(*frame)) {
        appendKept(source);
    } else {
        // Its group starts from the state around it, which its head may change: the
        // first words of its text are written whatever they are.
        const QByteArray words = std::exchange(m_words, "\\?");
        const QByteArray paragraphWords = std::exchange(m_paragraphWords, "\\?");
        const QList<OpenField> fields = std::exchange(m_fields, {});
        const int lastRawId = m_lastRawId;
        const InsideRun insideRun = std::exchange(m_insideRun, {});
        appendKept(format.property(Kept::StoryHead).toByteArray());
        writeFrame(frame);
        switchFields({}, {});
        m_body += "}";
        m_words = words;
        m_paragraphWords = paragraphWords;
        m_fields = fields;
        m_lastRawId = lastRawId;
        m_insideRun = insideRun;
    }
    m_storiesWriting.remove(id);
}

void Writer::appendKept(const QByteArray &source)
{
    if (m_stories.isEmpty()) {
        m_body += source;
        return;
    }
    qsizetype from = 0;
    for (qsizetype at = source.indexOf(m_storyMarker); at >= 0; at = source.indexOf(m_storyMarker, from)) {
        m_body += QByteArrayView(source).sliced(from, at - from);
        qsizetype digit = at + m_storyMarker.size();
        int id = 0;
        for (; digit < source.size() && isDigit(source[digit]) && id < 100000000; ++digit)
            id = id * 10 + (source[digit] - '0');
        const qsizetype close = source.indexOf('}', digit);
        from = close < 0 ? source.size() : close + 1;
        writeStory(id);
    }
    m_body += QByteArrayView(source).sliced(from);
}

QByteArray Writer::generatedRowWords(const QTextTable *table, int row) const
{
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QByteArray words = "\\trowd\\trgaph108";
    int boundary = 0;
    for (int column = 0; column < table->columns();) {
        const QTextTableCell cell = table->cellAt(row, column);
        const int span = qMax(1, cell.columnSpan());
        for (int c = column; c < column + span; ++c) {
            const bool fixed = c < widths.size() && widths[c].type() == QTextLength::FixedLength;
            boundary += fixed ? twips(widths[c].rawValue()) : 9000 / table->columns();
        }
        words += "\\cellx" + QByteArray::number(boundary);
        column += span;
    }
    return words;
}

void Writer::writeTable(const QTextTable *table)
{
    for (int row = 0; row < table->rows(); ++row) {
        switchFields({}, {});
        const QTextTableCell first = table->cellAt(row, 0);
        const bool unended = first.format().boolProperty(Kept::RowUnended);
        // A row read without a definition of its own is written without one, as readers met it.
        QByteArray rowWords = latin(first.format().property(Kept::RowWords).toString());
        if (!first.format().hasProperty(Kept::RowWords))
            rowWords = generatedRowWords(table, row);
        else if (!rowWords.isEmpty() && !rowWords.startsWith("\\trowd"))
            rowWords.prepend("\\trowd");
        for (int column = 0; column < table->columns();) {
            const QTextTableCell cell = table->cellAt(row, column);
            const bool covered = cell.row() != row || cell.column() != column; // part of a merged cell
            column += qMax(1, cell.columnSpan());
            if (covered)
                continue;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock block = it.currentBlock();
                if (!block.isValid())
                    continue;
                auto next = it;
                ++next;
                writeBlock(block, {true, next.atEnd(), false, unended}, std::exchange(rowWords, QByteArray()));
            }
            switchFields({}, {});
        }
        // The row's end mark as it was read: readers format it apart from the cells.
        const QTextFormat rowFormat = first.format();
        if (rowFormat.hasProperty(Kept::RowEndWords)) {
            const QByteArray endWords = "\\pard" + latin(rowFormat.stringProperty(Kept::RowEndWords));
            if (endWords != m_paragraphWords)
                m_body += endWords;
            setWords(latin(rowFormat.stringProperty(Kept::RowEndMark)));
        }
        if (!unended)
            m_body += rowFormat.boolProperty(Kept::RowEndInGroup) ? "{\\row}\r\n" : "\\row\r\n";
    }
}

void Writer::writeBlock(const QTextBlock &block, const BlockPlace &place, const QByteArray &rowWords)
{
    const bool inCell = place.inCell;
    const bool lastInCell = place.lastInCell;
    const QTextBlockFormat format = block.blockFormat();
    const bool hasRaw = format.hasProperty(Kept::RawStart) || format.hasProperty(Kept::RawEnd)
                        || format.hasProperty(Kept::SectionSource) || format.hasProperty(Kept::RawBeforeRow);
    // An empty last paragraph without a mark of its own holds nothing to write.
    if (!inCell && place.lastInFlow && block.length() <= 1 && !hasRaw && endWordOf(block, place).isEmpty())
        return;
    const QVariant id = format.property(Kept::BlockId);
    const bool firstOfId =
        !id.isValid() || !block.previous().isValid() || block.previous().blockFormat().property(Kept::BlockId) != id;
    const bool lastOfId =
        !id.isValid() || !block.next().isValid() || block.next().blockFormat().property(Kept::BlockId) != id;
    if (firstOfId) {
        appendKept(format.property(Kept::SectionSource).toByteArray());
        appendKept(format.property(Kept::RawBeforeRow).toByteArray());
    }
    m_body += rowWords;
    if (firstOfId)
        appendKept(format.property(Kept::RawStart).toByteArray());
    const QByteArray paraWords = "\\pard" + paragraphWords(block, inCell);
    m_body += paraWords;
    m_paragraphWords = paraWords;
    const qsizetype fieldsAtStart = m_fields.size();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat charFormat = fragment.charFormat();
        const QStringList ids = fieldIds(charFormat);
        const QVariantList codes = charFormat.property(Kept::FieldCodes).toList();
        switchFields(ids.mid(0, openFieldsIn(ids)), codes);
        const int rawId = charFormat.intProperty(Kept::RawBeforeId);
        if (rawId != 0 && rawId != m_lastRawId) {
            appendKept(charFormat.property(Kept::RawBefore).toByteArray());
            m_lastRawId = rawId;
        }
        switchFields(ids, codes);
        const QByteArray words = charWords(charFormat);
        setWords(words);
        const QByteArray object = charFormat.property(Kept::ObjectSource).toByteArray();
        if (charFormat.isImageFormat()) {
            m_body += object;
        } else if (const int insideId = charFormat.intProperty(Kept::InsideId)) {
            auto next = it;
            ++next;
            writeTextWithInside(fragment, charFormat, words,
                                !next.atEnd() && next.fragment().charFormat().intProperty(Kept::InsideId) == insideId);
        } else {
            writeFragmentText(fragment.text(), words);
        }
    }
    if (lastOfId) {
        // The mark stands in the fields its paragraph ended in (a field result of several
        // paragraphs, an index that starts with a section break); never in one across a cell end.
        const QTextCharFormat markFormat = block.charFormat();
        switchFields(lastInCell ? QStringList() : fieldIds(markFormat), markFormat.property(Kept::FieldCodes).toList());
        // Closing a field's group undid the paragraph words given inside it.
        if (m_fields.size() < fieldsAtStart)
            m_body += paraWords;
        appendKept(format.property(Kept::RawEnd).toByteArray());
    }
    const QByteArray mark = format.hasProperty(Kept::MarkWords) ? latin(format.stringProperty(Kept::MarkWords))
                                                                : charWords(block.charFormat());
    const QByteArray end = endWordOf(block, place);
    if (!end.isEmpty()) {
        setWords(mark);
        m_body += end + "\r\n";
    }
    if (lastOfId) {
        // Fields go on into the next paragraph only when it starts in them.
        const QTextBlock next = block.next();
        QStringList nextIds;
        if (!lastInCell && !place.lastInFlow && next.isValid())
            nextIds = fieldIds(next.begin() != next.end() ? next.begin().fragment().charFormat() : next.charFormat());
        switchFields(nextIds.mid(0, openFieldsIn(nextIds)), {});
    }
}

QStringList Writer::fieldIds(const QTextCharFormat &format)
{
    return format.stringProperty(Kept::FieldIds).split(u' ', Qt::SkipEmptyParts);
}

int Writer::openFieldsIn(const QStringList &ids) const
{
    int common = 0;
    while (common < m_fields.size() && common < ids.size() && m_fields[common].id == ids[common])
        ++common;
    return common;
}

QByteArray Writer::endWordOf(const QTextBlock &block, const BlockPlace &place) const
{
    const QTextBlockFormat format = block.blockFormat();
    const QByteArray kept = latin(format.stringProperty(Kept::EndWord));
    if (place.lastInCell)
        return place.unendedRow && !kept.isEmpty() ? kept : QByteArray("\\cell");
    const QVariant id = format.property(Kept::BlockId);
    const bool split =
        id.isValid() && block.next().isValid() && block.next().blockFormat().property(Kept::BlockId) == id;
    if (split || kept == "\\cell" || (!place.inCell && kept == "\\nestcell"))
        return "\\par";
    const bool last = place.lastInFlow;
    // An empty last line of a text that was not read as RTF needs a mark of its own to
    // read back; an empty document has no paragraph to write.
    if (last && !format.hasProperty(Kept::EndWord) && block.length() <= 1 && block.previous().isValid())
        return "\\par";
    if (format.hasProperty(Kept::EndWord) && (!kept.isEmpty() || last))
        return kept;
    return last ? QByteArray() : QByteArray("\\par");
}

QByteArray Writer::paragraphWords(const QTextBlock &block, bool inCell) const
{
    const QTextBlockFormat format = block.blockFormat();
    QByteArray words;
    if (format.hasProperty(Kept::ParagraphWords)) {
        words = latin(format.stringProperty(Kept::ParagraphWords));
    } else {
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            words += "\\qc";
        else if (alignment & Qt::AlignRight)
            words += "\\qr";
        else if (alignment & Qt::AlignJustify)
            words += "\\qj";
        const auto add = [&words](const char *word, double pixels) {
            if (pixels != 0)
                words += QByteArray("\\") + word + QByteArray::number(twips(pixels));
        };
        add("li", format.leftMargin());
        add("ri", format.rightMargin());
        add("fi", format.textIndent());
        add("sb", format.topMargin());
        add("sa", format.bottomMargin());
    }
    // Words read are written as read: a cell read without \intbl (under a row definition) stays so.
    return inCell && !format.hasProperty(Kept::ParagraphWords) ? inTable(words) : words;
}

QByteArray Writer::charWords(const QTextCharFormat &format)
{
    if (format.hasProperty(Kept::CharWords))
        return latin(format.stringProperty(Kept::CharWords));
    QByteArray words;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty())
        words += "\\f" + QByteArray::number(fontIndexFor(families.first()));
    if (format.fontPointSize() > 0)
        words += "\\fs" + QByteArray::number(qRound(format.fontPointSize() * 2));
    if (format.fontWeight() >= QFont::Bold)
        words += "\\b";
    if (format.fontItalic())
        words += "\\i";
    if (format.fontUnderline())
        words += "\\ul";
    if (format.fontStrikeOut())
        words += "\\strike";
    if (format.foreground().style() != Qt::NoBrush)
        words += "\\cf" + QByteArray::number(colorIndexFor(format.foreground().color()));
    if (format.background().style() != Qt::NoBrush)
        words += "\\chcbpat" + QByteArray::number(colorIndexFor(format.background().color()));
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        words += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        words += "\\sub";
    return words;
}

int Writer::fontIndexFor(const QString &family)
{
    int highest = -1;
    for (const FontEntry &font : m_fonts) {
        if (font.name.compare(family, Qt::CaseInsensitive) == 0)
            return font.index;
        highest = qMax(highest, font.index);
    }
    FontEntry font;
    font.index = highest + 1;
    font.name = family;
    font.source = "\\f" + QByteArray::number(font.index) + "\\fnil\\fcharset0 " + family.toLatin1() + ";";
    addFont(font);
    return font.index;
}

void Writer::addFont(const FontEntry &font)
{
    // A number given twice takes the code page of its first entry.
    if (!m_codePages.contains(font.index))
        m_codePages.insert(font.index, font.codePage);
    m_fonts.append(font);
}

int Writer::colorIndexFor(const QColor &color)
{
    const QColor wanted = color.toRgb();
    for (int i = 1; i < m_colors.size(); ++i) {
        if (m_colors[i].isValid() && m_colors[i].rgb() == wanted.rgb())
            return i;
    }
    if (m_colors.isEmpty()) {
        m_colors.append(QColor());
        m_colorSources.append(";");
    }
    m_colors.append(wanted);
    m_colorSources.append("\\red" + QByteArray::number(wanted.red()) + "\\green" + QByteArray::number(wanted.green())
                          + "\\blue" + QByteArray::number(wanted.blue()) + ";");
    return int(m_colors.size() - 1);
}

int Writer::codePageOf(const QByteArray &words) const
{
    int index = lastParameterOf(words, "f");
    if (index < 0)
        index = m_defaultFont;
    return m_codePages.value(index, m_documentCodePage);
}

void Writer::setWords(const QByteArray &words)
{
    if (words == m_words)
        return;
    // LibreOffice breaks the line at a \plain that ends a superscript outside a group.
    if (holdsWord(m_words, "super"))
        m_body += "\\nosupersub";
    m_body += "\\plain" + words;
    m_words = words;
}

void Writer::switchFields(const QStringList &ids, const QVariantList &codes)
{
    const int common = openFieldsIn(ids);
    while (m_fields.size() > common) {
        m_body += "}}";
        m_words = m_fields.takeLast().savedWords;
    }
    for (int i = common; i < ids.size(); ++i) {
        m_fields.append(OpenField{ids[i], m_words});
        m_body += "{\\field" + (i < codes.size() ? codes[i].toByteArray() : QByteArray()) + "{\\fldrslt";
    }
}

void Writer::endControlWord()
{
    if (endsInOpenControlWord(m_body))
        m_body += ' ';
}

void Writer::writeTextWithInside(const QTextFragment &fragment, const QTextCharFormat &format, const QByteArray &words,
                                 bool runGoesOn)
{
    const int id = format.intProperty(Kept::InsideId);
    if (id != m_insideRun.id) {
        m_insideRun = InsideRun{id, format.property(Kept::InsideSource).toByteArray(), {}, 0, 0};
        // Characters of a run met again (copied elsewhere) do not write its symbols twice.
        if (!m_insideWritten.contains(id))
            m_insideRun.pieces = insidePieces(m_insideRun.source);
        m_insideWritten.insert(id);
    }
    InsideRun &run = m_insideRun;
    const QString text = fragment.text();
    qsizetype from = 0;
    for (; run.next < run.pieces.size() && run.pieces[run.next].offset < run.offset + text.size(); ++run.next) {
        const qsizetype at = qMax(from, run.pieces[run.next].offset - run.offset);
        if (at > from)
            writeFragmentText(text.mid(from, at - from), words);
        from = at;
        m_body += run.pieces[run.next].source;
    }
    if (from < text.size())
        writeFragmentText(text.mid(from), words);
    run.offset += text.size();
    if (runGoesOn)
        return;
    for (; run.next < run.pieces.size(); ++run.next)
        m_body += run.pieces[run.next].source;
    m_insideRun = {};
}

void Writer::writeFragmentText(const QString &text, const QByteArray &words)
{
    // Kept source before the text may end in a word of its own.
    endControlWord();
    const int codePage = codePageOf(words);
    QByteArray &out = m_body;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        switch (c) {
        case u'\\':
            out += "\\\\";
            continue;
        case u'{':
            out += "\\{";
            continue;
        case u'}':
            out += "\\}";
            continue;
        default:
            break;
        }
        // After a \\' that two hex digits do not follow, two that an edit put there would
        // read as one character: the first is written as the byte it is.
        if (i == 0 && text.size() > 1 && isHexDigit(c) && isHexDigit(text[1].unicode()) && endsInLoneQuote(out)) {
            appendHexByte(out, static_cast<unsigned char>(c));
            continue;
        }
        if (c >= 0x20 && c < 0x80) {
            out += char(c);
            continue;
        }
        // A character a symbol stands for: as the document wrote it, or always as the symbol.
        if (const SymbolWord *symbol = symbolWordOf(c);
            symbol && (symbol->always || m_symbolWords.contains(QChar(c)))) {
            out += symbol->text;
            continue;
        }
        if (c < 0x20)
            continue;
        if (codePage == CodePages::Symbol && c >= 0xF020 && c <= 0xF0FF) {
            appendHexByte(out, static_cast<unsigned char>(c - 0xF000));
            continue;
        }
        // A UTF-8 font keeps its bytes: readers that ignore \cpg65001 then read what they read in the original.
        if (codePage == CodePages::Utf8) {
            const qsizetype length = QChar::isHighSurrogate(c) && i + 1 < text.size() ? 2 : 1;
            for (const char byte : text.mid(i, length).toUtf8())
                appendHexByte(out, static_cast<unsigned char>(byte));
            i += length - 1;
            continue;
        }
        const int signedCode = c > 32767 ? int(c) - 65536 : int(c);
        appendUnicode(out, signedCode);
        const QPair<int, char32_t> key(codePage, c);
        auto found = m_encoded.find(key);
        if (found == m_encoded.end())
            found = m_encoded.insert(key, QChar::isSurrogate(c) ? QByteArray()
                                                                : CodePages::encodeChar(QString(QChar(c)), codePage));
        if (found.value().size() == 1)
            appendHexByte(out, static_cast<unsigned char>(found.value()[0]));
        else
            out += '?';
    }
}

} // namespace rtf

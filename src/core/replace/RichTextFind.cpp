#include "replace/RichTextFind.h"

#include "replace/MatchWalk.h"
#include "rtf/KeptProperties.h"
#include "rtf/Stories.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <array>
#include <limits>
#include <optional>

namespace Kept = rtf::Kept;

namespace {

char32_t codePointAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

// The code point that ends just before index i.
char32_t codePointBefore(QStringView text, qsizetype i)
{
    const QChar c = text[i - 1];
    if (c.isLowSurrogate() && i >= 2 && text[i - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 2], c);
    return c.unicode();
}

qsizetype codePointLength(char32_t c)
{
    return QChar::requiresSurrogates(c) ? 2 : 1;
}

// A combining mark belongs to the character before it: together they are one
// unit, which a match takes whole or not at all.
bool continuesUnit(char32_t c)
{
    return c >= 0x300 && QChar::isMark(c);
}

// The start of the unit that holds index i.
qsizetype unitStart(QStringView text, qsizetype i)
{
    while (i > 0) {
        if (text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) {
            --i;
            continue;
        }
        if (!continuesUnit(codePointAt(text, i)))
            break;
        --i;
    }
    return i;
}

// Word characters: letters, digits, the underscore, combining marks (they belong
// to the letter before them), and the characters that sit inside words: the
// soft hyphen and the zero-width non-joiner and joiner.
bool isWordCharacter(char32_t c)
{
    return QChar::isLetterOrNumber(c) || c == U'_' || QChar::isMark(c) || c == 0x00AD || c == 0x200C || c == 0x200D;
}

// A unit as matching compares it: canonically decomposed, and each code point
// case-folded on its own, without locale rules (ß stays ß).
QString foldedUnit(QStringView unit)
{
    const QString decomposed = unit.toString().normalized(QString::NormalizationForm_D);
    QString folded;
    for (qsizetype i = 0; i < decomposed.size();) {
        const char32_t c = codePointAt(decomposed, i);
        i += codePointLength(c);
        folded.append(QChar::fromUcs4(QChar::toCaseFolded(c)));
    }
    return folded.normalized(QString::NormalizationForm_D);
}

const std::array<QString, 0x80> &latin1Folds()
{
    static const std::array<QString, 0x80> table = [] {
        std::array<QString, 0x80> folds;
        for (char16_t c = 0x80; c < 0x100; ++c)
            folds[c - 0x80] = foldedUnit(QStringView(&c, 1));
        return folds;
    }();
    return table;
}

// A text in the form matching compares, unit by unit; origin[i] is the index in
// the source of the unit that folded character i comes from.
struct FoldedText
{
    QString text;
    QList<qsizetype> origin;
};

// Appends source, whole units, to out; origins count from offset, where source
// begins in the text out stands for.
void appendFolded(FoldedText &out, QStringView source, qsizetype offset)
{
    out.text.reserve(out.text.size() + source.size());
    out.origin.reserve(out.origin.size() + source.size());
    const std::array<QString, 0x80> &latin1 = latin1Folds();
    for (qsizetype i = 0; i < source.size();) {
        const char32_t first = codePointAt(source, i);
        qsizetype end = i + codePointLength(first);
        while (end < source.size() && continuesUnit(codePointAt(source, end)))
            end += codePointLength(codePointAt(source, end));
        const qsizetype before = out.text.size();
        const bool single = end == i + codePointLength(first);
        if (single && first < 0x80) {
            out.text += QChar(char16_t(first >= U'A' && first <= U'Z' ? first + 32 : first));
        } else if (single && first < 0x100) {
            out.text += latin1[first - 0x80];
        } else if (single && QChar::decompositionTag(first) != QChar::Canonical
                   && QChar::decompositionTag(QChar::toCaseFolded(first)) != QChar::Canonical) {
            out.text.append(QChar::fromUcs4(QChar::toCaseFolded(first)));
        } else {
            out.text += foldedUnit(source.mid(i, end - i));
        }
        out.origin.insert(out.origin.size(), out.text.size() - before, offset + i);
        i = end;
    }
}

FoldedText foldForMatching(QStringView source)
{
    FoldedText out;
    appendFolded(out, source, 0);
    return out;
}

// The text flow a block belongs to: its table cell, or the frame that holds it.
struct Flow
{
    const QTextFrame *frame = nullptr;
    int row = -1;
    int column = -1;
    bool operator==(const Flow &) const = default;
};

Flow flowOf(const QTextBlock &block)
{
    const QTextCursor cursor(block);
    if (const QTextTable *table = cursor.currentTable()) {
        const QTextTableCell cell = table->cellAt(cursor);
        return {table, cell.row(), cell.column()};
    }
    return {cursor.currentFrame()};
}

// The story a block is in (null in the body): a match never leaves it, whatever the options.
const QTextFrame *storyOf(const QTextBlock &block)
{
    return rtf::storyFrameAt(*block.document(), block.position());
}

bool holdsSource(const QTextFormat &format, int property)
{
    return !format.property(property).toByteArray().isEmpty();
}

bool holdsFootnote(const QTextFormat &format, int property)
{
    const QByteArray source = format.property(property).toByteArray();
    for (qsizetype at = source.indexOf("\\footnote"); at >= 0; at = source.indexOf("\\footnote", at + 1)) {
        const qsizetype after = at + 9;
        if (after == source.size() || source[after] < 'a' || source[after] > 'z')
            return true;
    }
    return false;
}

// A paragraph break that a match may not join: a section break, a footnote at
// the end of the paragraph before, or source kept before the next one's start.
// Two parts of one paragraph (split by an earlier replacement) join freely.
bool breakKeepsSource(const QTextBlock &before, const QTextBlock &after)
{
    const QTextBlockFormat first = before.blockFormat();
    const QTextBlockFormat second = after.blockFormat();
    const QVariant id = first.property(Kept::BlockId);
    if (id.isValid() && id == second.property(Kept::BlockId))
        return false;
    return holdsFootnote(first, Kept::RawEnd) || first.stringProperty(Kept::EndWord) == QLatin1String("\\sect")
           || holdsSource(second, Kept::RawStart) || holdsSource(second, Kept::SectionSource);
}

QStringList fieldIds(const QTextFormat &format)
{
    return format.stringProperty(Kept::FieldIds).split(u' ', Qt::SkipEmptyParts);
}

// A paragraph break lies inside the fields that go on from the text before it
// to the text after it.
QStringList fieldIdsOfBreak(const QTextBlock &before, const QTextBlock &after)
{
    QTextBlock::iterator last = before.end();
    const QStringList ids = before.begin() == last ? QStringList() : fieldIds((--last).fragment().charFormat());
    const QStringList next = after.begin().atEnd() ? QStringList() : fieldIds(after.begin().fragment().charFormat());
    qsizetype common = 0;
    while (common < ids.size() && common < next.size() && ids[common] == next[common])
        ++common;
    return ids.first(common);
}

// OneFlow, besides the cell and frame edges the window keeps out: all characters
// and breaks of a match are in the same field result (or all outside fields),
// none is a picture, no footnote is anchored between two of them, and it joins
// no paragraphs that breakKeepsSource keeps apart. Other source kept inside it
// (bookmarks, comment anchors) goes with the replacement.
bool leavesItsFlow(const QTextDocument &doc, const TextMatch &match)
{
    std::optional<QStringList> fields; // those of the match's first character or break
    const auto inFields = [&fields](const QStringList &ids) {
        if (!fields)
            fields = ids;
        return *fields == ids;
    };
    int piece = 0;
    const auto staysAt = [&](const QTextCharFormat &format) {
        const int id = format.intProperty(Kept::RawBeforeId);
        const bool first = !fields;
        if (format.isImageFormat() || !inFields(fieldIds(format)))
            return false;
        if (!first && id != 0 && id != piece && holdsFootnote(format, Kept::RawBefore))
            return false;
        if (first || id != 0)
            piece = id;
        return true;
    };
    const auto staysOver = [&](const QTextBlock &block) {
        const QTextBlock next = block.next();
        return !next.isValid() || (!breakKeepsSource(block, next) && inFields(fieldIdsOfBreak(block, next)));
    };
    return !walkMatch(doc, match, staysAt, staysOver);
}

// The characters of positions [from, to) of one block: only that stretch is read.
QString blockStretch(const QTextBlock &block, int from, int to)
{
    QTextCursor cursor(block);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

// The text a match beginning in one block may run through: the block from the
// unit before the start offset on, and as many blocks after it as the key holds
// breaks, each break as "\r". Blocks follow one another without a gap of cursor
// positions, so a source index plus position is a cursor position. A key without
// breaks reads its block a stretch at a time, folded as it is read, so that a
// search costs the distance to its match and not the rest of a long paragraph.
class Window
{
public:
    Window(const QTextBlock &block, int start, qsizetype breaks, bool oneFlow)
        : m_block(block), m_blockEnd(block.position() + block.length() - 1)
    {
        const int offset = qBound(block.position(), start, m_blockEnd);
        // The unit before the offset, as far back as a few characters show it: a window
        // that begins inside a longer unit finds the same, for a match at its first
        // character begins before the start.
        const int from = qMax(block.position(), offset - 16);
        const QString before = blockStretch(block, from, offset);
        const int behind = before.isEmpty() ? offset : from + int(unitStart(before, before.size() - 1));
        m_position = behind;
        m_read = behind;
        if (breaks > 0)
            m_valid = readAll(breaks, oneFlow);
    }

    // False when the key's breaks would take a match out of the document, its story or its flow.
    bool valid() const { return m_valid; }
    const QString &source() const { return m_source; }
    const FoldedText &folded() const { return m_folded; }
    int position() const { return m_position; }
    bool complete() const { return m_complete; }
    // A match begins before this index, in the first block or at its break.
    qsizetype firstPart() const { return m_firstPart; }

    // Reads and folds the next stretch of the block; false when all is read.
    bool readMore()
    {
        if (m_complete)
            return false;
        const int to = int(qMin(qint64(m_blockEnd), qint64(m_read) + m_stretch));
        m_source += blockStretch(m_block, m_read, to);
        m_read = to;
        m_stretch = qMin(m_stretch * 2, 1 << 20);
        m_complete = m_read == m_blockEnd;
        // The last unit may go on with combining marks not read yet.
        foldUpTo(m_complete ? m_source.size() : unitStart(m_source, m_source.size() - 1));
        return true;
    }

private:
    bool readAll(qsizetype breaks, bool oneFlow)
    {
        m_source = blockStretch(m_block, m_read, m_blockEnd);
        m_firstPart = m_source.size() + 1;
        const Flow flow = oneFlow ? flowOf(m_block) : Flow{};
        const QTextFrame *story = storyOf(m_block);
        QTextBlock next = m_block;
        for (qsizetype i = 0; i < breaks; ++i) {
            next = next.next();
            if (!next.isValid() || (oneFlow && flowOf(next) != flow) || storyOf(next) != story)
                return false;
            m_source += QLatin1Char('\r');
            m_source += next.text();
        }
        m_complete = true;
        foldUpTo(m_source.size());
        return true;
    }

    void foldUpTo(qsizetype end)
    {
        if (end > m_foldedUpTo)
            appendFolded(m_folded, QStringView(m_source).mid(m_foldedUpTo, end - m_foldedUpTo), m_foldedUpTo);
        m_foldedUpTo = qMax(m_foldedUpTo, end);
    }

    QTextBlock m_block;
    int m_blockEnd;
    int m_position = 0; // of the window's first character
    int m_read = 0;     // position of the first character not read yet
    int m_stretch = 256;
    QString m_source;
    FoldedText m_folded;
    qsizetype m_foldedUpTo = 0;
    qsizetype m_firstPart = std::numeric_limits<qsizetype>::max();
    bool m_complete = false;
    bool m_valid = true;
};

// Paragraph breaks and the frame markers around table cells each take one
// cursor position; find and selections present them all as CR.
QString plainText(const QString &raw)
{
    QString text = raw;
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1)
            c = QLatin1Char('\r');
    }
    return text;
}

} // namespace

// Block by block from the start offset: a call costs the distance to the match,
// so a replacement loop that resumes behind each replacement reads the document
// about once in all.
TextMatch findMatch(const QTextDocument &doc, const QString &term, int start, int range, FindOptions options)
{
    start = qMax(start, 0);
    if (term.isEmpty() || range < 0)
        return {};
    const QString key = foldForMatching(term).text;
    const qsizetype breaks = key.count(QLatin1Char('\r'));
    const qint64 lastStart = qint64(start) + range;
    const bool oneFlow = options.testFlag(FindOption::OneFlow);
    // Whole words: a boundary is required only at an edge of the key whose
    // character is a word character, and there the neighbour in the text must not
    // be one. So "NOM" is not found in "NOM_CLIENT" nor "e" in "e" + U+0301, while
    // "l'" is found in "l'école" and " #£" in "prix #£".
    const bool wholeWord = options.testFlag(FindOption::WholeWord);
    const bool boundaryBefore = wholeWord && isWordCharacter(codePointAt(term, 0));
    const bool boundaryAfter = wholeWord && isWordCharacter(codePointBefore(term, term.size()));

    for (QTextBlock block = doc.findBlock(start); block.isValid() && block.position() <= lastStart;
         block = block.next()) {
        Window window(block, start, breaks, oneFlow);
        if (!window.valid())
            continue;
        const QString &source = window.source();
        const FoldedText &folded = window.folded();
        qsizetype searchFrom = 0;
        for (;;) {
            const qsizetype at = folded.text.indexOf(key, searchFrom);
            const qsizetype after = at + key.size();
            // A candidate is judged with the unit after it read: it may go on with marks.
            if (at < 0 || (after >= folded.text.size() && !window.complete())) {
                const qsizetype resume = at >= 0 ? at : qMax(searchFrom, folded.text.size() - key.size() + 1);
                if (!window.readMore())
                    break;
                searchFrom = resume;
                continue;
            }
            searchFrom = at + 1;
            const qsizetype from = folded.origin[at];
            if (from >= window.firstPart())
                break;
            if ((at > 0 && folded.origin[at - 1] == from)
                || (after < folded.text.size() && folded.origin[after] == folded.origin[after - 1]))
                continue;
            const int position = window.position() + int(from);
            if (position < start)
                continue;
            if (position > lastStart)
                return {};
            const qsizetype to = after < folded.text.size() ? folded.origin[after] : source.size();
            if ((boundaryBefore && from > 0 && isWordCharacter(codePointBefore(source, from)))
                || (boundaryAfter && to < source.size() && isWordCharacter(codePointAt(source, to))))
                continue;
            const TextMatch match{position, int(to - from)};
            if (oneFlow && leavesItsFlow(doc, match))
                continue;
            return match;
        }
    }
    return {};
}

bool containsMatch(const QTextDocument &doc, const QString &term, FindOptions options)
{
    return findMatch(doc, term, 0, doc.characterCount(), options).found();
}

QString foldedDocumentText(const QTextDocument &doc)
{
    return foldForMatching(documentTextCR(doc)).text;
}

bool mayOccur(const QString &foldedText, const QString &term)
{
    return foldedText.contains(foldForMatching(term).text);
}

QString documentTextCR(const QTextDocument &doc)
{
    return plainText(doc.toRawText());
}

QString selectedTextCR(const QTextCursor &cursor)
{
    return plainText(cursor.selectedText());
}

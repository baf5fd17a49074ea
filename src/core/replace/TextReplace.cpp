#include "replace/TextReplace.h"

#include "replace/MatchWalk.h"
#include "replace/StoryName.h"
#include "rtf/KeptProperties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace Kept = rtf::Kept;

namespace {

// A replacement never crosses the edge of a text flow, whatever find options it is given.
FindOptions replacing(FindOptions options)
{
    return options | FindOption::OneFlow;
}

// The format of the character at position; none at a break. Looked up by position,
// not by walking the fragments before it, which a long paragraph has many of once
// replaced.
QTextCharFormat formatAt(const QTextDocument &doc, int position)
{
    const QTextBlock block = doc.findBlock(position);
    if (!block.isValid() || position >= block.position() + block.length() - 1)
        return {};
    QTextCursor cursor(block);
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

int pieceAt(const QTextDocument &doc, int position)
{
    return position < 0 ? 0 : formatAt(doc, position).intProperty(Kept::RawBeforeId);
}

// The nearest position from position on, in direction step, that holds a character
// rather than a break; -1 when there is none.
int characterNear(const QTextDocument &doc, int position, int step)
{
    for (int at = position; at >= 0 && at < doc.characterCount() - 1; at += step) {
        const QTextBlock block = doc.findBlock(at);
        if (at != block.position() + block.length() - 1)
            return at;
    }
    return -1;
}

QStringList fieldIdsAt(const QTextDocument &doc, int position)
{
    if (position < 0)
        return {};
    return formatAt(doc, position).stringProperty(Kept::FieldIds).split(u' ', Qt::SkipEmptyParts);
}

bool sameParagraph(const QTextBlock &a, const QTextBlock &b)
{
    const QVariant id = a.blockFormat().property(Kept::BlockId);
    return id.isValid() && id == b.blockFormat().property(Kept::BlockId);
}

// Source kept before a character is written once per piece, at the first
// character that carries the piece's id.
bool startsPiece(const QTextDocument &doc, int position)
{
    const int piece = pieceAt(doc, position);
    return piece != 0 && pieceAt(doc, characterNear(doc, position - 1, -1)) != piece;
}

// The source kept inside a match, each piece once and in order: before its
// characters after the first, and at the end of each paragraph it joins to the next.
QByteArray piecesInside(const QTextDocument &doc, const TextMatch &match)
{
    QByteArray source;
    std::optional<int> piece; // the piece written last, from the match's first character on
    walkMatch(
        doc, match,
        [&](const QTextCharFormat &format) {
            const int id = format.intProperty(Kept::RawBeforeId);
            if (piece && id != 0 && id != *piece)
                source += format.property(Kept::RawBefore).toByteArray();
            if (!piece || id != 0)
                piece = id;
            return true;
        },
        [&](const QTextBlock &block) {
            if (!sameParagraph(block, block.next()))
                source += block.blockFormat().property(Kept::RawEnd).toByteArray();
            return true;
        });
    return source;
}

// What removing a match would take out of the document besides its text: the
// source kept before its characters, and the fields whose whole result it is,
// which stay as fields with an empty result.
QByteArray sourceRemovedWith(const QTextDocument &doc, const TextMatch &match)
{
    const QTextCharFormat format = formatAt(doc, match.start);
    QByteArray source;
    if (startsPiece(doc, match.start))
        source += format.property(Kept::RawBefore).toByteArray();
    source += piecesInside(doc, match);
    const QStringList ids = format.stringProperty(Kept::FieldIds).split(u' ', Qt::SkipEmptyParts);
    const QVariantList codes = format.property(Kept::FieldCodes).toList();
    const QStringList outside =
        fieldIdsAt(doc, characterNear(doc, match.start - 1, -1)) + fieldIdsAt(doc, characterNear(doc, match.end(), +1));
    qsizetype kept = 0;
    while (kept < ids.size() && outside.contains(ids[kept]))
        ++kept;
    for (qsizetype i = kept; i < ids.size(); ++i)
        source += "{\\field" + (i < codes.size() ? codes[i].toByteArray() : QByteArray()) + "{\\fldrslt ";
    source += QByteArray("}}").repeated(ids.size() - kept);
    return source;
}

// Fresh ids for one replace-all: a piece's (kept source written once, with the
// first character that carries it) and a paragraph's (a paragraph that comes to
// keep source gets one, so that its parts, if an edit splits it, write that source
// once). The document's highest of each is read once, at the first one needed, not
// again at each replacement of a paragraph that may hold thousands; the
// replace-all's own edits are the only ones meanwhile.
class FreshIds
{
public:
    explicit FreshIds(const QTextDocument &doc) : m_doc(doc) {}

    int piece()
    {
        if (!m_piece) {
            m_piece = 0;
            for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
                for (auto it = block.begin(); !it.atEnd(); ++it)
                    m_piece = qMax(*m_piece, it.fragment().charFormat().intProperty(Kept::RawBeforeId));
            }
        }
        return ++*m_piece;
    }

    int paragraph()
    {
        if (!m_paragraph) {
            m_paragraph = 0;
            for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next())
                m_paragraph = qMax(*m_paragraph, block.blockFormat().intProperty(Kept::BlockId));
        }
        return ++*m_paragraph;
    }

private:
    const QTextDocument &m_doc;
    std::optional<int> m_piece;
    std::optional<int> m_paragraph;
};

void setPiece(QTextDocument &doc, int from, int to, const QTextCharFormat &piece)
{
    QTextCursor cursor(&doc);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(piece);
}

enum class Place { BeforeOwn, AfterOwn };

// Source to be written with the character at position, before or after the
// piece written there already.
void addSourceAt(QTextDocument &doc, int position, const QByteArray &source, Place place, FreshIds &freshIds)
{
    const QTextCharFormat format = formatAt(doc, position);
    QTextCharFormat piece;
    if (startsPiece(doc, position)) {
        const QByteArray own = format.property(Kept::RawBefore).toByteArray();
        piece.setProperty(Kept::RawBefore, place == Place::BeforeOwn ? source + own : own + source);
        setPiece(doc, position, position + 1, piece);
        return;
    }
    const int former = format.intProperty(Kept::RawBeforeId);
    const int fresh = freshIds.piece();
    piece.setProperty(Kept::RawBefore, source);
    piece.setProperty(Kept::RawBeforeId, fresh);
    setPiece(doc, position, position + 1, piece);
    if (former == 0)
        return;
    // The characters that went on with the former piece, written before, go on
    // with the new one, so that it is not written a second time.
    int end = position + 1;
    for (int at = characterNear(doc, end, +1); at >= 0 && pieceAt(doc, at) == former; at = characterNear(doc, end, +1))
        end = at + 1;
    QTextCharFormat goesOn;
    goesOn.setProperty(Kept::RawBeforeId, fresh);
    if (end > position + 1)
        setPiece(doc, position + 1, end, goesOn);
}

// Keeps source at position: with the next character of its paragraph, or at the
// paragraph's end when none follows.
void keepSourceAt(QTextDocument &doc, int position, const QByteArray &source, Place place, FreshIds &freshIds)
{
    for (QTextBlock block = doc.findBlock(position); block.isValid(); block = block.next()) {
        const int at = qMax(position, block.position());
        if (at < block.position() + block.length() - 1) {
            addSourceAt(doc, at, source, place, freshIds);
            return;
        }
        if (!block.next().isValid() || !sameParagraph(block, block.next())) {
            QTextBlockFormat format = block.blockFormat();
            format.setProperty(Kept::RawEnd, source + format.property(Kept::RawEnd).toByteArray());
            if (!format.hasProperty(Kept::BlockId))
                format.setProperty(Kept::BlockId, freshIds.paragraph());
            QTextCursor(block).setBlockFormat(format);
            return;
        }
    }
}

// A match over a paragraph break leaves the end of its last block with the text
// after the match: its end word, its mark's words and the source kept before it.
// When that block is a part of another paragraph that goes on in a later part,
// the end stays there, and the joined paragraph ends as the first did, the
// source kept at its end having gone with the replacement.
struct ParagraphEnd
{
    QVariant endWord;
    QVariant markWords;
    QVariant rawEnd;
};

std::optional<ParagraphEnd> joinedParagraphEnd(const QTextDocument &doc, const TextMatch &match)
{
    const QTextBlock first = doc.findBlock(match.start);
    const QTextBlock last = doc.findBlock(match.end());
    if (first == last)
        return std::nullopt;
    if (!sameParagraph(first, last) && last.next().isValid() && sameParagraph(last, last.next()))
        return ParagraphEnd{first.blockFormat().property(Kept::EndWord), first.blockFormat().property(Kept::MarkWords),
                            QVariant()};
    const QTextBlockFormat format = last.blockFormat();
    return ParagraphEnd{format.property(Kept::EndWord), format.property(Kept::MarkWords),
                        format.property(Kept::RawEnd)};
}

// The blocks from position from to position to, after a replacement that joined
// or split paragraphs: all are parts of the first paragraph (Qt gives a joined
// block the format of either), and the last ends as end says.
void shapeReplacedParagraphs(QTextDocument &doc, int from, int to, const QTextBlockFormat &paragraph,
                             const std::optional<ParagraphEnd> &end, FreshIds &freshIds)
{
    QTextBlockFormat parts = paragraph;
    QTextBlockFormat lastPart = paragraph;
    if (end) {
        const auto put = [&lastPart](int property, const QVariant &value) {
            if (value.isValid())
                lastPart.setProperty(property, value);
            else
                lastPart.clearProperty(property);
        };
        put(Kept::EndWord, end->endWord);
        put(Kept::MarkWords, end->markWords);
        put(Kept::RawEnd, end->rawEnd);
        if (Kept::needsParagraphId(lastPart) && !lastPart.hasProperty(Kept::BlockId)) {
            const int id = freshIds.paragraph();
            parts.setProperty(Kept::BlockId, id);
            lastPart.setProperty(Kept::BlockId, id);
        }
    }
    const QTextBlock last = doc.findBlock(to);
    for (QTextBlock block = doc.findBlock(from); block.isValid(); block = block.next()) {
        QTextCursor(block).setBlockFormat(block == last ? lastPart : parts);
        if (block == last)
            break;
    }
}

// The fields a paragraph mark stands in are read from its block's character
// format, which Qt takes from the break that starts the block. After a replacement
// with breaks or over breaks, each block from the first to the last but one ends
// at a break of the replacement, standing in breakFields; the last one ends at the
// mark the match's last paragraph ended with.
void placeMarksInFields(QTextDocument &doc, int from, int to, const QStringList &breakFields,
                        const QTextCharFormat &lastMark)
{
    const QTextBlock last = doc.findBlock(to);
    for (QTextBlock block = doc.findBlock(from); block.isValid(); block = block.next()) {
        QTextCharFormat mark = block.charFormat();
        const bool isLast = block == last;
        const QStringList ids =
            isLast ? lastMark.stringProperty(Kept::FieldIds).split(u' ', Qt::SkipEmptyParts) : breakFields;
        const QVariantList codes =
            (isLast ? lastMark : formatAt(doc, characterNear(doc, from, +1))).property(Kept::FieldCodes).toList();
        if (ids.isEmpty()) {
            mark.clearProperty(Kept::FieldIds);
            mark.clearProperty(Kept::FieldCodes);
        } else {
            mark.setProperty(Kept::FieldIds, ids.join(u' '));
            mark.setProperty(Kept::FieldCodes, codes.mid(0, ids.size()));
        }
        QTextCursor(block).setBlockCharFormat(mark);
        if (isLast)
            break;
    }
}

// The fields open at a break of the replacement: those of its characters when it
// has some, else those the text on both sides of it still stands in.
QStringList fieldsAtBreaks(const QTextDocument &doc, const TextMatch &match, bool carries)
{
    const QStringList own = fieldIdsAt(doc, match.start);
    if (carries)
        return own;
    const QStringList before = fieldIdsAt(doc, characterNear(doc, match.start - 1, -1));
    const QStringList after = fieldIdsAt(doc, characterNear(doc, match.end(), +1));
    QStringList kept;
    for (const QString &id : own) {
        if (!before.contains(id) || !after.contains(id))
            break;
        kept.append(id);
    }
    return kept;
}

// Replaces the cursor's selection by text in the format of the first selected character.
void replaceSelectionKeepingFormat(QTextCursor &cursor, const QString &text)
{
    // insertText alone would take the format before the selection's start.
    QTextCursor first(cursor.document());
    first.setPosition(qMin(cursor.selectionStart() + 1, cursor.document()->characterCount() - 1));
    const QTextCharFormat format = cursor.hasSelection() ? first.charFormat() : cursor.charFormat();
    cursor.insertText(text, format);
}

// Replaces one match; returns the position behind the inserted text.
int replaceMatch(QTextDocument &doc, const TextMatch &match, const QString &replacement, FreshIds &freshIds)
{
    const QTextBlockFormat paragraph = doc.findBlock(match.start).blockFormat();
    const std::optional<ParagraphEnd> end = joinedParagraphEnd(doc, match);
    // The replacement's first character carries the source kept inside the match,
    // after its own; a replacement without characters leaves all the source the
    // match held, fields included, before the text that follows.
    const bool carries = std::any_of(replacement.cbegin(), replacement.cend(), [](QChar c) { return c != u'\r'; });
    const QByteArray source = carries ? piecesInside(doc, match) : sourceRemovedWith(doc, match);
    const QStringList breakFields = fieldsAtBreaks(doc, match, carries);
    const QTextCharFormat lastMark = doc.findBlock(match.end()).charFormat();
    QTextCursor cursor(&doc);
    cursor.setPosition(match.start);
    cursor.setPosition(match.end(), QTextCursor::KeepAnchor);
    replaceSelectionKeepingFormat(cursor, replacement);
    const int after = cursor.position();
    if (end || replacement.contains(u'\r')) {
        shapeReplacedParagraphs(doc, match.start, after, paragraph, end, freshIds);
        placeMarksInFields(doc, match.start, after, breakFields, lastMark);
    }
    if (!source.isEmpty())
        keepSourceAt(doc, carries ? match.start : after, source, carries ? Place::AfterOwn : Place::BeforeOwn,
                     freshIds);
    return after;
}

} // namespace

bool replacementApplies(const QTextDocument &doc, const QString &search, FindOptions options)
{
    return containsMatch(doc, search, replacing(options));
}

DocumentReplaceResult replaceAllInDocument(QTextDocument &doc, const QString &search, const QString &replacement,
                                           FindOptions options)
{
    DocumentReplaceResult result;
    // Any range at least as long as the content reaches its end from every start.
    const int range = doc.characterCount();
    const FindOptions find = replacing(options);
    FreshIds freshIds(doc);
    QTextCursor cursor(&doc);
    // One edit block: a view lays the document out once, at the end, not after every replacement.
    cursor.beginEditBlock();
    for (TextMatch match = findMatch(doc, search, 0, range, find); match.found();
         match = findMatch(doc, search, result.end, range, find)) {
        QTextCursor matched(&doc);
        matched.setPosition(match.start);
        matched.setPosition(match.end(), QTextCursor::KeepAnchor);
        const QString found = selectedTextCR(matched);
        QString story = storyNameAt(doc, match.start);
        result.end = replaceMatch(doc, match, replacement, freshIds);
        result.spans.append({match.start, result.end - match.start, found, std::move(story)});
        ++result.replaced;
    }
    cursor.endEditBlock();
    return result;
}

/*
 * Shows a document whose stories sit in frames, and paints each story's name over the top band of
 * its frame. Showing a document hides the filler blocks before the editor takes it. After that,
 * each caret move first pushes the caret out of a hidden block and then passes the story's name to
 * the accessible description. Painting works out the name bands anew each time, in document
 * coordinates, and shifts them by the scroll position.
 */
#include "widgets/StoryTextEdit.h"

#include "replace/StoryName.h"
#include "rtf/Stories.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>

namespace {

// The first visible block from block on, in the direction step (+1, -1).
QTextBlock visibleFrom(QTextBlock block, int step)
{
    // Running off either end of the document gives an invalid block, which callers must test for.
    while (block.isValid() && !block.isVisible())
        block = step > 0 ? block.next() : block.previous();
    return block;
}

} // namespace

StoryTextEdit::StoryTextEdit(QWidget *parent) : QTextEdit(parent)
{
    // Qt calls these slots in the order they are connected, so the caret is moved before its story
    // is looked up.
    connect(this, &QTextEdit::cursorPositionChanged, this, &StoryTextEdit::keepCaretOnText);
    connect(this, &QTextEdit::cursorPositionChanged, this, &StoryTextEdit::tellStoryAtCaret);
}

void StoryTextEdit::showDocument(QTextDocument *doc)
{
    for (QTextBlock filler : rtf::storyFillers(*doc))
        filler.setVisible(false);
    // The old position belongs to the former document; from 0, a first move counts as going
    // forward.
    m_lastPosition = 0;
    setDocument(doc);
    tellStoryAtCaret();
}

QList<StoryTextEdit::StoryLabel> StoryTextEdit::storyLabels() const
{
    const QTextDocument &doc = *document();
    const int sections = rtf::sectionCount(doc);
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    QList<StoryLabel> labels;
    for (const QTextFrame *frame : rtf::storyFrames(doc)) {
        // The frame's box begins with its top margin, the band of its name.
        const QRectF box = layout->frameBoundingRect(const_cast<QTextFrame *>(frame));
        labels.append({storyName(rtf::storyOf(*frame), sections),
                       QRectF(box.left() + 2, box.top(), box.width() - 4, rtf::StoryLabelBand)});
    }
    return labels;
}

void StoryTextEdit::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    const QList<StoryLabel> labels = storyLabels();
    if (labels.isEmpty())
        return;
    QPainter painter(viewport());
    QFont font = painter.font();
    font.setPixelSize(rtf::StoryLabelBand - 5);
    font.setItalic(true);
    painter.setFont(font);
    painter.setPen(QColor(0x5a, 0x5a, 0x5a));
    // The bands are in document coordinates: with the view scrolled down by 100, a band at 250 is
    // drawn at 150.
    const QPointF scrolled(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    for (const StoryLabel &label : labels) {
        const QRectF band = label.band.translated(scrolled);
        if (band.intersects(event->rect()))
            painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, label.name);
    }
}

// An empty block Qt keeps around a story is hidden: the caret reached it going forward
// goes on to the next text, going back to the text before (or the other way at an end).
void StoryTextEdit::keepCaretOnText()
{
    QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    if (block.isVisible()) {
        m_lastPosition = cursor.position();
        return;
    }
    const int step = cursor.position() >= m_lastPosition ? 1 : -1;
    QTextBlock target = visibleFrom(block, step);
    // The caret enters the target at its start when coming from before it, at its end when coming
    // from behind. With no visible block after the caret, a forward step turns back and this
    // becomes false.
    const bool forward = target.isValid() ? step > 0 : step < 0;
    if (!target.isValid())
        target = visibleFrom(block, -step);
    if (!target.isValid())
        return;
    // A block's length counts its separator: one at position 10 with length 6 ends at 15.
    const int position = forward ? target.position() : target.position() + target.length() - 1;
    cursor.setPosition(position, cursor.hasSelection() ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    // This raises cursorPositionChanged again; the nested call finds a visible block, records the
    // position and ends there.
    setTextCursor(cursor);
}

void StoryTextEdit::tellStoryAtCaret()
{
    const QTextDocument &doc = *document();
    const QString story = rtf::storyFrames(doc).isEmpty() ? QString() : storyNameAt(doc, textCursor().position());
    if (story != accessibleDescription())
        setAccessibleDescription(story);
}

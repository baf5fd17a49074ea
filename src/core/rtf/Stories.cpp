/*
 * Finds the frames in a document that hold stories, tells which story a position lies in, and
 * detects whether a story changed. A story is a frame whose format carries Kept::StoryId, and what
 * is known about it is stored as properties on that format. sealStories stores a fingerprint of
 * each story, and storyChanged later computes it afresh and compares, so sealing has to come after
 * the stories are filled.
 */
#include "Stories.h"

#include "KeptProperties.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace rtf {

namespace {

// Formats are shared by index in a document, so the indexes stand for them. Runs of
// one format count as one, however Qt splits them into fragments.
size_t fingerprintOf(const QTextFrame &frame)
{
    size_t seed = 0;
    const QTextDocument *doc = frame.document();
    // Blocks inside nested tables lie in this range too, so their text is hashed here and the walk
    // over child frames adds only table structure.
    for (QTextBlock block = doc->findBlock(frame.firstPosition());
         block.isValid() && block.position() <= frame.lastPosition(); block = block.next()) {
        seed = qHashMulti(seed, block.blockFormatIndex(), block.charFormatIndex());
        int format = -1;
        QString run;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormatIndex() != format) {
                seed = qHashMulti(seed, format, run);
                format = fragment.charFormatIndex();
                run.clear();
            }
            run += fragment.text();
        }
        // The last run has no format change after it, so it is added here; an empty block adds -1
        // and an empty string.
        seed = qHashMulti(seed, format, run);
    }
    // A lambda can't name itself, so it is passed to itself as self. Child frames that aren't
    // tables add nothing of their own but are still searched for tables.
    const auto tables = [&seed](const auto &self, const QTextFrame &parent) -> void {
        for (const QTextFrame *child : parent.childFrames()) {
            if (const auto *table = qobject_cast<const QTextTable *>(child)) {
                seed = qHashMulti(seed, table->formatIndex(), table->rows(), table->columns());
                for (int row = 0; row < table->rows(); ++row) {
                    for (int column = 0; column < table->columns(); ++column) {
                        const QTextTableCell cell = table->cellAt(row, column);
                        seed = qHashMulti(seed, cell.row(), cell.column(), cell.rowSpan(), cell.columnSpan(),
                                          cell.tableCellFormatIndex());
                    }
                }
            }
            self(self, *child);
        }
    };
    tables(tables, frame);
    return seed;
}

} // namespace

bool isStoryFrame(const QTextFrame *frame)
{
    return frame && frame->frameFormat().hasProperty(Kept::StoryId);
}

StoryPlace storyOf(const QTextFrame &frame)
{
    const QTextFrameFormat format = frame.frameFormat();
    return {StoryKind(format.intProperty(Kept::StoryKindValue)), format.intProperty(Kept::StorySection),
            format.intProperty(Kept::StoryNumber)};
}

const QTextFrame *storyFrameAt(const QTextDocument &doc, int position)
{
    // The position is clamped to the document, then the walk goes outwards, so a position in a
    // table cell inside a story still finds the story.
    for (const QTextFrame *frame = doc.frameAt(qBound(0, position, doc.characterCount() - 1)); frame;
         frame = frame->parentFrame()) {
        if (isStoryFrame(frame))
            return frame;
    }
    return nullptr;
}

StoryPlace storyAt(const QTextDocument &doc, int position)
{
    const QTextFrame *frame = storyFrameAt(doc, position);
    return frame ? storyOf(*frame) : StoryPlace{};
}

QList<const QTextFrame *> storyFrames(const QTextDocument &doc)
{
    QList<const QTextFrame *> frames;
    for (const QTextFrame *frame : doc.rootFrame()->childFrames()) {
        if (isStoryFrame(frame))
            frames.append(frame);
    }
    return frames;
}

int sectionCount(const QTextDocument &doc)
{
    // A missing property reads as 0, which becomes one section.
    return qMax(1, doc.rootFrame()->frameFormat().intProperty(Kept::SectionCount));
}

// Collects the empty blocks next to stories. With empty, story, empty, story, text, the first
// block is a candidate taken when the story follows, and the second is taken at once.
QList<QTextBlock> storyFillers(const QTextDocument &doc)
{
    QList<QTextBlock> fillers;
    bool afterStory = false;
    QTextBlock candidate; // an empty block after something else than a story, until what follows it is known
    for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame *frame = it.currentFrame()) {
            afterStory = isStoryFrame(frame);
            if (afterStory && candidate.isValid())
                fillers.append(candidate);
            candidate = QTextBlock();
            continue;
        }
        const QTextBlock block = it.currentBlock();
        // A block's length counts its separator, so 1 means no text. A block with a BlockId is
        // kept even when empty.
        const bool empty = !block.blockFormat().hasProperty(Kept::BlockId) && block.length() <= 1;
        if (empty && afterStory)
            fillers.append(block);
        // A block already taken is no candidate, or a second story right after it would add it
        // twice.
        candidate = empty && !afterStory ? block : QTextBlock();
        afterStory = false;
    }
    return fillers;
}

void sealStories(QTextDocument &doc)
{
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        if (!isStoryFrame(frame))
            continue;
        QTextFrameFormat format = frame->frameFormat();
        // The fingerprint leaves out the story frame's own format, so storing it there doesn't
        // alter the result.
        format.setProperty(Kept::StoryFingerprint, quint64(fingerprintOf(*frame)));
        frame->setFrameFormat(format);
    }
}

bool storyChanged(const QTextFrame &frame)
{
    const QVariant sealed = frame.frameFormat().property(Kept::StoryFingerprint);
    // A story that was never sealed counts as changed.
    return !sealed.isValid() || sealed.toULongLong() != quint64(fingerprintOf(frame));
}

} // namespace rtf

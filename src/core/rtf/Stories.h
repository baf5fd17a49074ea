#pragma once
#include "RtfModel.h"

#include <QList>

class QTextBlock;
class QTextDocument;
class QTextFrame;

// The stories of a formatted document besides its body: each a frame of the root
// frame, in reading order around the body (a section's headers before its text,
// its footers after it, text boxes after the paragraph that holds them, notes at
// the end), its kind, section and number in its frame's format.
namespace rtf {

struct StoryPlace
{
    StoryKind kind = StoryKind::Body;
    int section = 0; // a header's or footer's section, from 1
    int number = 0;  // a note's or text box's number among its kind, from 1

    bool operator==(const StoryPlace &) const = default;
};

// The frame of a story, null for the body's frames (tables) and the root.
bool isStoryFrame(const QTextFrame *frame);
StoryPlace storyOf(const QTextFrame &frame);

// The story frame that holds position, null in the body.
const QTextFrame *storyFrameAt(const QTextDocument &doc, int position);
StoryPlace storyAt(const QTextDocument &doc, int position);

// The story frames in document order.
QList<const QTextFrame *> storyFrames(const QTextDocument &doc);

// The number of the body's sections (1 when it has no section break).
int sectionCount(const QTextDocument &doc);

// The empty blocks Qt keeps before, between and after the story frames: no paragraphs
// of the document (the writer leaves them out), which the formatted view hides.
QList<QTextBlock> storyFillers(const QTextDocument &doc);

// The margin above a story's frame, in pixels, where the formatted view writes what
// the story is.
inline constexpr int StoryLabelBand = 16;

// Records each story as read, so that the writer writes one nothing changed as it was.
void sealStories(QTextDocument &doc);
bool storyChanged(const QTextFrame &frame);

} // namespace rtf

/*
 * Labels the story a text stands in: the kind and the pages each pick a message, and
 * Messages::storyName joins them with the numbers.
 */
#include "replace/StoryName.h"

#include "messages/Messages.h"

using rtf::StoryKind;

namespace {

QString kindName(StoryKind kind)
{
    // Headers and footers come in several kinds, one per set of pages, so they are tested as
    // groups before the switch.
    if (rtf::isHeader(kind))
        return Messages::HeaderStory;
    if (rtf::isFooter(kind))
        return Messages::FooterStory;
    switch (kind) {
    case StoryKind::Footnote:
        return Messages::FootnoteStory;
    case StoryKind::Endnote:
        return Messages::EndnoteStory;
    case StoryKind::TextBox:
        return Messages::TextBoxStory;
    default:
        return Messages::BodyStory;
    }
}

// The pages a header or footer is for; empty for all of them.
QString pagesOf(StoryKind kind)
{
    switch (kind) {
    case StoryKind::HeaderFirst:
    case StoryKind::FooterFirst:
        return Messages::FirstPageStory;
    case StoryKind::HeaderLeft:
    case StoryKind::FooterLeft:
        return Messages::LeftPagesStory;
    case StoryKind::HeaderRight:
    case StoryKind::FooterRight:
        return Messages::RightPagesStory;
    // Notes, text boxes and the body end here too, as storyName asks for any kind.
    default:
        return {};
    }
}

} // namespace

QString storyName(const rtf::StoryPlace &place, int sections)
{
    const bool notes = place.kind == StoryKind::Footnote || place.kind == StoryKind::Endnote;
    const bool ofSection = rtf::isHeader(place.kind) || rtf::isFooter(place.kind);
    // Zero stands for a number that does not apply: a header in section 2 of 3 passes 0 and 2,
    // footnote 3 passes 3 and 0.
    return Messages::storyName(kindName(place.kind), notes ? place.number : 0, pagesOf(place.kind),
                               ofSection && sections > 1 ? place.section : 0);
}

QString storyNameAt(const QTextDocument &doc, int position)
{
    // Reads the document as it stands, so replaceAllInDocument calls this before replacing the
    // match.
    return storyName(rtf::storyAt(doc, position), rtf::sectionCount(doc));
}

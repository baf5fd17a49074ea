#pragma once
#include <QTextFormat>

// RTF kept on the document objects so that a written document keeps what the
// view does not show. Values are QString for control words, QByteArray for
// verbatim source.
namespace rtf::Kept {

enum CharProperty {
    CharWords = QTextFormat::UserProperty + 1, // character words in effect since \plain
    RawBefore,                                 // source to write before the character
    RawBeforeId,                               // unique per piece, so it is written once
    FieldIds,                                  // QString: ids of the enclosing fields, outermost first
    FieldCodes,                                // QVariantList of QByteArray: each field's group start
    ObjectSource,                              // a picture's source group
    InsideSource, // QByteArray: a run's control symbols that stand for nothing (appendInsidePiece)
    InsideId,     // unique per run holding them: its characters, wherever they went, write them once
};

enum BlockProperty {
    BlockId = QTextFormat::UserProperty + 20, // blocks split from one paragraph with kept source share it
    ParagraphWords,                           // paragraph words since \pard
    MarkWords,                                // character words at the paragraph mark
    EndWord,                                  // \par, \sect, \cell, \nestcell, or empty
    SectionSource,                            // section words and header/footer groups
    RawStart,                                 // source before the paragraph's \pard
    RawEnd,                                   // source before the paragraph's end word
    RawBeforeRow,                             // source before the row words of the row it starts
};

enum CellProperty {
    RowWords = QTextFormat::UserProperty + 40, // \trowd ... \cellx of the row, on its first cell
    RowEndWords,                               // paragraph words in effect at the row's \row
    RowEndMark,                                // character words of the row's end mark
    RowEndInGroup,                             // bool: \row closes a group of its own
    RowUnended,                                // bool: the row has no \row
};

enum DocumentProperty {
    HeaderBeforeTables = QTextFormat::UserProperty + 60, // header words before the font table
    HeaderAfterTables,                                   // style sheet, lists, info, ...
    Fonts,                                               // QVariantList of FontEntry::toVariant
    Colors,                                              // QVariantList of QByteArray entries
    DocumentCodePage,
    StoryMarker,  // the start of every story's marker in kept source
    SectionCount, // the body's sections, when the document has stories
    SymbolWords,  // QString: the characters the document wrote as control words
};

// On the frame of each story besides the body.
enum StoryProperty {
    StoryId = QTextFormat::UserProperty + 80, // the number in its marker
    StoryKindValue,                           // int of StoryKind
    StorySection,                             // a header's or footer's section, from 1
    StoryNumber,                              // a note's or text box's number among its kind, from 1
    StoryHead,                                // QByteArray: its group up to its text
    StorySource,                              // QByteArray: its group as read, nested stories as markers
    StoryFingerprint,                         // its text and formats as read, to tell whether it changed
};

// Whether the parts of a paragraph split by an edit must be told apart from paragraphs
// of their own by a BlockId: it keeps source to be written once, or an end word that
// only its last part ends with.
inline bool needsParagraphId(const QTextFormat &format)
{
    const QString end = format.stringProperty(EndWord);
    return !(end.isEmpty() || end == QLatin1String("\\par") || end == QLatin1String("\\cell"))
           || format.hasProperty(SectionSource) || format.hasProperty(RawBeforeRow) || format.hasProperty(RawStart)
           || format.hasProperty(RawEnd);
}

// A paragraph read from RTF (it has an end word, maybe empty), as against the empty
// blocks Qt keeps around frames and tables.
inline bool isReadParagraph(const QTextFormat &format)
{
    return format.hasProperty(EndWord);
}

} // namespace rtf::Kept

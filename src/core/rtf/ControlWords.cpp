/*
 * Answers what an RTF control word is, which word writes a given character, and which numbers a
 * word carries in a stretch of source. Two constant tables feed this: exact words, and families
 * known by how they start. lookupWord asks the exact words first and falls back to the families;
 * symbolWordOf reads the exact table the other way, from character to word. Both run on hashes
 * built at their first call and not changed afterwards. The parameter functions use no table: they
 * scan the bytes for a backslash followed by the word.
 */
#include "ControlWords.h"

#include <QHash>

#include <limits>

namespace rtf {

namespace {

// One row of the exact table. The rows are filled by position, so a new field belongs at the end
// and needs a default; id and flags have theirs, which lets a row that needs neither stop after
// its symbol.
struct Entry
{
    // Without the backslash. The hash compares bytes, so case counts: mmathPr has its row in that
    // spelling alone.
    const char *name;
    WordKind kind;
    WordScope scope;
    // One UTF-16 unit, so a character beyond U+FFFF does not fit; 0 for a word that stands for no
    // character the reader could put into the text.
    char16_t symbol;
    // Words can share an id: uld, uldb and ulw all give Underline, and only the name still tells
    // them apart.
    WordId id = WordId::Other;
    unsigned flags = 0;
};

// The hash built from these rows ignores their order, so the groups serve the reader alone. A row
// is also needed where a family would give another answer: txe is a destination, but its start tx
// would make it a paragraph flag; ftnsep is a destination, but ftn would make it a document flag;
// sect is a break, though its family holds section flags. Removing such a row does not make the
// word unknown, it changes the word's meaning without an error. Rows that carry a character need
// distinct ones, as symbolWordOf can return just one word for each.
constexpr Entry Table[] = {
    // Text symbols: the reader's characters for them, and the writer's words for the
    // characters (those marked Written always, the others where the document wrote them so).
    {"tab", WordKind::Symbol, WordScope::Special, u'\t', WordId::Other, Written},
    {"line", WordKind::Symbol, WordScope::Special, 0x2028, WordId::Other, Written},
    {"emdash", WordKind::Symbol, WordScope::Special, 0x2014},
    {"endash", WordKind::Symbol, WordScope::Special, 0x2013},
    {"emspace", WordKind::Symbol, WordScope::Special, 0x2003},
    {"enspace", WordKind::Symbol, WordScope::Special, 0x2002},
    {"qmspace", WordKind::Symbol, WordScope::Special, 0x2005},
    {"bullet", WordKind::Symbol, WordScope::Special, 0x2022},
    {"lquote", WordKind::Symbol, WordScope::Special, 0x2018},
    {"rquote", WordKind::Symbol, WordScope::Special, 0x2019},
    {"ldblquote", WordKind::Symbol, WordScope::Special, 0x201C},
    {"rdblquote", WordKind::Symbol, WordScope::Special, 0x201D},
    // Word's own words for the joiners; readers that do not show them skip them.
    {"zwj", WordKind::Symbol, WordScope::Special, 0x200D, WordId::Other, Written},
    {"zwnj", WordKind::Symbol, WordScope::Special, 0x200C, WordId::Other, Written},
    {"ltrmark", WordKind::Symbol, WordScope::Special, 0x200E},
    {"rtlmark", WordKind::Symbol, WordScope::Special, 0x200F},
    // Control symbols that stand for a character.
    {"~", WordKind::Symbol, WordScope::Special, 0x00A0, WordId::Other, Written},
    {"-", WordKind::Symbol, WordScope::Special, 0x00AD, WordId::Other, Written},
    {"_", WordKind::Symbol, WordScope::Special, 0x2011, WordId::Other, Written},
    // Marks the view does not show: written back where they stood.
    {"page", WordKind::Symbol, WordScope::Special, 0},
    {"column", WordKind::Symbol, WordScope::Special, 0},
    {"softpage", WordKind::Symbol, WordScope::Special, 0},
    {"softcol", WordKind::Symbol, WordScope::Special, 0},
    {"softline", WordKind::Symbol, WordScope::Special, 0},
    {"chftn", WordKind::Symbol, WordScope::Special, 0},
    {"chftnsep", WordKind::Symbol, WordScope::Special, 0},
    {"chftnsepc", WordKind::Symbol, WordScope::Special, 0},
    {"chpgn", WordKind::Symbol, WordScope::Special, 0},
    {"chdate", WordKind::Symbol, WordScope::Special, 0},
    {"chtime", WordKind::Symbol, WordScope::Special, 0},
    {"chatn", WordKind::Symbol, WordScope::Special, 0},
    {"sectnum", WordKind::Symbol, WordScope::Special, 0},
    {"nestrow", WordKind::Symbol, WordScope::Special, 0},
    // Breaks.
    {"par", WordKind::Break, WordScope::Special, 0},
    {"sect", WordKind::Break, WordScope::Special, 0},
    {"cell", WordKind::Break, WordScope::Special, 0, WordId::Cell},
    {"nestcell", WordKind::Break, WordScope::Special, 0, WordId::NestedCell},
    {"row", WordKind::Break, WordScope::Special, 0, WordId::Row},
    // Character toggles the view shows.
    {"b", WordKind::Toggle, WordScope::Character, 0, WordId::Bold, Shown},
    {"i", WordKind::Toggle, WordScope::Character, 0, WordId::Italic, Shown},
    {"ul", WordKind::Toggle, WordScope::Character, 0, WordId::Underline, Shown},
    {"strike", WordKind::Toggle, WordScope::Character, 0, WordId::Strike, Shown},
    {"striked", WordKind::Toggle, WordScope::Character, 0, WordId::Strike},
    {"caps", WordKind::Toggle, WordScope::Character, 0},
    {"scaps", WordKind::Toggle, WordScope::Character, 0},
    {"v", WordKind::Toggle, WordScope::Character, 0},
    // More character words the view shows.
    {"plain", WordKind::Flag, WordScope::Character, 0, WordId::Plain, Shown},
    // A character style: writers mark it ignorable at times ({\\*\\cs15 text}); its text is the body's.
    {"cs", WordKind::Flag, WordScope::Character, 0, WordId::Other, Interpreted},
    {"f", WordKind::Flag, WordScope::Character, 0, WordId::Font, Shown},
    {"fs", WordKind::Flag, WordScope::Character, 0, WordId::FontSize, Shown},
    {"uld", WordKind::Flag, WordScope::Character, 0, WordId::Underline},
    {"uldb", WordKind::Flag, WordScope::Character, 0, WordId::Underline},
    {"ulw", WordKind::Flag, WordScope::Character, 0, WordId::Underline},
    {"ulth", WordKind::Flag, WordScope::Character, 0, WordId::Underline},
    {"uldash", WordKind::Flag, WordScope::Character, 0, WordId::Underline},
    {"ulnone", WordKind::Flag, WordScope::Character, 0, WordId::UnderlineNone, Shown},
    {"cf", WordKind::Flag, WordScope::Character, 0, WordId::Foreground, Shown},
    {"cb", WordKind::Flag, WordScope::Character, 0, WordId::Background, Shown},
    {"highlight", WordKind::Flag, WordScope::Character, 0, WordId::Background, Shown},
    {"chcbpat", WordKind::Flag, WordScope::Character, 0, WordId::Background, Shown},
    {"super", WordKind::Flag, WordScope::Character, 0, WordId::Superscript, Shown},
    {"sub", WordKind::Flag, WordScope::Character, 0, WordId::Subscript, Shown},
    {"nosupersub", WordKind::Flag, WordScope::Character, 0, WordId::NoSuperSub, Shown},
    {"up", WordKind::Flag, WordScope::Character, 0, WordId::Other, Shown},
    {"dn", WordKind::Flag, WordScope::Character, 0, WordId::Other, Shown},
    // Unicode characters and their fallbacks, binary data.
    {"u", WordKind::Flag, WordScope::Character, 0, WordId::Unicode, Shown},
    {"uc", WordKind::Flag, WordScope::Character, 0, WordId::UnicodeSkip},
    {"bin", WordKind::Flag, WordScope::Character, 0, WordId::Binary},
    // Font and colour table entries.
    {"fcharset", WordKind::Flag, WordScope::Character, 0, WordId::Charset},
    {"cpg", WordKind::Flag, WordScope::Character, 0, WordId::CodePage},
    {"red", WordKind::Flag, WordScope::Character, 0, WordId::Red},
    {"green", WordKind::Flag, WordScope::Character, 0, WordId::Green},
    {"blue", WordKind::Flag, WordScope::Character, 0, WordId::Blue},
    // Pictures (the blip types are found by their ending).
    {"wmetafile", WordKind::Flag, WordScope::Character, 0, WordId::PictureType},
    {"dibitmap", WordKind::Flag, WordScope::Character, 0, WordId::PictureType},
    {"wbitmap", WordKind::Flag, WordScope::Character, 0, WordId::PictureType},
    {"macpict", WordKind::Flag, WordScope::Character, 0, WordId::PictureType},
    {"picwgoal", WordKind::Flag, WordScope::Character, 0, WordId::PictureGoalWidth},
    {"pichgoal", WordKind::Flag, WordScope::Character, 0, WordId::PictureGoalHeight},
    {"picscalex", WordKind::Flag, WordScope::Character, 0, WordId::PictureScaleX},
    {"picscaley", WordKind::Flag, WordScope::Character, 0, WordId::PictureScaleY},
    // Run types: low ANSI, high ANSI, double-byte, left-to-right, right-to-left characters.
    // The associated properties after them (\af, \afs, \ab, \ai ...) and the plain
    // ones keep their meaning only in their place behind the right run type.
    {"loch", WordKind::RunType, WordScope::Character, 0},
    {"hich", WordKind::RunType, WordScope::Character, 0},
    {"dbch", WordKind::RunType, WordScope::Character, 0},
    {"ltrch", WordKind::RunType, WordScope::Character, 0},
    {"rtlch", WordKind::RunType, WordScope::Character, 0},
    // Border sides, each of the part it borders.
    {"brdrt", WordKind::Flag, WordScope::Paragraph, 0, WordId::Other, BorderSide | Cumulative},
    {"brdrb", WordKind::Flag, WordScope::Paragraph, 0, WordId::Other, BorderSide | Cumulative},
    {"brdrl", WordKind::Flag, WordScope::Paragraph, 0, WordId::Other, BorderSide | Cumulative},
    {"brdrr", WordKind::Flag, WordScope::Paragraph, 0, WordId::Other, BorderSide | Cumulative},
    {"brdrbtw", WordKind::Flag, WordScope::Paragraph, 0, WordId::Other, BorderSide | Cumulative},
    {"brdrbar", WordKind::Flag, WordScope::Paragraph, 0, WordId::Other, BorderSide | Cumulative},
    {"box", WordKind::Flag, WordScope::Paragraph, 0, WordId::Other, BorderSide | Cumulative},
    {"chbrdr", WordKind::Flag, WordScope::Character, 0, WordId::Other, BorderSide | Cumulative},
    {"clbrdrt", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"clbrdrb", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"clbrdrl", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"clbrdrr", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"cldglu", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"cldgll", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"trbrdrt", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"trbrdrb", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"trbrdrl", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"trbrdrr", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"trbrdrh", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"trbrdrv", WordKind::Flag, WordScope::Row, 0, WordId::Other, BorderSide | Cumulative},
    {"pgbrdrt", WordKind::Flag, WordScope::Section, 0, WordId::Other, BorderSide | Cumulative},
    {"pgbrdrb", WordKind::Flag, WordScope::Section, 0, WordId::Other, BorderSide | Cumulative},
    {"pgbrdrl", WordKind::Flag, WordScope::Section, 0, WordId::Other, BorderSide | Cumulative},
    {"pgbrdrr", WordKind::Flag, WordScope::Section, 0, WordId::Other, BorderSide | Cumulative},
    // Destinations kept as they are.
    {"fonttbl", WordKind::Destination, WordScope::Document, 0, WordId::FontTable},
    {"colortbl", WordKind::Destination, WordScope::Document, 0, WordId::ColorTable},
    {"stylesheet", WordKind::Destination, WordScope::Document, 0},
    {"info", WordKind::Destination, WordScope::Document, 0},
    {"listtable", WordKind::Destination, WordScope::Document, 0},
    {"listoverridetable", WordKind::Destination, WordScope::Document, 0},
    {"revtbl", WordKind::Destination, WordScope::Document, 0},
    {"rsidtbl", WordKind::Destination, WordScope::Document, 0},
    {"filetbl", WordKind::Destination, WordScope::Document, 0},
    {"generator", WordKind::Destination, WordScope::Document, 0},
    {"ftnsep", WordKind::Destination, WordScope::Document, 0},
    {"ftnsepc", WordKind::Destination, WordScope::Document, 0},
    {"ftncn", WordKind::Destination, WordScope::Document, 0},
    {"aftnsep", WordKind::Destination, WordScope::Document, 0},
    {"aftnsepc", WordKind::Destination, WordScope::Document, 0},
    {"aftncn", WordKind::Destination, WordScope::Document, 0},
    {"themedata", WordKind::Destination, WordScope::Document, 0},
    {"colorschememapping", WordKind::Destination, WordScope::Document, 0},
    {"datastore", WordKind::Destination, WordScope::Document, 0},
    {"latentstyles", WordKind::Destination, WordScope::Document, 0},
    {"xmlnstbl", WordKind::Destination, WordScope::Document, 0},
    {"defchp", WordKind::Destination, WordScope::Document, 0},
    {"defpap", WordKind::Destination, WordScope::Document, 0},
    {"mmathPr", WordKind::Destination, WordScope::Document, 0},
    {"pgdsctbl", WordKind::Destination, WordScope::Document, 0},
    {"wgrffmtfilter", WordKind::Destination, WordScope::Document, 0},
    {"userprops", WordKind::Destination, WordScope::Document, 0},
    {"docvar", WordKind::Destination, WordScope::Document, 0},
    {"template", WordKind::Destination, WordScope::Document, 0},
    {"listpicture", WordKind::Destination, WordScope::Document, 0},
    {"passwordhash", WordKind::Destination, WordScope::Document, 0},
    {"protusertbl", WordKind::Destination, WordScope::Document, 0},
    {"pnseclvl", WordKind::Destination, WordScope::Section, 0},
    {"header", WordKind::Destination, WordScope::Section, 0, WordId::Header, Interpreted},
    {"headerl", WordKind::Destination, WordScope::Section, 0, WordId::HeaderLeft, Interpreted},
    {"headerr", WordKind::Destination, WordScope::Section, 0, WordId::HeaderRight, Interpreted},
    {"headerf", WordKind::Destination, WordScope::Section, 0, WordId::HeaderFirst, Interpreted},
    {"footer", WordKind::Destination, WordScope::Section, 0, WordId::Footer, Interpreted},
    {"footerl", WordKind::Destination, WordScope::Section, 0, WordId::FooterLeft, Interpreted},
    {"footerr", WordKind::Destination, WordScope::Section, 0, WordId::FooterRight, Interpreted},
    {"footerf", WordKind::Destination, WordScope::Section, 0, WordId::FooterFirst, Interpreted},
    {"footnote", WordKind::Destination, WordScope::Special, 0, WordId::Footnote, Interpreted},
    {"shptxt", WordKind::Destination, WordScope::Special, 0, WordId::ShapeText, Interpreted},
    {"dptxbxtext", WordKind::Destination, WordScope::Special, 0, WordId::DrawingText, Interpreted},
    {"shprslt", WordKind::Flag, WordScope::Character, 0, WordId::ShapeResult},
    {"annotation", WordKind::Destination, WordScope::Special, 0, WordId::Annotation},
    {"atnid", WordKind::Destination, WordScope::Special, 0},
    {"atnauthor", WordKind::Destination, WordScope::Special, 0},
    {"object", WordKind::Destination, WordScope::Special, 0},
    {"shp", WordKind::Destination, WordScope::Special, 0},
    {"shpgrp", WordKind::Destination, WordScope::Special, 0},
    {"do", WordKind::Destination, WordScope::Special, 0},
    {"nonshppict", WordKind::Destination, WordScope::Special, 0},
    {"xe", WordKind::Destination, WordScope::Special, 0},
    {"tc", WordKind::Destination, WordScope::Special, 0},
    {"tcn", WordKind::Destination, WordScope::Special, 0},
    {"txe", WordKind::Destination, WordScope::Special, 0},
    {"rxe", WordKind::Destination, WordScope::Special, 0},
    {"bkmkstart", WordKind::Destination, WordScope::Special, 0},
    {"bkmkend", WordKind::Destination, WordScope::Special, 0},
    {"listtext", WordKind::Destination, WordScope::Special, 0},
    {"pntext", WordKind::Destination, WordScope::Special, 0},
    {"pn", WordKind::Destination, WordScope::Special, 0, WordId::OldNumbering, Interpreted},
    {"upr", WordKind::Destination, WordScope::Special, 0},
    {"nonesttables", WordKind::Destination, WordScope::Special, 0},
    // Destinations the reader interprets.
    {"field", WordKind::Destination, WordScope::Special, 0, WordId::Field, Interpreted},
    {"fldinst", WordKind::Destination, WordScope::Special, 0, WordId::FieldInstruction, Interpreted},
    {"fldrslt", WordKind::Destination, WordScope::Special, 0, WordId::FieldResult, Interpreted},
    {"pict", WordKind::Destination, WordScope::Special, 0, WordId::Picture},
    {"shppict", WordKind::Destination, WordScope::Special, 0, WordId::ShapePicture, Interpreted},
    // Section properties.
    {"sectd", WordKind::Flag, WordScope::Section, 0},
    {"sbknone", WordKind::Flag, WordScope::Section, 0},
    {"sbkcol", WordKind::Flag, WordScope::Section, 0},
    {"sbkpage", WordKind::Flag, WordScope::Section, 0},
    {"sbkeven", WordKind::Flag, WordScope::Section, 0},
    {"sbkodd", WordKind::Flag, WordScope::Section, 0},
    {"cols", WordKind::Flag, WordScope::Section, 0},
    {"colsx", WordKind::Flag, WordScope::Section, 0},
    {"colno", WordKind::Flag, WordScope::Section, 0},
    {"colsr", WordKind::Flag, WordScope::Section, 0},
    {"colw", WordKind::Flag, WordScope::Section, 0},
    {"linebetcol", WordKind::Flag, WordScope::Section, 0},
    {"linex", WordKind::Flag, WordScope::Section, 0},
    {"linemod", WordKind::Flag, WordScope::Section, 0},
    {"titlepg", WordKind::Flag, WordScope::Section, 0},
    {"headery", WordKind::Flag, WordScope::Section, 0},
    {"footery", WordKind::Flag, WordScope::Section, 0},
    {"endnhere", WordKind::Flag, WordScope::Section, 0},
    {"ltrsect", WordKind::Flag, WordScope::Section, 0},
    {"rtlsect", WordKind::Flag, WordScope::Section, 0},
    {"srauth", WordKind::Flag, WordScope::Section, 0},
    {"srdate", WordKind::Flag, WordScope::Section, 0},
    {"stextflow", WordKind::Flag, WordScope::Section, 0},
    {"ds", WordKind::Flag, WordScope::Section, 0},
    // Paragraph properties.
    {"pard", WordKind::Flag, WordScope::Paragraph, 0, WordId::ParagraphDefault},
    {"s", WordKind::Flag, WordScope::Paragraph, 0},
    {"ql", WordKind::Flag, WordScope::Paragraph, 0, WordId::AlignLeft},
    {"qc", WordKind::Flag, WordScope::Paragraph, 0, WordId::AlignCenter},
    {"qr", WordKind::Flag, WordScope::Paragraph, 0, WordId::AlignRight},
    {"qj", WordKind::Flag, WordScope::Paragraph, 0, WordId::AlignJustify},
    {"qd", WordKind::Flag, WordScope::Paragraph, 0},
    {"qk", WordKind::Flag, WordScope::Paragraph, 0},
    {"qt", WordKind::Flag, WordScope::Paragraph, 0},
    {"fi", WordKind::Flag, WordScope::Paragraph, 0, WordId::FirstIndent},
    {"li", WordKind::Flag, WordScope::Paragraph, 0, WordId::LeftIndent},
    {"ri", WordKind::Flag, WordScope::Paragraph, 0, WordId::RightIndent},
    {"lin", WordKind::Flag, WordScope::Paragraph, 0},
    {"rin", WordKind::Flag, WordScope::Paragraph, 0},
    {"sb", WordKind::Flag, WordScope::Paragraph, 0, WordId::SpaceBefore},
    {"sa", WordKind::Flag, WordScope::Paragraph, 0, WordId::SpaceAfter},
    {"sl", WordKind::Flag, WordScope::Paragraph, 0},
    {"slmult", WordKind::Flag, WordScope::Paragraph, 0},
    {"sbauto", WordKind::Flag, WordScope::Paragraph, 0},
    {"saauto", WordKind::Flag, WordScope::Paragraph, 0},
    {"keep", WordKind::Flag, WordScope::Paragraph, 0},
    {"keepn", WordKind::Flag, WordScope::Paragraph, 0},
    {"widctlpar", WordKind::Flag, WordScope::Paragraph, 0},
    {"nowidctlpar", WordKind::Flag, WordScope::Paragraph, 0},
    {"intbl", WordKind::Flag, WordScope::Paragraph, 0, WordId::InTable},
    {"itap", WordKind::Flag, WordScope::Paragraph, 0, WordId::NestingLevel},
    {"ls", WordKind::Flag, WordScope::Paragraph, 0},
    {"ilvl", WordKind::Flag, WordScope::Paragraph, 0},
    {"outlinelevel", WordKind::Flag, WordScope::Paragraph, 0},
    {"pagebb", WordKind::Flag, WordScope::Paragraph, 0},
    {"noline", WordKind::Flag, WordScope::Paragraph, 0},
    {"hyphpar", WordKind::Flag, WordScope::Paragraph, 0},
    {"aspalpha", WordKind::Flag, WordScope::Paragraph, 0},
    {"aspnum", WordKind::Flag, WordScope::Paragraph, 0},
    {"faauto", WordKind::Flag, WordScope::Paragraph, 0},
    {"adjustright", WordKind::Flag, WordScope::Paragraph, 0},
    {"wrapdefault", WordKind::Flag, WordScope::Paragraph, 0},
    {"nooverflow", WordKind::Flag, WordScope::Paragraph, 0},
    {"rtlpar", WordKind::Flag, WordScope::Paragraph, 0},
    {"ltrpar", WordKind::Flag, WordScope::Paragraph, 0},
    {"contextualspace", WordKind::Flag, WordScope::Paragraph, 0},
    {"pararsid", WordKind::Flag, WordScope::Paragraph, 0},
    {"yts", WordKind::Flag, WordScope::Paragraph, 0},
    {"cbpat", WordKind::Flag, WordScope::Paragraph, 0},
    {"cfpat", WordKind::Flag, WordScope::Paragraph, 0},
    {"shading", WordKind::Flag, WordScope::Paragraph, 0},
    {"nocwrap", WordKind::Flag, WordScope::Paragraph, 0},
    {"nowwrap", WordKind::Flag, WordScope::Paragraph, 0},
    {"snext", WordKind::Flag, WordScope::Paragraph, 0},
    {"tx", WordKind::Flag, WordScope::Paragraph, 0, WordId::TabStop, Cumulative},
    // More paragraph words: read as character words they would follow the text into
    // the next paragraphs, where a reader applies them again (a frame, a font alignment).
    {"qnatural", WordKind::Flag, WordScope::Paragraph, 0},
    {"fahang", WordKind::Flag, WordScope::Paragraph, 0},
    {"facenter", WordKind::Flag, WordScope::Paragraph, 0},
    {"faroman", WordKind::Flag, WordScope::Paragraph, 0},
    {"favar", WordKind::Flag, WordScope::Paragraph, 0},
    {"fafixed", WordKind::Flag, WordScope::Paragraph, 0},
    {"cufi", WordKind::Flag, WordScope::Paragraph, 0},
    {"culi", WordKind::Flag, WordScope::Paragraph, 0},
    {"curi", WordKind::Flag, WordScope::Paragraph, 0},
    {"indmirror", WordKind::Flag, WordScope::Paragraph, 0},
    {"lisb", WordKind::Flag, WordScope::Paragraph, 0},
    {"lisa", WordKind::Flag, WordScope::Paragraph, 0},
    {"nosnaplinegrid", WordKind::Flag, WordScope::Paragraph, 0},
    {"collapsed", WordKind::Flag, WordScope::Paragraph, 0},
    {"ipgp", WordKind::Flag, WordScope::Paragraph, 0},
    {"sbys", WordKind::Flag, WordScope::Paragraph, 0},
    {"level", WordKind::Flag, WordScope::Paragraph, 0},
    {"jclisttab", WordKind::Flag, WordScope::Paragraph, 0, WordId::Other, Cumulative},
    {"tb", WordKind::Flag, WordScope::Paragraph, 0, WordId::Other, Cumulative}, // a bar tab, not a table word
    {"phmrg", WordKind::Flag, WordScope::Paragraph, 0},
    {"phpg", WordKind::Flag, WordScope::Paragraph, 0},
    {"phcol", WordKind::Flag, WordScope::Paragraph, 0},
    {"pvmrg", WordKind::Flag, WordScope::Paragraph, 0},
    {"pvpg", WordKind::Flag, WordScope::Paragraph, 0},
    {"pvpara", WordKind::Flag, WordScope::Paragraph, 0},
    {"nowrap", WordKind::Flag, WordScope::Paragraph, 0},
    {"overlay", WordKind::Flag, WordScope::Paragraph, 0},
    {"dropcapli", WordKind::Flag, WordScope::Paragraph, 0},
    {"dropcapt", WordKind::Flag, WordScope::Paragraph, 0},
    // Row properties.
    {"trowd", WordKind::Flag, WordScope::Row, 0, WordId::RowDefault},
    {"cellx", WordKind::Flag, WordScope::Row, 0},
    {"lastrow", WordKind::Flag, WordScope::Row, 0},
    {"irow", WordKind::Flag, WordScope::Row, 0},
    {"irowband", WordKind::Flag, WordScope::Row, 0},
    {"rtlrow", WordKind::Flag, WordScope::Row, 0},
    {"ltrrow", WordKind::Flag, WordScope::Row, 0},
    {"tabsnoovrlp", WordKind::Flag, WordScope::Row, 0},
    {"taprtl", WordKind::Flag, WordScope::Row, 0},
    // Document settings, kept in the document header.
    {"paperw", WordKind::Flag, WordScope::Document, 0},
    {"paperh", WordKind::Flag, WordScope::Document, 0},
    {"margl", WordKind::Flag, WordScope::Document, 0},
    {"margr", WordKind::Flag, WordScope::Document, 0},
    {"margt", WordKind::Flag, WordScope::Document, 0},
    {"margb", WordKind::Flag, WordScope::Document, 0},
    {"deftab", WordKind::Flag, WordScope::Document, 0},
    {"viewkind", WordKind::Flag, WordScope::Document, 0},
    {"viewscale", WordKind::Flag, WordScope::Document, 0},
    {"widowctrl", WordKind::Flag, WordScope::Document, 0},
    {"landscape", WordKind::Flag, WordScope::Document, 0},
    {"facingp", WordKind::Flag, WordScope::Document, 0},
    {"gutter", WordKind::Flag, WordScope::Document, 0},
    {"ftnbj", WordKind::Flag, WordScope::Document, 0},
    {"aenddoc", WordKind::Flag, WordScope::Document, 0},
    {"fet", WordKind::Flag, WordScope::Document, 0},
    {"formshade", WordKind::Flag, WordScope::Document, 0},
    {"ansi", WordKind::Flag, WordScope::Document, 0},
    {"mac", WordKind::Flag, WordScope::Document, 0, WordId::Mac},
    {"pc", WordKind::Flag, WordScope::Document, 0, WordId::Pc},
    {"pca", WordKind::Flag, WordScope::Document, 0, WordId::Pca},
    {"ansicpg", WordKind::Flag, WordScope::Document, 0, WordId::AnsiCodePage},
    {"deff", WordKind::Flag, WordScope::Document, 0, WordId::DefaultFont},
    {"rtf", WordKind::Flag, WordScope::Document, 0, WordId::Rtf},
};

// A family of words told by its start. lookupFamily gives its members the kind Flag and the id
// Other, so a word that is to be recognised by its id needs a row in Table, as tx has for TabStop
// while its longer relatives come from here.
struct Prefix
{
    // Compared as a start only, so the bare text belongs to the family as well, unless Table has a
    // row for it.
    const char *text;
    WordScope scope;
    // Becomes the Cumulative flag of the result. It is the only flag a family can pass on;
    // BorderSide, Shown and the others need a row in Table.
    bool cumulative = false;
};

// Families of words recognised by their start.
constexpr Prefix Prefixes[] = {
    {"tx", WordScope::Paragraph, true},
    {"tq", WordScope::Paragraph, true},
    {"tl", WordScope::Paragraph, true},
    {"brdr", WordScope::Border, true},
    {"brsp", WordScope::Border, true},
    {"pos", WordScope::Paragraph},
    {"abs", WordScope::Paragraph},
    {"dxfrtext", WordScope::Paragraph},
    {"frmtxt", WordScope::Paragraph},
    {"wrap", WordScope::Paragraph},
    {"sect", WordScope::Section},
    {"dfrmtxt", WordScope::Paragraph},
    {"bg", WordScope::Paragraph},
    {"sbk", WordScope::Section},
    {"pgn", WordScope::Section},
    {"pgbrdr", WordScope::Section},
    {"linestart", WordScope::Section},
    {"vertal", WordScope::Section},
    {"sftn", WordScope::Section},
    {"saftn", WordScope::Section},
    {"cl", WordScope::Row},
    // Row words by their families: document settings start with "tr" too (\trackmoves, \truncex).
    {"trg", WordScope::Row},
    {"trl", WordScope::Row},
    {"trr", WordScope::Row},
    {"trq", WordScope::Row},
    {"trpad", WordScope::Row},
    {"trspd", WordScope::Row},
    {"trbrdr", WordScope::Row},
    {"trfts", WordScope::Row},
    {"trw", WordScope::Row},
    {"trauto", WordScope::Row},
    {"trhdr", WordScope::Row},
    {"trkeep", WordScope::Row},
    {"trcb", WordScope::Row},
    {"trcf", WordScope::Row},
    {"trshdng", WordScope::Row},
    {"trpat", WordScope::Row},
    {"trbg", WordScope::Row},
    {"trfl", WordScope::Row},
    {"ts", WordScope::Row},
    {"tbl", WordScope::Row},
    {"tpos", WordScope::Row},
    {"tdfrmtxt", WordScope::Row},
    {"ftn", WordScope::Document},
    {"aftn", WordScope::Document},
};

// Turns the exact table into a hash keyed by name, so that a lookup does not walk some hundreds of
// rows for each word of a document.
QHash<QByteArray, WordInfo> buildTable()
{
    QHash<QByteArray, WordInfo> table;
    for (const Entry &entry : Table) {
        // A check for debug builds alone. In a release build a repeated name passes unnoticed, and
        // insert replaces the earlier row, so the last one would count.
        Q_ASSERT(!table.contains(entry.name));
        // The values change their order here: id stands behind symbol in Entry but comes first in
        // WordInfo. A field added to either has to be placed with both orders in mind.
        table.insert(entry.name, WordInfo{entry.id, entry.kind, entry.scope, entry.symbol, entry.flags});
    }
    return table;
}

// Guesses a word's scope from its spelling, for words without a row in Table. brdrs starts with
// brdr and gets the scope Border with Cumulative; clvertalt starts with cl and gets the scope Row
// without it. Because it knows nothing of Table, it has to be asked second: for txe or ftnsep its
// answer would differ from their rows.
WordInfo lookupFamily(const QByteArray &word)
{
    // The ending decides before a start is looked at. marglsxn becomes a section word this way,
    // though margl itself is a document setting and no start in Prefixes would match it.
    if (word.endsWith("sxn"))
        return WordInfo{WordId::Other, WordKind::Flag, WordScope::Section};
    // The first match wins. As the list stands, no start begins another one, so the order is free;
    // a longer start added to a family already listed has to go in front of the shorter one, or it
    // would not be reached.
    for (const Prefix &prefix : Prefixes) {
        if (word.startsWith(prefix.text))
            return WordInfo{WordId::Other, WordKind::Flag, prefix.scope, 0,
                            prefix.cumulative ? unsigned(Cumulative) : 0};
    }
    // Neither the ending nor a start matched. The caller gets WordInfo's own default values and no
    // sign of a failure.
    return WordInfo{};
}

// Builds the way back from a character to the word that writes it, out of the same rows lookupWord
// reads, so a symbol added to Table is known in both directions. U+2014 gets "\emdash " with
// false, as its row lacks Written; U+00A0 gets "\~" with true.
QHash<char16_t, SymbolWord> buildSymbolWords()
{
    QHash<char16_t, SymbolWord> words;
    for (const Entry &entry : Table) {
        // Marks such as page and chpgn have the symbol 0. Let in, they would all land on the key
        // 0, and a lookup of U+0000 would return the last of them.
        if (entry.kind != WordKind::Symbol || entry.symbol == 0)
            continue;
        // The first byte is read below, so a name must not be empty. The cast to unsigned char
        // there matters because isalpha does not accept the negative number that a byte above 0x7F
        // can be as a plain char.
        const QByteArray name(entry.name);
        // A control word ends at a blank; a control symbol ends by itself.
        const QByteArray text = "\\" + name + (isalpha(static_cast<unsigned char>(name[0])) ? " " : "");
        // A repeated character replaces the earlier word here, and no assertion reports it as
        // buildTable does for names: with two words for one character, the later row would be the
        // one written.
        words.insert(entry.symbol, SymbolWord{text, (entry.flags & Written) != 0});
    }
    return words;
}

} // namespace

// Gives the word for c complete with its backslash and, for a lettered word, the blank that ends
// it, so text can follow directly without being read as part of the word. Null when no word stands
// for c, which is the case for ordinary letters. Whether the word is for general use or only for
// where the document had it is the entry's second value, which the caller has to look at.
const SymbolWord *symbolWordOf(char16_t c)
{
    // The language runs this initialisation once, even when threads arrive together. The hash is
    // const, which is what allows a pointer to one of its values to be returned: nothing is
    // inserted later that could move it, so it holds until the program ends.
    static const QHash<char16_t, SymbolWord> words = buildSymbolWords();
    const auto found = words.constFind(c);
    return found == words.constEnd() ? nullptr : &found.value();
}

// Takes the bare name, without backslash or parameter: li finds its row, while li720 would match
// neither a row nor a family. Control symbols go the same way, with names such as "~". There is
// always a result, also for a word nobody knows, and it is returned by value, so a caller may
// change its copy.
WordInfo lookupWord(const QByteArray &word)
{
    static const QHash<QByteArray, WordInfo> table = buildTable();
    const auto found = table.constFind(word);
    // A row ends the search here, so neither a family nor the blip ending below can alter what
    // Table says.
    if (found != table.constEnd())
        return found.value();
    WordInfo info = lookupFamily(word);
    // pngblip and jpegblip match no family, so for them the picture id is set on a default
    // WordInfo. Only the id changes; kind, scope and flags stay as lookupFamily left them.
    if (word.endsWith("blip"))
        info.id = WordId::PictureType;
    return info;
}

// Collects, in source order, the number behind each occurrence of word. In "\li720\lin720\li-360"
// the word li gives 720 and -360. word comes without its backslash, and words is taken to be
// control words throughout: wherever a backslash stands, a word is expected to start. An
// occurrence without a number adds nothing, so the length of the list is not the number of
// occurrences. Empty input gives an empty list.
QList<int> parametersOf(QByteArrayView words, QByteArrayView word)
{
    QList<int> parameters;
    // ASCII digits alone, whatever the locale; a byte above 0x7F is no digit even where char is
    // signed.
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Going on from at + 1 passes just this backslash, so the next word is found however short the
    // current one is. With a backslash as the last byte, the search covers an empty rest and the
    // loop ends.
    for (qsizetype at = words.indexOf('\\'); at >= 0; at = words.indexOf('\\', at + 1)) {
        // The place right behind the word. It can lie beyond the end at this point, but it is used
        // as an index only after the match below, which proves that it is at most words.size().
        qsizetype digit = at + 1 + word.size();
        if (!words.sliced(at + 1).startsWith(word))
            continue;
        // A minus belongs to the number only when a digit follows it. The length is tested first,
        // so that both bytes can be read: "\li-" at the end of the input fails that test and is
        // passed over below.
        const bool negative = digit + 1 < words.size() && words[digit] == '-' && isDigit(words[digit + 1]);
        if (negative)
            ++digit;
        // This test is also what makes the match a whole word. For li, "\lin720" has an n at this
        // place and is left out, though it starts with li; so is a "\li" with nothing behind it.
        if (digit >= words.size() || !isDigit(words[digit]))
            continue;
        qint64 value = 0;
        for (; digit < words.size() && isDigit(words[digit]); ++digit) {
            // Digits are added only while the value still fits an int, so the largest it can reach
            // is 2147483647 * 10 + 9 = 21474836479, which qint64 holds with ease. Later digits are
            // stepped over without being added; a run of any length therefore cannot overflow.
            if (value <= std::numeric_limits<int>::max())
                value = value * 10 + (words[digit] - '0');
        }
        // The sign is applied while the value is still 64 bits wide. -2147483648 comes through
        // this way, although 2147483648 alone does not fit an int.
        value = negative ? -value : value;
        // A number too large for an int becomes 0 but keeps its place in the list: "\li4294967296"
        // adds 0, so the occurrence still counts, and lastParameterOf does not go back to an
        // earlier one.
        parameters.append(
            value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max() ? 0 : int(value));
    }
    return parameters;
}

// The number that holds at the end of words, since a later control word overrides an earlier one:
// "\li720\li0" gives 0 for li. An occurrence without a number is passed over. -1 stands for none,
// and a written -1 looks the same: "\fi-1" and a text without \fi both give -1 for fi. A caller
// that must tell the two apart has to ask parametersOf and test for an empty list.
int lastParameterOf(QByteArrayView words, QByteArrayView word)
{
    const QList<int> parameters = parametersOf(words, word);
    return parameters.isEmpty() ? -1 : parameters.last();
}

} // namespace rtf

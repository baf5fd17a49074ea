#pragma once
#include "CodePages.h"
#include "RtfModel.h"
#include "RtfTokenizer.h"

#include <QHash>
#include <QList>

namespace rtf {

// Reads the font table: each entry's number, name and code page, and its source
// inside its braces, kept to be written back as it was. An entry is written in
// braces of its own or ends at its semicolon.
class FontTableReader
{
public:
    FontTableReader(const QByteArray &input, CodePages::TextDecoder &decoder) : m_input(input), m_decoder(decoder) {}

    enum class Step { Continue, SkipGroup };

    // A new table: an entry left open by an earlier one is dropped.
    void start() { m_entryStart = -1; }
    // A token of the table, neither \* nor in a group it skips. inEntryGroup: the
    // entry has braces of its own, so its semicolon does not end it.
    Step read(const Token &token, bool inEntryGroup, int documentCodePage);
    void startEntry(qsizetype start);
    void finishEntry(qsizetype end, int documentCodePage);

    // The font of a number, null when the table has none.
    const FontEntry *font(int number) const;
    const QList<FontEntry> &fonts() const { return m_fonts; }

private:
    const QByteArray &m_input;
    CodePages::TextDecoder &m_decoder;
    QList<FontEntry> m_fonts;
    QHash<int, qsizetype> m_index; // font number -> index in m_fonts; the last entry of a number wins

    qsizetype m_entryStart = -1;
    FontEntry m_font;
    int m_charset = -1;
    int m_codePage = 0;
    QByteArray m_name;
    bool m_nameDone = false;
};

} // namespace rtf

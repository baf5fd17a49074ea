/*
 * Gathers font entries from tokens, keeping a name as raw bytes until its entry ends, because the
 * words that decide its code page may come at any point before that. An entry opens through
 * startEntry, or in read at the first token that is not blank. It closes at its semicolon, or
 * through a finishEntry call when it has braces of its own.
 */
#include "FontTableReader.h"

#include "TextBytes.h"

namespace rtf {

FontTableReader::Step FontTableReader::read(const Token &token, bool inEntryGroup, int documentCodePage)
{
    if (m_entryStart < 0) {
        // Blanks between entries open none, so line breaks after the last semicolon add no empty
        // font.
        if (token.type == Token::Text && isBlank(token.data))
            return Step::Continue;
        startEntry(token.begin);
    }
    switch (token.type) {
    case Token::ControlWord:
        switch (token.info.id) {
        case WordId::Font:
            m_font.index = token.param;
            break;
        case WordId::Charset:
            m_charset = token.param;
            break;
        case WordId::CodePage:
            m_codePage = token.param;
            break;
        default:
            if (token.info.kind == WordKind::Destination)
                return Step::SkipGroup;
            break;
        }
        return Step::Continue;
    case Token::HexByte:
        if (!m_nameDone)
            m_name += char(token.byte);
        return Step::Continue;
    case Token::Text: {
        if (m_nameDone)
            return Step::Continue;
        const qsizetype semicolon = token.data.indexOf(';');
        if (semicolon < 0) {
            m_name += token.data;
            return Step::Continue;
        }
        m_name += token.data.left(semicolon);
        m_nameDone = true;
        // The end lies one past the semicolon, so the kept source includes it.
        if (!inEntryGroup)
            finishEntry(token.begin + semicolon + 1, documentCodePage);
        return Step::Continue;
    }
    default:
        return Step::Continue;
    }
}

void FontTableReader::startEntry(qsizetype start)
{
    m_entryStart = start;
    m_font = FontEntry{};
    m_charset = -1;
    m_codePage = 0;
    m_name.clear();
    m_nameDone = false;
}

void FontTableReader::finishEntry(qsizetype end, int documentCodePage)
{
    if (m_entryStart < 0)
        return;
    m_font.source = m_input.mid(m_entryStart, end - m_entryStart);
    // An explicit code page wins over the charset. Charset 0 counts as given, since unset is -1.
    m_font.codePage = m_codePage > 0   ? m_codePage
                      : m_charset >= 0 ? CodePages::fromCharset(m_charset, documentCodePage)
                                       : documentCodePage;
    m_font.name = m_decoder.decode(m_name, m_font.codePage == CodePages::Symbol ? 1252 : m_font.codePage).trimmed();
    m_index.insert(m_font.index, m_fonts.size());
    m_fonts.append(m_font);
    m_entryStart = -1;
}

// The pointer leads into m_fonts and holds only until another entry is appended.
const FontEntry *FontTableReader::font(int number) const
{
    const auto found = m_index.constFind(number);
    return found != m_index.constEnd() ? &m_fonts[found.value()] : nullptr;
}

} // namespace rtf

/*
 * Cuts the colour table's source into entries as its tokens arrive. The entry in progress is kept
 * in m_entryStart and m_color between calls to read, and each semicolon appends it to the list;
 * start drops an open entry but keeps those already listed.
 */
#include "ColorTableReader.h"

#include "TextBytes.h"

namespace rtf {

void ColorTableReader::read(const Token &token)
{
    if (m_entryStart < 0) {
        if (token.type == Token::Text && isBlank(token.data))
            return;
        m_entryStart = token.begin;
        m_color = QColor();
    }
    if (token.type == Token::ControlWord) {
        if (!m_color.isValid())
            m_color = QColor(0, 0, 0);
        const int value = qBound(0, token.param, 255);
        switch (token.info.id) {
        case WordId::Red:
            m_color.setRed(value);
            break;
        case WordId::Green:
            m_color.setGreen(value);
            break;
        case WordId::Blue:
            m_color.setBlue(value);
            break;
        default:
            break;
        }
        return;
    }
    if (token.type != Token::Text)
        return;
    qsizetype from = 0;
    qsizetype semicolon = token.data.indexOf(';');
    while (semicolon >= 0) {
        // These are offsets into the input, so a text token's data has to match the source byte
        // for byte. The second semicolon of ";;" gives an entry without a colour, whose source is
        // ";".
        const qsizetype end = token.begin + semicolon + 1;
        m_colors.append(ColorEntry{m_color, m_input.mid(m_entryStart, end - m_entryStart)});
        m_color = QColor();
        from = semicolon + 1;
        m_entryStart = token.begin + from;
        semicolon = token.data.indexOf(';', from);
    }
    if (from >= token.data.size() || isBlank(token.data.mid(from)))
        m_entryStart = -1;
}

QColor ColorTableReader::color(int index) const
{
    // Index 0 is answered as "auto" whatever the first entry holds.
    return index > 0 && index < m_colors.size() ? m_colors[index].color : QColor();
}

} // namespace rtf

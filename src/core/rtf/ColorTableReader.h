#pragma once
#include "RtfModel.h"
#include "RtfTokenizer.h"

#include <QList>

namespace rtf {

// Reads the colour table: entries end at their semicolons; an entry without a
// colour word is the "auto" colour. Each entry's source is kept as it was.
class ColorTableReader
{
public:
    explicit ColorTableReader(const QByteArray &input) : m_input(input) {}

    // A new table: an entry left open by an earlier one is dropped.
    void start() { m_entryStart = -1; }
    void read(const Token &token);

    // The colour of an index, invalid for the "auto" entry and for an index the table lacks.
    QColor color(int index) const;
    const QList<ColorEntry> &colors() const { return m_colors; }

private:
    const QByteArray &m_input;
    QList<ColorEntry> m_colors;
    qsizetype m_entryStart = -1;
    QColor m_color;
};

} // namespace rtf

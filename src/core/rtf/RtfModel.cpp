/*
 * Packs font entries into variants and control symbols into a compact byte list, each with the
 * function that unpacks it.
 */
#include "RtfModel.h"

namespace rtf {

QVariant FontEntry::toVariant() const
{
    return QVariantList{index, name, codePage, source};
}

FontEntry FontEntry::fromVariant(const QVariant &value)
{
    const QVariantList list = value.toList();
    FontEntry entry;
    // A list of another length gives a default entry. The positions must match the order in
    // toVariant.
    if (list.size() == 4) {
        entry.index = list[0].toInt();
        entry.name = list[1].toString();
        entry.codePage = list[2].toInt();
        entry.source = list[3].toByteArray();
    }
    return entry;
}

void appendInsidePiece(QByteArray &inside, qsizetype offset, QByteArrayView source)
{
    const auto at = quint32(offset);
    // Offset 300 is stored as 2C 01 00 00, followed by the length, which is held to 255 to fit its
    // byte.
    const char head[] = {char(at & 0xff), char(at >> 8 & 0xff), char(at >> 16 & 0xff), char(at >> 24 & 0xff),
                         char(qMin<qsizetype>(source.size(), 255))};
    inside.append(head, sizeof head);
    inside.append(source.first(qMin<qsizetype>(source.size(), 255)));
}

// The pieces are views into inside, which must outlive them unchanged.
QList<InsidePiece> insidePieces(const QByteArray &inside)
{
    QList<InsidePiece> pieces;
    const auto byte = [&inside](qsizetype at) { return quint32(static_cast<unsigned char>(inside[at])); };
    for (qsizetype at = 0; at + 5 <= inside.size();) {
        const quint32 offset = byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
        // A length reaching past the end is cut to the bytes left.
        const qsizetype length = qMin<qsizetype>(byte(at + 4), inside.size() - at - 5);
        pieces.append({qsizetype(offset), QByteArrayView(inside).sliced(at + 5, length)});
        at += 5 + length;
    }
    return pieces;
}

} // namespace rtf

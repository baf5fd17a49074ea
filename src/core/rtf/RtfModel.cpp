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
    if (list.size() == 4) {
        entry.index = list[0].toInt();
        entry.name = list[1].toString();
        entry.codePage = list[2].toInt();
        entry.source = list[3].toByteArray();
    }
    return entry;
}

} // namespace rtf

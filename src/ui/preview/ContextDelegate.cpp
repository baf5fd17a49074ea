#include "preview/ContextDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void ContextDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant replacement = index.data(ReplacementRole);
    if (!replacement.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const QRect area =
        style->subElementRect(QStyle::SE_ItemViewItemText, &background, option.widget).adjusted(2, 0, -2, 0);
    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics plainMetrics(option.font);
    const QFontMetrics boldMetrics(bold);
    const QString middle = replacement.toString();
    // The replacement keeps its room; the words before give way first, from their start.
    const int middleWidth = qMin(boldMetrics.horizontalAdvance(middle), area.width());
    const int room = area.width() - middleWidth;
    const QString after = index.data(AfterRole).toString();
    const int afterWidth = qMin(plainMetrics.horizontalAdvance(after), room / 2);
    const QString before = plainMetrics.elidedText(index.data(BeforeRole).toString(), Qt::ElideLeft, room - afterWidth);
    const int beforeWidth = plainMetrics.horizontalAdvance(before);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole text = selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setClipRect(area);
    painter->setPen(option.palette.color(QPalette::Active, text));
    painter->setFont(option.font);
    QRect part = area;
    painter->drawText(part, Qt::AlignVCenter | Qt::AlignLeft, before);
    part.setLeft(area.left() + beforeWidth);
    part.setWidth(middleWidth);
    if (!selected)
        painter->fillRect(part.adjusted(-1, 1, 1, -1), option.palette.color(QPalette::Active, QPalette::ToolTipBase));
    painter->setFont(bold);
    if (!selected)
        painter->setPen(option.palette.color(QPalette::Active, QPalette::ToolTipText));
    painter->drawText(part, Qt::AlignVCenter | Qt::AlignLeft,
                      boldMetrics.elidedText(middle, Qt::ElideMiddle, middleWidth));
    part.setLeft(part.right() + 1);
    part.setRight(area.right());
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Active, text));
    painter->drawText(part, Qt::AlignVCenter | Qt::AlignLeft,
                      plainMetrics.elidedText(after, Qt::ElideRight, part.width()));
    painter->restore();
}

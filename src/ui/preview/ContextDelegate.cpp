/*
 * Paints a context cell in two passes: the style draws the item with its text blanked, then the
 * three parts are drawn over it from left to right, each read from its data role. All widths are
 * settled before the first word is drawn. An item without a replacement value is left to the base
 * class.
 */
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
    // Widths with a pixel to spare: the metrics round, and a text that just fits is not cut.
    const auto widthOf = [](const QFontMetrics &metrics, const QString &text) {
        return metrics.horizontalAdvance(text) + 1;
    };
    const auto fitted = [&](const QFontMetrics &metrics, const QString &text, Qt::TextElideMode mode, int width) {
        return widthOf(metrics, text) <= width ? text : metrics.elidedText(text, mode, width);
    };
    // The replacement keeps its room; the words before give way first, from their start.
    const QString middle = fitted(boldMetrics, replacement.toString(), Qt::ElideMiddle, area.width());
    // The spare pixel can make an elided text measure one more than the width it was cut to; the
    // bound keeps room from going negative.
    const int middleWidth = qMin(widthOf(boldMetrics, middle), area.width());
    const int room = area.width() - middleWidth;
    const QString afterText = index.data(AfterRole).toString();
    // With an area of 200 and a middle of 80, room is 120. An after text of 90 is first held to
    // 60, which leaves 60 for the words before; if those need only 30, the after text is fitted
    // again to 90 and shows whole.
    const int afterWidth = qMin(widthOf(plainMetrics, afterText), room / 2);
    const QString before = fitted(plainMetrics, index.data(BeforeRole).toString(), Qt::ElideLeft, room - afterWidth);
    const int beforeWidth = qMin(widthOf(plainMetrics, before), room - afterWidth);
    const QString after = fitted(plainMetrics, afterText, Qt::ElideRight, room - beforeWidth);

    const bool selected = option.state & QStyle::State_Selected;
    const QPalette::ColorRole text = selected ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setClipRect(area);
    painter->setPen(option.palette.color(QPalette::Active, text));
    painter->setFont(option.font);
    QRect part = area;
    painter->drawText(part, Qt::AlignVCenter | Qt::AlignLeft, before);
    // setLeft() keeps the right edge and so changes the width, which is why the width is set after
    // it.
    part.setLeft(area.left() + beforeWidth);
    part.setWidth(middleWidth);
    if (!selected)
        painter->fillRect(part.adjusted(-1, 1, 1, -1), option.palette.color(QPalette::Active, QPalette::ToolTipBase));
    painter->setFont(bold);
    if (!selected)
        painter->setPen(option.palette.color(QPalette::Active, QPalette::ToolTipText));
    painter->drawText(part, Qt::AlignVCenter | Qt::AlignLeft, middle);
    // QRect::right() is left + width - 1, hence the one added to start just past the replacement.
    part.setLeft(part.right() + 1);
    part.setRight(area.right());
    painter->setFont(option.font);
    painter->setPen(option.palette.color(QPalette::Active, text));
    painter->drawText(part, Qt::AlignVCenter | Qt::AlignLeft, after);
    painter->restore();
}

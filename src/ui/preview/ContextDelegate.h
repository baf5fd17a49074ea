#pragma once
#include <QStyledItemDelegate>

// Draws an occurrence's context on one line: the words before, the text that will
// stand in its place (bold, highlighted) and the words after. The item's own text
// (what a screen reader reads) is the same line unadorned.
class ContextDelegate : public QStyledItemDelegate
{
public:
    // Item data roles of the three parts.
    enum Role { BeforeRole = Qt::UserRole + 100, ReplacementRole, AfterRole };

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

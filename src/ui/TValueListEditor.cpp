/*
 * Sets up a two-column grid with one blank row and converts between Qt's rows, counted from 0, and
 * the callers' rows, counted from 1.
 */
#include "TValueListEditor.h"

#include "ReplacementList.h"

#include <QHeaderView>

TValueListEditor::TValueListEditor(QWidget *parent) : QTableWidget(1, 2, parent), m_list(new ReplacementList(this))
{
    setHorizontalHeaderLabels({QStringLiteral("Rechercher"), QStringLiteral("Remplacer par ...")});
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
}

// Without a current cell currentRow() is -1, which still gives 1.
int TValueListEditor::Row() const { return qMax(1, currentRow() + 1); }
void TValueListEditor::setRow(int row) { setCurrentCell(row - 1, currentColumn() < 0 ? 0 : currentColumn()); }
int TValueListEditor::keyColumnWidth() const { return columnWidth(0); }
void TValueListEditor::setKeyColumnWidth(int width) { setColumnWidth(0, width); }

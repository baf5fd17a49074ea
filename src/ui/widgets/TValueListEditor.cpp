#include "widgets/TValueListEditor.h"

#include "errors/ErrorMessage.h"
#include "lists/ReplacementList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <utility>

// Cell edits go to the list, not to the table's items: the list checks the key
// and the grid then redraws from it, so a refused key never shows as stored.
class ValueListCellDelegate : public QStyledItemDelegate
{
public:
    explicit ValueListCellDelegate(TValueListEditor *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAccessibleName(m_grid->horizontalHeaderItem(index.column())->text());
        // The list keys (arrows, Insert, Ctrl+Delete) act on the grid even while a cell is edited.
        editor->installEventFilter(m_grid);
        return editor;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        m_grid->storeCellText(index.row(), index.column(), static_cast<QLineEdit *>(editor)->text());
    }

protected:
    // Tab past the grid's last cell, Ctrl+Tab and Enter are the grid's own moves: the
    // edit is stored first. Any other Tab moves to the next cell as usual.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QLineEdit *>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (m_grid->isOwnMove(key)) {
                m_grid->finishEditing(editor);
                m_grid->runOwnMove(key);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TValueListEditor *m_grid;
};

TValueListEditor::TValueListEditor(QWidget *parent) : QTableWidget(1, 2, parent), m_list(new ReplacementList(this))
{
    setHorizontalHeaderLabels({QStringLiteral("Rechercher"), QStringLiteral("Remplacer par ...")});
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on the current cell edits it at once (mouseReleaseEvent): the view's own
    // delayed edit after such a click drops the keys typed meanwhile.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    setItemDelegate(new ValueListCellDelegate(this));
    connect(m_list, &ReplacementList::changed, this, &TValueListEditor::showList);
    showList();
}

int TValueListEditor::Row() const
{
    return qMax(1, currentRow() + 1);
}
void TValueListEditor::setRow(int row)
{
    moveTo(row, qMax(currentColumn(), 0));
}
int TValueListEditor::keyColumnWidth() const
{
    return columnWidth(0);
}
void TValueListEditor::setKeyColumnWidth(int width)
{
    setColumnWidth(0, width);
}

void TValueListEditor::showList()
{
    m_showing = true;
    m_movedWhileShowing = false;
    const int shownRows = rowCount();
    setRowCount(qMax(1, m_list->count()));
    const int keptRows = qMin(shownRows, rowCount());
    for (int row = 1; row <= keptRows; ++row) {
        setCellText(row - 1, 0, m_list->keyOfRow(row));
        setCellText(row - 1, 1, m_list->valueOfRow(row));
    }
    if (rowCount() > keptRows) {
        // The rows just added hold no cell yet: filled in one go and announced once,
        // so that a list of many lines shows in time linear in its lines.
        {
            const QSignalBlocker quiet(model());
            for (int row = keptRows + 1; row <= rowCount(); ++row) {
                setItem(row - 1, 0, new QTableWidgetItem(m_list->keyOfRow(row)));
                setItem(row - 1, 1, new QTableWidgetItem(m_list->valueOfRow(row)));
            }
        }
        emit model()->dataChanged(model()->index(keptRows, 0), model()->index(rowCount() - 1, 1));
    }
    if (!currentIndex().isValid())
        setCurrentCell(0, 0);
    m_showing = false;
    if (m_movedWhileShowing)
        emit clicked();
}

void TValueListEditor::setCellText(int gridRow, int column, const QString &text)
{
    QTableWidgetItem *cell = item(gridRow, column);
    if (!cell)
        setItem(gridRow, column, new QTableWidgetItem(text));
    else if (cell->text() != text) // an unchanged cell keeps a cell editor open on it untouched
        cell->setText(text);
}

void TValueListEditor::storeCellText(int gridRow, int column, const QString &text)
{
    const int row = gridRow + 1;
    const std::optional<QString> refused = errorMessageOf([&] {
        if (m_list->count() == 0) {
            if (text.isEmpty())
                return;
            // Typing into the blank row of an empty list first creates its line.
            if (column == 0)
                m_list->checkKey(text);
            m_list->appendLine(QStringLiteral("="));
        }
        if (row > m_list->count())
            return;
        // Only a real change rewrites the line: a line without "=" stays as loaded.
        if (column == 0 && text != m_list->keyOfRow(row))
            m_list->setKeyOfRow(row, text);
        else if (column == 1 && text != m_list->valueOfRow(row))
            m_list->setValueOfRow(row, text);
    });
    if (refused)
        reportLater(*refused);
}

// The report is a modal box: shown from inside the editor's commit it would take
// the focus from the closing editor and commit it a second time.
void TValueListEditor::reportLater(const QString &message)
{
    QMetaObject::invokeMethod(
        this, [this, message] { emit editError(message); }, Qt::QueuedConnection);
}

bool TValueListEditor::isBlankLine(int row) const
{
    return row >= 1 && row <= m_list->count() && m_list->keyOfRow(row).isEmpty() && m_list->valueOfRow(row).isEmpty();
}

void TValueListEditor::moveTo(int row, int column)
{
    const int target = qBound(1, row, rowCount()) - 1;
    if (target == currentRow() && column == currentColumn())
        emit clicked(); // same cell, but the line under it changed
    else
        setCurrentCell(target, column);
}

bool TValueListEditor::isListKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        return modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier;
    case Qt::Key_Insert:
        return modifiers == Qt::NoModifier;
    case Qt::Key_Delete:
        return modifiers == Qt::ControlModifier;
    default:
        return false;
    }
}

bool TValueListEditor::runListKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier;
    const bool control = modifiers == Qt::ControlModifier;
    const int row = Row();
    const int column = qMax(currentColumn(), 0);
    const int lines = m_list->count();
    switch (event->key()) {
    case Qt::Key_Down:
        if (control) {
            moveTo(rowCount(), column);
            return true;
        }
        if (plain && row == lines && !m_list->keyOfRow(row).isEmpty()) {
            m_list->appendLine(QStringLiteral("="));
            moveTo(lines + 1, 0); // a new line starts at its key
            return true;
        }
        if (plain && column == 1 && row < rowCount()) {
            moveTo(row + 1, 0); // after a value comes the next key
            return true;
        }
        return false;
    case Qt::Key_Up:
        if (!control)
            return false;
        moveTo(1, column);
        return true;
    case Qt::Key_Insert:
        if (!plain || m_list->keyOfRow(row).isEmpty())
            return false;
        m_list->insertLine(row, QStringLiteral("="));
        moveTo(row, column);
        return true;
    case Qt::Key_Delete:
        if (!control || lines == 0)
            return false;
        m_list->deleteRow(row);
        moveTo(row, column);
        return true;
    case Qt::Key_Escape:
        // Reached only when no cell edit is open: the editor itself undoes its edit.
        if (!plain || !isBlankLine(row))
            return false;
        m_list->deleteRow(row);
        moveTo(row, column);
        return true;
    default:
        return false;
    }
}

// Tab, Shift+Tab (Backtab on most keyboards) and Ctrl with either.
TValueListEditor::TabMove TValueListEditor::tabMoveOf(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
        return TabMove::None;
    if (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier))
        return TabMove::None;
    const bool forward = event->key() == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier);
    if (modifiers & Qt::ControlModifier)
        return forward ? TabMove::LeaveForward : TabMove::LeaveBackward;
    return forward ? TabMove::Forward : TabMove::Backward;
}

bool TValueListEditor::isEnter(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The first cell for a move backwards, the last for a move forwards: Tab leaves there,
// never wrapping round onto a row already filled.
bool TValueListEditor::atEdge(bool forward) const
{
    if (!currentIndex().isValid())
        return true;
    return forward ? currentRow() == rowCount() - 1 && currentColumn() == 1 : currentRow() == 0 && currentColumn() == 0;
}

bool TValueListEditor::isOwnMove(const QKeyEvent *event) const
{
    switch (tabMoveOf(event)) {
    case TabMove::None:
        return isEnter(event);
    case TabMove::Forward:
        return atEdge(true);
    case TabMove::Backward:
        return atEdge(false);
    default:
        return true;
    }
}

void TValueListEditor::runOwnMove(const QKeyEvent *event)
{
    const TabMove move = tabMoveOf(event);
    if (move == TabMove::None) {
        enterMove();
        return;
    }
    leave(move == TabMove::Forward || move == TabMove::LeaveForward);
}

void TValueListEditor::leave(bool forward)
{
    dropUntypedLine();
    // The window's focus chain from here, past the grid's own cells.
    QWidget::focusNextPrevChild(forward);
}

void TValueListEditor::dropUntypedLine()
{
    const int row = std::exchange(m_enterLine, 0);
    if (row == 0 || row != Row() || row != m_list->count() || !isBlankLine(row))
        return;
    m_list->deleteRow(row);
    moveTo(row - 1, 1);
}

// Enter: from a key to its value, from a value to the next row's key; a last row with
// a key gains a line first, as with Down. Pairs are typed key, Tab or Enter, value,
// Enter, key... row after row.
void TValueListEditor::enterMove()
{
    const int row = Row();
    if (qMax(currentColumn(), 0) == 0) {
        moveTo(row, 1);
        return;
    }
    if (row < rowCount()) {
        moveTo(row + 1, 0);
    } else if (row == m_list->count() && !m_list->keyOfRow(row).isEmpty()) {
        m_list->appendLine(QStringLiteral("="));
        moveTo(row + 1, 0);
        m_enterLine = row + 1;
    }
}

bool TValueListEditor::focusNextPrevChild(bool next)
{
    if (atEdge(next)) {
        leave(next);
        return true;
    }
    return QTableWidget::focusNextPrevChild(next);
}

void TValueListEditor::keyPressEvent(QKeyEvent *event)
{
    if (isOwnMove(event)) {
        runOwnMove(event);
        event->accept();
    } else if (runListKey(event)) {
        event->accept();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
    } else {
        QTableWidget::keyPressEvent(event);
    }
}

QLineEdit *TValueListEditor::openEditor() const
{
    return qobject_cast<QLineEdit *>(indexWidget(currentIndex()));
}

void TValueListEditor::paste()
{
    if (QLineEdit *editor = openEditor()) {
        editor->paste();
        return;
    }
    if (!currentIndex().isValid())
        setCurrentCell(0, 0);
    edit(currentIndex());
    if (QLineEdit *editor = openEditor()) {
        editor->selectAll();
        editor->paste();
        commitData(editor);
    }
}

void TValueListEditor::copy()
{
    if (QLineEdit *editor = openEditor()) {
        editor->copy();
        return;
    }
    if (const QTableWidgetItem *cell = currentItem())
        QGuiApplication::clipboard()->setText(cell->text());
}

void TValueListEditor::commitOpenEdit()
{
    if (QLineEdit *editor = openEditor())
        commitData(editor);
}

bool TValueListEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Only the cell editors have this grid as their filter.
    auto *editor = qobject_cast<QLineEdit *>(watched);
    if (editor && event->type() == QEvent::KeyPress && isListKey(static_cast<QKeyEvent *>(event))) {
        finishEditing(editor);
        keyPressEvent(static_cast<QKeyEvent *>(event));
        return true;
    }
    return QTableWidget::eventFilter(watched, event);
}

void TValueListEditor::finishEditing(QWidget *editor)
{
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TValueListEditor::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex before = currentIndex();
    const QModelIndex under = indexAt(event->position().toPoint());
    m_pressedCurrent = event->button() == Qt::LeftButton && under.isValid() && under == before ? under : QModelIndex();
    QTableWidget::mousePressEvent(event);
    // A click that changes the current cell is reported by currentChanged.
    if (currentIndex() == before && indexAt(event->position().toPoint()).isValid())
        emit clicked();
}

void TValueListEditor::mouseReleaseEvent(QMouseEvent *event)
{
    QTableWidget::mouseReleaseEvent(event);
    const QModelIndex under = indexAt(event->position().toPoint());
    if (m_pressedCurrent.isValid() && under == m_pressedCurrent && !openEditor())
        edit(under);
    m_pressedCurrent = QModelIndex();
}

void TValueListEditor::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableWidget::currentChanged(current, previous); // commits an open editor of previous first
    if (m_showing) {
        m_movedWhileShowing = true;
        return;
    }
    if (previous.isValid() && current.isValid() && previous.row() != current.row()) {
        m_enterLine = 0;
        if (isBlankLine(previous.row() + 1))
            deleteBlankLineLater(previous.row() + 1);
    }
    emit clicked();
}

// Rows cannot be removed while the selection model is still announcing the move,
// so the blank line left behind goes once the move is over.
void TValueListEditor::deleteBlankLineLater(int row)
{
    QMetaObject::invokeMethod(
        this,
        [this, row] {
            const int current = Row();
            if (row == current || !isBlankLine(row))
                return;
            m_list->deleteRow(row);
            moveTo(current > row ? current - 1 : current, qMax(currentColumn(), 0));
        },
        Qt::QueuedConnection);
}

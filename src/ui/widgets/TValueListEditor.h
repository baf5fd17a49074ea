#pragma once
#include <QTableWidget>

class QLineEdit;
class ReplacementList;

// The key/value grid of a replacement list. Row 0 of the list model is the
// title row here (horizontal header "Rechercher" / "Remplacer par ..."); grid row
// i shows line i + 1. An empty list shows one blank row that is no line.
// The grid owns its list; every edit goes through the list's key check.
// Typing edits the current cell at once. List keys, also while a cell is edited:
// Down on a last row with a key appends "=", Insert on a row with a key inserts
// "=" before it, Ctrl+Delete deletes the row, Ctrl+Up/Down go to the first/last
// row, Esc without an open edit deletes a blank line, and a blank line the
// current row leaves is deleted. Moves: Down from a value goes to the next row's
// key; Enter from a key to its value and from a value to the next key (a last row
// with a key gains a line, as with Down); Tab and Shift+Tab go from cell to cell
// and leave the grid after its last cell or before its first, never wrapping onto
// a filled row; Ctrl+Tab and Ctrl+Shift+Tab leave it at once.
class TValueListEditor : public QTableWidget
{
    Q_OBJECT

public:
    explicit TValueListEditor(QWidget *parent = nullptr);

    ReplacementList &Strings() const { return *m_list; }

    // Current row, numbered from 1 (the blank row 1 of an empty list).
    int Row() const;
    void setRow(int row);
    // Width of the key column; the value column always takes the rest.
    int keyColumnWidth() const;
    void setKeyColumnWidth(int width);

    // Stores the text of an open cell editor into the list; the editor stays open.
    void commitOpenEdit();
    // The line Enter appended goes while nothing was typed into it and it is still
    // the current, last line: when the focus leaves the grid by Tab, and when the
    // window closes, so that a list typed pair after pair is kept without a blank
    // line at its end. The lines Down and Insert make stay, as they always have.
    void dropUntypedLine();

public slots:
    // With no cell editor open (the editor's own keys act otherwise): the current cell
    // takes the clipboard's text as if its editor were open with its text selected,
    // and copy puts the current cell's text on the clipboard.
    void paste();
    void copy();

signals:
    // A click on a cell, and every change of the current cell (keyboard, rows added or deleted).
    void clicked();
    // An error the grid met while the user edited (a refused key): for the default error report.
    void editError(const QString &message);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class TabMove { None, Forward, Backward, LeaveForward, LeaveBackward };
    static TabMove tabMoveOf(const QKeyEvent *event);
    static bool isEnter(const QKeyEvent *event);
    bool atEdge(bool forward) const;
    // Enter, Ctrl+Tab, and Tab or Shift+Tab at an edge: moves the grid makes itself.
    bool isOwnMove(const QKeyEvent *event) const;
    void runOwnMove(const QKeyEvent *event);
    void enterMove();
    void leave(bool forward);
    friend class ValueListCellDelegate;

    // Stores a finished cell edit into the list (grid row and column from 0).
    // A refused key is not stored and is reported through editError.
    void storeCellText(int gridRow, int column, const QString &text);
    void showList();
    void setCellText(int gridRow, int column, const QString &text);
    bool runListKey(QKeyEvent *event);
    static bool isListKey(const QKeyEvent *event);
    void finishEditing(QWidget *editor);
    QLineEdit *openEditor() const;
    bool isBlankLine(int row) const;
    void moveTo(int row, int column);
    void deleteBlankLineLater(int row);
    void reportLater(const QString &message);

    ReplacementList *m_list;
    // Set while the grid rewrites itself from the list: current-cell changes it
    // causes are reported once, at the end.
    bool m_showing = false;
    bool m_movedWhileShowing = false;
    // The cell that was current when the mouse went down on it: a click there edits it.
    QPersistentModelIndex m_pressedCurrent;
    // The line Enter appended last, until the current row leaves it; 0 for none.
    int m_enterLine = 0;
};

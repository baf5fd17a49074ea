#pragma once
#include <QTableWidget>

class ReplacementList;

// The key/value grid of a replacement list. Row 0 of the list model is the
// title row here (horizontal header "Rechercher" / "Remplacer par ..."); grid row
// i shows line i + 1. An empty list shows one blank row that is no line.
// The grid owns its list; every edit goes through the list's key check.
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

signals:
    // A click on a cell, and every change of the current cell (keyboard, rows added or deleted).
    void clicked();
    // An error the grid met while the user edited (a refused key): for the default error report.
    void editError(const QString &message);

private:
    ReplacementList *m_list;
};

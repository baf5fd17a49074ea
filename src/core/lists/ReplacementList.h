#pragma once
#include <QHash>
#include <QObject>
#include <QStringList>

// One search/replacement list: an ordered list of lines "key=value". Rows are
// numbered from 1. Keys are compared without regard to case by simple Unicode
// case folding (QString::compare with Qt::CaseInsensitive), the same on every
// system whatever its locale. Every change emits changed().
//
// Lookups and the key check go through an index of the folded keys, so that a
// list of many rows loads and is applied in time linear in its rows. Appending
// keeps the index; other edits (one per user action) have it rebuilt on the next
// lookup.
class ReplacementList : public QObject
{
    Q_OBJECT
public:
    explicit ReplacementList(QObject *parent = nullptr);

    const QStringList &lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    // Row r's line, key and value; empty for a row outside 1..count().
    QString line(int row) const;
    QString keyOfRow(int row) const;
    QString valueOfRow(int row) const;

    // Value of the first line holding "=" whose key matches; empty when none.
    QString valueForKey(const QString &key) const;
    // Row of that line, or 0.
    int rowOfKey(const QString &key) const;

    // Throws AppError when key contains "=" or is not empty and equals the key of
    // another line than ownRow (0: every line counts).
    void checkKey(const QString &key, int ownRow = 0) const;

    // Rewrites the line found for key; else fills currentRow when that line's key
    // and value are both empty; else appends key=value.
    void setValueForKey(const QString &key, const QString &value, int currentRow);
    void appendLine(const QString &line);
    // Inserts before row (count() + 1 appends).
    void insertLine(int row, const QString &line);
    void deleteRow(int row);
    void setKeyOfRow(int row, const QString &key);
    void setValueOfRow(int row, const QString &value);
    void clear();
    // Clears the list and appends lines in order, each through the key check.
    // At a refused line it stops, keeps the lines before and throws.
    void replaceLines(const QStringList &lines);

    // Every line followed by CR LF; empty exactly when the list has no line.
    QString listText() const;

signals:
    void changed();

private:
    // Where the folded non-empty keys stand: the first row holding each, and how many hold it.
    struct KeyRows
    {
        int first = 0;
        int count = 0;
    };
    void checkRow(int row) const;
    // Appends line after the key check.
    void appendWithKeyCheck(const QString &line);
    void indexRow(int row) const;
    const QHash<QString, KeyRows> &keyIndex() const;
    void invalidateIndex() { m_indexValid = false; }

    QStringList m_lines;
    mutable QHash<QString, KeyRows> m_keyRows;
    mutable int m_firstEmptyKeyRow = 0; // the first line holding "=" with an empty key
    mutable bool m_indexValid = true;
};

QString keyOfLine(const QString &line);
QString valueOfLine(const QString &line);
bool keysEqual(const QString &a, const QString &b);
// A key's form for the index: keysEqual(a, b) exactly when foldedKey(a) == foldedKey(b).
QString foldedKey(QStringView key);

// The line-break marker "|" as lineBreak, the line break of the text a list applies
// to (its kind's: CR for the text list, CR LF for the code list).
QString withLineBreaks(const QString &listText, const QString &lineBreak);
// List form of a pasted text: every CR becomes "|", one trailing "|" dropped.
QString toListText(const QString &text);

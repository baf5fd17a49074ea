#pragma once
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QVariant>

#include <variant>

// What the reader hands to the document builder: the body as paragraphs and
// tables, plus the document-level parts kept for the writer.
namespace rtf {

struct FontEntry
{
    int index = 0;
    QString name;
    int codePage = 1252;
    QByteArray source; // the entry inside its braces, written back as is

    QVariant toVariant() const;
    static FontEntry fromVariant(const QVariant &value);
};

struct ColorEntry
{
    QColor color; // invalid for the "auto" entry
    QByteArray source;
};

struct Run
{
    QString text;
    QTextCharFormat format;
    QImage image; // set for a picture run
};

struct Paragraph
{
    QList<Run> runs;
    QTextBlockFormat format;
    QTextCharFormat markFormat;
};

struct Row
{
    QList<QList<Paragraph>> cells;
    QString words;
    // The row's end mark, which readers format apart from the cells; empty for a
    // row whose \row is missing.
    QString endWords;
    QString endMark;
    bool endInGroup = false; // \row closes a group of its own
};

struct Table
{
    QList<Row> rows;
};

using BodyItem = std::variant<Paragraph, Table>;

struct Document
{
    QByteArray headerBeforeTables;
    QByteArray headerAfterTables;
    // Readers take other defaults when a table is missing than when it is empty.
    bool hasFontTable = false;
    bool hasColorTable = false;
    QList<FontEntry> fonts;
    QList<ColorEntry> colors;
    int codePage = 1252;
    QList<BodyItem> body;
};

} // namespace rtf

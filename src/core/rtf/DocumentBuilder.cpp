#include "DocumentBuilder.h"

#include "KeptProperties.h"

#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <utility>

namespace rtf {

namespace {

constexpr double PixelsPerTwip = 96.0 / 1440.0;

class Builder
{
public:
    explicit Builder(QTextDocument &doc) : m_doc(doc), m_cursor(&doc) {}

    void add(const BodyItem &item)
    {
        if (const auto *para = std::get_if<Paragraph>(&item))
            addParagraph(*para, m_first ? Place::Current : m_afterTable ? Place::Current : Place::NewBlock);
        else
            addTable(std::get<Table>(item));
        m_first = false;
    }

private:
    // A cell's first block keeps its character format: it holds the cell's format.
    enum class Place { Current, CellStart, NewBlock };

    void addParagraph(const Paragraph &para, Place place)
    {
        if (place == Place::NewBlock)
            m_cursor.insertBlock(para.format, para.markFormat);
        else
            m_cursor.setBlockFormat(para.format);
        if (place == Place::Current)
            m_cursor.setBlockCharFormat(para.markFormat);
        for (const Run &run : para.runs) {
            if (!run.image.isNull()) {
                const QTextImageFormat image = run.format.toImageFormat();
                m_doc.addResource(QTextDocument::ImageResource, QUrl(image.name()), run.image);
                m_cursor.insertImage(image);
            } else {
                m_cursor.insertText(run.text, run.format);
            }
        }
        m_afterTable = false;
    }

    void addTable(const Table &table)
    {
        int columns = 1;
        for (const Row &row : table.rows)
            columns = qMax(columns, int(row.cells.size()));
        QTextTableFormat format;
        format.setBorder(0.5);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        format.setColumnWidthConstraints(columnWidths(table, columns));
        QTextTable *qtable = m_cursor.insertTable(int(table.rows.size()), columns, format);
        for (int r = 0; r < table.rows.size(); ++r) {
            const Row &row = table.rows[r];
            const int cells = int(row.cells.size());
            if (cells < columns)
                qtable->mergeCells(r, cells - 1, 1, columns - cells + 1);
            for (int c = 0; c < cells; ++c) {
                m_cursor = qtable->cellAt(r, c).firstCursorPosition();
                bool firstPara = true;
                for (const Paragraph &para : row.cells[c]) {
                    addParagraph(para, firstPara ? Place::CellStart : Place::NewBlock);
                    firstPara = false;
                }
            }
        }
        // Cell formats last: the first block's character format is the cell's, spans included.
        for (int r = 0; r < table.rows.size(); ++r) {
            for (int c = 0; c < table.rows[r].cells.size(); ++c) {
                QTextTableCell cell = qtable->cellAt(r, c);
                QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                cellFormat.setProperty(Kept::RowWords, table.rows[r].words);
                if (c == 0 && !table.rows[r].endWords.isNull()) {
                    cellFormat.setProperty(Kept::RowEndWords, table.rows[r].endWords);
                    cellFormat.setProperty(Kept::RowEndMark, table.rows[r].endMark);
                    if (table.rows[r].endInGroup)
                        cellFormat.setProperty(Kept::RowEndInGroup, true);
                }
                cell.setFormat(cellFormat);
            }
        }
        m_cursor = m_doc.rootFrame()->lastCursorPosition();
        m_afterTable = true;
    }

    // Widths from the \cellx boundaries of the first row that has every column.
    static QList<QTextLength> columnWidths(const Table &table, int columns)
    {
        static const QRegularExpression cellx(QStringLiteral("\\\\cellx(-?\\d+)"));
        for (const Row &row : table.rows) {
            if (row.cells.size() != columns)
                continue;
            QList<QTextLength> widths;
            int previous = 0;
            auto match = cellx.globalMatch(row.words);
            while (match.hasNext() && widths.size() < columns) {
                const int boundary = match.next().captured(1).toInt();
                widths.append(QTextLength(QTextLength::FixedLength, qMax(8.0, (boundary - previous) * PixelsPerTwip)));
                previous = boundary;
            }
            if (widths.size() == columns)
                return widths;
        }
        return {};
    }

    QTextDocument &m_doc;
    QTextCursor m_cursor;
    bool m_first = true;
    bool m_afterTable = false;
};

} // namespace

void buildDocument(QTextDocument &doc, Document &&source)
{
    QTextFrameFormat root = doc.rootFrame()->frameFormat();
    root.setProperty(Kept::HeaderBeforeTables, source.headerBeforeTables);
    root.setProperty(Kept::HeaderAfterTables, source.headerAfterTables);
    QVariantList fonts;
    for (const FontEntry &font : source.fonts)
        fonts.append(font.toVariant());
    if (source.hasFontTable)
        root.setProperty(Kept::Fonts, fonts);
    QVariantList colors;
    for (const ColorEntry &color : source.colors)
        colors.append(color.source);
    if (source.hasColorTable)
        root.setProperty(Kept::Colors, colors);
    root.setProperty(Kept::DocumentCodePage, source.codePage);
    doc.rootFrame()->setFrameFormat(root);

    // One edit block: the cursor then lays nothing out while text goes in.
    QTextCursor editBlock(&doc);
    editBlock.beginEditBlock();
    Builder builder(doc);
    QList<BodyItem> body = std::exchange(source.body, {});
    for (BodyItem &item : body) {
        builder.add(item);
        item = BodyItem();
    }
    editBlock.endEditBlock();
}

} // namespace rtf

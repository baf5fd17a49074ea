#include "DocumentBuilder.h"

#include "ControlWords.h"
#include "KeptProperties.h"
#include "Stories.h"

#include <QMultiMap>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace rtf {

namespace {

constexpr double PixelsPerTwip = 96.0 / 1440.0;

// A story's frame: set apart from the body, its kind and the source kept for the writer.
QTextFrameFormat storyFormat(const Story &story)
{
    QTextFrameFormat format;
    format.setBorder(1);
    format.setBorderBrush(QColor(0xb4, 0xb4, 0xb4));
    format.setBackground(QColor(0xf2, 0xf2, 0xf2));
    format.setPadding(4);
    format.setTopMargin(StoryLabelBand);
    format.setBottomMargin(6);
    format.setProperty(Kept::StoryId, story.id);
    format.setProperty(Kept::StoryKindValue, int(story.kind));
    if (story.section > 0)
        format.setProperty(Kept::StorySection, story.section);
    if (story.number > 0)
        format.setProperty(Kept::StoryNumber, story.number);
    format.setProperty(Kept::StoryHead, story.head);
    format.setProperty(Kept::StorySource, story.source);
    return format;
}

class Builder
{
public:
    Builder(QTextDocument &doc, const QHash<QString, QImage> &pictures)
        : m_doc(doc), m_cursor(&doc), m_pictures(pictures)
    {}

    // Empty frames for the stories, in reading order, before anything else goes in. Qt
    // finds a new frame's place among the root's frames from the first one on: each
    // made in front of the others is placed at once, where each made after all the
    // others would cost them all, and many stories would load in quadratic time.
    void makeStoryFrames(const QList<const Story *> &inOrder)
    {
        m_storyFrames.resize(inOrder.size());
        for (qsizetype i = inOrder.size(); i-- > 0;) {
            QTextCursor start(&m_doc);
            m_storyFrames[i] = start.insertFrame(storyFormat(*inOrder[i]));
        }
        m_nextStoryFrame = 0;
        m_cursor.setPosition(0); // the frames pushed it into the first of them
    }

    // The item is taken as it goes in: what is built is not held twice.
    void add(BodyItem &item)
    {
        if (auto *para = std::get_if<Paragraph>(&item))
            addParagraph(*para, m_first ? Place::Current : m_afterTable ? Place::Current : Place::NewBlock);
        else
            addTable(std::get<Table>(item));
        item = BodyItem();
        m_first = false;
    }

    // A story in the next of its frames, after what the document holds so far.
    void addStory(Story &story)
    {
        const QTextFrame *frame = m_storyFrames.at(m_nextStoryFrame++);
        m_cursor = frame->firstCursorPosition();
        m_first = true;
        m_afterTable = false;
        for (BodyItem &item : story.items)
            add(item);
        m_cursor.setPosition(frame->lastPosition() + 1);
        // The next paragraph takes the empty block Qt keeps after a frame.
        m_first = false;
        m_afterTable = true;
    }

private:
    // A cell's first block keeps its character format: it holds the cell's format.
    enum class Place { Current, CellStart, NewBlock };

    void addParagraph(Paragraph &para, Place place)
    {
        if (place == Place::NewBlock)
            m_cursor.insertBlock(para.format, para.markFormat);
        else
            m_cursor.setBlockFormat(para.format);
        if (place == Place::Current)
            m_cursor.setBlockCharFormat(para.markFormat);
        for (Run &run : para.runs) {
            if (run.format.isImageFormat()) {
                const QTextImageFormat image = run.format.toImageFormat();
                if (const auto picture = m_pictures.constFind(image.name()); picture != m_pictures.constEnd())
                    m_doc.addResource(QTextDocument::ImageResource, QUrl(image.name()), picture.value());
                m_cursor.insertImage(image);
            } else if (!run.inside.isEmpty()) {
                QTextCharFormat format = run.format;
                format.setProperty(Kept::InsideSource, run.inside);
                format.setProperty(Kept::InsideId, ++m_lastInsideId);
                m_cursor.insertText(run.text, format);
            } else {
                m_cursor.insertText(run.text, run.format);
            }
            run = Run();
        }
        m_afterTable = false;
    }

    void addTable(Table &table)
    {
        int columns = 1;
        for (const Row &row : table.rows)
            columns = qMax(columns, int(row.cells.size()));
        QTextTableFormat format;
        format.setBorder(0.5);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        format.setColumnWidthConstraints(columnWidths(table, columns));
        // Rows go in by batches, each a quarter of those in so far: the rows already built
        // give their memory back before the next batch's cells are made, while each batch
        // costs Qt one pass over the table's cells (linear in all).
        const int rows = int(table.rows.size());
        QTextTable *qtable = m_cursor.insertTable(qMin(rows, 64), columns, format);
        for (int r = 0; r < rows; ++r) {
            if (r == qtable->rows())
                qtable->appendRows(qMin(rows - r, qMax(1, r / 4)));
            Row &row = table.rows[r];
            const int cells = int(row.cells.size());
            if (cells < columns)
                qtable->mergeCells(r, cells - 1, 1, columns - cells + 1);
            for (int c = 0; c < cells; ++c) {
                m_cursor = qtable->cellAt(r, c).firstCursorPosition();
                bool firstPara = true;
                for (Paragraph &para : row.cells[c]) {
                    addParagraph(para, firstPara ? Place::CellStart : Place::NewBlock);
                    firstPara = false;
                }
            }
            row.cells = {};
        }
        // Cell formats last: the first block's character format is the cell's, spans included.
        // The row's words ride on its first cell only: Qt hashes a format each time it is
        // set, and a row of many cells would otherwise cost its words once per cell.
        for (int r = 0; r < table.rows.size(); ++r) {
            const Row &row = table.rows[r];
            QTextTableCell cell = qtable->cellAt(r, 0);
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            cellFormat.setProperty(Kept::RowWords, row.words);
            if (!row.endWords.isNull()) {
                cellFormat.setProperty(Kept::RowEndWords, row.endWords);
                cellFormat.setProperty(Kept::RowEndMark, row.endMark);
                if (row.endInGroup)
                    cellFormat.setProperty(Kept::RowEndInGroup, true);
            }
            if (!row.ended)
                cellFormat.setProperty(Kept::RowUnended, true);
            cell.setFormat(cellFormat);
        }
        m_cursor.setPosition(qtable->lastPosition() + 1);
        m_afterTable = true;
    }

    // Widths from the \cellx boundaries of the first row that has every column.
    static QList<QTextLength> columnWidths(const Table &table, int columns)
    {
        for (const Row &row : table.rows) {
            if (row.cells.size() != columns)
                continue;
            QList<QTextLength> widths;
            int previous = 0;
            for (const int boundary : parametersOf(row.words.toLatin1(), "cellx")) {
                if (widths.size() == columns)
                    break;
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
    QList<QTextFrame *> m_storyFrames;
    qsizetype m_nextStoryFrame = 0;
    const QHash<QString, QImage> &m_pictures;
    bool m_first = true;
    bool m_afterTable = false;
    int m_lastInsideId = 0;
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
    if (!source.symbolWords.isEmpty())
        root.setProperty(Kept::SymbolWords, source.symbolWords);
    if (!source.stories.isEmpty()) {
        root.setProperty(Kept::StoryMarker, source.storyMarker);
        root.setProperty(Kept::SectionCount, int(source.sectionStarts.size()) + 1);
    }
    doc.rootFrame()->setFrameFormat(root);

    // One edit block: the cursor then lays nothing out while text goes in.
    QTextCursor editBlock(&doc);
    editBlock.beginEditBlock();
    Builder builder(doc, source.pictures);
    QList<BodyItem> body = std::exchange(source.body, {});
    QList<Story> stories = std::exchange(source.stories, {});
    // Where each story goes: a section's headers before its first item, its footers
    // after its last, a text box after the item that holds it, notes at the end; the
    // stories a story holds right after it.
    const qsizetype sections = source.sectionStarts.size() + 1;
    QHash<int, QList<qsizetype>> inside;
    QList<QList<qsizetype>> headers(sections), footers(sections);
    QMultiMap<int, qsizetype> boxes;
    QList<qsizetype> footnotes, endnotes, others;
    for (qsizetype i = 0; i < stories.size(); ++i) {
        const Story &story = stories[i];
        const bool inBody = story.parent == 0;
        const bool ofSection = story.section >= 1 && story.section <= sections;
        if (!inBody)
            inside[story.parent].append(i);
        else if (ofSection && isHeader(story.kind))
            headers[story.section - 1].append(i);
        else if (ofSection && isFooter(story.kind))
            footers[story.section - 1].append(i);
        else if (story.kind == StoryKind::TextBox && !body.isEmpty())
            boxes.insert(qBound(0, story.anchor, int(body.size()) - 1), i);
        else if (story.kind == StoryKind::Footnote)
            footnotes.append(i);
        else if (story.kind == StoryKind::Endnote)
            endnotes.append(i);
        else
            others.append(i);
    }
    // Goes through the body's items and the stories in reading order, twice: once to make
    // the stories' frames, once to fill the document.
    const auto inReadingOrder = [&](const auto &onItem, const auto &onStory) {
        const auto place = [&](const auto &self, qsizetype index) -> void {
            const int id = stories[index].id; // onStory may take the story
            onStory(index);
            for (const qsizetype inner : inside.value(id))
                self(self, inner);
        };
        const auto placeAll = [&](const QList<qsizetype> &indexes) {
            for (const qsizetype index : indexes)
                place(place, index);
        };
        qsizetype item = 0;
        for (qsizetype section = 0; section < sections; ++section) {
            placeAll(headers[section]);
            const qsizetype end = section + 1 < sections ? source.sectionStarts[section] : body.size();
            for (; item < end && item < body.size(); ++item) {
                onItem(item);
                QList<qsizetype> held = boxes.values(int(item));
                std::reverse(held.begin(), held.end()); // QMultiMap gives the latest first
                placeAll(held);
            }
            placeAll(footers[section]);
        }
        placeAll(footnotes);
        placeAll(endnotes);
        placeAll(others);
    };
    QList<const Story *> storiesInOrder;
    storiesInOrder.reserve(stories.size());
    inReadingOrder([](qsizetype) {}, [&](qsizetype index) { storiesInOrder.append(&stories.at(index)); });
    builder.makeStoryFrames(storiesInOrder);
    storiesInOrder.clear();
    inReadingOrder([&](qsizetype item) { builder.add(body[item]); },
                   [&](qsizetype index) {
                       builder.addStory(stories[index]);
                       stories[index] = Story();
                   });
    editBlock.endEditBlock();
}

} // namespace rtf

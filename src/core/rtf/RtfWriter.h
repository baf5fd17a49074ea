#pragma once
#include "RtfModel.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QTextFrame>

class QTextBlock;
class QTextCharFormat;
class QTextFragment;
class QTextDocument;
class QTextTable;

namespace rtf {

// Writes a QTextDocument as RTF. Uses the RTF kept on the document's objects
// where present and generates words from the Qt formats elsewhere.
class Writer
{
public:
    explicit Writer(const QTextDocument &doc);
    QByteArray write();

private:
    struct OpenField
    {
        QString id;
        QByteArray savedWords;
    };

    // The run being written whose control symbols are kept inside it (Kept::InsideSource).
    struct InsideRun
    {
        int id = 0;
        QByteArray source;
        QList<InsidePiece> pieces; // views into source
        qsizetype next = 0;        // the first piece not written yet
        qsizetype offset = 0;      // of the fragment's first character in the run
    };

    // Where a block stands in its flow.
    struct BlockPlace
    {
        bool inCell = false;
        bool lastInCell = false;
        bool lastInFlow = false; // the last paragraph of the body or of a story
        bool unendedRow = false; // in a row read without \row: its cells end as they were read
    };

    QTextFrame::iterator contentEnd(const QTextFrame *frame);
    void writeFrame(const QTextFrame *frame);
    void writeTable(const QTextTable *table);
    void writeBlock(const QTextBlock &block, const BlockPlace &place, const QByteArray &rowWords);
    // A story at its marker: as it was read when nothing in it changed, made again otherwise.
    void writeStory(int id);
    // Kept source, the stories it holds written in place of their markers.
    void appendKept(const QByteArray &source);
    // Before text: a blank after the output's last control word where it has none.
    // Words are written without one, so no blank lands behind a group, where it is text.
    void endControlWord();
    void writeFragmentText(const QString &text, const QByteArray &words);
    // A fragment's text with the control symbols its run keeps inside it, each before the
    // character it stood before; those past the run's text (shortened by an edit) after it.
    void writeTextWithInside(const QTextFragment &fragment, const QTextCharFormat &format, const QByteArray &words,
                             bool runGoesOn);
    void switchFields(const QStringList &ids, const QVariantList &codes);
    static QStringList fieldIds(const QTextCharFormat &format);
    // How many of the fields open in the output, outermost first, are the first of ids.
    int openFieldsIn(const QStringList &ids) const;
    void setWords(const QByteArray &words);
    QByteArray endWordOf(const QTextBlock &block, const BlockPlace &place) const;
    QByteArray charWords(const QTextCharFormat &format);
    QByteArray paragraphWords(const QTextBlock &block, bool inCell) const;
    QByteArray generatedRowWords(const QTextTable *table, int row) const;
    int fontIndexFor(const QString &family);
    void addFont(const FontEntry &font);
    int colorIndexFor(const QColor &color);
    int codePageOf(const QByteArray &words) const;
    QByteArray header() const;

    const QTextDocument &m_doc;
    QByteArray m_body;
    bool m_hasFontTable = false;
    bool m_hasColorTable = false;
    QList<FontEntry> m_fonts;
    QHash<int, int> m_codePages; // font number -> code page, looked up for every run of text
    QList<QByteArray> m_colorSources;
    QList<QColor> m_colors;
    QByteArray m_headerBefore;
    QByteArray m_headerAfter;
    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    QByteArray m_words;          // character words in effect in the output
    QByteArray m_paragraphWords; // the last \pard and paragraph words written
    QList<OpenField> m_fields;
    int m_lastRawId = 0;
    InsideRun m_insideRun;
    QSet<int> m_insideWritten; // runs whose control symbols were written, at their first characters met
    QHash<QPair<int, char32_t>, QByteArray> m_encoded;
    QString m_symbolWords; // the characters the document wrote as symbols
    QByteArray m_storyMarker;
    QHash<int, const QTextFrame *> m_stories; // by their ids
    QSet<int> m_storiesWriting;
};

} // namespace rtf

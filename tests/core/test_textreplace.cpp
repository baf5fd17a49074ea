// The formatted replacement on documents: what it replaces, checked against a
// plain-text reference of the same rules on generated documents, and what it
// keeps: cells, rows, fields, the replaced characters' format, kept source.
#include "replace/ApplyPairs.h"
#include "replace/RichTextFind.h"
#include "replace/TextReplace.h"
#include "rtf/KeptProperties.h"
#include "rtf/RichTextFile.h"
#include "rtf/Stories.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <functional>
#include <optional>

namespace {

QByteArray rtfOf(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + body + "}";
}

int countWord(const QByteArray &rtf, const char *word)
{
    const QRegularExpression pattern(QStringLiteral("\\\\%1(?![a-z])").arg(QLatin1String(word)));
    return int(QString::fromLatin1(rtf).count(pattern));
}

// What a replacement must never lose.
struct Structure
{
    int tables = 0;
    int rows = 0;
    int cells = 0;
    int fields = 0; // field groups in the written document, results empty or not
    int bookmarks = 0;
    bool operator==(const Structure &) const = default;
};

void countTables(const QTextFrame *frame, Structure &structure)
{
    for (const QTextFrame *child : frame->childFrames()) {
        if (const auto *table = qobject_cast<const QTextTable *>(child)) {
            ++structure.tables;
            structure.rows += table->rows();
            structure.cells += table->rows() * table->columns();
        }
        countTables(child, structure);
    }
}

Structure structureOf(const QTextDocument &doc)
{
    Structure structure;
    countTables(doc.rootFrame(), structure);
    const QByteArray written = rtf::saveFormatted(doc, false);
    structure.fields = countWord(written, "fldinst");
    structure.bookmarks = countWord(written, "bkmkstart") + countWord(written, "bkmkend");
    return structure;
}

QString describe(const Structure &s)
{
    return QStringLiteral("%1 tables, %2 rows, %3 cells, %4 fields, %5 bookmark marks")
        .arg(s.tables)
        .arg(s.rows)
        .arg(s.cells)
        .arg(s.fields)
        .arg(s.bookmarks);
}

// The format a replacement must keep: that of the first character it replaces.
struct Style
{
    int weight = 0;
    bool italic = false;
    bool underline = false;
    double size = 0;
    bool operator==(const Style &) const = default;
};

Style styleAt(const QTextDocument &doc, int position)
{
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    cursor.setPosition(position + 1);
    const QTextCharFormat format = cursor.charFormat();
    return {format.fontWeight(), format.fontItalic(), format.fontUnderline(), format.fontPointSize()};
}

// ---- The reference: the replacement's rules on plain text, the simple way.

// A character's flow: the body, one cell, or one field result. A break between
// two flows belongs to none and is never part of a match.
constexpr int Barrier = -1;

struct PlainText
{
    QString text;
    QList<int> flows;
    QList<std::optional<Style>> styles; // none for breaks and unknown formats
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.isMark() || c == u'\u00ad' || c == u'\u200c' || c == u'\u200d';
}

QString canonical(const QString &text)
{
    QString folded;
    for (const char32_t c : text.normalized(QString::NormalizationForm_D).toUcs4())
        folded.append(QChar::fromUcs4(QChar::toCaseFolded(c)));
    return folded.normalized(QString::NormalizationForm_D);
}

// The length of the occurrence of key that begins at i, 0 when none does. before:
// the character now in front of i (the text already replaced), if any.
qsizetype occurrenceAt(const PlainText &in, qsizetype i, std::optional<QChar> before, const QString &key)
{
    const QString &t = in.text;
    const QString wanted = canonical(key);
    if (in.flows[i] == Barrier || t[i].isMark())
        return 0;
    if (isWordChar(key.front()) && before && isWordChar(*before))
        return 0;
    for (qsizetype length = 1; i + length <= t.size() && in.flows[i + length - 1] == in.flows[i]; ++length) {
        const QString candidate = canonical(t.mid(i, length));
        if (candidate.size() > wanted.size())
            break;
        const qsizetype end = i + length;
        const bool wholeUnits = end == t.size() || !t[end].isMark();
        const bool boundaryAfter = !isWordChar(key.back()) || end == t.size() || !isWordChar(t[end]);
        if (candidate == wanted && wholeUnits && boundaryAfter)
            return length;
    }
    return 0;
}

PlainText referenceReplace(const PlainText &in, const QString &key, const QString &value, int *count = nullptr)
{
    PlainText out;
    for (qsizetype i = 0; i < in.text.size();) {
        const std::optional<QChar> before = out.text.isEmpty() ? std::nullopt : std::optional<QChar>(out.text.back());
        const qsizetype length = occurrenceAt(in, i, before, key);
        if (length == 0) {
            out.text += in.text[i];
            out.flows += in.flows[i];
            out.styles += in.styles[i];
            ++i;
            continue;
        }
        if (count)
            ++*count;
        for (const QChar c : value) {
            out.text += c;
            out.flows += in.flows[i];
            const bool known = c != u'\r' && !key.startsWith(u'\r');
            out.styles += known ? in.styles[i] : std::nullopt;
        }
        i += length;
    }
    return out;
}

// ---- Generated documents: paragraphs of mixed formatting, fields, lists and
// tables, with the flow of every character they show.

const QStringList vocabulary{"Nom",
                             "NOM",
                             "nom",
                             "NOM_CLIENT",
                             "nombre",
                             "nom\u00adbre",
                             "client",
                             "Client",
                             "payment",
                             "name_of_payment",
                             "l'",
                             "\u00e9cole",
                             "e\u0301cole",
                             "M.",
                             "Dupont",
                             "fin",
                             "d\u00e9but",
                             "prix",
                             "#\u00a3",
                             "Nous",
                             "restons",
                             "\u00e9t\u00e9",
                             "e\u0301te\u0301",
                             "caf\u00e9",
                             "cafe\u0301",
                             "a",
                             "x",
                             "Cher",
                             "Madame",
                             ",",
                             ".",
                             ":",
                             "\u00c9COLE",
                             "nom_",
                             "_nom",
                             "a\u200db",
                             "(nom)",
                             "l'\u00e9cole"};

class DocumentGenerator
{
public:
    explicit DocumentGenerator(QRandomGenerator &random) : m_random(random) {}

    QByteArray rtf;
    PlainText plain;
    // Source put between two runs and at the end of a paragraph outside tables.
    std::function<QByteArray()> betweenRuns;
    std::function<QByteArray()> atParagraphEnd;

    // Paragraphs and tables of one flow; it starts and ends with a paragraph.
    void generate(int flow = 0, int fewest = 3)
    {
        const int items = fewest + int(m_random.bounded(5));
        bool tableBefore = true;
        for (int i = 0; i < items; ++i) {
            const bool table = !tableBefore && i < items - 1 && m_random.bounded(3) == 0;
            if (table) {
                // The break of the paragraph before is a table edge.
                plain.flows.last() = Barrier;
                addTable();
            } else {
                addParagraph(flow, false, i == items - 1);
            }
            tableBefore = table;
        }
    }

    QString word() { return vocabulary.at(int(m_random.bounded(vocabulary.size()))); }
    int newFlow() { return m_nextFlow++; }

    // A paragraph of flow; endWord ends it in the RTF. The break after it is the
    // caller's, except outside cells, where it ends every paragraph but the last.
    void addParagraph(int flow, bool inCell, bool last, const QByteArray &endWord = "\\par")
    {
        rtf += inCell ? "\\pard\\intbl" : "\\pard";
        if (!inCell && m_random.bounded(4) == 0)
            rtf += m_random.bounded(2) ? "{\\listtext\\'b7\\tab}\\ls1\\fi-360\\li720"
                                       : "{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}\\fi-360";
        rtf += " ";
        for (int n = 1 + int(m_random.bounded(3)); n > 0; --n) {
            addRun(flow);
            if (n > 1 && !inCell && betweenRuns)
                rtf += betweenRuns();
        }
        if (!inCell && atParagraphEnd)
            rtf += atParagraphEnd();
        rtf += endWord + "\r\n";
        if (!inCell && !last)
            addBreak(flow);
    }

    void addTable()
    {
        const int rows = 1 + int(m_random.bounded(3));
        const int columns = 1 + int(m_random.bounded(3));
        for (int r = 0; r < rows; ++r) {
            rtf += "\\trowd";
            for (int c = 1; c <= columns; ++c)
                rtf += "\\cellx" + QByteArray::number(c * 2000);
            for (int c = 0; c < columns; ++c) {
                const int cell = m_nextFlow++;
                const int paragraphs = 1 + int(m_random.bounded(2));
                for (int p = 0; p < paragraphs; ++p) {
                    const bool lastInCell = p == paragraphs - 1;
                    addParagraph(cell, true, false, lastInCell ? "\\cell" : "\\par");
                    addBreak(lastInCell ? Barrier : cell);
                }
            }
            rtf += "\\row\r\n";
        }
    }

    void addBreak(int flow)
    {
        plain.text += u'\r';
        plain.flows += flow;
    }

private:
    QString runText()
    {
        QString text = word();
        for (int n = int(m_random.bounded(3)); n > 0; --n)
            text += (m_random.bounded(4) == 0 ? QString() : QStringLiteral(" ")) + word();
        return text;
    }

    static QByteArray escaped(const QString &text)
    {
        QByteArray out;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}')
                out += '\\' + QByteArray(1, char(u));
            else if (u >= 0x20 && u < 0x80)
                out += char(u);
            else
                out += "\\u" + QByteArray::number(u > 32767 ? int(u) - 65536 : int(u)) + "?";
        }
        return out;
    }

    QByteArray formatWords()
    {
        static const char *const words[] = {"\\b", "\\i", "\\ul", "\\fs28"};
        QByteArray out;
        for (const char *word : words) {
            if (m_random.bounded(3) == 0)
                out += word;
        }
        return out;
    }

    // The run's text, sometimes with a bookmark around a part of it: kept source
    // that a match takes with it.
    QByteArray runSource(const QString &text)
    {
        if (m_random.bounded(4) != 0)
            return escaped(text);
        const int from = int(m_random.bounded(int(text.size())));
        const int to = from + 1 + int(m_random.bounded(int(text.size()) - from));
        const QByteArray name = "b" + QByteArray::number(m_nextBookmark++);
        return escaped(text.left(from)) + "{\\*\\bkmkstart " + name + "}" + escaped(text.mid(from, to - from))
               + "{\\*\\bkmkend " + name + "}" + escaped(text.mid(to));
    }

    void addRun(int flow)
    {
        const QString text = runText();
        const QByteArray words = formatWords();
        const QByteArray run = "{" + words + (words.isEmpty() ? "" : " ") + runSource(text) + "}";
        int charFlow = flow;
        if (m_random.bounded(5) == 0) {
            charFlow = m_nextFlow++;
            rtf +=
                "{\\field{\\*\\fldinst MERGEFIELD champ" + QByteArray::number(charFlow) + "}{\\fldrslt " + run + "}}";
        } else {
            rtf += run;
        }
        plain.text += text;
        for (qsizetype i = 0; i < text.size(); ++i)
            plain.flows += charFlow;
    }

    QRandomGenerator &m_random;
    int m_nextFlow = 1;
    int m_nextBookmark = 1;
};

// Documents with every kind of story: sections with headers and footers of every
// kind, footnotes and endnotes, text boxes in the body and in headers, fields and
// tables in them all. The reference holds the text as the document shows it: a
// section's headers before its text, each followed by the text boxes it holds, a
// text box after its paragraph, a section's footers after its text, the notes at
// the end. A story's frame starts and ends with a break that is no flow's.
class StoryDocumentGenerator
{
public:
    explicit StoryDocumentGenerator(QRandomGenerator &random) : m_random(random), m_words(random) {}

    QByteArray rtf;
    PlainText plain;
    QList<rtf::StoryPlace> places; // each story in the order the document shows them

    DocumentGenerator &words() { return m_words; }

    void generate()
    {
        static const QList<QPair<rtf::StoryKind, QByteArray>> headerKinds{
            {rtf::StoryKind::HeaderFirst, "headerf"}, {rtf::StoryKind::Header, "header"},
            {rtf::StoryKind::HeaderLeft, "headerl"},  {rtf::StoryKind::HeaderRight, "headerr"},
            {rtf::StoryKind::FooterFirst, "footerf"}, {rtf::StoryKind::Footer, "footer"},
            {rtf::StoryKind::FooterLeft, "footerl"},  {rtf::StoryKind::FooterRight, "footerr"}};
        const int sections = 1 + int(m_random.bounded(3));
        QList<Story> notes, endnotes;
        bool needsBreak = false;  // a body paragraph came last: the next one starts after a break
        bool breakIsEdge = false; // that break ends a section or follows a note
        for (int section = 1; section <= sections; ++section) {
            rtf += "\\sectd\\titlepg ";
            QList<Story> headers, footers;
            for (const auto &[kind, word] : headerKinds) {
                if (m_random.bounded(3) != 0)
                    continue;
                const bool header = kind <= rtf::StoryKind::HeaderFirst;
                Story story = makeStory({kind, section, 0}, header);
                rtf += "{\\" + word + " " + story.rtf + "}\r\n";
                (header ? headers : footers).append(story);
            }
            for (const Story &story : headers)
                needsBreak = !show(story);
            // Paragraphs and tables; a table neither first nor last, nor after another table.
            QList<bool> tables;
            for (int i = 1 + int(m_random.bounded(4)); i > 0; --i)
                tables.append(!tables.isEmpty() && !tables.last() && i > 1 && m_random.bounded(3) == 0);
            for (qsizetype i = 0; i < tables.size(); ++i) {
                if (tables[i]) {
                    addSeparator(Barrier);
                    append(inWords([&] { m_words.addTable(); }));
                    needsBreak = false; // its last cell's break ends it
                    continue;
                }
                const bool beforeTable = i + 1 < tables.size() && tables[i + 1];
                QList<Story> boxes;
                bool note = false;
                // A text box between two runs, never before a table: Qt would keep an empty block between them.
                m_words.betweenRuns = [&]() -> QByteArray {
                    if (beforeTable || m_random.bounded(4) != 0)
                        return {};
                    boxes.append(makeStory({rtf::StoryKind::TextBox, 0, 0}, false));
                    return "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright2000\\shpbottom900{\\sp{\\sn shapeType}"
                           "{\\sv 202}}{\\shptxt "
                           + boxes.last().rtf + "}}}";
                };
                m_words.atParagraphEnd = [&]() -> QByteArray {
                    if (m_random.bounded(3) != 0)
                        return {};
                    const bool endnote = m_random.bounded(2) == 0;
                    QList<Story> &kind = endnote ? endnotes : notes;
                    kind.append(makeStory(
                        {endnote ? rtf::StoryKind::Endnote : rtf::StoryKind::Footnote, 0, int(kind.size()) + 1},
                        false));
                    note = true;
                    return "{\\super\\chftn}{\\footnote" + QByteArray(endnote ? "\\ftnalt" : "")
                           + "\\pard\\plain{\\super\\chftn}" + kind.last().rtf + "}";
                };
                const bool endsSection = i == tables.size() - 1 && section < sections;
                const PlainText paragraph =
                    inWords([&] { m_words.addParagraph(0, false, true, endsSection ? "\\sect" : "\\par"); });
                m_words.betweenRuns = {};
                m_words.atParagraphEnd = {};
                if (needsBreak)
                    addSeparator(breakIsEdge ? Barrier : 0);
                append(paragraph);
                needsBreak = true;
                breakIsEdge = note || endsSection;
                for (const Story &box : boxes)
                    needsBreak = !show(box);
            }
            for (const Story &story : footers)
                needsBreak = !show(story);
        }
        for (const Story &story : notes + endnotes)
            show(story);
    }

private:
    struct Story
    {
        rtf::StoryPlace place;
        QByteArray rtf;
        PlainText plain;
        QList<Story> inside; // text boxes it holds
    };

    // Runs generation in the words' generator and returns the text it made; the RTF goes to rtf.
    template <typename Make> PlainText inWords(Make &&make)
    {
        const PlainText saved = std::exchange(m_words.plain, {});
        const QByteArray savedRtf = std::exchange(m_words.rtf, {});
        make();
        rtf += std::exchange(m_words.rtf, savedRtf);
        return std::exchange(m_words.plain, saved);
    }

    // A story's paragraphs and tables, each paragraph ended by \\par; a header's may hold text boxes.
    Story makeStory(rtf::StoryPlace place, bool holdsBoxes)
    {
        Story story{place, {}, {}, {}};
        auto outerBetween = std::exchange(m_words.betweenRuns, {});
        auto outerEnd = std::exchange(m_words.atParagraphEnd, {});
        if (holdsBoxes) {
            m_words.betweenRuns = [&]() -> QByteArray {
                if (m_random.bounded(4) != 0)
                    return {};
                Story box = makeStory({rtf::StoryKind::TextBox, 0, 0}, false);
                story.inside.append(box);
                return "{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt " + box.rtf + "}}}";
            };
        }
        const QByteArray outerRtf = std::exchange(rtf, {});
        story.plain = inWords([&] { m_words.generate(m_words.newFlow(), 1); });
        story.rtf = std::exchange(rtf, outerRtf);
        // Moved back, not copied: the outer function may be the one running this, and a copy
        // would free it under its own feet.
        m_words.betweenRuns = std::move(outerBetween);
        m_words.atParagraphEnd = std::move(outerEnd);
        return story;
    }

    void addSeparator(int flow)
    {
        plain.text += u'\r';
        plain.flows += flow;
    }

    void append(const PlainText &text)
    {
        plain.text += text.text;
        plain.flows += text.flows;
    }

    // A story's frame in the text, then the text boxes it holds; text boxes number in
    // the order shown, which is the order of the document. True: a frame was shown.
    bool show(const Story &story)
    {
        rtf::StoryPlace place = story.place;
        if (place.kind == rtf::StoryKind::TextBox)
            place.number = ++m_boxes;
        places.append(place);
        addSeparator(Barrier);
        append(story.plain);
        addSeparator(Barrier);
        for (const Story &box : story.inside)
            show(box);
        return true;
    }

    QRandomGenerator &m_random;
    DocumentGenerator m_words;
    int m_boxes = 0;
};

struct Pair
{
    QString key;
    QString value;
};

// Keys of every kind: words, keys holding breaks, keys with punctuation at their
// edges, pieces of the text, in any case, composed or decomposed.
Pair randomPair(QRandomGenerator &random, DocumentGenerator &generator, const QString &text)
{
    static const QStringList punctuated{"l'", "M. ", " #\u00a3", ": ", ", ", "'", "fin\r", "\rCher", "_", "nom "};
    static const QStringList values{"X", "Jean\rDupont", "", "Nous demeurons", "\u00e9", "\r", "a b", "nom"};
    QString key;
    switch (random.bounded(5)) {
    case 0:
        key = generator.word();
        break;
    case 1: {
        const qsizetype at = text.indexOf(u'\r', random.bounded(int(text.size())));
        const qsizetype breakAt = at >= 0 ? at : text.indexOf(u'\r');
        if (breakAt < 0)
            return {generator.word(), QStringLiteral("X")};
        // Mostly the words on either side of the break, sometimes any piece around it.
        qsizetype from = breakAt;
        while (from > 0 && text[from - 1] != u' ' && text[from - 1] != u'\r')
            --from;
        qsizetype to = breakAt + 1;
        while (to < text.size() && text[to] != u' ' && text[to] != u'\r')
            ++to;
        if (random.bounded(3) == 0) {
            from = qMax<qsizetype>(0, breakAt - 1 - random.bounded(6));
            to = qMin<qsizetype>(text.size(), breakAt + 1 + random.bounded(7));
        }
        key = text.mid(from, to - from);
        break;
    }
    case 2:
        key = text.mid(random.bounded(int(text.size())), 1 + random.bounded(10));
        break;
    case 3:
        key = punctuated.at(int(random.bounded(punctuated.size())));
        break;
    default:
        key = generator.word() + QStringLiteral(" ") + generator.word();
        break;
    }
    switch (random.bounded(4)) {
    case 0:
        key = key.toUpper();
        break;
    case 1:
        key = key.toLower();
        break;
    default:
        break;
    }
    if (random.bounded(3) == 0)
        key = key.normalized(random.bounded(2) ? QString::NormalizationForm_D : QString::NormalizationForm_C);
    QString value = values.at(int(random.bounded(values.size())));
    if (random.bounded(6) == 0)
        value = key + QStringLiteral(" bis");
    return {key, value};
}

QString visible(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\r')
            out += QLatin1String("|");
        else if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString describe(const QList<rtf::StoryPlace> &places)
{
    QStringList out;
    for (const rtf::StoryPlace &place : places)
        out.append(QStringLiteral("%1/%2/%3").arg(int(place.kind)).arg(place.section).arg(place.number));
    return out.join(u' ');
}

// The body's text and each story's, wherever a story's frame stands among the body's
// paragraphs. The empty blocks Qt keeps around frames are none of them.
QStringList flowTexts(const QTextDocument &doc)
{
    QStringList body;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const bool filler = !rtf::Kept::isReadParagraph(block.blockFormat()) && block.length() <= 1;
        if (!filler && !rtf::storyFrameAt(doc, block.position()))
            body.append(block.text());
    }
    QStringList texts{body.join(u'\r')};
    for (const QTextFrame *frame : rtf::storyFrames(doc)) {
        QTextCursor text(const_cast<QTextDocument *>(&doc));
        text.setPosition(frame->firstPosition());
        text.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
        texts.append(describe({rtf::storyOf(*frame)}) + QStringLiteral(": ") + selectedTextCR(text));
    }
    return texts;
}

QList<rtf::StoryPlace> placesOf(const QTextDocument &doc)
{
    QList<rtf::StoryPlace> places;
    for (const QTextFrame *frame : rtf::storyFrames(doc))
        places.append(rtf::storyOf(*frame));
    return places;
}

} // namespace

class TestTextReplace : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheDocument_data();
    void keepsTheDocument();
    void generatedDocuments();
    void generatedStories();
};

// Fixed cases: the text after the replacement, the same text after writing and
// reading back, the structure unchanged, and a piece of RTF the written document
// must hold.
void TestTextReplace::keepsTheDocument_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    const QByteArray table = "\\pard Avant client B\\par\\trowd\\cellx2000\\cellx4000"
                             "\\pard\\intbl Nom :\\cell client\\par Cher\\cell\\row\\pard Apr\\'e8s\\par";
    const QString tableText = QStringLiteral("Avant client B\rNom :\rclient\rCher\rApr\u00e8s");
    QTest::newRow("label and the next cell: nothing moves") << table << "Nom :\r"
                                                            << "Nom : Dupont" << tableText << QByteArray("Nom :\\cell");
    QTest::newRow("body into a table: no table deleted") << table << "client B\rNom"
                                                         << "x" << tableText << QByteArray("\\row");
    const QByteArray cellFirst =
        "\\pard Avant client\\par\\trowd\\cellx2000\\pard\\intbl client\\cell\\row\\pard fin\\par";
    QTest::newRow("body into a cell: no table deleted") << cellFirst << "Avant client\rclient"
                                                        << "client"
                                                        << "Avant client\rclient\rfin" << QByteArray("client\\cell");
    QTest::newRow("a break in the replacement splits its cell's paragraph")
        << table << "Cher"
        << "Jean\rDupont" << QStringLiteral("Avant client B\rNom :\rclient\rJean\rDupont\rApr\u00e8s")
        << QByteArray("Jean\\par");
    QTest::newRow("paragraphs of one cell join")
        << table << "client\rCher"
        << "M." << QStringLiteral("Avant client B\rNom :\rM.\rApr\u00e8s") << QByteArray("M.\\cell");

    const QByteArray field =
        "\\pard Avant {\\field{\\*\\fldinst MERGEFIELD nom}{\\fldrslt {\\b Jean Dupont}}} fin\\par";
    QTest::newRow("inside a field result: the field stays")
        << field << "Dupont"
        << "Martin"
        << "Avant Jean Martin fin" << QByteArray("{\\fldrslt\\plain\\b Jean Martin}}");
    QTest::newRow("a whole field result removed: the field stays, empty")
        << field << "Jean Dupont"
        << ""
        << "Avant  fin" << QByteArray("{\\field{\\*\\fldinst MERGEFIELD nom}{\\fldrslt }}");
    QTest::newRow("from before a field into its result: nothing") << field << "Avant Jean"
                                                                  << "X"
                                                                  << "Avant Jean Dupont fin" << QByteArray("\\fldinst");

    const QByteArray bookmark = "\\pard M. {\\*\\bkmkstart nom}Dupont{\\*\\bkmkend nom}, merci\\par";
    QTest::newRow("a bookmarked word replaced")
        << bookmark << "Dupont"
        << "Martin"
        << "M. Martin, merci" << QByteArray("{\\*\\bkmkstart nom}Martin{\\*\\bkmkend nom},");
    QTest::newRow("a bookmarked word removed: the bookmark stays")
        << bookmark << "Dupont"
        << ""
        << "M. , merci" << QByteArray("{\\*\\bkmkstart nom}{\\*\\bkmkend nom},");
    QTest::newRow("comment anchors inside a word go with it")
        << QByteArray("\\pard super{\\*\\atrfstart 1}cali{\\*\\atrfend 1}fragile\\par") << "supercalifragile"
        << "X"
        << "X" << QByteArray("{\\*\\atrfstart 1}{\\*\\atrfend 1}X");
    QTest::newRow("a footnote inside a word stops the match")
        << QByteArray("\\pard cli{\\footnote\\pard note}ent\\par") << "client"
        << "X"
        << "client\rnote\r" << QByteArray("{\\footnote");
    QTest::newRow("joined paragraphs keep the second one's end")
        << QByteArray("\\pard la fin\\par\\pard d\\'e9but ici{\\*\\bkmkend x}\\par\\pard apr\\'e8s\\par")
        << QStringLiteral("fin\rd\u00e9but") << "suite" << QStringLiteral("la suite ici\rapr\u00e8s")
        << QByteArray("ici{\\*\\bkmkend x}\\par");
    QTest::newRow("the source at a joined paragraph's end goes with the replacement")
        << QByteArray("\\pard la fin{\\*\\bkmkend x}\\par\\pard d\\'e9but\\par") << QStringLiteral("fin\rd\u00e9but")
        << "suite"
        << "la suite" << QByteArray("la {\\*\\bkmkend x}suite\\par");
    QTest::newRow("no join over a footnote at a paragraph's end")
        << QByteArray("\\pard la fin{\\footnote\\pard note}\\par\\pard d\\'e9but\\par")
        << QStringLiteral("fin\rd\u00e9but") << "suite" << QStringLiteral("la fin\rd\u00e9but\rnote\r")
        << QByteArray("{\\footnote");
    QTest::newRow("a field result replaced by a break alone: the field stays")
        << field << "Jean Dupont"
        << "\r"
        << "Avant \r fin" << QByteArray("{\\field{\\*\\fldinst MERGEFIELD nom}{\\fldrslt }}");
    QTest::newRow("a bookmarked word replaced by a break alone: the bookmark stays")
        << bookmark << "Dupont"
        << "\r"
        << "M. \r, merci" << QByteArray("{\\*\\bkmkstart nom}{\\*\\bkmkend nom},");
    QTest::newRow("no join over a section break")
        << QByteArray("\\pard la fin\\sect\\pard d\\'e9but\\par") << QStringLiteral("fin\rd\u00e9but") << "suite"
        << QStringLiteral("la fin\rd\u00e9but") << QByteArray("\\sect");
    QTest::newRow("case ignored, the value as written") << QByteArray("\\pard Nous restons\\par") << "NOUS RESTONS"
                                                        << "Nous demeurons"
                                                        << "Nous demeurons" << QByteArray("Nous demeurons");
}

void TestTextReplace::keepsTheDocument()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);

    QTextDocument doc;
    rtf::loadFormatted(doc, rtfOf(body), false);
    const Structure before = structureOf(doc);
    replaceAllInDocument(doc, key, value, FindOption::WholeWord);
    QCOMPARE(documentTextCR(doc), text);
    QCOMPARE(describe(structureOf(doc)), describe(before));
    const QByteArray bytes = rtf::saveFormatted(doc, false);
    QVERIFY2(bytes.contains(written), bytes.constData());
    QTextDocument reread;
    rtf::loadFormatted(reread, bytes, false);
    QCOMPARE(documentTextCR(reread), text);
}

// Documents built in code and random pairs. After the replacement the text is the
// reference's, cells, rows and fields are all there, every replacement has the
// format of the first character it replaced, and the written document reads back
// with the same text.
void TestTextReplace::generatedDocuments()
{
    constexpr quint32 seed = 20240611;
    QRandomGenerator random(seed);
    for (int n = 0; n < 500; ++n) {
        DocumentGenerator generator(random);
        generator.generate();
        QTextDocument doc;
        rtf::loadFormatted(doc, rtfOf(generator.rtf), false);
        PlainText reference = generator.plain;
        const QString where = QStringLiteral("seed %1, document %2").arg(seed).arg(n);
        QVERIFY2(documentTextCR(doc) == reference.text,
                 qPrintable(where + QStringLiteral(": read as ") + visible(documentTextCR(doc))));
        for (qsizetype i = 0; i < reference.text.size(); ++i)
            reference.styles += reference.text[i] == u'\r' ? std::nullopt : std::optional<Style>(styleAt(doc, int(i)));
        const Structure before = structureOf(doc);

        QString pairs;
        for (int p = 1 + int(random.bounded(5)); p > 0; --p) {
            const Pair pair = randomPair(random, generator, reference.text);
            if (pair.key.isEmpty() || pair.key == pair.value)
                continue;
            pairs += QStringLiteral(" [%1=%2]").arg(visible(pair.key), visible(pair.value));
            reference = referenceReplace(reference, pair.key, pair.value);
            replaceAllInDocument(doc, pair.key, pair.value, FindOption::WholeWord);
        }
        const QString context = where + pairs;
        const QString text = documentTextCR(doc);
        QVERIFY2(text == reference.text, qPrintable(context + QStringLiteral("\n got      ") + visible(text)
                                                    + QStringLiteral("\n expected ") + visible(reference.text)));
        for (qsizetype i = 0; i < reference.text.size(); ++i) {
            if (reference.styles[i])
                QVERIFY2(styleAt(doc, int(i)) == *reference.styles[i],
                         qPrintable(context + QStringLiteral(": format at %1 of ").arg(i) + visible(text)));
        }
        QVERIFY2(structureOf(doc) == before, qPrintable(context + QStringLiteral(": ") + describe(structureOf(doc))
                                                        + " instead of " + describe(before)));
        QTextDocument reread;
        rtf::loadFormatted(reread, rtf::saveFormatted(doc, false), false);
        QVERIFY2(documentTextCR(reread) == reference.text,
                 qPrintable(context + QStringLiteral(": reads back as ") + visible(documentTextCR(reread))));
    }
}

// Documents with headers and footers of every kind in several sections, notes, text
// boxes, fields and tables in them all, and random rows of a list applied by the one
// routine: each story is replaced by the rules of the body, never beyond its own flow;
// the text is the reference's, each row counts the reference's occurrences, no story,
// field, row or cell is lost, and the written document reads back the same.
void TestTextReplace::generatedStories()
{
    constexpr quint32 seed = 20261216;
    QRandomGenerator random(seed);
    for (int n = 0; n < 150; ++n) {
        StoryDocumentGenerator generator(random);
        generator.generate();
        QTextDocument doc;
        rtf::loadFormatted(doc, rtfOf(generator.rtf), false);
        PlainText reference = generator.plain;
        const QString where = QStringLiteral("seed %1, document %2").arg(seed).arg(n);
        QVERIFY2(documentTextCR(doc) == reference.text,
                 qPrintable(where + QStringLiteral(": read as ") + visible(documentTextCR(doc))
                            + QStringLiteral("\n expected ") + visible(reference.text)));
        QVERIFY2(placesOf(doc) == generator.places,
                 qPrintable(where + QStringLiteral(": stories ") + describe(placesOf(doc))
                            + QStringLiteral(" instead of ") + describe(generator.places)));
        for (qsizetype i = 0; i < reference.text.size(); ++i)
            reference.styles += reference.text[i] == u'\r' ? std::nullopt : std::optional<Style>(styleAt(doc, int(i)));
        const Structure before = structureOf(doc);

        QList<ListPair> pairs;
        QList<int> occurrences;
        QString described;
        for (int p = 1 + int(random.bounded(5)); p > 0; --p) {
            const Pair pair = randomPair(random, generator.words(), reference.text);
            if (pair.key.isEmpty() || pair.key == pair.value)
                continue;
            described += QStringLiteral(" [%1=%2]").arg(visible(pair.key), visible(pair.value));
            pairs.append({pair.key, pair.value});
            occurrences.append(0);
            reference = referenceReplace(reference, pair.key, pair.value, &occurrences.last());
        }
        const QString context = where + described;
        const PairsResult result = applyTextPairs(doc, pairs, IdenticalPair::Applied);
        QCOMPARE(result.rows.size(), pairs.size());
        for (qsizetype row = 0; row < pairs.size(); ++row) {
            QVERIFY2(result.rows[row].occurrences == occurrences[row]
                         && result.rows[row].applied == (occurrences[row] > 0),
                     qPrintable(context
                                + QStringLiteral(": row %1 replaced %2 instead of %3")
                                      .arg(row + 1)
                                      .arg(result.rows[row].occurrences)
                                      .arg(occurrences[row])));
        }
        const QString text = documentTextCR(doc);
        QVERIFY2(text == reference.text, qPrintable(context + QStringLiteral("\n got      ") + visible(text)
                                                    + QStringLiteral("\n expected ") + visible(reference.text)));
        for (qsizetype i = 0; i < reference.text.size(); ++i) {
            if (reference.styles[i] && styleAt(doc, int(i)) != *reference.styles[i])
                QFAIL(qPrintable(context + QStringLiteral(": format at %1 of ").arg(i) + visible(text)));
        }
        QVERIFY2(structureOf(doc) == before, qPrintable(context + QStringLiteral(": ") + describe(structureOf(doc))
                                                        + " instead of " + describe(before)));
        QVERIFY2(placesOf(doc) == generator.places,
                 qPrintable(context + QStringLiteral(": stories ") + describe(placesOf(doc))));
        // A text box follows the part of its paragraph that holds it once read again.
        QTextDocument reread;
        rtf::loadFormatted(reread, rtf::saveFormatted(doc, false), false);
        QVERIFY2(flowTexts(reread) == flowTexts(doc),
                 qPrintable(context + QStringLiteral(": reads back as ") + visible(flowTexts(reread).join(u'\n'))
                            + QStringLiteral("\n instead of ") + visible(flowTexts(doc).join(u'\n'))));
    }
}

QTEST_MAIN(TestTextReplace)
#include "test_textreplace.moc"

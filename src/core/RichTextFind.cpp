#include "RichTextFind.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Paragraph breaks and the frame markers around table cells each take one
// cursor position; find and selections present them all as CR.
QChar plainChar(QChar c)
{
    switch (c.unicode()) {
    case QChar::ParagraphSeparator:
    case 0xFDD0:
    case 0xFDD1:
        return QLatin1Char('\r');
    default:
        return c;
    }
}

QString plainText(const QString &raw)
{
    QString text = raw;
    for (QChar &c : text)
        c = plainChar(c);
    return text;
}

QString foldedText(const QString &raw)
{
    QString text = raw;
    for (QChar &c : text)
        c = plainChar(c).toCaseFolded();
    return text;
}

// Above this size a change is cheaper to take by reading the whole text again.
constexpr int largestPatch = 4096;

// The case-folded text of one document, kept as a child of the document. Each
// edit changes the document's revision; the change notifications (sent when the
// document has a layout, as every view's document has) patch the text in place,
// otherwise the next find reads it anew. A patch whose result has not the
// document's length came from a text read in the middle of an edit block and is
// thrown away.
class FindTextCache : public QObject
{
public:
    explicit FindTextCache(QTextDocument *doc) : QObject(doc), m_doc(doc)
    {
        setObjectName(QStringLiteral("FindTextCache"));
        connect(doc, &QTextDocument::contentsChange, this, &FindTextCache::patch);
    }

    const QString &text()
    {
        if (!m_valid || m_revision != m_doc->revision()) {
            m_text = foldedText(m_doc->toRawText());
            m_revision = m_doc->revision();
            m_valid = true;
        }
        return m_text;
    }

    static FindTextCache &of(const QTextDocument &doc)
    {
        auto *cache = doc.findChild<FindTextCache *>(QStringLiteral("FindTextCache"), Qt::FindDirectChildrenOnly);
        return cache ? *cache : *new FindTextCache(const_cast<QTextDocument *>(&doc));
    }

private:
    void patch(int position, int removed, int added)
    {
        if (!m_valid)
            return;
        const int newLength = m_doc->characterCount() - 1;
        m_valid = added <= largestPatch && position >= 0 && position <= m_text.size();
        if (!m_valid)
            return;
        const int removedEnd = qMin<qsizetype>(qsizetype(position) + removed, m_text.size());
        const int addedEnd = qMin(position + added, newLength);
        QString inserted;
        inserted.reserve(qMax(addedEnd - position, 0));
        for (int i = position; i < addedEnd; ++i)
            inserted.append(plainChar(m_doc->characterAt(i)).toCaseFolded());
        m_text.replace(position, removedEnd - position, inserted);
        m_valid = m_text.size() == newLength;
        m_revision = m_doc->revision();
    }

    QTextDocument *m_doc;
    QString m_text;
    int m_revision = 0;
    bool m_valid = false;
};

bool isWordChar(const QString &text, qsizetype index)
{
    return index >= 0 && index < text.size() && text.at(index).isLetterOrNumber();
}

} // namespace

int FindText(const QTextDocument &doc, const QString &term, int start, int range, FindOptions options)
{
    if (term.isEmpty() || range < 0)
        return -1;
    const QString &text = FindTextCache::of(doc).text();
    const QString needle = foldedText(term);
    const qint64 lastStart = qint64(qMax(start, 0)) + range;
    for (qsizetype at = text.indexOf(needle, qMax(start, 0)); at >= 0 && at <= lastStart;
         at = text.indexOf(needle, at + 1)) {
        if (!options.testFlag(FindOption::WholeWord)
            || (!isWordChar(text, at - 1) && !isWordChar(text, at + needle.size())))
            return int(at);
    }
    return -1;
}

QString documentTextCR(const QTextDocument &doc)
{
    return plainText(doc.toRawText());
}

QString selectedTextCR(const QTextCursor &cursor)
{
    return plainText(cursor.selectedText());
}

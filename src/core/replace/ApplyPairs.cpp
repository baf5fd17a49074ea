#include "replace/ApplyPairs.h"

#include "files/BinaryData.h"
#include "replace/CodeReplace.h"
#include "replace/RichTextFind.h"
#include "replace/TextReplace.h"
#include "rtf/CodePage.h"

#include <QTextDocument>

#include <algorithm>
#include <numeric>

namespace {

// The one loop over a list's rows, for both lists: in order, the open-file rule's
// stop at a row whose two texts are equal, then the row applied by applyRow; goOn
// decides after each row whether the list goes on.
template <typename ApplyRow, typename GoOn>
PairsResult applyEach(const QList<ListPair> &pairs, IdenticalPair identical, ApplyRow &&applyRow, GoOn &&goOn)
{
    PairsResult result;
    for (qsizetype row = 0; row < pairs.size(); ++row) {
        const ListPair &pair = pairs.at(row);
        if (identical == IdenticalPair::StopsTheList && pair.search == pair.replacement) {
            result.identicalRow = row;
            break;
        }
        result.rows.append(applyRow(pair, result));
        if (!goOn(row, result.rows.constLast()))
            break;
    }
    return result;
}

// A code text cut at its \binN data: a list applies to each piece of text between
// them, never to the data nor across it.
template <typename Text> struct CodePieces
{
    QList<Text> pieces; // one more than data
    QList<Text> data;

    explicit CodePieces(const Text &text)
    {
        qsizetype from = 0;
        for (const ByteRange &kept : binaryData(text)) {
            pieces.append(text.mid(from, kept.begin - from));
            data.append(text.mid(kept.begin, kept.end - kept.begin));
            from = kept.end;
        }
        pieces.append(from == 0 ? text : text.mid(from));
    }

    Text joined() const
    {
        if (data.isEmpty())
            return pieces.first();
        Text text = pieces.first();
        for (qsizetype i = 0; i < data.size(); ++i)
            text += data.at(i) + pieces.at(i + 1);
        return text;
    }

    // A row's search against the pieces: a key holding "[*]" resolved against the
    // first piece that holds an occurrence of it, as it would be against the whole text.
    template <typename Resolve> auto resolved(Resolve resolve) const
    {
        auto search = resolve(pieces.first());
        for (qsizetype i = 1; i < pieces.size() && isUnresolved(search); ++i)
            search = resolve(pieces.at(i));
        return search;
    }

    // Every occurrence of search replaced in each piece; the row's spans where they
    // stand in the whole text.
    template <typename Replace> void replaceAll(RowResult &row, Replace replace)
    {
        qsizetype offset = 0;
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            int count = 0;
            QList<ReplacedSpan> spans;
            pieces[i] = replace(pieces.at(i), &count, &spans);
            for (ReplacedSpan &span : spans) {
                span.start += offset;
                row.spans.append(std::move(span));
            }
            row.occurrences += count;
            offset += pieces.at(i).size() + (i < data.size() ? data.at(i).size() : 0);
        }
    }

private:
    static bool isUnresolved(const QString &search) { return search.isEmpty(); }
    static bool isUnresolved(const std::optional<QByteArray> &search) { return search && search->isEmpty(); }
};

} // namespace

int PairsResult::appliedRows() const
{
    return int(std::count_if(rows.cbegin(), rows.cend(), [](const RowResult &row) { return row.applied; }));
}

int PairsResult::occurrences() const
{
    return std::accumulate(rows.cbegin(), rows.cend(), 0,
                           [](int sum, const RowResult &row) { return sum + row.occurrences; });
}

PairsResult applyCodePairs(QString &text, const QList<ListPair> &pairs, IdenticalPair identical,
                           const CodeRowStep &step)
{
    CodePieces<QString> cut(text);
    const auto applyRow = [&](const ListPair &pair, PairsResult &) {
        RowResult row;
        row.search = cut.resolved([&](const QString &piece) { return resolvedCodeSearch(piece, pair.search); });
        cut.replaceAll(row, [&](const QString &piece, int *count, QList<ReplacedSpan> *spans) {
            return replaceAllExact(piece, row.search, pair.replacement, count, spans);
        });
        row.applied = row.occurrences > 0;
        text = cut.joined();
        return row;
    };
    return applyEach(pairs, identical, applyRow, [&](qsizetype index, const RowResult &row) {
        if (!step)
            return true;
        const bool goOn = step(index, row, text);
        // The step may have set the text to what its view holds.
        cut = CodePieces<QString>(text);
        return goOn;
    });
}

bool replacementsFitCodePage(const QList<ListPair> &pairs)
{
    return std::all_of(pairs.cbegin(), pairs.cend(),
                       [](const ListPair &pair) { return CodePage::firstUnencodable(pair.replacement) < 0; });
}

PairsResult applyCodePairs(QByteArray &codeBytes, const QList<ListPair> &pairs, IdenticalPair identical)
{
    Q_ASSERT(replacementsFitCodePage(pairs));
    CodePieces<QByteArray> cut(codeBytes);
    const auto applyRow = [&cut](const ListPair &pair, PairsResult &) {
        RowResult row;
        const std::optional<QByteArray> search =
            cut.resolved([&](const QByteArray &piece) { return resolvedCodeSearch(piece, pair.search); });
        row.search = search ? CodePage::ansiToString(*search) : pair.search;
        if (search) {
            const QByteArray replacement = CodePage::stringToAnsi(pair.replacement);
            cut.replaceAll(row, [&](const QByteArray &piece, int *count, QList<ReplacedSpan> *spans) {
                return replaceAllExact(piece, *search, replacement, row.search, count, spans);
            });
        }
        row.applied = row.occurrences > 0;
        return row;
    };
    PairsResult result = applyEach(pairs, identical, applyRow, [](qsizetype, const RowResult &) { return true; });
    codeBytes = cut.joined();
    return result;
}

PairsResult applyTextPairs(QTextDocument &doc, const QList<ListPair> &pairs, IdenticalPair identical)
{
    // The document's folded text, read again only after a row changed the document: a
    // row whose key it does not hold is passed over without a search, and a document
    // that holds no key costs one reading.
    std::optional<QString> folded;
    const auto applyRow = [&doc, &folded](const ListPair &pair, PairsResult &result) {
        RowResult row;
        row.search = pair.search;
        if (!folded)
            folded = foldedDocumentText(doc);
        if (!mayOccur(*folded, pair.search) || !replacementApplies(doc, pair.search, FindOption::WholeWord))
            return row;
        folded.reset();
        DocumentReplaceResult replaced =
            replaceAllInDocument(doc, pair.search, pair.replacement, FindOption::WholeWord);
        row.applied = true;
        row.occurrences = replaced.replaced;
        row.spans = std::move(replaced.spans);
        result.lastEnd = replaced.end;
        return row;
    };
    return applyEach(pairs, identical, applyRow, [](qsizetype, const RowResult &) { return true; });
}

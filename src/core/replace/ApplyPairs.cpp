#include "replace/ApplyPairs.h"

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
    const auto applyRow = [&text](const ListPair &pair, PairsResult &) {
        RowResult row;
        row.search = resolvedCodeSearch(text, pair.search);
        text = replaceAllExact(text, row.search, pair.replacement, &row.occurrences, &row.spans);
        row.applied = row.occurrences > 0;
        return row;
    };
    return applyEach(pairs, identical, applyRow,
                     [&](qsizetype index, const RowResult &row) { return !step || step(index, row, text); });
}

bool replacementsFitCodePage(const QList<ListPair> &pairs)
{
    return std::all_of(pairs.cbegin(), pairs.cend(),
                       [](const ListPair &pair) { return CodePage::firstUnencodable(pair.replacement) < 0; });
}

PairsResult applyCodePairs(QByteArray &codeBytes, const QList<ListPair> &pairs, IdenticalPair identical)
{
    Q_ASSERT(replacementsFitCodePage(pairs));
    const auto applyRow = [&codeBytes](const ListPair &pair, PairsResult &) {
        RowResult row;
        const std::optional<QByteArray> search = resolvedCodeSearch(codeBytes, pair.search);
        row.search = search ? CodePage::ansiToString(*search) : pair.search;
        if (search) {
            codeBytes = replaceAllExact(codeBytes, *search, CodePage::stringToAnsi(pair.replacement), row.search,
                                        &row.occurrences, &row.spans);
        }
        row.applied = row.occurrences > 0;
        return row;
    };
    return applyEach(pairs, identical, applyRow, [](qsizetype, const RowResult &) { return true; });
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

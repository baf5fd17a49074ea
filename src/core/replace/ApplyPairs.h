#pragma once
#include "lists/ListPairs.h"
#include "replace/ReplacedSpan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QTextDocument;

// What one row of a list did to one document.
struct RowResult
{
    QString search;       // the text looked for: a code list's wildcard resolved against the document
    bool applied = false; // found, and every occurrence replaced
    int occurrences = 0;
    // Each occurrence replaced, in the text as it reads once this row is applied.
    QList<ReplacedSpan> spans;
};

// What a list did to one document: a result per row looked at, in the list's order.
struct PairsResult
{
    QList<RowResult> rows;
    // The row (0-based) at which the open-file rule stopped the list: its two texts
    // are equal. It and the rows after it were not applied.
    std::optional<qsizetype> identicalRow;
    // Formatted text: the position behind the last replacement, -1 when none.
    int lastEnd = -1;

    // The count of the all-files runs: the rows that were applied.
    int appliedRows() const;
    int occurrences() const;
};

// A row whose search and replacement texts are equal: the open-file commands stop
// the list there; the all-files runs apply it like any other row.
enum class IdenticalPair { StopsTheList, Applied };

// Called after each row of the code list with the row's index, its result and the
// text as it now stands; the open-file command shows its boxes here and may set the
// text to what its view holds. False ends the list.
using CodeRowStep = std::function<bool(qsizetype row, const RowResult &result, QString &text)>;

// The code list on the code view's text: each row's search (a key holding "[*]"
// resolved against the text as it stands) replaced at every occurrence, exactly and
// case-sensitive, a replacement never searched again.
PairsResult applyCodePairs(QString &text, const QList<ListPair> &pairs, IdenticalPair identical,
                           const CodeRowStep &step = {});

// The code list on the code view's bytes (codeViewLineBreaks), a byte for each
// character of its text: the same rows, results and text, in bytes, as on the text,
// when every replacement has its bytes in Windows-1252 (replacementsFitCodePage), for
// then the text never holds another character.
bool replacementsFitCodePage(const QList<ListPair> &pairs);
PairsResult applyCodePairs(QByteArray &codeBytes, const QList<ListPair> &pairs, IdenticalPair identical);

// The text list on a formatted document: a row applies when the containment test
// passes (whole words, letter case ignored, inside one text flow), and then every
// occurrence is replaced, each in the format of the first character it replaces.
PairsResult applyTextPairs(QTextDocument &doc, const QList<ListPair> &pairs, IdenticalPair identical);

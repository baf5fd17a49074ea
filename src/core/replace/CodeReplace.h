#pragma once
#include "replace/ReplacedSpan.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The code list's replacement: a key's search text resolved against what it is
// applied to, then every occurrence replaced.

// The search text of a code pair against text: a key holding "[*]" resolved to
// its first concrete occurrence (empty when there is none), any other key unchanged.
QString resolvedCodeSearch(const QString &text, const QString &search);
// The same against the code view's bytes (codeViewLineBreaks), in bytes: none when the
// key holds a character without a byte in Windows-1252, which those bytes never show.
std::optional<QByteArray> resolvedCodeSearch(const QByteArray &codeBytes, const QString &search);

// Replaces every occurrence of search in text, case-sensitive, left to right and
// without overlaps, in one pass: a replacement is never searched again. An empty
// search leaves text unchanged. count receives the number of replacements, spans
// where each one now stands in the result.
QString replaceAllExact(const QString &text, const QString &search, const QString &replacement, int *count = nullptr,
                        QList<ReplacedSpan> *spans = nullptr);
// The same on single-byte text, a byte standing for a character: spans count bytes
// and name found as what was looked for.
QByteArray replaceAllExact(const QByteArray &text, const QByteArray &search, const QByteArray &replacement,
                           const QString &found, int *count = nullptr, QList<ReplacedSpan> *spans = nullptr);

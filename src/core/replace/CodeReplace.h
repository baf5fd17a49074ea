#pragma once
#include "replace/ReplacedSpan.h"

#include <QByteArray>
#include <QList>
#include <QString>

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

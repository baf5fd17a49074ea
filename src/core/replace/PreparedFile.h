#pragma once
#include "replace/ApplyPairs.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <memory>

class QFont;

// One file of an all-files run, read and with its list applied by the all-files
// rule (a row whose two texts are equal applied like any other), before anything
// is written or shown. Preparing needs no window and no widget.

// The code list on a file: the code view's text of its bytes, the list applied.
struct PreparedCodeFile
{
    QString path;
    QByteArray bytes; // the file's bytes as read
    QString text;     // the code view's text after the list
    PairsResult result;

    // Something was replaced: the file is to be written.
    bool changed() const { return result.appliedRows() > 0; }
};
// Throws AppError when the file cannot be read.
PreparedCodeFile prepareCodeFile(const QString &path, const QList<ListPair> &pairs);

// The text list on a file: its formatted document, the list applied.
struct PreparedTextFile
{
    QString path;
    QByteArray bytes; // the file's bytes as read
    std::unique_ptr<QTextDocument> document;
    PairsResult result;
};
// Throws AppError when the file cannot be read.
PreparedTextFile prepareTextFile(const QString &path, const QList<ListPair> &pairs, const QFont &defaultFont);

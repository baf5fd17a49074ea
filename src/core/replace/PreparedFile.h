#pragma once
#include "replace/ApplyPairs.h"
#include "run/FileRun.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>
#include <memory>
#include <optional>

class QFont;

// One file of an all-files run, read and with its list applied by the all-files
// rule (a row whose two texts are equal applied like any other), with the bytes
// that would replace it, before anything is written or shown. Preparing needs no
// window and no widget, and may run on any thread.

// The code list on a file: the code view's text of its bytes, the list applied.
struct PreparedCodeFile
{
    QString path;
    QByteArray bytes;     // the file's bytes as read
    QByteArray codeBytes; // the code view's text after the list, in Windows-1252
    PairsResult result;
    // What replaces the file: none when no row applied, so the file is not written.
    std::optional<QByteArray> newBytes;

    bool changed() const { return newBytes.has_value(); }
    // The code view's text after the list.
    QString text() const;
};
// Code files are small and quick to prepare: many ahead make large batches of
// writes, each synced to disk at once (a prepared file holds its bytes twice, as
// read and as replaced: 2 MB ahead cost about what 1 MB did when it also held the
// text). One thread prepares them, quicker than the disk takes them (a second one
// only held more memory); the calling thread only puts them in place.
inline constexpr FileRunLimits CodeRunLimits{128, 2 * 1024 * 1024, 1};
// Throws AppError when the file cannot be read, or when the new text holds a
// character that Windows-1252 cannot hold.
PreparedCodeFile prepareCodeFile(const QString &path, const QList<ListPair> &pairs);

// The text list on a file: its formatted document, the list applied. Every file
// is written, changed or not.
struct PreparedTextFile
{
    QString path;
    QByteArray bytes; // the file's bytes as read
    // Made on the preparing thread, without a parent; whoever shows it moves it.
    std::unique_ptr<QTextDocument> document;
    PairsResult result;
    std::optional<QByteArray> newBytes;
};
// A formatted document takes several times its file's size in memory: one file is
// prepared while the one before is written and shown, a second only when both are small.
inline constexpr FileRunLimits TextRunLimits{2, 1024 * 1024, 1};
// Throws AppError when the file cannot be read.
PreparedTextFile prepareTextFile(const QString &path, const QList<ListPair> &pairs, const QFont &defaultFont);

#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

// A file's bytes as the code view shows them and back: the bytes as Windows-1252
// characters, every line break as CR LF. The data of \binN words is kept as it is:
// its CR and LF bytes are no line breaks, and show as symbols of their own
// (files/BinaryData). The view, the code list's runs and its preview all read and
// write a file through here.

// The bytes with their line breaks (CR LF, lone CR, lone LF) as CR LF, outside \binN data.
QByteArray codeViewLineBreaks(const QByteArray &bytes);
// The code view's whole text for a file's bytes, handed to take a slice at a time,
// in order, a CR LF pair never split: the view puts a large file in without its
// whole text decoded at once beside the view's own copy.
void takeCodeViewText(const QByteArray &bytes, const std::function<void(const QString &slice)> &take);
// The code view's whole text for a file's bytes at once.
QString codeViewText(const QByteArray &bytes);

// A character of the code view's text that Windows-1252 cannot hold is refused,
// never written as a stand-in byte: the AppError names it, its line and the file.
void refuseUnwritableCodeText(const QString &text, const QString &file);
// The bytes file receives from the code view's text, after that refusal.
QByteArray codeViewBytes(const QString &text, const QString &file);

#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// The search text of a code pair against text: a key holding "[*]" resolved to
// its first concrete occurrence (empty when there is none), any other key unchanged.
QString resolvedCodeSearch(const QString &text, const QString &search);
// The same against the code view's bytes (codeViewLineBreaks), in bytes: none when the
// key holds a character without a byte in Windows-1252, which those bytes never show.
std::optional<QByteArray> resolvedCodeSearch(const QByteArray &codeBytes, const QString &search);

// A file's bytes as the code view shows them: line breaks (CR LF, lone CR, lone LF)
// as CR LF.
QByteArray codeViewLineBreaks(const QByteArray &bytes);
// The code view's whole text for a file's bytes: those bytes as Windows-1252 characters.
QString codeViewText(const QByteArray &bytes);

// A character of the code view's text that Windows-1252 cannot hold is refused,
// never written as a stand-in byte: the AppError names it, its line and the file.
void refuseUnwritableCodeText(const QString &text, const QString &file);
// The bytes file receives from the code view's text, after that refusal.
QByteArray codeViewBytes(const QString &text, const QString &file);

#pragma once
#include <QByteArray>
#include <QString>

// The search text of a code pair against text: a key holding "[*]" resolved to
// its first concrete occurrence (empty when there is none), any other key unchanged.
QString resolvedCodeSearch(const QString &text, const QString &search);

// The code view's whole text for a file's bytes: Windows-1252 characters, line
// breaks (CR LF, lone CR, lone LF) as CR LF.
QString codeViewText(const QByteArray &bytes);

// A character of the code view's text that Windows-1252 cannot hold is refused,
// never written as a stand-in byte: the AppError names it, its line and the file.
void refuseUnwritableCodeText(const QString &text, const QString &file);
// The bytes file receives from the code view's text, after that refusal.
QByteArray codeViewBytes(const QString &text, const QString &file);

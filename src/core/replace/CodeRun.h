#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

class MessageBoxService;
class ReplacementList;

// One row of the code replacement list with "|" turned into CR LF. The search
// text is not yet resolved: a wildcard pattern is resolved against each text.
// The replacement is the value looked up by the row's key.
struct CodePair
{
    QString search;
    QString replacement;
};
QList<CodePair> codePairs(const ReplacementList &list);

// The search text of a pair against text: a key holding "[*]" resolved to its
// first concrete occurrence (empty when there is none), any other key unchanged.
QString resolvedCodeSearch(const QString &text, const QString &search, MessageBoxService &boxes);

// True when search is a non-empty part of text, exactly and case-sensitive.
bool containsExactly(const QString &text, const QString &search);

// Applies every pair in order to text, as the all-files run does for one file:
// each search resolved against the text as it stands, every occurrence replaced
// when it is contained. Returns the number of pairs that replaced something.
int replaceCodePairs(QString &text, const QList<CodePair> &pairs, MessageBoxService &boxes);

// The code view's whole text for a file's bytes: Windows-1252 characters, line
// breaks (CR LF, lone CR, lone LF) as CR LF.
QString codeViewText(const QByteArray &bytes);

// A character of the code view's text that Windows-1252 cannot hold is refused,
// never written as a stand-in byte: the AppError names it, its line and the file.
void refuseUnwritableCodeText(const QString &text, const QString &file);
// The bytes file receives from the code view's text, after that refusal.
QByteArray codeViewBytes(const QString &text, const QString &file);

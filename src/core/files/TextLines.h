#pragma once
#include <QString>
#include <QStringList>

// Lines of text cut at CR LF, lone CR and lone LF. A last line without a break
// counts; a break at the very end adds no empty line.
QStringList splitLines(const QString &text);

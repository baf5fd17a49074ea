#pragma once
#include <QString>

struct ListKind;

// An occurrence a preview lists, as the window opens it: the file, the list kind
// previewed (its tab's view shows it) and where it stands in that file now (the code
// view's text with CR LF line breaks, or the formatted view's positions), with the
// text found there.
struct PreviewTarget
{
    QString path;
    const ListKind *kind = nullptr;
    qsizetype start = 0;
    qsizetype length = 0;
    QString found;
};

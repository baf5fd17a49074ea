#pragma once
#include <QString>

// An occurrence a preview lists, as the window opens it: the file, which view shows
// it (the code view for the code list, the formatted view for the text list) and
// where it stands in that file now (the code view's text with CR LF line breaks, or
// the formatted view's positions), with the text found there.
struct PreviewTarget
{
    QString path;
    bool code = false;
    qsizetype start = 0;
    qsizetype length = 0;
    QString found;
};

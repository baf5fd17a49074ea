#pragma once
#include "kinds/ListKind.h"

#include <QByteArray>
#include <QString>

// The code list: applied to the raw RTF source as the code view shows it, the
// file's bytes as Windows-1252 text with CR LF line breaks; "|" is such a line break.
const ListKind &codeListKind();

// A file the code list was applied to.
struct PreparedCodeFile final : PreparedFile
{
    QByteArray codeBytes; // the code view's text after the list, in Windows-1252

    // The code view's text after the list.
    QString text() const;
    QString textAfter() const override { return text(); }
};

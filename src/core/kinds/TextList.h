#pragma once
#include "kinds/ListKind.h"

#include <QTextDocument>
#include <memory>

// The text list: applied to the formatted text as the formatted view shows it;
// "|" is a paragraph break, CR. A run writes every file, changed or not.
const ListKind &textListKind();

// A file the text list was applied to: its formatted document.
struct PreparedTextFile final : PreparedFile
{
    // Made on the preparing thread, without a parent; whoever shows it moves it.
    std::unique_ptr<QTextDocument> document;

    QString textAfter() const override;
    void keepOnlyBytes() override { document.reset(); }
};

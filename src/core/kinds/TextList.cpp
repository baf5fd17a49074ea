#include "kinds/TextList.h"

#include "files/FormattedDocument.h"
#include "messages/Messages.h"
#include "replace/RichTextFind.h"

QString PreparedTextFile::textAfter() const
{
    return documentTextCR(*document);
}

namespace {

std::unique_ptr<PreparedFile> prepareTextFile(const QString &path, QByteArray bytes, const QList<ListPair> &pairs,
                                              const QFont &defaultFont)
{
    auto file = std::make_unique<PreparedTextFile>();
    file->path = path;
    file->bytes = std::move(bytes);
    file->document = formattedDocument(file->bytes, path, defaultFont);
    file->result = applyTextPairs(*file->document, pairs, IdenticalPair::Applied);
    file->newBytes = formattedBytes(*file->document, path);
    return file;
}

} // namespace

const ListKind &textListKind()
{
    static const ListKind kind{
        .name = QStringLiteral("text"),
        .listFileName = QStringLiteral("REMPLACE_RTF.TXT"),
        .lineBreak = QStringLiteral("\r"),
        .listName = Messages::TextListName,
        .replacedIn = Messages::TextReplacedIn,
        .purgeQuestion = Messages::PurgeTextListQuestion,
        // A formatted document takes several times its file's size in memory: one file is
        // prepared while the one before is written and shown, a second only when both are small.
        .runLimits = {2, 1024 * 1024, 1},
        .writesUnchangedFiles = true,
        .prepareFile = prepareTextFile,
    };
    return kind;
}

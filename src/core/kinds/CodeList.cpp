#include "kinds/CodeList.h"

#include "files/CodeViewText.h"
#include "messages/Messages.h"

QString PreparedCodeFile::text() const
{
    return codeViewText(codeBytes);
}

namespace {

std::unique_ptr<PreparedFile> prepareCodeFile(const QString &path, QByteArray bytes, const QList<ListPair> &pairs,
                                              const QFont &)
{
    auto file = std::make_unique<PreparedCodeFile>();
    file->path = path;
    file->bytes = std::move(bytes);
    file->codeBytes = codeViewLineBreaks(file->bytes);
    // On the bytes when the text keeps to Windows-1252: no text to decode and encode
    // again, and a much quicker search. A replacement outside it takes the text,
    // whose write then refuses what the file cannot hold.
    if (replacementsFitCodePage(pairs)) {
        file->result = applyCodePairs(file->codeBytes, pairs, IdenticalPair::Applied);
    } else {
        QString text = codeViewText(file->codeBytes);
        file->result = applyCodePairs(text, pairs, IdenticalPair::Applied);
        if (file->result.appliedRows() > 0)
            file->codeBytes = codeViewBytes(text, path);
    }
    file->newBytes = file->codeBytes;
    return file;
}

} // namespace

const ListKind &codeListKind()
{
    static const ListKind kind{
        .name = QStringLiteral("code"),
        .listFileName = QStringLiteral("REMPLACE_CODE.TXT"),
        .lineBreak = QStringLiteral("\r\n"),
        .listName = Messages::CodeListName,
        .replacedIn = Messages::CodeReplacedIn,
        .purgeQuestion = Messages::PurgeCodeListQuestion,
        // Code files are small and quick to prepare: many ahead make large batches of
        // writes, each synced to disk at once (a prepared file holds its bytes twice, as
        // read and as replaced: 2 MB ahead cost about what 1 MB did when it also held the
        // text). One thread prepares them, quicker than the disk takes them (a second one
        // only held more memory); the calling thread only puts them in place.
        .runLimits = {128, 2 * 1024 * 1024, 1},
        .writesUnchangedFiles = false,
        .prepareFile = prepareCodeFile,
    };
    return kind;
}

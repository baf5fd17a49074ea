#include "replace/PreparedFile.h"

#include "files/FormattedDocument.h"
#include "files/zt32_FILE.h"
#include "replace/CodeRun.h"

PreparedCodeFile prepareCodeFile(const QString &path, const QList<ListPair> &pairs)
{
    PreparedCodeFile file{path, readWholeFile(path), {}, {}, {}};
    file.text = codeViewText(file.bytes);
    file.result = applyCodePairs(file.text, pairs, IdenticalPair::Applied);
    if (file.result.appliedRows() > 0)
        file.newBytes = codeViewBytes(file.text, path);
    return file;
}

PreparedTextFile prepareTextFile(const QString &path, const QList<ListPair> &pairs, const QFont &defaultFont)
{
    PreparedTextFile file{path, readWholeFile(path), {}, {}, {}};
    file.document = formattedDocument(file.bytes, path, defaultFont);
    file.result = applyTextPairs(*file.document, pairs, IdenticalPair::Applied);
    file.newBytes = formattedBytes(*file.document, path);
    return file;
}

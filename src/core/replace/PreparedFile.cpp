#include "replace/PreparedFile.h"

#include "files/FormattedDocument.h"
#include "files/zt32_FILE.h"
#include "replace/CodeRun.h"
#include "rtf/CodePage.h"

QString PreparedCodeFile::text() const
{
    return CodePage::ansiToString(codeBytes);
}

PreparedCodeFile prepareCodeFile(const QString &path, const QList<ListPair> &pairs)
{
    PreparedCodeFile file{path, readWholeFile(path), {}, {}, {}};
    file.codeBytes = codeViewLineBreaks(file.bytes);
    // On the bytes when the text keeps to Windows-1252: no text to decode and encode
    // again, and a much quicker search. A replacement outside it takes the text,
    // whose write then refuses what the file cannot hold.
    if (replacementsFitCodePage(pairs)) {
        file.result = applyCodePairs(file.codeBytes, pairs, IdenticalPair::Applied);
    } else {
        QString text = CodePage::ansiToString(file.codeBytes);
        file.result = applyCodePairs(text, pairs, IdenticalPair::Applied);
        if (file.result.appliedRows() > 0)
            file.codeBytes = codeViewBytes(text, path);
    }
    if (file.result.appliedRows() > 0)
        file.newBytes = file.codeBytes;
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

#include "kinds/ListKind.h"

std::unique_ptr<PreparedFile> ListKind::prepare(const QString &path, const QList<ListPair> &pairs,
                                                const QFont &defaultFont) const
{
    std::unique_ptr<PreparedFile> file = prepareFile(path, pairs, defaultFont);
    if (!writesUnchangedFiles && file->result.appliedRows() == 0)
        file->newBytes.reset();
    return file;
}

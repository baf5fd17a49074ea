/*
 * Reads one file, hands its bytes to the kind's own prepareFile and then decides whether the
 * result keeps new bytes to write.
 */
#include "kinds/ListKind.h"

#include "errors/AppError.h"
#include "files/DocumentFile.h"
#include "messages/Messages.h"

#include <QDir>

#include <new>

std::unique_ptr<PreparedFile> ListKind::prepare(const QString &path, const QList<ListPair> &pairs,
                                                const QFont &defaultFont) const
{
    try {
        QByteArray bytes = readDocument(path);
        const bool document = isDocument(bytes);
        // A file that is no document is read as the views read it, and never changed.
        std::unique_ptr<PreparedFile> file =
            prepareFile(path, std::move(bytes), document ? pairs : QList<ListPair>(), defaultFont);
        // prepareFile fills newBytes whether a row applied or not, so the cases that must write
        // nothing clear it here.
        if (!document) {
            file->newBytes.reset();
            file->leftReason = Messages::NotADocument;
        } else if (!writesUnchangedFiles && file->result.appliedRows() == 0) {
            file->newBytes.reset();
        }
        return file;
    } catch (const std::bad_alloc &) {
        // Covers the reading and the preparing alike, so that running out of memory on one file
        // reaches the caller as an ordinary AppError.
        throw AppError(Messages::fileTooLargeForMemory(QDir::toNativeSeparators(path)));
    }
}

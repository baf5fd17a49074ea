/*
 * Recycles, copies, writes and reads whole files, reporting failure as an error box, a list of
 * names, a bool with a cause, or an AppError. Both writing paths go through QSaveFile, which fills
 * a temporary file and replaces the target only on commit(). Before that they flush and compare
 * sizes, and any mismatch cancels the write. writeFileAtomically adds only the exception to what
 * saveBytesAtomically does.
 */
#include "zt32_FILE.h"

#include "AppError.h"
#include "FileMask.h"
#include "zt32_DIR.h"
#include "zt32_Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool FILE_Recycle(const QString &path, MessageBoxService &boxes)
{
    QFile file(path);
    if (file.moveToTrash())
        return true;
    DLG_Message(boxes,
                QStringLiteral("Impossible de mettre le fichier \"%1\" \u00e0 la corbeille.\r\n\r\n%2")
                    .arg(QDir::toNativeSeparators(path), file.errorString()),
                MsgKind::Error);
    return false;
}

// Streams source into target through a temporary file so that a failed copy
// leaves a former backup of the same name whole.
static bool copyOver(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 got = in.read(buffer, sizeof buffer);
        // A negative count is a read error and 0 is the end of the file; taking one for the other
        // would commit a partial copy.
        if (got < 0) {
            out.cancelWriting();
            return false;
        }
        if (got == 0)
            break;
        if (out.write(buffer, got) != got) {
            out.cancelWriting();
            return false;
        }
    }
    // Bytes may still sit in the buffer, so the flush must come before the sizes are compared.
    if (!out.flush() || out.size() != in.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

CopyResult FILE_CopyMask(const QString &mask, const QString &source, const QString &target)
{
    CopyResult result;
    // The delimiter at the end lets file names be appended directly below.
    const QString from = withTrailingDelimiter(source);
    const QString to = withTrailingDelimiter(target);
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!maskMatches(mask, entry.fileName()))
            continue;
        // A failed file does not stop the loop, so copied plus the number of failed names equals
        // the number of matching files.
        if (copyOver(from + entry.fileName(), to + entry.fileName()))
            ++result.copied;
        else
            result.failed.append(entry.fileName());
    }
    return result;
}

bool saveBytesAtomically(const QString &path, const QByteArray &bytes, QString *errorText)
{
    // errorText is written without a null test, so callers must pass a valid pointer. It is left
    // untouched on success.
    if (path.isEmpty()) {
        *errorText = QStringLiteral("Aucun fichier n'est s\u00e9lectionn\u00e9.");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *errorText = file.errorString();
        return false;
    }
    // commit() can report success after a write that stopped part-way (file
    // size limit, full disk): flush and compare the size first.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        *errorText = file.error() != QFileDevice::NoError ? file.errorString()
                                                          : QStringLiteral("Le fichier n'a pas pu \u00eatre \u00e9crit en entier.");
        // The cause is copied out before this call, because cancelWriting() sets an error of its
        // own.
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        *errorText = file.errorString();
        return false;
    }
    return true;
}

void writeFileAtomically(const QString &path, const QByteArray &bytes)
{
    QString cause;
    if (!saveBytesAtomically(path, bytes, &cause))
        throw AppError(QStringLiteral("Impossible d'enregistrer le fichier \"%1\". %2")
                           .arg(QDir::toNativeSeparators(path), cause));
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // readAll() returns what it got even when reading breaks off, so only error() tells a partial
    // read from a complete one. An empty file is no error and gives empty bytes.
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        throw AppError(QStringLiteral("Impossible de lire le fichier \"%1\". %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}

#include "AppError.h"
#include "ListFile.h"
#include "ReplacementList.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

// Any bytes as a list file: decoded, loaded into a list, saved and read back.
// What the list held must come back line for line from its own saved file.

static QTemporaryDir *folder = nullptr;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    folder = new QTemporaryDir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ListEncoding encoding;
    const QStringList decoded = decodeListFile(bytes, &encoding);

    const QString path = folder->filePath(QStringLiteral("REMPLACE_CODE.TXT"));
    const QString savedPath = folder->filePath(QStringLiteral("saved.txt"));
    QFile::remove(savedPath);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            abort();
    }
    ReplacementList list;
    ListFileState state;
    bool stopped = false;
    try {
        loadListFile(list, path, state);
    } catch (const AppError &) {
        stopped = true;
    }
    // A load keeps the lines up to the first refused one, in order.
    if (list.count() > decoded.size() || (!stopped && list.lines() != decoded))
        abort();
    for (int i = 0; i < list.count(); ++i) {
        if (list.lines().at(i) != decoded.at(i))
            abort();
    }

    ListFileState saveState = state;
    saveState.loadStopped = false;
    saveListFile(list, savedPath, saveState);
    QFile saved(savedPath);
    if (!saved.open(QIODevice::ReadOnly))
        abort();
    ListEncoding savedEncoding;
    if (decodeListFile(saved.readAll(), &savedEncoding) != list.lines())
        abort();
    return 0;
}

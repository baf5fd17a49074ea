// Any bytes as a list file: decoded, loaded into a list, saved and read back.
// The checks are shared with the replay test, which defines TOLVAN_FUZZ_REPLAY.
#include "errors/AppError.h"
#include "lists/ListFile.h"
#include "lists/ReplacementList.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

// An empty text, or what went wrong. A load keeps the lines up to the first
// refused one; what the list holds comes back line for line from its saved file.
inline QString checkListFile(const QByteArray &bytes, const QString &folder)
{
    ListEncoding encoding;
    const QStringList decoded = decodeListFile(bytes, &encoding);
    const QString path = folder + QStringLiteral("/REMPLACE_CODE.TXT");
    const QString savedPath = folder + QStringLiteral("/saved.txt");
    QFile::remove(savedPath);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QStringLiteral("cannot write the input file");
    file.close();

    ReplacementList list;
    ListFileState state;
    bool stopped = false;
    try {
        loadListFile(list, path, state);
    } catch (const AppError &) {
        stopped = true;
    }
    if (list.count() > decoded.size() || (!stopped && list.count() != decoded.size()))
        return QStringLiteral("the load kept %1 of %2 lines").arg(list.count()).arg(decoded.size());
    if (list.lines() != decoded.mid(0, list.count()))
        return QStringLiteral("the load changed a line");

    state.loadStopped = false;
    saveListFile(list, savedPath, state);
    QFile saved(savedPath);
    if (!saved.open(QIODevice::ReadOnly))
        return QStringLiteral("no saved file");
    ListEncoding savedEncoding;
    if (decodeListFile(saved.readAll(), &savedEncoding) != list.lines())
        return QStringLiteral("the saved file reads back differently");
    return {};
}

#ifndef TOLVAN_FUZZ_REPLAY
#include "FuzzEntry.h"
TOLVAN_FUZZ_TARGET([](const QByteArray &bytes) {
    static QTemporaryDir folder;
    return checkListFile(bytes, folder.path());
})
#endif

#include "journal/JournalEntry.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "messages/Messages.h"

#include <QDataStream>
#include <QDir>
#include <QFile>

namespace {

// "TJE1" and "END1": an entry's first and last words.
constexpr quint32 EntryStart = 0x544A4531;
constexpr quint32 EntryEnd = 0x454E4431;

} // namespace

void writeJournalEntry(const QString &path, const JournalEntry &entry)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << EntryStart << quint32(entry.kept.size());
    for (const FormerContent &former : entry.kept)
        out << former.path << former.bytes << former.plannedHash;
    out << quint32(entry.written.size());
    for (const auto &[written, hash] : entry.written)
        out << written << hash;
    out << EntryEnd;
    if (out.status() != QDataStream::Ok)
        throw FileWriteError(path, Messages::FileNotWrittenWhole);
    writeFileAtomically(path, bytes);
}

JournalEntry readJournalEntry(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(Messages::journalNotRead(QDir::toNativeSeparators(path), file.errorString()));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    JournalEntry entry;
    quint32 start = 0;
    quint32 count = 0;
    in >> start >> count;
    for (quint32 i = 0; i < count && start == EntryStart && in.status() == QDataStream::Ok; ++i) {
        FormerContent former;
        in >> former.path >> former.bytes >> former.plannedHash;
        entry.kept.append(std::move(former));
    }
    in >> count;
    for (quint32 i = 0; i < count && start == EntryStart && in.status() == QDataStream::Ok; ++i) {
        std::pair<QString, QByteArray> written;
        in >> written.first >> written.second;
        entry.written.append(std::move(written));
    }
    quint32 end = 0;
    in >> end;
    if (start != EntryStart || end != EntryEnd || in.status() != QDataStream::Ok || !in.atEnd())
        throw AppError(Messages::journalNotRead(QDir::toNativeSeparators(path), Messages::JournalEntryDamaged));
    return entry;
}

/*
 * Turns a journal entry into bytes and back. Writing builds a head of paths and fingerprints, adds
 * the head's own hash, then puts the documents' bytes after it. Reading checks the head against
 * that hash before parsing it, then each document's bytes against the fingerprint the head gives
 * for them. The byte blocks carry no name: they belong to the kept documents by position, so both
 * sides must go through them in the same order. The first word of the file chooses between this
 * layout and the former one.
 */
#include "journal/JournalEntry.h"

#include "files/AtomicWrite.h"
#include "journal/ContentHash.h"
#include "journal/PrivateFiles.h"
#include "messages/Messages.h"

#include <QDataStream>
#include <QFile>

namespace {

// "TJE2" and "END2": an entry's first and last words. "TJE1", "END1": the entries of
// earlier versions, one block read whole or not at all.
constexpr quint32 EntryStart = 0x544A4532;
constexpr quint32 EntryEnd = 0x454E4432;
constexpr quint32 FormerEntryStart = 0x544A4531;
constexpr quint32 FormerEntryEnd = 0x454E4431;

// Set on the streams that write and on those that read, so that strings and byte arrays are
// encoded alike whichever Qt 6 runs. Entries on disk do not record it: changing it can make them
// unreadable.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_6_4;

QByteArray headOf(const JournalEntry &entry)
{
    QByteArray head;
    QDataStream out(&head, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    out << quint32(entry.kept.size());
    for (const FormerContent &former : entry.kept)
        out << former.path << former.plannedHash << contentHash(former.bytes);
    out << quint32(entry.written.size());
    for (const auto &[written, hash] : entry.written)
        out << written << hash;
    return head;
}

struct Head
{
    QList<FormerContent> kept; // bytes empty
    // bytesHashes.at(i) goes with kept.at(i): parseHead appends to both in the same pass.
    QList<QByteArray> bytesHashes;
    QList<std::pair<QString, QByteArray>> written;
};

// The fields must be read in the order and with the types headOf writes. A failed read ends the
// loops, so a wrong count cannot run on: with a count of 3 and data for two documents, the third
// read fails and the result is none. Bytes left over after the last fingerprint refuse the head
// too.
std::optional<Head> parseHead(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(StreamVersion);
    Head head;
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        FormerContent former;
        QByteArray bytesHash;
        in >> former.path >> former.plannedHash >> bytesHash;
        head.kept.append(std::move(former));
        head.bytesHashes.append(std::move(bytesHash));
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        std::pair<QString, QByteArray> written;
        in >> written.first >> written.second;
        head.written.append(std::move(written));
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return head;
}

// An entry of an earlier version: whole, or nothing of it.
JournalEntryRead readFormerEntry(QDataStream &in)
{
    JournalEntryRead read;
    quint32 count = 0;
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        FormerContent former;
        in >> former.path >> former.bytes >> former.plannedHash;
        read.entry.kept.append(std::move(former));
    }
    in >> count;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        std::pair<QString, QByteArray> written;
        in >> written.first >> written.second;
        read.entry.written.append(std::move(written));
    }
    quint32 end = 0;
    in >> end;
    // The lists are already filled by the time the end word is checked, so a new result is
    // returned in place of read, which may hold half an entry.
    if (end != FormerEntryEnd || in.status() != QDataStream::Ok || !in.atEnd())
        return {{}, {}, true};
    return read;
}

} // namespace

void writeJournalEntry(const QString &path, const JournalEntry &entry)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    const QByteArray head = headOf(entry);
    // Streamed as one byte array, the head carries its length, so a reader can take it out and
    // hash it before it trusts a single count or path in it.
    out << EntryStart << head << contentHash(head);
    for (const FormerContent &former : entry.kept)
        out << former.bytes;
    out << EntryEnd;
    // Checked before anything goes to disk: an entry that could not be encoded whole never reaches
    // writePrivateFile.
    if (out.status() != QDataStream::Ok)
        throw FileWriteError(path, Messages::FileNotWrittenWhole);
    writePrivateFile(path, bytes);
}

JournalEntryRead readJournalEntry(const QString &path, bool withBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, {}, true};
    QDataStream in(&file);
    in.setVersion(StreamVersion);
    quint32 start = 0;
    in >> start;
    if (start == FormerEntryStart)
        return readFormerEntry(in);
    QByteArray headBytes;
    QByteArray headHash;
    in >> headBytes >> headHash;
    const std::optional<Head> head =
        start == EntryStart && in.status() == QDataStream::Ok && contentHash(headBytes) == headHash
            ? parseHead(headBytes)
            : std::nullopt;
    if (!head)
        return {{}, {}, true};
    JournalEntryRead read;
    read.entry.written = head->written;
    for (qsizetype i = 0; i < head->kept.size(); ++i) {
        FormerContent former = head->kept.at(i);
        if (withBytes) {
            // Each document's bytes stand or fall alone: a cut or a changed byte
            // sets that document apart; the bytes after a cut read as damaged too.
            in >> former.bytes;
            // A stream that failed once stays failed, while a wrong fingerprint alone leaves it
            // reading. Of three documents, a changed byte inside the second's content loses only
            // the second; a cut there loses the second and the third. Skipped documents make the
            // result shorter than the head's list, so i is an index into the head only.
            if (in.status() != QDataStream::Ok || contentHash(former.bytes) != head->bytesHashes.at(i)) {
                read.damagedFiles.append(former.path);
                continue;
            }
        }
        read.entry.kept.append(std::move(former));
    }
    return read;
}

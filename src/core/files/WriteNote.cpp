#include "files/WriteNote.h"

#include "files/AtomicWrite.h"
#include "messages/Messages.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

QString g_folder;

const QString NotePrefix = QStringLiteral(".tolvan_RTF-ecriture-");
const QString InPlacePrefix = QStringLiteral(".tolvan_RTF-en-place-");
const QByteArray InPlaceHeader = QByteArrayLiteral("tolvan_RTF en place 1\n");

constexpr int NotedHead = 64;

// Several notes of one program may stand at once (a run's writes and a save).
QString newNoteName(const QString &prefix)
{
    static QAtomicInt sequence;
    return prefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
           + QString::number(sequence.fetchAndAddRelaxed(1) + 1);
}

// The program that made a note: its number, before the note's own sequence.
qint64 writerOf(const QString &noteName, const QString &prefix, bool *isNumber)
{
    const QString rest = noteName.mid(prefix.size());
    return rest.left(rest.indexOf(QLatin1Char('-'))).toLongLong(isNumber);
}

bool processIsAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The notes of prefix that programs since ended left in the note folder.
QFileInfoList notesOfEndedPrograms(const QString &prefix)
{
    QFileInfoList ended;
    for (const QFileInfo &note :
         QDir(g_folder).entryInfoList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden)) {
        bool isNumber = false;
        const qint64 pid = writerOf(note.fileName(), prefix, &isNumber);
        // A note of a program still running belongs to a write still going on.
        if (isNumber && !processIsAlive(pid))
            ended.append(note);
    }
    return ended;
}

bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    return synced;
}

// One noted write: the document's path, when the write began, and the size and
// first bytes of what is written, which its temporary file must show.
struct NotedWrite
{
    QString path;
    qint64 startedMs = 0;
    qint64 size = 0;
    QByteArray head;
};

QList<NotedWrite> readNote(const QByteArray &note)
{
    QList<NotedWrite> writes;
    const QList<QByteArray> lines = note.split('\n');
    for (qsizetype at = 0; at + 3 < lines.size(); at += 4) {
        NotedWrite noted;
        bool isTime = false;
        bool isSize = false;
        noted.path = QString::fromUtf8(lines.at(at));
        noted.startedMs = lines.at(at + 1).toLongLong(&isTime);
        noted.size = lines.at(at + 2).toLongLong(&isSize);
        noted.head = QByteArray::fromHex(lines.at(at + 3));
        if (!isTime || !isSize || noted.path.isEmpty())
            break;
        writes.append(noted);
    }
    return writes;
}

// True when file may be a part of the noted write: no larger, and starting with its bytes.
bool holdsPartOf(const QFileInfo &file, const NotedWrite &noted)
{
    if (file.size() > noted.size)
        return false;
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = in.read(NotedHead);
    return noted.head.startsWith(head);
}

// The temporary files of the noted write: "<name>.XXXXXX" beside the document.
QStringList leftoversOf(const NotedWrite &noted)
{
    const QFileInfo document(noted.path);
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    QStringList found;
    const QFileInfoList entries = document.dir().entryInfoList({document.fileName() + QStringLiteral(".*")},
                                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString rest = entry.fileName().mid(document.fileName().size());
        // Made after the note (with a margin for coarse file times), never a link.
        if (suffix.match(rest).hasMatch() && !entry.isSymLink()
            && entry.lastModified().toMSecsSinceEpoch() >= noted.startedMs - 2000 && holdsPartOf(entry, noted))
            found.append(entry.absoluteFilePath());
    }
    return found;
}

// A write in place as its note keeps it: the file, its former bytes and its new ones.
struct InPlaceWrite
{
    QString path;
    QByteArray former;
    QByteArray bytes;
};

QByteArray inPlaceHead(const QString &path, qsizetype formerSize, qsizetype size)
{
    return InPlaceHeader + QFileInfo(path).absoluteFilePath().toUtf8().toPercentEncoding() + '\n'
           + QByteArray::number(formerSize) + '\n' + QByteArray::number(size) + '\n';
}

// None for a note cut short while it was kept: the file was not touched yet.
std::optional<InPlaceWrite> readInPlaceNote(const QByteArray &note)
{
    if (!note.startsWith(InPlaceHeader))
        return std::nullopt;
    const QList<QByteArray> lines = note.mid(InPlaceHeader.size()).split('\n');
    if (lines.size() < 4)
        return std::nullopt;
    bool isFormerSize = false;
    bool isSize = false;
    const qsizetype formerSize = lines.at(1).toLongLong(&isFormerSize);
    const qsizetype size = lines.at(2).toLongLong(&isSize);
    InPlaceWrite write{QString::fromUtf8(QByteArray::fromPercentEncoding(lines.at(0))), {}, {}};
    const QByteArray head = inPlaceHead(write.path, formerSize, size);
    if (!isFormerSize || !isSize || formerSize < 0 || size < 0 || write.path.isEmpty()
        || note.size() != head.size() + formerSize + size)
        return std::nullopt;
    write.former = note.mid(head.size(), formerSize);
    write.bytes = note.mid(head.size() + formerSize);
    return write;
}

// True when current is what a write of bytes over former from the start leaves when
// cut short: bytes up to a point, former's after it (or none, once past its end),
// and not former whole (the write had not begun).
bool isCutShort(const QByteArray &current, const QByteArray &former, const QByteArray &bytes)
{
    qsizetype common = 0;
    const qsizetype most = qMin(current.size(), bytes.size());
    while (common < most && current.at(common) == bytes.at(common))
        ++common;
    return current != former && current.mid(common) == former.mid(common);
}

void finishInPlaceWrite(const QFileInfo &noteInfo)
{
    QFile note(noteInfo.absoluteFilePath());
    if (!note.open(QIODevice::ReadOnly))
        return;
    const std::optional<InPlaceWrite> write = readInPlaceNote(note.readAll());
    note.close();
    if (write) {
        QFile file(write->path);
        if (QFileInfo(write->path).isFile() && file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
            const QByteArray current = file.readAll();
            // Kept for the next start when the write cannot be finished now.
            if (isCutShort(current, write->former, write->bytes) && !InPlaceNote::put(file, write->bytes))
                return;
        }
    }
    note.remove();
}

} // namespace

WriteNote::~WriteNote()
{
    if (m_note.isOpen()) {
        m_note.close();
        m_note.remove();
    }
}

void WriteNote::add(const QString &path, const QByteArray &bytes)
{
    if (g_folder.isEmpty())
        return;
    if (!m_note.isOpen()) {
        m_note.setFileName(QDir(g_folder).filePath(newNoteName(NotePrefix)));
        if (!m_note.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
    }
    // Flushed at once: the note must be on file before the temporary file is made.
    m_note.write(QFileInfo(path).absoluteFilePath().toUtf8() + '\n'
                 + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n' + QByteArray::number(bytes.size())
                 + '\n' + bytes.left(NotedHead).toHex() + '\n');
    m_note.flush();
}

void WriteNote::setFolder(const QString &folder)
{
    g_folder = folder;
}

void WriteNote::removeLeftovers()
{
    if (g_folder.isEmpty())
        return;
    for (const QFileInfo &noteInfo : notesOfEndedPrograms(NotePrefix)) {
        QFile note(noteInfo.absoluteFilePath());
        if (!note.open(QIODevice::ReadOnly))
            continue;
        const QList<NotedWrite> writes = readNote(note.readAll());
        note.close();
        for (const NotedWrite &noted : writes) {
            for (const QString &leftover : leftoversOf(noted))
                QFile::remove(leftover);
        }
        note.remove();
    }
    for (const QFileInfo &noteInfo : notesOfEndedPrograms(InPlacePrefix))
        finishInPlaceWrite(noteInfo);
}

InPlaceNote::InPlaceNote(const QString &path, const QByteArray &former, const QByteArray &bytes)
{
    if (g_folder.isEmpty())
        return;
    QFile note(QDir(g_folder).filePath(newNoteName(InPlacePrefix)));
    const QByteArray head = inPlaceHead(path, former.size(), bytes.size());
    const bool kept = note.open(QIODevice::WriteOnly | QIODevice::Truncate) && note.write(head) == head.size()
                      && note.write(former) == former.size() && note.write(bytes) == bytes.size() && note.flush()
                      && ::fsync(note.handle()) == 0 && syncFolder(g_folder);
    if (!kept) {
        const QString cause = note.error() != QFileDevice::NoError ? note.errorString() : qt_error_string(errno);
        note.close();
        note.remove();
        throw FileWriteError(path, Messages::inPlaceCopyNotKept(cause));
    }
    m_note = note.fileName();
}

InPlaceNote::~InPlaceNote()
{
    if (!m_note.isEmpty())
        QFile::remove(m_note);
}

bool InPlaceNote::put(QFile &file, const QByteArray &bytes)
{
    return file.seek(0) && file.write(bytes) == bytes.size() && file.resize(bytes.size()) && file.flush()
           && ::fsync(file.handle()) == 0;
}

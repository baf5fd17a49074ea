#include "files/WriteNote.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

QString g_folder;

const QString NotePrefix = QStringLiteral(".tolvan_RTF-ecriture-");

constexpr int NotedHead = 64;

// Several notes of one program may stand at once (a run's writes and a save).
QString newNoteName()
{
    static QAtomicInt sequence;
    return NotePrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
           + QString::number(sequence.fetchAndAddRelaxed(1) + 1);
}

// The program that made a note: its number, before the note's own sequence.
qint64 writerOf(const QString &noteName, bool *isNumber)
{
    const QString rest = noteName.mid(NotePrefix.size());
    return rest.left(rest.indexOf(QLatin1Char('-'))).toLongLong(isNumber);
}

bool processIsAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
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
        m_note.setFileName(QDir(g_folder).filePath(newNoteName()));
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
    const QFileInfoList notes =
        QDir(g_folder).entryInfoList({NotePrefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &noteInfo : notes) {
        bool isNumber = false;
        const qint64 pid = writerOf(noteInfo.fileName(), &isNumber);
        // A note of a program still running belongs to a write still going on.
        if (!isNumber || processIsAlive(pid))
            continue;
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
}

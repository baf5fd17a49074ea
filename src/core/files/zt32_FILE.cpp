#include "files/zt32_FILE.h"

#include "errors/AppError.h"
#include "files/FileMask.h"
#include "files/zt32_DIR.h"
#include "messages/Messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <unistd.h>

bool FILE_Recycle(const QString &path, QString *errorText)
{
    QFile file(path);
    if (file.moveToTrash())
        return true;
    *errorText = file.errorString();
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
    if (!out.flush() || out.size() != in.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

CopyResult FILE_CopyMask(const QString &mask, const QString &source, const QString &target)
{
    CopyResult result;
    const QString from = withTrailingDelimiter(source);
    const QString to = withTrailingDelimiter(target);
    const QFileInfoList entries = QDir(from).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!maskMatches(mask, entry.fileName()))
            continue;
        if (copyOver(from + entry.fileName(), to + entry.fileName()))
            ++result.copied;
        else
            result.failed.append(entry.fileName());
    }
    return result;
}

namespace {

QString g_journalFolder;

const QString JournalPrefix = QStringLiteral(".tolvan_RTF-ecriture-");

constexpr int NotedHead = 64;

// The note of one write in progress: the document's path, when the write began, and
// the size and first bytes of what is written, which its temporary file must show.
class PendingWrite
{
public:
    PendingWrite(const QString &path, const QByteArray &bytes)
    {
        if (g_journalFolder.isEmpty())
            return;
        m_note.setFileName(
            QDir(g_journalFolder).filePath(JournalPrefix + QString::number(QCoreApplication::applicationPid())));
        if (!m_note.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return; // no note: the write goes on, a leftover would only stay unknown
        m_note.write(QFileInfo(path).absoluteFilePath().toUtf8() + '\n'
                     + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + '\n' + QByteArray::number(bytes.size())
                     + '\n' + bytes.left(NotedHead).toHex() + '\n');
        m_note.close();
        m_noted = true;
    }
    ~PendingWrite()
    {
        if (m_noted)
            m_note.remove();
    }
    PendingWrite(const PendingWrite &) = delete;
    PendingWrite &operator=(const PendingWrite &) = delete;

private:
    QFile m_note;
    bool m_noted = false;
};

bool processIsAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

struct WriteNote
{
    QString path;
    qint64 startedMs = 0;
    qint64 size = 0;
    QByteArray head;
};

// True when file may be a part of the noted write: no larger, and starting with its bytes.
bool holdsPartOf(const QFileInfo &file, const WriteNote &note)
{
    if (file.size() > note.size)
        return false;
    QFile in(file.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = in.read(NotedHead);
    return note.head.startsWith(head);
}

// The temporary files of the noted save: "<name>.XXXXXX" beside the document.
QStringList leftoversOf(const WriteNote &note)
{
    const QString &path = note.path;
    const qint64 startedMs = note.startedMs;
    const QFileInfo document(path);
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    QStringList found;
    const QFileInfoList entries = document.dir().entryInfoList({document.fileName() + QStringLiteral(".*")},
                                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const QString rest = entry.fileName().mid(document.fileName().size());
        // Made after the note (with a margin for coarse file times), never a link.
        if (suffix.match(rest).hasMatch() && !entry.isSymLink()
            && entry.lastModified().toMSecsSinceEpoch() >= startedMs - 2000 && holdsPartOf(entry, note))
            found.append(entry.absoluteFilePath());
    }
    return found;
}

enum class InPlace { NotPossible, Written, Failed };

// Writes bytes over the file itself, keeping its former bytes until the new ones
// are read back; on any failure the former bytes are put back.
InPlace writeInPlace(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QFile file(path);
    // Unbuffered: a failed write must not linger in a buffer that the next seek flushes.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return InPlace::NotPossible;
    const QByteArray former = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return InPlace::NotPossible;
    auto put = [&file](const QByteArray &content) {
        return file.seek(0) && file.write(content) == content.size() && file.resize(content.size()) && file.flush()
               && ::fsync(file.handle()) == 0;
    };
    if (put(bytes) && file.seek(0) && file.readAll() == bytes)
        return InPlace::Written;
    *errorText = file.error() != QFileDevice::NoError ? file.errorString() : Messages::FileNotWrittenWhole;
    file.unsetError();
    if (!put(former))
        *errorText += Messages::FormerContentNotRestored;
    return InPlace::Failed;
}

} // namespace

void FILE_SetWriteJournal(const QString &folder)
{
    g_journalFolder = folder;
}

void FILE_RemoveInterruptedWrites()
{
    if (g_journalFolder.isEmpty())
        return;
    const QFileInfoList notes =
        QDir(g_journalFolder).entryInfoList({JournalPrefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &noteInfo : notes) {
        bool isNumber = false;
        const qint64 pid = noteInfo.fileName().mid(JournalPrefix.size()).toLongLong(&isNumber);
        // A note of a program still running belongs to a write still going on.
        if (!isNumber || processIsAlive(pid))
            continue;
        QFile note(noteInfo.absoluteFilePath());
        if (!note.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = note.readAll().split('\n');
        note.close();
        WriteNote noted;
        bool isTime = false;
        bool isSize = false;
        noted.path = QString::fromUtf8(lines.value(0));
        noted.startedMs = lines.value(1).toLongLong(&isTime);
        noted.size = lines.value(2).toLongLong(&isSize);
        noted.head = QByteArray::fromHex(lines.value(3));
        if (isTime && isSize && !noted.path.isEmpty()) {
            for (const QString &leftover : leftoversOf(noted))
                QFile::remove(leftover);
        }
        note.remove();
    }
}

bool saveBytesAtomically(const QString &path, const QByteArray &bytes, QString *errorText)
{
    if (path.isEmpty()) {
        *errorText = Messages::NoFileSelected;
        return false;
    }
    const PendingWrite pending(path, bytes);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *errorText = file.errorString();
        // A folder where no new file can be made may still hold a writable document.
        return writeInPlace(path, bytes, errorText) == InPlace::Written;
    }
    // commit() can report success after a write that stopped part-way (file
    // size limit, full disk): flush and compare the size first.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        *errorText = file.error() != QFileDevice::NoError ? file.errorString() : Messages::FileNotWrittenWhole;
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
        throw AppError(Messages::fileNotSaved(QDir::toNativeSeparators(path), cause));
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        throw AppError(Messages::fileNotRead(QDir::toNativeSeparators(path), file.errorString()));
    return bytes;
}

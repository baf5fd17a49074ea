#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// The note of writes in progress, kept in a small file of the program folder, so
// that the temporary files of writes cut short (the program killed) are known at
// the next start. One note may name several documents: a run notes the documents
// it replaces together once, not once each.
class WriteNote
{
public:
    WriteNote() = default;
    // The note goes with the object: its writes are finished, or their temporary
    // files were removed.
    ~WriteNote();
    WriteNote(const WriteNote &) = delete;
    WriteNote &operator=(const WriteNote &) = delete;

    // Notes that path is about to be replaced by bytes through a temporary file
    // "<path>.XXXXXX" beside it. Without a note folder, or when the note cannot be
    // written, nothing is noted: the write goes on, a leftover would only stay unknown.
    void add(const QString &path, const QByteArray &bytes);

    // Where notes are kept (the program folder); empty: nothing is noted.
    static void setFolder(const QString &folder);
    // Removes the temporary files that the writes of a program since ended left
    // behind, as its notes name them: "<document>.XXXXXX" beside the document, made
    // after the note, no larger than what was written and starting with its bytes.
    // Files that no note names are never touched. Then finishes the writes in place
    // those programs left cut short (InPlaceNote).
    static void removeLeftovers();

private:
    QFile m_note;
};

// A write over a file's own bytes (a folder where no new file can be made, a file of
// several names), which a kill would leave as the new bytes over the old tail. Its
// former and new bytes are kept first in a note of their own, synced; the next start
// finishes a write found cut short (the file holding the new bytes up to a point and
// the former ones after it), and leaves a file that holds anything else (its former
// bytes whole, another program's) as it is.
class InPlaceNote
{
public:
    // Keeps the note; throws FileWriteError when it cannot be kept. Without a note
    // folder, nothing is noted and nothing is thrown.
    InPlaceNote(const QString &path, const QByteArray &former, const QByteArray &bytes);
    // The write is done, or the former bytes are back: the note goes.
    ~InPlaceNote();
    InPlaceNote(const InPlaceNote &) = delete;
    InPlaceNote &operator=(const InPlaceNote &) = delete;

    // The write could not be finished nor undone: the note stays for the next start.
    void keepForNextStart() { m_note.clear(); }

    // Puts bytes over an open file from its start, cuts what stands after them and
    // syncs; false when any of it failed.
    static bool put(QFile &file, const QByteArray &bytes);

private:
    QString m_note;
};

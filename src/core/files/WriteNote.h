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
    // Files that no note names are never touched.
    static void removeLeftovers();

private:
    QFile m_note;
};

#pragma once
#include "files/AtomicWrite.h"

#include <QWidget>
#include <functional>
#include <memory>

class QAbstractScrollArea;
class QPlainTextEdit;
class QTextCursor;
class QTextDocument;
class StoryTextEdit;

// A rich-edit view: formatted text (RTF) or, in plain-text mode, the file's bytes as
// Windows-1252 text. Offsets, find and selection count a paragraph break as one
// character; the whole text (text()) has CR LF line breaks.
class TJvRichEdit : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { RichText, PlainText };

    TJvRichEdit(Mode mode, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    QTextDocument *document() const;
    QAbstractScrollArea *editor() const;

    // Replaces the whole content from a file, which becomes the view's own file; the
    // caret goes to the start. Throws AppError.
    void loadFromFile(const QString &path);
    // How a view's content reaches its file: whole or not at all; throws AppError.
    using FileWrite = std::function<void(const QString &path, const QByteArray &bytes)>;
    // Writes the whole content to the view's own file through write. Throws AppError.
    void save(const FileWrite &write = writeFileAtomically);
    // Shows text as the content of path, whose bytes on disk are bytes (a run that
    // worked on the file without the view).
    void showFileText(const QString &path, const QString &text, const QByteArray &bytes);
    // Formatted view: shows doc, made from path's bytes without the view (a run), as
    // the view's content and own file, edited since the file was read when doc was.
    // The caret goes to the start.
    void showDocument(const QString &path, std::unique_ptr<QTextDocument> doc, const QByteArray &bytes);
    // The view's own file now holds bytes, the content as it stands: written without
    // the view (a run).
    void takeWrittenBytes(const QByteArray &bytes);

    // The file the content was loaded from and is written to; empty before any load.
    QString fileName() const { return m_file; }
    // Whether the file on disk still holds the bytes the view last loaded or wrote.
    enum class DiskState { Same, Changed, Missing, Unknown };
    DiskState diskState() const;
    // True when the content was edited since the view last loaded or wrote its file.
    bool isModified() const;

    QString text() const;
    void setText(const QString &text);

    int selStart() const;
    int selLength() const;
    void setSelStart(int start);
    void setSelLength(int length);
    QString selText() const;
    void SetFocus();

    // Where the next search in this view starts: behind the last occurrence found,
    // or where a search command puts it back.
    int searchPosition() const { return m_searchPosition; }
    void setSearchPosition(int position) { m_searchPosition = position; }

signals:
    // A file was loaded into the view.
    void loaded(const QString &path);

private:
    QTextCursor cursor() const;
    void setCursor(const QTextCursor &cursor);

    void takeFile(const QString &path, const QByteArray &bytes);

    Mode m_mode;
    QString m_file;
    QByteArray m_fileDigest;
    int m_searchPosition = 0;
    StoryTextEdit *m_rich = nullptr;
    QPlainTextEdit *m_plain = nullptr;
};

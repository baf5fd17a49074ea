/*
 * Wraps one of two editors, formatted or plain, behind a single interface for loading, saving and
 * selecting. Each way of taking or writing a file ends in takeFile, which records the path and a
 * digest of the bytes and marks the document unmodified. The disk check later compares the file
 * with that digest. Because takeFile clears the modified flag, it has to run after the content is
 * in place.
 */
#include "widgets/TJvRichEdit.h"

#include "errors/AppError.h"
#include "files/CodeViewText.h"
#include "files/DocumentFile.h"
#include "files/FormattedDocument.h"
#include "messages/Messages.h"
#include "replace/RichTextFind.h"
#include "rtf/RichTextFile.h"
#include "widgets/StoryTextEdit.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
// A digest is kept in place of the bytes: 20 bytes stand for a file of any size.
QByteArray digestOf(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// The code view's text put in by slices: the whole file decoded at once would stand
// beside the document's own copy, three times the file's size for a moment.
void setCodeText(QTextDocument &doc, const QByteArray &bytes)
{
    // With undo off, the inserted slices are not recorded as steps, so undo cannot take the loaded
    // text away again; the former setting is put back at the end.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor cursor(&doc);
    // One edit block makes the document report the slices as a single change, not one by one.
    cursor.beginEditBlock();
    takeCodeViewText(bytes, [&cursor](const QString &slice) { cursor.insertText(slice); });
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(undo);
}
} // namespace

TJvRichEdit::TJvRichEdit(Mode mode, QWidget *parent) : QWidget(parent), m_mode(mode)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Just one of the two editor pointers is set here and the other stays null; the other methods
    // choose their branch by that.
    if (mode == Mode::RichText) {
        m_rich = new StoryTextEdit(this);
        m_rich->setAcceptRichText(true);
        layout->addWidget(m_rich);
    } else {
        m_plain = new QPlainTextEdit(this);
        m_plain->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_plain->setTabChangesFocus(false);
        layout->addWidget(m_plain);
    }
    editor()->setObjectName(objectName() + QStringLiteral("Editor"));
    setFocusProxy(editor());
}

QTextDocument *TJvRichEdit::document() const
{
    return m_rich ? m_rich->document() : m_plain->document();
}

QAbstractScrollArea *TJvRichEdit::editor() const
{
    if (m_rich)
        return m_rich;
    return m_plain;
}

void TJvRichEdit::loadFromFile(const QString &path)
{
    // Read before the view is touched, so a failed read leaves the old content and file in place.
    const QByteArray bytes = readDocument(path);
    try {
        if (m_rich) {
            showDocument(path, formattedDocument(bytes, path, m_rich->document()->defaultFont()), bytes);
            return;
        }
        setCodeText(*m_plain->document(), bytes);
    } catch (const std::bad_alloc &) {
        throw AppError(Messages::fileTooLargeForMemory(QDir::toNativeSeparators(path)));
    }
    setCursor(QTextCursor(document()));
    takeFile(path, bytes);
    emit loaded(path);
}

void TJvRichEdit::save(const FileWrite &write)
{
    const QByteArray bytes = m_plain ? codeViewBytes(text(), m_file) : formattedBytes(*document(), m_file);
    // If the write throws, takeFile is not reached: the content still counts as edited and the
    // digest still describes the former bytes.
    write(m_file, bytes);
    takeFile(m_file, bytes);
}

void TJvRichEdit::showFileText(const QString &path, const QString &text, const QByteArray &bytes)
{
    // setText marks the content as edited; takeFile below clears that, since the text is what the
    // file holds.
    setText(text);
    setSelStart(0);
    takeFile(path, bytes);
}

void TJvRichEdit::showDocument(const QString &path, std::unique_ptr<QTextDocument> doc, const QByteArray &bytes)
{
    Q_ASSERT(m_rich);
    // Read now because takeFile clears the flag; it is put back after that call.
    const bool edited = doc->isModified();
    // The editor frees only the document it made itself; ours are freed here.
    QTextDocument *former = m_rich->document();
    // Asked before the switch, since the editor may free its own document during it and the
    // pointer would then dangle.
    const bool ours = former->parent() == m_rich;
    doc->setParent(m_rich);
    // No page size yet: the layout the editor makes for the document then waits for
    // the editor's width instead of first laying the document out without one.
    doc->setPageSize(QSizeF(0, 0));
    m_rich->showDocument(doc.release());
    // Deleted only once the editor has let go of it for the new document.
    if (ours)
        delete former;
    setCursor(QTextCursor(document()));
    takeFile(path, bytes);
    document()->setModified(edited);
    emit loaded(path);
}

void TJvRichEdit::takeWrittenBytes(const QByteArray &bytes)
{
    takeFile(m_file, bytes);
}

void TJvRichEdit::takeFile(const QString &path, const QByteArray &bytes)
{
    m_file = path;
    m_fileDigest = digestOf(bytes);
    document()->setModified(false);
}

TJvRichEdit::DiskState TJvRichEdit::diskState() const
{
    const QFileInfo info(m_file);
    // A link whose target is gone does not count as existing, yet something is still at the path:
    // it falls through to Unknown, not Missing.
    if (!info.exists() && !info.isSymLink())
        return DiskState::Missing;
    QFile file(m_file);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return DiskState::Unknown;
    const QByteArray bytes = file.readAll();
    // A read that broke off would give a different digest and pass for a change, so it is reported
    // as Unknown.
    if (file.error() != QFileDevice::NoError)
        return DiskState::Unknown;
    return digestOf(bytes) == m_fileDigest ? DiskState::Same : DiskState::Changed;
}

bool TJvRichEdit::isModified() const
{
    return document()->isModified();
}

QString TJvRichEdit::text() const
{
    return rtf::wholeText(*document());
}

// Replacing the text this way also clears the editor's undo history.
void TJvRichEdit::setText(const QString &text)
{
    if (m_plain)
        m_plain->setPlainText(text);
    else
        m_rich->setPlainText(text);
    // The content no longer is what the file holds, until it is written.
    document()->setModified(true);
}

QTextCursor TJvRichEdit::cursor() const
{
    return m_rich ? m_rich->textCursor() : m_plain->textCursor();
}

void TJvRichEdit::setCursor(const QTextCursor &cursor)
{
    if (m_rich) {
        m_rich->setTextCursor(cursor);
        m_rich->ensureCursorVisible();
    } else {
        m_plain->setTextCursor(cursor);
        m_plain->ensureCursorVisible();
    }
}

int TJvRichEdit::selStart() const
{
    return cursor().selectionStart();
}

int TJvRichEdit::selLength() const
{
    const QTextCursor c = cursor();
    return c.selectionEnd() - c.selectionStart();
}

void TJvRichEdit::setSelStart(int start)
{
    QTextCursor c(document());
    // The character count includes the final paragraph separator: "abc" counts 4, so 3 is the last
    // valid position and a start of 9 ends up there.
    c.setPosition(qBound(0, start, document()->characterCount() - 1));
    setCursor(c);
}

// Keeps the start of the selection and moves its end, so set the start first: setSelStart
// collapses the selection.
void TJvRichEdit::setSelLength(int length)
{
    QTextCursor c = cursor();
    const int start = c.selectionStart();
    const int last = document()->characterCount() - 1;
    c.setPosition(start);
    // In "abc" with start 1, a length of 10 is cut to position 3 and selects two characters; a
    // negative length selects nothing.
    c.setPosition(qBound(start, start + length, last), QTextCursor::KeepAnchor);
    setCursor(c);
}

QString TJvRichEdit::selText() const
{
    return selectedTextCR(cursor());
}

void TJvRichEdit::SetFocus()
{
    editor()->setFocus(Qt::OtherFocusReason);
}

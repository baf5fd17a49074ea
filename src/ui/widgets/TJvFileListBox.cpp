#include "widgets/TJvFileListBox.h"

#include "errors/AppError.h"
#include "files/FileMask.h"
#include "messages/Messages.h"

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QTimer>

TJvFileListBox::TJvFileListBox(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, &TJvFileListBox::onCurrentRowChanged);
    connect(this, &QListWidget::itemClicked, this, &TJvFileListBox::onItemClicked);
    connect(this, &QListWidget::itemDoubleClicked, this, &TJvFileListBox::doubleClicked);
}

void TJvFileListBox::setFolder(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        throw AppError(Messages::folderMissing(folder));
    const QString taken = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    showListing(taken, listFolder(taken, m_mask));
}

void TJvFileListBox::setMask(const QString &mask)
{
    if (mask == m_mask)
        return;
    m_mask = mask;
    if (!m_folder.isEmpty())
        reRead();
}

void TJvFileListBox::reRead()
{
    try {
        showListing(m_folder, listFolder(m_folder, m_mask));
    } catch (const AppError &) {
        // The files listed may be gone with their folder: none is offered for a command.
        showListing(m_folder, {});
        throw;
    }
}

void TJvFileListBox::showListing(const QString &folder, const FolderListing &listing)
{
    m_silent = true;
    m_folder = folder;
    m_undecodableNames = listing.undecodableNames;
    clear();
    static const QFileIconProvider icons;
    const QDir dir(m_folder);
    for (const QString &name : listing.names)
        addItem(new QListWidgetItem(icons.icon(QFileInfo(dir.filePath(name))), name));
    setCurrentRow(-1);
    m_silent = false;
    emit changed();
}

void TJvFileListBox::setItemIndex(int index)
{
    m_silent = true;
    setCurrentRow(index >= 0 && index < count() ? index : -1);
    m_silent = false;
}

QString TJvFileListBox::fileName() const
{
    return currentRow() < 0 ? QString() : filePath(currentRow());
}

QString TJvFileListBox::filePath(int index) const
{
    const QListWidgetItem *entry = item(index);
    return entry ? QDir(m_folder).filePath(entry->text()) : QString();
}

QStringList TJvFileListBox::filePaths() const
{
    QStringList paths;
    for (int i = 0; i < count(); ++i)
        paths.append(filePath(i));
    return paths;
}

// An item view makes its first item current when it gets the focus without one (Tab,
// a return to the window). Here no item is current until the user picks one, so the
// focus alone never loads a file.
void TJvFileListBox::focusInEvent(QFocusEvent *event)
{
    const bool noneCurrent = currentRow() < 0;
    m_silent = true;
    QListWidget::focusInEvent(event);
    if (noneCurrent && currentRow() >= 0)
        setCurrentRow(-1);
    m_silent = false;
}

void TJvFileListBox::onCurrentRowChanged()
{
    if (m_silent)
        return;
    // The click that made this change follows at once: report the pair once.
    m_changeReported = true;
    QTimer::singleShot(0, this, [this] { m_changeReported = false; });
    emit changed();
}

void TJvFileListBox::onItemClicked()
{
    if (m_changeReported) {
        m_changeReported = false;
        return;
    }
    emit changed();
}

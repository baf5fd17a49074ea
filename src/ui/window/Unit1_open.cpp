// Opening a folder: the folder browser of the "Fichier" menu, the folders last opened,
// and a folder or file dropped on the window.
#include "window/Unit1.h"

#include "commandline/CommandLine.h"
#include "errors/AppError.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "window/RunGuard.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidgetItem>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace {

// The one local file or folder that a drag carries; empty for anything else.
QString droppedPath(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().constFirst().isLocalFile())
        return {};
    const QString path = data->urls().constFirst().toLocalFile();
    return QFileInfo(path).exists() ? path : QString();
}

// A path as a menu item shows it: "&" doubled, a long one shortened in its middle.
QString menuText(int number, const QString &folder)
{
    QString shown = QDir::toNativeSeparators(folder);
    const int longest = 60;
    if (shown.size() > longest)
        shown = shown.left(longest / 2 - 2) + QStringLiteral("\u2026") + shown.right(longest / 2 - 1);
    return QStringLiteral("&%1 %2").arg(number).arg(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
}

} // namespace

void TForm1::Ouvrirundossier1Click()
{
    JvDirectoryEdit1->browse();
}

void TForm1::rememberFolder()
{
    if (JvFileListBox1->folder().isEmpty())
        return;
    m_recentFolders.add(JvFileListBox1->folder());
    showRecentFolders();
}

void TForm1::showRecentFolders()
{
    const QList<QAction *> items = m_fileMenu->actions();
    const qsizetype first = items.indexOf(m_recentFoldersStart) + 1;
    for (qsizetype i = first; i < items.indexOf(m_recentFoldersEnd); ++i)
        delete items.at(i);
    const QStringList &folders = m_recentFolders.folders();
    for (int i = 0; i < folders.size(); ++i) {
        const QString folder = folders.at(i);
        auto *item = disabledDuringRuns(new QAction(menuText(i + 1, folder), m_fileMenu));
        item->setObjectName(QStringLiteral("RecentFolder%1").arg(i + 1));
        item->setToolTip(QDir::toNativeSeparators(folder));
        item->setStatusTip(QDir::toNativeSeparators(folder));
        connect(item, &QAction::triggered, this, [this, folder] {
            guarded([this, folder] {
                if (!QFileInfo(folder).isDir()) {
                    // A folder removed since, or on a drive not plugged in: it leaves the list.
                    m_recentFolders.remove(folder);
                    showRecentFolders();
                    throw AppError(Messages::folderMissing(QDir::toNativeSeparators(folder)));
                }
                JvDirectoryEdit1->setText(folder); // lists it, as the folder browser does
            });
        });
        m_fileMenu->insertAction(m_recentFoldersEnd, item);
    }
    m_recentFoldersEnd->setVisible(!folders.isEmpty());
}

bool TForm1::viewsMayShow(const QString &name)
{
    TJvRichEdit *edited = Memo1->isModified() ? Memo1 : RTF->isModified() ? RTF : nullptr;
    return !edited
           || DLG_MessageBox(m_boxes,
                             Messages::discardEditsQuestion(QDir::toNativeSeparators(edited->fileName()), name),
                             MsgKind::Warning, MsgButton::Yes | MsgButton::No, MsgButton::No)
                  == MsgAnswer::Yes;
}

void TForm1::openPath(const QString &path)
{
    const StartTarget target = startTargetFor(path);
    const QString shown = target.fileName.isEmpty() ? QDir::toNativeSeparators(target.folder) : target.fileName;
    if (!viewsMayShow(shown))
        return;
    JvDirectoryEdit1->setText(target.folder); // lists the folder and keeps it among the recent ones
    if (JvFileListBox1->folder() != target.folder)
        return; // refused, and said why
    m_startFile = target.fileName;
    const int index = startItemIndex();
    if (JvFileListBox1->count() == 0)
        return;
    JvFileListBox1->setItemIndex(index);
    JvFileListBox1Change();
}

bool TForm1::handleDrop(QWidget *target, QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    const QString path = droppedPath(drop->mimeData());
    if (path.isEmpty() || target->window() != this || runInProgress())
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop) {
        activateWindow();
        guarded([this, path] { openPath(path); });
    }
    return true;
}

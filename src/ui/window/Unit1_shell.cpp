// Start, title, close, key preview and the small commands of the window.
#include "window/Unit1.h"

#include "commandline/CommandLine.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "platform/PlatformServices.h"
#include "platform/WindowFit.h"
#include "settings/DataLocations.h"
#include "widgets/PanelSplitter.h"
#include "widgets/TJvCaptionPanel.h"
#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"

#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QTabWidget>
#include <utility>

void TForm1::FormCreate()
{
    m_stopRequested = false;
    m_caption = windowTitle();
    // Every load of the formatted view (user's pick, runs, delete) shows the file in the title.
    connect(RTF, &TJvRichEdit::loaded, this, &TForm1::showOpenFileInTitle);
    guarded([this] { INI_GETExecute(); });
}

void TForm1::showOpenFileInTitle(const QString &path)
{
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral(" - ") + m_caption);
}

void TForm1::openAtStart(const QString &path)
{
    const StartTarget target = startTargetFor(path);
    JvDirectoryEdit1->setText(target.folder); // its change handler lists the folder
    m_startFile = target.fileName;
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        guarded([this] { FormShow(); });
    }
}

void TForm1::FormShow()
{
    PageControl1->setCurrentIndex(0);
    const int start = startItemIndex();
    if (JvFileListBox1->count() > 0) {
        JvFileListBox1->setItemIndex(start);
        JvFileListBox1Change();
    }
}

// The item of the file named on the command line, or the first one.
int TForm1::startItemIndex()
{
    const QString name = std::exchange(m_startFile, QString());
    if (name.isEmpty())
        return 0;
    for (int i = 0; i < JvFileListBox1->count(); ++i) {
        if (JvFileListBox1->item(i)->text() == name)
            return i;
    }
    DLG_Warning(m_boxes, Messages::startFileNotListed(name, Edit_MAsk->text()));
    return 0;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (runInProgress()) {
        event->ignore();
        return;
    }
    // Every close tries the save; while it fails the window stays open, and "Quitter"
    // is the way out that writes nothing.
    const std::optional<QString> message = errorMessageOf([this] {
        commitGridEdits();
        ValueListEditor1->dropUntypedLine();
        ValueListEditor2->dropUntypedLine();
        INI_SAVEExecute();
    });
    if (!message) {
        event->accept();
        return;
    }
    event->ignore();
    reportError(Messages::windowStaysOpen(*message));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // A folder or file dragged over any control of the window is the window's, not
    // a text to insert into the control under the mouse.
    const QEvent::Type type = event->type();
    // Every window and dialog of the program on its screen's work area, whatever the
    // position stored, the designed size and the scale factor.
    if (type == QEvent::Show && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        const Qt::WindowType kind = window->windowType();
        if (window->isWindow() && (kind == Qt::Window || kind == Qt::Dialog))
            fitToWorkArea(*window);
    }
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) && watched->isWidgetType()
        && handleDrop(static_cast<QWidget *>(watched), event))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The boxes a run shows take the keys while they are open: Esc there stops the run too.
        const bool inRunBox = widget && runInProgress() && widget->window()->isModal();
        if (widget && (widget->window() == this || inRunBox)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (!key->text().isEmpty())
                FormKeyPress(key->text().front());
            else if (key->key() == Qt::Key_Escape)
                FormKeyPress(QChar(27));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::FormKeyPress(QChar key)
{
    if (key.unicode() == 27)
        m_stopRequested = true;
}

void TForm1::processPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void TForm1::Quitter1Click()
{
    m_platform.terminate();
}

int TForm1::INI_ShellOpen(const QString &target)
{
    return m_platform.openWithDesktop(target) ? 0 : 1;
}

// The user guide and the revisions, in French, shipped with the program.
void TForm1::Enligne1Click()
{
    INI_ShellOpen(programDocumentPath(QStringLiteral("aide/index.html")));
}

void TForm1::Rvisions1Click()
{
    INI_ShellOpen(programDocumentPath(QStringLiteral("aide/revisions.html")));
}

void TForm1::Gestiondeslistes1Click()
{
    DLG_Info(m_boxes, Messages::ListsHelp);
}

void TForm1::Font_SizeExecute()
{
    if (PageControl1->currentIndex() != 1)
        PageControl1->setCurrentIndex(1);
    QWidget *view = Memo1->editor();
    const std::optional<QFont> chosen = m_platform.chooseFont(this, view->font(), 18);
    if (!chosen)
        return;
    QFont font = view->font();
    font.setPointSize(qMin(chosen->pointSize(), 18));
    font.setFamily(chosen->family());
    view->setFont(font);
}

void TForm1::Raffraichir1Click()
{
    if (!JvFileListBox1->folder().isEmpty())
        JvFileListBox1->reRead();
}

static PanelSplitter *splitterOf(TJvCaptionPanel *panel)
{
    return qobject_cast<PanelSplitter *>(panel->parentWidget());
}

int TForm1::panelHeight(TJvCaptionPanel *panel) const
{
    return splitterOf(panel)->firstPaneHeight();
}

void TForm1::setPanelHeight(TJvCaptionPanel *panel, int height)
{
    splitterOf(panel)->setFirstPaneHeight(height);
}

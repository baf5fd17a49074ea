#pragma once
#include "errors/ErrorMessage.h"
#include "journal/Journal.h"
#include "lists/ListFile.h"
#include "report/RunReport.h"
#include "settings/RecentFolders.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;
class MessageBoxService;
class PreviewDialog;
class HistoryDialog;
struct RunToUndo;
struct ListKind;
struct PreviewTarget;
class PlatformServices;
class TJvCaptionPanel;
class TJvDirectoryEdit;
class TJvFileListBox;
class TJvRichEdit;
class TValueListEditor;
class RunGuard;
class RecordedCommand;
struct SettingsStep;
struct AllFilesCommand;

// The main window. Construction lives in Unit1.cpp; the handlers live in files by area:
// Unit1_shell.cpp (start, close, menus, font), Unit1_files.cpp (folder, list, views, delete, save),
// Unit1_lists.cpp (purges and list editing), Unit1_settings.cpp (settings load and save),
// Unit1_code.cpp (replacement in the RTF code), Unit1_text.cpp (replacement in the formatted text),
// Unit1_search.cpp (search), Unit1_preview.cpp (preview of an all-files run), Unit1_open.cpp
// (the folder browser of the menu, the recent folders, a folder or file dropped on the window).
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    TForm1(MessageBoxService &boxes, PlatformServices &platform, QWidget *parent = nullptr);
    ~TForm1() override;

    MessageBoxService &boxes() const { return m_boxes; }

    // Components, under the names the handlers use.
    TJvCaptionPanel *JvCaptionPanel1 = nullptr;
    QWidget *Panel1 = nullptr;
    TJvDirectoryEdit *JvDirectoryEdit1 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *Edit_MAsk = nullptr;
    TJvFileListBox *JvFileListBox1 = nullptr;
    QLabel *FileCount = nullptr; // the number of files listed, beside the list
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    TJvCaptionPanel *panel_RTF = nullptr;
    TValueListEditor *ValueListEditor1 = nullptr;
    QProgressBar *Gauge1 = nullptr;
    QPushButton *btn_rtf_1 = nullptr;
    QPushButton *btn_rtf_Tous = nullptr;
    QPushButton *btn_rtf_Apercu = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Edit_RTF_search = nullptr;
    QPushButton *BTN_RTF_SEARCH = nullptr;
    QLabel *Label2 = nullptr;
    TJvRichEdit *RTF = nullptr;
    QWidget *TabSheet2 = nullptr;
    TJvCaptionPanel *PANEL_CODE = nullptr;
    TValueListEditor *ValueListEditor2 = nullptr;
    QProgressBar *Gauge2 = nullptr;
    QPushButton *btn_Remplace_Code1 = nullptr;
    QPushButton *BTN_Remplace_CodeTOUS = nullptr;
    QPushButton *btn_Code_Apercu = nullptr;
    QLabel *Label13 = nullptr;
    QLineEdit *Edit_CODE_search = nullptr;
    QPushButton *BTN_CODE_SEARCH = nullptr;
    QLabel *Label3 = nullptr;
    TJvRichEdit *Memo1 = nullptr;

    // Menus and their items.
    QMenu *PopupMenu1 = nullptr;
    QMenu *Popup_CODE = nullptr;
    QMenu *Popup_RTF = nullptr;
    QAction *Ouvrirundossier1 = nullptr;
    QAction *Quitter1 = nullptr;
    QAction *Ciperlecaractregnriquedanselmpresepapier1 = nullptr;
    QAction *PurgerlalistedesexpressionsRTF1 = nullptr;
    QAction *PurgerlalsitedesExpressionsCODE1 = nullptr;
    QAction *Aperudesremplacements1 = nullptr;
    QAction *mnu_FONT = nullptr;
    QAction *chk_ShowCode = nullptr;
    QAction *INISAVE1 = nullptr;
    QAction *Enligne1 = nullptr;
    QAction *Rvisions1 = nullptr;
    QAction *Gestiondeslistes1 = nullptr;
    QAction *Raffraichir1 = nullptr;
    QAction *Supprimercefichier1 = nullptr;
    QAction *Enregistrerlesmodifications1 = nullptr;
    QAction *Enregistrerlaconfiguration1 = nullptr;
    QAction *Ouvrirledossierdetravail1 = nullptr;
    QAction *Collerdanslaliste1 = nullptr;
    QAction *CollerdanslaZoneremplacer1 = nullptr;
    QAction *ailledelapoliceduCODE1 = nullptr;
    QAction *Collerlexpressiondansallistedesmotsremplacer1 = nullptr;
    QAction *Collerlexpressiondanslalistedesmotsderemplacement1 = nullptr;
    QAction *UndoLastRun = nullptr;
    QAction *LastRunReport = nullptr;
    QAction *RunHistory = nullptr;

    // Commands of the command list.
    QAction *INI_GET = nullptr;
    QAction *INI_SAVE = nullptr;
    QAction *EditionEditPaste1 = nullptr;
    QAction *EditionEditCut1 = nullptr;
    QAction *EditionEditCopy1 = nullptr;
    QAction *EditionEditUndo1 = nullptr;
    QAction *RTF_SAVE = nullptr;
    QAction *Font_Size = nullptr;

    // Opens the folder of a path given on the command line; for a file, the window
    // selects and loads that file when it is shown. Call before show(). Throws
    // AppError for a path that leads to no folder and no file.
    void openAtStart(const QString &path);

    // Opens a folder, or the folder of a file and that file, as the command line does,
    // in the shown window (a folder or file dropped on it, a recent folder): the
    // file, or the first of the folder, is loaded into both views, after a question
    // when they hold edits. Throws AppError for a path that leads nowhere.
    void openPath(const QString &path);
    // "Ouvrir un dossier...": the folder browser.
    void Ouvrirundossier1Click();
    // The folders last opened, the latest first, listed in the "Fichier" menu.
    const RecentFolders &recentFolders() const { return m_recentFolders; }

    // Window events.
    void FormCreate();
    void FormShow();
    void FormKeyPress(QChar key);

    // Shell commands.
    void Quitter1Click();
    void Enligne1Click();
    void Rvisions1Click();
    void Gestiondeslistes1Click();
    void Font_SizeExecute();
    void Raffraichir1Click();
    int INI_ShellOpen(const QString &target);

    // Folder, file list and views.
    void JvDirectoryEdit1Change();
    void Edit_MAskChange();
    void JvFileListBox1Change();
    void JvFileListBox1DblClick();
    void Ouvrirledossierdetravail1Click();
    void Supprimercefichier1Click();
    void RTF_SAVEExecute();
    // Copies the folder's matching files into "SAUVE". A backup folder that cannot be
    // made, or copies that failed, are said in one question: false unless the user
    // then chooses to go on without them.
    bool MakeBackup();
    QString selectedFile() const;
    // A command on a view works on the view's own file. When the list highlights another
    // file and the view holds no edit, both views are loaded from the highlighted file
    // first; otherwise the user is told which file the command works on. False: cancelled.
    bool viewFileForCommand(TJvRichEdit &view);
    // Writes a view to its own file through the command's journal. A file whose bytes
    // changed on disk since the view read it is overwritten only on the user's yes.
    // False: nothing was written.
    bool writeView(TJvRichEdit &view, RecordedCommand &command);

    // Undo journal, report of the last run and history of the runs (Unit1_journal.cpp).
    void UndoLastRunClick();
    void LastRunReportClick();
    void RunHistoryClick();
    HistoryDialog *historyDialog() const;
    // The journal the commands that write documents keep their former bytes in.
    const Journal &journal() const { return m_journal; }
    void setJournal(const Journal &journal) { m_journal = journal; }
    // The report of the last command of this window that wrote documents; none before the first.
    const std::optional<RunReport> &lastReport() const { return m_lastReport; }

    // Lists.
    void PurgerlalistedesexpressionsRTF1Click();
    void PurgerlalsitedesExpressionsCODE1Click();
    // Empties the list of kind's tab on the user's yes.
    void purgeList(const ListKind &kind);
    void ValueListEditor1Click();
    void ValueListEditor2Click();
    void Collerdanslaliste1Click();
    void CollerdanslaZoneremplacer1Click();
    void Collerlexpressiondansallistedesmotsremplacer1Click();
    void Collerlexpressiondanslalistedesmotsderemplacement1Click();
    void Ciperlecaractregnriquedanselmpresepapier1Click();
    QString ToListText(const QString &text) const;

    // Settings.
    void INI_GETExecute();
    void INI_SAVEExecute();

    // Replacement and search.
    void btn_Remplace_Code1Click();
    void BTN_Remplace_CodeTOUSClick();
    void btn_rtf_1Click();
    void btn_rtf_TousClick();
    void BTN_RTF_SEARCHClick();
    void BTN_CODE_SEARCHClick();
    void Edit_RTF_searchKeyPress(QChar key);
    void Edit_CODE_searchKeyPress(QChar key);

    // Preview of an all-files run (Unit1_preview.cpp): the list of the current tab, or
    // of the button's tab, over every file of the list; nothing is written.
    void Aperudesremplacements1Click();
    void btn_rtf_ApercuClick();
    void btn_Code_ApercuClick();
    void showPreview(const ListKind &kind);
    // Opens the occurrence's file in both views, as a click in the file list does
    // (after a question when a view holds edits), and selects the occurrence.
    void openPreviewOccurrence(const PreviewTarget &target);
    PreviewDialog *previewDialog() const;

    // True while an all-files run processes window messages: commands that would
    // interfere with it are refused until it ends.
    bool runInProgress() const { return m_runDepth > 0; }
    // The stop flag of the all-files runs: Esc sets it anywhere in the window
    // (FormKeyPress); a run clears it when it starts and tests it after each file.
    bool StopRequested() const { return m_stopRequested; }

    // Heights of the two list panels, which the user can drag.
    int panelHeight(TJvCaptionPanel *panel) const;
    void setPanelHeight(TJvCaptionPanel *panel, int height);

    // Runs a handler; an error it does not catch goes to the default error report.
    template <typename Handler> void guarded(Handler &&handler);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class RunGuard;

    // A tab that applies a list: its kind, its grid, the view that shows what the list
    // applies to, and its list file's encoding and load outcome, for the next save.
    struct ListTab
    {
        const ListKind *kind = nullptr;
        QWidget *sheet = nullptr;
        TValueListEditor *grid = nullptr;
        TJvRichEdit *view = nullptr;
        ListFileState listFile;
    };
    // The tab of kind, or of a sheet of the page control (the first for another sheet).
    ListTab &tabOf(const ListKind &kind);
    ListTab &tabOf(const QWidget *sheet);

    void createComponents();
    QWidget *createFolderBand();
    QWidget *createTextTab();
    QWidget *createCodeTab();
    void createCommands();
    void createMenus();
    void showRecentFolders();
    void rememberFolder();
    bool handleDrop(QWidget *target, QEvent *event);
    // Replacing what the views show with file name: true when they hold no edit, or on the user's yes.
    bool viewsMayShow(const QString &name);
    void connectHandlers();
    void applyDesignValues();
    QAction *addCommand(const QString &name, const QString &caption, const QKeySequence &shortcut);
    void reportError(const QString &message);
    void commitGridEdits();
    void processPendingMessages();
    // Runs an all-files command over every file of the list (window/AllFilesCommand.cpp).
    void runOverAllFiles(QProgressBar &gauge, const AllFilesCommand &command);
    // Runs body as a command that writes documents, through the journal. Its report
    // becomes the last run's report when it wrote a document, failed, or always when
    // asked; current is the document it works on, named by a failure.
    void runRecorded(const DocumentCommand &command, const QString &current, bool alwaysReported,
                     const std::function<void(RecordedCommand &)> &body);
    // Asks first, then takes planned back (the last run, or one chosen in the history);
    // the views show again what their files now hold, and a box says what the undo did.
    void takeBack(const RunToUndo &planned, bool lastRun);
    // Runs work that reads or writes the journal; then one box tells what the journal
    // repaired or set aside meanwhile, however work ends.
    void withJournalNotices(const std::function<void()> &work);
    // One box for what the journal repaired or set aside since the last; none without.
    void showJournalNotices();
    void showReport(const RunReport &report, QWidget *parent);
    // The title: the open file's name before the designed caption.
    void showOpenFileInTitle(const QString &path);
    int startItemIndex();
    // The settings the load and the save go through, each key named once (Unit1_settings.cpp).
    std::vector<SettingsStep> settingsSteps();

    MessageBoxService &m_boxes;
    PlatformServices &m_platform;
    bool m_shown = false;
    QString m_caption;   // the designed window title
    QString m_startFile; // the file named on the command line, selected when the window is shown
    int m_runDepth = 0;
    bool m_stopRequested = false;
    QList<ListTab> m_listTabs; // in the order of the page control
    QPointer<PreviewDialog> m_preview;
    QPointer<HistoryDialog> m_history;
    RecentFolders m_recentFolders;
    QMenu *m_fileMenu = nullptr;
    // The recent folders stand between these two separators of the "Fichier" menu.
    QAction *m_recentFoldersStart = nullptr;
    QAction *m_recentFoldersEnd = nullptr;
    Journal m_journal;
    std::optional<RunReport> m_lastReport;
};

template <typename Handler> void TForm1::guarded(Handler &&handler)
{
    if (const std::optional<QString> message = errorMessageOf(std::forward<Handler>(handler)))
        reportError(*message);
}

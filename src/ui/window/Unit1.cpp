/*
 * Builds the main window and wires it to its handlers. The constructor's order matters: the
 * widgets come first, because the commands and menus attach to them, then the connections, then
 * the starting values, which already set off handlers. m_listTabs ties each list kind to its tab
 * sheet, grid and view, and is what the lookups and the storing of open cell edits go through.
 * Handlers run inside guarded, and the actions connected through the helper "on" first store what
 * an open cell editor holds. Widgets and actions passed through disabledDuringRuns are the ones
 * RunGuard switches off during a run.
 */
#include "window/Unit1.h"

#include "files/FormattedDocument.h"
#include "files/zt32_FILE.h"
#include "kinds/CodeList.h"
#include "kinds/TextList.h"
#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "platform/PlatformServices.h"
#include "settings/DataLocations.h"
#include "settings/zt32_ini.h"
#include "widgets/AccessibleWidgets.h"
#include "widgets/PanelSplitter.h"
#include "widgets/TJvCaptionPanel.h"
#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"
#include "window/RunGuard.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sized in pixels rather than points, as the bands and buttons below have fixed pixel heights: a
// size in points would grow with the screen's logical resolution and no longer fit them.
QFont tahoma(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Returns the widget in its own type, so that creating, naming and marking nest in one expression,
// as in disabledDuringRuns(named(new QPushButton(...), ...)). Without an accessible name nothing
// is set, and a screen reader falls back on the text of a button or label.
template <typename W> W *named(W *widget, const QString &name, const QString &accessibleName = {})
{
    widget->setObjectName(name);
    if (!accessibleName.isEmpty())
        widget->setAccessibleName(accessibleName);
    return widget;
}

QProgressBar *makeGauge(const QString &name, const QString &accessibleName, QWidget *parent)
{
    auto *gauge = named(new QProgressBar(parent), name, accessibleName);
    gauge->setOrientation(Qt::Vertical);
    gauge->setTextVisible(false);
    gauge->setFixedWidth(29);
    gauge->setProperty("gauge", true);
    // A hidden widget takes no room in its layout, so the grid has these 29 pixels until
    // runOverAllFiles shows the gauge. A run that is stopped or fails leaves it visible.
    gauge->hide();
    return gauge;
}

// Right column of a list panel: the open-file button on top, the all-files button below,
// its preview under it.
QWidget *makeButtonColumn(QPushButton *one, QPushButton *all, QPushButton *preview, QWidget *parent)
{
    auto *column = new QWidget(parent);
    column->setMinimumWidth(179);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    one->setFixedHeight(24);
    // A push button's default policy fixes its height. The stretch of 1 below would then enlarge
    // only the space around the button, not the button itself.
    all->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The three buttons come without a parent; adding them to the layout makes them children of
    // the column, which deletes them from then on.
    layout->addWidget(one);
    layout->addWidget(all, 1);
    preview->setFixedHeight(24);
    layout->addWidget(preview);
    return column;
}

// A search band: label, search box, "Rechercher" button, 33 pixels high.
QWidget *makeSearchBand(QLabel *label, QLineEdit *edit, QPushButton *button, QWidget *parent)
{
    auto *band = new QWidget(parent);
    band->setFixedHeight(33);
    auto *layout = new QHBoxLayout(band);
    // The fixed 33 pixels less 4 above and 4 below leave 25 for the label, the box and the button.
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(label);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    // The buddy link tells a screen reader which box the label describes, beyond the two merely
    // standing side by side.
    label->setBuddy(edit);
    return band;
}

// A list panel: the grid, its gauge and the column of the replacement and preview buttons.
void layOutListPanel(TJvCaptionPanel *panel, QWidget *grid, QWidget *gauge, QPushButton *one, QPushButton *all,
                     QPushButton *preview)
{
    // Only the grid has a stretch factor, so it takes the width gained when the window grows,
    // while the gauge keeps its fixed width and the button column stays near its preferred one.
    auto *layout = new QHBoxLayout(panel->body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(grid, 1);
    layout->addWidget(gauge);
    layout->addWidget(makeButtonColumn(one, all, preview, panel->body()));
}

// The one handle a splitter of two panes shows, named for a screen reader.
void nameHandle(QSplitter *splitter, const QString &name)
{
    // A QSplitter has a handle for each pane and keeps number 0, before the first pane, hidden;
    // number 1 lies between the two panes. It exists only once the second pane was added, and
    // handle(1) is null before that, so call this after both addWidget calls.
    splitter->handle(1)->setAccessibleName(name);
}

// A tab: the list panel above a splitter handle, then the search band, the notice and the view.
void layOutTab(QWidget *tab, const QString &splitterName, const QString &handleName, TJvCaptionPanel *panel,
               QWidget *searchBand, QLabel *notice, QWidget *view)
{
    // Created without a parent: the splitter adopts it in addWidget, and with it the band, notice
    // and view placed in its layout.
    auto *rest = new QWidget;
    auto *restLayout = new QVBoxLayout(rest);
    restLayout->setContentsMargins(0, 0, 0, 0);
    restLayout->setSpacing(0);
    restLayout->addWidget(searchBand);
    notice->setAlignment(Qt::AlignCenter);
    notice->setFont(tahoma(11, true));
    restLayout->addWidget(notice);
    restLayout->addWidget(view, 1);

    // The splitter gets an object name only. The accessible name goes to its handle, the part a
    // user focuses and moves.
    auto *splitter = named(new PanelSplitter(tab), splitterName);
    splitter->addWidget(panel);
    splitter->addWidget(rest);
    nameHandle(splitter, handleName);
    // With 0 against 1, the height gained by a taller window goes to the search band and view, and
    // the list panel keeps the height it was given.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    auto *tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(splitter);
}

} // namespace

TForm1::TForm1(MessageBoxService &boxes, PlatformServices &platform, QWidget *parent)
    : QMainWindow(parent), m_boxes(boxes), m_platform(platform), m_journal(Journal::defaultFolder())
{
    installAccessibleWidgets();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tolvan-RTF Noël 2019 - Kestrin ***{:-"));
    setFont(tahoma(11));
    createComponents();
    createCommands();
    createMenus();
    connectHandlers();
    applyDesignValues();
    // Installed on the application, not on the window, so eventFilter sees the events of every
    // widget, those in dialogs and popup menus included. It must therefore let pass whatever is
    // not its own concern.
    qApp->installEventFilter(this);
    setAcceptDrops(true); // a folder or file dropped anywhere on the window opens (Unit1_open.cpp)
    // 535 is the height meant for the central area alone, the same figure the folder band's share
    // is reckoned from. The menu bar's height is added on top: a bar of 22 pixels gives a window
    // of 557. The menus must exist by now, since an empty bar has another size hint.
    resize(621, 535 + menuBar()->sizeHint().height());
    // Writes are noted beside the settings; what a killed run left half-made goes now.
    startNotingWrites();
    FormCreate();
}

TForm1::~TForm1()
{
    // Taken off before the members are destroyed: an event sent during the teardown would
    // otherwise still run eventFilter on a form that is partly gone.
    qApp->removeEventFilter(this);
}

void TForm1::createComponents()
{
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PageControl1 = named(new QTabWidget(central), QStringLiteral("PageControl1"), QStringLiteral("Onglets"));
    PageControl1->tabBar()->setFont(tahoma(13, true));
    PageControl1->setIconSize(QSize(16, 16));
    TabSheet1 = createTextTab();
    TabSheet2 = createCodeTab();
    // Copies the sheet, grid and view pointers, so both tabs must have been built first. The text
    // tab has to stay the first entry, because tabOf falls back on it for a sheet it does not
    // know.
    m_listTabs = {{&textListKind(), TabSheet1, ValueListEditor1, RTF, {}},
                  {&codeListKind(), TabSheet2, ValueListEditor2, Memo1, {}}};
    PageControl1->addTab(TabSheet1, style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("R T F"));
    PageControl1->addTab(TabSheet2, style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                         QStringLiteral("C O D E"));
    // The spaced captions would be spelt out letter by letter by a screen reader.
    PageControl1->tabBar()->setAccessibleName(QStringLiteral("Onglets"));
    // The tab bar ignores a name for an index it does not have, so the names follow both addTab
    // calls. The indexes are the order of those calls: a tab inserted before these would need them
    // renumbered.
    PageControl1->tabBar()->setAccessibleTabName(0, QStringLiteral("RTF"));
    PageControl1->tabBar()->setAccessibleTabName(1, QStringLiteral("CODE"));
    TabSheet1->setAccessibleName(QStringLiteral("RTF"));
    TabSheet1->setAccessibleDescription(QStringLiteral("Remplacer dans le texte mis en forme"));
    TabSheet2->setAccessibleName(QStringLiteral("CODE"));
    TabSheet2->setAccessibleDescription(QStringLiteral("Remplacer dans le code RTF"));

    // The folder band keeps its designed 97 pixels in a window of the designed size and
    // takes a quarter of any height beyond, so the file list shows more files in a
    // larger window; the user may drag the handle.
    auto *bands = named(new PanelSplitter(central), QStringLiteral("SplitterFichiers"));
    bands->addWidget(createFolderBand());
    bands->addWidget(PageControl1);
    nameHandle(bands, QStringLiteral("Hauteur de la liste des fichiers"));
    // 1 against 3 is a quarter of the added height, the same share as the 0.25 below, and the two
    // should change together. A central area of 735 pixels, 200 more than designed, gives the band
    // 97 + 50 = 147.
    bands->setStretchFactor(0, 1);
    bands->setStretchFactor(1, 3);
    bands->setFirstPaneShare(97, 535, 0.25);
    layout->addWidget(bands, 1);
    setCentralWidget(central);
}

// Builds the band from left to right: a column of fixed width with folder, mask and count, then
// the file list, which takes the remaining width. The panel is returned without a parent, for the
// splitter to adopt.
QWidget *TForm1::createFolderBand()
{
    JvCaptionPanel1 =
        named(new TJvCaptionPanel(QStringLiteral("Localiser les fichiers RTF")), QStringLiteral("JvCaptionPanel1"));
    JvCaptionPanel1->captionLabel()->setFont(tahoma(13, true));

    Panel1 = named(new QWidget(JvCaptionPanel1->body()), QStringLiteral("Panel1"));
    Panel1->setFixedWidth(257);
    JvDirectoryEdit1 =
        disabledDuringRuns(named(new TJvDirectoryEdit(m_platform, Panel1), QStringLiteral("JvDirectoryEdit1"),
                                 QStringLiteral("Dossier des modèles")));
    Label4 = named(new QLabel(QStringLiteral("Filtre de fichiers :"), Panel1), QStringLiteral("Label4"));
    Edit_MAsk = disabledDuringRuns(
        named(new QLineEdit(Panel1), QStringLiteral("Edit_MAsk"), QStringLiteral("Filtre de fichiers")));
    Label4->setBuddy(Edit_MAsk);
    FileCount = named(new QLabel(Panel1), QStringLiteral("FileCount"), QStringLiteral("Nombre de fichiers"));

    auto *maskRow = new QHBoxLayout;
    maskRow->addWidget(Label4);
    maskRow->addWidget(Edit_MAsk, 1);
    auto *panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->setSpacing(2);
    panelLayout->addWidget(JvDirectoryEdit1);
    panelLayout->addLayout(maskRow);
    panelLayout->addWidget(FileCount);
    // Takes up the spare height, so that the three rows stay together at the top when the user
    // drags the band taller.
    panelLayout->addStretch(1);

    JvFileListBox1 = disabledDuringRuns(named(new TJvFileListBox(JvCaptionPanel1->body()),
                                              QStringLiteral("JvFileListBox1"), QStringLiteral("Fichiers")));
    // The count follows every change of the list: a new folder or mask, a re-read, a delete
    // (the label as context: the list outlives it when the window goes).
    // Files of the mask whose names cannot be decoded are named there too: the list cannot show them.
    const auto showCount = [this] {
        // Works the whole text out again from the list at each call, so it does no harm that one
        // change of the list may emit several of the signals connected below.
        QString count = Messages::filesListed(JvFileListBox1->count());
        if (!JvFileListBox1->undecodableNames().isEmpty())
            count += QStringLiteral("\n") + Messages::undecodableNamesSkipped(JvFileListBox1->undecodableNames());
        FileCount->setText(count);
        // Set at each update, to nothing when every name could be decoded; otherwise the
        // explanation would stay on the label after a change to another folder.
        FileCount->setToolTip(JvFileListBox1->undecodableNames().isEmpty() ? QString() : Messages::UndecodableName);
        // The label's fixed accessible name, "Nombre de fichiers", hides its text from a screen
        // reader. The description is what passes the count itself on.
        FileCount->setAccessibleDescription(FileCount->text());
    };
    connect(JvFileListBox1->model(), &QAbstractItemModel::rowsInserted, FileCount, showCount);
    connect(JvFileListBox1->model(), &QAbstractItemModel::rowsRemoved, FileCount, showCount);
    connect(JvFileListBox1->model(), &QAbstractItemModel::modelReset, FileCount, showCount);
    connect(JvFileListBox1, &TJvFileListBox::changed, FileCount, showCount);
    // The signals only tell of later changes; this call fills the label for the list as it stands
    // now.
    showCount();
    auto *bodyLayout = new QHBoxLayout(JvCaptionPanel1->body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    bodyLayout->addWidget(Panel1);
    bodyLayout->addWidget(JvFileListBox1, 1);
    return JvCaptionPanel1;
}

// Creates the text tab's widgets, keeps them in members for the commands and handlers, and leaves
// their placing to layOutListPanel and layOutTab. Those created here without a parent get one when
// they enter a layout, and the tab itself when createComponents adds it to PageControl1.
QWidget *TForm1::createTextTab()
{
    auto *tab = named(new QWidget, QStringLiteral("TabSheet1"));
    panel_RTF = named(new TJvCaptionPanel(QStringLiteral("Remplacer (les sauts de lignes sont remplacés par des |)")),
                      QStringLiteral("panel_RTF"));
    panel_RTF->captionLabel()->setProperty("captionStyle", QStringLiteral("blue"));
    ValueListEditor1 = disabledDuringRuns(
        named(new TValueListEditor(panel_RTF->body()), QStringLiteral("ValueListEditor1"), textListKind().listName));
    Gauge1 = makeGauge(QStringLiteral("Gauge1"), QStringLiteral("Progression RTF"), panel_RTF->body());
    btn_rtf_1 = disabledDuringRuns(
        named(new QPushButton(QStringLiteral("Remplacer dans le fichier ouvert")), QStringLiteral("btn_rtf_1")));
    // The caption is broken over two lines to fit the button; the accessible name gives the same
    // words on one line.
    btn_rtf_Tous =
        disabledDuringRuns(named(new QPushButton(QStringLiteral("Remplacer dans\ntous les fichiers")),
                                 QStringLiteral("btn_rtf_Tous"), QStringLiteral("Remplacer dans tous les fichiers")));
    btn_rtf_Tous->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    // Both tabs have a preview button with the same caption, so the accessible name adds RTF here
    // and CODE on the other tab to tell them apart.
    btn_rtf_Apercu = disabledDuringRuns(named(new QPushButton(QStringLiteral("Aper\u00e7u des remplacements")),
                                              QStringLiteral("btn_rtf_Apercu"),
                                              QStringLiteral("Aper\u00e7u des remplacements RTF")));
    layOutListPanel(panel_RTF, ValueListEditor1, Gauge1, btn_rtf_1, btn_rtf_Tous, btn_rtf_Apercu);

    Label1 = named(new QLabel(QStringLiteral("Entrez un terme à rechercher :")), QStringLiteral("Label1"));
    Edit_RTF_search =
        named(new QLineEdit, QStringLiteral("Edit_RTF_search"), QStringLiteral("Terme à rechercher dans le texte"));
    BTN_RTF_SEARCH = named(new QPushButton(QStringLiteral("Rechercher")), QStringLiteral("BTN_RTF_SEARCH"),
                           QStringLiteral("Rechercher dans le texte"));
    Label2 = named(
        new QLabel(QStringLiteral("Si la présentation n'apparait pas comme sur l'original. Passez par l'onglet CODE ")),
        QStringLiteral("Label2"));
    RTF = named(new TJvRichEdit(TJvRichEdit::Mode::RichText), QStringLiteral("RTF"),
                QStringLiteral("Texte mis en forme"));
    // The editor inside the view is a widget of its own and does not inherit the accessible name.
    // It is the one that edits the text, so the name is repeated on it.
    RTF->editor()->setAccessibleName(RTF->accessibleName());
    RTF->document()->setDefaultFont(formattedViewFont());
    // Replaces the standard menu of the text control: a right click now emits
    // customContextMenuRequested, which connectHandlers answers with Popup_RTF.
    RTF->editor()->setContextMenuPolicy(Qt::CustomContextMenu);

    layOutTab(tab, QStringLiteral("SplitterRTF"), QStringLiteral("Hauteur de la liste des expressions RTF"), panel_RTF,
              makeSearchBand(Label1, Edit_RTF_search, BTN_RTF_SEARCH, tab), Label2, RTF);
    return tab;
}

// The counterpart of createTextTab, built in the same steps. It differs mainly in the view, which
// holds the RTF source as plain text and has its own font and colours.
QWidget *TForm1::createCodeTab()
{
    auto *tab = named(new QWidget, QStringLiteral("TabSheet2"));
    PANEL_CODE = named(
        new TJvCaptionPanel(QStringLiteral("Remplacer un CODE RTF (les sauts de lignes sont remplacés par des |)")),
        QStringLiteral("PANEL_CODE"));
    PANEL_CODE->captionLabel()->setProperty("captionStyle", QStringLiteral("grey"));
    ValueListEditor2 = disabledDuringRuns(
        named(new TValueListEditor(PANEL_CODE->body()), QStringLiteral("ValueListEditor2"), codeListKind().listName));
    ValueListEditor2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Gauge2 = makeGauge(QStringLiteral("Gauge2"), QStringLiteral("Progression CODE"), PANEL_CODE->body());
    btn_Remplace_Code1 = disabledDuringRuns(named(new QPushButton(QStringLiteral("Remplace dans le fichier ouvert")),
                                                  QStringLiteral("btn_Remplace_Code1")));
    btn_Remplace_Code1->setToolTip(QStringLiteral("rempalce toute sles occurences dans le fichier courant"));
    BTN_Remplace_CodeTOUS = disabledDuringRuns(
        named(new QPushButton(QStringLiteral("Remplace dans\ntous les fichiers")),
              QStringLiteral("BTN_Remplace_CodeTOUS"), QStringLiteral("Remplace dans tous les fichiers")));
    BTN_Remplace_CodeTOUS->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    btn_Code_Apercu = disabledDuringRuns(named(new QPushButton(QStringLiteral("Aper\u00e7u des remplacements")),
                                               QStringLiteral("btn_Code_Apercu"),
                                               QStringLiteral("Aper\u00e7u des remplacements CODE")));
    layOutListPanel(PANEL_CODE, ValueListEditor2, Gauge2, btn_Remplace_Code1, BTN_Remplace_CodeTOUS, btn_Code_Apercu);

    Label13 = named(new QLabel(QStringLiteral("Entrez un terme à rechercher :")), QStringLiteral("Label13"));
    Edit_CODE_search =
        named(new QLineEdit, QStringLiteral("Edit_CODE_search"), QStringLiteral("Terme à rechercher dans le code"));
    BTN_CODE_SEARCH = named(new QPushButton(QStringLiteral("Rechercher")), QStringLiteral("BTN_CODE_SEARCH"),
                            QStringLiteral("Rechercher dans le code"));
    Label3 = named(new QLabel(QStringLiteral("Ne modifier pas l'entête RTF sous peine de perdre la mise en page")),
                   QStringLiteral("Label3"));
    Memo1 = named(new TJvRichEdit(TJvRichEdit::Mode::PlainText), QStringLiteral("Memo1"), QStringLiteral("Code RTF"));
    Memo1->editor()->setAccessibleName(Memo1->accessibleName());
    Memo1->editor()->setFont(tahoma(16));
    Memo1->editor()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Background and text are both taken from the palette's tooltip pair, which a theme chooses to
    // be legible together. Changing only the background could leave light text on a light ground
    // under a dark theme. The palette is a copy, so nothing shows until setPalette.
    QPalette palette = Memo1->editor()->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    Memo1->editor()->setPalette(palette);

    layOutTab(tab, QStringLiteral("SplitterCODE"), QStringLiteral("Hauteur de la liste des expressions CODE"),
              PANEL_CODE, makeSearchBand(Label13, Edit_CODE_search, BTN_CODE_SEARCH, tab), Label3, Memo1);
    return tab;
}

QAction *TForm1::addCommand(const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    // INI_GET passes an empty sequence and so has no key of its own.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    // Being the action's parent is not enough for its shortcut to work: Qt considers the keys of
    // an action only once it was added to a widget. This also makes the command work without
    // standing in a menu.
    addAction(action);
    return action;
}

void TForm1::createCommands()
{
    INI_GET = addCommand(QStringLiteral("INI_GET"), QStringLiteral("INI_GET"), {});
    // Each caption's "&" marks the letter that chooses it in an open menu; the letters
    // differ within each menu the command shows in.
    INI_SAVE =
        disabledDuringRuns(addCommand(QStringLiteral("INI_SAVE"), QStringLiteral("&Enregistrer la configuration"),
                                      QKeySequence(Qt::CTRL | Qt::Key_W)));
    RTF_SAVE =
        disabledDuringRuns(addCommand(QStringLiteral("RTF_SAVE"), QStringLiteral("Enregistrer les &modifications"),
                                      QKeySequence(Qt::CTRL | Qt::Key_S)));
    Font_Size = addCommand(QStringLiteral("Font_Size"), QStringLiteral("&Taille de la police du CODE"),
                           QKeySequence(Qt::CTRL | Qt::Key_T));
    // setShortcuts replaces the shortcut addCommand has set instead of adding to it, hence Ctrl+T
    // is listed again beside Ctrl+Shift+P.
    Font_Size->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_T), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});

    // The text controls handle these keys themselves; the commands only stand for
    // them when the focused widget has the matching slot.
    struct EditCommand
    {
        // Points to the member of the form that receives the new action at the end of the loop.
        QAction **action;
        const char *name;
        const char *caption;
        const char *hint;
        QKeySequence::StandardKey key;
        const char *slot;
    };
    const EditCommand editCommands[] = {
        {&EditionEditPaste1, "EditionEditPaste1", "Co&ller", "Coller|Insère le contenu du Presse-papiers",
         QKeySequence::Paste, "paste"},
        {&EditionEditCut1, "EditionEditCut1", "Co&uper", "Couper|Coupe la sélection et la place dans le Presse-papiers",
         QKeySequence::Cut, "cut"},
        {&EditionEditCopy1, "EditionEditCopy1", "C&opier",
         "Copier|Copie la sélection et la place dans le Presse-papiers", QKeySequence::Copy, "copy"},
        {&EditionEditUndo1, "EditionEditUndo1", "&Annuler", "Annuler|Annuler la dernière action", QKeySequence::Undo,
         "undo"},
    };
    for (const EditCommand &command : editCommands) {
        // The names are plain ASCII, but captions and hints may hold accented letters and must be
        // read as UTF-8, or "sélection" would come out garbled.
        QAction *action = addCommand(QString::fromLatin1(command.name), QString::fromUtf8(command.caption),
                                     QKeySequence(command.key));
        const QString hint = QString::fromUtf8(command.hint);
        // The hint holds a short and a long text around a bar: "Coller|Insère le contenu du
        // Presse-papiers" gives the tooltip "Coller" and the status tip "Insère le contenu du
        // Presse-papiers".
        action->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
        action->setStatusTip(hint.section(QLatin1Char('|'), 1));
        // The lambda lives as long as the connection, whereas the table and the reference to its
        // row end with this function, so it captures its own copy of the slot's name.
        const QByteArray slot = command.slot;
        // The slot is looked up by name when the command is triggered, so one handler serves text
        // boxes, editors and the grids, whose paste and copy are slots for this reason. With no
        // focused widget, or one that lacks the slot, nothing is pasted, cut, copied or undone.
        connect(action, &QAction::triggered, this, [slot] {
            if (QWidget *focus = QApplication::focusWidget())
                QMetaObject::invokeMethod(focus, slot.constData());
        });
        *command.action = action;
    }
}

// Runs after createCommands, whose actions it puts into several menus, and after createComponents,
// as some actions are attached to the views.
void TForm1::createMenus()
{
    // Makes an action that belongs to the menu. Unlike addCommand it does not add it to the
    // window, which the calls to addAction below do for those that have a shortcut.
    auto item = [this](QMenu *menu, const QString &name, const QString &caption, const QKeySequence &shortcut = {}) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        return action;
    };

    // Every title and item has its letter ("&"), distinct within its menu: Alt and the
    // title's letter open a menu, the item's letter chooses in it. The commands used
    // while a run is reviewed also have a shortcut, Ctrl+Shift and the item's letter,
    // none of them taken by a text box or by another command.
    menuBar()->setAccessibleName(QStringLiteral("Menu principal"));
    m_fileMenu = named(menuBar()->addMenu(QStringLiteral("&Fichier")), QStringLiteral("Fichier1"));
    Ouvrirundossier1 =
        disabledDuringRuns(item(m_fileMenu, QStringLiteral("Ouvrirundossier1"), QStringLiteral("&Ouvrir un dossier..."),
                                QKeySequence(Qt::CTRL | Qt::Key_O)));
    // Also added to the window, so that the shortcut does not depend on the menu that holds the
    // action.
    addAction(Ouvrirundossier1);
    // The two separators stand next to each other and mark a place in the menu: an action inserted
    // before the second one lands between them. While there is none, QMenu draws adjacent
    // separators as a single line.
    m_recentFoldersStart = m_fileMenu->addSeparator();
    m_recentFoldersEnd = m_fileMenu->addSeparator();
    Quitter1 = disabledDuringRuns(
        item(m_fileMenu, QStringLiteral("Quitter1"), QStringLiteral("&Quitter"), QKeySequence(Qt::CTRL | Qt::Key_Q)));
    addAction(Quitter1);

    QMenu *outils = named(menuBar()->addMenu(QStringLiteral("&Outils")), QStringLiteral("Outils1"));
    Ciperlecaractregnriquedanselmpresepapier1 =
        item(outils, QStringLiteral("Ciperlecaractregnriquedanselmpresepapier1"),
             QStringLiteral("&Copier le caractère générique [*] dans le presse-papier"));
    // The key beside Enter (backslash on an English keyboard, "*" on a French one).
    Ciperlecaractregnriquedanselmpresepapier1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backslash), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Bar),
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Asterisk), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_mu)});
    addAction(Ciperlecaractregnriquedanselmpresepapier1);
    PurgerlalistedesexpressionsRTF1 = disabledDuringRuns(item(outils, QStringLiteral("PurgerlalistedesexpressionsRTF1"),
                                                              QStringLiteral("Purger la liste des expressions RT&F"),
                                                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)));
    PurgerlalsitedesExpressionsCODE1 = disabledDuringRuns(
        item(outils, QStringLiteral("PurgerlalsitedesExpressionsCODE1"),
             QStringLiteral("Purger la liste des Expressions CO&DE"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)));
    outils->addSeparator();
    Aperudesremplacements1 = disabledDuringRuns(item(outils, QStringLiteral("Aperudesremplacements1"),
                                                     QStringLiteral("&Aper\u00e7u des remplacements"),
                                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A)));
    outils->addSeparator();
    // A second name for the same action, not a copy. Its shortcut, enabled state and handler are
    // shared by every menu it stands in, so it must be connected only once. INISAVE1 and the save
    // and font entries of the context menus work the same way.
    mnu_FONT = Font_Size;
    outils->addAction(mnu_FONT);
    chk_ShowCode =
        item(outils, QStringLiteral("chk_ShowCode"), QStringLiteral("&Montrer le texte sélectionné dans le code"));
    chk_ShowCode->setCheckable(true);
    chk_ShowCode->setChecked(true);
    outils->addSeparator();
    INISAVE1 = INI_SAVE;
    outils->addAction(INISAVE1);
    outils->addSeparator();
    UndoLastRun = disabledDuringRuns(item(outils, QStringLiteral("UndoLastRun"),
                                          QStringLiteral("A&nnuler la derni\u00e8re ex\u00e9cution"),
                                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N)));
    LastRunReport = disabledDuringRuns(item(outils, QStringLiteral("LastRunReport"),
                                            QStringLiteral("&Rapport de la derni\u00e8re ex\u00e9cution"),
                                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)));
    RunHistory =
        disabledDuringRuns(item(outils, QStringLiteral("RunHistory"), QStringLiteral("&Historique des ex\u00e9cutions"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_H)));
    // INI_SAVE and Font_Size are not in this loop although they stand in the same menu, since
    // addCommand has added them to the window already.
    for (QAction *command : {PurgerlalistedesexpressionsRTF1, PurgerlalsitedesExpressionsCODE1, Aperudesremplacements1,
                             UndoLastRun, LastRunReport, RunHistory})
        addAction(command);

    QMenu *help = named(menuBar()->addMenu(QStringLiteral("&?")), QStringLiteral("Aide1"));
    Enligne1 = item(help, QStringLiteral("Enligne1"), QStringLiteral("&En ligne"), QKeySequence(Qt::Key_F1));
    Rvisions1 = item(help, QStringLiteral("Rvisions1"), QStringLiteral("&Révisions"));
    Gestiondeslistes1 = item(help, QStringLiteral("Gestiondeslistes1"), QStringLiteral("&Gestion des listes"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
    addAction(Enligne1);
    addAction(Gestiondeslistes1);

    // F10 reaches the menu bar, as Alt alone does: its first menu opens.
    auto *menuKey =
        addCommand(QStringLiteral("MenuBarKey"), QStringLiteral("Menu principal"), QKeySequence(Qt::Key_F10));
    connect(menuKey, &QAction::triggered, this, [this] { menuBar()->setActiveAction(m_fileMenu->menuAction()); });

    PopupMenu1 = named(new QMenu(this), QStringLiteral("PopupMenu1"));
    Raffraichir1 = disabledDuringRuns(
        item(PopupMenu1, QStringLiteral("Raffraichir1"), QStringLiteral("&Raffraichir"), QKeySequence(Qt::Key_F5)));
    // This menu hangs on no menu bar, so F5 would do nothing if the action were known to the menu
    // alone.
    addAction(Raffraichir1);
    PopupMenu1->addSeparator();
    // Has no shortcut, so it need not be added to the window.
    Supprimercefichier1 = disabledDuringRuns(
        item(PopupMenu1, QStringLiteral("Supprimercefichier1"), QStringLiteral("&Supprimer ce fichier")));
    PopupMenu1->addSeparator();
    Enregistrerlesmodifications1 = RTF_SAVE;
    PopupMenu1->addAction(Enregistrerlesmodifications1);
    Enregistrerlaconfiguration1 = INI_SAVE;
    PopupMenu1->addAction(Enregistrerlaconfiguration1);
    PopupMenu1->addSeparator();
    Ouvrirledossierdetravail1 =
        item(PopupMenu1, QStringLiteral("Ouvrirledossierdetravail1"), QStringLiteral("&Ouvrir le dossier"));
    // A right click that a child widget does not handle itself is passed up to the window, so
    // PopupMenu1 also opens over the bands and labels around the file list.
    setContextMenuPolicy(Qt::CustomContextMenu);
    JvFileListBox1->setContextMenuPolicy(Qt::CustomContextMenu);

    // A context menu's shortcuts act only while the focus is in its owner.
    auto ownedBy = [](QAction *action, TJvRichEdit *owner) {
        // The focus is in the editor inside the view, so the context has to include child widgets:
        // with Qt::WidgetShortcut the key would work only if the view itself had the focus. The
        // owner is set by adding the action to it, in the next line.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        owner->addAction(action);
    };
    Popup_CODE = named(new QMenu(this), QStringLiteral("Popup_CODE"));
    Collerdanslaliste1 =
        disabledDuringRuns(item(Popup_CODE, QStringLiteral("Collerdanslaliste1"),
                                QStringLiteral("&Coller l'expression dans la liste des mots à remplacer"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)));
    ownedBy(Collerdanslaliste1, Memo1);
    CollerdanslaZoneremplacer1 =
        disabledDuringRuns(item(Popup_CODE, QStringLiteral("CollerdanslaZoneremplacer1"),
                                QStringLiteral("Coller l'expression dans la liste des mots &de remplacement"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)));
    ownedBy(CollerdanslaZoneremplacer1, Memo1);
    Popup_CODE->addSeparator();
    ailledelapoliceduCODE1 = Font_Size;
    Popup_CODE->addAction(ailledelapoliceduCODE1);

    Popup_RTF = named(new QMenu(this), QStringLiteral("Popup_RTF"));
    Collerlexpressiondansallistedesmotsremplacer1 =
        disabledDuringRuns(item(Popup_RTF, QStringLiteral("Collerlexpressiondansallistedesmotsremplacer1"),
                                QStringLiteral("&Coller l'expression dans la liste des mots à remplacer")));
    Collerlexpressiondanslalistedesmotsderemplacement1 =
        disabledDuringRuns(item(Popup_RTF, QStringLiteral("Collerlexpressiondanslalistedesmotsderemplacement1"),
                                QStringLiteral("Coller l'expression dans la liste des mots &de remplacement"),
                                QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V)));
    ownedBy(Collerlexpressiondanslalistedesmotsderemplacement1, RTF);
}

// Three helpers cover the common cases: "on" for actions, "onKeepingEdits" for the one action that
// writes into an open cell, and "onClick" for buttons. A new handler should go through one of them
// so as to run guarded.
void TForm1::connectHandlers()
{
    // Every handler runs guarded: an error it does not catch goes to the default error report.
    // A shortcut leaves the focus in an open cell editor: what it holds is stored
    // before the command reads the lists.
    auto on = [this](QAction *action, void (TForm1::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] {
            // The commit gives no result back: if the list refuses the typed key, the grid reports
            // it through editError and the command still goes on, with the list as it was.
            commitGridEdits();
            guarded([this, handler] { (this->*handler)(); });
        });
    };
    // Pastes at the caret of an open cell editor, which must stay as it is.
    auto onKeepingEdits = [this](QAction *action, void (TForm1::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };
    // Does not store open edits, in contrast with "on": a shortcut leaves the focus in the cell,
    // while a mouse click on a button normally takes it away and so ends the edit.
    auto onClick = [this](QPushButton *button, void (TForm1::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
    };

    on(Quitter1, &TForm1::Quitter1Click);
    on(Ouvrirundossier1, &TForm1::Ouvrirundossier1Click);
    onKeepingEdits(Ciperlecaractregnriquedanselmpresepapier1, &TForm1::Ciperlecaractregnriquedanselmpresepapier1Click);
    on(PurgerlalistedesexpressionsRTF1, &TForm1::PurgerlalistedesexpressionsRTF1Click);
    on(PurgerlalsitedesExpressionsCODE1, &TForm1::PurgerlalsitedesExpressionsCODE1Click);
    on(Font_Size, &TForm1::Font_SizeExecute);
    on(INI_SAVE, &TForm1::INI_SAVEExecute);
    on(INI_GET, &TForm1::INI_GETExecute);
    on(RTF_SAVE, &TForm1::RTF_SAVEExecute);
    on(Enligne1, &TForm1::Enligne1Click);
    on(Rvisions1, &TForm1::Rvisions1Click);
    on(Gestiondeslistes1, &TForm1::Gestiondeslistes1Click);
    on(Raffraichir1, &TForm1::Raffraichir1Click);
    on(Supprimercefichier1, &TForm1::Supprimercefichier1Click);
    on(Ouvrirledossierdetravail1, &TForm1::Ouvrirledossierdetravail1Click);
    on(UndoLastRun, &TForm1::UndoLastRunClick);
    on(LastRunReport, &TForm1::LastRunReportClick);
    on(RunHistory, &TForm1::RunHistoryClick);
    on(Collerdanslaliste1, &TForm1::Collerdanslaliste1Click);
    on(CollerdanslaZoneremplacer1, &TForm1::CollerdanslaZoneremplacer1Click);
    on(Collerlexpressiondansallistedesmotsremplacer1, &TForm1::Collerlexpressiondansallistedesmotsremplacer1Click);
    on(Collerlexpressiondanslalistedesmotsderemplacement1,
       &TForm1::Collerlexpressiondanslalistedesmotsderemplacement1Click);

    onClick(btn_rtf_1, &TForm1::btn_rtf_1Click);
    onClick(btn_rtf_Tous, &TForm1::btn_rtf_TousClick);
    onClick(btn_Remplace_Code1, &TForm1::btn_Remplace_Code1Click);
    onClick(BTN_Remplace_CodeTOUS, &TForm1::BTN_Remplace_CodeTOUSClick);
    on(Aperudesremplacements1, &TForm1::Aperudesremplacements1Click);
    onClick(btn_rtf_Apercu, &TForm1::btn_rtf_ApercuClick);
    onClick(btn_Code_Apercu, &TForm1::btn_Code_ApercuClick);
    onClick(BTN_RTF_SEARCH, &TForm1::BTN_RTF_SEARCHClick);
    onClick(BTN_CODE_SEARCH, &TForm1::BTN_CODE_SEARCHClick);

    // Both calls share one guarded block, in this order: if the change to the folder throws,
    // rememberFolder is skipped and the folder that failed is not remembered.
    connect(JvDirectoryEdit1, &TJvDirectoryEdit::folderEntered, this, [this] {
        guarded([this] {
            JvDirectoryEdit1Change();
            rememberFolder();
        });
    });
    // textChanged comes at each typed character and also when code sets the text, so the handler
    // meets half-typed masks and an empty one too.
    connect(Edit_MAsk, &QLineEdit::textChanged, this, [this] { guarded([this] { Edit_MAskChange(); }); });
    // The count label was connected to the same signal earlier, in createFolderBand. Slots run in
    // the order they were connected, so the label is up to date before this handler starts.
    connect(JvFileListBox1, &TJvFileListBox::changed, this, [this] { guarded([this] { JvFileListBox1Change(); }); });
    connect(JvFileListBox1, &TJvFileListBox::doubleClicked, this,
            [this] { guarded([this] { JvFileListBox1DblClick(); }); });
    // Despite its name the signal also follows keyboard moves and rows added or deleted, so the
    // handler must not assume that the mouse was used.
    connect(ValueListEditor1, &TValueListEditor::clicked, this,
            [this] { guarded([this] { ValueListEditor1Click(); }); });
    connect(ValueListEditor2, &TValueListEditor::clicked, this,
            [this] { guarded([this] { ValueListEditor2Click(); }); });
    connect(ValueListEditor1, &TValueListEditor::editError, this, &TForm1::reportError);
    connect(ValueListEditor2, &TValueListEditor::editError, this, &TForm1::reportError);

    // The owner has to be the widget whose signal is connected, because the point is converted
    // from that widget's coordinates to the screen's. popup returns at once; the choice arrives
    // later, through the action's own connection.
    auto popupAt = [](QMenu *menu, QWidget *owner) {
        return [menu, owner](const QPoint &pos) { menu->popup(owner->mapToGlobal(pos)); };
    };
    connect(this, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, this));
    connect(JvFileListBox1, &QWidget::customContextMenuRequested, this, popupAt(PopupMenu1, JvFileListBox1));
    connect(Memo1->editor(), &QWidget::customContextMenuRequested, this, popupAt(Popup_CODE, Memo1->editor()));
    connect(RTF->editor(), &QWidget::customContextMenuRequested, this, popupAt(Popup_RTF, RTF->editor()));

    // Enter in a search box: the key handler, which runs the box's button.
    connect(Edit_RTF_search, &QLineEdit::returnPressed, this,
            [this] { guarded([this] { Edit_RTF_searchKeyPress(QChar(13)); }); });
    // 13 is the carriage return, the character that stands for Enter in the key handler.
    connect(Edit_CODE_search, &QLineEdit::returnPressed, this,
            [this] { guarded([this] { Edit_CODE_searchKeyPress(QChar(13)); }); });
}

void TForm1::applyDesignValues()
{
    // The connections are in place by now, so this change of text already runs Edit_MAskChange.
    // Set before connectHandlers, the mask would stand in the box without the handler having seen
    // it.
    Edit_MAsk->setText(QStringLiteral("*.rtf"));
    Edit_CODE_search->setText(QStringLiteral("INCLUDETEXT"));
    ValueListEditor1->setKeyColumnWidth(210);
    ValueListEditor2->setKeyColumnWidth(218);
    setPanelHeight(panel_RTF, 162);
    setPanelHeight(PANEL_CODE, 160);
    // One line, whose key is the text before the equals sign, leading space included, and whose
    // value is the text after it.
    ValueListEditor1->Strings().replaceLines({QStringLiteral(" #£=# £")});
    // A single line with empty key and value. It is a real line of the list, unlike the blank row
    // the grid shows for a list without lines.
    ValueListEditor2->Strings().replaceLines({QStringLiteral("=")});
}

// Compares addresses, not contents: the argument must be the very object textListKind() or
// codeListKind() returns, and a copy of it would not be found. There is no fallback, and reaching
// the end is undefined behaviour, so a new kind needs its entry in m_listTabs before it is looked
// up here.
TForm1::ListTab &TForm1::tabOf(const ListKind &kind)
{
    for (ListTab &tab : m_listTabs) {
        if (tab.kind == &kind)
            return tab;
    }
    Q_UNREACHABLE();
}

// Looks a tab up by its page. The reference points into m_listTabs and holds only as long as that
// list is not changed.
TForm1::ListTab &TForm1::tabOf(const QWidget *sheet)
{
    for (ListTab &tab : m_listTabs) {
        if (tab.sheet == sheet)
            return tab;
    }
    // Null or an unknown page gives the text tab, so a caller always gets a usable tab but cannot
    // tell that its page was not found.
    return m_listTabs.first();
}

// Goes through the grids of both tabs, not just the visible one, as a command may read either
// list. The cell editors stay open, so the user can go on typing after the command.
void TForm1::commitGridEdits()
{
    for (const ListTab &tab : m_listTabs)
        tab.grid->commitOpenEdit();
}

// Has the signature of the grids' editError signal, so that a key refused while typing is shown
// through the same message boxes as the window's other messages.
void TForm1::reportError(const QString &message)
{
    showErrorReport(m_boxes, message);
}

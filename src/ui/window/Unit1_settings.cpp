// Settings load and save: window position, check items, folder, mask, search
// terms, grid and panel sizes, the two list files and the code view's font.
#include "window/Unit1.h"

#include "lists/ReplacementList.h"
#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"
#include "settings/DataLocations.h"
#include "settings/zt32_ini.h"
#include "widgets/TJvDirectoryEdit.h"
#include "widgets/TJvFileListBox.h"
#include "widgets/TJvRichEdit.h"
#include "widgets/TValueListEditor.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <functional>

namespace {

const QString Options = QStringLiteral("OPTIONS");
const QString CheckItems = QStringLiteral("CASES_A_COCHER");

// The work areas of the desktop's screens, the primary one first.
QList<QRect> workAreas()
{
    QList<QRect> areas;
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        areas.append(primary->availableGeometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas.append(screen->availableGeometry());
    }
    return areas;
}

void INI_SavePosition(const QWidget &window, const QString &path = {})
{
    INI_WriteString(INI_AppName(false), window.objectName(), positionToStored(QRect(window.pos(), window.size())),
                    path);
}

void INI_LoadPosition(QWidget &window, const QString &path = {})
{
    const QRect current(window.pos(), window.size());
    const QString stored = INI_ReadString(INI_AppName(false), window.objectName(), positionToStored(current), path);
    const QRect position = positionOnScreens(stored, current, workAreas());
    window.move(position.topLeft());
    window.resize(position.size());
}

// The menu check items and check boxes whose name holds "chk_", in any case.
QList<QObject *> checkItemsOf(const QWidget &window)
{
    QList<QObject *> items;
    for (QObject *child : window.findChildren<QObject *>()) {
        const bool checkable = qobject_cast<QAction *>(child) || qobject_cast<QCheckBox *>(child);
        if (checkable && child->objectName().contains(QLatin1String("chk_"), Qt::CaseInsensitive))
            items.append(child);
    }
    return items;
}

void INI_SaveChecks(const QWidget &window, const QString &path = {})
{
    for (const QObject *item : checkItemsOf(window))
        INI_WriteBool(CheckItems, item->objectName(), item->property("checked").toBool(), path);
}

void INI_LoadChecks(const QWidget &window, const QString &path = {})
{
    for (QObject *item : checkItemsOf(window))
        item->setProperty("checked",
                          INI_ReadBool(CheckItems, item->objectName(), item->property("checked").toBool(), path));
}

// The code view's font is designed in pixels; the settings keep points.
int pointSizeOf(const QWidget &view)
{
    const QFont font = view.font();
    return font.pointSize() > 0 ? font.pointSize() : qRound(font.pixelSize() * 72.0 / view.logicalDpiY());
}

void loadList(TValueListEditor &grid, const char16_t *fileName, ListFileState &state)
{
    const QString path = listFilePath(fileName);
    if (!QFileInfo::exists(path))
        return;
    try {
        loadListFile(grid.Strings(), path, state);
    } catch (const AppError &) {
        // The file holds more than the list now: the next save keeps it as a copy.
        state.loadStopped = true;
        throw;
    }
}

void saveList(const TValueListEditor &grid, const char16_t *fileName, ListFileState &state, MessageBoxService &boxes)
{
    const QString notice = saveListFile(grid.Strings(), listFilePath(fileName), state);
    if (!notice.isEmpty())
        DLG_Info(boxes, notice);
}

} // namespace

void TForm1::INI_GETExecute()
{
    // Each step stands alone: one bad value (a position, a list line) is reported,
    // and the steps after it still load, so the next save cannot write the
    // designed values over the user's settings and list files.
    const std::function<void()> steps[] = {
        [this] { INI_LoadPosition(*this); },
        [this] { INI_LoadChecks(*this); },
        [this] {
            m_recentFolders.load(); // its own section; the folder below joins it
            showRecentFolders();
        },
        [this] {
            QString folder = INI_ReadString(Options, QStringLiteral("DOSSIER"), {});
            if (!QFileInfo(folder).isDir())
                folder = defaultTemplateFolder();
            JvDirectoryEdit1->setText(folder); // its change handler lists the folder
        },
        [this] {
            Edit_MAsk->setText(INI_ReadString(Options, QStringLiteral("MASQUE"), Edit_MAsk->text()));
            JvFileListBox1->setMask(Edit_MAsk->text());
        },
        [this] {
            Edit_RTF_search->setText(INI_ReadString(Options, QStringLiteral("CHERCHE_RTF"), Edit_RTF_search->text()));
        },
        [this] {
            Edit_CODE_search->setText(
                INI_ReadString(Options, QStringLiteral("CHERCHE_CODE"), Edit_CODE_search->text()));
        },
        [this] {
            ValueListEditor1->setKeyColumnWidth(
                INI_ReadInteger(Options, QStringLiteral("LARGEUR_LISTE1"), ValueListEditor1->keyColumnWidth()));
            ValueListEditor2->setKeyColumnWidth(
                INI_ReadInteger(Options, QStringLiteral("LARGEUR_LISTE2"), ValueListEditor2->keyColumnWidth()));
        },
        [this] {
            setPanelHeight(panel_RTF, INI_ReadInteger(Options, QStringLiteral("HAUTEUR_RTF"), panelHeight(panel_RTF)));
            setPanelHeight(PANEL_CODE,
                           INI_ReadInteger(Options, QStringLiteral("HAUTEUR_CODE"), panelHeight(PANEL_CODE)));
        },
        [this] { loadList(*ValueListEditor1, TextListFileName, m_textListState); },
        [this] { loadList(*ValueListEditor2, CodeListFileName, m_codeListState); },
        [this] {
            QWidget *view = Memo1->editor();
            QFont font = view->font();
            const int size = INI_ReadInteger(Options, QStringLiteral("FONT_SIZE"), pointSizeOf(*view));
            if (size > 0)
                font.setPointSize(size);
            font.setFamily(INI_ReadString(Options, QStringLiteral("FONT_NAME"), font.family()));
            view->setFont(font);
        },
    };
    for (const std::function<void()> &step : steps) {
        if (const std::optional<QString> message = errorMessageOf(step))
            INI_ShowMessage(m_boxes, Messages::SettingsLoadContext + *message);
    }
}

void TForm1::INI_SAVEExecute()
{
    INI_SavePosition(*this);
    INI_SaveChecks(*this);
    INI_WriteString(Options, QStringLiteral("DOSSIER"), JvDirectoryEdit1->text());
    INI_WriteString(Options, QStringLiteral("MASQUE"), Edit_MAsk->text());
    INI_WriteString(Options, QStringLiteral("CHERCHE_RTF"), Edit_RTF_search->text());
    INI_WriteString(Options, QStringLiteral("CHERCHE_CODE"), Edit_CODE_search->text());
    INI_WriteInteger(Options, QStringLiteral("LARGEUR_LISTE1"), ValueListEditor1->keyColumnWidth());
    INI_WriteInteger(Options, QStringLiteral("LARGEUR_LISTE2"), ValueListEditor2->keyColumnWidth());
    INI_WriteInteger(Options, QStringLiteral("HAUTEUR_RTF"), panelHeight(panel_RTF));
    INI_WriteInteger(Options, QStringLiteral("HAUTEUR_CODE"), panelHeight(PANEL_CODE));
    saveList(*ValueListEditor1, TextListFileName, m_textListState, m_boxes);
    saveList(*ValueListEditor2, CodeListFileName, m_codeListState, m_boxes);
    INI_WriteInteger(Options, QStringLiteral("FONT_SIZE"), pointSizeOf(*Memo1->editor()));
    INI_WriteString(Options, QStringLiteral("FONT_NAME"), Memo1->editor()->font().family());
    m_recentFolders.save();
}

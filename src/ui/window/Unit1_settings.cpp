// Settings load and save: window position, check items, folder, mask, search
// terms, grid and panel sizes, the two list files and the code view's font.
#include "window/Unit1.h"

#include "kinds/ListKind.h"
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
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <functional>
#include <optional>

// One step of the settings: what the load reads into the window and what the save
// writes from it. Both go through the steps in this order.
struct SettingsStep
{
    std::function<void()> load;
    std::function<void()> save;
};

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

void loadList(TValueListEditor &grid, const ListKind &kind, ListFileState &state)
{
    const QString path = listFilePath(kind.listFileName);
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

void saveList(const TValueListEditor &grid, const ListKind &kind, ListFileState &state, MessageBoxService &boxes)
{
    const QString path = listFilePath(kind.listFileName);
    // Another window over the same settings saved its list since this one read it:
    // written over only on the user's yes.
    if (listFileChangedOnDisk(path, state)
        && DLG_MessageBox(boxes, Messages::listChangedOnDiskQuestion(QDir::toNativeSeparators(path), kind.listName),
                          MsgKind::Warning, MsgButton::Yes | MsgButton::No, MsgButton::No)
               != MsgAnswer::Yes)
        return;
    const QString notice = saveListFile(grid.Strings(), path, state);
    if (!notice.isEmpty())
        DLG_Info(boxes, notice);
}

// A text key of the section OPTIONS: read into the window, with what the window
// holds as its default unless a default of its own is given, and written from it.
SettingsStep textKey(const QString &key, std::function<QString()> shown, std::function<void(const QString &)> show,
                     std::optional<QString> readDefault = std::nullopt)
{
    return {[=] { show(INI_ReadString(Options, key, readDefault.value_or(shown()))); },
            [=] { INI_WriteString(Options, key, shown()); }};
}

SettingsStep textKey(const QString &key, QLineEdit *edit)
{
    return textKey(
        key, [edit] { return edit->text(); }, [edit](const QString &text) { edit->setText(text); });
}

SettingsStep integerKey(const QString &key, std::function<int()> shown, std::function<void(int)> show)
{
    return {[=] { show(INI_ReadInteger(Options, key, shown())); }, [=] { INI_WriteInteger(Options, key, shown()); }};
}

} // namespace

std::vector<SettingsStep> TForm1::settingsSteps()
{
    QWidget *const codeView = Memo1->editor();
    const auto changeCodeFont = [codeView](const std::function<void(QFont &)> &change) {
        QFont font = codeView->font();
        change(font);
        codeView->setFont(font);
    };
    std::vector<SettingsStep> steps = {
        {[this] { INI_LoadPosition(*this); }, [this] { INI_SavePosition(*this); }},
        {[this] { INI_LoadChecks(*this); }, [this] { INI_SaveChecks(*this); }},
        // Read before the folder below joins it; written last, so that its section
        // follows the specified ones in a new file.
        {[this] {
             m_recentFolders.load();
             showRecentFolders();
         },
         [] {}},
        textKey(
            QStringLiteral("DOSSIER"), [this] { return JvDirectoryEdit1->text(); },
            [this](const QString &folder) {
                // Its change handler lists the folder.
                JvDirectoryEdit1->setText(QFileInfo(folder).isDir() ? folder : defaultTemplateFolder());
            },
            QString()),
        textKey(
            QStringLiteral("MASQUE"), [this] { return Edit_MAsk->text(); },
            [this](const QString &mask) {
                Edit_MAsk->setText(mask);
                JvFileListBox1->setMask(Edit_MAsk->text());
            }),
        textKey(QStringLiteral("CHERCHE_RTF"), Edit_RTF_search),
        textKey(QStringLiteral("CHERCHE_CODE"), Edit_CODE_search),
        integerKey(
            QStringLiteral("LARGEUR_LISTE1"), [this] { return ValueListEditor1->keyColumnWidth(); },
            [this](int width) { ValueListEditor1->setKeyColumnWidth(width); }),
        integerKey(
            QStringLiteral("LARGEUR_LISTE2"), [this] { return ValueListEditor2->keyColumnWidth(); },
            [this](int width) { ValueListEditor2->setKeyColumnWidth(width); }),
        integerKey(
            QStringLiteral("HAUTEUR_RTF"), [this] { return panelHeight(panel_RTF); },
            [this](int height) { setPanelHeight(panel_RTF, height); }),
        integerKey(
            QStringLiteral("HAUTEUR_CODE"), [this] { return panelHeight(PANEL_CODE); },
            [this](int height) { setPanelHeight(PANEL_CODE, height); }),
    };
    for (ListTab &tab : m_listTabs)
        steps.push_back({[&tab] { loadList(*tab.grid, *tab.kind, tab.listFile); },
                         [this, &tab] { saveList(*tab.grid, *tab.kind, tab.listFile, m_boxes); }});
    steps.insert(steps.end(), {
                                  integerKey(
                                      QStringLiteral("FONT_SIZE"), [codeView] { return pointSizeOf(*codeView); },
                                      [changeCodeFont](int size) {
                                          if (size > 0)
                                              changeCodeFont([size](QFont &font) { font.setPointSize(size); });
                                      }),
                                  textKey(
                                      QStringLiteral("FONT_NAME"), [codeView] { return codeView->font().family(); },
                                      [changeCodeFont](const QString &family) {
                                          changeCodeFont([&family](QFont &font) { font.setFamily(family); });
                                      }),
                                  {[] {}, [this] { m_recentFolders.save(); }},
                              });
    return steps;
}

void TForm1::INI_GETExecute()
{
    // Each step stands alone: one bad value (a position, a list line) is reported,
    // and the steps after it still load, so the next save cannot write the
    // designed values over the user's settings and list files.
    for (const SettingsStep &step : settingsSteps()) {
        if (const std::optional<QString> message = errorMessageOf(step.load))
            INI_ShowMessage(m_boxes, Messages::SettingsLoadContext + *message);
    }
}

void TForm1::INI_SAVEExecute()
{
    // The first step that fails ends the save; what was written before stays.
    for (const SettingsStep &step : settingsSteps())
        step.save();
}

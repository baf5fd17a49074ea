/*
 * Serves the window's desktop requests with Qt's dialogs and URL opening. The dialog calls return
 * once the user has answered; a cancel gives nullopt for the font and an empty text for a folder
 * or file.
 */
#include "platform/PlatformServices.h"

#include "platform/FontSizeDialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

std::optional<QFont> DesktopServices::chooseFont(QWidget *parent, const QFont &initial, int maxPointSize)
{
    FontSizeDialog dialog(initial, maxPointSize, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFont();
}

QString DesktopServices::browseFolder(QWidget *parent, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, QStringLiteral("Choisir un dossier"), start);
}

QString DesktopServices::saveFileName(QWidget *parent, const QString &title, const QString &start,
                                      const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, title, start, filter);
}

bool DesktopServices::openWithDesktop(const QString &target)
{
    // A path that exists must become a file URL, or the drive letter in "C:/x" would be read as a
    // scheme. Other text is taken as an address.
    const QUrl url = QFileInfo::exists(target) ? QUrl::fromLocalFile(target) : QUrl(target);
    return QDesktopServices::openUrl(url);
}

void DesktopServices::terminate()
{
    // Leaves the event loop without closing the window, so no closing event runs.
    QCoreApplication::exit(0);
}

/*
 * Loads the embedded style sheet and applies it on top of Fusion, touching the application's look
 * only once the sheet is open.
 */
#include "platform/VisualStyle.h"

#include "messages/Messages.h"
#include "messages/zt32_Dialogs.h"

#include <QApplication>
#include <QFile>

bool applyVisualStyle(QApplication &app, MessageBoxService &boxes)
{
    // Registers the resource explicitly, which must happen before a ":/" path is opened.
    Q_INIT_RESOURCE(tolvan);
    QFile sheet(QStringLiteral(":/styles/Metropolis UI Blue.qss"));
    if (!sheet.open(QIODevice::ReadOnly)) {
        DLG_MessageBox(boxes, Messages::StyleMissing, MsgKind::Error, MsgButton::OK);
        return false;
    }
    app.setStyle(QStringLiteral("Fusion"));
    app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return true;
}

#include "platform/VisualStyle.h"

#include "messages/zt32_Dialogs.h"

#include <QApplication>
#include <QFile>

bool applyVisualStyle(QApplication &app, MessageBoxService &boxes)
{
    Q_INIT_RESOURCE(tolvan);
    QFile sheet(QStringLiteral(":/styles/Metropolis UI Blue.qss"));
    if (!sheet.open(QIODevice::ReadOnly)) {
        DLG_MessageBox(boxes, QStringLiteral("Style \"Metropolis UI Blue\" introuvable"), MsgKind::Error, MsgButton::OK);
        return false;
    }
    app.setStyle(QStringLiteral("Fusion"));
    app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return true;
}

/*
 * Shows a request as a modal message box and returns the answer. show() adds the requested buttons
 * from kButtons, notes which QPushButton stands for which MsgButton, and translates the clicked
 * one back after exec(). The close box takes a separate path through FrenchMessageBox and gives
 * Cancel, even when the request has no such button.
 */
#include "platform/QtMessageBoxService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

namespace {

// Tells the close box apart from the Esc key: the close box always answers Cancel.
// A button ends the box without a close event, so a close that comes before any
// button was clicked is the close box (or Alt+F4).
class FrenchMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;
    // Read by show() after exec(), ahead of the clicked button.
    bool closedByCloseBox = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Tested before the base class runs, because its handler records the escape button as
        // clicked, and the two cases would then look alike.
        if (!clickedButton())
            closedByCloseBox = true;
        QMessageBox::closeEvent(event);
    }
};

QMessageBox::Icon iconFor(const MessageBoxRequest &request)
{
    // The flag wins over the kind, so a Confirmation with errorIcon shows the critical icon.
    if (request.errorIcon)
        return QMessageBox::Critical;
    switch (request.kind) {
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    case MsgKind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec
{
    MsgButton button;
    const char *caption;
    QMessageBox::ButtonRole role;
};

const ButtonSpec kButtons[] = {
    {MsgButton::Yes, "&Oui", QMessageBox::YesRole},
    {MsgButton::No, "&Non", QMessageBox::NoRole},
    {MsgButton::OK, "OK", QMessageBox::AcceptRole},
    {MsgButton::Cancel, "Annuler", QMessageBox::RejectRole},
};

} // namespace

MsgAnswer QtMessageBoxService::show(const MessageBoxRequest &request)
{
    FrenchMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(request.title);
    box.setIcon(iconFor(request));
    box.setText(request.text);
    // Characters such as < in a file name or error text are shown as they are, not read as markup.
    box.setTextFormat(Qt::PlainText);

    QHash<QAbstractButton *, MsgButton> answers;
    for (const ButtonSpec &entry : kButtons) {
        if (!request.buttons.testFlag(entry.button))
            continue;
        QPushButton *button = box.addButton(QString::fromUtf8(entry.caption), entry.role);
        answers.insert(button, entry.button);
        if (entry.button == request.defaultButton)
            box.setDefaultButton(button);
        if (entry.button == request.escapeButton)
            box.setEscapeButton(button);
    }

    if (QScreen *screen = QApplication::primaryScreen()) {
        const int halfWidth = screen->availableGeometry().width() / 2;
        // The label is found by the name Qt gives it internally. If no label has that name, the
        // box keeps its own width.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            label->setWordWrap(true);
            label->setMaximumWidth(halfWidth);
        }
    }
    box.exec();
    if (box.closedByCloseBox)
        return MsgButton::Cancel;
    // A button missing from the table also counts as Cancel.
    return answers.value(box.clickedButton(), MsgButton::Cancel);
}

/*
 * Queues Qt key events for the widget that has the focus: Ctrl down, the translated key down and
 * up, then Ctrl up. Without a focus widget nothing is posted.
 */
#include "platform/zt32_keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// Letters and digits have the same codes as virtual keys and as Qt keys.
int qtKeyOf(int virtualKey)
{
    const bool digit = virtualKey >= '0' && virtualKey <= '9';
    const bool letter = virtualKey >= 'A' && virtualKey <= 'Z';
    return digit || letter ? virtualKey : 0;
}

void post(QWidget *target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
{
    // The event queue takes ownership of a posted event, so it is made on the heap and not deleted
    // here.
    QCoreApplication::postEvent(target, new QKeyEvent(type, key, modifiers));
}

} // namespace

void KEY_SendCtrl(int key)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    post(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    if (const int qtKey = qtKeyOf(key)) {
        post(target, QEvent::KeyPress, qtKey, Qt::ControlModifier);
        post(target, QEvent::KeyRelease, qtKey, Qt::ControlModifier);
    }
    post(target, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
}

#include "widgets/AccessibleWidgets.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

// A widget whose focus proxy is another: Qt's hasFocus() follows the proxy, so the
// widget would report the focus together with the one that has it.
class FocusProxyContainer : public QAccessibleWidget
{
public:
    using QAccessibleWidget::QAccessibleWidget;

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (widget()->focusProxy()) {
            state.focused = false;
            state.focusable = false;
        }
        return state;
    }
};

QAccessibleInterface *accessibleWidget(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    // Asked for "QWidget" only when Qt has no interface of its own for a class below it:
    // the folder box, the views, the tabs, a text view's inner viewport.
    if (className == QLatin1String("QWidget") && widget->focusProxy())
        return new FocusProxyContainer(widget);
    if (className == QLatin1String("QSplitterHandle"))
        return new QAccessibleWidget(widget, QAccessible::Separator);
    return nullptr;
}

} // namespace

void installAccessibleWidgets()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(accessibleWidget);
}

#include "widgets/AccessibleWidgets.h"

#include <QAccessibleWidget>
#include <QStringList>
#include <QWidget>

namespace {

// A container whose focus proxy is one of its children: Qt's hasFocus() follows the
// proxy, so the container would report the focus together with that child.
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
    static const QStringList focusProxyContainers{QStringLiteral("TJvDirectoryEdit"), QStringLiteral("TJvRichEdit"),
                                                  QStringLiteral("QTabWidget")};
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (focusProxyContainers.contains(className))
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

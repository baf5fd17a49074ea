#include "PlatformServices.h"
#include "QtMessageBoxService.h"
#include "Unit1.h"
#include "VisualStyle.h"

#include <QApplication>
#include <QGuiApplication>

// Errors that escape a handler are shown by the default error report; the
// application then goes on with the next event.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv, MessageBoxService &boxes) : QApplication(argc, argv), m_boxes(boxes) {}

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const AppError &error) {
            showErrorReport(m_boxes, error.message());
        } catch (const std::exception &error) {
            showErrorReport(m_boxes, QString::fromUtf8(error.what()));
        }
        return false;
    }

private:
    MessageBoxService &m_boxes;
};

int main(int argc, char *argv[])
{
    QtMessageBoxService boxes;
    Application app(argc, argv, boxes);
    QGuiApplication::setDesktopFileName(QStringLiteral("tolvan_RTF"));
    applyVisualStyle(app, boxes);

    DesktopServices desktop;
    TForm1 form(boxes, desktop);
    form.show();
    return app.exec();
}

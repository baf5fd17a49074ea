#include "settings/CommandLine.h"
#include "settings/DataLocations.h"
#include "platform/PlatformServices.h"
#include "platform/QtMessageBoxService.h"
#include "Startup.h"
#include "window/Unit1.h"
#include "platform/VisualStyle.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>
#include <cstdio>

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

namespace {

// Every size the build drew, so the window and task bar pick a sharp one at any density.
QIcon programIcon()
{
    QIcon icon;
    const QDir sizes(QStringLiteral(":/icons"));
    for (const QString &size : sizes.entryList(QDir::Dirs))
        icon.addFile(sizes.filePath(size + QStringLiteral("/" TOLVAN_APP_ID ".png")));
    return icon;
}

} // namespace

int main(int argc, char *argv[])
{
    // --help and --version answer without a display when nothing else is given;
    // with Qt's own options (-platform ...) they are answered after Qt took those.
    try {
        if (const std::optional<int> exitCode = answerHelpOrVersion(parseCommandLine(argumentsOf(argc, argv))))
            return *exitCode;
    } catch (const AppError &) {
    }

    QtMessageBoxService boxes;
    Application app(argc, argv, boxes);
    QGuiApplication::setDesktopFileName(QStringLiteral(TOLVAN_APP_ID));
    QGuiApplication::setWindowIcon(programIcon());
    installFrenchTranslations(app);

    CommandLine line;
    try {
        line = parseCommandLine(QCoreApplication::arguments().mid(1));
    } catch (const AppError &error) {
        std::fputs(qPrintable(QStringLiteral("tolvan_RTF : %1\nVoir : tolvan_RTF --help\n").arg(error.message())), stderr);
        return 2;
    }
    if (const std::optional<int> exitCode = answerHelpOrVersion(line))
        return *exitCode;

    applyVisualStyle(app, boxes);
    try {
        prepareUserFolders();
    } catch (const AppError &error) {
        showErrorReport(boxes, error.message());
    }

    DesktopServices desktop;
    TForm1 form(boxes, desktop);
    if (!line.path.isEmpty())
        form.guarded([&] { form.openAtStart(line.path); });
    form.show();
    // For the tests of the installed program only: close through the close box
    // (which saves the settings) once the window is shown and its file loaded.
    if (qEnvironmentVariableIsSet("TOLVAN_RTF_CLOSE_AFTER_START"))
        QTimer::singleShot(0, &form, &QWidget::close);
    return app.exec();
}

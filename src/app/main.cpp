#include "RunsWithoutWindow.h"
#include "Startup.h"
#include "commandline/CommandLine.h"
#include "errors/ErrorMessage.h"
#include "platform/PlatformServices.h"
#include "platform/QtMessageBoxService.h"
#include "platform/VisualStyle.h"
#include "settings/DataLocations.h"
#include "window/Unit1.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <csignal>
#include <cstdio>

// Errors that escape a handler are shown by the default error report; the
// application then goes on with the next event.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv, MessageBoxService &boxes) : QApplication(argc, argv), m_boxes(boxes) {}

    bool notify(QObject *receiver, QEvent *event) override
    {
        bool handled = false;
        if (const std::optional<QString> message =
                errorMessageOf([&] { handled = QApplication::notify(receiver, event); })) {
            showErrorReport(m_boxes, *message);
            return false;
        }
        return handled;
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

// The command line once Qt took its own options; nothing, the message printed, when
// it does not hold together.
std::optional<CommandLine> commandLineAfterQt()
{
    CommandLine line;
    if (const std::optional<QString> message =
            errorMessageOf([&] { line = parseCommandLine(QCoreApplication::arguments().mid(1)); })) {
        std::fputs(qPrintable(QStringLiteral("tolvan_RTF : %1\nVoir : tolvan_RTF --help\n").arg(*message)), stderr);
        return std::nullopt;
    }
    return line;
}

} // namespace

int main(int argc, char *argv[])
{
    // A write past the file-size limit fails with its error, which the user reads,
    // instead of the system's signal killing the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);

    // --help and --version answer without a display when nothing else is given;
    // with Qt's own options (-platform ...) they are answered after Qt took those.
    std::optional<int> early;
    // A command line Qt has not read yet may hold Qt's own options: its errors wait for that.
    errorMessageOf([&] { early = answerHelpOrVersion(parseCommandLine(argumentsOf(argc, argv))); });
    if (early)
        return *early;

    // A run without a window lays out documents on the offscreen platform unless
    // another is given: no display needed, no window ever shown.
    if (asksForRunWithoutWindow(argumentsOf(argc, argv))) {
        if (!argumentsOf(argc, argv).contains(QStringLiteral("-platform")))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        // The system's error texts in French, as the window shows them.
        installFrenchTranslations(app);
        const std::optional<CommandLine> line = commandLineAfterQt();
        if (!line)
            return 2;
        if (const std::optional<int> exitCode = answerHelpOrVersion(*line))
            return *exitCode;
        return runWithoutWindow(*line);
    }

    QtMessageBoxService boxes;
    Application app(argc, argv, boxes);
    QGuiApplication::setDesktopFileName(QStringLiteral(TOLVAN_APP_ID));
    QGuiApplication::setWindowIcon(programIcon());
    installFrenchTranslations(app);

    const std::optional<CommandLine> parsed = commandLineAfterQt();
    if (!parsed)
        return 2;
    const CommandLine &line = *parsed;
    if (const std::optional<int> exitCode = answerHelpOrVersion(line))
        return *exitCode;

    applyVisualStyle(app, boxes);
    if (const std::optional<QString> message = errorMessageOf(prepareUserFolders))
        showErrorReport(boxes, *message);

    DesktopServices desktop;
    TForm1 form(boxes, desktop);
    if (!line.path.isEmpty())
        form.guarded([&] { form.openAtStart(line.path); });
    form.show();
    return app.exec();
}

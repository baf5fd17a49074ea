#pragma once
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

// The desktop pieces the window needs besides message boxes: the font dialog, the
// folder browser and the desktop's "open". Tests hand the window a scripted stand-in.
class PlatformServices
{
public:
    virtual ~PlatformServices() = default;
    // The chosen font, or nothing when the user cancelled. No size above maxPointSize is offered.
    virtual std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial, int maxPointSize) = 0;
    // The chosen folder, or an empty text when the user cancelled.
    virtual QString browseFolder(QWidget *parent, const QString &start) = 0;
    // The name of a file to write, or an empty text when the user cancelled. A stand-in
    // without dialogs (a benchmark) cancels.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &start, const QString &filter)
    {
        Q_UNUSED(parent)
        Q_UNUSED(title)
        Q_UNUSED(start)
        Q_UNUSED(filter)
        return {};
    }
    // Opens a document, a folder or a web address with the desktop; false when it could not.
    virtual bool openWithDesktop(const QString &target) = 0;
    // Ends the application at once, without the closing event.
    virtual void terminate() = 0;
};

// The real desktop: Qt dialogs and QDesktopServices.
class DesktopServices : public PlatformServices
{
public:
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial, int maxPointSize) override;
    QString browseFolder(QWidget *parent, const QString &start) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &start, const QString &filter) override;
    bool openWithDesktop(const QString &target) override;
    void terminate() override;
};

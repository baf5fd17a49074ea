#pragma once
#include "ScriptedBoxes.h"
#include "platform/PlatformServices.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class TForm1;

// The desktop pieces, scripted.
class ScriptedPlatform : public PlatformServices
{
public:
    std::optional<QFont> chooseFont(QWidget *parent, const QFont &initial, int maxPointSize) override;
    QString browseFolder(QWidget *parent, const QString &start) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &start, const QString &filter) override;
    bool openWithDesktop(const QString &target) override;
    void terminate() override { terminated = true; }

    std::optional<QFont> nextFont; // nothing: the dialog is cancelled
    QString nextFolder;            // empty: the browser is cancelled
    QString nextSaveName;          // empty: the save dialog is cancelled
    QStringList saveDialogs;       // the title of each save dialog shown
    int fontDialogs = 0;
    int lastMaxPointSize = 0;
    QStringList opened;
    bool terminated = false;
};

// A program folder in a temporary directory (settings and list files land there),
// a template folder and the window's data folder (its undo journal) beside it, and
// the real window over scripted services.
class WindowFixture
{
public:
    WindowFixture();
    ~WindowFixture();

    QString programFolder() const;  // with a trailing "/"
    QString templateFolder() const; // without a trailing "/"
    // The window's undo journal, in a data folder of its own ("data").
    QString journalFolder() const;
    // Writes a file into the template folder and returns its path.
    QString writeTemplate(const QString &name, const QByteArray &bytes) const;
    QByteArray readTemplate(const QString &name) const;

    // Creates the window (reading the settings) and shows it; the settings
    // file gets DOSSIER = the template folder unless one was written before.
    // The boxes are the scripted ones unless another service is given.
    TForm1 &open();
    TForm1 &open(MessageBoxService &service);
    // Closes the window through its close box (runs the settings save); true when it closed.
    bool closeWindow();
    void destroyWindow();

    TForm1 *form() const { return m_form.get(); }

    ScriptedBoxes boxes;
    ScriptedPlatform platform;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TForm1> m_form;
};

// Answers the real message boxes as a person would, with the keyboard or the close
// box, one gesture per box in order (Enter once the list is used up), and records
// what each box showed.
class RealBoxDriver : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QStringList captions; // in display order
        QString defaultCaption;
        int icon = 0; // QMessageBox::Icon
    };

    explicit RealBoxDriver(QList<Gesture> gestures = {});
    QList<Seen> seen;

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    QList<Gesture> m_gestures;
    QList<QPointer<QWidget>> m_handled;
};

// The names the file list shows, in order.
QStringList listedNames(const TForm1 &form);

// A small RTF document whose one font is Arial and whose body is body, raw RTF.
QByteArray rtfDocument(const QByteArray &body);

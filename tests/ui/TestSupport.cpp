/*
 * These are the scripted desktop and the fixture that let UI tests run the real window without a
 * user. The platform methods return answers set beforehand and log each request. The fixture
 * points the settings path into a temporary directory first, because open() then builds a form
 * that reads its settings from there. Real message boxes block their caller, so the driver answers
 * them from a timer that keeps firing in the box's own event loop.
 */
#include "TestSupport.h"

#include "settings/zt32_ini.h"
#include "widgets/TJvFileListBox.h"
#include "window/Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

std::optional<QFont> ScriptedPlatform::chooseFont(QWidget *, const QFont &, int maxPointSize)
{
    ++fontDialogs;
    lastMaxPointSize = maxPointSize;
    return nextFont;
}

QString ScriptedPlatform::browseFolder(QWidget *, const QString &)
{
    return nextFolder;
}

QString ScriptedPlatform::saveFileName(QWidget *, const QString &title, const QString &, const QString &)
{
    saveDialogs.append(title);
    return nextSaveName;
}

bool ScriptedPlatform::openWithDesktop(const QString &target)
{
    opened.append(target);
    return true;
}

WindowFixture::WindowFixture()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("modeles"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    INI_SetExecutablePath(m_dir.filePath(QStringLiteral("program/tolvan_RTF")));
}

WindowFixture::~WindowFixture()
{
    // The window goes before the settings path is cleared, so that its destruction still sees this
    // fixture's folder.
    destroyWindow();
    INI_SetExecutablePath({});
}

QString WindowFixture::programFolder() const
{
    return m_dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
}

QString WindowFixture::journalFolder() const
{
    return m_dir.filePath(QStringLiteral("data/journal"));
}

QString WindowFixture::templateFolder() const
{
    return m_dir.filePath(QStringLiteral("modeles"));
}

QString WindowFixture::writeTemplate(const QString &name, const QByteArray &bytes) const
{
    const QString path = QDir(templateFolder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

QByteArray WindowFixture::readTemplate(const QString &name) const
{
    QFile file(QDir(templateFolder()).filePath(name));
    // A file that cannot be opened gives the same empty bytes as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

TForm1 &WindowFixture::open()
{
    return open(boxes);
}

TForm1 &WindowFixture::open(MessageBoxService &service)
{
    if (!QFile::exists(INI_FileName()))
        INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), templateFolder());
    // On a second call the new form is built before the assignment destroys the old one, and
    // references from the first call then dangle.
    m_form = std::make_unique<TForm1>(service, platform);
    m_form->setJournal(Journal(journalFolder()));
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qWarning("window not exposed");
    return *m_form;
}

bool WindowFixture::closeWindow()
{
    // A form that refuses to close is kept, so the test can go on using it. A form must exist
    // here: the pointer is not checked.
    const bool closed = m_form->close();
    if (closed)
        m_form.reset();
    return closed;
}

void WindowFixture::destroyWindow()
{
    m_form.reset();
}

QByteArray rtfDocument(const QByteArray &body)
{
    return QByteArrayLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ") + body + '}';
}

QStringList listedNames(const TForm1 &form)
{
    QStringList names;
    for (int i = 0; i < form.JvFileListBox1->count(); ++i)
        names.append(form.JvFileListBox1->item(i)->text());
    return names;
}

RealBoxDriver::RealBoxDriver(QList<Gesture> gestures) : m_gestures(std::move(gestures))
{
    startTimer(10);
}

void RealBoxDriver::timerEvent(QTimerEvent *)
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // A box can stay active over several ticks, and this list keeps it to one gesture. A QPointer
    // turns null when its box is deleted, so a later box at the same address still counts as new.
    if (!box || !box->isVisible() || m_handled.contains(box))
        return;
    m_handled.append(box);
    Seen entry;
    entry.title = box->windowTitle();
    entry.text = box->text();
    entry.icon = box->icon();
    QList<QAbstractButton *> buttons = box->buttons();
    // The layout depends on the platform's style, so the order is taken from the screen position,
    // left to right.
    std::sort(buttons.begin(), buttons.end(), [](const QAbstractButton *a, const QAbstractButton *b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    for (const QAbstractButton *button : buttons)
        entry.captions.append(button->text());
    if (box->defaultButton())
        entry.defaultCaption = box->defaultButton()->text();
    seen.append(entry);

    switch (m_gestures.isEmpty() ? Gesture::Enter : m_gestures.takeFirst()) {
    case Gesture::Enter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
    case Gesture::Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
    case Gesture::CloseBox:
        box->close();
        break;
    }
}

#include "TestSupport.h"

#include "TJvFileListBox.h"
#include "Unit1.h"
#include "zt32_ini.h"

#include <QDir>
#include <QFile>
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

bool ScriptedPlatform::openWithDesktop(const QString &target)
{
    opened.append(target);
    return true;
}

WindowFixture::WindowFixture()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("program"));
    QDir(m_dir.path()).mkpath(QStringLiteral("modeles"));
    INI_SetExecutablePath(m_dir.filePath(QStringLiteral("program/tolvan_RTF")));
}

WindowFixture::~WindowFixture()
{
    destroyWindow();
    INI_SetExecutablePath({});
}

QString WindowFixture::programFolder() const
{
    return m_dir.filePath(QStringLiteral("program")) + QLatin1Char('/');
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
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

TForm1 &WindowFixture::open()
{
    if (!QFile::exists(INI_FileName()))
        INI_WriteString(QStringLiteral("OPTIONS"), QStringLiteral("DOSSIER"), templateFolder());
    m_form = std::make_unique<TForm1>(boxes, platform);
    m_form->show();
    if (!QTest::qWaitForWindowExposed(m_form.get()))
        qWarning("window not exposed");
    return *m_form;
}

bool WindowFixture::closeWindow()
{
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

/*
 * Keeps a list of folders, latest first, and stores it under numbered settings keys. Paths are
 * cleaned on every way in, so "C:/a/" and "C:/a" count as one folder.
 */
#include "settings/RecentFolders.h"

#include "settings/zt32_ini.h"

#include <QDir>

namespace {

const QString Section = QStringLiteral("DOSSIERS_RECENTS");

QString keyOf(int index)
{
    return QStringLiteral("DOSSIER%1").arg(index + 1);
}

} // namespace

void RecentFolders::add(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (clean.isEmpty())
        return;
    m_folders.removeAll(clean);
    m_folders.prepend(clean);
    while (m_folders.size() > Max)
        m_folders.removeLast();
}

void RecentFolders::remove(const QString &folder)
{
    m_folders.removeAll(QDir::cleanPath(folder));
}

void RecentFolders::load(const QString &path)
{
    m_folders.clear();
    for (int i = 0; i < Max; ++i) {
        const QString folder = QDir::cleanPath(INI_ReadString(Section, keyOf(i), {}, path));
        // Empty keys and repeats are skipped, so later folders move up.
        if (!folder.isEmpty() && !m_folders.contains(folder))
            m_folders.append(folder);
    }
}

void RecentFolders::save(const QString &path) const
{
    for (int i = 0; i < Max; ++i)
        INI_WriteString(Section, keyOf(i), m_folders.value(i), path);
}

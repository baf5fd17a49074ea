#pragma once
#include <QString>
#include <QStringList>

// The folders last opened, the latest first, without a repeat, at most eight. They
// are kept in the settings file in a section of their own ("DOSSIERS_RECENTS",
// keys DOSSIER1 to DOSSIER8), beside the sections the program has always written.
class RecentFolders
{
public:
    static constexpr int Max = 8;

    const QStringList &folders() const { return m_folders; }
    // Puts folder first; it leaves its former place, and the ninth folder goes.
    void add(const QString &folder);
    void remove(const QString &folder);

    // An empty path means the settings file. A key without a value is no folder.
    void load(const QString &path = {});
    // Writes every key of the section, those beyond the folders held empty.
    void save(const QString &path = {}) const;

private:
    QStringList m_folders;
};

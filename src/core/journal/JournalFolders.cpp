/*
 * Builds and recognises the names used in the journal folder, and lists runs and entries by them.
 * The listings sort by name and keep only what fits the patterns, so set-aside folders and
 * temporary files stay out of them.
 */
#include "journal/JournalFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString runFolderOf(const QString &journalFolder, const QString &id)
{
    return QDir(journalFolder).filePath(id);
}

// Padding makes the order of names that of numbers: 7 gives "000007.entry", which sorts before
// "000010.entry". The number must stay within six digits, as isEntryName refuses a seventh.
QString entryName(int number)
{
    return QStringLiteral("%1.entry").arg(number, 6, 10, QLatin1Char('0'));
}

bool isEntryName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{6}\\.entry$"));
    return pattern.match(name).hasMatch();
}

bool isRunId(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{8}-\\d{9}-\\d+-\\d+$"));
    return pattern.match(name).hasMatch();
}

QStringList entriesOf(const QString &runFolder)
{
    QStringList entries = QDir(runFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    entries.removeIf([](const QString &name) { return !isEntryName(name); });
    return entries;
}

QStringList runIdsOf(const QString &journalFolder)
{
    QStringList ids = QDir(journalFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    ids.removeIf([](const QString &name) { return !isRunId(name); });
    return ids;
}

QString setAsideName(const QString &path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = QStringLiteral("%1.abime-%2").arg(path, stamp);
    // The stamp stops at seconds: a second name asked for within the same one gets "-2", a third
    // "-3".
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1.abime-%2-%3").arg(path, stamp).arg(n);
    return name;
}

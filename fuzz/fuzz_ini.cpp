// Any bytes as a settings file: the reads of the settings routines, then a write
// of a value taken from the same bytes. The checks are shared with the replay
// test, which defines TOLVAN_FUZZ_REPLAY.
#include "errors/AppError.h"
#include "settings/IniFile.h"
#include "settings/zt32_ini.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

// An empty text, or what went wrong. A written value reads back unchanged (cut to
// 2047 characters) and the other values stay as they were.
inline QString checkSettingsFile(const QByteArray &bytes, const QString &folder)
{
    const QString options = QStringLiteral("OPTIONS");
    const QString path = folder + QStringLiteral("/tolvan_RTF.INI");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QStringLiteral("cannot write the input file");
    file.close();

    const QString stored =
        INI_ReadString(QStringLiteral("tolvan_RTF"), QStringLiteral("Form1"), QStringLiteral("0:0:800:600"), path);
    try {
        positionOnScreens(stored, QRect(0, 0, 800, 600), {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    } catch (const AppError &) {
    }
    INI_ReadInteger(options, QStringLiteral("LARGEUR_LISTE1"), 150, path);
    INI_ReadBool(QStringLiteral("CASES_A_COCHER"), QStringLiteral("chk_ShowCode"), false, path);
    if (INI_ReadString(options, QStringLiteral("DOSSIER"), {}, path).size() > 2047)
        return QStringLiteral("a value longer than 2047 characters");

    IniFile ini = IniFile::fromBytes(bytes);
    const std::optional<QString> maskBefore = ini.value(options, QStringLiteral("MASQUE"));
    // The value to write: the input's first line read as UTF-8.
    QString value = QString::fromUtf8(bytes.left(200));
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\r') || value.at(i) == QLatin1Char('\n')) {
            value.truncate(i);
            break;
        }
    }
    ini.setValue(options, QStringLiteral("CHERCHE_RTF"), value);
    const IniFile again = IniFile::fromBytes(ini.toBytes());
    if (again.value(options, QStringLiteral("CHERCHE_RTF")) != value.left(2047))
        return QStringLiteral("the written value reads back as \"%1\"")
            .arg(again.value(options, QStringLiteral("CHERCHE_RTF")).value_or(QStringLiteral("(none)")));
    if (again.value(options, QStringLiteral("MASQUE")) != maskBefore)
        return QStringLiteral("another value changed");
    return {};
}

#ifndef TOLVAN_FUZZ_REPLAY
#include "FuzzEntry.h"
TOLVAN_FUZZ_TARGET([](const QByteArray &bytes) {
    static QTemporaryDir folder;
    return checkSettingsFile(bytes, folder.path());
})
#endif

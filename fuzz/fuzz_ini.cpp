#include "AppError.h"
#include "IniFile.h"
#include "zt32_ini.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

// Any bytes as a settings file: the reads of the settings routines, then a
// write of a value taken from the same bytes that must read back unchanged,
// other values staying as they were.

static QTemporaryDir *folder = nullptr;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    folder = new QTemporaryDir;
    return 0;
}

static const QString Options = QStringLiteral("OPTIONS");
static const QString Checks = QStringLiteral("CASES_A_COCHER");

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString path = folder->filePath(QStringLiteral("tolvan_RTF.INI"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            abort();
    }
    const QString stored = INI_ReadString(QStringLiteral("tolvan_RTF"), QStringLiteral("Form1"), QStringLiteral("0:0:800:600"), path);
    try {
        positionFromStored(stored, QRect(0, 0, 800, 600), QRect(0, 0, 1920, 1080));
    } catch (const AppError &) {
    }
    INI_ReadInteger(Options, QStringLiteral("LARGEUR_LISTE1"), 150, path);
    INI_ReadBool(Checks, QStringLiteral("chk_ShowCode"), false, path);
    INI_Explode(stored, QStringLiteral(":"));
    if (INI_ReadString(Options, QStringLiteral("DOSSIER"), {}, path).size() > 2047)
        abort();

    // The value to write: the input's first line read as UTF-8.
    IniFile ini = IniFile::fromBytes(bytes);
    const std::optional<QString> maskBefore = ini.value(Options, QStringLiteral("MASQUE"));
    QString value = QString::fromUtf8(bytes.left(200));
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) == QLatin1Char('\r') || value.at(i) == QLatin1Char('\n')) {
            value.truncate(i);
            break;
        }
    }
    ini.setValue(Options, QStringLiteral("CHERCHE_RTF"), value);
    const IniFile again = IniFile::fromBytes(ini.toBytes());
    if (again.value(Options, QStringLiteral("CHERCHE_RTF")) != value.left(2047))
        abort();
    if (again.value(Options, QStringLiteral("MASQUE")) != maskBefore)
        abort();
    return 0;
}

/*
 * Finds the settings file next to the executable, reads and writes single values in it and turns
 * window positions into text and back. Paths start from INI_ExecutablePath, so setting the
 * override moves the default settings file, the folder and the name together. Each access loads
 * the file again, and a write saves it whole. Numbers, booleans and the parts of a position share
 * parseIniInteger, so the same spellings are accepted everywhere.
 */
#include "zt32_ini.h"

#include "AppError.h"
#include "IniFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <limits>

namespace {

QString &executablePathOverride()
{
    // Built on first use, so it is ready even for a call made while other static objects are being
    // set up.
    static QString path;
    return path;
}

QString settingsPath(const QString &path)
{
    return path.isEmpty() ? INI_FileName() : path;
}

// Value of an ASCII digit of the base, or -1.
int digitValueIn(QChar c, int base)
{
    const char16_t u = c.toLower().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

void INI_SetExecutablePath(const QString &path)
{
    executablePathOverride() = path;
}

QString INI_ExecutablePath()
{
    const QString &path = executablePathOverride();
    return path.isEmpty() ? QCoreApplication::applicationFilePath() : path;
}

QString INI_FileName()
{
    const QString executable = INI_ExecutablePath();
    if (executable.isEmpty())
        return {};
    const QFileInfo info(executable);
    if (info.suffix().isEmpty())
        return executable + QStringLiteral(".INI");
    // suffix() excludes the dot, so the dot stays: "zt32.exe" loses three characters, leaving
    // "zt32.", and becomes "zt32.INI". Only the last extension is replaced.
    return executable.left(executable.size() - info.suffix().size()) + QStringLiteral("INI");
}

QString INI_AppDir()
{
    return QFileInfo(INI_ExecutablePath()).absolutePath() + QLatin1Char('/');
}

QString INI_AppName(bool upper)
{
    const QString name = QFileInfo(INI_ExecutablePath()).completeBaseName();
    return upper ? name.toUpper() : name;
}

QString INI_ReadString(const QString &section, const QString &key, const QString &defaultValue, const QString &path)
{
    return IniFile::load(settingsPath(path)).value(section, key).value_or(defaultValue.left(2047));
}

void INI_WriteString(const QString &section, const QString &key, const QString &value, const QString &path)
{
    // The path is settled once, so that loading and saving work on the same file.
    const QString file = settingsPath(path);
    IniFile ini = IniFile::load(file);
    ini.setValue(section, key, value);
    ini.save(file);
}

int parseIniInteger(const QString &text, bool *ok)
{
    *ok = false;
    qsizetype i = 0;
    // Only leading blanks are skipped; a blank after the digits makes the text invalid.
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    int base = 10;
    const QStringView rest = QStringView(text).mid(i);
    // After the prefix only digits may follow: "$1F", "x1F" and "0x1F" all give 31, while "1F"
    // without a prefix is read as decimal and refused.
    if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        base = 16, i += 2;
    else if (rest.startsWith(QLatin1Char('$')) || rest.startsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        base = 16, i += 1;
    // A sign or prefix with nothing behind it ends here with ok still false.
    if (i >= text.size())
        return 0;
    // Hexadecimal takes the 32 bits as they are ("$FFFFFFFF" is -1), decimal
    // must stay within the range of int.
    const qint64 limit = base == 16 ? qint64(std::numeric_limits<quint32>::max())
                                    : qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    qint64 magnitude = 0;
    for (; i < text.size(); ++i) {
        const int digit = digitValueIn(text.at(i), base);
        if (digit < 0)
            return 0;
        magnitude = magnitude * base + digit;
        // Checking at each digit stops a long run of digits before the 64-bit sum could overflow.
        if (magnitude > limit)
            return 0;
    }
    *ok = true;
    const qint64 value = negative ? -magnitude : magnitude;
    // Going through quint32 keeps the low 32 bits, so "$80000000" becomes the lowest int instead
    // of being refused.
    return base == 16 ? int(quint32(value)) : int(value);
}

int INI_ReadInteger(const QString &section, const QString &key, int defaultValue, const QString &path)
{
    // Read as an optional rather than through INI_ReadString, so that a missing key is told apart
    // from an empty value, though both end in the default.
    const std::optional<QString> text = IniFile::load(settingsPath(path)).value(section, key);
    if (!text)
        return defaultValue;
    bool ok;
    const int value = parseIniInteger(*text, &ok);
    return ok ? value : defaultValue;
}

void INI_WriteInteger(const QString &section, const QString &key, int value, const QString &path)
{
    INI_WriteString(section, key, QString::number(value), path);
}

bool INI_ReadBool(const QString &section, const QString &key, bool defaultValue, const QString &path)
{
    // The default travels as 1 or 0 and comes back through the same comparison with 0.
    return INI_ReadInteger(section, key, defaultValue ? 1 : 0, path) != 0;
}

void INI_WriteBool(const QString &section, const QString &key, bool value, const QString &path)
{
    INI_WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), path);
}

QStringList INI_Explode(const QString &text, const QString &separator)
{
    QStringList pieces;
    // Handled apart because searching for an empty separator would not move forward.
    if (separator.isEmpty())
        return text.isEmpty() ? pieces : QStringList{text};
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, from)) {
        pieces.append(text.mid(from, at - from));
        // The next search starts behind the separator, so two in a row yield an empty piece
        // between them.
        from = at + separator.size();
    }
    if (from < text.size())
        pieces.append(text.mid(from));
    return pieces;
}

QString positionToStored(const QRect &geometry)
{
    return QStringLiteral("%1:%2:%3:%4").arg(geometry.x()).arg(geometry.y()).arg(geometry.width()).arg(geometry.height());
}

QRect positionFromStored(const QString &stored, const QRect &current, const QRect &workArea)
{
    const QStringList pieces = INI_Explode(stored, QStringLiteral(":"));
    // Only a shortage is an error; a fifth piece and those after it are not looked at.
    if (pieces.size() < 4)
        throw AppError(QStringLiteral("''%1'' n'est pas une position de fen\u00eatre valide (quatre entiers s\u00e9par\u00e9s par \":\" attendus)")
                           .arg(stored));
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok;
        numbers[i] = parseIniInteger(pieces.at(i), &ok);
        if (!ok)
            throw AppError(QStringLiteral("''%1'' n'est pas une valeur enti\u00e8re valide").arg(pieces.at(i)));
    }
    int left = numbers[0];
    // With a work area of 1920 by 1040 and a current width of 800, "2000:-5:3000:500" gives left
    // 1120, top 0, width 1920 and height 500. The left edge is worked out from the current width,
    // not the stored one.
    if (left > workArea.width())
        left = workArea.width() - current.width();
    const int top = qMax(numbers[1], 0);
    const int width = qMin(numbers[2], workArea.width());
    const int height = qMin(numbers[3], workArea.height());
    return QRect(left, top, width, height);
}

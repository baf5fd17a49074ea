/*
 * Reads and writes single settings, loading the file anew on each call so that no contents are
 * held between calls. Integers and booleans are stored as text, and parseIniInteger decides what
 * counts as a number both for them and for window positions. positionOnScreens parses a stored
 * position, chooses a home work area, applies the load rules there and moves the window further
 * only when its title band is out of reach.
 */
#include "settings/zt32_ini.h"

#include "errors/AppError.h"
#include "messages/Messages.h"
#include "settings/DataLocations.h"
#include "settings/IniFile.h"

#include <limits>

namespace {

QString settingsPath(const QString &path)
{
    return path.isEmpty() ? INI_FileName() : path;
}

// Value of an ASCII digit of the base, or -1.
int digitValueIn(QChar c, int base)
{
    // Lowering the case lets one range serve both "A" and "a". Comparing with ASCII ranges refuses
    // the digits of other scripts, which QChar::isDigit() would accept.
    const char16_t u = c.toLower().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (base == 16 && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

QString INI_FileName()
{
    return settingsFilePath();
}

QString INI_ReadString(const QString &section, const QString &key, const QString &defaultValue, const QString &path)
{
    // The default is cut to the same length as a stored value, so callers meet one limit either
    // way.
    return IniFile::load(settingsPath(path)).value(section, key).value_or(defaultValue.left(2047));
}

void INI_WriteString(const QString &section, const QString &key, const QString &value, const QString &path)
{
    const QString file = settingsPath(path);
    // The whole file is loaded first because save replaces it entirely; the other sections and
    // keys come from this copy.
    IniFile ini = IniFile::load(file);
    ini.setValue(section, key, value);
    ini.save(file);
}

int parseIniInteger(const QString &text, bool *ok)
{
    *ok = false;
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    // i steps past either sign, but only one: in "--5" the second "-" is no digit and the text is
    // refused.
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    int base = 10;
    const QStringView rest = QStringView(text).mid(i);
    // "0x" takes two characters and "$" or "x" one. If "0x" were not recognised here, the text
    // would be read as decimal and fail at the "x".
    if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        base = 16, i += 2;
    else if (rest.startsWith(QLatin1Char('$')) || rest.startsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        base = 16, i += 1;
    // Catches empty text, a lone sign and a bare prefix such as "0x", none of which has a digit.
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
        // The limit is checked after each digit, so magnitude is at most 4294967295 before the
        // next multiplication and stays far inside 64 bits. In decimal "-2147483648" passes, while
        // "2147483648" is refused.
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return 0;
    }
    *ok = true;
    const qint64 value = negative ? -magnitude : magnitude;
    // The sign is applied before the cut to 32 bits: "-$1" gives -1, and "-$FFFFFFFF" wraps round
    // to 1.
    return base == 16 ? int(quint32(value)) : int(value);
}

int INI_ReadInteger(const QString &section, const QString &key, int defaultValue, const QString &path)
{
    const std::optional<QString> text = IniFile::load(settingsPath(path)).value(section, key);
    if (!text)
        return defaultValue;
    bool ok;
    const int value = parseIniInteger(*text, &ok);
    // Text that is present but no integer gives the default, just as a missing key does.
    return ok ? value : defaultValue;
}

void INI_WriteInteger(const QString &section, const QString &key, int value, const QString &path)
{
    INI_WriteString(section, key, QString::number(value), path);
}

bool INI_ReadBool(const QString &section, const QString &key, bool defaultValue, const QString &path)
{
    // Any integer other than 0 is true. A word such as "true" is no integer and gives the default.
    return INI_ReadInteger(section, key, defaultValue ? 1 : 0, path) != 0;
}

void INI_WriteBool(const QString &section, const QString &key, bool value, const QString &path)
{
    INI_WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), path);
}

QStringList INI_Explode(const QString &text, const QString &separator)
{
    QStringList pieces;
    // An empty separator would be found at the same place again and again, and the loop below
    // would not end.
    if (separator.isEmpty())
        return text.isEmpty() ? pieces : QStringList{text};
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, from)) {
        pieces.append(text.mid(from, at - from));
        from = at + separator.size();
    }
    // "a;;b;" split at ";" gives "a", "" and "b": nothing is left after the last separator, so no
    // piece is added.
    if (from < text.size())
        pieces.append(text.mid(from));
    return pieces;
}

QString positionToStored(const QRect &geometry)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(geometry.x())
        .arg(geometry.y())
        .arg(geometry.width())
        .arg(geometry.height());
}

namespace {

// The four integers of a stored position; AppError on fewer pieces or a piece that is no integer.
QRect parseStoredPosition(const QString &stored)
{
    const QStringList pieces = INI_Explode(stored, QStringLiteral(":"));
    // Pieces after the fourth are ignored. "1:2:3:" is refused, since its empty last piece is not
    // kept.
    if (pieces.size() < 4)
        throw AppError(Messages::notAPosition(stored));
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok;
        numbers[i] = parseIniInteger(pieces.at(i), &ok);
        if (!ok)
            throw AppError(Messages::notAnInteger(pieces.at(i)));
    }
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// The load rules, read in the work area's own coordinates so that they hold on
// every screen of a desktop, not only on the one at the origin.
QRect applyPositionRules(const QRect &stored, const QRect &current, const QRect &workArea)
{
    const QPoint origin = workArea.topLeft();
    int left = stored.x() - origin.x();
    // On a work area 1920 wide at the origin, a stored left of 2000 with a current width of 800
    // becomes 1120. A negative left passes unchanged.
    if (left > workArea.width())
        left = workArea.width() - current.width();
    const int top = qMax(stored.y() - origin.y(), 0);
    const int width = qMin(stored.width(), workArea.width());
    const int height = qMin(stored.height(), workArea.height());
    return QRect(left + origin.x(), top + origin.y(), width, height);
}

// The work area that holds most of the window; the first one (the primary
// screen) when none holds any of it.
QRect homeWorkArea(const QRect &window, const QList<QRect> &workAreas)
{
    // Needs at least one work area; positionOnScreens returns before this call when the list is
    // empty.
    QRect home = workAreas.first();
    qint64 best = 0;
    for (const QRect &area : workAreas) {
        const QRect common = area.intersected(window);
        const qint64 size = qint64(common.width()) * common.height();
        // Areas that miss the window have a common size of 0 and cannot win. On a tie the earlier
        // area stays.
        if (size > best)
            best = size, home = area;
    }
    return home;
}

// The band that must stay reachable to move the window: its title bar.
constexpr int TitleBandHeight = 24;
// How much of that band must lie on one work area.
constexpr int MinimumReachableWidth = 100;

bool isReachable(const QRect &window, const QList<QRect> &workAreas)
{
    const QRect band(window.x(), window.y(), window.width(), qMin(window.height(), TitleBandHeight));
    for (const QRect &area : workAreas) {
        const QRect common = area.intersected(band);
        // The band must lie on a single area at its full height; parts on two screens are not
        // added up. On an area starting at 0, a window 800 wide is reachable at left -700, where
        // 100 pixels show, but not at -701. A window narrower than 100 must show its whole width.
        if (common.width() >= qMin(MinimumReachableWidth, band.width()) && common.height() >= band.height())
            return true;
    }
    return false;
}

} // namespace

QRect positionOnScreens(const QString &stored, const QRect &current, const QList<QRect> &workAreas)
{
    const QRect raw = parseStoredPosition(stored);
    if (workAreas.isEmpty())
        return raw;
    const QRect home = homeWorkArea(raw, workAreas);
    QRect placed = applyPositionRules(raw, current, home);
    if (isReachable(placed, workAreas))
        return placed;
    // The load rules have already cut the size to that of home, so the upper bound is not below
    // the lower one, as qBound requires. left() + width() is used because QRect::right() is one
    // less.
    placed.moveLeft(qBound(home.left(), placed.left(), home.left() + home.width() - placed.width()));
    placed.moveTop(qBound(home.top(), placed.top(), home.top() + home.height() - placed.height()));
    return placed;
}

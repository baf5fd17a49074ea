/*
 * Holds an INI file as a plain list of text lines and answers each request by scanning them.
 * Lookup and edit share sectionLine, sectionEnd and isKeyLine, so setValue replaces the very line
 * that value would find. An edit changes one line or adds at most two, which is how comments and
 * unknown lines survive a load and save. toBytes joins the lines again, and save passes the result
 * to an atomic write.
 */
#include "settings/IniFile.h"

#include "errors/AppError.h"
#include "files/AtomicWrite.h"
#include "files/TextLines.h"
#include "messages/Messages.h"
#include "rtf/CodePage.h"

#include <QFile>
#include <QStringDecoder>

namespace {

const QByteArray utf8Mark("\xEF\xBB\xBF", 3);
// The profile functions read into a buffer of 2048 characters, terminator included.
constexpr qsizetype maxValueLength = 2047;

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Only the blanks the writer protects with quotes are trimmed, so every other
// character at either end of a value comes back as written.
QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isSectionHeader(const QString &line)
{
    return line.trimmed().startsWith(QLatin1Char('['));
}

QString sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    // close is an index into trimmed, so the name takes close - 1 characters: "[ Main ]" has close
    // 7, gives the six characters " Main " and then "Main". Without a "]" the whole rest of the
    // line is the name.
    return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool isKeyLine(const QString &line, const QString &key)
{
    // The first "=" ends the key, so "a=b=c" is key "a" with value "b=c". A line without "="
    // matches no key.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals >= 0 && sameName(line.left(equals).trimmed(), key);
}

bool isQuoted(const QString &value)
{
    // The size test keeps a single quote character from counting as both the opening and the
    // closing one.
    return value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'));
}

// Blanks at either end would be trimmed on reading and surrounding quotes
// removed, so such values travel inside one more pair of quotes.
QString storedForm(const QString &value)
{
    // The empty test comes first because front() and back() need at least one character.
    if (isQuoted(value) || (!value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()))))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

} // namespace

IniFile IniFile::fromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.m_byteOrderMark = bytes.startsWith(utf8Mark);
    const QByteArray body = ini.m_byteOrderMark ? bytes.mid(utf8Mark.size()) : bytes;
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Decoding happens when the result is assigned to a QString, so hasError() can only be asked
    // after this line.
    QString text = utf8(body);
    // One invalid sequence sends the whole body, not just its line, through the other code page.
    if (utf8.hasError())
        text = CodePage::ansiToString(body);
    ini.m_lines = splitLines(text);
    return ini;
}

IniFile IniFile::load(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return fromBytes(file.readAll());
}

int IniFile::sectionLine(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        // The first matching header wins; a later section of the same name is not searched.
        if (isSectionHeader(m_lines.at(i)) && sameName(sectionName(m_lines.at(i)), section))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int headerLine) const
{
    int end = headerLine + 1;
    while (end < m_lines.size() && !isSectionHeader(m_lines.at(end)))
        ++end;
    return end;
}

std::optional<QString> IniFile::value(const QString &section, const QString &key) const
{
    const int header = sectionLine(section);
    if (header < 0)
        return std::nullopt;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const QString &line = m_lines.at(i);
        if (!isKeyLine(line, key))
            continue;
        // Blanks go before quotes, so those inside the quotes survive. The length limit comes last
        // and does not count the quotes. "key=" gives an empty string, whereas a missing key gives
        // nullopt.
        QString found = trimBlanks(line.mid(line.indexOf(QLatin1Char('=')) + 1));
        if (isQuoted(found))
            found = found.mid(1, found.size() - 2);
        return found.left(maxValueLength);
    }
    return std::nullopt;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString keyLine = key.trimmed() + QLatin1Char('=') + storedForm(value);
    const int header = sectionLine(section);
    if (header < 0) {
        m_lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        m_lines.append(keyLine);
        return;
    }
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (isKeyLine(m_lines.at(i), key)) {
            m_lines[i] = keyLine;
            return;
        }
    }
    // A new key goes after the section's last non-blank line, before the blank
    // lines that separate it from the next section.
    int insertAt = end;
    // With the header at 0, a key at 1, blank lines at 2 and 3 and the next header at 4, insertAt
    // goes from 4 to 2.
    while (insertAt > header + 1 && m_lines.at(insertAt - 1).trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, keyLine);
}

QByteArray IniFile::toBytes() const
{
    QString text;
    // Each line gets its CR LF, the last one included.
    for (const QString &line : m_lines)
        text += line + QLatin1String("\r\n");
    const QByteArray body = text.toUtf8();
    return m_byteOrderMark ? utf8Mark + body : body;
}

void IniFile::save(const QString &path) const
{
    try {
        writeFileAtomically(path, toBytes());
    } catch (const FileWriteError &) {
        throw AppError(Messages::cannotWriteTo(path));
    }
}

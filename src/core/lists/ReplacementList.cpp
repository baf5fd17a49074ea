/*
 * Keeps an ordered list of lines, each cut at its first "=" into key and value, and answers
 * lookups by key. m_lines is the data; m_keyRows and m_firstEmptyKeyRow are derived from it and
 * hold true only while m_indexValid is set. Lookups and key checks go through keyIndex(), which
 * rebuilds what an edit made stale, so code that changes m_lines must update the index itself, as
 * appendWithKeyCheck does, or invalidate it. Editing methods that can refuse do so before they
 * touch a line, so a refused edit leaves the list as it was, except in replaceLines.
 */
#include "lists/ReplacementList.h"

#include "errors/AppError.h"
#include "messages/Messages.h"

// Only the first "=" separates: "a=b=c" has key "a" and value "b=c". A line without one, such as
// "abc", has an empty key and is all value.
QString keyOfLine(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? QString() : line.left(equals);
}

QString valueOfLine(const QString &line)
{
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? line : line.mid(equals + 1);
}

bool keysEqual(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString withLineBreaks(const QString &listText, const QString &lineBreak)
{
    QString text = listText;
    return text.replace(QLatin1Char('|'), lineBreak);
}

// Only CR becomes the marker; LF stays as it is. "a\rb\r" gives "a|b", and "a\r\r" gives "a|".
QString toListText(const QString &text)
{
    QString listForm = text;
    listForm.replace(QLatin1Char('\r'), QLatin1Char('|'));
    if (listForm.endsWith(QLatin1Char('|')))
        listForm.chop(1);
    return listForm;
}

ReplacementList::ReplacementList(QObject *parent) : QObject(parent) {}

QString ReplacementList::line(int row) const
{
    return row >= 1 && row <= count() ? m_lines.at(row - 1) : QString();
}

QString ReplacementList::keyOfRow(int row) const
{
    return keyOfLine(line(row));
}

QString ReplacementList::valueOfRow(int row) const
{
    return row >= 1 && row <= count() ? valueOfLine(m_lines.at(row - 1)) : QString();
}

// QString::compare without regard to case folds each UTF-16 unit alone, and a low
// surrogate after a high one as the whole code point: the same values here, one
// unit each, a value from 0xFFFF up escaped by 0xFFFF and given in two units.
QString foldedKey(QStringView key)
{
    QString folded(key.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(folded.data());
    qsizetype length = 0;
    char32_t last = 0;
    for (const QChar unit : key) {
        const char16_t code = unit.unicode();
        if (code < 0x80) { // the common case, without a table lookup
            out[length++] = code >= 'A' && code <= 'Z' ? char16_t(code + 32) : code;
            last = code;
            continue;
        }
        char32_t codePoint = code;
        // The high surrogate has already been written as a unit of its own. The pair D801 DC00
        // (U+10400) therefore folds to D801 followed by the escaped U+10428: FFFF 0001 0428.
        if (QChar::isLowSurrogate(codePoint) && QChar::isHighSurrogate(last))
            codePoint = QChar::surrogateToUcs4(char16_t(last), code);
        last = code;
        const char32_t value = QChar::toCaseFolded(codePoint);
        if (value < 0xFFFF) {
            out[length++] = char16_t(value);
            continue;
        }
        // An escaped value takes three units for one unit read, hence two more. The resize can
        // move the buffer, so out is fetched again before the next write.
        folded.resize(folded.size() + 2);
        out = reinterpret_cast<char16_t *>(folded.data());
        out[length++] = 0xFFFF;
        out[length++] = char16_t(value >> 16);
        out[length++] = char16_t(value & 0xFFFF);
    }
    folded.truncate(length);
    return folded;
}

void ReplacementList::indexRow(int row) const
{
    const QString &text = m_lines.at(row - 1);
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return; // a line without "=" is never found
    if (equals == 0) {
        if (m_firstEmptyKeyRow == 0)
            m_firstEmptyKeyRow = row;
        return;
    }
    // A missing entry is created with count 0, which marks a key seen for the first time.
    // keyIndex() feeds the rows in rising order, so first stays the lowest row and duplicates only
    // raise count.
    KeyRows &rows = m_keyRows[foldedKey(QStringView(text).left(equals))];
    if (rows.count++ == 0)
        rows.first = row;
}

const QHash<QString, ReplacementList::KeyRows> &ReplacementList::keyIndex() const
{
    if (!m_indexValid) {
        m_keyRows.clear();
        m_firstEmptyKeyRow = 0;
        for (int row = 1; row <= count(); ++row)
            indexRow(row);
        m_indexValid = true;
    }
    return m_keyRows;
}

int ReplacementList::rowOfKey(const QString &key) const
{
    // Called before the test for an empty key because it also refreshes m_firstEmptyKeyRow, which
    // may be stale after an edit.
    const QHash<QString, KeyRows> &index = keyIndex();
    if (key.isEmpty())
        return m_firstEmptyKeyRow;
    const auto found = index.constFind(foldedKey(key));
    return found == index.constEnd() ? 0 : found->first;
}

QString ReplacementList::valueForKey(const QString &key) const
{
    const int row = rowOfKey(key);
    return row > 0 ? valueOfRow(row) : QString();
}

void ReplacementList::checkKey(const QString &key, int ownRow) const
{
    if (key.contains(QLatin1Char('=')))
        throw AppError(Messages::KeyWithEqualSign);
    if (key.isEmpty())
        return;
    const QHash<QString, KeyRows> &index = keyIndex();
    const auto found = index.constFind(foldedKey(key));
    // Rows start at 1, so with ownRow 0 a hit is refused wherever it stands. Renaming row 3 from
    // "abc" to "ABC" passes: the folded key is found once, at row 3 itself.
    if (found != index.constEnd() && (found->count > 1 || found->first != ownRow))
        throw AppError(Messages::keyExists(key));
}

void ReplacementList::checkRow(int row) const
{
    if (row < 1 || row > count())
        throw AppError(Messages::noSuchRow(row));
}

void ReplacementList::appendWithKeyCheck(const QString &line)
{
    // Brings the index up to date before the append, so that adding the one new row to it below
    // keeps it valid without a rebuild.
    const QHash<QString, KeyRows> &index = keyIndex();
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals <= 0) { // an empty key, or none: always taken
        m_lines.append(line);
        if (equals == 0 && m_firstEmptyKeyRow == 0)
            m_firstEmptyKeyRow = count();
        return;
    }
    // The key folded once, for the check and for the index.
    QString folded = foldedKey(QStringView(line).left(equals));
    if (index.contains(folded))
        throw AppError(Messages::keyExists(line.left(equals)));
    m_lines.append(line);
    m_keyRows.insert(std::move(folded), KeyRows{count(), 1});
}

void ReplacementList::setValueForKey(const QString &key, const QString &value, int currentRow)
{
    const int found = rowOfKey(key);
    if (found > 0) {
        // Same key, still with its "=": the index stands.
        m_lines[found - 1] = keyOfRow(found) + QLatin1Char('=') + value;
    } else if (currentRow >= 1 && currentRow <= count() && keyOfRow(currentRow).isEmpty()
               && valueOfRow(currentRow).isEmpty()) {
        checkKey(key, currentRow);
        m_lines[currentRow - 1] = key + QLatin1Char('=') + value;
        invalidateIndex();
    } else {
        // Needed although the append checks too: that one cuts at the first "=", so key "a=b" with
        // value "c" would be stored as key "a" with value "b=c".
        checkKey(key);
        appendWithKeyCheck(key + QLatin1Char('=') + value);
    }
    emit changed();
}

void ReplacementList::appendLine(const QString &line)
{
    insertLine(count() + 1, line);
}

void ReplacementList::insertLine(int row, const QString &line)
{
    if (row < 1 || row > count() + 1)
        throw AppError(Messages::noSuchRow(row));
    if (row == count() + 1) {
        appendWithKeyCheck(line);
    } else {
        checkKey(keyOfLine(line));
        m_lines.insert(row - 1, line);
        // The rows below have moved down by one, so the row numbers in the index no longer fit.
        invalidateIndex();
    }
    emit changed();
}

void ReplacementList::deleteRow(int row)
{
    checkRow(row);
    m_lines.removeAt(row - 1);
    invalidateIndex();
    emit changed();
}

void ReplacementList::setKeyOfRow(int row, const QString &key)
{
    checkRow(row);
    checkKey(key, row);
    // For a line without "=" the whole text is kept as the value: "abc" given the key "k" becomes
    // "k=abc".
    m_lines[row - 1] = key + QLatin1Char('=') + valueOfRow(row);
    invalidateIndex();
    emit changed();
}

void ReplacementList::setValueOfRow(int row, const QString &value)
{
    checkRow(row);
    // A line loaded without "=" gains one here: it becomes a line with an empty key.
    m_lines[row - 1] = keyOfRow(row) + QLatin1Char('=') + value;
    invalidateIndex();
    emit changed();
}

void ReplacementList::clear()
{
    m_lines.clear();
    m_keyRows.clear();
    m_firstEmptyKeyRow = 0;
    m_indexValid = true;
    emit changed();
}

void ReplacementList::replaceLines(const QStringList &lines)
{
    m_lines.clear();
    m_keyRows.clear();
    m_firstEmptyKeyRow = 0;
    m_indexValid = true;
    m_lines.reserve(lines.size());
    try {
        for (const QString &text : lines)
            appendWithKeyCheck(text);
    } catch (const AppError &) {
        // The old lines are gone and some new ones may be in, so listeners must hear of it before
        // the error goes on to the caller.
        emit changed();
        throw;
    }
    emit changed();
}

QString ReplacementList::listText() const
{
    QString text;
    for (const QString &line : m_lines)
        text += line + QLatin1String("\r\n");
    return text;
}

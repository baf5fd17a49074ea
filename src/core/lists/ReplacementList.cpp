#include "lists/ReplacementList.h"

#include "errors/AppError.h"
#include "messages/Messages.h"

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

int ReplacementList::rowOfKey(const QString &key) const
{
    for (int row = 1; row <= count(); ++row) {
        const QString &text = m_lines.at(row - 1);
        if (text.contains(QLatin1Char('=')) && keysEqual(keyOfLine(text), key))
            return row;
    }
    return 0;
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
    for (int row = 1; row <= count(); ++row) {
        if (row != ownRow && keysEqual(keyOfRow(row), key))
            throw AppError(Messages::keyExists(key));
    }
}

void ReplacementList::checkRow(int row) const
{
    if (row < 1 || row > count())
        throw AppError(Messages::noSuchRow(row));
}

void ReplacementList::setValueForKey(const QString &key, const QString &value, int currentRow)
{
    const int found = rowOfKey(key);
    if (found > 0) {
        m_lines[found - 1] = keyOfRow(found) + QLatin1Char('=') + value;
    } else if (currentRow >= 1 && currentRow <= count() && keyOfRow(currentRow).isEmpty()
               && valueOfRow(currentRow).isEmpty()) {
        checkKey(key, currentRow);
        m_lines[currentRow - 1] = key + QLatin1Char('=') + value;
    } else {
        checkKey(key);
        m_lines.append(key + QLatin1Char('=') + value);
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
    checkKey(keyOfLine(line));
    m_lines.insert(row - 1, line);
    emit changed();
}

void ReplacementList::deleteRow(int row)
{
    checkRow(row);
    m_lines.removeAt(row - 1);
    emit changed();
}

void ReplacementList::setKeyOfRow(int row, const QString &key)
{
    checkRow(row);
    checkKey(key, row);
    m_lines[row - 1] = key + QLatin1Char('=') + valueOfRow(row);
    emit changed();
}

void ReplacementList::setValueOfRow(int row, const QString &value)
{
    checkRow(row);
    m_lines[row - 1] = keyOfRow(row) + QLatin1Char('=') + value;
    emit changed();
}

void ReplacementList::clear()
{
    m_lines.clear();
    emit changed();
}

void ReplacementList::replaceLines(const QStringList &lines)
{
    m_lines.clear();
    try {
        for (const QString &text : lines) {
            checkKey(keyOfLine(text));
            m_lines.append(text);
        }
    } catch (const AppError &) {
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

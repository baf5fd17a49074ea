#include "replace/CodeReplace.h"

QString replaceAllExact(const QString &text, const QString &search, const QString &replacement, int *count,
                        QList<ReplacedSpan> *spans)
{
    int found = 0;
    QString result;
    if (!search.isEmpty()) {
        qsizetype from = 0;
        qsizetype at = text.indexOf(search, 0, Qt::CaseSensitive);
        while (at >= 0) {
            if (found == 0)
                result.reserve(text.size());
            result.append(QStringView(text).mid(from, at - from));
            if (spans)
                spans->append({result.size(), replacement.size(), search});
            result.append(replacement);
            from = at + search.size();
            ++found;
            at = text.indexOf(search, from, Qt::CaseSensitive);
        }
        if (found > 0)
            result.append(QStringView(text).mid(from));
    }
    if (count)
        *count = found;
    return found > 0 ? result : text;
}

#include "RichTextFile.h"

#include "CodePage.h"
#include "DocumentBuilder.h"
#include "RtfReader.h"
#include "RtfWriter.h"

#include <QTextBlock>
#include <QTextDocument>

namespace rtf {

namespace {

void loadPlainText(QTextDocument &doc, const QByteArray &bytes)
{
    QString text = CodePage::ansiToString(bytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    doc.setPlainText(text);
}

QByteArray savePlainText(const QTextDocument &doc)
{
    QString text;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block != doc.begin())
            text += QLatin1String("\r\n");
        text += block.text();
    }
    // Characters Windows-1252 cannot hold become '?', never a control byte.
    if (!CodePage::ansiCanEncode(text)) {
        for (QChar &c : text) {
            if (!CodePage::ansiCanEncode(QString(c)))
                c = u'?';
        }
    }
    return CodePage::stringToAnsi(text);
}

} // namespace

bool looksLikeRtf(const QByteArray &bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

void loadFormatted(QTextDocument &doc, const QByteArray &bytes, bool plainTextName)
{
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    if (plainTextName || !looksLikeRtf(bytes)) {
        loadPlainText(doc, bytes);
    } else {
        buildDocument(doc, Reader(bytes).read());
    }
    doc.setUndoRedoEnabled(undo);
    doc.setModified(false);
}

QByteArray saveFormatted(const QTextDocument &doc, bool plainTextName)
{
    if (plainTextName)
        return savePlainText(doc);
    return Writer(doc).write();
}

QString wholeText(const QTextDocument &doc)
{
    QString text = doc.toRawText();
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x2029 || u == 0x2028 || u == 0xFDD0 || u == 0xFDD1)
            result += QLatin1String("\r\n");
        else
            result += c;
    }
    return result;
}

} // namespace rtf

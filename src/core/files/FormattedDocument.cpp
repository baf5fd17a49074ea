#include "files/FormattedDocument.h"

#include "errors/AppError.h"
#include "files/CodeViewText.h"
#include "messages/Messages.h"
#include "rtf/RichTextFile.h"

#include <QFileInfo>
#include <QFont>
#include <QTextDocument>

bool isPlainTextName(const QString &path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
}

std::unique_ptr<QTextDocument> formattedDocument(const QByteArray &bytes, const QString &path, const QFont &defaultFont)
{
    // Built detached: much faster than editing a laid-out document.
    auto doc = std::make_unique<QTextDocument>();
    // A font of the document's own, not a copy sharing its data (and font engines)
    // with the caller's: runs and previews build documents on other threads.
    QFont own;
    own.fromString(defaultFont.toString());
    doc->setDefaultFont(own);
    doc->setUndoRedoEnabled(false);
    if (!rtf::loadFormatted(*doc, bytes, isPlainTextName(path)))
        throw AppError(Messages::nestedTooDeep(path));
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
    return doc;
}

QByteArray formattedBytes(const QTextDocument &doc, const QString &path)
{
    // A ".txt" file is Windows-1252 text: a character it cannot hold is refused, as the code view refuses it.
    if (isPlainTextName(path))
        refuseUnwritableCodeText(rtf::plainText(doc), path);
    return rtf::saveFormatted(doc, isPlainTextName(path));
}

QFont formattedViewFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    return font;
}

/*
 * Reads a document's bytes under a size limit, and judges from bytes alone whether they are RTF or
 * text. The two steps are independent: readDocument refuses by size and never looks at the
 * content, so a caller passes the bytes it got to isDocument before changing them.
 */
#include "files/DocumentFile.h"

#include "errors/AppError.h"
#include "files/zt32_FILE.h"
#include "messages/Messages.h"
#include "rtf/RichTextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

#include <new>

QByteArray readDocument(const QString &path)
{
    constexpr qint64 Megabyte = 1024 * 1024;
    const qint64 size = QFileInfo(path).size();
    // The message rounds the size up: one byte over the limit shows as 513 megabytes, not as the
    // 512 allowed.
    if (size > LargestDocument)
        throw AppError(Messages::fileTooLarge(QDir::toNativeSeparators(path), (size + Megabyte - 1) / Megabyte,
                                              LargestDocument / Megabyte));
    try {
        return readWholeFile(path);
    } catch (const std::bad_alloc &) {
        throw AppError(Messages::fileTooLargeForMemory(QDir::toNativeSeparators(path)));
    }
}

namespace {

bool isTextControl(unsigned char byte)
{
    // Tab, line feed, vertical tab, form feed, carriage return; the end-of-file mark of old editors.
    return (byte >= '\t' && byte <= '\r') || byte == 0x1A;
}

bool isUndefinedInWindows1252(unsigned char byte)
{
    return byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    return !decoder.hasError();
}

} // namespace

bool isDocument(const QByteArray &bytes)
{
    if (rtf::looksLikeRtf(bytes))
        return true;
    bool undefined = false;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && !isTextControl(byte)) || byte == 0x7F)
            return false;
        // Only noted here, since the byte may belong to a UTF-8 sequence: 0x81 does in C3 81.
        undefined = undefined || isUndefinedInWindows1252(byte);
    }
    return !undefined || isUtf8(bytes);
}

#include "files/BinaryData.h"

#include "rtf/RichTextFile.h"
#include "rtf/RtfTokenizer.h"

QList<ByteRange> binaryData(const QByteArray &bytes)
{
    QList<ByteRange> ranges;
    // Most documents hold none: their words need not be read.
    if (!bytes.contains("\\bin") || !rtf::looksLikeRtf(bytes))
        return ranges;
    // The formatted view reads the same words with the same tokenizer.
    rtf::Tokenizer tokens(bytes);
    for (rtf::Token token = tokens.next(); token.type != rtf::Token::End; token = tokens.next()) {
        if (token.type == rtf::Token::Binary && !token.data.isEmpty())
            ranges.append({token.end - token.data.size(), token.end});
    }
    return ranges;
}

QList<ByteRange> binaryData(const QString &text)
{
    if (!text.contains(QLatin1String("\\bin")))
        return {};
    // The words are ASCII: any other character stands for a byte that is none of theirs.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        bytes[i] = c < 0x80 ? char(c) : '?';
    }
    return binaryData(bytes);
}

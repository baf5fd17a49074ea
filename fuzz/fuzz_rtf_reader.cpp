#include "rtf/RichTextFile.h"

#include <QGuiApplication>
#include <QTextDocument>

// Any bytes: the formatted view's load, then a write and a second load.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument doc;
    rtf::loadFormatted(doc, bytes, false);
    QTextDocument again;
    rtf::loadFormatted(again, rtf::saveFormatted(doc, false), false);
    return 0;
}

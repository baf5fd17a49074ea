#pragma once
#include "RtfTokenizer.h"

#include <QImage>
#include <QSizeF>

namespace rtf {

// Reads a picture's group: its type, its sizes and its data, in hexadecimal or binary.
class PictureReader
{
public:
    struct Picture
    {
        QImage image; // a grey dot where Qt cannot show the data (metafiles, bitmaps)
        QSizeF size;  // in pixels, as the document scales it
    };

    void start() { m_data = Data{}; }
    // A token of the picture group, neither \* nor in a group it skips.
    void read(const Token &token);
    // The picture read since start.
    Picture finish();

private:
    struct Data
    {
        bool showable = false; // PNG or JPEG
        int goalWidth = 0, goalHeight = 0, scaleX = 100, scaleY = 100;
        QByteArray hex, binary;
    };
    Data m_data;
};

} // namespace rtf

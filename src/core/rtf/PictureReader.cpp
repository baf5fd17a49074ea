/*
 * Collects one picture's type, sizes and data over many read calls, then finish turns them into an
 * image and a display size and resets the state for the next picture.
 */
#include "PictureReader.h"

#include <QColor>

namespace rtf {

namespace {
// At 96 pixels and 1440 twips to the inch, 15 twips make one pixel.
constexpr double PixelsPerTwip = 96.0 / 1440.0;
}

void PictureReader::read(const Token &token)
{
    switch (token.type) {
    case Token::Text:
        m_data.hex += token.data;
        return;
    case Token::Binary:
        m_data.binary += token.data;
        return;
    case Token::ControlWord:
        break;
    default:
        return;
    }
    switch (token.info.id) {
    case WordId::PictureType:
        m_data.showable = token.word == "pngblip" || token.word == "jpegblip";
        break;
    case WordId::PictureGoalWidth:
        m_data.goalWidth = token.param;
        break;
    case WordId::PictureGoalHeight:
        m_data.goalHeight = token.param;
        break;
    case WordId::PictureScaleX:
        m_data.scaleX = token.param;
        break;
    case WordId::PictureScaleY:
        m_data.scaleY = token.param;
        break;
    default:
        break;
    }
}

PictureReader::Picture PictureReader::finish()
{
    const Data data = std::exchange(m_data, Data{});
    QImage image;
    // Binary data wins over hexadecimal. fromHex skips the line breaks left between digits.
    if (data.showable)
        image.loadFromData(data.binary.isEmpty() ? QByteArray::fromHex(data.hex) : data.binary);
    const double scaleX = qBound(1, data.scaleX, 1000) / 100.0;
    const double scaleY = qBound(1, data.scaleY, 1000) / 100.0;
    // Without a goal size the image's own pixels count, or 96 when nothing loaded. A goal of 2880
    // twips at 50 percent gives 192 * 0.5 = 96 pixels.
    const double width = data.goalWidth > 0 ? data.goalWidth * PixelsPerTwip : image.isNull() ? 96 : image.width();
    const double height = data.goalHeight > 0 ? data.goalHeight * PixelsPerTwip : image.isNull() ? 96 : image.height();
    const QSizeF size(qBound(1.0, width * scaleX, 4000.0), qBound(1.0, height * scaleY, 4000.0));
    // The dot comes after the sizing, which would otherwise take its 1 pixel for the picture's
    // width.
    if (image.isNull()) {
        image = QImage(1, 1, QImage::Format_RGB32);
        image.fill(QColor(0xD0, 0xD0, 0xD0));
    }
    return Picture{image, size};
}

} // namespace rtf

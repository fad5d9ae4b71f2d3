/*
 * Turns a picture into the encoded bytes of a still and back; the format chosen while encoding has
 * to be kept with the bytes, because decoding relies on it.
 */
#include "StillImage.h"

#include <QBuffer>

namespace vantrel::forms {

EncodedStill encodeStill(const QImage& frame, int longestSide) {
    EncodedStill encoded;
    if (frame.isNull() || longestSide <= 0)
        return encoded;
    QImage image = frame;
    // With a limit of 1280, a 1920x1080 frame becomes 1280x720 and an 800x600 one stays as it is.
    if (std::max(image.width(), image.height()) > longestSide)
        image =
            image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const bool alpha = image.hasAlphaChannel();
    encoded.format = alpha ? data::timing::ImageFormat::Png : data::timing::ImageFormat::Jpeg;
    if (!alpha)
        image = image.convertToFormat(QImage::Format_RGB32);
    QBuffer buffer(&encoded.bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed write may leave part of a picture behind, so the bytes are emptied.
    if (!image.save(&buffer, alpha ? "PNG" : "JPEG", alpha ? -1 : 90))
        encoded.bytes.clear();
    encoded.size = image.size();
    return encoded;
}

QImage decodeStill(const data::timing::Still& still) {
    QImage image;
    // fromRawData wraps the still's bytes without copying them, so they must stay alive until
    // loading ends.
    image.loadFromData(
        QByteArray::fromRawData(still.bytes.data(), static_cast<qsizetype>(still.bytes.size())),
        still.info.format == data::timing::ImageFormat::Png ? "PNG" : "JPEG");
    return image;
}

} // namespace vantrel::forms

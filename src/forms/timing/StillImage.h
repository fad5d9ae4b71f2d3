#pragma once

#include "data/timing/TimingStore.h"

#include <QByteArray>
#include <QImage>

namespace vantrel::forms {

// The picture a still keeps: scaled down (never up) so that its longest side
// is at most longestSide pixels, encoded as JPEG (quality 90; a video frame
// is a photograph), or as PNG when the picture has transparency.
struct EncodedStill {
    QByteArray bytes;
    data::timing::ImageFormat format = data::timing::ImageFormat::Jpeg;
    QSize size;
};

inline constexpr int kStillLongestSide = 1280;

// Nothing (empty bytes) for an empty picture.
EncodedStill encodeStill(const QImage& frame, int longestSide = kStillLongestSide);

// A kept still's picture; a null image when its bytes are not one.
QImage decodeStill(const data::timing::Still& still);

} // namespace vantrel::forms

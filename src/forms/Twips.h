#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Stored positions and sizes are in twips; Qt works in device-independent pixels.
namespace vantrel::forms::twips {

inline constexpr int kPerPixel = 15;

// Rounds to the nearest pixel, halves away from zero.
constexpr int toPixels(int twips) {
    return (twips >= 0 ? twips + kPerPixel / 2 : twips - kPerPixel / 2) / kPerPixel;
}

constexpr int fromPixels(int pixels) {
    return pixels * kPerPixel;
}

inline QRect toPixels(int left, int top, int width, int height) {
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

inline QPoint toPixels(QPoint twips) {
    return {toPixels(twips.x()), toPixels(twips.y())};
}

inline QSize toPixels(QSize twips) {
    return {toPixels(twips.width()), toPixels(twips.height())};
}

} // namespace vantrel::forms::twips

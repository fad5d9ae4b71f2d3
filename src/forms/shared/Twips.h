#pragma once

#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QSize>

#include <cmath>

// Stored positions and sizes are in twips; Qt works in device-independent pixels.
namespace vantrel::forms::twips {

inline constexpr int kPerInch = 1440;
// Twips per pixel on a screen of the usual 96 dpi.
inline constexpr int kPerPixel = 15;

// Qt scales a high-DPI screen by its device-pixel ratio and then reports 96
// logical dpi; a screen it does not scale but whose fonts follow a higher
// DPI (Xft.dpi with scaling turned off) reports that DPI, and the stored
// geometry grows with the text so that nothing is clipped.
inline double perPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
    return dpi > 0.0 ? kPerInch / dpi : double(kPerPixel);
}

// Rounds to the nearest pixel, halves away from zero.
inline int toPixels(int twips) {
    return int(std::lround(twips / perPixel()));
}

inline int fromPixels(int pixels) {
    return int(std::lround(pixels * perPixel()));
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

#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace vantrel::forms {

// Where the browser window and its grid go on a screen, in twips.
struct BrowserGeometry {
    static constexpr int kGridTop = 720;
    static constexpr int kGridHeightLess = 2100;

    QRect window; // outer: frame and title bar included, from the screen's top-left corner
    QRect grid;   // in the window's inner area
};

// The window covers the screen; the grid spans the inner width from its stored
// top at 720 down to the screen's height less 2100. The frame is what the
// window system adds around the inner area.
constexpr BrowserGeometry browserGeometry(QSize screenTwips, QMargins frameTwips) {
    const int innerWidth = screenTwips.width() - frameTwips.left() - frameTwips.right();
    return {QRect(0, 0, screenTwips.width(), screenTwips.height()),
            QRect(0, BrowserGeometry::kGridTop, innerWidth,
                  screenTwips.height() - BrowserGeometry::kGridHeightLess)};
}

} // namespace vantrel::forms

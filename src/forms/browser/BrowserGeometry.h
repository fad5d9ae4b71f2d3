#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

#include <algorithm>

namespace vantrel::forms {

// Where the browser window and its controls go on a screen, in twips.
struct BrowserGeometry {
    static constexpr int kGridTop = 720;
    static constexpr int kGridHeightLess = 2100;
    static constexpr QRect kStoredClose{3480, 10680, 1215, 375};
    // Room kept below Close when it has to come up to be seen.
    static constexpr int kCloseMargin = 120;

    QRect window; // outer: frame and title bar included, from the screen's top-left corner
    QRect grid;   // in the window's inner area
    QRect close;  // in the window's inner area
};

// The window covers the screen (the part windows may take, without the
// desktop's panels); the grid spans the inner width from its stored top at 720
// down to the screen's height less 2100. The frame is what the window system
// adds around the inner area. Close keeps its stored place wherever the inner
// area holds it; where that place lies below the inner area (a high-DPI or
// small screen), it comes up just enough to be seen whole.
constexpr BrowserGeometry browserGeometry(QSize screenTwips, QMargins frameTwips) {
    const int innerWidth = screenTwips.width() - frameTwips.left() - frameTwips.right();
    const int innerHeight = screenTwips.height() - frameTwips.top() - frameTwips.bottom();
    QRect close = BrowserGeometry::kStoredClose;
    const int highestTop = innerHeight - close.height() - BrowserGeometry::kCloseMargin;
    if (close.bottom() + 1 > innerHeight)
        close.moveTop(std::max(0, highestTop));
    return {QRect(0, 0, screenTwips.width(), screenTwips.height()),
            QRect(0, BrowserGeometry::kGridTop, innerWidth,
                  screenTwips.height() - BrowserGeometry::kGridHeightLess),
            close};
}

} // namespace vantrel::forms

#pragma once

#include <QPointF>
#include <QSizeF>

namespace vantrel::forms {

// Top-left corner that centres a window of the given outer size on a screen.
// Nothing clamps it: a window larger than the screen gets a negative corner.
constexpr QPointF centredTopLeft(QSizeF screen, QSizeF outer) {
    return {(screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2};
}

} // namespace vantrel::forms

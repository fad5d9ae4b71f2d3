#pragma once

#include <QIcon>
#include <QRectF>

namespace vantrel::forms {

enum class Pointing { Left, Right };

// A black triangle on a transparent square of side pixels, filling box and
// pointing left or right; with barAtTip, a bar stands just past its tip (the
// data control's first and last arrows). The browser's current-row mark and
// the navigation bar's arrows are drawn by it.
QIcon triangleIcon(int side, QRectF box, Pointing pointing, bool barAtTip = false);

} // namespace vantrel::forms

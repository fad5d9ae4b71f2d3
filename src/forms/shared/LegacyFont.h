#pragma once

#include <QFont>

namespace vantrel::forms {

// The font the windows were laid out in (8.25 point unless the control says
// otherwise), drawn in a metric-compatible scalable face narrowed to the
// layout's widths. Every text of a window, its menus included, uses it.
QFont legacyFont(qreal pointSize = 8.25, bool bold = false);

} // namespace vantrel::forms

#pragma once

#include <QFont>

namespace vantrel::forms {

// The window's design font, with metric-compatible stand-ins where it is not installed.
QFont legacyFont(qreal pointSize = 8.25, bool bold = false);

} // namespace vantrel::forms

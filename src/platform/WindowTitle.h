#pragma once

class QWidget;

namespace vantrel::platform {

// Leaves a shown top-level window without any title. On X11 Qt names a
// window whose title is empty after the application, so that window
// managers and task switchers would list it as "Vantrel"; this clears the
// name on the native window. Elsewhere it does nothing.
void clearWindowTitle(QWidget& window);

} // namespace vantrel::platform

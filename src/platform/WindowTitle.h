#pragma once

#include <QString>

class QWidget;

namespace vantrel::platform {

// Leaves a shown top-level window without any title. On X11 Qt names a
// window whose title is empty after the application, so that window
// managers and task switchers would list it as "Vantrel"; this clears the
// name on the native window. Elsewhere it does nothing.
void clearWindowTitle(QWidget& window);

// A title that the window shows exactly as written, for titles that name a
// file or a database. Qt takes each "[*]" of a title for the place of the
// modified marker and drops it from the caption; a doubled one it shows once.
QString literalWindowTitle(const QString& title);

} // namespace vantrel::platform

#pragma once

#include <QLoggingCategory>

namespace vantrel::platform {

// What the platform layer tells support and not the analyst. Below warnings
// it is off unless QT_LOGGING_RULES or --verbose switches it on. Never a
// password or a stored text: file names, field names and the errors' words.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)

} // namespace vantrel::platform

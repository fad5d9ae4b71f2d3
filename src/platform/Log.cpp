/*
 * Defines the logging category once, so that every includer shares it.
 */
#include "platform/Log.h"

namespace vantrel::platform {

Q_LOGGING_CATEGORY(lcPlatform, "vantrel.platform", QtWarningMsg)

} // namespace vantrel::platform

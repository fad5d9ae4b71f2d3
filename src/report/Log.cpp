/*
 * Defines the report log category, which by default passes only warnings and worse.
 */
#include "report/Log.h"

namespace vantrel::report {

Q_LOGGING_CATEGORY(lcReport, "vantrel.report", QtWarningMsg)

} // namespace vantrel::report

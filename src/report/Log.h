#pragma once

#include <QLoggingCategory>

namespace vantrel::report {

// What the reports tell support and not the analyst (platform/Log.h says
// when it is written and what never is).
Q_DECLARE_LOGGING_CATEGORY(lcReport)

} // namespace vantrel::report

#pragma once

#include <QLoggingCategory>
#include <QString>

#include <exception>

namespace vantrel::forms {

// What the windows tell support and not the analyst: a failure a command
// ends on silently (a printer), a read given up or tried again, a recovery
// file written or read. Below warnings it is off unless QT_LOGGING_RULES or
// --verbose switches it on. Never a password or a stored text (an
// analysis's or a job's name, what a field holds): file names, field names,
// numbers and the errors' own fixed words.
Q_DECLARE_LOGGING_CATEGORY(lcForms)

// What failure was, for the log: a printer's own words, or the English text
// of a store's failure with its kind and code and each verbatim part (which
// may quote a stored value) left out.
QString failureForLog(const std::exception& failure);

} // namespace vantrel::forms

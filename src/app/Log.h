#pragma once

#include <QLoggingCategory>

namespace vantrel::app {

// What the commands without a window tell support and not the analyst.
// Every category of the program (vantrel.app, vantrel.data, vantrel.forms,
// ...) writes below warnings only when QT_LOGGING_RULES or --verbose
// switches it on, to standard error through Qt's message handler. Never a
// password or a stored text: file names, field names and the errors' words.
Q_DECLARE_LOGGING_CATEGORY(lcApp)

// From now on the layers without Qt (data, access, video) log into
// vantrel.data, vantrel.access and vantrel.video.
void routeLayerLogs();

// --verbose: every category of the program writes all it has, as
// QT_LOGGING_RULES="vantrel.*.debug=true" would; a rule of that variable
// still takes precedence.
void beVerbose();

} // namespace vantrel::app

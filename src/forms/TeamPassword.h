#pragma once

#include "data/PasswordPrompt.h"

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

// The password of a team database that the server asked for, asked through
// the platform and then kept in memory for the rest of the run only, so that
// the browser's own connection logs in without asking again. Without a
// platform it only gives the one kept.
data::PasswordPrompt teamPasswordPrompt(platform::Platform* platform, QWidget* owner);

} // namespace vantrel::forms

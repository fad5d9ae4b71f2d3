#pragma once

#include "data/PasswordPrompt.h"
#include "data/ServerWait.h"

class QWidget;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {

// The password of a team database that the server asked for, asked through
// the platform and then kept in memory for the rest of the run only, for
// that one login (host, port, database and user), so that the browser's own
// connection logs in without asking again. Without a platform it only gives
// the one kept for the login.
data::PasswordPrompt teamPasswordPrompt(platform::Platform* platform, QWidget* owner);

// Overwrites and forgets every kept password; the run's end does it too.
void forgetTeamPasswords() noexcept;

// What a window does while it waits for a team database's server: it
// paints, and after a moment shows what it waits for with Cancel.
data::WaitHook teamWaitHook(platform::Platform& platform, QWidget* owner);

} // namespace vantrel::forms

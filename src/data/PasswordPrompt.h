#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantrel::data {

// Asks the analyst for the password of a user of a team database (named as
// the caption names it); `again` when the last one was refused. nullopt: the
// analyst cancelled. The password lives only in memory, for the run.
using PasswordPrompt = std::function<std::optional<std::string>(
    const std::string& server, const std::string& user, bool again)>;

} // namespace vantrel::data

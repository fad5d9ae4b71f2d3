#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantrel::data {

// The login a team database's server asked a password for.
struct PasswordRequest {
    std::string server; // as captions and messages name the database
    std::string host;
    std::string port;
    std::string database;
    std::string user;
    bool again = false; // the last password given for it was refused
};

// Asks the analyst for the password of a login to a team database. nullopt:
// the analyst cancelled. The password lives only in memory, for the run.
using PasswordPrompt = std::function<std::optional<std::string>(const PasswordRequest& request)>;

} // namespace vantrel::data

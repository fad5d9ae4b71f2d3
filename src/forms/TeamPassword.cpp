/*
 * Answers a server's request for a password from one slot that the prompts built here share, and
 * asks the analyst when that slot is empty or the request is a repeat.
 */
#include "TeamPassword.h"

#include "platform/Platform.h"

#include <QString>

#include <optional>
#include <string>

namespace vantrel::forms {

namespace {

std::optional<std::string>& keptPassword() {
    static std::optional<std::string> kept;
    return kept;
}

} // namespace

data::PasswordPrompt teamPasswordPrompt(platform::Platform* platform, QWidget* owner) {
    return [platform, owner](const std::string& server, const std::string& user,
                             bool again) -> std::optional<std::string> {
        std::optional<std::string>& kept = keptPassword();
        if (kept && !again)
            return kept;
        // Emptied before asking, so that a cancelled repeat leaves nothing kept and the next
        // request cannot get the old text.
        kept.reset();
        if (!platform)
            return std::nullopt;
        const std::optional<QString> typed = platform->askPassword(
            owner, QString::fromStdString(server), QString::fromStdString(user), again);
        if (!typed)
            return std::nullopt;
        kept = typed->toStdString();
        return kept;
    };
}

} // namespace vantrel::forms

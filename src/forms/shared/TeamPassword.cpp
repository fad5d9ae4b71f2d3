/*
 * Supplies the two callbacks a team database connection needs from a window: one that finds or
 * asks for the password, one that keeps the window alive during a wait. Passwords live in a single
 * store shared by every prompt of the run, so one typed for a login serves the next connection to
 * it. Each wait gets its own WindowWait, which is polled until the wait ends or the analyst
 * cancels.
 */
#include "TeamPassword.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <map>
#include <optional>
#include <string.h>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace vantrel::forms {

namespace {

using data::WaitFor;

// Overwrites the characters before letting go of them, since clear() alone leaves them in memory.
// These two calls are used because a compiler may drop a plain memset on memory that is not read
// again.
void wipe(std::string& secret) noexcept {
    if (!secret.empty()) {
#ifdef _WIN32
        SecureZeroMemory(secret.data(), secret.size());
#else
        explicit_bzero(secret.data(), secret.size());
#endif
    }
    secret.clear();
}

// The passwords of this run, each for its own login; wiped when the run ends.
class KeptPasswords {
public:
    ~KeptPasswords() { forget(); }

    // Ends each part with a zero character so that neighbours cannot run together: host "db1" with
    // port "5432" and host "db15" with port "432" would otherwise both begin "db15432".
    static std::string loginOf(const data::PasswordRequest& request) {
        std::string login;
        for (const std::string* part :
             {&request.host, &request.port, &request.database, &request.user}) {
            login += *part;
            login += '\0';
        }
        return login;
    }
    std::optional<std::string> find(const std::string& login) const {
        const auto it = m_passwords.find(login);
        if (it == m_passwords.end())
            return std::nullopt;
        return it->second;
    }
    // The old entry is dropped first because emplace leaves an existing key untouched; this also
    // wipes the password being replaced.
    void keep(const std::string& login, std::string password) {
        drop(login);
        m_passwords.emplace(login, std::move(password));
    }
    void drop(const std::string& login) noexcept {
        const auto it = m_passwords.find(login);
        if (it == m_passwords.end())
            return;
        wipe(it->second);
        m_passwords.erase(it);
    }
    void forget() noexcept {
        for (auto& [login, password] : m_passwords)
            wipe(password);
        m_passwords.clear();
    }

private:
    std::map<std::string, std::string> m_passwords;
};

// Built on first use and destroyed at normal program exit, when its destructor wipes what is left.
KeptPasswords& keptPasswords() {
    static KeptPasswords kept;
    return kept;
}

// The server's name is filled in after translation, so a translated sentence may put %1 wherever
// its grammar needs it.
QString waitText(WaitFor what, const QString& server) {
    switch (what) {
    case WaitFor::Connecting:
        return QCoreApplication::translate("vantrel::forms::TeamPassword",
                                           "Connecting to the team database \"%1\"…")
            .arg(server);
    case WaitFor::Answer:
        return QCoreApplication::translate("vantrel::forms::TeamPassword",
                                           "Waiting for the team database \"%1\" to answer…")
            .arg(server);
    case WaitFor::Analysis:
        return QCoreApplication::translate("vantrel::forms::TeamPassword",
                                           "Waiting: another program is changing this analysis…");
    case WaitFor::Analyses:
        return QCoreApplication::translate(
                   "vantrel::forms::TeamPassword",
                   "Waiting: another program is changing the analyses of the team "
                   "database \"%1\"…")
            .arg(server);
    case WaitFor::Commit:
        return QCoreApplication::translate(
                   "vantrel::forms::TeamPassword",
                   "Waiting for the team database \"%1\" to confirm the save…")
            .arg(server);
    case WaitFor::Settling:
        return QCoreApplication::translate(
                   "vantrel::forms::TeamPassword",
                   "The connection was lost while saving. Asking the team database "
                   "\"%1\" whether the save was stored…")
            .arg(server);
    }
    return {};
}

// A short wait only lets the windows paint; a longer one says what it is
// and offers Cancel.
class WindowWait : public data::ServerWait {
public:
    WindowWait(platform::Platform& platform, QWidget* owner, QString text)
        : m_platform(platform), m_owner(owner), m_text(std::move(text)),
          m_started(std::chrono::steady_clock::now()) {}

    // Called again and again during a wait; false gives the wait up. With calls at 100, 300 and
    // 450 ms, the first two only process events and the third asks for the note, having passed
    // kQuietTime.
    bool keepWaiting() override {
        if (!m_note && std::chrono::steady_clock::now() - m_started >= kQuietTime)
            m_note = m_platform.startWaiting(m_owner, m_text);
        if (!m_note) {
            // User input is held back here, so a click or key cannot start another command in the
            // middle of the wait.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return true;
        }
        return !m_note->cancelled();
    }

private:
    static constexpr std::chrono::milliseconds kQuietTime{400};

    platform::Platform& m_platform;
    QWidget* m_owner;
    QString m_text;
    std::chrono::steady_clock::time_point m_started;
    std::unique_ptr<platform::Waiting> m_note;
};

} // namespace

// The returned prompt holds both pointers as they are, so a platform or owner that is given must
// outlive it.
data::PasswordPrompt teamPasswordPrompt(platform::Platform* platform, QWidget* owner) {
    return [platform, owner](const data::PasswordRequest& request) -> std::optional<std::string> {
        KeptPasswords& kept = keptPasswords();
        const std::string login = KeptPasswords::loginOf(request);
        if (!request.again) {
            if (std::optional<std::string> password = kept.find(login))
                return password;
        }
        // Reached when nothing is kept or when the request has again set; in the second case the
        // kept password must go, or later requests would be handed it once more. This happens even
        // without a platform to ask.
        kept.drop(login);
        if (!platform)
            return std::nullopt;
        std::optional<QString> typed =
            platform->askPassword(owner, QString::fromStdString(request.server),
                                  QString::fromStdString(request.user), request.again);
        if (!typed)
            return std::nullopt;
        std::string password = typed->toStdString();
        // Overwrites the typed text once it has been converted.
        typed->fill(QChar(0));
        // Kept before the server has judged it; a request with again set removes it.
        kept.keep(login, password);
        return password;
    };
}

void forgetTeamPasswords() noexcept {
    keptPasswords().forget();
}

// The platform is captured by reference and passed on to each wait, so it must outlive the hook
// and every wait made by it.
data::WaitHook teamWaitHook(platform::Platform& platform, QWidget* owner) {
    return [&platform, owner](WaitFor what,
                              const std::string& server) -> std::unique_ptr<data::ServerWait> {
        return std::make_unique<WindowWait>(platform, owner,
                                            waitText(what, QString::fromStdString(server)));
    };
}

} // namespace vantrel::forms

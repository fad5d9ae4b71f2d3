/*
 * Turns a connection URI into a short description, its password or the reason it cannot be read,
 * with libpq as the parser. describeServer and passwordInUri look options up by keyword in the
 * parsed list and give nullopt when libpq rejects the URI. uriProblem handles that rejected case:
 * it takes libpq's error text and masks in it each string that possibleSecrets cuts from the raw
 * URI, as no parsed password exists then.
 */
#include "data/postgres/ServerAddress.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace vantrel::data::postgres {

namespace {

// PQconninfoFree releases the strings inside the options along with the array itself.
struct OptionsFree {
    void operator()(PQconninfoOption* options) const noexcept { PQconninfoFree(options); }
};
using Options = std::unique_ptr<PQconninfoOption, OptionsFree>;

// libpq's error text can quote a piece of the URI (the password included), so
// it is freed unread.
Options parse(std::string_view uri) {
    // PQconninfoParse needs a terminated string, which a string_view does not promise.
    const std::string text(uri);
    char* error = nullptr;
    Options options(PQconninfoParse(text.c_str(), &error));
    PQfreemem(error);
    return options;
}

// Whatever in a URI that libpq could not read may be a password: the part
// after "user:" before the host, and every value of a password parameter.
std::vector<std::string> possibleSecrets(std::string_view uri) {
    std::vector<std::string> secrets;
    const auto scheme = uri.find("://");
    if (scheme != std::string_view::npos) {
        const std::string_view rest = uri.substr(scheme + 3);
        const auto at = rest.find('@');
        const auto colon = rest.find(':');
        if (at != std::string_view::npos && colon != std::string_view::npos && colon < at)
            secrets.emplace_back(rest.substr(colon + 1, at - colon - 1));
    }
    // The plain text match also catches longer names: "?sslpassword=a&password=b" yields both a
    // and b.
    for (auto from = uri.find("password="); from != std::string_view::npos;
         from = uri.find("password=", from + 1)) {
        const auto start = from + 9;
        const auto end = uri.find('&', start);
        secrets.emplace_back(uri.substr(start, end == std::string_view::npos ? end : end - start));
    }
    return secrets;
}

// The list ends at an entry with a null keyword. An option that was not set has a null val and
// comes back empty, just like one set to nothing.
std::string valueOf(const PQconninfoOption* options, std::string_view keyword) {
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        if (keyword == option->keyword && option->val != nullptr)
            return option->val;
    }
    return {};
}

} // namespace

bool isServerUri(std::string_view location) {
    // As libpq reads them: the scheme in lower case only.
    return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::optional<std::string> describeServer(std::string_view uri) {
    const Options options = parse(uri);
    if (!options)
        return std::nullopt;
    std::string host = valueOf(options.get(), "host");
    if (host.empty())
        host = valueOf(options.get(), "hostaddr");
    if (host.empty())
        host = "localhost";
    const std::string port = valueOf(options.get(), "port");
    std::string database = valueOf(options.get(), "dbname");
    if (database.empty())
        database = valueOf(options.get(), "user");
    std::string text = database.empty() ? std::string("(default database)") : database;
    text += " on ";
    text += host;
    if (!port.empty() && port != "5432") {
        text += ':';
        text += port;
    }
    return text;
}

std::optional<std::string> passwordInUri(std::string_view uri) {
    const Options options = parse(uri);
    if (!options)
        return std::nullopt;
    std::string password = valueOf(options.get(), "password");
    if (password.empty())
        return std::nullopt;
    return password;
}

std::string uriProblem(std::string_view uri) {
    const std::string text(uri);
    char* error = nullptr;
    Options options(PQconninfoParse(text.c_str(), &error));
    std::string problem = error == nullptr ? "" : error;
    PQfreemem(error);
    if (options)
        return {};
    while (!problem.empty() && (problem.back() == '\n' || problem.back() == '.'))
        problem.pop_back();
    for (const std::string& secret : possibleSecrets(uri))
        problem = withoutSecret(problem, secret);
    return problem;
}

std::string withoutSecret(std::string text, std::string_view secret) {
    // An empty string is found at every position, so the loop below would insert asterisks without
    // end.
    if (secret.empty())
        return text;
    // The search resumes after the 4 asterisks just written, so a secret that is itself "*" is not
    // found again in its own mask.
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + 4))
        text.replace(at, secret.size(), "****");
    return text;
}

} // namespace vantrel::data::postgres

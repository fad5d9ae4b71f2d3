#pragma once

#include "data/Text.h"

#include <optional>
#include <string>
#include <string_view>

namespace vantrel::data::postgres {

// True for a libpq connection URI (postgresql:// or postgres://), which names
// a team database on a server instead of a Strain.mdb file.
bool isServerUri(std::string_view location);

// What the analyst is shown of a connection URI: the database and the server
// ("team on db.example.org:5433"), never the user's password nor any other
// option. nullopt when libpq cannot read the URI.
std::optional<std::string> describeServer(std::string_view uri);

// The password written in the URI itself, if any (to keep it out of messages).
std::optional<std::string> passwordInUri(std::string_view uri);

// Why libpq cannot read the URI, in its words, with anything that may be a
// password in it masked; empty when it can.
std::string uriProblem(std::string_view uri);

// Why a URI that holds a password is refused, and where the password goes
// instead: the files libpq reads on this system.
#ifdef _WIN32
inline constexpr Text::Source kPasswordInUri = VANTREL_TRANSLATE_NOOP(
    "vantrel::data::DatabaseError",
    "The address of a team database must not hold a password: every user of this computer can "
    "read a program's command line and settings while it runs. Take the password out of the "
    "address and keep it in %APPDATA%\\postgresql\\pgpass.conf or in the service file "
    "(%APPDATA%\\postgresql\\.pg_service.conf), or leave it out and type it in the password "
    "dialog when Vantrel asks for it.");
#else
inline constexpr Text::Source kPasswordInUri = VANTREL_TRANSLATE_NOOP(
    "vantrel::data::DatabaseError",
    "The address of a team database must not hold a password: every user of this computer can "
    "read a program's command line and settings while it runs. Take the password out of the "
    "address and keep it in ~/.pgpass or in the service file (~/.pg_service.conf), or leave it "
    "out and type it in the password dialog when Vantrel asks for it.");
#endif

// Replaces every occurrence of secret in text by asterisks.
std::string withoutSecret(std::string text, std::string_view secret);

} // namespace vantrel::data::postgres

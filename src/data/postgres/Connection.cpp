/*
 * Runs statements on a PostgreSQL server through libpq's non-blocking calls, so that a window can
 * paint or the analyst can cancel while the server works. Ordinary statements go through run,
 * which refuses nested use, reconnects after a lost link, sends, waits in short slices and turns a
 * failed result into a DatabaseError. Whether a link broke inside a transaction is remembered in
 * m_transactionLost, so that the rest of that transaction is not run on a new session. A COMMIT
 * cut off halfway is settled by asking the server for the fate of its transaction id. Transaction
 * wraps begin, commit and rollback for a scope.
 */
#include "data/postgres/Connection.h"

#include "data/Log.h"
#include "data/postgres/ServerAddress.h"

#include <libpq-fe.h>

#ifdef _WIN32
#include <windows.h>
#include <winsock2.h>
#else
#include <poll.h>
#endif

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string.h>

namespace vantrel::data::postgres {

namespace {

using Kind = DatabaseError::Kind;
using Clock = std::chrono::steady_clock;

// How long one look at the socket lasts before a waiting window gets its turn.
constexpr int kSliceMs = 40;
// Connecting gives up after this, unless the URI's connect_timeout says otherwise.
constexpr int kConnectTimeoutSeconds = 10;
// How long a COMMIT cut off by a lost link may take to settle.
constexpr std::chrono::seconds kSettleTime{15};

// Settings every session gets, each only where neither the server, the
// role nor the URI set one of its own: a lock is waited for 5 s at most, a
// statement runs a minute at most, and a session left idle in a transaction
// (a program that hangs) is ended after a minute rather than holding locks.
constexpr char kSessionSettings[] =
    "SELECT set_config('lock_timeout', CASE current_setting('lock_timeout') WHEN '0' THEN '5s'"
    " ELSE current_setting('lock_timeout') END, false),"
    " set_config('statement_timeout', CASE current_setting('statement_timeout') WHEN '0' THEN"
    " '60s' ELSE current_setting('statement_timeout') END, false),"
    " set_config('idle_in_transaction_session_timeout',"
    " CASE current_setting('idle_in_transaction_session_timeout') WHEN '0' THEN '60s'"
    " ELSE current_setting('idle_in_transaction_session_timeout') END, false)";

// Whether the transaction with txid $1 committed; the session that ran it,
// $2, is ended when it still runs it (its client is gone), so that the next
// look finds it committed or aborted.
constexpr char kSettle[] =
    "SELECT txid_status($1::bigint), (SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
    " WHERE pid = $2::integer AND backend_xid::text::bigint = $1::bigint % 4294967296)";

// Like the other problem texts here, the second half of a sentence: serverMessage puts the
// database's name in front.
constexpr Text::Source kLinkLost = VANTREL_TRANSLATE_NOOP(
    "vantrel::data::DatabaseError",
    "cannot be reached: the connection to the server was lost; try again when "
    "the server is back.");

// Overwrites the characters before clearing. clear alone leaves them in memory, and a plain memset
// just before it could be optimised away, which these two calls prevent.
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

// True when the socket is ready (or broken) within ms; false when the time ran out.
bool socketReady(int socket, bool forWriting, int ms) {
#ifdef _WIN32
    WSAPOLLFD look{static_cast<SOCKET>(socket),
                   static_cast<SHORT>(forWriting ? POLLWRNORM : POLLRDNORM), 0};
    return WSAPoll(&look, 1, ms) != 0;
#else
    pollfd look{socket, static_cast<short>(forWriting ? POLLOUT : POLLIN), 0};
    // Only 0, the time running out, gives false. An error (-1) counts as ready, which sends the
    // caller back to libpq to find out the state of the connection.
    return ::poll(&look, 1, ms) != 0;
#endif
}

// Notices ("relation already exists, skipping") are not the analyst's concern.
void ignoreNotice(void*, const char*) {
}

// Fits a libpq message into texts that end in "%1.": "timeout expired.\nmore" becomes "timeout
// expired", so no second full stop appears. Null gives an empty line.
std::string firstLine(const char* text) {
    std::string line = text == nullptr ? "" : text;
    const auto end = line.find('\n');
    if (end != std::string::npos)
        line.erase(end);
    while (!line.empty() && (line.back() == ' ' || line.back() == '.'))
        line.pop_back();
    return line;
}

// A field the server did not send reads as empty. The view points into the result and ends with
// it.
std::string_view field(const PGresult* result, int code) {
    const char* value = PQresultErrorField(result, code);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

struct Failure {
    Kind kind;
    Text problem;
};

// What the server's SQLSTATE means to the analyst.
Failure classify(std::string_view state, std::string_view message) {
    // SQLSTATE codes are five characters, the first two being the class. Class 57 is matched by
    // whole codes because its members differ in meaning here: 57P01 is a lost link, 57014 a
    // statement that was stopped. No code meets two of the tests, so their order is free.
    const auto is = [&](std::string_view code) { return state == code; };
    const auto inClass = [&](std::string_view cls) { return state.substr(0, 2) == cls; };
    if (inClass("08") || is("57P01") || is("57P02") || is("57P03"))
        return {Kind::Unreachable, kLinkLost};
    if (inClass("28"))
        return {Kind::AccessDenied,
                VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "refused the login.")};
    if (is("42501"))
        return {Kind::ReadOnly, VANTREL_TRANSLATE_NOOP(
                                    "vantrel::data::DatabaseError",
                                    "may not be changed by you: you lack the permission for it.")};
    if (is("25006"))
        return {Kind::ReadOnly, VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                       "is read-only on this server.")};
    if (is("3D000"))
        return {Kind::FileNotFound, VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                           "does not exist on the server.")};
    if (is("42P01"))
        return {Kind::NoStrainTable, kNoStrainTable};
    // The code for a lock not obtained, which is how lock_timeout shows itself, by default after
    // the 5 s set in kSessionSettings.
    if (is("55P03"))
        return {Kind::Busy,
                VANTREL_TRANSLATE_NOOP(
                    "vantrel::data::DatabaseError",
                    "is in use: another program kept this analysis or the table locked "
                    "longer than Vantrel waits (a few seconds), so nothing was changed; "
                    "try again in a moment.")};
    // Serialization failure, deadlock and object in use: the same work may well succeed when it is
    // started again from the beginning.
    if (is("40001") || is("40P01") || is("55006"))
        return {Kind::Busy,
                VANTREL_TRANSLATE_NOOP(
                    "vantrel::data::DatabaseError",
                    "is in use by another analyst and cannot be written now; try again.")};
    // The code of a cancelled statement, which statement_timeout also raises.
    if (is("57014"))
        return {Kind::Busy, VANTREL_TRANSLATE_NOOP(
                                "vantrel::data::DatabaseError",
                                "did not answer in time: the request took longer than the server "
                                "allows, so it was stopped and nothing was changed.")};
    if (is("53100"))
        return {Kind::Storage,
                VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                       "cannot be written: the server's disk is full.")};
    // The server's own words stay as it wrote them.
    return {Kind::Storage,
            {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "reported an error: %1."),
             {std::string(message)}}};
}

// The whole text must be a number that fits: "12x", an empty text and an overflow are all refused.
// value may have been written to even so, as 12 is for "12x", so the result has to be looked at
// first.
bool parseInt64(std::string_view text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

Text serverMessage(std::string_view name, Text problem) {
    return {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "The team database \"%1\" %2"),
            {std::string(name), std::move(problem)}};
}

// Numbers travel as text, like every other parameter; the server works out the types from the
// statement.
Params& Params::add(std::int64_t value) {
    m_values.emplace_back(std::to_string(value));
    return *this;
}

Params& Params::add(std::string_view value) {
    m_values.emplace_back(std::string(value));
    return *this;
}

// Without a value the parameter is SQL NULL, which is not the same as an empty text.
Params& Params::add(const std::optional<std::string>& value) {
    m_values.push_back(value);
    return *this;
}

// The pointers lead into m_values and hold only until the Params change or go away. libpq reads a
// null pointer as SQL NULL.
std::vector<const char*> Params::pointers() const {
    std::vector<const char*> pointers;
    pointers.reserve(m_values.size());
    for (const auto& value : m_values)
        pointers.push_back(value ? value->c_str() : nullptr);
    return pointers;
}

// PQclear accepts null, so an empty or moved-from Result needs no check.
Result::~Result() {
    PQclear(m_result);
}

// Frees its own result before taking the other's, then empties the other so that only one of them
// clears it. Without the self check an assignment to itself would free the result it keeps.
Result& Result::operator=(Result&& other) noexcept {
    if (this != &other) {
        PQclear(m_result);
        m_result = other.m_result;
        other.m_result = nullptr;
    }
    return *this;
}

int Result::rows() const noexcept {
    return PQntuples(m_result);
}

bool Result::isNull(int row, int column) const noexcept {
    return PQgetisnull(m_result, row, column) != 0;
}

// Valid only as long as this Result. NULL reads as an empty text here, so isNull or optionalText
// is needed where the difference counts.
std::string_view Result::text(int row, int column) const noexcept {
    return {PQgetvalue(m_result, row, column),
            static_cast<std::size_t>(PQgetlength(m_result, row, column))};
}

std::optional<std::string> Result::optionalText(int row, int column) const {
    if (isNull(row, column))
        return std::nullopt;
    return std::string(text(row, column));
}

// NULL throws as well, because its text is empty and an empty text is no number.
std::int64_t Result::int64(int row, int column) const {
    std::int64_t value = 0;
    if (!parseInt64(text(row, column), value))
        throw DatabaseError(Kind::Storage, 0,
                            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                   "The server sent a number that is not one."));
    return value;
}

// PQcmdTuples gives an empty text for a command that counts no rows; value then keeps its 0.
std::int64_t Result::affected() const {
    std::int64_t value = 0;
    parseInt64(PQcmdTuples(m_result), value);
    return value;
}

// What a statement is and how it may be sent.
struct Connection::Request {
    // A view, like the pointers below: what it refers to must last until run returns.
    std::string_view sql;
    const Params* params = nullptr;
    const std::string* key = nullptr; // prepared under this name
    bool several = false;             // several statements, no parameters
    bool retry = false;               // may run again after a lost link outside a transaction
    WaitFor what = WaitFor::Answer;
    const std::function<void()>* painting = nullptr; // instead of the wait hook
};

// Takes over the pg_conn whatever its state. open and twin also wrap failed connections in a
// Connection, so that it is closed when the error is thrown.
Connection::Connection(pg_conn* connection, std::string name, std::string password, Options options,
                       WaitHook waiting)
    : m_connection(connection), m_name(std::move(name)), m_password(std::move(password)),
      m_options(std::move(options)), m_waiting(std::move(waiting)) {
    PQsetNoticeProcessor(m_connection, ignoreNotice, nullptr);
}

// PQfinish accepts null, which is what dropLink and a failed reconnect leave behind.
Connection::~Connection() {
    PQfinish(m_connection);
    wipe(m_password);
}

// Drives a connection attempt step by step. Except when the analyst cancels or memory runs out, it
// returns the pg_conn, also one that failed or timed out; the caller has to look at timedOut and
// PQstatus and to close it.
pg_conn* Connection::connectWithin(const std::vector<const char*>& keywords,
                                   const std::vector<const char*>& values, const std::string& name,
                                   const WaitHook& waiting, bool& timedOut) {
    timedOut = false;
    // The last argument, 1, lets the value of dbname be a whole connection URI.
    PGconn* raw = PQconnectStartParams(keywords.data(), values.data(), 1);
    if (raw == nullptr)
        throw DatabaseError(Kind::Storage, 0,
                            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                   "Not enough memory to connect to a server."));
    if (PQstatus(raw) == CONNECTION_BAD)
        return raw;
    // libpq leaves the timeout of a connection made step by step to its caller.
    int seconds = kConnectTimeoutSeconds;
    if (PQconninfoOption* options = PQconninfo(raw)) {
        for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
            // A timeout of 30 gives 30 seconds and 1 is raised to 2; 0, a negative number or text
            // that is no number leaves the 10 seconds in place.
            if (std::strcmp(option->keyword, "connect_timeout") == 0 && option->val != nullptr &&
                std::atoi(option->val) > 0)
                seconds = std::max(2, std::atoi(option->val));
        }
        PQconninfoFree(options);
    }
    // One deadline for the whole attempt, even when libpq tries several addresses one after
    // another.
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    std::unique_ptr<ServerWait> wait;
    // libpq asks that the first round be treated as if PQconnectPoll had just wanted to write.
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (polling != PGRES_POLLING_OK && polling != PGRES_POLLING_FAILED) {
        // The socket is asked for anew in each round, since libpq may open another one when it
        // moves on to the next address.
        if (socketReady(PQsocket(raw), polling != PGRES_POLLING_READING, kSliceMs)) {
            polling = PQconnectPoll(raw);
            continue;
        }
        if (Clock::now() >= deadline) {
            timedOut = true;
            return raw;
        }
        // The wait begins only after a slice with no news, so a server that answers quickly brings
        // up no waiting window.
        if (waiting && !wait)
            wait = waiting(WaitFor::Connecting, name);
        if (wait && !wait->keepWaiting()) {
            // Closed here because the exception leaves nobody else holding the pointer.
            PQfinish(raw);
            throw DatabaseError(
                Kind::Cancelled, 0,
                serverMessage(name,
                              VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                     "was not opened: you stopped waiting for the "
                                                     "server.")));
        }
    }
    return raw;
}

// Tries first without a password and asks for one only when the server wants it, then goes round
// again with what was typed. The loop ends with a usable connection or an exception.
std::unique_ptr<Connection> Connection::open(std::string_view uri, const PasswordPrompt& prompt,
                                             WaitHook waiting) {
    const std::optional<std::string> name = describeServer(uri);
    if (!name) {
        const std::string problem = uriProblem(uri);
        Text message =
            problem.empty()
                ? Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                              "The address of the team database is not a valid "
                                              "PostgreSQL connection URI "
                                              "(postgresql://server/database)."))
                : Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                              "The address of the team database is not a valid "
                                              "PostgreSQL connection URI "
                                              "(postgresql://server/database): %1."),
                       {problem});
        // The escapes go in as arguments, so that "%3D" is no placeholder.
        if (problem.find('=') != std::string::npos)
            message = {VANTREL_TRANSLATE_NOOP(
                           "vantrel::data::DatabaseError",
                           "%1 An \"=\" inside a value is written %2, and an \"&\" %3."),
                       {std::move(message), std::string("%3D"), std::string("%26")}};
        throw DatabaseError(Kind::Storage, 0, std::move(message));
    }
    // Checked before any connection is tried, so an address with a password in it is never sent on
    // its way.
    if (passwordInUri(uri))
        throw DatabaseError(Kind::AccessDenied, 0, kPasswordInUri);
    // libpq needs a zero-terminated text, which a string_view does not promise. Declared outside
    // the loop because values points into it on each attempt.
    const std::string text(uri);
    std::string password;
    bool again = false;
    for (;;) {
        // Keywords before dbname give way to what the URI says; those after it win.
        std::vector<const char*> keywords = {
            "connect_timeout",  "keepalives_idle", "keepalives_interval",       "keepalives_count",
            "tcp_user_timeout", "dbname",          "fallback_application_name", "client_encoding"};
        std::vector<const char*> values = {"10",    "10",         "5",       "3",
                                           "20000", text.c_str(), "vantrel", "UTF8"};
        // Added after dbname so that it wins. Without one libpq looks for a password itself, for
        // example in the password file.
        if (!password.empty()) {
            keywords.push_back("password");
            values.push_back(password.c_str());
        }
        keywords.push_back(nullptr);
        values.push_back(nullptr);
        bool timedOut = false;
        PGconn* raw = connectWithin(keywords, values, *name, waiting, timedOut);
        if (!timedOut && PQstatus(raw) == CONNECTION_OK) {
            // Keeps the settings as libpq resolved them, with defaults and environment included,
            // so that connectAgain reaches the same server in the same way later.
            Options options;
            if (PQconninfoOption* all = PQconninfo(raw)) {
                for (const PQconninfoOption* option = all; option->keyword != nullptr; ++option) {
                    // A password read from ~/.pgpass is read from there again.
                    if (option->val != nullptr && *option->val != '\0' &&
                        std::strcmp(option->keyword, "password") != 0)
                        options.emplace_back(option->keyword, option->val);
                }
                PQconninfoFree(all);
            }
            auto connection = std::unique_ptr<Connection>(
                new Connection(raw, *name, password, std::move(options), std::move(waiting)));
            wipe(password);
            // The connection already belongs to the unique_ptr, so it is closed if the settings
            // fail.
            connection->setUpSession();
            return connection;
        }
        // asks: the server wanted a password and there was none. refused: one typed here was used
        // and the connection still failed. A timeout is neither, as no answer came that could be
        // judged.
        const bool asks = !timedOut && PQconnectionNeedsPassword(raw) != 0;
        const bool refused = !timedOut && !password.empty() && PQconnectionUsedPassword(raw) != 0;
        if ((asks || refused) && prompt) {
            logDebug(kLog, "the team database ", *name,
                     refused ? " refused the password given; asking again"
                             : " needs a password; asking for it");
            PasswordRequest request;
            request.server = *name;
            const auto valueOf = [](const char* value) { return std::string(value ? value : ""); };
            request.host = valueOf(PQhost(raw));
            request.port = valueOf(PQport(raw));
            request.database = valueOf(PQdb(raw));
            request.user = valueOf(PQuser(raw));
            request.again = again;
            // Closed only now, since PQhost and the others return pointers into raw; valueOf has
            // copied them.
            PQfinish(raw);
            wipe(password);
            std::optional<std::string> given = prompt(request);
            if (!given)
                throw DatabaseError(
                    Kind::AccessDenied, 0,
                    serverMessage(*name,
                                  VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                         "needs a password, and none was given.")));
            password = std::move(*given);
            wipe(*given);
            again = true;
            continue;
        }
        // Owns raw, so that it is closed when failConnection throws, and carries the password that
        // has to be kept out of the message. failConnection does not return, so there is no
        // further round.
        const Connection failed(raw, *name, password, {}, {});
        wipe(password);
        failed.failConnection(raw, timedOut);
    }
}

// Goes to sendAndAwait directly instead of run. reconnectIfLost calls this from within run, where
// m_busy is already set, so a nested run would be refused.
void Connection::setUpSession() {
    PQsetNoticeProcessor(m_connection, ignoreNotice, nullptr);
    const Request request{kSessionSettings};
    check(sendAndAwait(request), false);
}

// Turns a failed attempt into an exception and never returns. A connection that was not made has
// no result with an SQLSTATE, so the cause is read from libpq's English text.
void Connection::failConnection(pg_conn* connection, bool timedOut) const {
    if (timedOut)
        fail(Kind::Unreachable,
             VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                    "cannot be reached: the server did not answer within the time "
                                    "Vantrel waits for it. "
                                    "Check the server's address and the network, and try again."));
    // libpq's text names the server and the reason, never the password; the
    // password the analyst typed is taken out all the same, in case a server
    // echoes it.
    std::string reason = withoutSecret(firstLine(PQerrorMessage(connection)), m_password);
    // A view into reason, which is therefore copied into the messages below and not moved. A text
    // that matches none of the patterns stays Unreachable and is shown as it came.
    const std::string_view text = reason;
    Kind kind = Kind::Unreachable;
    Text problem{VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "could not be opened: %1."),
                 {reason}};
    // Has to come before the broader test for "authentication" further down, which these messages
    // would meet too.
    if (text.find("password authentication failed") != std::string_view::npos ||
        text.find("no password supplied") != std::string_view::npos) {
        kind = Kind::AccessDenied;
        problem =
            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                   "refused the login: the user name or password is not right.");
    } else if (text.find("does not exist") != std::string_view::npos &&
               text.find("database") != std::string_view::npos) {
        kind = Kind::FileNotFound;
        problem =
            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "does not exist on the server.");
    } else if (text.find("authentication") != std::string_view::npos ||
               text.find("pg_hba.conf") != std::string_view::npos) {
        kind = Kind::AccessDenied;
        problem = {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "refused the login: %1."),
                   {reason}};
    } else if (text.find("too many connections") != std::string_view::npos ||
               text.find("too many clients") != std::string_view::npos ||
               text.find("connection slots are reserved") != std::string_view::npos) {
        kind = Kind::Busy;
        problem = {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                          "could not be opened: the server allows you no "
                                          "further connection (%1)."),
                   {reason}};
    }
    fail(kind, std::move(problem));
}

void Connection::fail(Kind kind, Text problem) const {
    throw DatabaseError(kind, 0, serverMessage(m_name, std::move(problem)));
}

// No connection at all, as after dropLink or a failed reconnect, counts as lost, so the next run
// connects again.
bool Connection::linkLost() const noexcept {
    return m_connection == nullptr || PQstatus(m_connection) == CONNECTION_BAD;
}

void Connection::dropLink() noexcept {
    if (inTransaction())
        m_transactionLost = true;
    PQfinish(m_connection);
    // Null marks the link as lost and keeps the destructor from closing the same connection twice.
    m_connection = nullptr;
    m_prepared.clear();
}

// Called at the start of each attempt in run; it costs next to nothing while the link holds. On
// return the connection is up and its session settings are made, otherwise it throws.
void Connection::reconnectIfLost() {
    if (!linkLost())
        return;
    // The server rolled back what the lost session had begun: the rest of
    // that transaction must not go on in a new session as if on its own.
    if (m_transactionLost) {
        // Cleared before failing, so that the loss is reported once and the next statement gets a
        // new session.
        m_transactionLost = false;
        logDebug(kLog, "the team database ", m_name,
                 ": the link was lost inside a transaction, which the server rolled back");
        fail(Kind::Unreachable, kLinkLost);
    }
    // The old connection is closed and forgotten before the new attempt, because connectAgain can
    // throw when the analyst cancels and must leave no dangling pointer.
    PQfinish(m_connection);
    m_connection = nullptr;
    // Prepared statements live in the session that was lost.
    m_prepared.clear();
    logDebug(kLog, "the team database ", m_name, ": the link was lost; connecting again");
    bool timedOut = false;
    PGconn* raw = connectAgain(timedOut);
    if (timedOut || PQstatus(raw) != CONNECTION_OK) {
        logDebug(kLog, "the team database ", m_name, ": could not connect again: ",
                 timedOut ? std::string("no answer in time")
                          : withoutSecret(firstLine(PQerrorMessage(raw)), m_password));
        // Only after the message was logged, as PQerrorMessage points into raw.
        PQfinish(raw);
        fail(Kind::Unreachable,
             VANTREL_TRANSLATE_NOOP(
                 "vantrel::data::DatabaseError",
                 "cannot be reached: the server does not answer; try again when it is back."));
    }
    m_connection = raw;
    // The timeouts belong to a session, so the new one has to be given them again.
    setUpSession();
    logDebug(kLog, "the team database ", m_name, ": connected again");
}

// Waits for all results of what was sent and returns the last, which the caller must clear, or
// null when none came. Results have to be fetched until PQgetResult gives null, or libpq accepts
// no further command.
pg_result* Connection::awaitResults(const Request& request) {
    std::unique_ptr<ServerWait> wait;
    if (request.painting != nullptr && *request.painting)
        (*request.painting)();
    // A lost link leaves an error, or no result at all.
    pg_result* last = nullptr;
    for (;;) {
        // Ends when a result can be fetched without blocking, or when PQconsumeInput fails because
        // the link broke; PQgetResult then brings the error.
        while (PQconsumeInput(m_connection) != 0 && PQisBusy(m_connection) != 0) {
            if (socketReady(PQsocket(m_connection), false, kSliceMs))
                continue;
            // With a painting function the wait hook is not used and cannot cancel; an empty
            // function simply waits.
            if (request.painting != nullptr) {
                if (*request.painting)
                    (*request.painting)();
                continue;
            }
            if (m_waiting && !wait)
                wait = m_waiting(request.what, m_name);
            // Results gathered so far are cleared first, because fail throws and nobody else knows
            // of them.
            if (wait && !wait->keepWaiting()) {
                PQclear(last);
                logDebug(kLog, "the team database ", m_name,
                         ": the analyst stopped waiting; the session is dropped");
                // The server rolls back what the dropped session had begun.
                dropLink();
                fail(Kind::Cancelled, VANTREL_TRANSLATE_NOOP(
                                          "vantrel::data::DatabaseError",
                                          "did not finish the request: you stopped waiting for it, "
                                          "so nothing of it was stored."));
            }
        }
        pg_result* next = PQgetResult(m_connection);
        if (next == nullptr)
            return last;
        // After a failed statement the rest are skipped: its error is the last result.
        PQclear(last);
        last = next;
    }
}

// Prepares the statement first where a key asks for it, then sends it and waits. Null means that
// it could not be sent or that no result came; check reads both as a lost link.
pg_result* Connection::sendAndAwait(const Request& request) {
    std::vector<const char*> values;
    int count = 0;
    if (request.params != nullptr) {
        values = request.params->pointers();
        count = request.params->size();
    }
    // A key must stand for one SQL text for good: once it is known to the session, the text given
    // with it is not looked at again.
    if (request.key != nullptr && !m_prepared.contains(*request.key)) {
        const std::string text(request.sql);
        if (PQsendPrepare(m_connection, request.key->c_str(), text.c_str(), 0, nullptr) == 0)
            return nullptr;
        pg_result* prepared = awaitResults(request);
        // A refused preparation is handed back as the result, so its error reaches check like any
        // other, and the key is not remembered.
        if (prepared == nullptr || PQresultStatus(prepared) != PGRES_COMMAND_OK)
            return prepared;
        PQclear(prepared);
        m_prepared.insert(*request.key);
    }
    int sent = 0;
    if (request.key != nullptr) {
        // The closing 0 asks for results as text, which Result's parsing relies on.
        sent = PQsendQueryPrepared(m_connection, request.key->c_str(), count, values.data(),
                                   nullptr, nullptr, 0);
    } else {
        const std::string text(request.sql);
        // PQsendQuery takes several statements at once but no parameters; PQsendQueryParams takes
        // parameters but just one statement.
        sent = request.several ? PQsendQuery(m_connection, text.c_str())
                               : PQsendQueryParams(m_connection, text.c_str(), count, nullptr,
                                                   values.data(), nullptr, nullptr, 0);
    }
    return sent == 0 ? nullptr : awaitResults(request);
}

Result Connection::run(const Request& request) {
    // A window that paints while this one waits may try to read through it too.
    if (m_busy)
        fail(Kind::Busy, VANTREL_TRANSLATE_NOOP(
                             "vantrel::data::DatabaseError",
                             "is still answering an earlier request of this window; try again in a "
                             "moment."));
    // Clears the flag on every way out, exceptions included; otherwise one failed statement would
    // block the connection for good.
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(m_busy);
    // Two attempts at most: the second one's result goes to check whatever it is, so a server that
    // keeps going away cannot hold this in a loop.
    for (int attempt = 0;; ++attempt) {
        reconnectIfLost();
        // Asked before sending, because a broken link no longer tells whether a transaction was
        // open.
        const bool wasInTransaction = inTransaction();
        pg_result* result = sendAndAwait(request);
        // A server restart ends every session: a read, or a BEGIN, runs again
        // on a new one, as nothing of it can have been applied.
        if (attempt == 0 && request.retry && !wasInTransaction && linkLost()) {
            PQclear(result);
            logDebug(kLog, "the team database ", m_name,
                     ": the link was lost under a read; running it again on a new session");
            continue;
        }
        return check(result, wasInTransaction);
    }
}

Result Connection::check(pg_result* raw, bool wasInTransaction) {
    // Takes the result over at once, so that it is freed when one of the failures below throws.
    Result result(raw);
    const ExecStatusType status = raw == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(raw);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    // Looked at before the SQLSTATE, since an error that libpq makes up itself for a broken link
    // need not have one. The flag makes the next statement of that transaction fail, or rollback
    // return at once.
    if (raw == nullptr || linkLost()) {
        m_transactionLost = wasInTransaction;
        fail(Kind::Unreachable, kLinkLost);
    }
    const std::string message =
        withoutSecret(std::string(field(raw, PG_DIAG_MESSAGE_PRIMARY)), m_password);
    const Failure failure = classify(field(raw, PG_DIAG_SQLSTATE), message);
    fail(failure.kind, failure.problem);
}

// For statements that change nothing: after a lost link outside a transaction the same text is
// sent a second time.
Result Connection::read(std::string_view sql, const Params& params) {
    Request request{sql, &params};
    request.retry = true;
    return run(request);
}

Result Connection::readPrepared(const std::string& key, std::string_view sql,
                                const Params& params) {
    Request request{sql, &params, &key};
    request.retry = true;
    return run(request);
}

// Not repeated after a lost link. An INSERT whose answer went missing may have been carried out,
// and sending it again could store it twice.
Result Connection::execute(std::string_view sql, const Params& params, WaitFor what) {
    Request request{sql, &params};
    request.what = what;
    return run(request);
}

// May hold several statements, but must leave the transaction open: it can be run again only
// because nothing lasts before a COMMIT.
Result Connection::begin(std::string_view statements) {
    Request request{statements};
    request.several = true;
    request.retry = true;
    return run(request);
}

// Calls waiting while the server works, in place of the wait hook. The pointer to the caller's
// function is enough, as run is over before this returns. A lost link is reported, not retried.
Result Connection::readPreparedWaiting(const std::string& key, std::string_view sql,
                                       const Params& params, const std::function<void()>& waiting) {
    Request request{sql, &params, &key};
    request.painting = &waiting;
    return run(request);
}

// Returns normally when the change is known to be stored, also when the answer to COMMIT was lost
// and the server confirmed it afterwards. Without a txid there is nothing to ask by, and a cut-off
// COMMIT is passed on as the error it was.
void Connection::commit(std::optional<std::int64_t> txid) {
    // Fetched beforehand, because it cannot be had any more once the connection is gone.
    const int backend = m_connection == nullptr ? 0 : PQbackendPID(m_connection);
    try {
        execute("COMMIT", {}, WaitFor::Commit);
        return;
    } catch (const DatabaseError& error) {
        // A cancelled wait counts too: COMMIT may have reached the server before the analyst
        // stopped waiting. An error the server itself reported while the link holds is an answer
        // and is thrown on.
        const bool cutOff = error.kind() == Kind::Unreachable || error.kind() == Kind::Cancelled;
        if (!cutOff || !txid || !linkLost())
            throw;
    }
    // The server has ended the transaction one way or the other; which way
    // it went, it alone can tell.
    m_transactionLost = false;
    // Kept in the object, not in a local, so that a later settleCommit can ask again when this one
    // ends without an answer. With m_transactionLost still set, the question itself would be
    // refused by reconnectIfLost.
    m_unsettled = Unsettled{*txid, backend};
    logDebug(kLog, "the team database ", m_name, ": the COMMIT of transaction ", *txid,
             " was cut off; asking the server how it ended");
    if (!settleCommit())
        fail(Kind::Unreachable,
             VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                    "lost the connection before the change was stored, and nothing "
                                    "of it was stored; try again."));
}

// True when the transaction was committed; false when it was not stored or when nothing is waiting
// to be settled. While the server cannot tell within the time allowed, it throws OutcomeUnknown.
bool Connection::settleCommit() {
    if (!m_unsettled)
        return false;
    const auto deadline = Clock::now() + kSettleTime;
    // In the order of $1 and $2 in kSettle. A txid counts on past 32 bits where backend_xid does
    // not, hence the remainder there: 4294967396 is compared as 100. Comparing it at all spares
    // another session that has since been given the same process number.
    const Params params = Params().add(m_unsettled->txid).add(std::int64_t{m_unsettled->backend});
    for (int round = 0;; ++round) {
        std::string status;
        try {
            if (round > 0) {
                // The old session is ending; a short pause, still cancellable.
                Request pause{"SELECT pg_sleep(0.1)"};
                pause.what = WaitFor::Settling;
                run(pause);
            }
            Request ask{kSettle, &params};
            // Asking twice does no harm: a session that has already ended is not found again.
            ask.retry = true;
            ask.what = WaitFor::Settling;
            const Result result = run(ask);
            status = result.isNull(0, 0) ? "" : std::string(result.text(0, 0));
        } catch (const DatabaseError& error) {
            // A broken link or a cancelled wait says nothing about the transaction, so it counts
            // as undecided; other errors are passed on. If the link is still gone at the test
            // below, the outcome is reported as unknown.
            if (error.kind() != Kind::Unreachable && error.kind() != Kind::Cancelled)
                throw;
            status = "in progress";
        }
        if (status == "committed") {
            logDebug(kLog, "the team database ", m_name, ": transaction ", m_unsettled->txid,
                     " settled as committed (after ", round + 1, " looks)");
            m_unsettled.reset();
            return true;
        }
        if (status != "in progress") {
            // Aborted, or unknown to the server: it was never stored.
            logDebug(kLog, "the team database ", m_name, ": transaction ", m_unsettled->txid,
                     " settled as not stored (", status.empty() ? "unknown" : status, ")");
            m_unsettled.reset();
            return false;
        }
        // m_unsettled stays set on this way out, unlike on the two above, so the question remains
        // open for the next call.
        if (Clock::now() >= deadline || linkLost()) {
            logDebug(kLog, "the team database ", m_name, ": whether transaction ",
                     m_unsettled->txid, " committed is still unknown after ", round + 1,
                     " looks; asked again at the next attempt");
            fail(Kind::OutcomeUnknown,
                 VANTREL_TRANSLATE_NOOP(
                     "vantrel::data::DatabaseError",
                     "stopped answering while a change was being stored, so it is not known yet "
                     "whether it was stored. Vantrel asks again at the next attempt and stores it "
                     "only if it was not."));
        }
    }
}

// Connects with the settings open had kept. The pointers lead into m_options and m_password, which
// do not change during the call. With no password kept, libpq looks for one again by itself.
pg_conn* Connection::connectAgain(bool& timedOut) const {
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const auto& [keyword, value] : m_options) {
        keywords.push_back(keyword.c_str());
        values.push_back(value.c_str());
    }
    if (!m_password.empty()) {
        keywords.push_back("password");
        values.push_back(m_password.c_str());
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    return connectWithin(keywords, values, m_name, m_waiting, timedOut);
}

// Opens a second session with the same settings and login. It gets no wait hook, so its statements
// cannot be cancelled through one, though connecting still uses this connection's hook.
std::unique_ptr<Connection> Connection::twin() const {
    bool timedOut = false;
    PGconn* raw = connectAgain(timedOut);
    // Wrapped before the result is checked, so that a failed connection is closed as
    // failConnection throws.
    auto connection =
        std::unique_ptr<Connection>(new Connection(raw, m_name, m_password, m_options, {}));
    if (timedOut || PQstatus(raw) != CONNECTION_OK)
        connection->failConnection(raw, timedOut);
    connection->setUpSession();
    return connection;
}

// May be called at any time, also with no transaction open, and lets nothing escape, as
// destructors call it.
void Connection::rollback() noexcept {
    if (m_transactionLost) {
        // The server rolled it back when the link broke.
        m_transactionLost = false;
        return;
    }
    if (!inTransaction())
        return;
    try {
        // If the link breaks here, check sets m_transactionLost. It has to be cleared in the
        // handler, or the next statement would fail over a transaction that was being given up
        // anyway.
        execute("ROLLBACK");
    } catch (...) {
        // A connection lost now has rolled the transaction back all the same.
        m_transactionLost = false;
    }
}

// A transaction in error counts as open: the server refuses further statements in it until it is
// rolled back.
bool Connection::inTransaction() const noexcept {
    if (m_connection == nullptr)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_connection);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

Transaction::Transaction(Connection& connection, Isolation isolation) : m_connection(connection) {
    try {
        // REPEATABLE READ lets all reads of the transaction see one snapshot; plain BEGIN takes
        // the isolation level the session has by default.
        m_connection.begin(isolation == Isolation::RepeatableRead
                               ? "BEGIN ISOLATION LEVEL REPEATABLE READ"
                               : "BEGIN");
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so what is left of
        // the transaction is cleared up here.
        m_connection.rollback();
        throw;
    }
}

// Leaving the scope without a successful commit, by an exception or an early return, rolls back.
Transaction::~Transaction() {
    if (!m_finished)
        m_connection.rollback();
}

void Transaction::commit() {
    m_connection.commit();
    // Set only after COMMIT succeeded; if it throws, the destructor still calls rollback, which
    // also clears the mark of a lost transaction.
    m_finished = true;
}

} // namespace vantrel::data::postgres

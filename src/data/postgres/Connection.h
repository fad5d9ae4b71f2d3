#pragma once

#include "data/DatabaseError.h"
#include "data/PasswordPrompt.h"
#include "data/ServerWait.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

struct pg_conn;
struct pg_result;

namespace vantrel::data::postgres {

using data::PasswordPrompt;
using data::WaitFor;
using data::WaitHook;

// The values of a statement's parameters ($1, $2, ...), sent apart from the
// SQL text as text; nullopt is NULL.
class Params {
public:
    Params& add(std::int64_t value);
    Params& add(std::string_view value);
    Params& add(const std::optional<std::string>& value);

    int size() const noexcept { return static_cast<int>(m_values.size()); }
    // Pointers into this object, valid while it lives unchanged.
    std::vector<const char*> pointers() const;

private:
    std::vector<std::optional<std::string>> m_values;
};

// The rows a statement returned.
class Result {
public:
    explicit Result(pg_result* result) noexcept : m_result(result) {}
    ~Result();
    Result(Result&& other) noexcept : m_result(other.m_result) { other.m_result = nullptr; }
    Result& operator=(Result&& other) noexcept;
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    int rows() const noexcept;
    bool isNull(int row, int column) const noexcept;
    std::string_view text(int row, int column) const noexcept;
    std::optional<std::string> optionalText(int row, int column) const;
    std::int64_t int64(int row, int column) const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    std::int64_t affected() const;

private:
    pg_result* m_result;
};

// One libpq connection to a team database. Every statement goes with its
// values as parameters; the connection string and any password stay inside
// (messages name the server as describeServer does).
//
// Nothing waits without bound: connecting gives up after connect_timeout
// (10 s unless the URI says otherwise), a lock after lock_timeout (5 s
// unless the server or the URI set one), a statement after
// statement_timeout (a minute, likewise). Every wait that does not end at
// once goes to the wait hook, which lets a window paint and the analyst
// cancel; a cancelled wait drops the session (the server rolls back what it
// had begun) and throws Cancelled.
//
// A session the server dropped (a restart, an ended idle session) is made
// again before the next statement, with the same settings and password. A
// read outside a transaction, and a BEGIN, then simply run again on it; a
// write is never sent twice: a COMMIT cut off by a lost link is settled by
// asking the server whether the transaction committed (txid_status).
class Connection {
public:
    // Connects, asking prompt for a password when the server wants one and
    // neither ~/.pgpass nor the service file gave it. A URI that holds a
    // password itself is refused (AccessDenied): every local user could read
    // it. Throws DatabaseError: Unreachable, AccessDenied, FileNotFound (no
    // such database), Cancelled or Storage (a URI that libpq cannot read).
    static std::unique_ptr<Connection> open(std::string_view uri, const PasswordPrompt& prompt = {},
                                            WaitHook waiting = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "team on db.example.org": how messages and captions name the database.
    const std::string& name() const noexcept { return m_name; }
    void setWaitHook(WaitHook waiting) { m_waiting = std::move(waiting); }

    // A statement that changes nothing; outside a transaction it runs again
    // on a new session when the link turns out to be lost.
    Result read(std::string_view sql, const Params& params = {});
    // The same, prepared once per session under `key` (a name of the
    // store's own; sql must always be the same text for it).
    Result readPrepared(const std::string& key, std::string_view sql, const Params& params = {});
    // Any statement, sent once; `what` is what a long wait for it is about.
    Result execute(std::string_view sql, const Params& params = {}, WaitFor what = WaitFor::Answer);
    // BEGIN and the statements that go with it (no parameters), in one round
    // trip; sent again on a new session when the link was found lost, since
    // nothing of it can have been applied. The last statement's rows.
    Result begin(std::string_view statements);
    // COMMIT. With the transaction's txid, a link lost while the server
    // commits is settled: it returns when the transaction was stored, throws
    // Unreachable when it was not, and OutcomeUnknown while the server cannot
    // be asked (settleCommit() asks again later).
    void commit(std::optional<std::int64_t> txid = std::nullopt);
    // After OutcomeUnknown: whether that transaction was stored; throws
    // OutcomeUnknown while the server still cannot tell. False when there is
    // nothing to settle.
    bool settleCommit();
    // A read prepared as readPrepared, calling waiting as the statement
    // starts and then every few dozen milliseconds until the server answers,
    // so that a window can paint during a long statement. waiting must not
    // use this connection.
    Result readPreparedWaiting(const std::string& key, std::string_view sql, const Params& params,
                               const std::function<void()>& waiting);

    // A second session with this one's settings and password, asking nothing.
    std::unique_ptr<Connection> twin() const;

    bool inTransaction() const noexcept;
    // Ends the open transaction, also one that a lost link has ended already.
    void rollback() noexcept;

    // "The team database "<name>" <problem>".
    [[noreturn]] void fail(DatabaseError::Kind kind, Text problem) const;

private:
    struct Request;
    using Options = std::vector<std::pair<std::string, std::string>>;

    Connection(pg_conn* connection, std::string name, std::string password, Options options,
               WaitHook waiting);
    static pg_conn* connectWithin(const std::vector<const char*>& keywords,
                                  const std::vector<const char*>& values, const std::string& name,
                                  const WaitHook& waiting, bool& timedOut);
    // A new session with this one's options and password.
    pg_conn* connectAgain(bool& timedOut) const;
    void setUpSession();
    void reconnectIfLost();
    bool linkLost() const noexcept;
    void dropLink() noexcept;
    Result run(const Request& request);
    pg_result* sendAndAwait(const Request& request);
    pg_result* awaitResults(const Request& request);
    Result check(pg_result* result, bool wasInTransaction);
    [[noreturn]] void failConnection(pg_conn* connection, bool timedOut) const;

    pg_conn* m_connection;
    std::string m_name;
    std::string m_password;
    // What the session was opened with, the password aside.
    Options m_options;
    WaitHook m_waiting;
    std::unordered_set<std::string> m_prepared;
    // The link broke inside a transaction that the caller has not ended yet.
    bool m_transactionLost = false;
    // A statement is on its way: a window painting meanwhile must not send another.
    bool m_busy = false;
    struct Unsettled {
        std::int64_t txid;
        int backend;
    };
    std::optional<Unsettled> m_unsettled;
};

// Begins in the constructor, rolls back in the destructor unless committed.
class Transaction {
public:
    enum class Isolation { ReadCommitted, RepeatableRead };
    explicit Transaction(Connection& connection, Isolation isolation = Isolation::ReadCommitted);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    bool m_finished = false;
};

// "The team database "<name>" <problem>".
Text serverMessage(std::string_view name, Text problem);

// Problems the store and its callers name alike.
inline constexpr Text::Source kNoStrainTable = VANTREL_TRANSLATE_NOOP(
    "vantrel::data::DatabaseError",
    "has no table Strain; vantrel --create-team-database with its URI makes it.");
inline constexpr Text::Source kMayOnlyRead = VANTREL_TRANSLATE_NOOP(
    "vantrel::data::DatabaseError",
    "may only be read by you: your login may not add or change analyses there, so it was opened "
    "for reading only.");

} // namespace vantrel::data::postgres

#pragma once

#include "data/DatabaseError.h"
#include "data/PasswordPrompt.h"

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
// (messages name the server as describeServer does). A connection that the
// server dropped is made again before the next statement, with the same
// settings and password, so that a retry after an outage can succeed.
class Connection {
public:
    // Connects, asking prompt for a password when the server wants one and
    // neither the URI, ~/.pgpass nor the service file gave it. Throws
    // DatabaseError: Unreachable, AccessDenied, FileNotFound (no such
    // database) or Storage (a URI that libpq cannot read).
    static std::unique_ptr<Connection> open(std::string_view uri,
                                            const PasswordPrompt& prompt = {});
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // "team on db.example.org": how messages and captions name the database.
    const std::string& name() const noexcept { return m_name; }

    Result execute(std::string_view sql, const Params& params = {});
    // The same, prepared once per session under `key` (a name of the
    // store's own; sql must always be the same text for it).
    Result executePrepared(const std::string& key, std::string_view sql, const Params& params = {});
    // The same, calling waiting as the statement starts and then every few
    // dozen milliseconds until the server answers, so that a window can paint
    // during a long statement. waiting must not use this connection.
    Result executePreparedWaiting(const std::string& key, std::string_view sql,
                                  const Params& params, const std::function<void()>& waiting);

    // A second session with this one's settings and password, asking nothing.
    std::unique_ptr<Connection> twin() const;

    bool inTransaction() const noexcept;
    // Ends the open transaction, also one that a lost link has ended already.
    void rollback() noexcept;

    // "The team database "<name>" <problem>".
    [[noreturn]] void fail(DatabaseError::Kind kind, std::string_view problem) const;

private:
    Connection(pg_conn* connection, std::string name, std::string password);
    void reconnectIfLost();
    // Prepares sql under key once per session.
    void prepareOnce(const std::string& key, std::string_view sql, bool wasInTransaction);
    Result check(pg_result* result, bool wasInTransaction);
    [[noreturn]] void failConnection() const;

    pg_conn* m_connection;
    std::string m_name;
    std::string m_password;
    std::unordered_set<std::string> m_prepared;
    // The link broke inside a transaction that the caller has not ended yet.
    bool m_transactionLost = false;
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
std::string serverMessage(std::string_view name, std::string_view problem);

} // namespace vantrel::data::postgres

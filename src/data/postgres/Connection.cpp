#include "data/postgres/Connection.h"

#include "data/postgres/ServerAddress.h"

#include <libpq-fe.h>
#include <poll.h>

#include <charconv>
#include <cstring>
#include <string.h>

namespace vantrel::data::postgres {

namespace {

using Kind = DatabaseError::Kind;

void wipe(std::string& secret) noexcept {
    if (!secret.empty())
        explicit_bzero(secret.data(), secret.size());
    secret.clear();
}

// Notices ("relation already exists, skipping") are not the analyst's concern.
void ignoreNotice(void*, const char*) {
}

std::string firstLine(const char* text) {
    std::string line = text == nullptr ? "" : text;
    const auto end = line.find('\n');
    if (end != std::string::npos)
        line.erase(end);
    while (!line.empty() && (line.back() == ' ' || line.back() == '.'))
        line.pop_back();
    return line;
}

std::string_view field(const PGresult* result, int code) {
    const char* value = PQresultErrorField(result, code);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

struct Failure {
    Kind kind;
    std::string problem;
};

// What the server's SQLSTATE means to the analyst.
Failure classify(std::string_view state, std::string_view message) {
    const auto is = [&](std::string_view code) { return state == code; };
    const auto inClass = [&](std::string_view cls) { return state.substr(0, 2) == cls; };
    if (inClass("08") || is("57P01") || is("57P02") || is("57P03"))
        return {Kind::Unreachable,
                "cannot be reached: the connection to the server was lost. What you typed is "
                "kept; try again when the server is back."};
    if (inClass("28"))
        return {Kind::AccessDenied, "refused the login."};
    if (is("42501"))
        return {Kind::ReadOnly, "may not be changed by you: you lack the permission for it."};
    if (is("25006"))
        return {Kind::ReadOnly, "is read-only on this server."};
    if (is("3D000"))
        return {Kind::FileNotFound, "does not exist on the server."};
    if (is("42P01"))
        return {Kind::NoStrainTable, "has no table Strain."};
    if (is("40001") || is("40P01") || is("55P03") || is("55006"))
        return {Kind::Busy, "is in use by another analyst and cannot be written now; try again."};
    if (is("53100"))
        return {Kind::Storage, "cannot be written: the server's disk is full."};
    std::string problem = "reported an error: ";
    problem += message;
    problem += '.';
    return {Kind::Storage, problem};
}

bool parseInt64(std::string_view text, std::int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string serverMessage(std::string_view name, std::string_view problem) {
    std::string message = "The team database \"";
    message += name;
    message += "\" ";
    message += problem;
    return message;
}

Params& Params::add(std::int64_t value) {
    m_values.emplace_back(std::to_string(value));
    return *this;
}

Params& Params::add(std::string_view value) {
    m_values.emplace_back(std::string(value));
    return *this;
}

Params& Params::add(const std::optional<std::string>& value) {
    m_values.push_back(value);
    return *this;
}

std::vector<const char*> Params::pointers() const {
    std::vector<const char*> pointers;
    pointers.reserve(m_values.size());
    for (const auto& value : m_values)
        pointers.push_back(value ? value->c_str() : nullptr);
    return pointers;
}

Result::~Result() {
    PQclear(m_result);
}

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

std::string_view Result::text(int row, int column) const noexcept {
    return {PQgetvalue(m_result, row, column),
            static_cast<std::size_t>(PQgetlength(m_result, row, column))};
}

std::optional<std::string> Result::optionalText(int row, int column) const {
    if (isNull(row, column))
        return std::nullopt;
    return std::string(text(row, column));
}

std::int64_t Result::int64(int row, int column) const {
    std::int64_t value = 0;
    if (!parseInt64(text(row, column), value))
        throw DatabaseError(Kind::Storage, 0, "The server sent a number that is not one.");
    return value;
}

std::int64_t Result::affected() const {
    std::int64_t value = 0;
    parseInt64(PQcmdTuples(m_result), value);
    return value;
}

Connection::Connection(pg_conn* connection, std::string name, std::string password)
    : m_connection(connection), m_name(std::move(name)), m_password(std::move(password)) {
    PQsetNoticeProcessor(m_connection, ignoreNotice, nullptr);
}

Connection::~Connection() {
    PQfinish(m_connection);
    wipe(m_password);
}

std::unique_ptr<Connection> Connection::open(std::string_view uri, const PasswordPrompt& prompt) {
    const std::optional<std::string> name = describeServer(uri);
    if (!name)
        throw DatabaseError(Kind::Storage, 0,
                            "The address of the team database is not a valid PostgreSQL "
                            "connection URI (postgresql://server/database).");
    const std::string text(uri);
    std::string password;
    bool again = false;
    for (;;) {
        // Later keywords win over what the URI (the expanded dbname) says.
        const char* keywords[] = {"dbname", "fallback_application_name", "client_encoding",
                                  password.empty() ? nullptr : "password", nullptr};
        const char* values[] = {text.c_str(), "vantrel", "UTF8",
                                password.empty() ? nullptr : password.c_str(), nullptr};
        PGconn* raw = PQconnectdbParams(keywords, values, 1);
        if (raw == nullptr) {
            wipe(password);
            throw DatabaseError(Kind::Storage, 0, "Not enough memory to connect to a server.");
        }
        auto connection = std::unique_ptr<Connection>(new Connection(raw, *name, password));
        if (PQstatus(raw) == CONNECTION_OK) {
            wipe(password);
            return connection;
        }
        const bool asks = PQconnectionNeedsPassword(raw) != 0;
        const bool refused = !password.empty() && PQconnectionUsedPassword(raw) != 0;
        if ((asks || refused) && prompt) {
            const char* user = PQuser(raw);
            wipe(password);
            std::optional<std::string> given = prompt(*name, user == nullptr ? "" : user, again);
            if (!given)
                connection->fail(Kind::AccessDenied, "needs a password, and none was given.");
            password = std::move(*given);
            wipe(*given);
            again = true;
            continue;
        }
        wipe(password);
        connection->failConnection();
    }
}

void Connection::failConnection() const {
    // libpq's text names the server and the reason, never the password; the
    // password the analyst typed is taken out all the same, in case a server
    // echoes it.
    std::string reason = withoutSecret(firstLine(PQerrorMessage(m_connection)), m_password);
    const std::string_view text = reason;
    Kind kind = Kind::Unreachable;
    std::string problem = "could not be opened: " + reason + '.';
    if (text.find("password authentication failed") != std::string_view::npos ||
        text.find("no password supplied") != std::string_view::npos) {
        kind = Kind::AccessDenied;
        problem = "refused the login: the user name or password is not right.";
    } else if (text.find("does not exist") != std::string_view::npos &&
               text.find("database") != std::string_view::npos) {
        kind = Kind::FileNotFound;
        problem = "does not exist on the server.";
    } else if (text.find("authentication") != std::string_view::npos ||
               text.find("pg_hba.conf") != std::string_view::npos) {
        kind = Kind::AccessDenied;
        problem = "refused the login: " + reason + '.';
    }
    fail(kind, problem);
}

void Connection::fail(Kind kind, std::string_view problem) const {
    throw DatabaseError(kind, 0, serverMessage(m_name, problem));
}

void Connection::reconnectIfLost() {
    if (PQstatus(m_connection) != CONNECTION_BAD)
        return;
    // The server rolled back what the lost session had begun: the rest of
    // that transaction must not go on in a new session as if on its own.
    if (m_transactionLost) {
        m_transactionLost = false;
        fail(Kind::Unreachable, classify("08006", "").problem);
    }
    // Prepared statements live in the session that was lost.
    m_prepared.clear();
    PQreset(m_connection);
    if (PQstatus(m_connection) != CONNECTION_OK)
        fail(Kind::Unreachable,
             "cannot be reached: the server does not answer. What you typed is kept; try again "
             "when the server is back.");
    PQsetNoticeProcessor(m_connection, ignoreNotice, nullptr);
}

Result Connection::check(pg_result* raw, bool wasInTransaction) {
    Result result(raw);
    const ExecStatusType status = raw == nullptr ? PGRES_FATAL_ERROR : PQresultStatus(raw);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    if (raw == nullptr || PQstatus(m_connection) == CONNECTION_BAD) {
        m_transactionLost = wasInTransaction;
        fail(Kind::Unreachable, classify("08006", "").problem);
    }
    const std::string message =
        withoutSecret(std::string(field(raw, PG_DIAG_MESSAGE_PRIMARY)), m_password);
    const Failure failure = classify(field(raw, PG_DIAG_SQLSTATE), message);
    fail(failure.kind, failure.problem);
}

Result Connection::execute(std::string_view sql, const Params& params) {
    reconnectIfLost();
    const bool wasInTransaction = inTransaction();
    const std::string text(sql);
    const std::vector<const char*> values = params.pointers();
    return check(PQexecParams(m_connection, text.c_str(), params.size(), nullptr, values.data(),
                              nullptr, nullptr, 0),
                 wasInTransaction);
}

void Connection::prepareOnce(const std::string& key, std::string_view sql, bool wasInTransaction) {
    if (m_prepared.contains(key))
        return;
    const std::string text(sql);
    check(PQprepare(m_connection, key.c_str(), text.c_str(), 0, nullptr), wasInTransaction);
    m_prepared.insert(key);
}

Result Connection::executePrepared(const std::string& key, std::string_view sql,
                                   const Params& params) {
    reconnectIfLost();
    const bool wasInTransaction = inTransaction();
    prepareOnce(key, sql, wasInTransaction);
    const std::vector<const char*> values = params.pointers();
    return check(PQexecPrepared(m_connection, key.c_str(), params.size(), values.data(), nullptr,
                                nullptr, 0),
                 wasInTransaction);
}

Result Connection::executePreparedWaiting(const std::string& key, std::string_view sql,
                                          const Params& params,
                                          const std::function<void()>& waiting) {
    reconnectIfLost();
    const bool wasInTransaction = inTransaction();
    prepareOnce(key, sql, wasInTransaction);
    const std::vector<const char*> values = params.pointers();
    if (PQsendQueryPrepared(m_connection, key.c_str(), params.size(), values.data(), nullptr,
                            nullptr, 0) == 0)
        return check(nullptr, wasInTransaction);
    // Once as the statement starts, then whenever the server keeps silent a while.
    if (waiting)
        waiting();
    while (PQconsumeInput(m_connection) != 0 && PQisBusy(m_connection) != 0) {
        pollfd socket{PQsocket(m_connection), POLLIN, 0};
        if (::poll(&socket, 1, 40) == 0 && waiting)
            waiting();
    }
    // The last result is the statement's; a lost link leaves none or an error.
    pg_result* last = nullptr;
    while (pg_result* next = PQgetResult(m_connection)) {
        PQclear(last);
        last = next;
    }
    return check(last, wasInTransaction);
}

std::unique_ptr<Connection> Connection::twin() const {
    PQconninfoOption* options = PQconninfo(m_connection);
    if (options == nullptr)
        throw DatabaseError(Kind::Storage, 0, "Not enough memory to connect to a server.");
    std::vector<const char*> keywords;
    std::vector<const char*> values;
    for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
        if (option->val != nullptr && *option->val != '\0') {
            keywords.push_back(option->keyword);
            values.push_back(option->val);
        }
    }
    keywords.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* raw = PQconnectdbParams(keywords.data(), values.data(), 0);
    PQconninfoFree(options);
    if (raw == nullptr)
        throw DatabaseError(Kind::Storage, 0, "Not enough memory to connect to a server.");
    auto connection = std::unique_ptr<Connection>(new Connection(raw, m_name, m_password));
    if (PQstatus(raw) != CONNECTION_OK)
        connection->failConnection();
    return connection;
}

void Connection::rollback() noexcept {
    if (m_transactionLost) {
        // The server rolled it back when the link broke.
        m_transactionLost = false;
        return;
    }
    if (!inTransaction())
        return;
    try {
        execute("ROLLBACK");
    } catch (...) {
        // A connection lost now has rolled the transaction back all the same.
        m_transactionLost = false;
    }
}

bool Connection::inTransaction() const noexcept {
    const PGTransactionStatusType status = PQtransactionStatus(m_connection);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

Transaction::Transaction(Connection& connection, Isolation isolation) : m_connection(connection) {
    m_connection.execute(
        isolation == Isolation::RepeatableRead ? "BEGIN ISOLATION LEVEL REPEATABLE READ" : "BEGIN");
}

Transaction::~Transaction() {
    if (!m_finished)
        m_connection.rollback();
}

void Transaction::commit() {
    m_connection.execute("COMMIT");
    m_finished = true;
}

} // namespace vantrel::data::postgres

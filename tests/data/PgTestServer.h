#pragma once

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace vantrel::data::testing {

// The socket folder of the tests' PostgreSQL server, which the test command
// starts (or 127.0.0.1 where the tests reach it over TCP). Without one the
// test fails: the team database is always tested.
inline std::string testServerSocket() {
    const char* host = std::getenv("VANTREL_TEST_PGHOST");
    if (host == nullptr || *host == '\0')
        throw std::runtime_error("VANTREL_TEST_PGHOST is not set: run the tests through ctest, "
                                 "which starts the PostgreSQL test server");
    return host;
}

// "&port=N" for a server reached over TCP on a port of its own, else nothing.
inline std::string testServerPort() {
    const char* port = std::getenv("VANTREL_TEST_PGPORT");
    return port == nullptr || *port == '\0' ? std::string() : "&port=" + std::string(port);
}

// A connection URI to the test database, as the given user, working in the
// given schema (where "Strain" is looked up).
inline std::string testServerUri(const std::string& schema, const std::string& user = "vantrel",
                                 const std::string& password = {}) {
    std::string uri = "postgresql://" + user;
    if (!password.empty())
        uri += ":" + password;
    uri += "@/vantrel_tests?host=" + testServerSocket() + testServerPort() +
           "&options=-csearch_path%3D" + schema;
    return uri;
}

// A libpq connection of the test's own, as the superuser, to set up and
// inspect the database behind the store's back (the "other analyst").
class RawServer {
public:
    explicit RawServer(const std::string& uri) {
        connection_ = PQconnectdb(uri.c_str());
        if (PQstatus(connection_) != CONNECTION_OK) {
            const std::string message = PQerrorMessage(connection_);
            PQfinish(connection_);
            throw std::runtime_error("test server: " + message);
        }
        PQsetNoticeProcessor(
            connection_, [](void*, const char*) {}, nullptr);
    }
    ~RawServer() { PQfinish(connection_); }
    RawServer(RawServer&& other) noexcept : connection_(other.connection_) {
        other.connection_ = nullptr;
    }
    RawServer(const RawServer&) = delete;
    RawServer& operator=(const RawServer&) = delete;

    // The rows of a query, NULL as nullopt; parameters $1, $2, ... as text.
    std::vector<std::vector<std::optional<std::string>>>
    query(const std::string& sql, const std::vector<std::optional<std::string>>& params = {}) {
        std::vector<const char*> values;
        for (const auto& p : params)
            values.push_back(p ? p->c_str() : nullptr);
        PGresult* result = PQexecParams(connection_, sql.c_str(), static_cast<int>(values.size()),
                                        nullptr, values.data(), nullptr, nullptr, 0);
        const auto status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw std::runtime_error(sql + ": " + message);
        }
        std::vector<std::vector<std::optional<std::string>>> rows;
        for (int r = 0; r < PQntuples(result); ++r) {
            auto& row = rows.emplace_back();
            for (int c = 0; c < PQnfields(result); ++c)
                row.push_back(PQgetisnull(result, r, c)
                                  ? std::nullopt
                                  : std::optional<std::string>(PQgetvalue(result, r, c)));
        }
        PQclear(result);
        return rows;
    }
    void execute(const std::string& sql) { query(sql); }
    std::optional<std::string> scalar(const std::string& sql,
                                      const std::vector<std::optional<std::string>>& params = {}) {
        const auto rows = query(sql, params);
        return rows.empty() || rows[0].empty() ? std::nullopt : rows[0][0];
    }

private:
    PGconn* connection_ = nullptr;
};

// A schema of the test database of its own for one test, dropped at its end;
// the store finds its "Strain" there through the URI's search_path.
class TestSchema {
public:
    TestSchema() : name_(uniqueName()), admin_(testServerUri("public")) {
        admin_.execute("CREATE SCHEMA " + name_);
        admin_.execute("GRANT ALL ON SCHEMA " + name_ + " TO analyst");
    }
    ~TestSchema() {
        try {
            admin_.execute("DROP SCHEMA " + name_ + " CASCADE");
        } catch (...) {
        }
    }
    TestSchema(const TestSchema&) = delete;
    TestSchema& operator=(const TestSchema&) = delete;

    const std::string& name() const { return name_; }
    std::string uri(const std::string& user = "vantrel", const std::string& password = {}) const {
        return testServerUri(name_, user, password);
    }
    // The superuser's connection, working in this schema.
    RawServer raw() const { return RawServer(uri()); }
    RawServer& admin() { return admin_; }

private:
    static std::string uniqueName() {
        static std::atomic<int> counter{0};
        return "t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    }

    std::string name_;
    RawServer admin_;
};

// A login role of the test's own (trusted on the socket, no password) with
// the rights on the schema's table the test grants, dropped at its end.
class TestRole {
public:
    TestRole(TestSchema& schema, const std::string& grants, const std::string& options = "")
        : schema_(schema), name_(schema.name() + "_role") {
        schema_.admin().execute("CREATE ROLE " + name_ + " LOGIN " + options);
        schema_.admin().execute("GRANT USAGE ON SCHEMA " + schema_.name() + " TO " + name_);
        if (!grants.empty())
            schema_.admin().execute("GRANT " + grants + " ON ALL TABLES IN SCHEMA " +
                                    schema_.name() + " TO " + name_);
        schema_.admin().execute("GRANT USAGE ON ALL SEQUENCES IN SCHEMA " + schema_.name() +
                                " TO " + name_);
    }
    ~TestRole() {
        try {
            schema_.admin().execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                    "usename = '" +
                                    name_ + "'");
            schema_.admin().execute("DROP OWNED BY " + name_);
            schema_.admin().execute("DROP ROLE " + name_);
        } catch (...) {
        }
    }
    TestRole(const TestRole&) = delete;
    TestRole& operator=(const TestRole&) = delete;

    const std::string& name() const { return name_; }
    std::string uri() const { return schema_.uri(name_); }

private:
    TestSchema& schema_;
    std::string name_;
};

} // namespace vantrel::data::testing

// The team database on the test PostgreSQL server: reaching it, logging in,
// making its table, and copying analyses between it and Strain.mdb files.
#include "PgTestServer.h"
#include "StrainFixture.h"

#include "data/DatabaseError.h"
#include "data/OpenStore.h"
#include "data/postgres/Connection.h"
#include "data/postgres/PostgresStore.h"
#include "data/postgres/ServerAddress.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/SqliteStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vantrel::data {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::RawConnection;
using testing::StrainFile;
using testing::TestSchema;
using Kind = DatabaseError::Kind;

DatabaseError::Kind kindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no DatabaseError";
    return Kind::Storage;
}

std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no DatabaseError";
    return {};
}

struct AddressCase {
    const char* uri;
    const char* shown;
};

class ServerAddressTest : public ::testing::TestWithParam<AddressCase> {};

// The caption and every message name the database and server, never a password.
TEST_P(ServerAddressTest, NamesDatabaseAndServerOnly) {
    const auto shown = postgres::describeServer(GetParam().uri);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, GetParam().shown);
    EXPECT_THAT(*shown, Not(HasSubstr("s3cret")));
    EXPECT_TRUE(postgres::isServerUri(GetParam().uri));
}

INSTANTIATE_TEST_SUITE_P(
    Uris, ServerAddressTest,
    ::testing::Values(AddressCase{"postgresql://ann:s3cret@db.example.org/team",
                                  "team on db.example.org"},
                      AddressCase{"postgres://db.example.org:5433/team?sslmode=verify-full",
                                  "team on db.example.org:5433"},
                      AddressCase{"postgresql://ann@db.example.org/team?password=s3cret",
                                  "team on db.example.org"},
                      AddressCase{"postgresql:///team?host=/run/pg", "team on /run/pg"}));

TEST(ServerAddress, FilesAreNotServerUris) {
    for (const char* location : {"Strain.mdb", "/home/ann/Strain.mdb", "postgresql.mdb",
                                 "C:\\Data\\Strain.mdb", "POSTGRESQL://db/team", ""})
        EXPECT_FALSE(postgres::isServerUri(location)) << location;
}

TEST(ServerAddress, UnreadableUriIsNotQuotedInTheMessage) {
    // libpq's own text would quote the broken piece, which here is the password.
    const std::string uri = "postgresql://ann:pa%zzss@db.example.org/team";
    EXPECT_FALSE(postgres::describeServer(uri).has_value());
    const std::string message = messageOf([&] { postgres::Connection::open(uri); });
    EXPECT_THAT(message, Not(HasSubstr("pa%zzss")));
    EXPECT_THAT(message, Not(HasSubstr("zz")));
}

TEST(PostgresConnection, MissingServerIsUnavailableAndNamesIt) {
    const std::string uri = "postgresql://ann@/team?host=/nonexistent-vantrel-socket";
    const std::string message = messageOf([&] { postgres::Connection::open(uri); });
    EXPECT_THAT(message, HasSubstr("team on /nonexistent-vantrel-socket"));
    EXPECT_EQ(kindOf([&] { postgres::Connection::open(uri); }), Kind::Unreachable);
}

// Every local user can read a command line and a settings file: a password
// written into the URI is refused before anything is sent, and never shown.
TEST(PostgresConnection, UriHoldingAPasswordIsRefused) {
    for (const std::string uri :
         {"postgresql://ann:s3cret@/vantrel_tests?host=" + testing::testServerSocket() +
              testing::testServerPort(),
          "postgresql://ann@/vantrel_tests?password=s3cret&host=" + testing::testServerSocket() +
              testing::testServerPort(),
          std::string("postgres://ann:s3cret@db.example.org:5433/team")}) {
        const std::string message = messageOf([&] { postgres::Connection::open(uri); });
        EXPECT_THAT(message, Not(HasSubstr("s3cret"))) << uri;
#ifdef _WIN32
        EXPECT_THAT(message, HasSubstr("%APPDATA%\\postgresql\\pgpass.conf")) << uri;
#else
        EXPECT_THAT(message, HasSubstr("~/.pgpass")) << uri;
#endif
        EXPECT_THAT(message, HasSubstr("service file")) << uri;
        EXPECT_THAT(message, HasSubstr("password dialog")) << uri;
        EXPECT_EQ(kindOf([&] { postgres::Connection::open(uri); }), Kind::AccessDenied) << uri;
    }
}

TEST(ServerAddress, UnescapedEqualsSignIsRefusedWithTheReason) {
    const std::string message = messageOf([] {
        postgres::Connection::open("postgresql://ann:pw=x@db/team?options=-csearch_path=s");
    });
    EXPECT_THAT(message, HasSubstr("\"=\""));
    EXPECT_THAT(message, HasSubstr("%3D"));
    EXPECT_THAT(message, Not(HasSubstr("pw=x")));
}

TEST(PostgresConnection, MissingDatabaseIsNotFound) {
    const std::string uri =
        "postgresql://vantrel@/no_such_team?host=" + testing::testServerSocket() +
        testing::testServerPort();
    EXPECT_EQ(kindOf([&] { postgres::Connection::open(uri); }), Kind::FileNotFound);
}

// The test server asks role analyst for a password ("analyst-secret").
struct PromptLog {
    std::vector<std::string> users;
    std::vector<bool> agains;
    std::vector<std::optional<std::string>> answers;
    std::vector<PasswordRequest> requests;
    PasswordPrompt prompt() {
        return [this](const PasswordRequest& request) {
            EXPECT_THAT(request.server, HasSubstr("vantrel_tests on "));
            requests.push_back(request);
            users.push_back(request.user);
            agains.push_back(request.again);
            if (answers.empty())
                return std::optional<std::string>();
            auto answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
    }
};

TEST(PostgresConnection, AsksForThePasswordWhenTheServerWantsOne) {
    TestSchema schema;
    PromptLog log;
    log.answers = {"analyst-secret"};
    const auto connection = postgres::Connection::open(schema.uri("analyst"), log.prompt());
    EXPECT_EQ(log.users, std::vector<std::string>{"analyst"});
    // The request names the login, so that a kept password goes to it alone.
    ASSERT_EQ(log.requests.size(), 1u);
    EXPECT_EQ(log.requests[0].database, "vantrel_tests");
    EXPECT_EQ(log.requests[0].host, testing::testServerSocket());
    const std::string port = testing::testServerPort();
    EXPECT_EQ(log.requests[0].port, port.empty() ? "5432" : port.substr(6));
    EXPECT_EQ(connection->read("SELECT current_user").text(0, 0), "analyst");
}

TEST(PostgresConnection, AsksAgainAfterAWrongPassword) {
    TestSchema schema;
    PromptLog log;
    log.answers = {"wrong-guess", "analyst-secret"};
    postgres::Connection::open(schema.uri("analyst"), log.prompt());
    EXPECT_EQ(log.agains, (std::vector<bool>{false, true}));
}

TEST(PostgresConnection, CancelledPasswordRefusesTheLogin) {
    TestSchema schema;
    PromptLog log;
    EXPECT_EQ(kindOf([&] { postgres::Connection::open(schema.uri("analyst"), log.prompt()); }),
              Kind::AccessDenied);
    EXPECT_EQ(log.users.size(), 1u);
    // Without a way to ask, the same refusal, at once.
    EXPECT_EQ(kindOf([&] { postgres::Connection::open(schema.uri("analyst")); }),
              Kind::AccessDenied);
}

TEST(PostgresConnection, WrongPasswordTypedIsNeverShown) {
    TestSchema schema;
    PromptLog log;
    log.answers = {"Guessed-Pw-1"};
    const std::string message =
        messageOf([&] { postgres::Connection::open(schema.uri("analyst"), log.prompt()); });
    EXPECT_THAT(message, Not(HasSubstr("Guessed-Pw-1")));
    EXPECT_THAT(message, HasSubstr("vantrel_tests on "));
}

TEST(PostgresConnection, ServerErrorsBecomeDatabaseErrors) {
    TestSchema schema;
    const auto connection = postgres::Connection::open(schema.uri());
    EXPECT_EQ(kindOf([&] { connection->execute("SELECT * FROM \"Strain\""); }),
              Kind::NoStrainTable);
    // ... and says what makes the table.
    EXPECT_THAT(messageOf([&] { connection->read("SELECT * FROM \"Strain\""); }),
                HasSubstr("--create-team-database"));
    // The connection goes on working after a failed statement.
    EXPECT_EQ(connection->execute("SELECT $1::text", postgres::Params().add(std::string_view("ok")))
                  .text(0, 0),
              "ok");
}

// A restarted server has ended every session: a read runs again on a new
// one at once; a write outside a transaction is never sent twice.
TEST(PostgresConnection, ReconnectsAfterTheServerDroppedTheSession) {
    TestSchema schema;
    const auto connection = postgres::Connection::open(schema.uri());
    EXPECT_EQ(connection->readPrepared("one", "SELECT 1").text(0, 0), "1");
    const std::string pid = std::string(connection->read("SELECT pg_backend_pid()").text(0, 0));
    schema.admin().execute("SELECT pg_terminate_backend(" + pid + ")");
    // Prepared statements are prepared again on the new session.
    EXPECT_EQ(connection->readPrepared("one", "SELECT 1").text(0, 0), "1");
    EXPECT_NE(connection->read("SELECT pg_backend_pid()").text(0, 0), pid);

    auto raw = schema.raw();
    raw.execute("CREATE TABLE writes (n int)");
    const std::string again = std::string(connection->read("SELECT pg_backend_pid()").text(0, 0));
    schema.admin().execute("SELECT pg_terminate_backend(" + again + ")");
    EXPECT_EQ(kindOf([&] { connection->execute("INSERT INTO writes VALUES (1)"); }),
              Kind::Unreachable);
    connection->execute("INSERT INTO writes VALUES (2)");
    EXPECT_EQ(raw.scalar("SELECT string_agg(n::text, ',') FROM writes"), "2");
}

// Every wait has its bound, unless the server or the URI set one of its own.
TEST(PostgresConnection, SessionsWaitBoundedTimes) {
    TestSchema schema;
    const auto connection = postgres::Connection::open(schema.uri());
    EXPECT_EQ(connection->read("SHOW lock_timeout").text(0, 0), "5s");
    EXPECT_EQ(connection->read("SHOW statement_timeout").text(0, 0), "1min");
    EXPECT_EQ(connection->read("SHOW idle_in_transaction_session_timeout").text(0, 0), "1min");
    const auto own = postgres::Connection::open(schema.uri() + "%20-clock_timeout%3D2s");
    EXPECT_EQ(own->read("SHOW lock_timeout").text(0, 0), "2s");
    EXPECT_EQ(own->read("SHOW statement_timeout").text(0, 0), "1min");
}

// What a transaction did before the link broke is gone with it: the rest of
// it must fail too, not go on alone in the new session.
TEST(PostgresConnection, ATransactionCutByALostLinkIsNotContinued) {
    TestSchema schema;
    postgres::createTeamDatabase(schema.uri());
    const auto connection = postgres::Connection::open(schema.uri());
    const std::string insert = "INSERT INTO \"Strain\" (employer) VALUES ('half')";
    {
        postgres::Transaction transaction(*connection);
        connection->execute(insert);
        const std::string pid = std::string(connection->read("SELECT pg_backend_pid()").text(0, 0));
        schema.admin().execute("SELECT pg_terminate_backend(" + pid + ")");
        EXPECT_EQ(kindOf([&] { connection->execute(insert); }), Kind::Unreachable);
        EXPECT_EQ(kindOf([&] { connection->execute(insert); }), Kind::Unreachable)
            << "the transaction's next statement";
    }
    // Once it is rolled back, the next one reconnects.
    EXPECT_EQ(connection->execute("SELECT count(*) FROM \"Strain\"").text(0, 0), "0");
}

TEST(TeamDatabase, CreatesTableStrainOnce) {
    TestSchema schema;
    EXPECT_EQ(postgres::createTeamDatabase(schema.uri()), postgres::TeamDatabaseResult::Created);
    auto raw = schema.raw();
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM information_schema.columns WHERE table_schema = $1 "
                         "AND table_name = 'Strain'",
                         {schema.name()}),
              "24");
    EXPECT_EQ(raw.scalar("SELECT is_identity FROM information_schema.columns WHERE table_schema "
                         "= $1 AND table_name = 'Strain' AND column_name = 'uniqueid'",
                         {schema.name()}),
              "YES");
    raw.execute("INSERT INTO \"Strain\" (employer) VALUES ('kept')");
    EXPECT_EQ(postgres::createTeamDatabase(schema.uri()),
              postgres::TeamDatabaseResult::AlreadyThere);
    EXPECT_EQ(raw.scalar("SELECT employer FROM \"Strain\""), "kept");
}

TEST(TeamDatabase, NeverAltersAnExistingTable) {
    TestSchema schema;
    auto raw = schema.raw();
    raw.execute("CREATE TABLE \"Strain\" (uniqueid bigint GENERATED ALWAYS AS IDENTITY, employer "
                "text, job text)");
    EXPECT_EQ(kindOf([&] { postgres::createTeamDatabase(schema.uri()); }), Kind::MissingColumns);
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM information_schema.columns WHERE table_schema = $1 "
                         "AND table_name = 'Strain'",
                         {schema.name()}),
              "3");
}

struct BadTable {
    const char* name;
    const char* create; // empty: no table at all
    Kind kind;
};

class PostgresStoreOpenTest : public ::testing::TestWithParam<BadTable> {};

TEST_P(PostgresStoreOpenTest, RefusesWhatTheCursorCannotUse) {
    TestSchema schema;
    if (*GetParam().create != '\0')
        schema.raw().execute(GetParam().create);
    EXPECT_EQ(kindOf([&] { postgres::PostgresStore::open(schema.uri()); }), GetParam().kind);
}

std::string allColumns(const char* key) {
    std::string sql = std::string("CREATE TABLE \"Strain\" (uniqueid ") + key;
    for (int c = 1; c < model::kColumnCount; ++c)
        sql += ", " + std::string(model::columnNames()[static_cast<std::size_t>(c)]) + " text";
    return sql + ")";
}

INSTANTIATE_TEST_SUITE_P(
    Tables, PostgresStoreOpenTest,
    ::testing::Values(BadTable{"NoTable", "", Kind::NoStrainTable},
                      BadTable{"LowerCaseTableName", "CREATE TABLE strain (uniqueid serial)",
                               Kind::NoStrainTable},
                      BadTable{"MissingColumns",
                               "CREATE TABLE \"Strain\" (uniqueid serial, employer text)",
                               Kind::MissingColumns}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PostgresStoreOpen, KeyMustComeFromTheServer) {
    for (const char* key : {"bigint", "text GENERATED ALWAYS AS ('x') STORED"}) {
        TestSchema schema;
        schema.raw().execute(allColumns(key));
        EXPECT_EQ(kindOf([&] { postgres::PostgresStore::open(schema.uri()); }), Kind::NotADatabase)
            << key;
    }
}

TEST(PostgresStoreOpen, TakesATableMadeByHandWithUnquotedNames) {
    for (const char* key : {"serial PRIMARY KEY", "integer GENERATED ALWAYS AS IDENTITY"}) {
        TestSchema schema;
        schema.raw().execute(allColumns(key));
        const auto store = postgres::PostgresStore::open(schema.uri());
        EXPECT_EQ(store->countRows(), 0) << key;
    }
}

Row sampleRow(std::int64_t key, const std::string& employer) {
    Row row;
    row[0] = std::to_string(key);
    row[1] = employer;
    row[2] = "";                                // empty stays empty, not NULL
    row[3] = "Grüße, ΣΟΦΊΑ & 'quotes' \"too\""; // any text goes through as it is
    row[4] = "'); DROP TABLE \"Strain\"; --";
    row[23] = "13.5";
    return row;
}

std::vector<Row> readAll(Store& store) {
    std::vector<Row> rows;
    store.readRows(std::numeric_limits<std::int64_t>::min(), 1000000,
                   [&](const Row& row) { rows.push_back(row); });
    return rows;
}

// Fills a store through the copy path itself, from a file made for it.
void fill(Store& target, const std::vector<Row>& rows) {
    StoreTransaction write = target.transaction(TransactionKind::Write);
    target.insertRows(rows, true);
    write.commit();
}

TEST(CopyAnalyses, FileToEmptyServerKeepsEveryValueAndKey) {
    StrainFile file;
    TestSchema schema;
    postgres::createTeamDatabase(schema.uri());
    const std::vector<Row> rows = {sampleRow(3, "first"), sampleRow(7, "second"),
                                   sampleRow(10, "third")};
    {
        auto source = openStore(file.file().string());
        fill(*source, rows);
    }
    auto source = openStore(file.file().string());
    auto target = openStore(schema.uri());
    EXPECT_EQ(copyAnalyses(*source, *target), 3);
    EXPECT_EQ(readAll(*target), rows);
    // A new analysis on the server gets a key after the copied ones.
    auto raw = schema.raw();
    EXPECT_EQ(raw.scalar("INSERT INTO \"Strain\" (employer) VALUES ('new') RETURNING uniqueid"),
              "11");
}

TEST(CopyAnalyses, ServerToNewFileMakesAnOfflineCopy) {
    TestSchema schema;
    postgres::createTeamDatabase(schema.uri());
    const std::vector<Row> rows = {sampleRow(1, "a"), sampleRow(2, "b"), sampleRow(5, "c")};
    {
        auto server = openStore(schema.uri());
        fill(*server, rows);
    }
    testing::TempDir dir;
    const auto copy = dir.path() / "Offline.mdb";
    auto source = openStore(schema.uri());
    auto target = openStore(copy.string(), {.createFile = true});
    EXPECT_EQ(copyAnalyses(*source, *target), 3);
    target.reset();
    EXPECT_EQ(readAll(*openStore(copy.string())), rows);
    RawConnection file(copy);
    file.execute("INSERT INTO Strain (employer) VALUES ('new')");
    EXPECT_EQ(file.scalar("SELECT max(uniqueid) FROM Strain"), "6");
}

TEST(CopyAnalyses, IntoATableInUseAddsWithNewKeys) {
    StrainFile file(2); // rows 1 and 2
    TestSchema schema;
    postgres::createTeamDatabase(schema.uri());
    schema.raw().execute("INSERT INTO \"Strain\" (employer) VALUES ('already here')");
    auto source = openStore(file.file().string());
    auto target = openStore(schema.uri());
    EXPECT_EQ(copyAnalyses(*source, *target), 2);
    const auto rows = readAll(*target);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "already here");
    EXPECT_EQ(rows[1][1], "row 1");
    EXPECT_EQ(rows[2][1], "row 2");
    EXPECT_EQ(rows[1][0], "2");
    EXPECT_EQ(rows[2][0], "3");
}

// A row that the target refuses half way (after the first batches) leaves the
// target as it was.
TEST(CopyAnalyses, AllOrNothing) {
    const int count = 4500;
    StrainFile file;
    {
        RawConnection raw(file.file());
        raw.execute("BEGIN");
        for (int i = 1; i <= count; ++i)
            raw.insert(i == count - 10 ? "poison" : "row " + std::to_string(i));
        raw.execute("COMMIT");
    }
    TestSchema schema;
    postgres::createTeamDatabase(schema.uri());
    schema.raw().execute("ALTER TABLE \"Strain\" ADD CONSTRAINT no_poison CHECK (employer <> "
                         "'poison')");
    auto source = openStore(file.file().string());
    auto target = openStore(schema.uri());
    EXPECT_THROW(copyAnalyses(*source, *target), DatabaseError);
    EXPECT_EQ(target->countRows(), 0);

    // And the other way round, into a file.
    // (A file's own triggers never run on Vantrel's writes: this one is the
    // store connection's own, temporary.)
    StrainFile other;
    schema.raw().execute("ALTER TABLE \"Strain\" DROP CONSTRAINT no_poison");
    EXPECT_EQ(copyAnalyses(*source, *target), count);
    auto fileTarget = openStore(other.file().string());
    dynamic_cast<sqlite::SqliteStore&>(*fileTarget)
        .connection()
        .execute("CREATE TEMP TRIGGER no_poison BEFORE INSERT ON main.Strain WHEN NEW.employer = "
                 "'poison' BEGIN SELECT RAISE(ABORT, 'poison'); END");
    EXPECT_THROW(copyAnalyses(*target, *fileTarget), DatabaseError);
    EXPECT_EQ(fileTarget->countRows(), 0);
}

} // namespace
} // namespace vantrel::data

// A team database across a bad network: a link that breaks while the server
// commits, locks other programs hold, sessions the server ends, logins that
// may only read or only have one session, and transactions that fail half
// way through their beginning. All on the test PostgreSQL server.
#include "PgTestServer.h"
#include "StrainFixture.h"

#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/OpenStore.h"
#include "data/ServerWait.h"
#include "data/jobs/PostgresJobStore.h"
#include "data/postgres/PostgresStore.h"
#include "data/timing/TimingBackends.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::data {
namespace {

using model::Column;
using ::testing::Contains;
using ::testing::HasSubstr;
using testing::RawServer;
using testing::TestRole;
using testing::TestSchema;
using Kind = DatabaseError::Kind;

Kind kindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no DatabaseError";
    return Kind::Storage;
}

// Every wait the store reported; a wait answers "stop" after cancelAfter looks.
struct WaitLog {
    std::vector<WaitFor> waits;
    int cancelAfter = -1;

    class Wait : public ServerWait {
    public:
        explicit Wait(int cancelAfter) : m_cancelAfter(cancelAfter) {}
        bool keepWaiting() override { return m_cancelAfter < 0 || ++m_looks <= m_cancelAfter; }

    private:
        int m_cancelAfter;
        int m_looks = 0;
    };

    WaitHook hook() {
        return [this](WaitFor what, const std::string&) -> std::unique_ptr<ServerWait> {
            waits.push_back(what);
            return std::make_unique<Wait>(cancelAfter);
        };
    }
};

// Table Strain with rows "row 1" ... "row n" in a schema of the test's own;
// the store's sessions carry the schema's name, so that the test can end them.
class TeamTable {
public:
    explicit TeamTable(int rows = 3) {
        postgres::createTeamDatabase(schema_.uri());
        if (rows > 0)
            raw_.execute("INSERT INTO \"Strain\" (employer) SELECT 'row ' || i FROM "
                         "generate_series(1, " +
                         std::to_string(rows) + ") i");
    }
    TestSchema& schema() { return schema_; }
    RawServer& raw() { return raw_; }
    // How the store names its sessions; extraOptions go on the URI's options.
    std::string tagged(const std::string& uri, const std::string& extraOptions = "") const {
        return uri + extraOptions + "&application_name=" + schema_.name();
    }
    std::string location() const { return tagged(schema_.uri()); }
    std::unique_ptr<Database> open(WaitLog* log = nullptr,
                                   const std::string& extraOptions = "") const {
        return Database::open(tagged(schema_.uri(), extraOptions), kDefaultBusyTimeout,
                              Database::Access::ReadWrite, {}, log ? log->hook() : WaitHook());
    }
    std::string count(const std::string& where = "true") {
        return *raw_.scalar("SELECT count(*) FROM \"Strain\" WHERE " + where);
    }
    // Ends the store's sessions, as a server restart does.
    void endSessions(const std::string& which = "true") {
        RawServer(schema_.uri("vantrel"))
            .execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                     "application_name = '" +
                     schema_.name() + "' AND " + which);
    }

private:
    TestSchema schema_;
    RawServer raw_ = schema_.raw();
};

// A COMMIT that waits for a synchronous standby that does not exist: the
// server has committed locally and waits until its session ends. The setting
// is the whole server's, and ctest runs tests in parallel processes: one
// ghost at a time, or one test's reset ends another's wait.
class GhostStandby {
public:
    static constexpr const char* kOneAtATime = "4711";
    explicit GhostStandby(TestSchema& schema) : m_admin(schema.admin()) {
        m_admin.execute(std::string("SELECT pg_advisory_lock(") + kOneAtATime + ")");
        m_admin.execute("ALTER SYSTEM SET synchronous_standby_names = 'ghost'");
        m_admin.execute("SELECT pg_reload_conf()");
        // New sessions see it once the server has reloaded its settings.
        bool taken = false;
        for (int i = 0; i < 250 && !taken; ++i) {
            taken = RawServer(schema.uri()).scalar("SHOW synchronous_standby_names") == "ghost";
            if (!taken)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!taken)
            ADD_FAILURE() << "the server did not take the ghost standby within 5 s";
    }
    ~GhostStandby() {
        try {
            m_admin.execute("ALTER SYSTEM RESET synchronous_standby_names");
            m_admin.execute("SELECT pg_reload_conf()");
            m_admin.execute(std::string("SELECT pg_advisory_unlock(") + kOneAtATime + ")");
        } catch (...) {
        }
    }
    // Only sessions that ask for it wait: the tests' server otherwise commits asynchronously.
    static std::string waitingOptions() { return "%20-csynchronous_commit%3Don"; }

private:
    RawServer& m_admin;
};

// Ends the session of the table's store once it waits for the ghost
// standby, after running `before` (as the superuser); false when it never waited.
std::thread cutOffWhenCommitting(TeamTable& table, std::atomic<bool>& cut,
                                 std::string before = {}) {
    const std::string uri = table.schema().uri();
    const std::string name = table.schema().name();
    return std::thread([uri, name, before, &cut] {
        RawServer admin(uri);
        for (int i = 0; i < 1000 && !cut; ++i) {
            const auto pid = admin.scalar("SELECT pid FROM pg_stat_activity WHERE "
                                          "application_name = '" +
                                          name + "' AND wait_event = 'SyncRep'");
            if (pid) {
                if (!before.empty())
                    admin.execute(before);
                admin.execute("SELECT pg_terminate_backend(" + *pid + ")");
                cut = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
}

// A standby that never answers holds the COMMIT, and the link breaks while
// it waits: the save is settled by asking the server, never repeated.
TEST(CommitCutOff, ANewAnalysisIsStoredOnce) {
    TeamTable table;
    GhostStandby ghost(table.schema());
    const auto database = table.open(nullptr, GhostStandby::waitingOptions());
    Cursor cursor(*database);
    cursor.addNew();
    cursor.setField(Column::Employer, "exactly once");
    std::atomic<bool> cut{false};
    std::thread cutter = cutOffWhenCommitting(table, cut);
    cursor.update(); // the server says it committed: no error, no retry
    cutter.join();
    ASSERT_TRUE(cut) << "the COMMIT never waited";
    EXPECT_FALSE(cursor.isAddingNew());
    EXPECT_EQ(table.count("employer = 'exactly once'"), "1");
    cursor.moveLast();
    EXPECT_EQ(cursor.field(Column::Employer), "exactly once");
    EXPECT_EQ(cursor.recordCount(), 4);
}

TEST(CommitCutOff, ADeleteIsReportedAsDone) {
    TeamTable table;
    GhostStandby ghost(table.schema());
    const auto database = table.open(nullptr, GhostStandby::waitingOptions());
    Cursor cursor(*database);
    std::atomic<bool> cut{false};
    std::thread cutter = cutOffWhenCommitting(table, cut);
    cursor.deleteCurrent();
    cutter.join();
    ASSERT_TRUE(cut);
    EXPECT_EQ(table.count("employer = 'row 1'"), "0");
    EXPECT_EQ(table.count(), "2");
    cursor.moveNext();
    EXPECT_EQ(cursor.field(Column::Employer), "row 2");
}

// When the server cannot be asked at once, the save is neither called lost
// nor repeated: the next Save asks first, and stores the row only once.
TEST(CommitCutOff, AnUnsettledSaveIsAskedAboutBeforeItIsRepeated) {
    TeamTable table;
    TestRole role(table.schema(), "SELECT, INSERT, UPDATE, DELETE");
    std::optional<GhostStandby> ghost(std::in_place, table.schema());
    const auto database = Database::open(table.tagged(role.uri(), GhostStandby::waitingOptions()));
    Cursor cursor(*database);
    cursor.addNew();
    cursor.setField(Column::Employer, "asked about");
    std::atomic<bool> cut{false};
    // No new session for the role: the outcome cannot be asked for now.
    std::thread cutter =
        cutOffWhenCommitting(table, cut, "ALTER ROLE " + role.name() + " CONNECTION LIMIT 0");
    EXPECT_EQ(kindOf([&] { cursor.update(); }), Kind::OutcomeUnknown);
    cutter.join();
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cursor.isAddingNew());
    // Typed meanwhile, and stored with it.
    cursor.setField(Column::Job, "typed after");
    EXPECT_EQ(kindOf([&] { cursor.update(); }), Kind::OutcomeUnknown) << "still cannot ask";
    ghost.reset();
    table.schema().admin().execute("ALTER ROLE " + role.name() + " CONNECTION LIMIT -1");
    cursor.update();
    EXPECT_FALSE(cursor.isAddingNew());
    EXPECT_EQ(table.count("employer = 'asked about'"), "1");
    EXPECT_EQ(table.count("employer = 'asked about' AND job = 'typed after'"), "1");
}

// The writes of the jobs window, each cut off while the server commits it.
struct JobWrite {
    const char* name;
    // Stored beforehand; nothing for a new job.
    bool stored;
    // The write, then the same write with what was typed after it.
    std::function<jobs::Job(jobs::JobStore&, const jobs::Job& shown, bool typedAfter)> write;
    // What the table holds once it was stored once, with the later typing or without.
    std::function<void(TeamTable&, bool typedAfter)> check;
};

jobs::Job dock() {
    jobs::Job job;
    job.department = "Shipping";
    job.title = "Dock";
    jobs::Subtask lift;
    lift.name = "lift";
    lift.inputs = {0.3, 10, 2, model::rsi::Posture::Extension, 20};
    job.tasks = {{0, "Load", 4, {lift}}};
    return job;
}

std::vector<JobWrite> jobWrites() {
    const auto count = [](TeamTable& table, const std::string& what) {
        return *table.raw().scalar("SELECT count(*) FROM " + what);
    };
    return {
        {"a new job", false,
         [](jobs::JobStore& store, const jobs::Job&, bool typedAfter) {
             jobs::Job job = dock();
             if (typedAfter)
                 job.analyst = "typed after";
             return store.addJob(job);
         },
         [count](TeamTable& table, bool typedAfter) {
             EXPECT_EQ(count(table, "\"RevisedStrainJob\""), "1");
             EXPECT_EQ(count(table, "\"RevisedStrainSubtask\""), "1");
             EXPECT_EQ(count(table, "\"RevisedStrainJob\" WHERE analyst = 'typed after'"),
                       typedAfter ? "1" : "0");
         }},
        {"an added sub-task", true,
         [](jobs::JobStore& store, const jobs::Job& shown, bool typedAfter) {
             jobs::Job edited = shown;
             jobs::Subtask carry;
             carry.name = "carry";
             carry.inputs = {0.2, 4, 1, model::rsi::Posture::Flexion, typedAfter ? 30.0 : 10.0};
             edited.tasks[0].subtasks.push_back(carry);
             return store.saveJob(shown, edited);
         },
         [count](TeamTable& table, bool typedAfter) {
             EXPECT_EQ(count(table, "\"RevisedStrainSubtask\""), "2");
             EXPECT_EQ(count(table, "\"RevisedStrainSubtask\" WHERE subtask_name = 'carry' AND "
                                    "posture_degrees = " +
                                        std::string(typedAfter ? "30" : "10")),
                       "1");
         }},
        {"an edit", true,
         [](jobs::JobStore& store, const jobs::Job& shown, bool typedAfter) {
             jobs::Job edited = shown;
             edited.title = "Dock 2";
             edited.tasks[0].hoursPerDay = 6;
             if (typedAfter)
                 edited.analyst = "typed after";
             return store.saveJob(shown, edited);
         },
         [count](TeamTable& table, bool typedAfter) {
             EXPECT_EQ(count(table, "\"RevisedStrainJob\" WHERE job_title = 'Dock 2' AND analyst "
                                    "= '" +
                                        std::string(typedAfter ? "typed after" : "") + "'"),
                       "1");
             EXPECT_EQ(count(table, "\"RevisedStrainTask\" WHERE hours_per_day = 6"), "1");
             EXPECT_EQ(count(table, "\"RevisedStrainSubtask\""), "1");
         }},
    };
}

// A job, a sub-task added to it and an edit, each cut off while the server
// commits it: settled by asking the server, stored once, and the store goes
// on from what was stored.
TEST(CommitCutOff, EachJobWriteIsStoredOnce) {
    for (const JobWrite& write : jobWrites()) {
        SCOPED_TRACE(write.name);
        TeamTable table(0);
        const jobs::Job shown =
            write.stored ? jobs::PostgresJobStore::open(table.location(), false)->addJob(dock())
                         : jobs::Job{};
        GhostStandby ghost(table.schema());
        const auto store = jobs::PostgresJobStore::open(
            table.tagged(table.schema().uri(), GhostStandby::waitingOptions()), false);
        std::atomic<bool> cut{false};
        std::thread cutter = cutOffWhenCommitting(table, cut);
        const jobs::Job stored = write.write(*store, shown, false);
        cutter.join();
        ASSERT_TRUE(cut) << "the COMMIT never waited";
        write.check(table, false);
        EXPECT_EQ(jobs::PostgresJobStore::open(table.location(), false)->readJob(stored.id),
                  stored);
    }
}

// When the server cannot be asked at once, the job write is neither called
// lost nor repeated: the next attempt asks first, and stores it only once,
// with what was typed after it.
TEST(CommitCutOff, AnUnsettledJobWriteIsAskedAboutBeforeItIsRepeated) {
    for (const JobWrite& write : jobWrites()) {
        SCOPED_TRACE(write.name);
        TeamTable table(0);
        TestRole role(table.schema(), "SELECT, INSERT, UPDATE, DELETE");
        const jobs::Job shown =
            write.stored ? jobs::PostgresJobStore::open(table.location(), false)->addJob(dock())
                         : jobs::Job{};
        std::optional<GhostStandby> ghost(std::in_place, table.schema());
        const auto store = jobs::PostgresJobStore::open(
            table.tagged(role.uri(), GhostStandby::waitingOptions()), false);
        std::atomic<bool> cut{false};
        std::thread cutter =
            cutOffWhenCommitting(table, cut, "ALTER ROLE " + role.name() + " CONNECTION LIMIT 0");
        EXPECT_EQ(kindOf([&] { write.write(*store, shown, false); }), Kind::OutcomeUnknown);
        cutter.join();
        ASSERT_TRUE(cut);
        EXPECT_EQ(kindOf([&] { write.write(*store, shown, true); }), Kind::OutcomeUnknown)
            << "still cannot ask";
        ghost.reset();
        table.schema().admin().execute("ALTER ROLE " + role.name() + " CONNECTION LIMIT -1");
        const jobs::Job stored = write.write(*store, shown, true);
        write.check(table, true);
        EXPECT_EQ(store->readJob(stored.id), stored);
        // And on from there, as from any save.
        jobs::Job next = stored;
        next.date = "2026-04-01";
        EXPECT_EQ(store->saveJob(stored, next).date, "2026-04-01");
    }
}

// A lock another program holds: the save waits a bounded time, says so,
// and stores nothing; once the lock is gone, it stores once.
TEST(HeldLocks, ARowLockedElsewhereBoundsTheSave) {
    TeamTable table;
    WaitLog log;
    const auto database = table.open(&log);
    Cursor cursor(*database);
    RawServer other = table.schema().raw();
    other.execute("BEGIN");
    other.execute("SELECT * FROM \"Strain\" WHERE employer = 'row 1' FOR UPDATE");
    cursor.setField(Column::Job, "mine");
    EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::Busy);
    EXPECT_THAT(log.waits, Contains(WaitFor::Analysis));
    EXPECT_TRUE(cursor.hasUnsavedEdits());
    other.execute("ROLLBACK");
    EXPECT_EQ(table.count("job = 'mine'"), "0");
    cursor.saveEdits();
    EXPECT_EQ(table.count("job = 'mine'"), "1");
    EXPECT_EQ(table.count(), "3");
}

TEST(HeldLocks, ATableLockedElsewhereBoundsANewAnalysis) {
    TeamTable table;
    WaitLog log;
    const auto database = table.open(&log);
    Cursor cursor(*database);
    cursor.moveLast();
    RawServer other = table.schema().raw();
    // What a copy of an earlier version held for its whole run.
    other.execute("BEGIN");
    other.execute("LOCK TABLE \"Strain\" IN SHARE ROW EXCLUSIVE MODE");
    cursor.addNew();
    cursor.setField(Column::Employer, "new one");
    EXPECT_EQ(kindOf([&] { cursor.update(); }), Kind::Busy);
    EXPECT_THAT(log.waits, Contains(WaitFor::Analyses));
    EXPECT_TRUE(cursor.isAddingNew());
    other.execute("COMMIT");
    cursor.update();
    EXPECT_EQ(table.count("employer = 'new one'"), "1");
}

// The analyst stops waiting: nothing is stored, the session is dropped (the
// server rolls back what it had begun), and the next try works.
TEST(HeldLocks, ACancelledWaitStoresNothing) {
    TeamTable table;
    WaitLog log;
    log.cancelAfter = 3;
    const auto database = table.open(&log);
    Cursor cursor(*database);
    RawServer other = table.schema().raw();
    other.execute("BEGIN");
    other.execute("SELECT * FROM \"Strain\" WHERE employer = 'row 1' FOR UPDATE");
    cursor.setField(Column::Job, "mine");
    // Cancelled, not ended by the lock's own time (Busy).
    EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::Cancelled);
    other.execute("ROLLBACK");
    log.cancelAfter = -1;
    cursor.saveEdits();
    EXPECT_EQ(table.count("job = 'mine'"), "1");
}

// A restart ends every session: the next move reads on a new one, unasked.
TEST(LostSessions, AMoveAfterTheServerEndedTheSessionSucceeds) {
    TeamTable table;
    const auto database = table.open();
    Cursor cursor(*database);
    cursor.moveNext();
    table.endSessions();
    cursor.moveNext();
    EXPECT_EQ(cursor.field(Column::Employer), "row 3");
    table.endSessions();
    cursor.movePrevious();
    EXPECT_EQ(cursor.field(Column::Employer), "row 2");
}

// Beyond the first 10,000 keys the find scans on a session of its own.
constexpr int kScannedRows = 12000;

TEST(LostSessions, AFindWhoseSessionsWereEndedStillFinds) {
    TeamTable table(kScannedRows);
    const auto database = table.open();
    Cursor cursor(*database);
    cursor.findFirst("row 11999", [] {});
    ASSERT_FALSE(cursor.noMatch());
    EXPECT_EQ(cursor.field(Column::Employer), "row 11999");
    table.endSessions();
    cursor.findFirst("row 11998", [] {});
    ASSERT_FALSE(cursor.noMatch());
    EXPECT_EQ(cursor.field(Column::Employer), "row 11998");
}

// A login the server allows one session: the find searches on that one.
TEST(LostSessions, AFindWithOneSessionAllowedSearchesOnIt) {
    TeamTable table(kScannedRows);
    TestRole role(table.schema(), "SELECT, INSERT, UPDATE, DELETE", "CONNECTION LIMIT 1");
    const auto database = Database::open(role.uri());
    Cursor cursor(*database);
    int paints = 0;
    cursor.findFirst("row 11999", [&] { ++paints; });
    ASSERT_FALSE(cursor.noMatch());
    EXPECT_EQ(cursor.field(Column::Employer), "row 11999");
    EXPECT_GT(paints, 0);
    cursor.findFirst("nowhere", [] {});
    EXPECT_TRUE(cursor.noMatch());
}

// A server that is gone is said to be gone, not taken for "nothing found".
TEST(LostSessions, AFindOnAServerThatIsGoneFails) {
    TeamTable table(kScannedRows);
    TestRole role(table.schema(), "SELECT");
    const auto database = Database::open(table.tagged(role.uri()));
    Cursor cursor(*database);
    table.schema().admin().execute("ALTER ROLE " + role.name() + " CONNECTION LIMIT 0");
    table.endSessions();
    EXPECT_EQ(kindOf([&] { cursor.findFirst("row 11999", [] {}); }), Kind::Unreachable);
}

TEST(ReadOnlyLogin, ALoginThatMayOnlyReadOpensReadOnly) {
    TeamTable table;
    TestRole role(table.schema(), "SELECT");
    const auto database = Database::open(role.uri());
    EXPECT_TRUE(database->readOnly());
    try {
        database->requireWritable();
        ADD_FAILURE() << "writable";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), Kind::ReadOnly);
        EXPECT_THAT(error.what(), HasSubstr("may only be read by you"));
    }
    Cursor cursor(*database);
    EXPECT_EQ(cursor.field(Column::Employer), "row 1");
    cursor.setField(Column::Job, "refused");
    EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::ReadOnly);
    cursor.addNew();
    EXPECT_EQ(kindOf([&] { cursor.update(); }), Kind::ReadOnly);
    EXPECT_EQ(table.count(), "3");
}

TEST(ReadOnlyLogin, ALoginThatMayWriteSomethingIsNotReadOnly) {
    TeamTable table;
    TestRole role(table.schema(), "SELECT, UPDATE");
    EXPECT_FALSE(Database::open(role.uri())->readOnly());
}

// A begin that fails after its first statement leaves no transaction open.
TEST(ScopedTransactions, AFailingLockLeavesNothingOpen) {
    testing::StrainFile file(2);
    TeamTable table(0);
    auto target = postgres::PostgresStore::open(table.location());
    auto source = openStore(file.file().string());
    RawServer other = table.schema().raw();
    // A save in progress elsewhere holds what the copy's short lock waits for.
    other.execute("BEGIN");
    other.execute("INSERT INTO \"Strain\" (employer) VALUES ('saving')");
    EXPECT_EQ(kindOf([&] { copyAnalyses(*source, *target); }), Kind::Busy);
    EXPECT_FALSE(target->connection().inTransaction());
    EXPECT_EQ(target->connection().read("SELECT 'usable'").text(0, 0), "usable");
    other.execute("COMMIT");
    EXPECT_EQ(table.count(), "1");
    EXPECT_EQ(copyAnalyses(*source, *target), 2);
    EXPECT_EQ(table.count(), "3");
}

TEST(ScopedTransactions, ABeginRefusedHalfWayIsRolledBack) {
    TeamTable table;
    auto store = postgres::PostgresStore::open(table.location());
    // BEGIN goes through; taking the transaction's id is refused, by a
    // function of the schema's own that the session finds first.
    table.raw().execute("CREATE FUNCTION txid_current() RETURNS bigint LANGUAGE plpgsql AS "
                        "$$BEGIN RAISE EXCEPTION 'refused'; END$$");
    store->connection().execute("SET search_path = " + table.schema().name() + ", pg_catalog");
    EXPECT_EQ(kindOf([&] { (void)store->transaction(TransactionKind::Change); }), Kind::Storage);
    EXPECT_FALSE(store->connection().inTransaction());
    store->connection().execute("SET search_path = " + table.schema().name());
    StoreTransaction change = store->transaction(TransactionKind::Change);
    EXPECT_TRUE(store->deleteRow(1));
    change.commit();
    EXPECT_EQ(table.count(), "2");
}

// A table made by hand whose key sequence belongs to no column: the copy
// still moves it past the copied keys.
TEST(CopyKeys, ASequenceOwnedByNoColumnIsMovedToo) {
    TestSchema schema;
    auto raw = schema.raw();
    raw.execute("CREATE SEQUENCE keys");
    std::string create = "CREATE TABLE \"Strain\" (uniqueid bigint DEFAULT nextval('keys') "
                         "PRIMARY KEY";
    for (int c = 1; c < model::kColumnCount; ++c)
        create += ", " + std::string(model::columnNames()[static_cast<std::size_t>(c)]) + " text";
    raw.execute(create + ")");
    testing::StrainFile file(3);
    auto source = openStore(file.file().string());
    auto target = openStore(schema.uri());
    EXPECT_EQ(copyAnalyses(*source, *target), 3);
    EXPECT_EQ(raw.scalar("INSERT INTO \"Strain\" (employer) VALUES ('new') RETURNING uniqueid"),
              "4");

    // A default that draws from no sequence: the copy says so, and copies nothing.
    TestSchema other;
    auto otherRaw = other.raw();
    std::string random =
        "CREATE TABLE \"Strain\" (uniqueid bigint DEFAULT (random() * 1e9)::bigint "
        "PRIMARY KEY";
    for (int c = 1; c < model::kColumnCount; ++c)
        random += ", " + std::string(model::columnNames()[static_cast<std::size_t>(c)]) + " text";
    otherRaw.execute(random + ")");
    auto unnumbered = openStore(other.uri());
    try {
        copyAnalyses(*source, *unnumbered);
        ADD_FAILURE() << "copied";
    } catch (const DatabaseError& error) {
        EXPECT_THAT(error.what(), HasSubstr("draws from no sequence"));
    }
    EXPECT_EQ(otherRaw.scalar("SELECT count(*) FROM \"Strain\""), "0");
}

timing::TimingStudy timedStudy() {
    timing::TimingStudy study;
    study.analysis = 1;
    study.observedTo = {900, 30'030.0};
    study.left = {{{30, 1001.0}, {45, 1501.5}}};
    return study;
}

// A timing study saved while the link breaks as the server commits it:
// settled by asking the server, stored once, and reported saved.
TEST(CommitCutOff, ATimingStudyIsStoredOnce) {
    TeamTable table(1);
    GhostStandby ghost(table.schema());
    const auto store = timing::openTimingStore(
        table.tagged(table.schema().uri(), GhostStandby::waitingOptions()), false);
    std::atomic<bool> cut{false};
    std::thread cutter = cutOffWhenCommitting(table, cut);
    const timing::StudySave saved = store->saveStudy(nullptr, timedStudy());
    cutter.join();
    ASSERT_TRUE(cut) << "the COMMIT never waited";
    EXPECT_EQ(saved.outcome, timing::SaveOutcome::Saved);
    EXPECT_EQ(table.raw().scalar("SELECT count(*) FROM \"TimingStudy\""), "1");
    EXPECT_EQ(timing::openTimingStore(table.location(), true)->loadStudy(saved.study.id),
              saved.study);
}

// When the server cannot be asked at once, the study is neither called lost
// nor stored twice: the next save asks first and goes on from what the
// first one stored, with what was changed since; a still likewise.
TEST(CommitCutOff, AnUnsettledTimingWriteIsAskedAboutBeforeItIsRepeated) {
    TeamTable table(1);
    TestRole role(table.schema(), "SELECT, INSERT, UPDATE, DELETE");
    std::optional<GhostStandby> ghost(std::in_place, table.schema());
    const auto store =
        timing::openTimingStore(table.tagged(role.uri(), GhostStandby::waitingOptions()), false);
    std::atomic<bool> cut{false};
    std::thread cutter =
        cutOffWhenCommitting(table, cut, "ALTER ROLE " + role.name() + " CONNECTION LIMIT 0");
    EXPECT_EQ(kindOf([&] { store->saveStudy(nullptr, timedStudy()); }), Kind::OutcomeUnknown);
    cutter.join();
    ASSERT_TRUE(cut);
    timing::TimingStudy more = timedStudy();
    more.right = {{{60, 2002.0}, {75, 2502.5}}};
    EXPECT_EQ(kindOf([&] { store->saveStudy(nullptr, more); }), Kind::OutcomeUnknown)
        << "still cannot ask";
    ghost.reset();
    table.schema().admin().execute("ALTER ROLE " + role.name() + " CONNECTION LIMIT -1");
    const timing::StudySave saved = store->saveStudy(nullptr, more);
    EXPECT_EQ(saved.outcome, timing::SaveOutcome::Saved);
    EXPECT_EQ(table.raw().scalar("SELECT count(*) FROM \"TimingStudy\""), "1") << "stored once";
    EXPECT_EQ(table.raw().scalar("SELECT count(*) FROM \"TimingMark\""), "2");
    EXPECT_EQ(store->loadStudy(saved.study.id), saved.study);

    timing::Still still;
    still.info.analysis = 1;
    still.info.width = still.info.height = 1;
    still.bytes = "picture";
    ghost.emplace(table.schema());
    cut = false;
    cutter = cutOffWhenCommitting(table, cut, "ALTER ROLE " + role.name() + " CONNECTION LIMIT 0");
    EXPECT_EQ(kindOf([&] { store->addStill(still); }), Kind::OutcomeUnknown);
    cutter.join();
    ASSERT_TRUE(cut);
    ghost.reset();
    table.schema().admin().execute("ALTER ROLE " + role.name() + " CONNECTION LIMIT -1");
    const timing::StillInfo kept = store->addStill(still);
    EXPECT_EQ(table.raw().scalar("SELECT count(*) FROM \"TimingStill\""), "1") << "stored once";
    EXPECT_EQ(store->stillsOf(timing::Link::Analysis, 1), std::vector<timing::StillInfo>{kept});
}

} // namespace
} // namespace vantrel::data

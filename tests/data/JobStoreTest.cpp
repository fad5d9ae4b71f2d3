// Jobs of the Revised Strain Index beside table Strain, in a Strain.mdb and
// in a team database alike: tables made by the first saved job and never
// before, reads that write nothing, saves checked against what was shown,
// deletes all or nothing. Each behaviour runs against both stores.

#include "data/DatabaseError.h"
#include "data/jobs/PostgresJobStore.h"
#include "data/jobs/SqliteJobStore.h"
#include "data/postgres/PostgresStore.h"
#include "data/sqlite/Connection.h"

#include "PgTestServer.h"
#include "StrainFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <thread>

namespace {

using namespace vantrel::data;
using namespace vantrel::data::jobs;
using vantrel::data::testing::RawConnection;
using vantrel::data::testing::RawServer;
using vantrel::data::testing::StrainFile;
using vantrel::data::testing::TestRole;
using vantrel::data::testing::TestSchema;
using vantrel::model::rsi::Posture;

// The figures go into `inputs` by position, and three of the four are plain doubles in a row:
// swapping two of them compiles without a word. The id stays 0, which marks a sub-task not stored
// yet.
Subtask subtask(const char* name, double intensity, double efforts, double seconds, Posture posture,
                double degrees) {
    Subtask s;
    s.name = name;
    s.inputs = {intensity, efforts, seconds, posture, degrees};
    return s;
}

// Two tasks of three and two sub-tasks, as an analyst enters them.
Job lineThree() {
    // Many expectations below count on this job: 6 + 1.5 = 7.5 hours, two tasks, 3 + 2 = 5
    // sub-tasks, and their names and places. A change here has to be followed through all of them.
    Job job;
    job.department = "Assembly";
    job.title = "Line 3";
    job.date = "2026-03-02";
    job.analyst = "R. Moore";
    job.analysis = 17;
    Task pack;
    pack.name = "Pack";
    pack.hoursPerDay = 6;
    pack.subtasks = {subtask("fold", 0.5, 15, 2, Posture::Flexion, 30),
                     subtask("stack", 0.3, 20, 1, Posture::Extension, 10),
                     subtask("tape", 0.1, 5, 0.7, Posture::Extension, 45)};
    // One sub-task is rated on the other scale, so that each round trip of this job carries both
    // words. Its intensity is still given as a fraction, 0.1.
    pack.subtasks[2].scale = IntensityScale::BorgCR10;
    Task sort;
    sort.name = "Sort";
    sort.hoursPerDay = 1.5;
    sort.subtasks = {subtask("pick", 0.2, 8, 1, Posture::Extension, 0),
                     subtask("place", 0.7, 4, 5, Posture::Extension, 50)};
    job.tasks = {pack, sort};
    return job;
}

// Clears the ids on all three levels but keeps `analysis` and `proposalOf`. The tests use it to
// compare a stored job with what was entered, and to turn a stored job into a new one.
Job withoutIds(Job job) {
    job.id = 0;
    for (Task& task : job.tasks) {
        task.id = 0;
        for (Subtask& s : task.subtasks)
            s.id = 0;
    }
    return job;
}

// Binary mode keeps the bytes as they are on every platform; text mode may translate line ends.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A Strain.mdb made before there were jobs.
class FileDatabase {
public:
    // Its public methods match those the typed tests call on ServerDatabase, so one test body runs
    // on both. What only one of the two can do is used in tests outside the typed suite.
    explicit FileDatabase(int rows = 0) : m_file(rows) {}
    // Over a connection the test keeps, to make a write fail on it.
    std::unique_ptr<JobStore> open(bool readOnly = false) {
        // The store is given a reference to this connection, so the database object must outlive
        // its stores; the tests declare it first. Holding the connections by pointer keeps that
        // reference valid when the vector grows.
        m_connections.push_back(
            sqlite::Connection::openExisting(m_file.file(), std::chrono::seconds(5), readOnly));
        return std::make_unique<SqliteJobStore>(*m_connections.back());
    }
    std::string tables() {
        // Each name is followed by a space and they come in byte order, so a test can look for a
        // run of neighbouring tables in one string.
        std::string names;
        for (const auto& name :
             raw().column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            names += *name + " ";
        return names;
    }
    std::string strainSchema() {
        return *raw().scalar("SELECT sql FROM sqlite_master WHERE name = 'Strain'");
    }
    // Everything stored, to see that nothing was written.
    std::string state() { return bytesOf(m_file.file()); }
    // The query must give a value: a missing row or a NULL would dereference an empty optional.
    // The same holds for the other helpers that unpack a scalar.
    std::string scalar(const std::string& sql) { return *raw().scalar(sql); }
    // The job tables as a version that kept no index of proposals made them.
    void dropProposalIndex() { raw().execute("DROP INDEX RevisedStrainJob_proposals"); }
    // The job tables as a version before notes made them.
    void dropNotesColumn() { raw().execute("ALTER TABLE RevisedStrainJob DROP COLUMN notes"); }
    std::string notesColumns() {
        return scalar("SELECT count(*) FROM pragma_table_info('RevisedStrainJob') WHERE name = "
                      "'notes'");
    }
    // A trigger in the file never runs on the store's writes: the failure
    // comes from a temporary one on the stores' own connections.
    void refuseJobDeletes() {
        // A temporary trigger exists only on the connection that made it, so it is put on each one
        // opened so far. A store opened after this call would not be refused, hence the tests open
        // theirs first.
        onEachConnection("CREATE TEMP TRIGGER keep_jobs BEFORE DELETE ON main.RevisedStrainJob "
                         "BEGIN SELECT RAISE(ABORT, 'jobs are kept'); END");
    }
    // The name becomes part of the trigger's name as well as the text compared with, so it has to
    // be a plain word without spaces or quotes.
    void refuseSubtaskNamed(const std::string& name) {
        onEachConnection("CREATE TEMP TRIGGER refuse_" + name +
                         " BEFORE INSERT ON main.RevisedStrainSubtask WHEN NEW.subtask_name = '" +
                         name + "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }

    // A word another program wrote into every sub-task, past the tables' checks.
    void writeWord(const std::string& column, const std::string& word) {
        RawConnection connection = raw();
        connection.execute("PRAGMA ignore_check_constraints = ON");
        connection.execute("UPDATE RevisedStrainSubtask SET " + column + " = '" + word + "'");
    }

private:
    RawConnection raw() { return RawConnection(m_file.file()); }
    void onEachConnection(const std::string& sql) {
        for (const auto& connection : m_connections)
            connection->execute(sql);
    }
    StrainFile m_file;
    // Declared after the file so that it is destroyed first: the connections close before the file
    // object goes.
    std::vector<std::unique_ptr<sqlite::Connection>> m_connections;
};

// A team database made before there were jobs: table "Strain" alone.
class ServerDatabase {
public:
    explicit ServerDatabase(int rows = 0) {
        // This makes the job tables along with "Strain", so they are dropped again to get a
        // database of before there were jobs. One statement names all three, so references among
        // them do not stand in the way of the drop.
        postgres::createTeamDatabase(m_schema.uri());
        auto raw = m_schema.raw();
        raw.execute("DROP TABLE \"RevisedStrainSubtask\", \"RevisedStrainTask\", "
                    "\"RevisedStrainJob\"");
        for (int i = 1; i <= rows; ++i)
            raw.execute("INSERT INTO \"Strain\" (employer) VALUES ('row " + std::to_string(i) +
                        "')");
    }
    std::unique_ptr<JobStore> open(bool readOnly = false) {
        return PostgresJobStore::open(m_schema.uri(), readOnly);
    }
    std::string tables() {
        std::string names;
        // The "C" collation sorts by bytes, as SQLite does by default. Under a language's
        // collation the order could depend on the server, and the same expected string would not
        // do for both databases.
        for (const auto& row : m_schema.raw().query(
                 "SELECT relname FROM pg_class WHERE relnamespace = $1::regnamespace AND "
                 "relkind = 'r' ORDER BY relname COLLATE \"C\"",
                 {m_schema.name()}))
            names += *row[0] + " ";
        return names;
    }
    std::string strainSchema() {
        return *m_schema.raw().scalar(
            "SELECT string_agg(column_name || ' ' || data_type, ', ' ORDER BY ordinal_position) "
            "FROM information_schema.columns WHERE table_schema = $1 AND table_name = 'Strain'",
            {m_schema.name()});
    }
    // A server has no single file to compare, so this joins the table names, the columns and row
    // count of "Strain", and the number of relations in the schema, which includes indexes and
    // sequences. A column or row added to a job table does not show here; tests that care ask for
    // it separately.
    std::string state() {
        return tables() + strainSchema() + scalar("SELECT count(*) FROM \"Strain\"") +
               *m_schema.raw().scalar("SELECT count(*) FROM pg_class WHERE relnamespace = "
                                      "$1::regnamespace",
                                      {m_schema.name()});
    }
    std::string scalar(const std::string& sql) { return *m_schema.raw().scalar(sql); }
    void refuseJobDeletes() {
        auto raw = m_schema.raw();
        // Unlike the file's temporary trigger this one is stored in the schema and fires for any
        // connection, also one opened later. PostgreSQL needs the function to exist before the
        // trigger names it.
        raw.execute("CREATE FUNCTION keep_jobs() RETURNS trigger LANGUAGE plpgsql AS "
                    "$$BEGIN RAISE EXCEPTION 'jobs are kept'; END$$");
        raw.execute("CREATE TRIGGER keep_jobs BEFORE DELETE ON \"RevisedStrainJob\" FOR EACH "
                    "ROW EXECUTE FUNCTION keep_jobs()");
    }
    void refuseSubtaskNamed(const std::string& name) {
        auto raw = m_schema.raw();
        raw.execute("CREATE FUNCTION refuse_" + name +
                    "() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RAISE EXCEPTION 'refused'; "
                    "END$$");
        raw.execute("CREATE TRIGGER refuse_" + name +
                    " BEFORE INSERT ON \"RevisedStrainSubtask\" FOR EACH ROW WHEN "
                    "(NEW.subtask_name = '" +
                    name + "') EXECUTE FUNCTION refuse_" + name + "()");
    }
    void writeWord(const std::string& column, const std::string& word) {
        auto raw = m_schema.raw();
        // The name is the one PostgreSQL gives a column's CHECK by default: table, column and
        // "check" joined by underscores. The constraint has to go first, or the update could not
        // store a word it forbids.
        raw.execute("ALTER TABLE \"RevisedStrainSubtask\" DROP CONSTRAINT IF EXISTS "
                    "\"RevisedStrainSubtask_" +
                    column + "_check\"");
        raw.execute("UPDATE \"RevisedStrainSubtask\" SET " + column + " = '" + word + "'");
    }
    TestSchema& schema() { return m_schema; }
    void dropNotesColumn() {
        m_schema.raw().execute("ALTER TABLE \"RevisedStrainJob\" DROP COLUMN notes");
    }
    std::string notesColumns() {
        // current_schema() stands in for the schema's name because scalar() passes no parameters.
        // It relies on the raw connection having the test's schema first in its search path.
        return scalar("SELECT count(*) FROM information_schema.columns WHERE table_schema = "
                      "current_schema() AND table_name = 'RevisedStrainJob' AND column_name = "
                      "'notes'");
    }

private:
    TestSchema m_schema;
};

// Empty on purpose: each test makes its own TypeParam, with the number of rows it needs, and so
// starts from a fresh database.
template <typename Database> class JobStoreTest : public ::testing::Test {};

using Databases = ::testing::Types<FileDatabase, ServerDatabase>;
class DatabaseNames {
public:
    // GoogleTest calls this once for each type. The tests then show as File and Server, where they
    // would otherwise be numbered.
    template <typename T> static std::string GetName(int) {
        return std::is_same_v<T, FileDatabase> ? "File" : "Server";
    }
};
TYPED_TEST_SUITE(JobStoreTest, Databases, DatabaseNames);

TYPED_TEST(JobStoreTest, ReadingAFileWithoutJobsWritesNothing) {
    TypeParam db(3);
    // Taken before the store is opened, so that opening it is covered by the comparison as well as
    // the reads.
    const std::string before = db.state();
    const std::string tablesBefore = db.tables();
    {
        auto store = db.open();
        EXPECT_FALSE(store->hasJobTables());
        EXPECT_TRUE(store->readJobSummaries(0, 100).empty());
        EXPECT_EQ(store->countJobs(), 0);
        EXPECT_FALSE(store->readJob(1));
        // Each way of reading is tried while the tables are missing: it has to give an empty
        // answer, neither fail nor make them.
        EXPECT_TRUE(store->readProposalsOf(1).empty());
    }
    EXPECT_EQ(db.state(), before);
    EXPECT_EQ(db.tables(), tablesBefore);
}

TYPED_TEST(JobStoreTest, TheFirstSavedJobMakesTheTablesAndLeavesStrainAlone) {
    TypeParam db(3);
    const std::string schema = db.strainSchema();
    auto store = db.open();
    const Job stored = store->addJob(lineThree());
    EXPECT_TRUE(store->hasJobTables());
    // The names stand in byte order, which puts Subtask before Task. The string is searched for
    // and not compared whole, so other tables may stand around these.
    EXPECT_NE(db.tables().find("RevisedStrainJob RevisedStrainSubtask "
                               "RevisedStrainTask Strain"),
              std::string::npos)
        << db.tables();
    EXPECT_EQ(db.strainSchema(), schema);
    // The quotes matter on the server, where an unquoted name is folded to lower case. SQLite
    // accepts them too, so the query serves both.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Strain\""), "3");

    // Everything back as entered, in the order entered, every figure the same double.
    EXPECT_GT(stored.id, 0);
    // The job names analysis 17 although Strain has three rows here: the number comes back as
    // entered.
    EXPECT_EQ(withoutIds(stored), lineThree());
    EXPECT_EQ(store->readJob(stored.id), stored);
    EXPECT_EQ(store->countJobs(), 1);
    EXPECT_EQ(
        store->readJobSummaries(0, 10),
        (std::vector<JobSummary>{{stored.id, "Assembly", "Line 3", "2026-03-02", "R. Moore"}}));
    // Another connection sees the same job.
    EXPECT_EQ(db.open()->readJob(stored.id), stored);
}

TYPED_TEST(JobStoreTest, AJobNoPersonCanDoIsNotStoredAndMakesNoTables) {
    TypeParam db;
    const std::string before = db.tables();
    auto store = db.open();
    Job job = lineThree();
    job.tasks[0].subtasks[0].inputs.secondsPerExertion = 5; // 75 s of exertion a minute
    try {
        store->addJob(job);
        // FAIL records the failure and returns from the test; it throws nothing, so the catch
        // below cannot swallow it.
        FAIL() << "stored";
    } catch (const JobRefused& refused) {
        EXPECT_EQ(refused.refusal().problem, vantrel::model::rsi::Problem::ExertionOverMinute);
    }
    // Still no job tables: a job that is refused must not leave even empty ones behind.
    EXPECT_EQ(db.tables(), before);
}

TYPED_TEST(JobStoreTest, AFileOpenedForReadingGetsNoTables) {
    TypeParam db;
    const std::string before = db.state();
    auto store = db.open(true);
    try {
        store->addJob(lineThree());
        FAIL() << "stored";
    } catch (const DatabaseError& error) {
        // The kind is checked because any other storage failure would also arrive as a
        // DatabaseError.
        EXPECT_EQ(error.kind(), DatabaseError::Kind::ReadOnly);
    }
    EXPECT_FALSE(store->hasJobTables());
    EXPECT_EQ(db.state(), before);
}

TYPED_TEST(JobStoreTest, SavesOnlyWhatChangedAndKeepsOthersChangesOnceSeen) {
    TypeParam db;
    auto mine = db.open();
    auto theirs = db.open();
    // `shown` is the base of the comparison that follows. A save is given the job as it was shown
    // and as it was edited, and holds both against what is stored by then.
    const Job shown = mine->addJob(lineThree());

    // Someone else changes the department and a sub-task meanwhile.
    Job other = *theirs->readJob(shown.id);
    other.department = "Packing";
    other.tasks[1].subtasks[0].inputs.postureDegrees = 20;
    // This save passes what is stored at that moment as its base, so it finds no one else's change
    // and goes through.
    theirs->saveJob(*theirs->readJob(shown.id), other);

    Job edited = shown;
    edited.tasks[0].hoursPerDay = 7;
    edited.tasks[0].subtasks.erase(edited.tasks[0].subtasks.begin() + 1); // "stack"
    edited.tasks[0].subtasks.push_back(subtask("wrap", 0.4, 6, 1, Posture::Flexion, 15));
    // Tasks and sub-tasks to be added carry id 0; the rest keep the ids they were stored with.
    edited.tasks.push_back({0, "Label", 2, {subtask("stick", 0.1, 10, 1, Posture::Extension, 5)}});
    // The order becomes Sort, Pack, Label. Their change to "pick" in Sort has to be found although
    // the task has moved, so tasks must be matched by id and not by place.
    std::swap(edited.tasks[0], edited.tasks[1]); // Sort first now
    const std::string before = db.scalar("SELECT count(*) FROM \"RevisedStrainSubtask\"");

    // Their changes are not taken in unseen: the save lists them, writes nothing.
    std::optional<Job> seen;
    try {
        mine->saveJob(shown, edited);
        FAIL() << "saved without a word about their changes";
    } catch (const JobChangedElsewhere& changed) {
        EXPECT_EQ(changed.jobTitle(), "Line 3");
        // Compared as text, so both the wording and the order of the differences are fixed: the
        // job's own fields first, then those of its sub-tasks.
        std::vector<std::string> lines;
        for (const JobDifference& difference : changed.differences())
            lines.push_back(difference.line().english());
        EXPECT_EQ(lines, (std::vector<std::string>{
                             "department: shown \"Assembly\", stored now \"Packing\"",
                             "posture degrees of sub-task \"pick\" of task \"Sort\": shown "
                             "\"0\", stored now \"20\""}));
        EXPECT_EQ(changed.stored(), *theirs->readJob(shown.id));
        seen = changed.stored();
    }
    ASSERT_TRUE(seen);
    // The refused save wrote nothing: the job is still as it was reported in the exception, and
    // the number of sub-tasks has not moved.
    EXPECT_EQ(mine->readJob(shown.id), seen);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"RevisedStrainSubtask\""), before);

    // Seen, but changed again before the save: asked again.
    Job again = *seen;
    again.date = "2026-03-03";
    const Job changedAgain = theirs->saveJob(*seen, again);
    try {
        // The third argument is the stored job the analyst has seen. It no longer equals what is
        // stored, since the date changed after it, so having seen it does not count.
        mine->saveJob(shown, edited, &*seen);
        FAIL() << "saved over a change not seen";
    } catch (const JobChangedElsewhere& changed) {
        // Department, date and posture degrees: the list is made against the job first shown, not
        // against `seen`, so the two differences already reported are in it again.
        EXPECT_EQ(changed.differences().size(), 3u);
        EXPECT_EQ(changed.differences().at(1).line().english(),
                  "date: shown \"2026-03-02\", stored now \"2026-03-03\"");
        EXPECT_EQ(changed.stored(), changedAgain);
    }

    // Seen as stored: the save writes its changes into it.
    const Job saved = mine->saveJob(shown, edited, &changedAgain);

    EXPECT_EQ(saved, *db.open()->readJob(shown.id));
    EXPECT_EQ(saved.department, "Packing");                          // theirs, kept
    EXPECT_EQ(saved.tasks[0].name, "Sort");                          // the new order
    EXPECT_EQ(saved.tasks[0].subtasks[0].inputs.postureDegrees, 20); // theirs
    EXPECT_EQ(saved.tasks[1].hoursPerDay, 7);                        // mine
    // Pack had fold, stack and tape; stack was removed and wrap added at the end, which leaves
    // fold, tape and wrap.
    ASSERT_EQ(saved.tasks[1].subtasks.size(), 3u);
    EXPECT_EQ(saved.tasks[1].subtasks[1].name, "tape");
    EXPECT_EQ(saved.tasks[1].subtasks[2].name, "wrap");
    EXPECT_EQ(saved.tasks[2].name, "Label");
    EXPECT_EQ(saved.tasks[2].subtasks.at(0).name, "stick");
    // 5 sub-tasks, less "stack", plus "wrap" and "stick" make 6. More would mean that a removed
    // one stayed or that one was written twice.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"RevisedStrainSubtask\""), "6");
}

TYPED_TEST(JobStoreTest, NotesAreKeptWholeAndGuardedAgainstOthersChangesLikeEveryField) {
    TypeParam db;
    auto mine = db.open();
    auto theirs = db.open();
    Job job = lineThree();
    // A line break, both kinds of quotes and a letter beyond ASCII: what text pasted into SQL or
    // cut at a line end would not survive.
    job.notes = "Rotate every hour.\nThe \"tape\" step: a tool with a longer handle; 'ñ' kept.";
    const Job shown = mine->addJob(job);
    EXPECT_EQ(shown.notes, job.notes);
    EXPECT_EQ(db.open()->readJob(shown.id), shown);

    Job other = shown;
    other.notes = "Theirs.";
    const Job afterTheirs = theirs->saveJob(shown, other);

    // My notes over theirs: a conflict naming the notes, nothing written.
    Job edited = shown;
    edited.notes = "Mine.";
    // A second change that clashes with nothing. The comparison with `afterTheirs` below shows
    // that it was not written on its own.
    edited.analyst = "J. Garg";
    try {
        mine->saveJob(shown, edited);
        FAIL() << "saved over their notes";
    } catch (const JobConflict& conflict) {
        // Both sides changed the same field, which is a JobConflict. When they changed different
        // ones, as further down, the save throws JobChangedElsewhere and can be repeated with the
        // stored job as seen.
        EXPECT_EQ(conflict.field(), "notes");
    }
    EXPECT_EQ(mine->readJob(shown.id), afterTheirs);

    // Another field of mine: their notes are listed, then kept once seen.
    Job retitled = shown;
    retitled.title = "Line 3b";
    try {
        mine->saveJob(shown, retitled);
        FAIL() << "saved without a word about their notes";
    } catch (const JobChangedElsewhere& changed) {
        ASSERT_EQ(changed.differences().size(), 1u);
        EXPECT_EQ(changed.differences()[0].line().english(),
                  "notes: shown \"" + job.notes + "\", stored now \"Theirs.\"");
    }
    // With their version passed as seen, the new title is written into it, and the notes, which
    // this edit did not touch, stay theirs.
    const Job saved = mine->saveJob(shown, retitled, &afterTheirs);
    EXPECT_EQ(saved.title, "Line 3b");
    EXPECT_EQ(saved.notes, "Theirs.");
    EXPECT_EQ(db.open()->readJob(shown.id), saved);
}

TYPED_TEST(JobStoreTest, OlderJobTablesGetTheNotesColumnAtTheNextSavedJobNeverOnARead) {
    TypeParam db;
    const Job first = db.open()->addJob(lineThree());
    // Dropping the column gives the tables the form they had before notes. The state is taken
    // after it, so that the comparison covers the reads alone.
    db.dropNotesColumn();
    const std::string before = db.state();
    {
        auto store = db.open();
        const std::optional<Job> read = store->readJob(first.id);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->notes.empty());
        EXPECT_EQ(withoutIds(*read), lineThree());
        EXPECT_EQ(store->readJobSummaries(0, 10).size(), 1u);
    }
    EXPECT_EQ(db.state(), before);
    // Asked for separately because on the server state() does not look at the columns of the job
    // tables.
    EXPECT_EQ(db.notesColumns(), "0");

    auto store = db.open();
    Job edited = first;
    edited.notes = "Rotate hourly.";
    // The save has to add the column before it can write the notes, and what it returns already
    // holds them.
    EXPECT_EQ(store->saveJob(first, edited).notes, "Rotate hourly.");
    EXPECT_EQ(db.notesColumns(), "1");
    EXPECT_EQ(db.open()->readJob(first.id), store->readJob(first.id));
    EXPECT_EQ(db.open()->readJob(first.id)->notes, "Rotate hourly.");

    // A new job in tables of before notes: the column comes with it.
    db.dropNotesColumn();
    Job second = lineThree();
    second.notes = "New.";
    EXPECT_EQ(db.open()->addJob(second).notes, "New.");
    EXPECT_EQ(db.notesColumns(), "1");
}

// Plain function pointers, so the lambdas given here cannot capture anything. `theirs` is stored
// first, `mine` is then tried against it, and `field` is the text the conflict has to carry.
struct Clash {
    const char* name;
    void (*theirs)(Job&);
    void (*mine)(Job&);
    const char* field;
};

TYPED_TEST(JobStoreTest, AChangeOverSomeoneElsesIsAConflictNamingTheJobAndTheField) {
    // Changes to the same field clash, and so does removing a part that the other side changed. In
    // that case the conflict names the whole part, by the name it was shown with: "Sort", though
    // "Sorting" is stored by then.
    const std::vector<Clash> clashes{
        {"the job title", [](Job& j) { j.title = "Line 3b"; }, [](Job& j) { j.title = "Line 4"; },
         "job title"},
        {"a task's hours", [](Job& j) { j.tasks[0].hoursPerDay = 5; },
         [](Job& j) { j.tasks[0].hoursPerDay = 7; }, "hours per day of task \"Pack\""},
        {"a sub-task's intensity", [](Job& j) { j.tasks[1].subtasks[1].inputs.intensity = 0.6; },
         [](Job& j) { j.tasks[1].subtasks[1].inputs.intensity = 0.65; },
         "intensity of sub-task \"place\" of task \"Sort\""},
        {"a task removed here, changed there", [](Job& j) { j.tasks[1].name = "Sorting"; },
         [](Job& j) { j.tasks.pop_back(); }, "task \"Sort\""},
        {"a sub-task changed here, removed there", [](Job& j) { j.tasks[0].subtasks.pop_back(); },
         [](Job& j) { j.tasks[0].subtasks[2].inputs.postureDegrees = 50; },
         "sub-task \"tape\" of task \"Pack\""},
    };
    for (const Clash& clash : clashes) {
        SCOPED_TRACE(clash.name);
        TypeParam db;
        auto mine = db.open();
        auto theirs = db.open();
        const Job shown = mine->addJob(lineThree());
        Job other = shown;
        clash.theirs(other);
        const Job afterTheirs = theirs->saveJob(shown, other);

        Job edited = shown;
        clash.mine(edited);
        edited.analyst = "J. Garg"; // a change of its own that must not land either
        try {
            mine->saveJob(shown, edited);
            FAIL() << "saved over their change";
        } catch (const JobConflict& conflict) {
            EXPECT_EQ(conflict.jobTitle(), "Line 3");
            EXPECT_EQ(conflict.field(), clash.field);
            EXPECT_NE(std::string(conflict.what()).find("The job \"Line 3\" was changed elsewhere"),
                      std::string::npos)
                << conflict.what();
        }
        EXPECT_EQ(mine->readJob(shown.id), afterTheirs);
    }
}

TYPED_TEST(JobStoreTest, TheJobAsItWouldBeStoredMustFitInADay) {
    TypeParam db;
    auto mine = db.open();
    auto theirs = db.open();
    const Job shown = mine->addJob(lineThree()); // 7.5 hours
    Job other = shown;
    // 7.5 + 10 = 17.5 hours for them, and 7.5 + 8 = 15.5 for the edit below, so each passes the
    // check of the day's 24 hours by itself.
    other.tasks.push_back({0, "Clean", 10, {subtask("wipe", 0.1, 2, 1, Posture::Extension, 0)}});
    theirs->saveJob(shown, other);
    Job edited = shown;
    edited.tasks.push_back({0, "Load", 8, {subtask("lift", 0.4, 2, 2, Posture::Extension, 0)}});
    // 25.5 hours together: neither save alone, both together.
    try {
        mine->saveJob(shown, edited);
        FAIL() << "saved";
    } catch (const JobChangedElsewhere& changed) {
        ASSERT_EQ(changed.differences().size(), 1u);
        EXPECT_EQ(changed.differences()[0].line().english(),
                  "task \"Clean\": added since it was shown");
        // Once their task is seen, the save would merge both. The limit is checked on the merged
        // job and not only on the edited one, or 25.5 hours would be stored.
        EXPECT_THROW(mine->saveJob(shown, edited, &changed.stored()), JobRefused);
    }
    // Pack, Sort and their Clean; "Load" was not written.
    EXPECT_EQ(mine->readJob(shown.id)->tasks.size(), 3u);
}

TYPED_TEST(JobStoreTest, SavingAJobDeletedElsewhereSaysSo) {
    TypeParam db;
    auto mine = db.open();
    const Job shown = mine->addJob(lineThree());
    db.open()->deleteJob(shown);
    Job edited = shown;
    edited.title = "Line 4";
    try {
        mine->saveJob(shown, edited);
        FAIL() << "saved";
    } catch (const DatabaseError& error) {
        // The kind lets a caller tell a job that is gone from one that was changed.
        EXPECT_EQ(error.kind(), DatabaseError::Kind::RecordDeleted);
    }
    // The save must not bring the deleted job back by writing it anew.
    EXPECT_FALSE(mine->readJob(shown.id));
}

TYPED_TEST(JobStoreTest, DeletingAJobTakesItsTasksAndSubtasksAndNothingElse) {
    TypeParam db(2);
    auto store = db.open();
    const Job keep = store->addJob(lineThree());
    const Job gone = store->addJob(lineThree());
    Job proposal = withoutIds(gone);
    proposal.proposalOf = gone.id;
    const Job proposed = store->addJob(proposal);

    store->deleteJob(gone);
    EXPECT_FALSE(store->readJob(gone.id));
    EXPECT_EQ(store->readJob(keep.id), keep);
    EXPECT_EQ(store->readJob(proposed.id)->proposalOf, std::nullopt); // no longer linked
    // Two jobs remain, the one kept and the proposal, each with 2 tasks and 5 sub-tasks. That
    // makes 4 and 10, so nothing of the deleted job is left and nothing of the others is missing.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"RevisedStrainTask\""), "4");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"RevisedStrainSubtask\""), "10");
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Strain\""), "2");
    // Deleting what is gone already leaves nothing to do.
    EXPECT_NO_THROW(store->deleteJob(gone));
}

// The fields are set by position and have to follow the order of JobSummary; the strings among
// them would swap unnoticed by the compiler.
JobSummary summaryOf(const Job& job) {
    return {job.id, job.department, job.title, job.date, job.analyst};
}

// A job's proposals are the jobs linked to it, oldest first: not those of
// another job, nor a proposal's own proposals; deleting the job unlinks them.
TYPED_TEST(JobStoreTest, AJobsProposalsAreTheJobsLinkedToIt) {
    TypeParam db(1);
    auto store = db.open();
    const Job job = store->addJob(lineThree());
    const Job alone = store->addJob(lineThree());
    EXPECT_TRUE(store->readProposalsOf(job.id).empty()) << "none yet";
    Job proposal = withoutIds(job);
    proposal.title = "Line 3 (proposed change)";
    proposal.proposalOf = job.id;
    const Job first = store->addJob(proposal);
    // `proposal` still has no ids, since addJob returned the stored job and left its argument
    // alone. Adding it again therefore makes a second job with the same link.
    proposal.title = "Line 3, slower";
    proposal.tasks[0].hoursPerDay = 4;
    const Job second = store->addJob(proposal);
    Job ofProposal = withoutIds(first);
    ofProposal.title = "Line 3, slower still";
    // withoutIds() keeps the link, so the copy of `first` still points to `job` until it is set
    // here.
    ofProposal.proposalOf = first.id;
    const Job third = store->addJob(ofProposal);

    using Summaries = std::vector<JobSummary>;
    EXPECT_EQ(store->readProposalsOf(job.id), (Summaries{summaryOf(first), summaryOf(second)}));
    EXPECT_EQ(db.open()->readProposalsOf(job.id), store->readProposalsOf(job.id))
        << "another connection sees the same";
    EXPECT_TRUE(store->readProposalsOf(alone.id).empty());
    EXPECT_EQ(store->readProposalsOf(first.id), (Summaries{summaryOf(third)}));
    EXPECT_TRUE(store->readProposalsOf(third.id + 100).empty()) << "no such job";

    store->deleteJob(job);
    EXPECT_TRUE(store->readProposalsOf(job.id).empty());
    // Unlinked means kept: both proposals can still be read, each without the link it had.
    for (const Job& unlinked : {first, second})
        EXPECT_EQ(store->readJob(unlinked.id)->proposalOf, std::nullopt);
    EXPECT_EQ(store->readProposalsOf(first.id), (Summaries{summaryOf(third)}))
        << "a proposal's own proposals stay linked to it";
}

// A proposal saved after its job was deleted elsewhere (a draft kept open,
// or one recovered after a crash) is kept, no longer linked to it, as the
// delete leaves the proposals stored before it; so is an edit that links a
// job to one that is gone. Neither leaves a link to no job.
TYPED_TEST(JobStoreTest, AProposalOfAJobDeletedElsewhereIsKeptUnlinked) {
    TypeParam db;
    auto mine = db.open();
    const Job job = mine->addJob(lineThree());
    Job ofKept = withoutIds(lineThree());
    ofKept.proposalOf = mine->addJob(lineThree()).id;
    const Job other = mine->addJob(ofKept);
    Job proposal = withoutIds(job);
    proposal.title = "Line 3 (proposed change)";
    proposal.proposalOf = job.id;
    // Deleted through another store, so that `mine` has to find out from the database that the job
    // is gone.
    db.open()->deleteJob(job);
    const std::string linked =
        "SELECT count(*) FROM \"RevisedStrainJob\" WHERE proposal_of IS NOT NULL";

    // The link is dropped and not refused, and the returned job says so, so a caller sees what was
    // stored and not what it asked for.
    const Job stored = mine->addJob(proposal);
    EXPECT_EQ(stored.proposalOf, std::nullopt);
    EXPECT_EQ(stored.title, proposal.title);
    EXPECT_EQ(mine->readJob(stored.id), stored);
    EXPECT_EQ(db.scalar(linked), "1") << "only the proposal of the job that is kept";

    Job relinked = other;
    relinked.proposalOf = job.id;
    relinked.analyst = "T. Ng";
    // `other` was linked to a job that still exists. Linking it to the deleted one leaves it with
    // no link and does not fall back to the former, which is why the count goes from 1 to 0.
    const Job saved = mine->saveJob(other, relinked);
    EXPECT_EQ(saved.proposalOf, std::nullopt);
    EXPECT_EQ(saved.analyst, "T. Ng");
    EXPECT_EQ(db.scalar(linked), "0");
}

// A file whose job tables an older version made has no index of proposals:
// reading them writes nothing, and the next job saved adds the index.
TEST(FileJobStore, AFileWithoutTheIndexOfProposalsGetsItAtTheNextSave) {
    FileDatabase db;
    auto store = db.open();
    const Job job = store->addJob(lineThree());
    Job proposal = withoutIds(job);
    proposal.proposalOf = job.id;
    const Job proposed = store->addJob(proposal);
    // The first store is let go before the index is dropped, and a new one is opened below, so
    // that the read starts with a store that has never seen the index.
    store.reset();
    db.dropProposalIndex();
    const std::string index =
        "SELECT count(*) FROM sqlite_master WHERE name = 'RevisedStrainJob_proposals'";
    ASSERT_EQ(db.scalar(index), "0");

    const std::string before = db.state();
    store = db.open();
    EXPECT_EQ(store->readProposalsOf(job.id), std::vector<JobSummary>{summaryOf(proposed)});
    EXPECT_EQ(db.state(), before) << "a read wrote to the file";
    // This job has nothing to do with proposals: any added job is enough to bring the index. The
    // same question is then asked again, and the answer must not depend on whether the index is
    // there.
    store->addJob(lineThree());
    EXPECT_EQ(db.scalar(index), "1");
    EXPECT_EQ(store->readProposalsOf(job.id), std::vector<JobSummary>{summaryOf(proposed)});
}

TYPED_TEST(JobStoreTest, DeletingAJobChangedSinceItWasShownIsAConflict) {
    TypeParam db;
    auto store = db.open();
    const Job shown = store->addJob(lineThree());
    Job other = shown;
    other.tasks[1].subtasks[0].inputs.effortsPerMinute = 9;
    const Job changed = db.open()->saveJob(shown, other);
    try {
        // The job as shown is compared with what is stored before anything is deleted. Otherwise a
        // figure someone else has just entered would go without anyone having seen it.
        store->deleteJob(shown);
        FAIL() << "deleted";
    } catch (const JobConflict& conflict) {
        EXPECT_EQ(conflict.field(), "efforts per minute of sub-task \"pick\" of task \"Sort\"");
    }
    EXPECT_EQ(store->readJob(shown.id), changed);
}

// A failure half-way through the delete (here a trigger refusing the last
// step) leaves the tasks and sub-tasks where they were.
TYPED_TEST(JobStoreTest, ADeleteIsOneTransaction) {
    TypeParam db;
    auto store = db.open();
    const Job shown = store->addJob(lineThree());
    // After the store was opened and the job saved: on a file, the trigger reaches only
    // connections that are already open.
    db.refuseJobDeletes();
    EXPECT_THROW(store->deleteJob(shown), DatabaseError);
    EXPECT_EQ(store->readJob(shown.id), shown);
}

// A store failing half-way through a write (here a trigger refusing one
// sub-task) leaves nothing of that write behind.
TYPED_TEST(JobStoreTest, AWriteThatFailsHalfWayLeavesNothing) {
    TypeParam db;
    auto store = db.open();
    const Job shown = store->addJob(lineThree());
    // Only a sub-task of this name is refused, so the rest of the job is acceptable and the
    // failure falls inside the write and not before it.
    db.refuseSubtaskNamed("wrap");
    Job another = lineThree();
    another.tasks[1].subtasks.push_back(subtask("wrap", 0.1, 2, 1, Posture::Extension, 0));
    EXPECT_THROW(store->addJob(another), DatabaseError);
    EXPECT_EQ(store->countJobs(), 1);
    // The two tasks of the first job. The second job's own row and tasks must have been taken back
    // along with its sub-tasks.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"RevisedStrainTask\""), "2");

    Job edited = shown;
    edited.title = "Line 4";
    edited.tasks[0].hoursPerDay = 5;
    edited.tasks[0].subtasks.push_back(subtask("wrap", 0.1, 2, 1, Posture::Extension, 0));
    EXPECT_THROW(store->saveJob(shown, edited), DatabaseError);
    // The title and the hours were acceptable changes; they too must be gone, or the job would be
    // left half edited.
    EXPECT_EQ(store->readJob(shown.id), shown);
    // The store goes on working after the failed write.
    edited.tasks[0].subtasks.back().name = "seal";
    EXPECT_EQ(store->saveJob(shown, edited).title, "Line 4");
}

TYPED_TEST(JobStoreTest, EveryFigureComesBackAsTheSameDouble) {
    TypeParam db;
    auto store = db.open();
    Job job = lineThree();
    // Figures whose shortest text has 17 digits, or that a rounding printer would change.
    job.tasks[0].hoursPerDay = 7.0 / 3.0;
    // The sum is 0.30000000000000004, not 0.3: fifteen digits would not bring it back.
    job.tasks[0].subtasks[0].inputs.intensity = 0.1 + 0.2;
    job.tasks[0].subtasks[1].inputs.effortsPerMinute = 1e-300;
    job.tasks[0].subtasks[1].inputs.secondsPerExertion = 2.0 / 3.0;
    // Rounded to fifteen digits this would become 90. The comparison below is exact equality of
    // doubles, so such a loss shows.
    job.tasks[1].subtasks[0].inputs.postureDegrees = 89.99999999999999;
    const Job stored = store->addJob(job);
    EXPECT_EQ(withoutIds(stored), job);
    EXPECT_EQ(db.open()->readJob(stored.id), stored);
}

// A posture or scale another program wrote in other letters reads as the
// word it is, and a save of something else leaves it as written; a word that
// is neither refuses the job rather than show it as something else.
TYPED_TEST(JobStoreTest, PosturesAndScalesAreReadAsTheWordsTheyAre) {
    // A row with a posture or a scale expects the word to be read as that value. One with neither
    // expects the job to be refused.
    struct Case {
        const char* column;
        const char* word;
        std::optional<Posture> posture;
        std::optional<IntensityScale> scale;
    };
    const Case cases[] = {
        {"posture", "Flexion", Posture::Flexion, {}},
        {"posture", " EXTENSION ", Posture::Extension, {}},
        {"posture", "sideways", {}, {}},
        {"posture", "", {}, {}},
        {"intensity_scale", "Borg_CR10", {}, IntensityScale::BorgCR10},
        {"intensity_scale", "FRACTION", {}, IntensityScale::Fraction},
        {"intensity_scale", "percent", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.word);
        TypeParam db;
        auto store = db.open();
        const Job shown = store->addJob(lineThree());
        // The word goes into all five sub-tasks, whatever they held before, so each of them has to
        // read as the same value.
        db.writeWord(c.column, c.word);
        if (!c.posture && !c.scale) {
            try {
                store->readJob(shown.id);
                FAIL() << "read as a known word";
            } catch (const DatabaseError& error) {
                EXPECT_EQ(error.kind(), DatabaseError::Kind::Storage);
                const std::string what = error.what();
                // The message has to name the job, the sub-task, the field and the word found, so
                // that the entry can be looked up. All five are unreadable here, and the first,
                // "fold", is the one reported.
                EXPECT_NE(
                    what.find(
                        std::string("holds the job \"Line 3\", whose sub-task \"fold\" has the ") +
                        (std::string(c.column) == "posture" ? "posture" : "intensity scale") +
                        " \"" + c.word + "\""),
                    std::string::npos)
                    << what;
            }
            continue;
        }
        const Job read = *store->readJob(shown.id);
        for (const Task& task : read.tasks)
            for (const Subtask& s : task.subtasks) {
                if (c.posture)
                    EXPECT_EQ(s.inputs.posture, *c.posture);
                if (c.scale)
                    EXPECT_EQ(s.scale, *c.scale);
            }
        Job edited = read;
        edited.title = "Line 4";
        store->saveJob(read, edited);
        // The comparison is exact, with case and spaces, so 5 means that no sub-task was written
        // back in the spelling the program itself would use.
        EXPECT_EQ(db.scalar(std::string("SELECT count(*) FROM \"RevisedStrainSubtask\" WHERE ") +
                            c.column + " = '" + c.word + "'"),
                  "5")
            << "rewritten by a save that did not change it";
    }
}

// A Borg CR-10 rating and the fraction kept for it read back as each other,
// so that a job shown and saved again keeps the very same figure.
TEST(BorgText, ARatingAndItsFractionReadBackAsEachOther) {
    // On the left what is typed, on the right how it is shown again. The rating is ten times the
    // fraction, so "7" is kept as 0.7, and "+0.7E1" is the same rating written differently.
    const std::pair<const char*, const char*> typed[] = {
        {"3.33333333333333", "3.33333333333333"},
        {"7", "7"},
        {"10", "10"},
        {"0.5", "0.5"},
        {"0", "0"},
        {" 4 ", "4"},
        {"2.5e0", "2.5"},
        {"+0.7E1", "7"},
        {"9.999999999999999", "9.999999999999999"},
    };
    for (const auto& [text, shown] : typed) {
        SCOPED_TRACE(text);
        const auto fraction = fractionOfBorgText(text);
        ASSERT_TRUE(fraction);
        EXPECT_EQ(borgText(*fraction), shown);
        // The second pass matters for a job that is saved more than once: if the figure moved by
        // one digit each time, every save would look like a change.
        EXPECT_EQ(fractionOfBorgText(borgText(*fraction)), fraction);
    }
    EXPECT_EQ(fractionOfBorgText("3.33333333333333"), 0.333333333333333);
    // Any fraction has to survive, not just those that came from a typed rating. The list has a
    // neighbour of 0.7 and the smallest positive double, which multiplying and dividing by ten in
    // doubles need not return unchanged.
    for (const double fraction :
         {0.1 + 0.2, 1.0 / 3.0, 0.3333333333333329, 1.0, 1e-9, std::nextafter(0.7, 1.0), 5e-324})
        EXPECT_EQ(fractionOfBorgText(borgText(fraction)), fraction) << borgText(fraction);
    // Text that is empty, half a number or followed by more is refused whole. A parser that stops
    // at the first odd character would read "1,5" as 1 and "1.2.3" as 1.2.
    for (const char* wrong : {"", " ", "abc", "1,5", "1e", "..5", "1.2.3", "e5", "--1", "1e+"})
        EXPECT_FALSE(fractionOfBorgText(wrong)) << wrong;
}

class ServerJobStore : public ::testing::Test {};

// Analysts often may not create tables: their first save says what makes
// them and leaves nothing; once --create-team-database has made them (and
// they may write there) they keep jobs as anyone.
TEST_F(ServerJobStore, ALoginThatMayNotCreateTablesIsToldWhatMakesThem) {
    ServerDatabase db(1);
    // The role may read and write rows but was not given the right to create tables, which is how
    // the first save comes to fail.
    TestRole analyst(db.schema(), "SELECT, INSERT, UPDATE, DELETE");
    const std::string before = db.state();
    auto store = PostgresJobStore::open(analyst.uri(), false);
    EXPECT_FALSE(store->hasJobTables());
    EXPECT_TRUE(store->readJobSummaries(0, 10).empty());
    try {
        store->addJob(lineThree());
        FAIL() << "stored";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::ReadOnly);
        EXPECT_NE(std::string(error.what()).find("vantrel --create-team-database"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(db.state(), before);

    // Starts as the opposite of what is expected, so that Created can only have come from the
    // call. The return value speaks of the database itself, which was there; this one speaks of
    // the job tables.
    postgres::TeamDatabaseResult jobTables = postgres::TeamDatabaseResult::AlreadyThere;
    EXPECT_EQ(postgres::createTeamDatabase(db.schema().uri(), {}, {}, &jobTables),
              postgres::TeamDatabaseResult::AlreadyThere);
    EXPECT_EQ(jobTables, postgres::TeamDatabaseResult::Created);
    // PostgreSQL grants on all tables only for those that exist at the time, so the grant has to
    // come after the job tables are made.
    db.schema().admin().execute("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA " +
                                db.schema().name() + " TO " + analyst.name());
    // The same store, opened before there were tables, has to notice them without being opened
    // again.
    const Job stored = store->addJob(lineThree());
    EXPECT_EQ(db.open()->readJob(stored.id), stored);
    // Made once: a second run leaves them and the job alone.
    postgres::createTeamDatabase(db.schema().uri(), {}, {}, &jobTables);
    EXPECT_EQ(jobTables, postgres::TeamDatabaseResult::AlreadyThere);
    EXPECT_EQ(store->countJobs(), 1);
}

// Job tables made before notes, by someone else: an analyst who may not
// alter them still saves jobs; notes wait for --create-team-database.
TEST_F(ServerJobStore, NotesInTablesTheLoginMayNotAlterWaitForCreateTeamDatabase) {
    ServerDatabase db;
    const Job first = db.open()->addJob(lineThree());
    db.dropNotesColumn();
    // In PostgreSQL only a table's owner may alter it, so rights on its rows do not allow this
    // login to add the column.
    TestRole analyst(db.schema(), "SELECT, INSERT, UPDATE, DELETE");
    auto store = PostgresJobStore::open(analyst.uri(), false);

    Job retitled = first;
    retitled.title = "Line 3b";
    const Job saved = store->saveJob(first, retitled);
    EXPECT_EQ(saved.title, "Line 3b");
    // Neither this job nor the edit above has notes, so the missing column is no reason to refuse
    // them.
    EXPECT_EQ(store->addJob(lineThree()).title, "Line 3");
    EXPECT_EQ(db.notesColumns(), "0");

    Job noted = saved;
    noted.notes = "Rotate hourly.";
    try {
        // Leaving the notes out and saving the rest would lose them in silence, so the save is
        // refused and the job stays as it was.
        store->saveJob(saved, noted);
        FAIL() << "saved notes without a column for them";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::ReadOnly);
        EXPECT_NE(std::string(error.what()).find("vantrel --create-team-database"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(store->readJob(first.id), saved);

    postgres::createTeamDatabase(db.schema().uri());
    EXPECT_EQ(db.notesColumns(), "1");
    // The very edit that was refused now goes through on the same store, which has to look for the
    // column again and not remember that it was missing.
    EXPECT_EQ(store->saveJob(saved, noted).notes, "Rotate hourly.");
}

// Another program holds the job's row while it changes the title: the save
// waits for it and then compares with what it stored, so the title it
// wrote is not silently written over.
TEST_F(ServerJobStore, ASaveWaitsForAnotherWriterOfTheJobAndThenSeesItsChange) {
    ServerDatabase db;
    auto store = db.open();
    const Job shown = store->addJob(lineThree());
    RawServer other = db.schema().raw();
    other.execute("BEGIN");
    // The row lock is held until the transaction ends, and saveJob has to ask for the same lock
    // before it compares.
    other.execute("SELECT 1 FROM \"RevisedStrainJob\" WHERE job_id = " + std::to_string(shown.id) +
                  " FOR UPDATE");
    other.execute("UPDATE \"RevisedStrainJob\" SET job_title = 'Line 3b' WHERE job_id = " +
                  std::to_string(shown.id));
    Job edited = shown;
    edited.title = "Line 4";
    // The save blocks, so it needs a thread of its own. Without launch::async it might be deferred
    // until get(), and the wait below would not show that it is waiting for the lock.
    auto save = std::async(std::launch::async, [&] { return store->saveJob(shown, edited); });
    // Still running after 300 ms while the lock is held. A save that did not wait would have ended
    // by now.
    EXPECT_EQ(save.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    other.execute("COMMIT");
    try {
        // get() throws here what saveJob threw on the other thread. Both changed the title, so the
        // save has to end in a conflict.
        save.get();
        FAIL() << "saved over their change";
    } catch (const JobConflict& conflict) {
        EXPECT_EQ(conflict.field(), "job title");
    }
    EXPECT_EQ(db.open()->readJob(shown.id)->title, "Line 3b");
}

TEST_F(ServerJobStore, ALockHeldTooLongEndsTheWaitAndWritesNothing) {
    ServerDatabase db;
    const Job shown = db.open()->addJob(lineThree());
    // Decoded, this adds " -clock_timeout=200", the server option that ends a wait for a lock
    // after 200 ms. It is simply appended, so the address has to end in the value of its options.
    auto store = PostgresJobStore::open(db.schema().uri() + "%20-clock_timeout%3D200", false);
    RawServer other = db.schema().raw();
    other.execute("BEGIN");
    other.execute("SELECT 1 FROM \"RevisedStrainJob\" FOR UPDATE");
    Job edited = shown;
    edited.analyst = "J. Garg";
    // Saving and deleting both have to take the job's lock, so both must end as Busy instead of
    // waiting for as long as the other program likes.
    for (const auto& write : std::vector<std::function<void()>>{
             [&] { store->saveJob(shown, edited); }, [&] { store->deleteJob(shown); }}) {
        try {
            write();
            FAIL() << "written";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.kind(), DatabaseError::Kind::Busy) << error.what();
        }
    }
    // The other program changed nothing and lets go of the lock; the job must be as shown, neither
    // saved nor deleted.
    other.execute("ROLLBACK");
    EXPECT_EQ(store->readJob(shown.id), shown);
}

// The filtered pages of the list: case folded beyond ASCII, the filter's own
// wildcards taken as typed, every column searched, pages that continue
// where the last one ended.
TYPED_TEST(JobStoreTest, AFilterFindsJobsAPageAtATime) {
    TypeParam db;
    auto store = db.open();
    EXPECT_TRUE(store->readJobSummaries("x", 0, 10).empty()) << "no tables yet";
    struct Entry {
        const char* department;
        const char* title;
        const char* analyst;
    };
    const Entry entries[] = {
        {"MÜLLERS Werk", "Press", "A"}, {"Welding", "Σοφία", "B"},     {"Paint", "50% line", "C"},
        {"Paint", "50x line", "D"},     {"Dispatch", "a_b", "müller"}, {"Dispatch", "axb", "E"},
    };
    // Filled in the order of the entries, so ids[2] is the job of entries[2]. The expected pages
    // are written with these, since the tests do not fix what ids the database gives.
    std::vector<std::int64_t> ids;
    for (const Entry& e : entries) {
        Job job = lineThree();
        job.department = e.department;
        job.title = e.title;
        job.analyst = e.analyst;
        ids.push_back(store->addJob(job).id);
    }
    // `after` is the last id already listed and is itself left out; 0 starts at the beginning.
    auto found = [&](const std::string& filter, std::int64_t after = 0, std::size_t limit = 10) {
        std::vector<std::int64_t> result;
        for (const JobSummary& s : store->readJobSummaries(filter, after, limit))
            result.push_back(s.id);
        return result;
    };
    using Ids = std::vector<std::int64_t>;
    EXPECT_EQ(found("müller"), (Ids{ids[0], ids[4]})) << "department and analyst, case folded";
    // The filter is all capitals, accent included, and the title is not. Folding ASCII letters
    // alone would find nothing.
    EXPECT_EQ(found("ΣΟΦΊΑ"), (Ids{ids[1]}));
    // As a LIKE wildcard the % would also find "50x line", and in the next check the _ would also
    // find "axb".
    EXPECT_EQ(found("50%"), (Ids{ids[2]})) << "% is a plain character";
    EXPECT_EQ(found("a_b"), (Ids{ids[4]})) << "_ is a plain character";
    EXPECT_EQ(found("2026-03"), ids) << "the date is searched too";
    // Two jobs match, and a limit of 1 gives the first. Passing its id gives the second, and
    // passing that one ends the list.
    EXPECT_EQ(found("PAINT", 0, 1), (Ids{ids[2]}));
    EXPECT_EQ(found("PAINT", ids[2], 1), (Ids{ids[3]})) << "the next page";
    EXPECT_TRUE(found("PAINT", ids[3], 1).empty());
    EXPECT_EQ(found(""), ids) << "no filter: every job";
    EXPECT_TRUE(found("nowhere").empty());
}

} // namespace

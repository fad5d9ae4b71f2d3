// Timing studies and stills beside analyses and sub-tasks, in a Strain.mdb
// and in a team database alike: tables made by the first write and never
// before, reads that write nothing, writes checked against what was shown,
// nothing half-stored, copies that follow the analyses and sub-tasks.

#include "data/CsvExport.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/OpenStore.h"
#include "data/jobs/PostgresJobStore.h"
#include "data/jobs/SqliteJobStore.h"
#include "data/postgres/PostgresStore.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/SqliteStore.h"
#include "data/timing/Sha256.h"
#include "data/timing/TimingBackends.h"

#include "PgTestServer.h"
#include "StrainFixture.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace vantrel::data;
using namespace vantrel::data::timing;
using vantrel::data::testing::RawConnection;
using vantrel::data::testing::StrainFile;
using vantrel::data::testing::TestRole;
using vantrel::data::testing::TestSchema;
using vantrel::model::timing::Exertion;
using vantrel::model::timing::SuggestionSource;
using vantrel::model::timing::VideoInfo;
using Kind = DatabaseError::Kind;

// Binary mode keeps line ends as they are stored, which matters where the CSV's \r\n is compared
// byte for byte. A file that can't be opened gives an empty string, not an error.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Turns a refusal into a value a test can compare. Exceptions other than DatabaseError pass
// through and fail the test. When the action throws nothing, the failure is recorded here and the
// Storage returned is only there to have something to return.
Kind kindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no DatabaseError";
    return Kind::Storage;
}

// A study of analysis 2 with figures that only read back exactly when
// every double is kept as it is, and a file name that is no UTF-8.
TimingStudy packing() {
    TimingStudy study;
    study.analysis = 2;
    VideoInfo video;
    // The literal is split after \xED because a hex escape takes in every hex digit that follows,
    // and the d and e of "deos" would be read as part of it.
    video.fileName = std::string("/home/ana/v\xED"
                                 "deos/\xFF pack\x01.mp4");
    // Above 4,294,967,296, so a size squeezed into 32 bits anywhere on the way would come back
    // different.
    video.sizeBytes = 5'368'709'120;
    video.durationMs = 61'728.395061728395;
    video.framesPerSecond = 30000.0 / 1001.0;
    video.sha256 = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    study.video = video;
    study.observedFrom = {3, 100.1};
    // Points are a frame and its milliseconds: at 30000/1001 frames a second, frame 1800 falls at
    // 60,060 ms. The added 0.1 and 0.2 leave a sum whose last bits are lost if it is stored with
    // few decimals.
    study.observedTo = {1800, 60'060.0 + 0.1 + 0.2};
    // Two left marks and one right make three TimingMark rows for each study, which the row counts
    // in later tests rely on. The second left mark starts at 3003 ms, the value the half-way
    // failure test has refused.
    study.left = {{{30, 1001.0}, {45, 1501.5}}, {{90, 3003.0}, {120, 4004.0}}};
    study.right = {{{31, 1034.3666666666666}, {60, 2002.0000000000002}}};
    study.suggestion = SuggestionSource{412, 218, 160, 120, "template tracking"};
    study.analyst = "R. Moore";
    study.madeAt = "2026-03-02T09:15:00Z";
    return study;
}

Still grip() {
    Still still;
    // A still needs a link to an analysis or a sub-task. This one names a sub-task only; tests
    // that want another link reset it first.
    still.info.subtask = 7;
    still.info.at = {123, 4104.1};
    still.info.videoName = "grip.mov";
    still.info.format = ImageFormat::Png;
    still.info.width = 1280;
    still.info.height = 720;
    still.info.analyst = "R. Moore";
    still.info.madeAt = "2026-03-02T09:20:00Z";
    // Bytes a text would lose: zeros, a high byte, a lone quote.
    still.bytes = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR'\xFF", 17);
    return still;
}

// A Strain.mdb made before there were timing studies.
class FileDatabase {
public:
    // Tests that count or copy Strain rows rely on the default of three.
    explicit FileDatabase(int rows = 3) : m_file(rows) {}
    std::string location() const { return m_file.file().string(); }
    // For writing, over a connection the test keeps, to make a write fail on it.
    std::unique_ptr<TimingStore> open(bool readOnly = false) {
        // A reader is opened from its location and its connection is not kept here, so
        // refuseMarksAt does not reach it.
        if (readOnly)
            return openTimingStore(location(), readOnly);
        // Each writing store gets a connection of its own, so two stores from one fixture act as
        // two analysts. The connections are held by pointer: the vector may grow without moving
        // one that an earlier store works on. They stay open until the fixture goes, even when the
        // store was a temporary, so the fixture has to outlive its stores.
        m_connections.push_back(
            sqlite::Connection::openExisting(m_file.file(), std::chrono::seconds(5)));
        return std::make_unique<TimingStore>(sqliteTimingBackend(*m_connections.back()));
    }
    // Sorted, with a space after each name, so that a test can look for several neighbouring
    // tables with one search.
    std::string tables() {
        std::string names;
        for (const auto& name :
             raw().column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            names += *name + " ";
        return names;
    }
    // The whole file is the state, so a change to a single byte of it shows, in whatever table it
    // falls.
    std::string state() { return bytesOf(m_file.file()); }
    // The query has to give a value: the result is dereferenced as it comes.
    std::string scalar(const std::string& sql) { return *raw().scalar(sql); }
    void execute(const std::string& sql) { raw().execute(sql); }
    // Marks at this millisecond are refused, as a full disk would refuse a
    // statement half way through a save. A trigger in the file never runs on
    // the store's writes: this one is a temporary one on its own connections.
    void refuseMarksAt(double ms) {
        // Only connections opened before this call get the trigger, so the store must be opened
        // first. The name is fixed, so a second call on the same connection would be refused by
        // SQLite. The milliseconds go in as text with six decimals: 3003 becomes 3003.000000,
        // which equals the stored number.
        for (const auto& connection : m_connections)
            connection->execute("CREATE TEMP TRIGGER refuse_mark BEFORE INSERT ON main.TimingMark "
                                "WHEN NEW.start_ms = " +
                                std::to_string(ms) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    const std::filesystem::path& file() const { return m_file.file(); }

private:
    // A fresh connection for each question, apart from the stores' own, so it sees what has been
    // committed and not what a store still has in hand.
    RawConnection raw() { return RawConnection(m_file.file()); }
    StrainFile m_file;
    // Declared after the file so that it is destroyed before it: the connections close while the
    // StrainFile still stands.
    std::vector<std::unique_ptr<sqlite::Connection>> m_connections;
};

// A team database made before there were timing studies.
class ServerDatabase {
public:
    explicit ServerDatabase(int rows = 3) {
        postgres::createTeamDatabase(m_schema.uri());
        auto raw = m_schema.raw();
        // createTeamDatabase makes the timing tables as well, so they are dropped to get back to a
        // database without them. There is no IF EXISTS: the statement fails if one of the three
        // was not made.
        raw.execute("DROP TABLE \"TimingMark\", \"TimingStudy\", \"TimingStill\"");
        for (int i = 1; i <= rows; ++i)
            raw.execute("INSERT INTO \"Strain\" (employer) VALUES ('row " + std::to_string(i) +
                        "')");
    }
    std::string location() const { return m_schema.uri(); }
    std::unique_ptr<TimingStore> open(bool readOnly = false) {
        return openTimingStore(location(), readOnly);
    }
    // Lists ordinary tables only. The "C" collation sorts by bytes, as SQLite does by default, so
    // the same search for neighbouring names works on both kinds of database whatever the server's
    // locale.
    std::string tables() {
        std::string names;
        for (const auto& row : m_schema.raw().query(
                 "SELECT relname FROM pg_class WHERE relnamespace = $1::regnamespace AND "
                 "relkind = 'r' ORDER BY relname COLLATE \"C\"",
                 {m_schema.name()}))
            names += *row[0] + " ";
        return names;
    }
    // A server has no file to compare, so the state is the table names, the number of Strain rows
    // and the number of all relations in the schema. The last also counts indexes and sequences,
    // so one left behind without its table would show. What a row holds is not part of it.
    std::string state() {
        return tables() + scalar("SELECT count(*) FROM \"Strain\"") +
               *m_schema.raw().scalar(
                   "SELECT count(*) FROM pg_class WHERE relnamespace = $1::regnamespace",
                   {m_schema.name()});
    }
    std::string scalar(const std::string& sql) { return *m_schema.raw().scalar(sql); }
    void execute(const std::string& sql) { m_schema.raw().execute(sql); }
    void refuseMarksAt(double ms) {
        auto raw = m_schema.raw();
        // Unlike the file's temporary trigger, this one lives in the database and so acts on every
        // connection, including those opened later. The exception aborts the whole transaction of
        // the save that meets it.
        raw.execute("CREATE FUNCTION refuse_mark() RETURNS trigger LANGUAGE plpgsql AS "
                    "$$BEGIN RAISE EXCEPTION 'refused'; END$$");
        raw.execute("CREATE TRIGGER refuse_mark BEFORE INSERT ON \"TimingMark\" FOR EACH ROW WHEN "
                    "(NEW.start_ms = " +
                    std::to_string(ms) + ") EXECUTE FUNCTION refuse_mark()");
    }
    TestSchema& schema() { return m_schema; }

private:
    TestSchema m_schema;
};

// Each typed test is built once for a file and once for a server, and makes its own TypeParam so
// that it can choose the number of rows. Both database classes must therefore offer the same
// members, and SQL in these tests must suit both: table names are quoted because PostgreSQL folds
// unquoted ones to lower case.
template <typename Database> class TimingStoreTest : public ::testing::Test {};

using Databases = ::testing::Types<FileDatabase, ServerDatabase>;
class DatabaseNames {
public:
    template <typename T> static std::string GetName(int) {
        // Gives the suites readable names, ending in File and Server, in place of the numbers the
        // test library would use.
        return std::is_same_v<T, FileDatabase> ? "File" : "Server";
    }
};
TYPED_TEST_SUITE(TimingStoreTest, Databases, DatabaseNames);

TYPED_TEST(TimingStoreTest, ReadingWritesNothingAndAReadOnlyStoreMakesNoTables) {
    TypeParam db;
    const std::string before = db.state();
    {
        auto store = db.open();
        // The tables are not there yet, so each read below has to answer "none" by itself. A query
        // sent regardless would fail on a missing table.
        EXPECT_FALSE(store->hasTables());
        EXPECT_TRUE(store->studiesOf(Link::Analysis, 2).empty());
        EXPECT_TRUE(store->studiesOf(Link::Subtask, 7).empty());
        EXPECT_FALSE(store->loadStudy(1));
        EXPECT_TRUE(store->stillsOf(Link::Analysis, 2).empty());
        EXPECT_FALSE(store->loadStill(1));
    }
    EXPECT_EQ(db.state(), before);

    // Opened while there are no tables and used again after another store has made them. The reads
    // further down work only if the store does not hold on to what it found at first.
    auto reader = db.open(true);
    // The refusal has to come before the tables are made, which the state compared below confirms.
    EXPECT_EQ(kindOf([&] { reader->saveStudy(nullptr, packing()); }), Kind::ReadOnly);
    EXPECT_EQ(kindOf([&] { reader->addStill(grip()); }), Kind::ReadOnly);
    EXPECT_EQ(db.state(), before);

    // Once there are studies, a reader reads them and still writes nothing.
    const TimingStudy stored = db.open()->saveStudy(nullptr, packing()).study;
    const std::string after = db.state();
    EXPECT_EQ(reader->loadStudy(stored.id), stored);
    EXPECT_EQ(reader->studiesOf(Link::Analysis, 2).size(), 1u);
    EXPECT_EQ(kindOf([&] { reader->deleteStudy(stored); }), Kind::ReadOnly);
    EXPECT_EQ(db.state(), after);
}

TYPED_TEST(TimingStoreTest, AStudyComesBackExactlyAsSavedAndLeavesStrainAlone) {
    TypeParam db;
    auto store = db.open();
    const StudySave saved = store->saveStudy(nullptr, packing());
    ASSERT_EQ(saved.outcome, SaveOutcome::Saved);
    EXPECT_GT(saved.study.id, 0);
    // Only the id is taken from the save, since a new study has none of its own. All else is
    // compared with what was given, the doubles by exact equality.
    TimingStudy expected = packing();
    expected.id = saved.study.id;
    EXPECT_EQ(saved.study, expected) << "every figure and byte as it was given";
    // Read through a second store, so the figures come from the database and not from anything the
    // first one kept.
    EXPECT_EQ(db.open()->loadStudy(saved.study.id), expected)
        << "and so another connection reads it";
    EXPECT_NE(db.tables().find("Strain TimingMark TimingStill TimingStudy"), std::string::npos)
        << db.tables();
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"Strain\""), "3");

    // A stopwatch study: no video, frames of -1, no suggestion; on a sub-task.
    TimingStudy stopwatch;
    stopwatch.subtask = 7;
    stopwatch.observedFrom = {-1, 0};
    stopwatch.observedTo = {-1, 90'000};
    stopwatch.right = {{{-1, 1234.5}, {-1, 2345.25}}};
    const TimingStudy kept = store->saveStudy(nullptr, stopwatch).study;
    stopwatch.id = kept.id;
    EXPECT_EQ(store->loadStudy(kept.id), stopwatch);

    // A summary carries the number of marks for each hand, here 2 left and 1 right, and not the
    // marks themselves. The empty third value is the sub-task, as this study belongs to an
    // analysis.
    EXPECT_EQ(store->studiesOf(Link::Analysis, 2),
              (std::vector<StudySummary>{{expected.id, 2, std::nullopt, expected.video->fileName, 2,
                                          1, "R. Moore", "2026-03-02T09:15:00Z"}}));
    EXPECT_EQ(store->studiesOf(Link::Subtask, 7).at(0).videoName, std::nullopt);
    EXPECT_TRUE(store->studiesOf(Link::Subtask, 2).empty()) << "analysis 2 is no sub-task 2";

    // Many marks, as a long video gives.
    TimingStudy many = packing();
    many.left.clear();
    // Mark 3, for example, runs from frame 30 at about 999.9 ms to frame 35 at about 1166.55 ms.
    // With the right mark kept from packing() the study holds 2001 marks, and the comparison below
    // also needs them back in their order.
    for (int i = 0; i < 2000; ++i)
        many.left.push_back({{i * 10, i * 333.3}, {i * 10 + 5, i * 333.3 + 166.65}});
    const TimingStudy manyKept = store->saveStudy(nullptr, many).study;
    many.id = manyKept.id;
    EXPECT_EQ(store->loadStudy(many.id), many);
}

TYPED_TEST(TimingStoreTest, EditsAreCheckedAgainstTheStudyAsItWasShown) {
    TypeParam db;
    auto mine = db.open();
    auto theirs = db.open();
    // The first argument of saveStudy is the study as the analyst last saw it. A null there means
    // a new study; otherwise the save goes through only while the stored study still equals it.
    const TimingStudy shown = mine->saveStudy(nullptr, packing()).study;

    // Both load it; the other analyst saves first.
    TimingStudy theirEdit = *theirs->loadStudy(shown.id);
    theirEdit.left.pop_back();
    const TimingStudy theirSaved = theirs->saveStudy(&shown, theirEdit).study;

    TimingStudy myEdit = shown;
    myEdit.right.push_back({{200, 6673.0}, {210, 7006.0}});
    // What is stored now has one left mark, while this edit started from the study with two. The
    // study shown no longer matches the stored one, so the save is refused although the edit
    // itself touched only the right hand.
    const StudySave refused = mine->saveStudy(&shown, myEdit);
    EXPECT_EQ(refused.outcome, SaveOutcome::ChangedElsewhere);
    EXPECT_EQ(refused.study, theirSaved) << "what is stored now, to show";
    EXPECT_EQ(mine->loadStudy(shown.id), theirSaved) << "nothing written over";

    // Having seen theirs, the analyst replaces it.
    const StudySave replaced = mine->saveStudy(&refused.study, myEdit);
    EXPECT_EQ(replaced.outcome, SaveOutcome::Saved);
    EXPECT_EQ(replaced.study, myEdit);
    EXPECT_EQ(theirs->loadStudy(shown.id), myEdit);

    // Saved again from what the save returned: no conflict with itself.
    TimingStudy next = replaced.study;
    next.observedTo.ms = 59'000;
    // Works only if the returned study equals the stored one to the last bit. A figure rounded on
    // its way into the database would make the analyst's own next save look like a conflict.
    EXPECT_EQ(mine->saveStudy(&replaced.study, next).outcome, SaveOutcome::Saved);

    // Deleted elsewhere: the save says so and stores nothing.
    EXPECT_EQ(theirs->deleteStudy(next).outcome, DeleteOutcome::Deleted);
    TimingStudy late = next;
    late.analyst = "late";
    const StudySave gone = mine->saveStudy(&next, late);
    EXPECT_EQ(gone.outcome, SaveOutcome::DeletedElsewhere);
    // Nothing is stored to be shown, so the result hands back the study that was offered and the
    // analyst's work is not lost.
    EXPECT_EQ(gone.study, late);
    EXPECT_FALSE(mine->loadStudy(next.id));
    // An edit of a deleted study must not turn into a new one.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"TimingStudy\""), "0");
}

TYPED_TEST(TimingStoreTest, DeletingTakesTheMarksAndIsCheckedAsWell) {
    TypeParam db;
    auto store = db.open();
    const TimingStudy keep = store->saveStudy(nullptr, packing()).study;
    const TimingStudy gone = store->saveStudy(nullptr, packing()).study;
    const TimingStudy changed = store->saveStudy(nullptr, packing()).study;
    TimingStudy edit = changed;
    edit.analyst = "someone else";
    // Changes the third study through another store, so that the copy held in this test is out of
    // date when it is used to delete.
    db.open()->saveStudy(&changed, edit);

    const StudyDelete conflict = store->deleteStudy(changed);
    EXPECT_EQ(conflict.outcome, DeleteOutcome::ChangedElsewhere);
    // The conflict brings the stored version along, for showing before the analyst decides again.
    EXPECT_EQ(conflict.stored, edit);
    EXPECT_EQ(store->loadStudy(changed.id), edit) << "nothing deleted";

    EXPECT_EQ(store->deleteStudy(gone).outcome, DeleteOutcome::Deleted);
    EXPECT_FALSE(store->loadStudy(gone.id));
    EXPECT_EQ(store->loadStudy(keep.id), keep);
    // Three studies had 3 marks each, 9 in all. Taking one study away with its marks leaves 6.
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"TimingMark\""), "6") << "two studies' marks left";
    // A second deletion finds no row, which is told apart from finding a changed one and is not an
    // error.
    EXPECT_EQ(store->deleteStudy(gone).outcome, DeleteOutcome::AlreadyGone);
}

TYPED_TEST(TimingStoreTest, ANewStudyOrEditThatFailsHalfWayLeavesNothing) {
    TypeParam db;
    auto store = db.open();
    const TimingStudy stored = store->saveStudy(nullptr, packing()).study;
    // Set after the first save, as that study has a mark at 3003 ms itself. It must also follow
    // open(), because the file's trigger goes on connections that exist already.
    db.refuseMarksAt(3003);
    // Reads "1/3" here: one study and its three marks. Both numbers are compared, so neither a
    // lone study row nor stray marks can go unseen.
    const std::string before = db.scalar("SELECT count(*) FROM \"TimingStudy\"") + "/" +
                               db.scalar("SELECT count(*) FROM \"TimingMark\"");
    // The second left mark is refused, after the study's row and a mark went in.
    EXPECT_ANY_THROW(store->saveStudy(nullptr, packing()));
    TimingStudy edit = stored;
    edit.analyst = "edited";
    // The second left mark still starts at 3003 ms. The edit is refused because saving it puts the
    // marks in again, unchanged ones too, so by then the old ones must be recoverable.
    edit.left[0].start.ms = 1000;
    EXPECT_ANY_THROW(store->saveStudy(&stored, edit));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"TimingStudy\"") + "/" +
                  db.scalar("SELECT count(*) FROM \"TimingMark\""),
              before);
    EXPECT_EQ(store->loadStudy(stored.id), stored) << "the edit left the study as it was";

    // And the store goes on: a study without the refused mark saves.
    TimingStudy other = packing();
    // Takes out the mark at 3003 ms. The save goes through the same store, so the failed ones must
    // not have left a transaction open on its connection.
    other.left.pop_back();
    EXPECT_EQ(store->saveStudy(nullptr, other).outcome, SaveOutcome::Saved);
}

TYPED_TEST(TimingStoreTest, AStudyOrStillNoAnalysisCouldHoldIsRefusedBeforeAnythingIsMade) {
    TypeParam db;
    // The fixture starts without timing tables, so this also catches a refusal that came only
    // after they were made.
    const std::string before = db.state();
    auto store = db.open();
    TimingStudy both = packing();
    both.subtask = 7;
    TimingStudy neither = packing();
    neither.analysis.reset();
    TimingStudy backwards = packing();
    // The mark would now start at about 2002 ms and end at about 1034 ms.
    std::swap(backwards.right[0].start, backwards.right[0].end);
    TimingStudy period = packing();
    // The observed period would run from frame 1800 back to frame 3.
    std::swap(period.observedFrom, period.observedTo);
    for (const TimingStudy& study : {both, neither, backwards, period})
        EXPECT_EQ(kindOf([&] { store->saveStudy(nullptr, study); }), Kind::InvalidOperation);
    Still empty = grip();
    empty.bytes.clear();
    Still huge = grip();
    // One byte over the limit, the smallest size that has to be refused.
    huge.bytes.assign(kMaxStillBytes + 1, 'x');
    Still unlinked = grip();
    unlinked.info.subtask.reset();
    for (const Still& still : {empty, huge, unlinked})
        EXPECT_EQ(kindOf([&] { store->addStill(still); }), Kind::InvalidOperation);
    EXPECT_EQ(db.state(), before);
}

TYPED_TEST(TimingStoreTest, StillsKeepTheirBytesAndAreListedWithoutThem) {
    TypeParam db;
    auto store = db.open();
    const StillInfo first = store->addStill(grip());
    Still second = grip();
    second.info.format = ImageFormat::Jpeg;
    // Earlier in its video than the first still, 0.3 ms against 4104.1 ms, yet it is expected
    // second in the list: the order is not that of the moments.
    second.info.at = {-1, 0.1 + 0.2};
    const StillInfo kept = store->addStill(second);
    Still ofAnalysis = grip();
    ofAnalysis.info.subtask.reset();
    // The same number as the sub-task of the other stills, so a lookup that ignored the kind of
    // link would list all three together.
    ofAnalysis.info.analysis = 7;
    store->addStill(ofAnalysis);

    StillInfo expected = grip().info;
    expected.id = first.id;
    EXPECT_EQ(first, expected);
    const std::vector<StillInfo> listed = store->stillsOf(Link::Subtask, 7);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], first);
    EXPECT_EQ(listed[1].at.ms, 0.1 + 0.2);
    EXPECT_EQ(listed[1].format, ImageFormat::Jpeg);
    const std::optional<Still> loaded = db.open()->loadStill(first.id);
    ASSERT_TRUE(loaded);
    // Strings compare by their full length, so bytes cut off at the first zero would be found
    // here.
    EXPECT_EQ(loaded->bytes, grip().bytes);

    EXPECT_EQ(store->deleteStill(kept), DeleteOutcome::Deleted);
    EXPECT_EQ(store->deleteStill(kept), DeleteOutcome::AlreadyGone);
    EXPECT_EQ(store->stillsOf(Link::Subtask, 7), std::vector<StillInfo>{first});
    EXPECT_EQ(store->stillsOf(Link::Analysis, 7).size(), 1u);
}

// Copies into a database that holds analyses and jobs already, so that
// every key changes on the way: the links follow the analyses and sub-tasks.
TYPED_TEST(TimingStoreTest, ACopyCarriesStudiesAndStillsWithTheirLinksFollowing) {
    // The source is a file for both kinds of target, so the test covers a copy from file to file
    // and one from file to server.
    FileDatabase source(3);
    jobs::Job job;
    job.title = "Line 3";
    jobs::Task task;
    task.name = "Pack";
    task.hoursPerDay = 6;
    jobs::Subtask fold;
    fold.name = "fold";
    fold.inputs = {0.5, 15, 2, vantrel::model::rsi::Posture::Flexion, 30};
    jobs::Subtask stack = fold;
    stack.name = "stack";
    task.subtasks = {fold, stack};
    job.tasks = {task};
    const jobs::Job sourceJob = jobs::SqliteJobStore::open(source.file())->addJob(job);
    // addJob returns the job with the ids it was given. The second sub-task is used, so a link
    // that fell on the job's first one would show by its name.
    const std::int64_t stackId = sourceJob.tasks[0].subtasks[1].id;
    auto from = source.open();
    TimingStudy ofAnalysis = packing(); // of analysis 2, "row 2"
    from->saveStudy(nullptr, ofAnalysis);
    TimingStudy ofSubtask = packing();
    ofSubtask.analysis.reset();
    ofSubtask.subtask = stackId;
    from->saveStudy(nullptr, ofSubtask);
    Still still = grip();
    still.info.subtask = stackId;
    from->addStill(still);

    TypeParam target(2);
    {
        const auto targetStore = openStore(target.location());
        jobs::Job theirs = job;
        theirs.title = "theirs";
        // The job goes in over the open store's own connection, whose type depends on the target.
        // Its two sub-tasks take the ids that the source's have, so the copied ones must get
        // others.
        if (auto* file = dynamic_cast<sqlite::SqliteStore*>(targetStore.get()))
            jobs::SqliteJobStore(file->connection()).addJob(theirs);
        else
            jobs::PostgresJobStore(
                dynamic_cast<postgres::PostgresStore&>(*targetStore).connection(), false)
                .addJob(theirs);
        // One study there already: the copies get ids of their own.
        TimingStore(timing::timingBackendBeside(*targetStore)).saveStudy(nullptr, packing());
    }
    {
        const auto fromStore = openStoreForReading(source.location());
        const auto toStore = openStore(target.location());
        // The count is of analyses alone; the job, the studies and the still travel with them
        // uncounted.
        EXPECT_EQ(copyAnalyses(*fromStore, *toStore), 3);
    }

    auto to = target.open();
    const auto employerOf = [&](std::int64_t key) {
        return target.scalar("SELECT employer FROM \"Strain\" WHERE uniqueid = " +
                             std::to_string(key));
    };
    const auto subtaskName = [&](std::int64_t id) {
        return target.scalar(
            "SELECT subtask_name FROM \"RevisedStrainSubtask\" WHERE subtask_id = " +
            std::to_string(id));
    };
    // The one that was there before and the two copied.
    EXPECT_EQ(target.scalar("SELECT count(*) FROM \"TimingStudy\""), "3");
    bool sawAnalysis = false, sawSubtask = false;
    // The copies came last and ids rise, so they hold the two highest: 2 and 3 where the first
    // study has 1.
    for (const std::string& id : {target.scalar("SELECT max(study_id) - 1 FROM \"TimingStudy\""),
                                  target.scalar("SELECT max(study_id) FROM \"TimingStudy\"")}) {
        const std::optional<TimingStudy> copy = to->loadStudy(std::stoll(id));
        ASSERT_TRUE(copy);
        // The link a copy has tells which original it came from. Its id and links are then taken
        // over into the expected study, because they are meant to differ, and the links are
        // checked on their own below.
        TimingStudy expected = copy->analysis ? ofAnalysis : ofSubtask;
        expected.id = copy->id;
        expected.analysis = copy->analysis;
        expected.subtask = copy->subtask;
        EXPECT_EQ(*copy, expected);
        if (copy->analysis) {
            sawAnalysis = true;
            EXPECT_EQ(employerOf(*copy->analysis), "row 2");
        } else {
            sawSubtask = true;
            EXPECT_NE(*copy->subtask, stackId) << "the target's jobs hold that id already";
            EXPECT_EQ(subtaskName(*copy->subtask), "stack");
            const std::vector<StillInfo> stills = to->stillsOf(Link::Subtask, *copy->subtask);
            ASSERT_EQ(stills.size(), 1u);
            EXPECT_EQ(to->loadStill(stills[0].id)->bytes, still.bytes);
        }
    }
    // Without this, two copies of the same study would pass the loop.
    EXPECT_TRUE(sawAnalysis && sawSubtask);
    // New ones after the copies take ids of their own.
    EXPECT_EQ(to->saveStudy(nullptr, packing()).outcome, SaveOutcome::Saved);
}

TEST(TimingCopy, ANewFileKeepsEveryIdAndASourceWithoutStudiesMakesNoTables) {
    FileDatabase source(3);
    const TimingStudy study = source.open()->saveStudy(nullptr, packing()).study;
    const StillInfo still = source.open()->addStill(grip());
    StrainFile dir;
    const std::filesystem::path copy = dir.dir() / "copy.mdb";
    copyAnalysesToNewFile(*openStoreForReading(source.location()), copy);
    auto copied = openTimingStore(copy.string(), true);
    // The id is compared as well here, unlike after a copy into a database that holds rows
    // already.
    EXPECT_EQ(copied->loadStudy(study.id), study);
    EXPECT_EQ(copied->stillsOf(Link::Subtask, 7), std::vector<StillInfo>{still});

    // Neither database has timing tables, and copying nothing must not make them in the target.
    FileDatabase plain(2);
    FileDatabase target(1);
    copyAnalyses(*openStoreForReading(plain.location()), *openStore(target.location()));
    EXPECT_EQ(target.tables().find("Timing"), std::string::npos) << target.tables();
}

TEST(TimingExport, EachMarkIsARowOfTheTimingFile) {
    FileDatabase db(3);
    const StrainFile dir;
    const std::filesystem::path csv = dir.dir() / "out.csv";
    {
        const auto database =
            Database::open(db.file(), kDefaultBusyTimeout, Database::Access::ReadOnly);
        EXPECT_FALSE(exportCsvWithJobs(*database, csv)->timingStudies);
        EXPECT_FALSE(std::filesystem::exists(timingCsvFile(csv))) << "no studies, no file";
    }
    auto store = db.open();
    TimingStudy study = packing();
    // A spreadsheet would take text that starts with = for a formula. The expected field has an
    // apostrophe in front, is put in quotes and has its inner quotes doubled:
    // "'=HYPERLINK(""x"").mp4".
    study.video->fileName = "=HYPERLINK(\"x\").mp4";
    study.left = {{{30, 0.1}, {45, 0.1 + 0.2}}};
    const TimingStudy first = store->saveStudy(nullptr, study).study;
    // A study without marks still gets one row, with its id and link and the six columns from hand
    // to video left blank.
    TimingStudy empty;
    empty.subtask = 4;
    const TimingStudy second = store->saveStudy(nullptr, empty).study;
    const std::string before = db.state();

    const auto database =
        Database::open(db.file(), kDefaultBusyTimeout, Database::Access::ReadOnly);
    const auto counts = exportCsvWithJobs(*database, csv);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->timingStudies, 2u);
    EXPECT_EQ(timingCsvFile(csv), dir.dir() / "out-timing.csv");
    const std::string a = std::to_string(first.id), b = std::to_string(second.id);
    // The whole file is compared, so the byte order mark, the \r\n line ends and the order of rows
    // count too: by study, left hand before right. The figures have as many digits as it takes to
    // read the same double back, as in 0.30000000000000004.
    EXPECT_EQ(bytesOf(timingCsvFile(csv)),
              "\xEF\xBB\xBFstudy_id,strain_uniqueid,subtask_id,hand,start_frame,start_ms,"
              "end_frame,end_ms,video\r\n" +
                  a + ",2,,left,30,0.1,45,0.30000000000000004,\"'=HYPERLINK(\"\"x\"\").mp4\"\r\n" +
                  a +
                  ",2,,right,31,1034.3666666666666,60,2002.0000000000002,\"'=HYPERLINK(\"\"x\"\")"
                  ".mp4\"\r\n" +
                  b + ",,4,,,,,,\r\n");
    EXPECT_EQ(db.state(), before) << "exporting wrote to the database";
}

#ifndef _WIN32
// Saves and edits studies without end: each study's analyst names how many
// marks it holds, so a study half-written would show as a difference.
[[noreturn]] void saveForever(const std::filesystem::path& file) {
    try {
        auto store = openTimingStore(file.string(), false);
        std::optional<TimingStudy> last;
        for (int n = 0;; ++n) {
            TimingStudy study = packing();
            study.left.clear();
            study.right.clear();
            // Runs from 1 to 40 and starts again, so an edit has a different number of marks from
            // the study it replaces. With n = 1, two marks take the place of the one saved at n =
            // 0, and a mix of old and new would not match the analyst's number.
            const int marks = 1 + n % 40;
            for (int i = 0; i < marks; ++i)
                study.left.push_back({{i, i * 33.3}, {i + 1, i * 33.3 + 20}});
            study.analyst = std::to_string(marks);
            // Even turns add a study and odd ones edit the study just added, so a kill can land in
            // either kind of save.
            if (n % 2 == 0 || !last) {
                last = store->saveStudy(nullptr, study).study;
            } else {
                study.id = last->id;
                last = store->saveStudy(&*last, study).study;
            }
        }
    } catch (...) {
        // An exception must not get back into the test library, or the child would go on as a
        // second test run. _exit also skips destructors and exit handlers, leaving the parent's
        // files alone.
        _exit(3);
    }
}

#endif

TEST(TimingCrashSafety, AKilledSaveLeavesNoStudyHalfStored) {
#ifdef _WIN32
    GTEST_SKIP() << "needs fork() and SIGKILL to kill a save at a chosen moment; Windows has "
                    "neither";
#else
    FileDatabase db(1);
    db.open()->saveStudy(nullptr, packing()); // the tables are there from the start
    // packing() has three marks but an analyst that casts to 0, so the check on every study below
    // would count it as half-written.
    db.execute("UPDATE TimingStudy SET analyst = '3'");
    int studies = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
            saveForever(db.file());
        // Waits 40, 63, 86, 109, 132 and 155 ms over the six rounds, so the kills fall at
        // different points of the writing.
        std::this_thread::sleep_for(std::chrono::milliseconds(40 + 23 * round));
        kill(child, SIGKILL);
        int status = 0;
        // The child must be gone before the file is looked at; its status also tells a kill from
        // an end of its own, such as the exit code 3 of a failed save.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself, exit " << WEXITSTATUS(status);
        // The first access after the kill, where SQLite undoes whatever an unfinished transaction
        // left behind.
        ASSERT_NO_THROW(db.open()->loadStudy(1));
        EXPECT_EQ(db.scalar("PRAGMA integrity_check"), "ok");
        // Lists each study whose analyst, read as a number, differs from its count of marks. A
        // study marked 12 with 11 rows in TimingMark would be one.
        EXPECT_EQ(db.scalar("SELECT count(*) FROM TimingStudy s WHERE CAST(s.analyst AS INTEGER) "
                            "<> (SELECT count(*) FROM TimingMark m WHERE m.study_id = s.study_id)"),
                  "0")
            << "no study is half-written";
        studies = std::stoi(db.scalar("SELECT count(*) FROM TimingStudy"));
    }
    // One study was there before the first round, so only a count above 1 shows that the child got
    // to save.
    EXPECT_GT(studies, 1) << "the writer was killed before it saved anything";
#endif
}

// A login that may only read (as the team database's store finds it) reads
// studies, and is refused a write at once, with nothing sent.
TEST(ServerTimingStore, ALoginThatMayOnlyReadReadsAndIsRefusedWrites) {
    ServerDatabase db;
    const TimingStudy stored = db.open()->saveStudy(nullptr, packing()).study;
    TestRole reader(db.schema(), "SELECT");
    // Opened for reading and writing on purpose: that the store is read-only has to come from what
    // the login may do, not from how it was opened.
    const auto database =
        Database::open(reader.uri(), kDefaultBusyTimeout, Database::Access::ReadWrite);
    TimingStore store(timingBackendBeside(database->store()));
    EXPECT_TRUE(store.readOnly());
    EXPECT_EQ(store.loadStudy(stored.id), stored);
    EXPECT_EQ(kindOf([&] { store.saveStudy(&stored, packing()); }), Kind::ReadOnly);
    EXPECT_EQ(kindOf([&] { store.addStill(grip()); }), Kind::ReadOnly);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM \"TimingStill\""), "0");
}

// A login that may write rows but not make tables is told what makes them.
TEST(ServerTimingStore, ALoginThatMayNotMakeTablesIsToldWhatMakesThem) {
    ServerDatabase db;
    TestRole analyst(db.schema(), "SELECT, INSERT, UPDATE, DELETE");
    // The fixture has dropped the timing tables, so the first save has to make them, and that is
    // what this login can't do although it may write rows.
    db.schema().admin().execute("REVOKE CREATE ON SCHEMA " + db.schema().name() + " FROM analyst");
    auto store = openTimingStore(analyst.uri(), false);
    // Caught by hand because the message is checked along with the kind: it has to name the option
    // that makes the tables.
    try {
        store->saveStudy(nullptr, packing());
        FAIL() << "saved";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), Kind::ReadOnly);
        EXPECT_NE(std::string(error.what()).find("--create-team-database"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(db.tables().find("Timing"), std::string::npos);
}

TEST(Sha256, KnownDigestsAndAFileReadInBlocks) {
    struct Case {
        std::string bytes;
        const char* digest;
    };
    // The 56-byte text leaves no room in its block for the padding and length, so a second one is
    // needed. The million bytes fill exactly 15,625 blocks of 64.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1'000'000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        Sha256 whole;
        whole.add(c.bytes);
        EXPECT_EQ(whole.hex(), c.digest) << c.bytes.size() << " bytes";
        // Fed in uneven pieces, across the 64-byte blocks.
        Sha256 pieces;
        // Nine pieces of 7 make 63 bytes, so the tenth gives one byte to the first block and six
        // to the next. For the empty text the loop doesn't run, and the digest is taken with
        // nothing added.
        for (std::size_t i = 0; i < c.bytes.size(); i += 7)
            pieces.add(std::string_view(c.bytes).substr(i, 7));
        EXPECT_EQ(pieces.hex(), c.digest);
    }
    const StrainFile dir;
    const std::filesystem::path file = dir.dir() / "video.mp4";
    {
        // Larger than one read block, not a multiple of it.
        std::ofstream out(file, std::ios::binary);
        const std::string a(1'000'000, 'a');
        for (int i = 0; i < 3; ++i)
            out << a;
    }
    Sha256 expected;
    for (int i = 0; i < 3; ++i)
        expected.add(std::string(1'000'000, 'a'));
    std::error_code error;
    std::vector<std::uint64_t> told;
    // The callback hears how many bytes are done and how many there are, and goes on by returning
    // true.
    EXPECT_EQ(sha256OfFile(file, error,
                           [&](std::uint64_t done, std::uint64_t total) {
                               told.push_back(done);
                               EXPECT_EQ(total, 3'000'000u);
                               return true;
                           }),
              expected.hex());
    EXPECT_FALSE(error);
    EXPECT_EQ(told.back(), 3'000'000u);
    EXPECT_GE(told.size(), 3u);
    // Returning false stops the reading. The result is then empty with no error set, which is how
    // a caller tells a stop from a failure.
    EXPECT_FALSE(sha256OfFile(file, error, [](std::uint64_t, std::uint64_t) { return false; }));
    EXPECT_FALSE(error) << "stopped, not failed";
    EXPECT_FALSE(sha256OfFile(dir.dir() / "missing.mp4", error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    // A directory can't be hashed. Just some error is expected, without saying which, as that
    // depends on the platform.
    EXPECT_FALSE(sha256OfFile(dir.dir(), error));
    EXPECT_TRUE(error);
}

} // namespace

// The cursor's behaviour, as one table of cases run over both stores: a
// Strain.mdb file and a team database on the test PostgreSQL server. A raw
// connection of the test's own plays the other analyst; a second Database
// on the same table plays the other window.
#include "PgTestServer.h"
#include "StrainFixture.h"

#include "data/CsvExport.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/postgres/PostgresStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::data {
namespace {

using model::Column;
using Kind = DatabaseError::Kind;

// Table Strain holding rows whose employer is "row 1", "row 2", ... with
// keys 1, 2, ..., and SQL that both kinds of database understand.
class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string location() const = 0;
    // Runs SQL as another analyst would, behind the cursor's back.
    virtual void execute(const std::string& sql) = 0;
    virtual std::optional<std::string> scalar(const std::string& sql) = 0;

    // Hands the caller a Database of its own on the same location, so a second call gives a second
    // window.
    std::unique_ptr<Database> open() const { return Database::open(location()); }
    // Fills the table in one statement: with rows = 3 the recursion yields 1, 2, 3 and stops
    // because 3 < 3 is false. The guard matters because the first SELECT yields 1 regardless, so
    // zero rows would still insert "row 1". ORDER BY makes the keys follow the numbers, which
    // holds only in a table whose key counter has not been used yet.
    void fill(int rows) {
        if (rows > 0)
            execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(rows) +
                    ") INSERT INTO \"Strain\" (employer) SELECT 'row ' || i FROM n ORDER BY i");
    }
    // Reads one stored value past the cursor, and gives nullopt where the column is NULL. The
    // column name goes into the SQL unquoted, so pass a plain lower-case name that both databases
    // read alike.
    std::optional<std::string> valueOf(const std::string& column, std::int64_t key) {
        return scalar("SELECT " + column +
                      " FROM \"Strain\" WHERE uniqueid = " + std::to_string(key));
    }
};

class FileBackend : public Backend {
public:
    std::string location() const override { return file_.file().string(); }
    void execute(const std::string& sql) override { raw_.execute(sql); }
    std::optional<std::string> scalar(const std::string& sql) override { return raw_.scalar(sql); }

private:
    testing::StrainFile file_;
    // Must stay below file_: members are built in the order declared, and this one needs the
    // file's path. Destruction runs the other way, so the connection goes before the file object
    // does.
    testing::RawConnection raw_{file_.file()};
};

class ServerBackend : public Backend {
public:
    // The body runs after the members are built, so raw_ is already made when the tables are
    // created in the schema.
    ServerBackend() { postgres::createTeamDatabase(schema_.uri()); }
    // Sessions are named after the schema, so that a test can find its own.
    std::string location() const override {
        // The '&' relies on uri() already carrying a '?' with a first parameter. The
        // lost-connection test looks up this name in pg_stat_activity to end the window's session.
        return schema_.uri() + "&application_name=" + schema_.name();
    }
    void execute(const std::string& sql) override { raw_.execute(sql); }
    std::optional<std::string> scalar(const std::string& sql) override { return raw_.scalar(sql); }
    testing::TestSchema& schema() { return schema_; }

private:
    testing::TestSchema schema_;
    testing::RawServer raw_ = schema_.raw();
};

// Holds a factory rather than a Backend, because the parameter outlives the single test while a
// store must be made anew for each one.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<Backend>()> make;
};

const StoreKind kStoreKinds[] = {
    {"File", [] { return std::make_unique<FileBackend>(); }},
    {"Server", [] { return std::make_unique<ServerBackend>(); }},
};

// Runs the action and gives the kind of DatabaseError it threw. If nothing is thrown the test is
// marked as failed, and Storage is returned only because the function needs a value; FAIL() cannot
// be used here since it returns void. Exceptions of other types pass through to GoogleTest.
Kind kindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "expected a DatabaseError";
    return Kind::Storage;
}

// GoogleTest builds a new fixture for each test and parameter, so every test starts with a store
// that no other test has touched and can count on keys from 1.
class CursorOverStores : public ::testing::TestWithParam<StoreKind> {
protected:
    CursorOverStores() : backend_(GetParam().make()) {}

    Backend& other() { return *backend_; }
    // A window's connection, opened after the rows are in.
    std::unique_ptr<Database> open(int rows) {
        backend_->fill(rows);
        return backend_->open();
    }

private:
    std::unique_ptr<Backend> backend_;
};

TEST_P(CursorOverStores, MovesAndPositionsSkipRowsDeletedElsewhere) {
    const auto database = open(5);
    Cursor cursor(*database);
    EXPECT_EQ(cursor.field("employer"), "row 1");
    EXPECT_FALSE(cursor.bof());
    cursor.movePrevious();
    EXPECT_TRUE(cursor.bof());
    // Stepping back from the first row only reaches bof; a further step back from there is an
    // error, not a silent no-op.
    EXPECT_EQ(kindOf([&] { cursor.movePrevious(); }), Kind::NoCurrentRecord);
    cursor.moveLast();
    EXPECT_EQ(cursor.field("employer"), "row 5");
    EXPECT_EQ(cursor.recordCount(), 5);
    cursor.moveNext();
    EXPECT_TRUE(cursor.eof());

    // The cursor stands past the last row here, so its moves back have to find out on the way that
    // keys it already holds are gone.
    other().execute("DELETE FROM \"Strain\" WHERE uniqueid IN (2, 4)");
    cursor.movePrevious(); // row 5
    cursor.movePrevious();
    EXPECT_EQ(cursor.field("employer"), "row 3") << "row 4 is skipped";
    cursor.movePrevious();
    EXPECT_EQ(cursor.field("employer"), "row 1") << "row 2 is skipped";
    // The two rows found missing no longer count: 5 - 2 = 3.
    EXPECT_EQ(cursor.recordCount(), 3);
    // Positions start at 0 and count only the rows left, 1, 3 and 5, so position 2 is the row with
    // key 5 and position 3 is already out of range.
    cursor.setAbsolutePosition(2);
    EXPECT_EQ(cursor.field("uniqueid"), "5");
    EXPECT_EQ(kindOf([&] { cursor.setAbsolutePosition(3); }), Kind::InvalidOperation);

    other().execute("DELETE FROM \"Strain\"");
    // In an emptied table moveFirst does not throw. It sets both ends at once, and only reading a
    // field reports that there is no row.
    cursor.moveFirst();
    EXPECT_TRUE(cursor.bof());
    EXPECT_TRUE(cursor.eof());
    EXPECT_EQ(kindOf([&] { (void)cursor.field(Column::Employer); }), Kind::NoCurrentRecord);
}

// More rows than the cursor reads at once: keys come in steps, as moves need them.
TEST_P(CursorOverStores, KeysAreReadInStepsAsMovesNeedThem) {
    const auto database = open(5000);
    Cursor cursor(*database);
    // Both checks come before the first move, since a move may read more keys and hide how few
    // were read on opening.
    EXPECT_FALSE(cursor.keysComplete());
    EXPECT_LT(cursor.knownRowCount(), 5000);
    // Position 3000 lies beyond the keys known so far, so the jump has to read up to it. Counting
    // from 0, it is "row 3001".
    cursor.setAbsolutePosition(3000);
    EXPECT_EQ(cursor.field("employer"), "row 3001");
    cursor.moveLast();
    EXPECT_TRUE(cursor.keysComplete());
    EXPECT_EQ(cursor.recordCount(), 5000);
    EXPECT_EQ(cursor.field("employer"), "row 5000");
    // Rows added elsewhere after the cursor opened stay out of it.
    other().execute("INSERT INTO \"Strain\" (employer) VALUES ('later')");
    // The key list was completed by moveLast, so the row inserted since then is not reached and
    // the move ends at eof.
    cursor.moveNext();
    EXPECT_TRUE(cursor.eof());
}

TEST_P(CursorOverStores, SavingWritesOnlyChangedColumnsAndMergesOthersChangesOnceAccepted) {
    const auto database = open(3);
    Cursor cursor(*database);
    cursor.setField(Column::Job, "Packer");
    cursor.setField(Column::Employer, "row 1"); // the same value: not a change
    cursor.setField(Column::Task, "");          // NULL to empty text is a change
    // Hits the column that was set to its own value above, so the cursor has no edit there while
    // the stored row still differs from the one it read.
    other().execute("UPDATE \"Strain\" SET employer = 'changed elsewhere' WHERE uniqueid = 1");
    // The row is no longer the one read: the other's change is named first.
    EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::Conflict);
    ASSERT_EQ(cursor.conflicts().size(), 1u);
    EXPECT_EQ(cursor.conflicts()[0].column, Column::Employer);
    // False because the column changed only on the other side. It still has to be settled before
    // the save goes through, so that the analyst sees it.
    EXPECT_FALSE(cursor.conflicts()[0].edited);
    EXPECT_EQ(other().valueOf("job", 1), std::nullopt) << "nothing written yet";
    // Accepts the other's employer; with the only conflict settled, the second save writes job and
    // task and leaves employer alone.
    cursor.resolveConflict(Column::Employer, Cursor::Resolution::TakeStored);
    cursor.saveEdits();
    EXPECT_FALSE(cursor.hasUnsavedEdits());
    EXPECT_EQ(other().valueOf("job", 1), "Packer");
    EXPECT_EQ(other().valueOf("task", 1), "");
    EXPECT_EQ(other().valueOf("employer", 1), "changed elsewhere");

    // The next save compares with what it wrote itself.
    cursor.setField(Column::Job, std::nullopt);
    cursor.saveEdits();
    EXPECT_EQ(other().valueOf("job", 1), std::nullopt);
}

struct ConflictCase {
    const char* name;
    // An SQL expression, not plain text: a string brings its own quotes, and NULL stands without
    // them.
    const char* otherSets; // the job column, before this cursor saves
    bool conflict;
};

// Everything a conflict is, and what it is not.
TEST_P(CursorOverStores, AColumnChangedElsewhereMeetsTheOptimisticCheck) {
    const ConflictCase cases[] = {
        {"AnotherValue", "'another job'", true},
        {"OnlyLetterCase", "'THEIR JOB'", true},
        {"ToNull", "NULL", true},
        {"TheSameValueAsMine", "'mine'", false},
    };
    // One row for each case, so that the cases do not disturb one another: the case at index 0
    // works on key 1, the last on key 4.
    const auto database = open(static_cast<int>(std::size(cases)));
    Cursor cursor(*database);
    for (const ConflictCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = *cursor.field(Column::UniqueId);
        other().execute("UPDATE \"Strain\" SET job = 'Their job' WHERE uniqueid = " + key);
        cursor.moveFirst();
        // Keys run from 1 without gaps and positions from 0, so key 3 is at position 2. The row
        // must be read again here so that 'Their job' becomes the value the save compares with.
        cursor.setAbsolutePosition(std::stoll(key) - 1); // read the row as it is now
        cursor.setField(Column::Job, "mine");
        cursor.setField(Column::Task, "my task");
        other().execute("UPDATE \"Strain\" SET job = " + std::string(c.otherSets) +
                        " WHERE uniqueid = " + key);
        // Both sides arrived at the same job, so writing it loses nothing; the save goes through
        // and carries the task along.
        if (!c.conflict) {
            EXPECT_NO_THROW(cursor.saveEdits());
            EXPECT_EQ(other().valueOf("task", std::stoll(key)), "my task");
        } else {
            EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::Conflict);
            ASSERT_EQ(cursor.conflicts().size(), 1u);
            EXPECT_EQ(cursor.conflicts()[0].column, Column::Job);
            EXPECT_EQ(other().valueOf("task", std::stoll(key)), std::nullopt)
                << "nothing at all is written";
            EXPECT_TRUE(cursor.hasUnsavedEdits()) << "the edits stay for the analyst to settle";
            // KeepMine settles the conflict in favour of the edit, so the next save overwrites the
            // other's job, and the task held back before is written with it.
            cursor.resolveConflict(Column::Job, Cursor::Resolution::KeepMine);
            cursor.saveEdits();
            EXPECT_EQ(other().valueOf("job", std::stoll(key)), "mine");
            EXPECT_EQ(other().valueOf("task", std::stoll(key)), "my task");
        }
        // Stays put on the last row: at position 3, 3 + 1 < 4 is false. The next round reads the
        // key from the current row, so the step must land on one.
        if (cursor.absolutePosition() + 1 < static_cast<std::int64_t>(std::size(cases)))
            cursor.moveNext();
    }
}

TEST_P(CursorOverStores, TakingTheStoredValueDropsTheEditOfThatColumnOnly) {
    const auto database = open(1);
    Cursor cursor(*database);
    cursor.setField(Column::Job, "mine");
    cursor.setField(Column::Task, "my task");
    other().execute("UPDATE \"Strain\" SET job = 'theirs' WHERE uniqueid = 1");
    EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::Conflict);
    EXPECT_EQ(cursor.conflicts()[0].stored, "theirs");
    cursor.resolveConflict(Column::Job, Cursor::Resolution::TakeStored);
    // The stored value shows as soon as the conflict is settled, before the second save, while the
    // edit of task is still waiting.
    EXPECT_EQ(cursor.field("job"), "theirs");
    cursor.saveEdits();
    EXPECT_EQ(other().valueOf("job", 1), "theirs");
    EXPECT_EQ(other().valueOf("task", 1), "my task");
}

TEST_P(CursorOverStores, SavingARowDeletedElsewhereFailsAndLeavesItsPlace) {
    const auto database = open(3);
    Cursor cursor(*database);
    cursor.moveNext();
    cursor.setField(Column::Job, "lost");
    other().execute("DELETE FROM \"Strain\" WHERE uniqueid = 2");
    EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::RecordDeleted);
    // The failed save leaves the cursor in the gap where row 2 was. From there moveNext gives row
    // 3 instead of jumping over it.
    EXPECT_FALSE(cursor.hasCurrentRow());
    cursor.moveNext();
    EXPECT_EQ(cursor.field("employer"), "row 3");
    // Counts over the whole table, so the edit would be noticed even if it had been written as a
    // new row.
    EXPECT_EQ(other().scalar("SELECT count(*) FROM \"Strain\" WHERE job = 'lost'"), "0");
}

TEST_P(CursorOverStores, NewRowsGoToTheEndAndDeletedOnesLeave) {
    const auto database = open(3);
    Cursor cursor(*database);
    cursor.moveNext();
    // Takes key 4 without the cursor knowing, so the key of the row added below is 5 and cannot be
    // guessed from the cursor's own rows.
    other().execute("INSERT INTO \"Strain\" (employer) VALUES ('elsewhere')"); // key 4
    cursor.addNew();
    EXPECT_EQ(cursor.field("uniqueid"), std::nullopt);
    cursor.setField(Column::Employer, "Acme");
    cursor.update();
    EXPECT_EQ(cursor.field("employer"), "row 2") << "back where it stood before AddNew";
    cursor.moveLast();
    EXPECT_EQ(cursor.field("employer"), "Acme");
    EXPECT_EQ(cursor.field("uniqueid"), "5") << "the store gave the key";
    // The cursor holds keys 1, 2, 3 and 5, so the new row is at position 3.
    EXPECT_EQ(cursor.absolutePosition(), 3) << "the other's row 4 is not in the cursor";

    cursor.setAbsolutePosition(1);
    cursor.deleteCurrent();
    EXPECT_FALSE(cursor.hasCurrentRow());
    EXPECT_EQ(other().scalar("SELECT count(*) FROM \"Strain\" WHERE uniqueid = 2"), "0");
    cursor.moveNext();
    EXPECT_EQ(cursor.field("employer"), "row 3");
    // Rows 1, 3 and 5 remain: the three read at first, plus the added one, less the deleted one.
    EXPECT_EQ(cursor.recordCount(), 3);
}

TEST_P(CursorOverStores, BookmarksLeadBackUnlessTheRowIsGone) {
    const auto database = open(4);
    Cursor cursor(*database);
    cursor.setAbsolutePosition(2);
    const Bookmark third = cursor.bookmark();
    cursor.moveFirst();
    const Bookmark first = cursor.bookmark();
    cursor.setBookmark(third);
    EXPECT_EQ(cursor.field("employer"), "row 3");
    other().execute("DELETE FROM \"Strain\" WHERE uniqueid = 1");
    // The bookmark of a deleted row is refused before the cursor moves, as the next check shows.
    EXPECT_EQ(kindOf([&] { cursor.setBookmark(first); }), Kind::RecordDeleted);
    EXPECT_EQ(cursor.field("employer"), "row 3") << "the cursor stays where it was";
}

TEST_P(CursorOverStores, FindGoesFromRowToRowAndKeepsThePlaceWithoutAMatch) {
    const auto database = open(6);
    other().execute("UPDATE \"Strain\" SET job = 'Press OPERATOR' WHERE uniqueid IN (2, 5)");
    other().execute("UPDATE \"Strain\" SET task = 'Operate the müller' WHERE uniqueid = 6");
    Cursor cursor(*database);
    // Looks for part of a word without regard to case and across columns: "operat" fits the job in
    // rows 2 and 5 and the task in row 6.
    cursor.findFirst("operat");
    EXPECT_EQ(cursor.field("uniqueid"), "2");
    cursor.findNext("operat");
    EXPECT_EQ(cursor.field("uniqueid"), "5");
    cursor.findNext("MÜLLER");
    EXPECT_EQ(cursor.field("uniqueid"), "6");
    // Searching starts after the current row and does not wrap, so from row 6 the matches in rows
    // 2 and 5 are not found again.
    cursor.findNext("operat");
    EXPECT_TRUE(cursor.noMatch());
    EXPECT_EQ(cursor.field("uniqueid"), "6") << "no match: the cursor stays";
    // findFirst starts from the top wherever the cursor stands, which is why it can go back from
    // row 6 to row 4.
    cursor.findFirst("r_w 4");
    EXPECT_EQ(cursor.field("uniqueid"), "4") << "'_' stands for one letter";

    other().execute("DELETE FROM \"Strain\" WHERE uniqueid = 5");
    cursor.findNext("press");
    EXPECT_TRUE(cursor.noMatch()) << "row 5 is gone";
}

// A findNext without a match spares the following findFirst the rows it
// searched, unless someone changed the table meanwhile.
TEST_P(CursorOverStores, AChangeElsewhereAfterAMissIsFound) {
    const auto database = open(5);
    Cursor cursor(*database);
    // Puts the cursor on row 3, so the miss covers rows 4 and 5. The change below then lands in a
    // row already searched, which a remembered miss would pass over.
    cursor.setAbsolutePosition(2);
    cursor.findNext("target");
    EXPECT_TRUE(cursor.noMatch());
    other().execute("UPDATE \"Strain\" SET employer = 'the target' WHERE uniqueid = 4");
    cursor.findFirst("target");
    ASSERT_FALSE(cursor.noMatch());
    EXPECT_EQ(cursor.field("uniqueid"), "4");
}

TEST_P(CursorOverStores, ALongFindLetsTheWindowWorkBetweenSteps) {
    const auto database = open(20000);
    other().execute("UPDATE \"Strain\" SET task = 'needle' WHERE uniqueid = 19990");
    Cursor cursor(*database);
    int calls = 0;
    cursor.findFirst("NEEDLE", [&] {
        ++calls;
        // The callback uses the very cursor that is searching, so the find must cope with the key
        // list growing between its steps.
        cursor.readKeys(100); // allowed meanwhile
    });
    EXPECT_GT(calls, 0);
    EXPECT_EQ(cursor.field("uniqueid"), "19990");
    EXPECT_EQ(cursor.absolutePosition(), 19989);
}

TEST_P(CursorOverStores, TwoWindowsSeeEachOthersSavedRows) {
    const auto mainDatabase = open(3);
    const auto browserDatabase = other().open();
    Cursor main(*mainDatabase);
    Cursor browser(*browserDatabase);
    browser.setField(Column::Job, "from the browser");
    browser.saveEdits();
    // Stepping away and back makes this window read row 1 again, which is how it gets the other's
    // save.
    main.moveNext();
    main.movePrevious();
    EXPECT_EQ(main.field("job"), "from the browser");

    // A cursor that starts from another's keys reads them again when others
    // have changed the table since.
    Cursor shared(*browserDatabase, main);
    shared.moveLast();
    EXPECT_EQ(shared.recordCount(), 3);
    // The list in main ends at key 3 and is out of date from here on. If it were taken over
    // unchecked, moveLast below would stop at "row 3".
    other().execute("INSERT INTO \"Strain\" (employer) VALUES ('added elsewhere')");
    Cursor afterInsert(*browserDatabase, main);
    afterInsert.moveLast();
    EXPECT_EQ(afterInsert.field("employer"), "added elsewhere");
}

// The export reads the table in batches, in key order, as the cursor shows it.
TEST_P(CursorOverStores, ExportWritesEveryRowInKeyOrder) {
    const auto database = open(5000);
    other().execute("DELETE FROM \"Strain\" WHERE uniqueid = 4097");
    other().execute("UPDATE \"Strain\" SET job = 'a, \"quoted\" job' WHERE uniqueid = 2");
    const testing::TempDir folder;
    const auto file = folder.path() / "all.csv";
    std::vector<std::uint64_t> told;
    ASSERT_EQ(exportCsv(*database, file,
                        [&](std::uint64_t written, std::uint64_t) {
                            told.push_back(written);
                            return true;
                        }),
              4999u);
    // The last progress report must equal the number of rows written.
    EXPECT_EQ(told.back(), 4999u);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // One header line plus 4999 rows. With the header at index 0, row n is at index n until the
    // gap.
    ASSERT_EQ(lines.size(), 5000u);
    EXPECT_TRUE(lines[2].starts_with("2,row 2,\"a, \"\"quoted\"\" job\","));
    EXPECT_TRUE(lines[4096].starts_with("4096,row 4096,"));
    EXPECT_TRUE(lines[4097].starts_with("4098,row 4098,"));
    EXPECT_TRUE(lines[4999].starts_with("5000,row 5000,"));
}

// The name of the store goes into the test's name, so a failure shows whether the file or the
// server was at fault.
INSTANTIATE_TEST_SUITE_P(Stores, CursorOverStores, ::testing::ValuesIn(kStoreKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// What only a server does: it can go away while a window has it open.
TEST(CursorOnServer, EditsSurviveALostConnectionAndAreStoredOnce) {
    ServerBackend server;
    server.fill(3);
    const auto database = server.open();
    EXPECT_TRUE(database->onServer());
    EXPECT_TRUE(database->file().empty());
    EXPECT_EQ(database->name().find("vantrel_tests on "), 0u) << database->name();
    Cursor cursor(*database);
    cursor.setField(Column::Job, "typed before the outage");
    // The window's session, by the name its URI gives it.
    server.execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                   "application_name = '" +
                   server.schema().name() + "'");
    // Nothing of the save had reached the lost session: it goes to a new one at once.
    EXPECT_TRUE(cursor.hasUnsavedEdits());
    cursor.saveEdits();
    EXPECT_FALSE(cursor.hasUnsavedEdits());
    EXPECT_EQ(server.valueOf("job", 1), "typed before the outage");
    // Counts over the whole table: a save repeated on the new session as an extra row would give
    // 2.
    EXPECT_EQ(server.scalar("SELECT count(*) FROM \"Strain\" WHERE job = 'typed before the "
                            "outage'"),
              "1");
}

} // namespace
} // namespace vantrel::data

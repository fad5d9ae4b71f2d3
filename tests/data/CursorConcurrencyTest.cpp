// Two writers on one row (another window, program or analyst): a changed
// column is written only while the row still holds what this cursor read,
// every column compared exactly, so no one's change is overwritten unseen and
// no edit lands in another row that took the key; changes to different
// columns merge once the caller accepts the other's; and a column nobody
// edits keeps its stored bytes and type.

#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vantrel::data {
namespace {

using model::Column;
using testing::RawConnection;
using testing::TempDir;
using Kind = DatabaseError::Kind;

Kind kindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "expected a DatabaseError";
    return Kind::Storage;
}

// table Strain with columns of several types, as another program may have
// made it: a number column, a real one, one without a type, a NOCASE text.
std::filesystem::path typedStrainFile(const TempDir& dir) {
    const auto file = dir.path() / "Strain.mdb";
    std::string columns;
    for (std::size_t i = 1; i < model::columnNames().size(); ++i) {
        const std::string name(model::columnNames()[i]);
        std::string type = "TEXT";
        if (name == "employer")
            type = "TEXT COLLATE NOCASE";
        else if (name == "ObsMin")
            type = "INTEGER";
        else if (name == "hoursPerDay")
            type = "REAL";
        else if (name == "Efforts")
            type = "";
        columns += ", \"" + name + "\" " + type;
    }
    RawConnection(file, RawConnection::Open::CreateIfMissing)
        .execute("CREATE TABLE Strain (uniqueid INTEGER PRIMARY KEY AUTOINCREMENT" + columns + ")");
    return file;
}

struct TwoWriters : ::testing::Test {
    TempDir dir;
    std::filesystem::path file = typedStrainFile(dir);
    RawConnection other{file};
    std::int64_t key = [this] {
        other.execute("INSERT INTO Strain (employer, job, task, ObsMin, hoursPerDay, Efforts) "
                      "VALUES ('acme', 'Fitter', x'0102ff', 5, 0.1 + 0.2, x'3132')");
        return sqlite3_last_insert_rowid(other.handle());
    }();
    std::unique_ptr<Database> database = Database::open(file);
    Cursor cursor{*database};

    // type and bytes of a column, as SQLite itself describes them
    std::string stored(const std::string& column) {
        return *other.scalar("SELECT typeof(\"" + column + "\") || ':' || hex(\"" + column +
                                 "\") FROM Strain WHERE uniqueid = ?1",
                             key);
    }
};

struct OtherChange {
    const char* name;
    Column column;
    const char* otherSets;                 // SQL expression another program writes
    std::optional<std::string> storedText; // what the cursor then reads for it
};

class AColumnChangedElsewhere : public TwoWriters,
                                public ::testing::WithParamInterface<OtherChange> {};

// However small the other's change (letter case, one byte of a BLOB, the
// last bit of a real that still prints the same), an edit of the same column
// is refused with the conflict, and nothing at all is written.
TEST_P(AColumnChangedElsewhere, IsAConflictAndNothingIsWritten) {
    const OtherChange& c = GetParam();
    const std::string name(model::columnName(c.column));
    other.execute("UPDATE Strain SET \"" + name + "\" = " + c.otherSets);
    const std::string theirs = stored(name);
    const std::string jobBefore = stored("job");

    cursor.setField(c.column, "mine");
    cursor.setField(Column::Job, "Welder");
    try {
        cursor.saveEdits();
        FAIL() << "the other's change would have been overwritten";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), Kind::Conflict) << error.what();
    }
    ASSERT_EQ(cursor.conflicts().size(), 1u);
    EXPECT_EQ(cursor.conflicts()[0].column, c.column);
    EXPECT_EQ(cursor.conflicts()[0].stored, c.storedText);
    EXPECT_EQ(stored(name), theirs);
    EXPECT_EQ(stored("job"), jobBefore) << "one transaction: the other column waits too";
    EXPECT_TRUE(cursor.hasUnsavedEdits()) << "the edits stay for the analyst's decision";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AColumnChangedElsewhere,
    ::testing::Values(OtherChange{"LetterCaseInANocaseColumn", Column::Employer, "'ACME'", "ACME"},
                      OtherChange{"OneByteOfABlob", Column::Task, "x'0102fe'", "\x01\x02\xfe"},
                      OtherChange{"AnInteger", Column::ObsMin, "6", "6"},
                      OtherChange{"TheLastBitOfAReal", Column::HoursPerDay, "0.3", "0.3"},
                      OtherChange{"ABlobToTheSameText", Column::Efforts, "'12'", "12"},
                      OtherChange{"AValueToNull", Column::Job, "NULL", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TwoWriters, WithoutAnotherChangeOnlyTheEditedColumnIsWrittenAndTheRestKeepTheirBytes) {
    const std::vector<std::string> untouched = {"task",    "ObsMin", "hoursPerDay",
                                                "Efforts", "date",   "analyst"};
    std::vector<std::string> before;
    for (const auto& name : untouched)
        before.push_back(stored(name));
    cursor.setField(Column::Employer, "Acme Ltd");
    cursor.saveEdits();
    EXPECT_EQ(stored("employer"), "text:41636D65204C7464");
    for (std::size_t i = 0; i < untouched.size(); ++i)
        EXPECT_EQ(stored(untouched[i]), before[i]) << untouched[i];
}

TEST_F(TwoWriters, EditsOfExactlyStoredOddValuesAreNoConflict) {
    // The check compares the value read with the value stored, type and all.
    cursor.setField(Column::Task, "grind");
    cursor.setField(Column::ObsMin, "7");
    cursor.setField(Column::HoursPerDay, "8");
    cursor.setField(Column::Efforts, "13");
    ASSERT_NO_THROW(cursor.saveEdits());
    EXPECT_EQ(stored("task"), "text:6772696E64");
    EXPECT_EQ(stored("ObsMin"), "integer:37") << "the column's type has its say";
    EXPECT_EQ(stored("hoursPerDay"), "real:382E30");
}

TEST_F(TwoWriters, ChangesToDifferentColumnsAreNamedAndMergeOnceAccepted) {
    other.execute("UPDATE Strain SET job = 'Welder'");
    cursor.setField(Column::Employer, "Acme Ltd");
    EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::Conflict);
    ASSERT_EQ(cursor.conflicts().size(), 1u);
    EXPECT_EQ(cursor.conflicts()[0].column, Column::Job);
    EXPECT_FALSE(cursor.conflicts()[0].edited);
    EXPECT_EQ(cursor.conflicts()[0].stored, "Welder");
    EXPECT_EQ(other.scalar("SELECT employer FROM Strain"), "acme") << "nothing written yet";
    cursor.resolveConflict(Column::Job, Cursor::Resolution::KeepMine); // takes theirs all the same
    EXPECT_EQ(cursor.field(Column::Job), "Welder");
    ASSERT_NO_THROW(cursor.saveEdits());
    EXPECT_EQ(other.scalar("SELECT employer || '/' || job FROM Strain"), "Acme Ltd/Welder");
}

// A table whose uniqueid is INTEGER PRIMARY KEY without AUTOINCREMENT: SQLite
// gives a new row the largest key plus one, so the key of a deleted last row
// comes back for another analysis.
std::filesystem::path reusingStrainFile(const TempDir& dir) {
    const auto file = dir.path() / "Reusing.mdb";
    std::string columns;
    for (std::size_t i = 1; i < model::columnNames().size(); ++i)
        columns += ", \"" + std::string(model::columnNames()[i]) + "\" TEXT";
    RawConnection(file, RawConnection::Open::CreateIfMissing)
        .execute("CREATE TABLE Strain (uniqueid INTEGER PRIMARY KEY" + columns + ");" +
                 "INSERT INTO Strain (employer) VALUES ('one'), ('two'), ('three')");
    return file;
}

TEST(ReusedKeys, AnEditOrADeleteNeverLandsInAnotherAnalysisThatTookTheKey) {
    TempDir dir;
    const auto file = reusingStrainFile(dir);
    RawConnection other(file);
    const auto database = Database::open(file);
    Cursor cursor(*database);
    cursor.moveLast(); // ID 3, "three", date NULL
    cursor.setField(Column::Date, "2024-05-06");
    other.execute("DELETE FROM Strain WHERE uniqueid = 3");
    other.execute("INSERT INTO Strain (employer) VALUES ('newcomer')");
    ASSERT_EQ(other.scalar("SELECT uniqueid FROM Strain WHERE employer = 'newcomer'"), "3");

    EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::Conflict);
    ASSERT_EQ(cursor.conflicts().size(), 1u);
    EXPECT_EQ(cursor.conflicts()[0].column, Column::Employer);
    EXPECT_FALSE(cursor.conflicts()[0].edited);
    EXPECT_EQ(cursor.conflicts()[0].stored, "newcomer");
    EXPECT_EQ(other.scalar("SELECT date FROM Strain WHERE uniqueid = 3"), std::nullopt);

    EXPECT_EQ(kindOf([&] { cursor.deleteCurrent(); }), Kind::Conflict);
    EXPECT_EQ(other.scalar("SELECT count(*) FROM Strain"), "3") << "nothing deleted";
    EXPECT_TRUE(cursor.hasCurrentRow());
    // Settled: the row as it is stored now is the one deleted.
    cursor.resolveConflict(Column::Employer, Cursor::Resolution::TakeStored);
    cursor.deleteCurrent();
    EXPECT_EQ(other.scalar("SELECT count(*) FROM Strain"), "2");
}

// Once the largest possible key is taken, SQLite picks a free key at random
// for each new row, below others: the rows saved after it are counted, met
// by every move and found, as a cursor opened later sees them.
TEST(ReusedKeys, RowsSavedAfterTheLargestPossibleKeyStayReachable) {
    TempDir dir;
    const auto file = reusingStrainFile(dir);
    RawConnection(file).execute(
        "INSERT INTO Strain (uniqueid, employer) VALUES (9223372036854775807, 'summit')");
    const auto database = Database::open(file);
    Cursor cursor(*database);
    cursor.moveLast();
    cursor.moveFirst();
    ASSERT_EQ(cursor.recordCount(), 4);
    for (const char* name : {"after top", "and another"}) {
        cursor.addNew();
        cursor.setField(Column::Employer, name);
        cursor.update();
    }
    EXPECT_EQ(cursor.recordCount(), 6);
    EXPECT_EQ(cursor.field(Column::Employer), "one") << "the cursor stays where it stood";

    std::vector<std::string> seen;
    for (cursor.moveFirst(); !cursor.eof(); cursor.moveNext())
        seen.push_back(*cursor.field(Column::Employer));
    EXPECT_EQ(seen.size(), 6u);
    for (const char* name : {"one", "two", "three", "summit", "after top", "and another"})
        EXPECT_NE(std::ranges::find(seen, name), seen.end()) << name;

    for (const std::string name : {"after top", "and another", "summit"}) {
        cursor.moveLast();
        cursor.findFirst(name);
        EXPECT_FALSE(cursor.noMatch()) << name;
        EXPECT_EQ(cursor.field(Column::Employer), name);
    }
    cursor.setBookmark(*cursor.lastStored());
    EXPECT_EQ(cursor.field(Column::Employer), "and another");

    Cursor later(*database);
    later.moveLast();
    EXPECT_EQ(later.recordCount(), 6);
}

TEST_F(TwoWriters, TheSameChangeMadeTwiceIsNoConflict) {
    other.execute("UPDATE Strain SET employer = 'Acme Ltd'");
    cursor.setField(Column::Employer, "Acme Ltd");
    cursor.setField(Column::Job, "Welder");
    ASSERT_NO_THROW(cursor.saveEdits());
    EXPECT_TRUE(cursor.conflicts().empty());
    EXPECT_EQ(other.scalar("SELECT employer || '/' || job FROM Strain"), "Acme Ltd/Welder");
}

TEST_F(TwoWriters, KeepMineWritesOverTheirsAndTheOtherEditsGoAlong) {
    other.execute("UPDATE Strain SET employer = 'Theirs'");
    cursor.setField(Column::Employer, "Mine");
    cursor.setField(Column::Job, "Welder");
    EXPECT_THROW(cursor.saveEdits(), DatabaseError);
    cursor.resolveConflict(Column::Employer, Cursor::Resolution::KeepMine);
    ASSERT_NO_THROW(cursor.saveEdits());
    EXPECT_EQ(other.scalar("SELECT employer || '/' || job FROM Strain"), "Mine/Welder");
    EXPECT_EQ(cursor.field(Column::Employer), "Mine");
}

TEST_F(TwoWriters, TakeStoredKeepsTheirsAndStillWritesTheOtherEdits) {
    other.execute("UPDATE Strain SET employer = 'Theirs'");
    cursor.setField(Column::Employer, "Mine");
    cursor.setField(Column::Job, "Welder");
    EXPECT_THROW(cursor.saveEdits(), DatabaseError);
    cursor.resolveConflict(Column::Employer, Cursor::Resolution::TakeStored);
    EXPECT_EQ(cursor.field(Column::Employer), "Theirs");
    ASSERT_NO_THROW(cursor.saveEdits());
    EXPECT_EQ(other.scalar("SELECT employer || '/' || job FROM Strain"), "Theirs/Welder");
}

TEST_F(TwoWriters, AChangeAfterTheDecisionIsAskedAboutAgain) {
    other.execute("UPDATE Strain SET employer = 'Theirs'");
    cursor.setField(Column::Employer, "Mine");
    EXPECT_THROW(cursor.saveEdits(), DatabaseError);
    cursor.resolveConflict(Column::Employer, Cursor::Resolution::KeepMine);
    other.execute("UPDATE Strain SET employer = 'Theirs again'");
    try {
        cursor.saveEdits();
        FAIL() << "the second change would have been overwritten";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), Kind::Conflict);
    }
    ASSERT_EQ(cursor.conflicts().size(), 1u);
    EXPECT_EQ(cursor.conflicts()[0].stored, "Theirs again");
    EXPECT_EQ(other.scalar("SELECT employer FROM Strain"), "Theirs again");
}

TEST_F(TwoWriters, ASecondSaveComparesWithWhatTheFirstWrote) {
    cursor.setField(Column::ObsMin, "07"); // stored as the integer 7
    cursor.saveEdits();
    cursor.setField(Column::ObsMin, "8");
    ASSERT_NO_THROW(cursor.saveEdits()) << "not a conflict with its own write";
    EXPECT_EQ(stored("ObsMin"), "integer:38");
}

TEST_F(TwoWriters, TwoCursorsOnTheirOwnConnectionsSeeEachOthersChangeAsAConflict) {
    auto secondDatabase = Database::open(file);
    Cursor second(*secondDatabase);
    second.setField(Column::Employer, "Second");
    second.saveEdits();
    cursor.setField(Column::Employer, "First");
    EXPECT_THROW(cursor.saveEdits(), DatabaseError);
    ASSERT_EQ(cursor.conflicts().size(), 1u);
    EXPECT_EQ(cursor.conflicts()[0].stored, "Second");
}

TEST_F(TwoWriters, AMoveForgetsTheConflicts) {
    other.execute("UPDATE Strain SET employer = 'Theirs'");
    cursor.setField(Column::Employer, "Mine");
    EXPECT_THROW(cursor.saveEdits(), DatabaseError);
    cursor.moveFirst();
    EXPECT_TRUE(cursor.conflicts().empty());
    EXPECT_EQ(cursor.field(Column::Employer), "Theirs");
    EXPECT_THROW(cursor.resolveConflict(Column::Employer, Cursor::Resolution::KeepMine),
                 DatabaseError);
}

TEST_F(TwoWriters, DiscardingTheEditsKeepsTheConflictsUntilSettled) {
    other.execute("UPDATE Strain SET employer = 'Theirs'");
    cursor.setField(Column::Employer, "Mine");
    EXPECT_THROW(cursor.saveEdits(), DatabaseError);
    cursor.discardEdits();
    ASSERT_EQ(cursor.conflicts().size(), 1u) << "still to be settled";
    cursor.resolveConflict(Column::Employer, Cursor::Resolution::KeepMine);
    EXPECT_TRUE(cursor.conflicts().empty());
    // Nothing of this cursor's is left to write: their value stands and is shown.
    EXPECT_EQ(cursor.field(Column::Employer), "Theirs");
    EXPECT_FALSE(cursor.hasUnsavedEdits());
    ASSERT_NO_THROW(cursor.saveEdits());
    EXPECT_EQ(other.scalar("SELECT employer FROM Strain"), "Theirs");
}

} // namespace
} // namespace vantrel::data

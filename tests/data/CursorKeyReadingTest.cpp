// A cursor reads its keys in steps: whatever is read when, its rows,
// positions and count are those of a cursor that read every key when it
// opened, also when another program adds and deletes rows meanwhile.

#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace vantrel::data {
namespace {

using testing::RawConnection;
using testing::StrainFile;

// More rows than a cursor reads keys of when it opens.
constexpr int kRows = 5000;

// The employers of every row of the cursor, in order, walked from the first.
std::vector<std::string> walk(Cursor& cursor) {
    std::vector<std::string> rows;
    cursor.moveFirst();
    while (!cursor.eof()) {
        rows.push_back(cursor.field("employer").value_or("(null)"));
        cursor.moveNext();
    }
    return rows;
}

// The same through a plain SELECT of the rows with keys up to `largestKey`.
std::vector<std::string> plainSelect(RawConnection& raw, std::int64_t largestKey) {
    std::vector<std::string> rows;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(raw.handle(),
                       "SELECT employer FROM Strain WHERE uniqueid <= ?1 ORDER BY uniqueid", -1,
                       &statement, nullptr);
    sqlite3_bind_int64(statement, 1, largestKey);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* text = sqlite3_column_text(statement, 0);
        rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "(null)");
    }
    sqlite3_finalize(statement);
    return rows;
}

struct KeyReading : ::testing::Test {
    StrainFile file{kRows};
    RawConnection other{file.file()};
    std::unique_ptr<Database> database = Database::open(file.file());
};

TEST_F(KeyReading, OpeningReadsOnlyTheFirstKeysAndMoveLastTheRest) {
    Cursor cursor(*database);
    ASSERT_FALSE(cursor.keysComplete());
    EXPECT_LT(cursor.knownRowCount(), kRows);
    EXPECT_EQ(cursor.recordCount(), 1) << "only the first row is reached";
    cursor.moveLast();
    EXPECT_TRUE(cursor.keysComplete());
    EXPECT_EQ(cursor.absolutePosition(), kRows - 1);
    EXPECT_EQ(cursor.recordCount(), kRows);
    EXPECT_EQ(cursor.field("employer"), "row 5000");
}

TEST_F(KeyReading, JumpsBeyondTheKeysReadLandOnTheirExactPosition) {
    Cursor cursor(*database);
    cursor.setAbsolutePosition(4321);
    EXPECT_EQ(cursor.field("employer"), "row 4322");
    EXPECT_EQ(cursor.absolutePosition(), 4321);
    EXPECT_THROW(cursor.setAbsolutePosition(kRows), DatabaseError);
}

// Rows added and deleted by another program after the cursor opened, while
// its keys are only partly read: the cursor holds the rows that were there
// at the opening and still are, in order, with exact positions and count.
struct ChangeWhileReading {
    const char* what;
    const char* sql;
};

class KeyReadingWhileChanged : public KeyReading,
                               public ::testing::WithParamInterface<ChangeWhileReading> {};

TEST_P(KeyReadingWhileChanged, RowsPositionsAndCountAgreeWithAPlainSelect) {
    Cursor cursor(*database);
    ASSERT_FALSE(cursor.keysComplete());
    cursor.readKeys(100); // some more, not all
    other.execute(GetParam().sql);

    const std::vector<std::string> expected = plainSelect(other, kRows);
    EXPECT_EQ(walk(cursor), expected);
    EXPECT_EQ(cursor.recordCount(), std::int64_t(expected.size()));
    cursor.moveLast();
    EXPECT_EQ(cursor.absolutePosition() + 1, std::int64_t(expected.size()));
    EXPECT_EQ(cursor.field("employer"), expected.back());
    for (const std::int64_t position : {std::int64_t(0), std::int64_t(expected.size() / 2)}) {
        cursor.setAbsolutePosition(position);
        EXPECT_EQ(cursor.field("employer"), expected[std::size_t(position)]) << position;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, KeyReadingWhileChanged,
    ::testing::Values(
        ChangeWhileReading{"AddedRowsStayOut",
                           "INSERT INTO Strain (employer) VALUES ('new 1'), ('new 2')"},
        ChangeWhileReading{"DeletedRowsInTheKeysReadAndBeyondLeave",
                           "DELETE FROM Strain WHERE uniqueid IN (2, 3, 1500, 2600, 4999)"},
        ChangeWhileReading{"EveryKeyReadSoFarDeleted", "DELETE FROM Strain WHERE uniqueid < 3000"},
        ChangeWhileReading{"TheLastRowsDeletedAndOthersAdded",
                           "DELETE FROM Strain WHERE uniqueid > 4000;"
                           " INSERT INTO Strain (employer) VALUES ('new')"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(KeyReading, ANewRowGoesAfterEveryRowNotReadYet) {
    Cursor cursor(*database);
    ASSERT_FALSE(cursor.keysComplete());
    cursor.addNew();
    cursor.setField(model::Column::Employer, "added");
    cursor.update();
    cursor.moveLast();
    EXPECT_EQ(cursor.field("employer"), "added");
    EXPECT_EQ(cursor.absolutePosition(), kRows);
    EXPECT_EQ(cursor.recordCount(), kRows + 1);
}

// Find on keys only partly read finds the row a cursor that read them all
// finds, at the same position.
struct FindCase {
    const char* name;
    std::int64_t from; // position of the current row
    const char* text;
};

class FindOnPartlyReadKeys : public KeyReading, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindOnPartlyReadKeys, FindsTheSameRowAsWithEveryKeyRead) {
    other.execute("UPDATE Strain SET job = 'Welder' WHERE uniqueid IN (40, 3000, 4800)");
    const FindCase& c = GetParam();
    const auto findCommand = [&](Cursor& cursor) {
        cursor.setAbsolutePosition(c.from);
        int spans = 0;
        const Cursor::Between between = [&] { ++spans; };
        cursor.findNext(c.text, between);
        if (cursor.noMatch())
            cursor.findFirst(c.text, between);
        return cursor.noMatch()
                   ? std::string("no match")
                   : *cursor.field("employer") + " at " + std::to_string(cursor.absolutePosition());
    };
    auto allDatabase = Database::open(file.file());
    Cursor allRead(*allDatabase);
    allRead.moveLast();
    ASSERT_TRUE(allRead.keysComplete());
    Cursor partlyRead(*database);
    ASSERT_FALSE(partlyRead.keysComplete());
    EXPECT_EQ(findCommand(partlyRead), findCommand(allRead));
    EXPECT_EQ(findCommand(partlyRead), c.name);
}

INSTANTIATE_TEST_SUITE_P(Cursor, FindOnPartlyReadKeys,
                         ::testing::Values(FindCase{"row 3000 at 2999", 100, "weld"},
                                           FindCase{"row 40 at 39", 4850, "WELD"},
                                           FindCase{"row 4800 at 4799", 3500, "welder"},
                                           FindCase{"row 4321 at 4320", 10, "row 4321"},
                                           FindCase{"no match", 2000, "zqxj"}),
                         [](const auto& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST_F(KeyReading, ALongFindLetsTheCallerInBetweenAndFindsTheSameRow) {
    other.execute("UPDATE Strain SET task = 'Grind' WHERE uniqueid = 4990");
    Cursor cursor(*database);
    int calls = 0;
    cursor.findNext("grind", [&] {
        ++calls;
        // The caller may read the cursor's keys meanwhile.
        cursor.readKeys(10);
    });
    ASSERT_FALSE(cursor.noMatch());
    EXPECT_EQ(cursor.field("task"), "Grind");
    EXPECT_EQ(cursor.absolutePosition(), 4989);
    EXPECT_GT(calls, 0) << "the search went in spans";
}

// A second cursor (the browser's) starts from the keys of the first (the main
// window's) only while they are still the table's.
struct StartFromKeys : KeyReading {
    std::unique_ptr<Database> secondDatabase = Database::open(file.file());
    std::unique_ptr<Cursor> first = std::make_unique<Cursor>(*database);
};

TEST_F(StartFromKeys, TakesTheKeysAndTheirChangesThroughTheFirstCursor) {
    first->moveLast();
    first->setAbsolutePosition(10);
    first->deleteCurrent();
    first->addNew();
    first->setField(model::Column::Employer, "added");
    first->update();
    Cursor second(*secondDatabase, *first);
    EXPECT_TRUE(second.keysComplete());
    EXPECT_EQ(second.recordCount(), 1) << "a new cursor has reached its first row only";
    EXPECT_EQ(walk(second), walk(*first));
    EXPECT_EQ(second.recordCount(), kRows);
}

TEST_F(StartFromKeys, ReadsAnewWhenAnotherProgramChangedTheTable) {
    first->moveLast();
    other.execute("DELETE FROM Strain WHERE uniqueid = 7; INSERT INTO Strain (employer) "
                  "VALUES ('elsewhere')");
    Cursor second(*secondDatabase, *first);
    second.moveLast();
    EXPECT_EQ(second.recordCount(), kRows);
    EXPECT_EQ(second.field("employer"), "elsewhere");
    EXPECT_EQ(walk(second), plainSelect(other, kRows + 1));
}

TEST_F(StartFromKeys, GoesOnReadingWhereTheFirstCursorStopped) {
    ASSERT_FALSE(first->keysComplete());
    Cursor second(*secondDatabase, *first);
    EXPECT_EQ(walk(second), plainSelect(other, kRows));
    EXPECT_FALSE(first->keysComplete()) << "the first cursor reads on its own";
}

TEST_F(StartFromKeys, ReadsAnewFromAnotherFile) {
    StrainFile small{3};
    auto smallDatabase = Database::open(small.file());
    Cursor second(*smallDatabase, *first);
    second.moveLast();
    EXPECT_EQ(second.recordCount(), 3);
}

} // namespace
} // namespace vantrel::data

// The cursor's positions after each move on 0, 1 and several rows: one table
// of moves with the expected AbsolutePosition, BOF, EOF and RecordCount.

#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace vantrel::data {
namespace {

using testing::StrainFile;

// Plays scripted sequences of moves on tables of known size and checks the cursor's whole visible
// state after each step. A case gives the number of rows and its steps; the parameterized test
// builds the table and applies the steps in order to one cursor. Steps depend on those before
// them, because position and rows reached carry over, and Open must come first since it creates
// the cursor. A refused move must throw and leave the state as it was. Separate tests cover the
// error's kind and text and the limits of absolute positions.
enum class Move { Open, First, Last, Next, Previous, NextRefused, PreviousRefused };

// Position is -1 whenever there is no current row, and bof and eof tell on which side the cursor
// stands; both are true only for an empty table. The count is the number of rows reached so far,
// not the size of the table.
struct Expected {
    std::int64_t position;
    bool bof;
    bool eof;
    std::int64_t count;
    const char* employer; // the current row's, nullptr without one
};

// The reason is not checked; it goes into the failure trace.
struct Step {
    Move move;
    Expected expected;
    const char* why;
};

struct MovesCase {
    const char* name;
    int rows;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup. Without it, a failure would print the struct
// as raw bytes.
void PrintTo(const MovesCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr Expected kEmpty{-1, true, true, 0, nullptr};

// Positions count from 0 and the row names from 1, so position 4 is "row 5". In SeveralRows the
// count goes 1, 2, 3 with each new row, stays 3 on the way back, and jumps to 5 with MoveLast.
const MovesCase kCases[] = {
    {"EmptyTable",
     0,
     {
         {Move::Open, kEmpty, "an empty table opens at BOF and EOF, Record: 0 of 0"},
         {Move::Last, kEmpty, "MoveLast has no row to go to and stays"},
         {Move::First, kEmpty, "MoveFirst likewise"},
         {Move::NextRefused, kEmpty, "MoveNext at EOF fails"},
         {Move::PreviousRefused, kEmpty, "MovePrevious at BOF fails"},
     }},
    {"OneRow",
     1,
     {
         {Move::Open, {0, false, false, 1, "row 1"}, "opens on the row"},
         {Move::Last, {0, false, false, 1, "row 1"}, "start-up: last row"},
         {Move::First, {0, false, false, 1, "row 1"}, "start-up: back to the first, 1 of 1"},
         {Move::Next, {-1, false, true, 1, nullptr}, "Next from the last row goes to EOF"},
         {Move::NextRefused, {-1, false, true, 1, nullptr}, "Next at EOF is refused"},
         {Move::Previous, {0, false, false, 1, "row 1"}, "Previous from EOF returns"},
         {Move::Previous, {-1, true, false, 1, nullptr}, "Previous from the first row: BOF"},
         {Move::PreviousRefused, {-1, true, false, 1, nullptr}, "Previous at BOF is refused"},
         {Move::Next, {0, false, false, 1, "row 1"}, "Next from BOF: the first row"},
     }},
    {"SeveralRows",
     5,
     {
         {Move::Open, {0, false, false, 1, "row 1"}, "count: rows reached so far"},
         {Move::Next, {1, false, false, 2, "row 2"}, "each new row reached counts"},
         {Move::Next, {2, false, false, 3, "row 3"}, ""},
         {Move::Previous, {1, false, false, 3, "row 2"}, "going back does not lower it"},
         {Move::Last, {4, false, false, 5, "row 5"}, "the last row: the whole count"},
         {Move::First, {0, false, false, 5, "row 1"}, "start-up ends at Record: 1 of 5"},
         {Move::Previous, {-1, true, false, 5, nullptr}, "BOF"},
         {Move::Next, {0, false, false, 5, "row 1"}, ""},
         {Move::Last, {4, false, false, 5, "row 5"}, ""},
         {Move::Next, {-1, false, true, 5, nullptr}, "EOF"},
         {Move::Previous, {4, false, false, 5, "row 5"}, "from EOF to the last row"},
         {Move::First, {0, false, false, 5, "row 1"}, ""},
     }},
    {"CountOnlyGrowsAsRowsAreReached",
     4,
     {
         {Move::Open, {0, false, false, 1, "row 1"}, ""},
         {Move::Next, {1, false, false, 2, "row 2"}, ""},
         {Move::First, {0, false, false, 2, "row 1"}, "MoveFirst keeps the rows reached"},
         {Move::Next, {1, false, false, 2, "row 2"}, ""},
         {Move::Next, {2, false, false, 3, "row 3"}, ""},
     }},
};

class CursorMoves : public ::testing::TestWithParam<MovesCase> {};

TEST_P(CursorMoves, PositionsAfterEachMove) {
    const MovesCase& c = GetParam();
    StrainFile file(c.rows);
    const auto database = Database::open(file.file());
    // A pointer, because the Open step creates the cursor inside the loop. Declared after the
    // database, it is destroyed first.
    std::unique_ptr<Cursor> cursor;
    int stepNumber = 0;
    for (const Step& step : c.steps) {
        // Lasts for one turn of the loop, so each failure below names its own step.
        SCOPED_TRACE(::testing::Message() << "step " << stepNumber++ << ": " << step.why);
        switch (step.move) {
        case Move::Open:
            cursor = std::make_unique<Cursor>(*database);
            break;
        case Move::First:
            cursor->moveFirst();
            break;
        case Move::Last:
            cursor->moveLast();
            break;
        case Move::Next:
            cursor->moveNext();
            break;
        case Move::Previous:
            cursor->movePrevious();
            break;
        // After the throw the common checks below still run, which proves that the refused move
        // changed nothing.
        case Move::NextRefused:
            EXPECT_THROW(cursor->moveNext(), DatabaseError);
            break;
        case Move::PreviousRefused:
            EXPECT_THROW(cursor->movePrevious(), DatabaseError);
            break;
        }
        const Expected& e = step.expected;
        EXPECT_EQ(cursor->absolutePosition(), e.position);
        EXPECT_EQ(cursor->bof(), e.bof);
        EXPECT_EQ(cursor->eof(), e.eof);
        EXPECT_EQ(cursor->recordCount(), e.count);
        EXPECT_EQ(cursor->hasCurrentRow(), e.employer != nullptr);
        if (e.employer != nullptr) {
            EXPECT_EQ(cursor->field("employer"), e.employer);
        } else {
            // With no current row, reading a field is an error and not an empty value, so it
            // cannot be mistaken for a NULL column.
            EXPECT_THROW(cursor->field("employer"), DatabaseError);
        }
    }
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Table, CursorMoves, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CursorMovesErrors, RefusedMovesSayThereIsNoCurrentRecord) {
    StrainFile file(1);
    const auto database = Database::open(file.file());
    Cursor cursor(*database);
    // This move from the only row to EOF is allowed; the next one is refused.
    cursor.moveNext();
    try {
        cursor.moveNext();
        FAIL() << "MoveNext at EOF must fail";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::NoCurrentRecord);
        EXPECT_STREQ(error.what(), "There is no current record.");
    }
}

TEST(CursorMovesAbsolutePosition, SettingItLandsOnThatRow) {
    StrainFile file(5);
    const auto database = Database::open(file.file());
    Cursor cursor(*database);
    cursor.setAbsolutePosition(3);
    EXPECT_EQ(cursor.absolutePosition(), 3);
    EXPECT_EQ(cursor.field("employer"), "row 4");
    // A jump counts the rows up to its target as reached: position 3 gives 4, although the table
    // has 5.
    EXPECT_EQ(cursor.recordCount(), 4);
    // Valid positions here are 0 to 4, so 5 and -1 are the nearest values outside on each side.
    EXPECT_THROW(cursor.setAbsolutePosition(5), DatabaseError);
    EXPECT_THROW(cursor.setAbsolutePosition(-1), DatabaseError);
    EXPECT_EQ(cursor.absolutePosition(), 3) << "a refused position does not move";
}

} // namespace
} // namespace vantrel::data

// Two cursors on one file (the main window's and the browser's), and other
// programs writing to it: a row deleted elsewhere is skipped by every move
// and never shown as if it still existed.

#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

#include <gtest/gtest.h>

namespace vantrel::data {
namespace {

using model::Column;
using testing::RawConnection;
using testing::StrainFile;
using Kind = DatabaseError::Kind;

// Checks what an open cursor shows when its rows are changed, deleted or added from elsewhere. The
// fixture opens two databases on one five-row file with a cursor on each, both starting on row 1,
// while raw connections play a further program. A cursor keeps to the rows it opened with plus
// those it adds itself, and drops a deleted row from its positions and count once it comes upon
// it. File, databases and cursors must stay declared in this order, as each is built from the one
// before. The last tests use one shared connection and a locked file.
struct Sharing : ::testing::Test {
    StrainFile file{5};
    std::unique_ptr<Database> mainDatabase = Database::open(file.file());
    std::unique_ptr<Database> browserDatabase = Database::open(file.file());
    Cursor main{*mainDatabase};
    Cursor browser{*browserDatabase};
};

TEST_F(Sharing, MovesSkipARowTheOtherCursorDeleted) {
    // Going to the end and back makes all five rows count as reached, so the skipped row visibly
    // lowers the count to 4.
    main.moveLast();
    main.moveFirst();
    browser.setAbsolutePosition(1); // row 2
    browser.deleteCurrent();
    main.moveNext();
    EXPECT_EQ(main.field("employer"), "row 3") << "row 2 is skipped";
    EXPECT_EQ(main.absolutePosition(), 1) << "and no longer counted";
    EXPECT_EQ(main.recordCount(), 4);
    main.movePrevious();
    EXPECT_EQ(main.field("employer"), "row 1");
}

// One step back from row 5 passes over both missing rows, 4 and 3. Row 2 keeps position 1, and the
// count falls from 5 to 3.
TEST_F(Sharing, MovesBackwardsSkipDeletedRowsToo) {
    main.moveLast();
    RawConnection other(file.file());
    other.execute("DELETE FROM Strain WHERE uniqueid IN (3, 4)");
    main.movePrevious();
    EXPECT_EQ(main.field("employer"), "row 2");
    EXPECT_EQ(main.absolutePosition(), 1);
    EXPECT_EQ(main.recordCount(), 3);
}

// Both ends must look past their missing row: rows 2, 3 and 4 remain, so row 2 becomes position 0.
TEST_F(Sharing, MoveLastAndMoveFirstSkipDeletedEnds) {
    RawConnection other(file.file());
    other.execute("DELETE FROM Strain WHERE uniqueid IN (1, 5)");
    main.moveLast();
    EXPECT_EQ(main.field("employer"), "row 4");
    main.moveFirst();
    EXPECT_EQ(main.field("employer"), "row 2");
    EXPECT_EQ(main.absolutePosition(), 0);
    EXPECT_EQ(main.recordCount(), 3);
}

// A move that finds no row left does not throw; it ends in the state of an empty table.
TEST_F(Sharing, EveryRowDeletedElsewhereLeavesAnEmptyCursor) {
    RawConnection other(file.file());
    other.execute("DELETE FROM Strain");
    main.moveLast();
    EXPECT_TRUE(main.bof());
    EXPECT_TRUE(main.eof());
    EXPECT_EQ(main.recordCount(), 0);
}

TEST_F(Sharing, SavingEditsOfARowDeletedElsewhereFails) {
    main.setField(Column::Job, "lost");
    browser.deleteCurrent(); // row 1, where main stands
    try {
        // An SQL UPDATE that matches no row is no error in SQLite, so the cursor has to notice the
        // missing row itself for the edit not to be lost silently.
        main.saveEdits();
        FAIL();
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), Kind::RecordDeleted);
        EXPECT_NE(std::string(error.what()).find("deleted"), std::string::npos);
    }
    EXPECT_FALSE(main.hasCurrentRow()) << "the row is gone: no current row";
    // The cursor keeps its place after losing the row, so Next goes to row 2 and does not jump
    // over it.
    main.moveNext();
    EXPECT_EQ(main.field("employer"), "row 2");
    RawConnection raw(file.file());
    EXPECT_EQ(raw.count(), 4);
    // The scalar comes back as text. Zero here means the edit reached no other row and did not
    // bring the deleted one back.
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM Strain WHERE job = 'lost'"), "0");
}

// Unlike saving, deleting a row that is already gone succeeds, since the result is the one asked
// for.
TEST_F(Sharing, DeletingARowAlreadyDeletedElsewhereLeavesItGone) {
    browser.deleteCurrent();
    main.deleteCurrent();
    EXPECT_FALSE(main.hasCurrentRow());
    main.moveNext();
    EXPECT_EQ(main.field("employer"), "row 2");
}

TEST_F(Sharing, RowsAddedElsewhereStayOutOfAnOpenCursor) {
    browser.addNew();
    browser.setField(Column::Employer, "from the browser");
    browser.update();
    main.moveLast();
    EXPECT_EQ(main.recordCount(), 5);
    EXPECT_EQ(main.field("employer"), "row 5");
    Cursor reopened(*mainDatabase);
    reopened.moveLast();
    EXPECT_EQ(reopened.field("employer"), "from the browser") << "a new cursor sees it";
}

TEST_F(Sharing, ARowAddedAfterOneAddedElsewhereKeepsTheOrder) {
    RawConnection other(file.file());
    other.insert("elsewhere"); // key 6, not in main's keyset
    main.addNew();
    main.setField(Column::Employer, "mine");
    main.update(); // key 7
    main.moveLast();
    EXPECT_EQ(main.field("employer"), "mine");
    // Key 6 takes no place in this cursor: rows 1 to 5 are positions 0 to 4, and key 7 follows at
    // 5.
    EXPECT_EQ(main.absolutePosition(), 5);
    main.movePrevious();
    EXPECT_EQ(main.field("employer"), "row 5");
}

TEST_F(Sharing, EditsElsewhereShowAfterTheNextMoveOntoTheRow) {
    browser.setField(Column::Job, "changed in the browser");
    browser.saveEdits();
    // Leaving row 1 and coming back reads it again, which brings in the other cursor's edit.
    main.moveNext();
    main.movePrevious();
    EXPECT_EQ(main.field("job"), "changed in the browser");
}

TEST_F(Sharing, FindSkipsRowsDeletedElsewhere) {
    RawConnection other(file.file());
    other.execute("DELETE FROM Strain WHERE uniqueid = 4");
    main.findNext("row 4");
    EXPECT_TRUE(main.noMatch());
    main.findNext("row 5");
    EXPECT_EQ(main.field("employer"), "row 5");
    // The cursor learns of a deletion elsewhere when it reaches the row: the
    // find passed over it, the move back steps onto it and skips it.
    EXPECT_EQ(main.absolutePosition(), 4);
    main.movePrevious();
    EXPECT_EQ(main.field("employer"), "row 3");
    EXPECT_EQ(main.absolutePosition(), 2);
    // With row 4 dropped by the move back, row 5 is now at position 3 instead of 4.
    main.moveNext();
    EXPECT_EQ(main.absolutePosition(), 3);
}

// Sharing one connection makes no difference: the first cursor still skips the row, and its count
// is 2 because it has reached rows 1 and 3.
TEST(SharingOneConnection, TwoCursorsOnOneDatabase) {
    StrainFile file(3);
    const auto database = Database::open(file.file());
    Cursor first(*database);
    Cursor second(*database);
    second.moveNext();
    second.deleteCurrent();
    first.moveNext();
    EXPECT_EQ(first.field("employer"), "row 3");
    EXPECT_EQ(first.recordCount(), 2);
}

TEST(SharingWhileLocked, AMoveWhileAnotherProgramHoldsTheFileFailsAndKeepsThePosition) {
    StrainFile file(3);
    const auto database = Database::open(file.file(), std::chrono::milliseconds(50));
    Cursor cursor(*database);
    RawConnection other(file.file());
    // The lock is held until the ROLLBACK below, so the move cannot read its next row and fails
    // with Busy.
    other.execute("BEGIN EXCLUSIVE");
    try {
        cursor.moveNext();
        FAIL();
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), Kind::Busy);
    }
    EXPECT_EQ(cursor.absolutePosition(), 0);
    // The file is still locked here, so the value must come from the row already loaded.
    EXPECT_EQ(cursor.field("employer"), "row 1");
    other.execute("ROLLBACK");
    // The failed move leaves the cursor usable, and the same call succeeds once the lock is
    // released.
    cursor.moveNext();
    EXPECT_EQ(cursor.field("employer"), "row 2");
}

} // namespace
} // namespace vantrel::data

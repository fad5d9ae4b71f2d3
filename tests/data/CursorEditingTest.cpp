// AddNew/Update, saving edits of the current row, Delete and the moves after it.

#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

#include <gtest/gtest.h>

#include <functional>

namespace vantrel::data {
namespace {

using model::Column;
using testing::RawConnection;
using testing::StrainFile;
using Kind = DatabaseError::Kind;

// The file is declared before the database because members are built in declaration order and
// destroyed in reverse: the table must exist before Database::open, and the connection closes
// before the file object goes away.
struct Editing : ::testing::Test {
    explicit Editing(int rows = 3) : file(rows), database(Database::open(file.file())) {}
    StrainFile file;
    std::unique_ptr<Database> database;
};

struct EditingThreeRows : Editing {};
// With no rows in the table, a cursor built on this fixture has nothing to stand on until a test
// adds a row.
struct EditingEmpty : Editing {
    EditingEmpty() : Editing(0) {}
};

// Runs the action and hands back the kind of the DatabaseError it throws, so that a test can
// compare it in one line. An exception of another type passes through and fails the test. If
// nothing is thrown, ADD_FAILURE marks the test as failed without stopping it, and the Storage
// returned then only satisfies the return type: even a test expecting Storage would not pass.
Kind kindOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "expected a DatabaseError";
    return Kind::Storage;
}

TEST_F(EditingThreeRows, FieldsByNameIgnoreCaseAndKeepNullApartFromEmpty) {
    RawConnection raw(file.file());
    // Row 1 now holds an empty text in job while task is left NULL, so both cases are read from
    // the same row.
    raw.execute("UPDATE Strain SET job = '', strainindex = '4.5' WHERE uniqueid = 1");
    Cursor cursor(*database);
    EXPECT_EQ(cursor.field("StrainIndex"), "4.5");
    EXPECT_EQ(cursor.field("STRAININDEX"), cursor.field(Column::StrainIndex));
    EXPECT_EQ(cursor.field("job"), std::optional<std::string>("")) << "empty text stays empty";
    EXPECT_EQ(cursor.field("task"), std::nullopt) << "NULL stays NULL";
    EXPECT_EQ(cursor.field("uniqueid"), "1");
    const Cursor::Row row = cursor.row();
    // A Row is indexed by the numeric value of Column, so the order of that enum has to match the
    // order of the values in the row.
    EXPECT_EQ(row[static_cast<std::size_t>(Column::Employer)], "row 1");
    EXPECT_EQ(row[static_cast<std::size_t>(Column::StrainIndex)], "4.5");
    EXPECT_EQ(kindOf([&] { (void)cursor.field("Department"); }), Kind::UnknownColumn);
}

TEST_F(EditingThreeRows, SaveEditsWritesOnlyTheChangedColumns) {
    Cursor cursor(*database);
    cursor.setField(Column::Job, "Packer");
    cursor.setField(Column::Employer, "row 1"); // the same value: not a change
    EXPECT_TRUE(cursor.hasUnsavedEdits());
    EXPECT_EQ(cursor.field("job"), "Packer") << "the edit buffer is what the row shows";
    // Another program changes the employer meanwhile; saving the job must not undo it.
    RawConnection raw(file.file());
    raw.execute("UPDATE Strain SET employer = 'changed elsewhere' WHERE uniqueid = 1");
    // The row is no longer the one read: the change is named, and accepted, first.
    EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::Conflict);
    EXPECT_NE(raw.scalar("SELECT job FROM Strain WHERE uniqueid = 1"), "Packer")
        << "nothing written before that";
    // Accepting the stored employer settles the conflict. The job edit survived the refused save,
    // so the second saveEdits writes it without another setField.
    cursor.resolveConflict(Column::Employer, Cursor::Resolution::TakeStored);
    cursor.saveEdits();
    EXPECT_FALSE(cursor.hasUnsavedEdits());
    EXPECT_EQ(raw.scalar("SELECT job FROM Strain WHERE uniqueid = 1"), "Packer");
    EXPECT_EQ(raw.scalar("SELECT employer FROM Strain WHERE uniqueid = 1"), "changed elsewhere");
}

TEST_F(EditingThreeRows, SettingAFieldToNullStoresNull) {
    Cursor cursor(*database);
    cursor.setField(Column::Employer, std::nullopt);
    cursor.saveEdits();
    RawConnection raw(file.file());
    // IS NULL is evaluated by SQLite and gives 1 or 0, so an empty text stored by mistake would
    // give 0 and fail here.
    EXPECT_EQ(raw.scalar("SELECT employer IS NULL FROM Strain WHERE uniqueid = 1"), "1");
}

TEST_F(EditingThreeRows, AFailedSaveKeepsTheEditsForARetry) {
    // A connection of its own with a limit of 50 ms, so the save against the held lock gives up
    // quickly and the test does not wait for long.
    const auto impatient = Database::open(file.file(), std::chrono::milliseconds(50));
    Cursor cursor(*impatient);
    cursor.setField(Column::Task, "Tape boxes");
    RawConnection locker(file.file());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing a row. The cursor has
    // already read its row by then, so it is the write in saveEdits that meets the lock.
    locker.execute("BEGIN IMMEDIATE");
    EXPECT_EQ(kindOf([&] { cursor.saveEdits(); }), Kind::Busy);
    EXPECT_TRUE(cursor.hasUnsavedEdits());
    EXPECT_EQ(cursor.field("task"), "Tape boxes");
    locker.execute("ROLLBACK");
    cursor.saveEdits();
    EXPECT_EQ(locker.scalar("SELECT task FROM Strain WHERE uniqueid = 1"), "Tape boxes");
}

TEST_F(EditingThreeRows, AMoveDiscardsUnsavedEdits) {
    Cursor cursor(*database);
    cursor.setField(Column::Job, "never stored");
    // Going forward and back ends on row 1 again. A job of NULL there shows that the edit was
    // neither written by the move nor remembered for the row.
    cursor.moveNext();
    cursor.movePrevious();
    EXPECT_EQ(cursor.field("job"), std::nullopt);
    EXPECT_FALSE(cursor.hasUnsavedEdits());
}

TEST_F(EditingThreeRows, DiscardEditsRestoresTheStoredValues) {
    Cursor cursor(*database);
    cursor.setField(Column::Employer, "other");
    cursor.discardEdits();
    EXPECT_EQ(cursor.field("employer"), "row 1");
    EXPECT_FALSE(cursor.hasUnsavedEdits());
}

TEST_F(EditingThreeRows, TheIdIsNeverWritten) {
    Cursor cursor(*database);
    // The refusal comes from setField itself, so an edit of the key never waits in the buffer for
    // a save.
    EXPECT_EQ(kindOf([&] { cursor.setField(Column::UniqueId, "99"); }), Kind::InvalidOperation);
}

TEST_F(EditingThreeRows, UpdateStoresTheNewRowAtTheEndAndStaysWhereItWas) {
    Cursor cursor(*database);
    cursor.moveNext(); // on row 2, count 2
    cursor.addNew();
    EXPECT_TRUE(cursor.isAddingNew());
    EXPECT_EQ(cursor.field("employer"), std::nullopt) << "a blank row";
    EXPECT_EQ(cursor.field("uniqueid"), std::nullopt) << "no id before it is stored";
    cursor.setField(Column::Employer, "Acme");
    cursor.setField(Column::StrainIndex, "13.5");
    EXPECT_EQ(cursor.field("Employer"), "Acme");
    cursor.update();
    EXPECT_FALSE(cursor.isAddingNew());
    EXPECT_EQ(cursor.absolutePosition(), 1) << "back where it stood before AddNew";
    EXPECT_EQ(cursor.field("employer"), "row 2");
    EXPECT_EQ(cursor.recordCount(), 3) << "rows reached (2) plus one added";
    cursor.moveLast(); // Save Task's MoveLast
    // Positions count from 0, so the fourth row is at 3. The count reaches 4 only now: recordCount
    // covers the rows the cursor has reached or added, and row 3 had not been reached before this
    // move.
    EXPECT_EQ(cursor.absolutePosition(), 3);
    EXPECT_EQ(cursor.recordCount(), 4);
    EXPECT_EQ(cursor.field("employer"), "Acme");
    EXPECT_EQ(cursor.field("strainindex"), "13.5");
    EXPECT_EQ(cursor.field("uniqueid"), "4") << "the store assigned the id";
}

TEST_F(EditingThreeRows, UpdateOfAnUntouchedBlankRowStoresAnEmptyRow) {
    Cursor cursor(*database);
    // Reaching the end first brings the count to the full 3, so the added row makes it 4.
    cursor.moveLast();
    cursor.addNew();
    cursor.update();
    cursor.moveLast();
    EXPECT_EQ(cursor.recordCount(), 4);
    const Cursor::Row row = cursor.row();
    // Starts at 1 to skip uniqueid, which has a value even in a blank row because the store
    // assigns it.
    for (std::size_t i = 1; i < row.size(); ++i)
        EXPECT_EQ(row[i], std::nullopt) << model::columnNames()[i];
}

TEST_F(EditingThreeRows, CancelNewDropsThePendingRow) {
    Cursor cursor(*database);
    cursor.addNew();
    cursor.setField(Column::Employer, "dropped");
    cursor.cancelNew();
    EXPECT_FALSE(cursor.isAddingNew());
    EXPECT_EQ(cursor.field("employer"), "row 1");
    // Without a pending row update is an error, not a silent no-op, so a caller must have an
    // addNew still open.
    EXPECT_EQ(kindOf([&] { cursor.update(); }), Kind::InvalidOperation);
    RawConnection raw(file.file());
    EXPECT_EQ(raw.count(), 3);
}

TEST_F(EditingThreeRows, AMoveDropsThePendingRow) {
    Cursor cursor(*database);
    cursor.addNew();
    cursor.setField(Column::Employer, "dropped");
    // The move raises no error and asks nothing: the pending row is gone, and the table still has
    // its 3 rows.
    cursor.moveLast();
    EXPECT_FALSE(cursor.isAddingNew());
    RawConnection raw(file.file());
    EXPECT_EQ(raw.count(), 3);
}

TEST_F(EditingThreeRows, TheLastRowStoredOutlivesTheNewRowsAfterIt) {
    Cursor cursor(*database);
    EXPECT_EQ(cursor.lastStored(), std::nullopt);
    cursor.addNew();
    cursor.setField(Column::Employer, "kept");
    cursor.update();
    // Taken before the later addNew calls, so the comparison below shows that a new row which is
    // never stored leaves lastStored alone. The bookmark must also still lead to the row after
    // other moves.
    const std::optional<Bookmark> stored = cursor.lastStored();
    ASSERT_TRUE(stored);
    cursor.addNew(); // then cancelled, then dropped by a move
    cursor.cancelNew();
    cursor.addNew();
    cursor.moveLast();
    EXPECT_EQ(cursor.lastStored(), stored);
    cursor.moveFirst();
    cursor.setBookmark(*stored);
    EXPECT_EQ(cursor.field("employer"), "kept");
}

TEST_F(EditingThreeRows, AFailedUpdateKeepsThePendingRow) {
    const auto impatient = Database::open(file.file(), std::chrono::milliseconds(50));
    Cursor cursor(*impatient);
    cursor.addNew();
    cursor.setField(Column::Employer, "kept");
    RawConnection locker(file.file());
    locker.execute("BEGIN IMMEDIATE");
    EXPECT_EQ(kindOf([&] { cursor.update(); }), Kind::Busy);
    EXPECT_TRUE(cursor.isAddingNew());
    EXPECT_EQ(cursor.field("employer"), "kept");
    locker.execute("ROLLBACK");
    // The second update needs no new addNew or setField, since the failed one left the pending row
    // and its values in place.
    cursor.update();
    EXPECT_EQ(locker.count(), 4);
    // One row reached at the start plus one stored makes 2, although the table holds 4. The failed
    // attempt added nothing to the count.
    EXPECT_EQ(cursor.recordCount(), 2);
}

TEST_F(EditingEmpty, AddingToAnEmptyTable) {
    Cursor cursor(*database);
    cursor.moveLast(); // start-up on an empty table
    cursor.moveFirst();
    cursor.addNew();
    cursor.setField(Column::Job, "first");
    cursor.update();
    EXPECT_EQ(cursor.recordCount(), 1);
    cursor.moveLast();
    EXPECT_FALSE(cursor.bof());
    EXPECT_FALSE(cursor.eof());
    EXPECT_EQ(cursor.absolutePosition(), 0);
    EXPECT_EQ(cursor.field("job"), "first");
}

// After a delete the cursor is in a third state, apart from BOF and EOF: both flags are false and
// yet there is no row to read. Code that wants to know whether a row can be read must therefore
// ask hasCurrentRow, not the two flags.
TEST_F(EditingThreeRows, DeleteLeavesThePlaceWithoutACurrentRow) {
    Cursor cursor(*database);
    cursor.moveLast();
    cursor.moveFirst();
    cursor.moveNext(); // row 2
    cursor.deleteCurrent();
    EXPECT_FALSE(cursor.hasCurrentRow());
    EXPECT_FALSE(cursor.bof());
    EXPECT_FALSE(cursor.eof());
    EXPECT_EQ(cursor.absolutePosition(), -1);
    EXPECT_EQ(cursor.recordCount(), 2);
    EXPECT_EQ(kindOf([&] { (void)cursor.field("employer"); }), Kind::NoCurrentRecord);
    RawConnection raw(file.file());
    EXPECT_EQ(raw.count(), 2) << "removed from the table at once";
    EXPECT_EQ(raw.scalar("SELECT count(*) FROM Strain WHERE employer = 'row 2'"), "0");
}

TEST_F(EditingThreeRows, ASecondDeleteThereFailsWithNoCurrentRecord) {
    Cursor cursor(*database);
    cursor.moveNext();
    cursor.deleteCurrent();
    // Written out instead of using kindOf because the message text is checked as well as the kind.
    try {
        cursor.deleteCurrent();
        FAIL() << "the second Delete must fail";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), Kind::NoCurrentRecord);
        EXPECT_STREQ(error.what(), "There is no current record.");
    }
    RawConnection raw(file.file());
    EXPECT_EQ(raw.count(), 2) << "only one row deleted";
}

// One case of a delete followed by a single move. The expected position counts from 0 among the
// two rows left, and is -1 when the move lands on no row.
struct DeleteThenMove {
    const char* name;
    int deleteAt;      // position of the deleted row among "row 1".."row 3"
    bool next;         // MoveNext, else MovePrevious
    const char* lands; // employer after the move; nullptr for BOF/EOF
    std::int64_t position;
    bool bof;
    bool eof;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct. Failures then show the case name instead of the raw bytes.
void PrintTo(const DeleteThenMove& c, std::ostream* out) {
    *out << c.name;
}

class DeleteMoves : public ::testing::TestWithParam<DeleteThenMove> {};

TEST_P(DeleteMoves, TheNextMoveGoesToTheNeighbour) {
    const DeleteThenMove& c = GetParam();
    StrainFile file(3);
    const auto database = Database::open(file.file());
    Cursor cursor(*database);
    // Visiting the last row first makes the count complete at 3, so that it is 2 after the delete
    // in every case, wherever the row was.
    cursor.moveLast();
    cursor.setAbsolutePosition(c.deleteAt);
    cursor.deleteCurrent();
    if (c.next)
        cursor.moveNext();
    else
        cursor.movePrevious();
    EXPECT_EQ(cursor.hasCurrentRow(), c.lands != nullptr);
    // Without a row, reading the field would throw, and a null pointer must not be compared as
    // text.
    if (c.lands != nullptr) {
        EXPECT_EQ(cursor.field("employer"), c.lands);
    }
    EXPECT_EQ(cursor.absolutePosition(), c.position);
    EXPECT_EQ(cursor.bof(), c.bof);
    EXPECT_EQ(cursor.eof(), c.eof);
    EXPECT_EQ(cursor.recordCount(), 2);
}

// Each of the three positions is deleted with a move in both directions. In MiddleNext, row 2 at
// position 1 goes and row 3 slides into its place, so moveNext lands at 1, not 2. In FirstPrevious
// nothing lies before the gap, so the cursor ends at BOF with position -1.
INSTANTIATE_TEST_SUITE_P(
    Table, DeleteMoves,
    ::testing::Values(DeleteThenMove{"MiddleNext", 1, true, "row 3", 1, false, false},
                      DeleteThenMove{"MiddlePrevious", 1, false, "row 1", 0, false, false},
                      DeleteThenMove{"FirstNext", 0, true, "row 2", 0, false, false},
                      DeleteThenMove{"FirstPrevious", 0, false, nullptr, -1, true, false},
                      DeleteThenMove{"LastNext", 2, true, nullptr, -1, false, true},
                      DeleteThenMove{"LastPrevious", 2, false, "row 2", 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeleteTheOnlyRow, LeavesAnEmptyCursor) {
    StrainFile file(1);
    const auto database = Database::open(file.file());
    Cursor cursor(*database);
    cursor.deleteCurrent();
    EXPECT_FALSE(cursor.bof());
    EXPECT_FALSE(cursor.eof());
    EXPECT_EQ(cursor.recordCount(), 0);
    // The delete alone leaves both flags false, even with no rows left. The next move finds no
    // neighbour and sets both at once.
    cursor.moveNext();
    EXPECT_TRUE(cursor.bof());
    EXPECT_TRUE(cursor.eof());
    EXPECT_EQ(cursor.absolutePosition(), -1);
}

TEST_F(EditingThreeRows, DeleteWhileANewRowIsPendingIsRefused) {
    Cursor cursor(*database);
    cursor.addNew();
    // The cursor stood on row 1 before addNew, but while the new row is pending that row is not a
    // target for a delete. The refusal also leaves the pending row open.
    EXPECT_EQ(kindOf([&] { cursor.deleteCurrent(); }), Kind::NoCurrentRecord);
    EXPECT_TRUE(cursor.isAddingNew());
    RawConnection raw(file.file());
    EXPECT_EQ(raw.count(), 3);
}

TEST_F(EditingThreeRows, DeleteAtBofOrEofIsRefused) {
    Cursor cursor(*database);
    // A new cursor starts on the first row, so one step back reaches BOF. Further down, one step
    // past the last row reaches EOF.
    cursor.movePrevious();
    EXPECT_EQ(kindOf([&] { cursor.deleteCurrent(); }), Kind::NoCurrentRecord);
    cursor.moveLast();
    cursor.moveNext();
    EXPECT_EQ(kindOf([&] { cursor.deleteCurrent(); }), Kind::NoCurrentRecord);
}

TEST_F(EditingThreeRows, AddDeleteSequenceKeepsTheCount) {
    Cursor cursor(*database);
    cursor.moveLast(); // count 3
    cursor.addNew();
    cursor.update(); // 4
    cursor.addNew();
    cursor.update(); // 5
    EXPECT_EQ(cursor.recordCount(), 5);
    cursor.moveLast();
    cursor.deleteCurrent(); // 4
    // The delete left no current row, so a move has to come before the next one. It lands on the
    // first of the two added rows, at position 3, and deleting that leaves the original three with
    // row 3 last at position 2.
    cursor.movePrevious();
    cursor.deleteCurrent(); // 3
    EXPECT_EQ(cursor.recordCount(), 3);
    cursor.moveLast();
    EXPECT_EQ(cursor.field("employer"), "row 3");
    EXPECT_EQ(cursor.absolutePosition(), 2);
    RawConnection raw(file.file());
    EXPECT_EQ(raw.count(), 3);
}

} // namespace
} // namespace vantrel::data

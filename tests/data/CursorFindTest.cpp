// FindFirst/FindNext with the find criterion, NoMatch, and Bookmark.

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

// Rows 1..6 (positions 0..5); the find searches employer, job and task.
struct Find : ::testing::Test {
    // The rows go in through a separate connection before the cursor is made, so the cursor opens
    // with all six and each test begins on position 0.
    Find() {
        RawConnection raw(file.file());
        raw.insert("Assembly", "Line Worker", "Insert screws");             // 0
        raw.insert("MÜLLER Metallbau", "Schweißer", "Drive rivets");        // 1
        raw.insert(std::nullopt, "Packer", std::nullopt);                   // 2
        raw.insert("O'Brien Logistics", "Forklift Driver", "Load pallets"); // 3
        raw.insert("Shipping", std::nullopt, "Tape boxes; 100% done");      // 4
        raw.insert("ΣΟΦΊΑ Bakery", "Baker", "Knead dough");                 // 5
        database = Database::open(file.file());
        cursor = std::make_unique<Cursor>(*database);
    }
    // Members are destroyed in reverse order, so the cursor goes before the database it was built
    // on, and the file goes last. Keep this order when adding members.
    StrainFile file;
    std::unique_ptr<Database> database;
    std::unique_ptr<Cursor> cursor;

    // The Find command: FindNext, then FindFirst when NoMatch.
    void findCommand(std::string_view text) {
        // FindNext looks only at rows after the current one. A match on or before that row comes
        // from the second search, and NoMatch then reports the search that ran last.
        cursor->findNext(text);
        if (cursor->noMatch())
            cursor->findFirst(text);
    }
};

// Row 1 itself holds "er" in "MÜLLER" and "Schweißer", so landing on 2 shows that the search
// starts after the current row.
TEST_F(Find, FindNextFindsTheFirstMatchAfterTheCurrentRow) {
    cursor->setAbsolutePosition(1);
    cursor->findNext("er"); // "Packer" at 2, before "Forklift Driver" at 3
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 2);
    cursor->findNext("er");
    EXPECT_EQ(cursor->absolutePosition(), 3);
}

// From position 4 FindNext has only row 5 left and misses; FindFirst then starts over from the top
// and reaches position 0.
TEST_F(Find, AMatchOnlyBeforeTheCurrentRowIsFoundFromTheTop) {
    cursor->setAbsolutePosition(4);
    findCommand("screws");
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 0);
    EXPECT_EQ(cursor->field("task"), "Insert screws");
}

// FindNext leaves out the current row while FindFirst includes it, which is why the Find command
// can return to the row it started from.
TEST_F(Find, TheOnlyMatchAtTheCurrentRowIsFoundAgain) {
    cursor->setAbsolutePosition(3);
    cursor->findNext("pallets");
    EXPECT_TRUE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 3) << "no match: the cursor stays";
    cursor->findFirst("pallets");
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 3);
}

TEST_F(Find, FindFirstFindsTheFirstMatchOfTheTable) {
    cursor->moveLast();
    cursor->findFirst("DR"); // "Drive rivets" at 1, "Forklift Driver" at 3
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 1);
}

// The misses and hits build on each other: the failed "SCHWEISSER" leaves the cursor on 0, so
// "SCHWEIß" is found going forward, while "ASSEMBLY" from position 5 needs the FindFirst half.
// SQLite's built-in LIKE folds only ASCII case by default, so it would not match Ü or the Greek
// letters on its own.
TEST_F(Find, CaseIsIgnoredForEveryLetter) {
    findCommand("müller");
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 1);
    cursor->moveFirst();
    findCommand("SCHWEISSER"); // ß is one letter, not "ss": no match
    EXPECT_TRUE(cursor->noMatch());
    findCommand("SCHWEIß");
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 1);
    findCommand("σοφία");
    EXPECT_EQ(cursor->absolutePosition(), 5);
    findCommand("ASSEMBLY");
    EXPECT_EQ(cursor->absolutePosition(), 0);
}

TEST_F(Find, AQuoteIsSearchedForAsText) {
    findCommand("o'brien");
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 3);
}

// Spliced into the statement, the second text could make the condition true for every row; NoMatch
// shows it was compared as text. The final count through a separate connection shows that the
// DELETE text removed nothing.
TEST_F(Find, SqlInTheTextIsSearchedForAsText) {
    findCommand("'; DELETE FROM Strain; --");
    EXPECT_TRUE(cursor->noMatch());
    findCommand("') OR 1=1 OR ('");
    EXPECT_TRUE(cursor->noMatch());
    findCommand("boxes; 100");
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 4);
    RawConnection raw(file.file());
    EXPECT_EQ(raw.count(), 6);
}

// In a search text % stands for any run of characters and _ for exactly one, both within a single
// column. "Ins" and "rivets" do occur in the table, but in different rows, so the first pattern
// misses.
TEST_F(Find, TheStoresWildcardsKeepTheirMeaning) {
    findCommand("Ins%rivets"); // no single column holds both
    EXPECT_TRUE(cursor->noMatch());
    findCommand("Ins%screws");
    EXPECT_EQ(cursor->absolutePosition(), 0);
    // Starting from the last row makes the hit on 3 a real move, found by the FindFirst half.
    cursor->moveLast();
    findCommand("F_rklift");
    EXPECT_EQ(cursor->absolutePosition(), 3);
    cursor->moveLast();
    // Here % stands for whatever follows "100", which in this row includes a percent sign.
    findCommand("100%");
    EXPECT_EQ(cursor->absolutePosition(), 4);
}

// Both halves of the command miss here, and neither moves the cursor. "Packer" is on the current
// row, so it is the FindFirst half that clears NoMatch.
TEST_F(Find, NoMatchLeavesTheCursorWhereItWas) {
    cursor->setAbsolutePosition(2);
    findCommand("nowhere to be found");
    EXPECT_TRUE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 2);
    findCommand("Packer");
    EXPECT_FALSE(cursor->noMatch()) << "NoMatch is reset by the next search that finds";
}

// Each column has to count separately. Joining them with SQL's || would make the whole text NULL
// as soon as one column is, and this row would be missed.
TEST_F(Find, NullColumnsMatchNothingButTheRowStillMatchesThroughAnother) {
    findCommand("pack");
    EXPECT_EQ(cursor->absolutePosition(), 2) << "employer and task are NULL, job matches";
}

// At EOF no row lies ahead, so FindNext misses without leaving EOF. FindFirst needs no current row
// and goes to the top.
TEST_F(Find, FindNextAtEofFindsNothingAndFindFirstStillWorks) {
    cursor->moveLast();
    cursor->moveNext();
    cursor->findNext("Assembly");
    EXPECT_TRUE(cursor->noMatch());
    EXPECT_TRUE(cursor->eof());
    cursor->findFirst("Assembly");
    EXPECT_EQ(cursor->absolutePosition(), 0);
}

// BOF counts as the place before position 0. From row 0 itself the same FindNext would pass over
// "Assembly".
TEST_F(Find, FindNextFromBofSearchesFromTheFirstRow) {
    cursor->movePrevious();
    cursor->findNext("Assembly");
    EXPECT_EQ(cursor->absolutePosition(), 0);
}

// After the delete, the row from old position 3 moves up to 2 and must be the next one searched.
// "Shipping" behind it also holds an "a" in "Tape boxes", so starting one row too late would find
// that instead.
TEST_F(Find, FindNextAfterADeleteSearchesAfterThePlace) {
    cursor->setAbsolutePosition(2);
    cursor->deleteCurrent();
    cursor->findNext("a"); // "O'Brien Logistics" / "Load pallets" at old position 3
    EXPECT_EQ(cursor->field("employer"), "O'Brien Logistics");
    EXPECT_EQ(cursor->absolutePosition(), 2);
}

// The new row comes after the six existing ones, hence position 6.
TEST_F(Find, ARowAddedThroughTheCursorIsFound) {
    cursor->addNew();
    cursor->setField(Column::Task, "Peel shrimp");
    cursor->update();
    findCommand("SHRIMP");
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 6);
}

TEST_F(Find, AChangeBetweenFindNextAndFindFirstIsSeen) {
    cursor->setAbsolutePosition(3);
    cursor->findNext("zebra");
    ASSERT_TRUE(cursor->noMatch());
    // Another program makes a row after the current one match: FindFirst
    // must not rely on the rows FindNext already searched.
    RawConnection raw(file.file());
    // Key 6 is position 5, one of the two rows FindNext has just searched without a match.
    raw.execute("UPDATE Strain SET job = 'Zebra keeper' WHERE uniqueid = 6");
    cursor->findFirst("zebra");
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 5);
}

TEST_F(Find, AChangeThroughTheSameConnectionBetweenFindNextAndFindFirstIsSeen) {
    Cursor other(*database);
    other.moveLast();
    cursor->setAbsolutePosition(3);
    cursor->findNext("zebra");
    ASSERT_TRUE(cursor->noMatch());
    other.setField(Column::Job, "Zebra keeper");
    other.saveEdits();
    cursor->findFirst("zebra");
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 5);
}

TEST_F(Find, AMissOfOneTextLeavesAFindFirstOfAnotherTheWholeTable) {
    cursor->setAbsolutePosition(3);
    cursor->findNext("zebra");
    ASSERT_TRUE(cursor->noMatch());
    // "knead" is only after the rows that findNext searched for "zebra".
    cursor->findFirst("knead");
    EXPECT_FALSE(cursor->noMatch());
    EXPECT_EQ(cursor->absolutePosition(), 5);
}

TEST_F(Find, TheFindCommandOnTheOnlyMatchingRowStaysOnIt) {
    cursor->setAbsolutePosition(5);
    findCommand("knead");
    EXPECT_EQ(cursor->absolutePosition(), 5);
}

// Only a search that moves the cursor gives up the row being added; a miss leaves the user's
// pending entry alone.
TEST_F(Find, ASuccessfulFindDropsAPendingNewRowAndANoMatchKeepsIt) {
    cursor->addNew();
    cursor->findNext("nowhere");
    EXPECT_TRUE(cursor->isAddingNew());
    cursor->findNext("Packer");
    EXPECT_FALSE(cursor->isAddingNew());
}

TEST_F(Find, BookmarkReturnsToTheRememberedRow) {
    cursor->setAbsolutePosition(4);
    const Bookmark mark = cursor->bookmark();
    cursor->moveFirst();
    cursor->setBookmark(mark);
    EXPECT_EQ(cursor->absolutePosition(), 4);
    EXPECT_EQ(cursor->field("employer"), "Shipping");
}

TEST_F(Find, BookmarkWithoutACurrentRowFails) {
    cursor->movePrevious();
    try {
        (void)cursor->bookmark();
        // FAIL reports and returns from the test without throwing, so a call that wrongly succeeds
        // cannot end up in the catch below.
        FAIL();
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), Kind::NoCurrentRecord);
    }
}

// The bookmark must identify the row and not its position: once key 5 is gone, the bakery row
// takes over position 4, and a position alone would lead there. The failed return also leaves the
// cursor on row 0.
TEST_F(Find, ABookmarkOfADeletedRowFailsAndTheCursorStays) {
    cursor->setAbsolutePosition(4);
    const Bookmark mark = cursor->bookmark();
    cursor->moveFirst();
    RawConnection raw(file.file());
    raw.execute("DELETE FROM Strain WHERE uniqueid = 5");
    try {
        cursor->setBookmark(mark);
        FAIL();
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), Kind::RecordDeleted);
    }
    EXPECT_EQ(cursor->absolutePosition(), 0);
}

// Without rows both searches report NoMatch and do not throw; only asking for a bookmark is an
// error.
TEST(FindEmpty, FindsNothingOnAnEmptyTable) {
    StrainFile file;
    const auto database = Database::open(file.file());
    Cursor cursor(*database);
    cursor.findNext("x");
    EXPECT_TRUE(cursor.noMatch());
    cursor.findFirst("x");
    EXPECT_TRUE(cursor.noMatch());
    EXPECT_THROW((void)cursor.bookmark(), DatabaseError);
}

} // namespace
} // namespace vantrel::data

// A saved analysis survives a power loss right after the save: every
// connection syncs fully (synchronous EXTRA), and the file's own journal mode
// is kept, so a file another program switched to WAL works as before.

#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Statement.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vantrel::data {
namespace {

using model::Column;
using testing::RawConnection;
using testing::StrainFile;
using namespace std::chrono_literals;

std::int64_t pragmaNumber(const sqlite::Connection& connection, const char* sql) {
    sqlite::Statement statement(connection, sql);
    statement.step();
    return statement.int64(0);
}

std::string pragmaText(const sqlite::Connection& connection, const char* sql) {
    sqlite::Statement statement(connection, sql);
    statement.step();
    return std::string(statement.text(0));
}

constexpr std::int64_t kSynchronousExtra = 3;

TEST(Durability, ARollbackJournalFileIsSyncedFullyAndKeepsItsJournalMode) {
    StrainFile file(1);
    const auto connection = sqlite::Connection::openExisting(file.file(), 100ms);
    EXPECT_EQ(pragmaNumber(*connection, "PRAGMA synchronous"), kSynchronousExtra);
    EXPECT_EQ(pragmaText(*connection, "PRAGMA journal_mode"), "delete");
}

// Another program switched the file to WAL and is still working on it.
struct AWalFile : ::testing::Test {
    StrainFile file{3};
    RawConnection other{file.file()};
    void SetUp() override { ASSERT_EQ(other.scalar("PRAGMA journal_mode = WAL"), "wal"); }
};

TEST_F(AWalFile, StaysInWalAndIsSyncedFully) {
    const auto connection = sqlite::Connection::openExisting(file.file(), 100ms);
    EXPECT_EQ(pragmaNumber(*connection, "PRAGMA synchronous"), kSynchronousExtra);
    EXPECT_EQ(pragmaText(*connection, "PRAGMA journal_mode"), "wal");
}

TEST_F(AWalFile, OpensReadsAndWritesWhileTheOtherProgramReadsAndWritesToo) {
    auto database = Database::open(file.file());
    Cursor cursor(*database);
    // The other program holds a read transaction open across our write, as WAL allows.
    other.execute("BEGIN");
    EXPECT_EQ(other.scalar("SELECT employer FROM Strain WHERE uniqueid = 1"), "row 1");
    cursor.setField(Column::Employer, "Acme");
    ASSERT_NO_THROW(cursor.saveEdits());
    EXPECT_EQ(other.scalar("SELECT employer FROM Strain WHERE uniqueid = 1"), "row 1")
        << "its snapshot stays";
    other.execute("COMMIT");
    EXPECT_EQ(other.scalar("SELECT employer FROM Strain WHERE uniqueid = 1"), "Acme");

    other.execute("UPDATE Strain SET job = 'Welder' WHERE uniqueid = 1");
    cursor.setField(Column::Task, "Grind");
    // Their change to another column is seen before anything is written, then merged.
    ASSERT_THROW(cursor.saveEdits(), DatabaseError);
    cursor.resolveConflict(Column::Job, Cursor::Resolution::TakeStored);
    ASSERT_NO_THROW(cursor.saveEdits());
    cursor.addNew();
    cursor.setField(Column::Employer, "New");
    ASSERT_NO_THROW(cursor.update());
    cursor.moveLast();
    EXPECT_EQ(cursor.field(Column::Employer), "New");

    cursor.moveFirst();
    EXPECT_EQ(cursor.field(Column::Job), "Welder") << "the other's change shows";
    EXPECT_EQ(other.scalar("SELECT employer || '/' || job || '/' || task FROM Strain "
                           "WHERE uniqueid = 1"),
              "Acme/Welder/Grind");
    EXPECT_EQ(other.scalar("PRAGMA journal_mode"), "wal") << "the file's choice is kept";
}

TEST_F(AWalFile, EverythingSavedIsThereAfterAllConnectionsClose) {
    {
        auto database = Database::open(file.file());
        Cursor cursor(*database);
        cursor.setField(Column::Employer, "Kept");
        cursor.saveEdits();
    }
    // The last connection to close moves the log into the file.
    other.execute("PRAGMA wal_checkpoint(TRUNCATE)");
    RawConnection later(file.file());
    EXPECT_EQ(later.scalar("SELECT employer FROM Strain WHERE uniqueid = 1"), "Kept");
    EXPECT_EQ(later.scalar("PRAGMA integrity_check"), "ok");
}

} // namespace
} // namespace vantrel::data

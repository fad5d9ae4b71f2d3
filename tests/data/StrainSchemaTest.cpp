// schema.sql is the one schema: it declares the model's 24 columns, spelled
// as Columns.h spells them, and createStrainDatabase never overwrites.

#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/StrainSchemaSql.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vantrel::data {
namespace {

using testing::RawConnection;
using testing::StrainFile;
using testing::TempDir;

TEST(StrainSchema, DeclaresTheModelsColumnsInOrderWithTheirExactNames) {
    StrainFile file;
    RawConnection raw(file.file());
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(raw.handle(), "SELECT name, type, pk FROM pragma_table_info('Strain')", -1,
                       &statement, nullptr);
    std::vector<std::string> names;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        names.push_back(name);
        if (name == "uniqueid") {
            EXPECT_EQ(type, "INTEGER");
            // The pk field is the column's place in the primary key, counted from 1, and 0 for a
            // column outside it.
            EXPECT_EQ(sqlite3_column_int(statement, 2), 1);
        } else {
            EXPECT_EQ(type, "TEXT") << name;
        }
    }
    // A statement left unfinalized would keep the SQLite connection from closing fully.
    sqlite3_finalize(statement);
    const auto& expected = model::columnNames();
    EXPECT_EQ(names, std::vector<std::string>(expected.begin(), expected.end()));
    EXPECT_NE(kStrainSchemaSql.find("AUTOINCREMENT"), std::string_view::npos);
}

// With no row to stand on, both ends are true at once.
TEST(StrainSchema, ANewDatabaseOpensEmpty) {
    StrainFile file;
    const auto database = Database::open(file.file());
    Cursor cursor(*database);
    EXPECT_TRUE(cursor.bof());
    EXPECT_TRUE(cursor.eof());
}

TEST(StrainSchema, AnExistingFileIsNeverOverwritten) {
    TempDir dir;
    const auto file = dir.path() / "Strain.mdb";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // creation is tried.
    std::ofstream(file) << "the analyst's data";
    try {
        createStrainDatabase(file);
        // Reached only if the creation returns normally, which would otherwise pass unnoticed.
        FAIL();
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::AlreadyExists);
    }
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "the analyst's data");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "no leftovers beside it";
}

// The highest key is the one deleted, because that is where the two ways of giving keys differ: a
// plain INTEGER PRIMARY KEY would give 3 again, as the largest remaining key plus one, while
// AUTOINCREMENT remembers 3 and gives 4.
TEST(StrainSchema, NewKeysAlwaysGrowEvenAfterTheLastRowWasDeleted) {
    StrainFile file(3);
    {
        RawConnection raw(file.file());
        raw.execute("DELETE FROM Strain WHERE uniqueid = 3");
    }
    const auto database = Database::open(file.file());
    Cursor cursor(*database);
    cursor.addNew();
    cursor.update();
    cursor.moveLast();
    EXPECT_EQ(cursor.field("uniqueid"), "4") << "AUTOINCREMENT never reuses a key";
}

} // namespace
} // namespace vantrel::data

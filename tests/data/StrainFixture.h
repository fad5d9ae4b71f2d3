#pragma once

#include "data/StrainDatabaseFile.h"
#include "model/Columns.h"

#include "RawDatabase.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::data::testing {

using vantrel::testing::TempDir;

// A plain SQLite connection of the test's own, to set up and inspect the file
// behind the cursor's back (the "other program").
class RawConnection : public tools::RawDatabase {
public:
    using tools::RawDatabase::RawDatabase;

    std::int64_t count() { return std::stoll(*scalar("SELECT count(*) FROM Strain")); }

    // Inserts a row with employer, job and task (NULL where nullopt); returns its key.
    std::int64_t insert(std::optional<std::string> employer, std::optional<std::string> job = {},
                        std::optional<std::string> task = {}) {
        return RawDatabase::insert({{"employer", employer}, {"job", job}, {"task", task}});
    }
};

// A Strain.mdb made from schema.sql in a temporary folder, holding rows whose
// employer is "row 1", "row 2", ... (unless a test fills it itself).
class StrainFile {
public:
    explicit StrainFile(int rows = 0) : file_(dir_.path() / "Strain.mdb") {
        createStrainDatabase(file_);
        if (rows > 0) {
            RawConnection raw(file_);
            raw.execute("BEGIN");
            for (int i = 1; i <= rows; ++i)
                raw.insert("row " + std::to_string(i));
            raw.execute("COMMIT");
        }
    }
    const std::filesystem::path& file() const { return file_; }
    const std::filesystem::path& dir() const { return dir_.path(); }

private:
    TempDir dir_;
    std::filesystem::path file_;
};

} // namespace vantrel::data::testing

#pragma once

#include "data/StrainDatabaseFile.h"
#include "model/Columns.h"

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

// A temporary folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vantrel-data-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A plain SQLite connection of the test's own, to set up and inspect the file
// behind the cursor's back (the "other program").
class RawConnection {
public:
    explicit RawConnection(const std::filesystem::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.string());
        sqlite3_busy_timeout(db_, 2000);
    }
    ~RawConnection() { sqlite3_close_v2(db_); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // Runs SQL; returns SQLite's result code (no throw, so that a test can
    // expect a failure).
    int tryExecute(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    void execute(const std::string& sql) {
        if (tryExecute(sql) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
    }

    // The first column of the first row of a query, NULL as nullopt.
    std::optional<std::string> scalar(const std::string& sql,
                                      std::optional<std::int64_t> key = {}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
        if (key)
            sqlite3_bind_int64(statement, 1, *key);
        std::optional<std::string> result;
        if (sqlite3_step(statement) == SQLITE_ROW &&
            sqlite3_column_type(statement, 0) != SQLITE_NULL)
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return result;
    }

    std::int64_t count() { return std::stoll(*scalar("SELECT count(*) FROM Strain")); }

    // Inserts a row with employer, job and task (NULL where nullopt); returns its key.
    std::int64_t insert(std::optional<std::string> employer, std::optional<std::string> job = {},
                        std::optional<std::string> task = {}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, "INSERT INTO Strain (employer, job, task) VALUES (?1, ?2, ?3)", -1,
                           &statement, nullptr);
        const std::optional<std::string>* values[] = {&employer, &job, &task};
        for (int i = 0; i < 3; ++i) {
            if (*values[i])
                sqlite3_bind_text(statement, i + 1, (*values[i])->c_str(), -1, SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(std::string("insert: ") + sqlite3_errmsg(db_));
        return sqlite3_last_insert_rowid(db_);
    }

    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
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

#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

namespace vantrel::data {

namespace sqlite {
class Connection;
}

// The database file beside the program: appDir joined with "Strain.mdb",
// with no doubled separator when appDir ends in one.
std::filesystem::path databasePath(const std::filesystem::path& appDir);

inline constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

// One connection to Strain.mdb, shared with other connections and programs,
// read and write. Each window that shows analyses opens its own.
//
// open() checks everything a cursor relies on before anything can go wrong
// halfway: the file exists and is a SQLite database, it holds table Strain
// with all 24 columns (matched without regard to case) and uniqueid as its
// integer key, and it can be written now. It never creates the file and
// writes nothing; each failure is a DatabaseError whose text names the file
// and the problem.
class Database {
public:
    static std::unique_ptr<Database>
    open(const std::filesystem::path& file,
         std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& file() const noexcept;

private:
    friend class Cursor;

    explicit Database(std::unique_ptr<sqlite::Connection> connection);
    sqlite::Connection& connection() const noexcept { return *connection_; }

    std::unique_ptr<sqlite::Connection> connection_;
};

} // namespace vantrel::data

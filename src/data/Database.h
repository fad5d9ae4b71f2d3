#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

namespace vantrel::data {

namespace sqlite {
class Connection;
}

inline constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

// One connection to Strain.mdb, shared with other connections and programs,
// read and write, or read only when the file cannot be written and the
// caller accepts that. Each window that shows analyses opens its own.
//
// open() checks everything a cursor relies on before anything can go wrong
// halfway: the file exists and is a SQLite database, it holds table Strain
// with all 24 columns (matched without regard to case) and uniqueid as its
// integer key, and it can be written now (or, with ReadIfNotWritable, opens
// it for reading when it cannot; every write then throws ReadOnly). It never
// creates the file and
// writes nothing; each failure is a DatabaseError whose text names the file
// and the problem.
class Database {
public:
    enum class Access { ReadWrite, ReadIfNotWritable };

    static std::unique_ptr<Database>
    open(const std::filesystem::path& file,
         std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout,
         Access access = Access::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& file() const noexcept;
    bool readOnly() const noexcept;
    // Throws the ReadOnly DatabaseError every write meets when readOnly().
    void requireWritable() const;

private:
    friend class Cursor;

    explicit Database(std::unique_ptr<sqlite::Connection> connection);
    sqlite::Connection& connection() const noexcept { return *connection_; }

    std::unique_ptr<sqlite::Connection> connection_;
};

} // namespace vantrel::data

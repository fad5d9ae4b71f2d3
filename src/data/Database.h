#pragma once

#include "data/PasswordPrompt.h"
#include "data/ServerWait.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace vantrel::data {

class Store;

inline constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

// One connection to the analyses: Strain.mdb, shared with other connections
// and programs, read and write, or read only when the file cannot be written
// and the caller accepts that; or a team database on a PostgreSQL server.
// Each window that shows analyses opens its own.
//
// open() checks everything a cursor relies on before anything can go wrong
// halfway. For a file: it exists and is a SQLite database, it holds table
// Strain with all 24 columns (matched without regard to case) and uniqueid
// as its integer key, and it can be written now (or, with
// ReadIfNotWritable, opens it for reading when it cannot; every write then
// throws ReadOnly). For a server (location a connection URI, postgresql://
// or postgres://): the server answers, the login succeeds (asking prompt for
// a password when the server wants one that libpq's password or service file
// did not give; a window's waiting goes to waiting), and table "Strain" is
// one the cursor can use (a login that may only read opens it read-only). It never
// creates anything and writes nothing; each failure is a DatabaseError
// whose text names the database and the problem.
class Database {
public:
    // ReadOnly: for reading only, whether or not the file could be written
    // (an export, the source of a copy).
    enum class Access { ReadWrite, ReadIfNotWritable, ReadOnly };

    static std::unique_ptr<Database>
    open(const std::filesystem::path& location,
         std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout,
         Access access = Access::ReadWrite, const PasswordPrompt& prompt = {},
         WaitHook waiting = {});
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The file; empty for a team database on a server.
    const std::filesystem::path& file() const noexcept;
    bool onServer() const noexcept;
    // How captions and messages name it: the file's path, or "team on
    // db.example.org" (never a password).
    const std::string& name() const noexcept;
    bool readOnly() const noexcept;
    // Throws the ReadOnly DatabaseError every write meets when readOnly().
    void requireWritable() const;

    // The table itself, for work on all of it at once (an export); a window
    // moves through it with a Cursor.
    Store& store() const noexcept { return *m_store; }

private:
    Database(std::unique_ptr<Store> store, std::filesystem::path file);

    std::unique_ptr<Store> m_store;
    std::filesystem::path m_file;
};

} // namespace vantrel::data

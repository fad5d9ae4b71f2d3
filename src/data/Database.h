#pragma once

#include "data/OpenOptions.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace vantrel::data {

class Store;

// One connection to the analyses: Strain.mdb, shared with other connections
// and programs, read and write, or read only when the file cannot be written
// and the caller accepts that; or a team database on a PostgreSQL server.
// Each window that shows analyses opens its own.
//
// open() goes through openStore() (OpenStore.h), with its checks; it keeps
// whether the table is a file or on a server, for captions and messages.
class Database {
public:
    using Access = data::Access;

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

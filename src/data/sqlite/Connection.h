#pragma once

#include "data/DatabaseError.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;

namespace vantrel::data::sqlite {

// One SQLite connection to one file. It owns the handle, knows the file's name
// for messages, and turns every result code into a DatabaseError (check), so
// that no call site has to word a failure itself.
class Connection {
public:
    // Opens an existing file for reading and writing (or for reading only),
    // never creating it.
    static std::unique_ptr<Connection> openExisting(const std::filesystem::path& file,
                                                    std::chrono::milliseconds busyTimeout,
                                                    bool readOnly = false);
    // Creates a new, empty file (for createStrainDatabase only).
    static std::unique_ptr<Connection> createNew(const std::filesystem::path& file);
    // The empty file a new database is built in before it has its name (an
    // OutputFile's workPath, /proc/self/fd/N while it has none), without a
    // journal: the file is private until published and dropped on failure.
    // Messages name it shownAs.
    static std::unique_ptr<Connection> openWork(const std::filesystem::path& workPath,
                                                const std::filesystem::path& shownAs);

    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const noexcept { return m_db.get(); }
    const std::filesystem::path& file() const noexcept { return m_file; }

    // Throws the DatabaseError that describes rc unless rc is a success code.
    void check(int rc) const;
    [[noreturn]] void fail(int rc) const;
    // A failure of the store's own: "The database file "<file>" <problem>".
    [[noreturn]] void fail(DatabaseError::Kind kind, Text problem, int rc = 0) const;

    // Runs SQL text that returns no rows (several statements allowed).
    void execute(std::string_view sql) const;

    // True when nothing can be written through this connection.
    bool readOnly() const noexcept;

    // Changes this connection has made since it opened.
    long long totalChanges() const noexcept;

private:
    struct Closer {
        void operator()(sqlite3* db) const noexcept;
    };

    Connection(sqlite3* db, std::filesystem::path file);

    std::unique_ptr<sqlite3, Closer> m_db;
    std::filesystem::path m_file;
};

// The file's name as the messages quote it: UTF-8, each byte of the name
// that is no UTF-8 written as \xE9.
std::string displayName(const std::filesystem::path& file);

// Why nothing can be written through a connection opened for reading.
inline constexpr Text::Source kOpenedForReading = VANTREL_TRANSLATE_NOOP(
    "vantrel::data::DatabaseError",
    "is read-only, so it was opened for reading only: nothing can be saved to it or deleted "
    "from it.");

// "The database file "<file>" <problem>".
Text fileMessage(const std::filesystem::path& file, Text problem);

} // namespace vantrel::data::sqlite

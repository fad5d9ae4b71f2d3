#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vantrel::tools {

// A plain SQLite connection beside the store, for the tests, the benchmarks
// and the generator: it sets up and inspects a file the way another program
// would, and is the raw baseline the store is timed against. Every failure
// throws std::runtime_error, except tryExecute, which returns SQLite's code so
// that a test can expect one.
class RawDatabase {
public:
    enum class Open { Existing, CreateIfMissing };

    explicit RawDatabase(const std::filesystem::path& file, Open mode = Open::Existing);
    ~RawDatabase();
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    int tryExecute(const std::string& sql) noexcept;
    void execute(const std::string& sql);

    // The first column of the first row, NULL as nullopt; ?1 bound to key when given.
    std::optional<std::string> scalar(const std::string& sql, std::optional<std::int64_t> key = {});
    // The first column of every row.
    std::vector<std::optional<std::string>> column(const std::string& sql);

    // Inserts one row into table Strain with the named columns (NULL where
    // nullopt, every other column NULL too); returns its uniqueid.
    using Values = std::vector<std::pair<std::string, std::optional<std::string>>>;
    std::int64_t insert(const Values& values);

    sqlite3* handle() const noexcept { return m_db; }
    [[noreturn]] void fail(std::string_view what) const;

private:
    sqlite3* m_db = nullptr;
};

// A prepared statement of a RawDatabase, finalized when it goes.
class RawStatement {
public:
    RawStatement(RawDatabase& database, const std::string& sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    // Parameters are numbered from 1, as in SQL; texts are copied.
    void bind(int index, const std::optional<std::string_view>& text);
    void bind(int index, std::int64_t value);
    // True when a row is ready; false when done; throws on failure.
    bool step();
    void reset() noexcept;

    std::int64_t int64(int column) const noexcept;
    std::optional<std::string> text(int column) const;

private:
    RawDatabase& m_database;
    sqlite3_stmt* m_statement = nullptr;
};

} // namespace vantrel::tools

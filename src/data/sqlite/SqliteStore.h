#pragma once

#include "data/OpenOptions.h"
#include "data/Store.h"
#include "data/sqlite/Statement.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace vantrel::data::sqlite {

class Connection;

// Table Strain of a Strain.mdb file. The statements a cursor runs at every
// move are prepared once and kept.
class SqliteStore : public Store {
public:
    // Opens the file after checking what a cursor relies on: it exists and is
    // a SQLite database (not an Access file, a folder or an empty file), it
    // holds table Strain with all 24 columns (matched without regard to case)
    // and uniqueid as the integer key the database numbers itself, and, unless
    // access is ReadOnly, it can be written now (with ReadIfNotWritable a file
    // that cannot be opens for reading). Writes nothing.
    static std::unique_ptr<SqliteStore>
    open(const std::filesystem::path& file, Access access = Access::ReadWrite,
         std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
    // Over a connection whose file open() would accept.
    static std::unique_ptr<SqliteStore> over(std::unique_ptr<Connection> connection);
    ~SqliteStore() override;

    const std::string& name() const noexcept override { return m_name; }
    const std::filesystem::path& file() const noexcept;
    const Connection& connection() const noexcept { return *m_connection; }

    std::int64_t countRows() override;
    std::size_t readRows(std::int64_t after, std::size_t limit,
                         const std::function<void(const Row&)>& take) override;
    void beginWrite() override;
    void beginSnapshot() override;
    void beginChange() override;
    void commit() override;
    void rollback() noexcept override;
    void insertRows(std::span<const Row> rows, bool keepKeys,
                    std::vector<std::int64_t>* newKeys = nullptr) override;

    std::optional<std::int64_t> largestKey() override;
    std::size_t readKeys(std::int64_t after, std::int64_t upTo, std::size_t limit,
                         const std::function<void(std::int64_t)>& take) override;
    bool readRow(std::int64_t key, Row& into, StoredRow* stored = nullptr) override;
    WriteOutcome updateIfUnchanged(std::int64_t key, std::span<const model::Column> columns,
                                   const Row& values, const StoredRow& shown) override;
    std::int64_t insertRow(std::span<const model::Column> columns, const Row& values) override;
    bool deleteRow(std::int64_t key) override;
    void findKeys(std::int64_t low, std::int64_t high, std::string_view text,
                  const std::function<bool(std::int64_t)>& visit) override;
    std::string changeStamp() override;
    std::string othersChangeStamp() override;
    bool sameTable(const Store& other) const override;
    bool readOnly() const noexcept override;

private:
    explicit SqliteStore(std::unique_ptr<Connection> connection);
    void requireWritable() const;

    std::unique_ptr<Connection> m_connection;
    std::string m_name;
    Statement m_selectRow;
    Statement m_keysAfter;
    Statement m_largestKey;
    Statement m_findInRange;
    Statement m_dataVersion;
    Statement m_deleteRow;
};

} // namespace vantrel::data::sqlite

#pragma once

#include "data/Store.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace vantrel::data::sqlite {

class Connection;

// Table Strain of a Strain.mdb file, opened with the checks of Database::open.
class SqliteStore : public Store {
public:
    static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file);
    ~SqliteStore() override;

    const std::string& name() const noexcept override { return name_; }

    std::int64_t countRows() override;
    std::size_t readRows(std::int64_t after, std::size_t limit,
                         const std::function<void(const Row&)>& take) override;
    void beginWrite() override;
    void beginSnapshot() override;
    void commit() override;
    void rollback() noexcept override;
    void insertRows(std::span<const Row> rows, bool keepKeys) override;

    void readKeys(const std::function<void(std::int64_t)>& take) override;
    bool readRow(std::int64_t key, Row& into) override;
    WriteOutcome updateIfUnchanged(std::int64_t key, std::span<const model::Column> columns,
                                   const Row& values, const Row& shown) override;
    std::int64_t insertRow(std::span<const model::Column> columns, const Row& values) override;
    bool deleteRow(std::int64_t key) override;
    void findKeys(std::int64_t low, std::int64_t high, std::string_view text,
                  const std::function<bool(std::int64_t)>& visit) override;
    std::string changeStamp() override;

private:
    explicit SqliteStore(std::unique_ptr<Connection> connection);

    std::unique_ptr<Connection> connection_;
    std::string name_;
};

} // namespace vantrel::data::sqlite

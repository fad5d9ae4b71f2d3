#include "data/OpenStore.h"

#include "data/StrainDatabaseFile.h"
#include "data/postgres/PostgresStore.h"
#include "data/postgres/ServerAddress.h"
#include "data/sqlite/SqliteStore.h"

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace vantrel::data {

namespace {

constexpr std::size_t kBatch = 2000;

std::filesystem::path pathOf(std::string_view location) {
    return std::filesystem::path(std::u8string(location.begin(), location.end()));
}

} // namespace

std::unique_ptr<Store> openStore(std::string_view location, const PasswordPrompt& prompt,
                                 bool createFile, WaitHook waiting) {
    if (postgres::isServerUri(location))
        return postgres::PostgresStore::open(location, prompt, std::move(waiting));
    const std::filesystem::path file = pathOf(location);
    std::error_code ignored;
    if (createFile && !std::filesystem::exists(file, ignored))
        createStrainDatabase(file);
    return sqlite::SqliteStore::open(file);
}

std::int64_t copyAnalyses(Store& from, Store& to) {
    StoreTransaction read = from.transaction(TransactionKind::Snapshot);
    const bool mayKeepKeys = to.reserveKeys(from.largestKey().value_or(0));
    StoreTransaction write = to.transaction(TransactionKind::Write);
    const bool keepKeys = mayKeepKeys && to.countRows() == 0;
    std::vector<Row> batch;
    batch.reserve(kBatch);
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    std::int64_t copied = 0;
    for (;;) {
        batch.clear();
        from.readRows(after, kBatch, [&](const Row& row) { batch.push_back(row); });
        if (batch.empty())
            break;
        after = std::stoll(*batch.back()[0]);
        to.insertRows(batch, keepKeys);
        copied += static_cast<std::int64_t>(batch.size());
    }
    read.commit();
    write.commit();
    return copied;
}

} // namespace vantrel::data

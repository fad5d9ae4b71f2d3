#include "data/sqlite/SqliteStore.h"

#include "data/Database.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Sql.h"
#include "data/sqlite/Statement.h"

#include <sqlite3.h>

namespace vantrel::data::sqlite {

namespace {

std::string columnList(int first) {
    std::string list;
    for (int i = first; i < model::kColumnCount; ++i) {
        if (i > first)
            list += ", ";
        list += '"';
        list += model::columnName(static_cast<model::Column>(i));
        list += '"';
    }
    return list;
}

} // namespace

SqliteStore::SqliteStore(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)), name_(displayName(connection_->file())),
      selectRow_(*connection_, sql::selectRow()), keysAfter_(*connection_, sql::kKeysAfter),
      largestKey_(*connection_, sql::kLargestKey), findInRange_(*connection_, sql::kFindInRange),
      dataVersion_(*connection_, sql::kDataVersion), deleteRow_(*connection_, sql::kDeleteRow) {
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file) {
    // The same checks as the windows' connections make, then a connection of its own.
    Database::open(file);
    return over(Connection::openExisting(file, kDefaultBusyTimeout));
}

std::unique_ptr<SqliteStore> SqliteStore::over(std::unique_ptr<Connection> connection) {
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(connection)));
}

const std::filesystem::path& SqliteStore::file() const noexcept {
    return connection_->file();
}

bool SqliteStore::readOnly() const noexcept {
    return connection_->readOnly();
}

void SqliteStore::requireWritable() const {
    if (readOnly())
        connection_->fail(DatabaseError::Kind::ReadOnly, kOpenedForReading);
}

std::int64_t SqliteStore::countRows() {
    Statement count(*connection_, "SELECT count(*) FROM Strain");
    count.step();
    return count.int64(0);
}

std::size_t SqliteStore::readRows(std::int64_t after, std::size_t limit,
                                  const std::function<void(const Row&)>& take) {
    Statement select(*connection_,
                     "SELECT " + columnList(0) +
                         " FROM Strain WHERE uniqueid > ?1 ORDER BY uniqueid LIMIT ?2");
    select.bind(1, after);
    select.bind(2, static_cast<std::int64_t>(limit));
    std::size_t count = 0;
    Row row;
    while (select.step()) {
        // Into the same strings row after row: no allocation once they are long enough.
        for (int c = 0; c < model::kColumnCount; ++c) {
            auto& value = row[static_cast<std::size_t>(c)];
            if (select.isNull(c))
                value.reset();
            else if (value)
                value->assign(select.text(c));
            else
                value.emplace(select.text(c));
        }
        take(row);
        ++count;
    }
    return count;
}

void SqliteStore::beginWrite() {
    requireWritable();
    connection_->execute(sql::kBeginImmediate);
}

void SqliteStore::beginChange() {
    // IMMEDIATE: the write lock is taken at once, where the busy timeout applies.
    beginWrite();
}

void SqliteStore::beginSnapshot() {
    connection_->execute("BEGIN");
}

void SqliteStore::commit() {
    connection_->execute(sql::kCommit);
}

void SqliteStore::rollback() noexcept {
    // A failed COMMIT can leave the transaction open; SQLite may also have
    // rolled back on its own already, in which case there is nothing to do.
    if (!sqlite3_get_autocommit(connection_->handle()))
        sqlite3_exec(connection_->handle(), sql::kRollback, nullptr, nullptr, nullptr);
}

void SqliteStore::insertRows(std::span<const Row> rows, bool keepKeys) {
    const int first = keepKeys ? 0 : 1;
    std::string sql = "INSERT INTO Strain (" + columnList(first) + ") VALUES (";
    for (int c = first; c < model::kColumnCount; ++c) {
        sql += c > first ? ", ?" : "?";
        sql += std::to_string(c - first + 1);
    }
    sql += ')';
    Statement insert(*connection_, sql);
    for (const Row& row : rows) {
        for (int c = first; c < model::kColumnCount; ++c)
            insert.bind(c - first + 1, row[static_cast<std::size_t>(c)]);
        insert.step();
        insert.reset();
    }
}

std::optional<std::int64_t> SqliteStore::largestKey() {
    ResetOnExit reset(largestKey_);
    if (!largestKey_.step() || largestKey_.isNull(0))
        return std::nullopt;
    return largestKey_.int64(0);
}

std::size_t SqliteStore::readKeys(std::int64_t after, std::int64_t upTo, std::size_t limit,
                                  const std::function<void(std::int64_t)>& take) {
    ResetOnExit reset(keysAfter_);
    keysAfter_.bind(1, after);
    keysAfter_.bind(2, upTo);
    keysAfter_.bind(3, static_cast<std::int64_t>(limit));
    std::size_t count = 0;
    while (keysAfter_.step()) {
        take(keysAfter_.int64(0));
        ++count;
    }
    return count;
}

bool SqliteStore::readRow(std::int64_t key, Row& into, StoredRow* stored) {
    ResetOnExit reset(selectRow_);
    selectRow_.bind(1, key);
    if (!selectRow_.step())
        return false;
    for (int c = 0; c < model::kColumnCount; ++c) {
        const auto at = static_cast<std::size_t>(c);
        if (stored != nullptr)
            (*stored)[at] = selectRow_.value(c, into[at]);
        else
            into[at] = selectRow_.optionalText(c);
    }
    return true;
}

Store::WriteOutcome SqliteStore::updateIfUnchanged(std::int64_t key,
                                                   std::span<const model::Column> columns,
                                                   const Row& values, const StoredRow& shown) {
    {
        Statement update(*connection_, sql::updateColumnsIfUnchanged(columns));
        int parameter = 1;
        for (const model::Column column : columns)
            update.bind(parameter++, values[static_cast<std::size_t>(column)]);
        update.bind(parameter++, key);
        for (const model::Column column : columns)
            update.bind(parameter++, shown[static_cast<std::size_t>(column)]);
        update.step();
    }
    if (sqlite3_changes64(connection_->handle()) > 0)
        return WriteOutcome::Written;
    Statement exists(*connection_, "SELECT 1 FROM Strain WHERE uniqueid = ?1");
    exists.bind(1, key);
    return exists.step() ? WriteOutcome::Changed : WriteOutcome::Gone;
}

std::int64_t SqliteStore::insertRow(std::span<const model::Column> columns, const Row& values) {
    Statement insert(*connection_, sql::insertRow(columns));
    int parameter = 1;
    for (const model::Column column : columns)
        insert.bind(parameter++, values[static_cast<std::size_t>(column)]);
    insert.step();
    return sqlite3_last_insert_rowid(connection_->handle());
}

bool SqliteStore::deleteRow(std::int64_t key) {
    ResetOnExit reset(deleteRow_);
    deleteRow_.bind(1, key);
    deleteRow_.step();
    return sqlite3_changes64(connection_->handle()) > 0;
}

void SqliteStore::findKeys(std::int64_t low, std::int64_t high, std::string_view text,
                           const std::function<bool(std::int64_t)>& visit) {
    std::string pattern = "%";
    pattern += text;
    pattern += '%';
    ResetOnExit reset(findInRange_);
    findInRange_.bind(1, low);
    findInRange_.bind(2, high);
    findInRange_.bind(3, std::string_view(pattern));
    while (findInRange_.step()) {
        if (visit(findInRange_.int64(0)))
            return;
    }
}

std::string SqliteStore::othersChangeStamp() {
    // Changes when another connection commits to the file, not with this one's own writes.
    ResetOnExit reset(dataVersion_);
    dataVersion_.step();
    return std::to_string(dataVersion_.int64(0));
}

std::string SqliteStore::changeStamp() {
    return othersChangeStamp() + ":" + std::to_string(connection_->totalChanges());
}

bool SqliteStore::sameTable(const Store& other) const {
    const auto* file = dynamic_cast<const SqliteStore*>(&other);
    if (file == nullptr)
        return false;
    std::error_code error;
    return std::filesystem::equivalent(this->file(), file->file(), error);
}

} // namespace vantrel::data::sqlite

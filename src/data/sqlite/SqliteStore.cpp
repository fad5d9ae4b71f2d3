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
    : m_connection(std::move(connection)), m_name(displayName(m_connection->file())),
      m_selectRow(*m_connection, sql::selectRow()), m_keysAfter(*m_connection, sql::kKeysAfter),
      m_largestKey(*m_connection, sql::kLargestKey),
      m_findInRange(*m_connection, sql::kFindInRange),
      m_dataVersion(*m_connection, sql::kDataVersion), m_deleteRow(*m_connection, sql::kDeleteRow) {
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file) {
    // The same checks as the windows' connections make, then a connection of its own.
    Database::open(file);
    return over(Connection::openExisting(file, kDefaultBusyTimeout));
}

std::unique_ptr<SqliteStore> SqliteStore::openForReading(const std::filesystem::path& file) {
    Database::open(file, kDefaultBusyTimeout, Database::Access::ReadOnly);
    return over(Connection::openExisting(file, kDefaultBusyTimeout, true));
}

std::unique_ptr<SqliteStore> SqliteStore::over(std::unique_ptr<Connection> connection) {
    return std::unique_ptr<SqliteStore>(new SqliteStore(std::move(connection)));
}

const std::filesystem::path& SqliteStore::file() const noexcept {
    return m_connection->file();
}

bool SqliteStore::readOnly() const noexcept {
    return m_connection->readOnly();
}

void SqliteStore::requireWritable() const {
    if (readOnly())
        m_connection->fail(DatabaseError::Kind::ReadOnly, kOpenedForReading);
}

std::int64_t SqliteStore::countRows() {
    Statement count(*m_connection, "SELECT count(*) FROM Strain");
    count.step();
    return count.int64(0);
}

std::size_t SqliteStore::readRows(std::int64_t after, std::size_t limit,
                                  const std::function<void(const Row&)>& take) {
    Statement select(*m_connection,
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
    m_connection->execute(sql::kBeginImmediate);
}

void SqliteStore::beginChange() {
    // IMMEDIATE: the write lock is taken at once, where the busy timeout applies.
    beginWrite();
}

void SqliteStore::beginSnapshot() {
    m_connection->execute("BEGIN");
}

void SqliteStore::commit() {
    m_connection->execute(sql::kCommit);
}

void SqliteStore::rollback() noexcept {
    // A failed COMMIT can leave the transaction open; SQLite may also have
    // rolled back on its own already, in which case there is nothing to do.
    if (!sqlite3_get_autocommit(m_connection->handle()))
        sqlite3_exec(m_connection->handle(), sql::kRollback, nullptr, nullptr, nullptr);
}

void SqliteStore::insertRows(std::span<const Row> rows, bool keepKeys,
                             std::vector<std::int64_t>* newKeys) {
    const int first = keepKeys ? 0 : 1;
    std::string sql = "INSERT INTO Strain (" + columnList(first) + ") VALUES (";
    for (int c = first; c < model::kColumnCount; ++c) {
        sql += c > first ? ", ?" : "?";
        sql += std::to_string(c - first + 1);
    }
    sql += ')';
    Statement insert(*m_connection, sql);
    for (const Row& row : rows) {
        for (int c = first; c < model::kColumnCount; ++c)
            insert.bind(c - first + 1, row[static_cast<std::size_t>(c)]);
        insert.step();
        insert.reset();
        if (newKeys && !keepKeys)
            newKeys->push_back(sqlite3_last_insert_rowid(m_connection->handle()));
    }
}

std::optional<std::int64_t> SqliteStore::largestKey() {
    ResetOnExit reset(m_largestKey);
    if (!m_largestKey.step() || m_largestKey.isNull(0))
        return std::nullopt;
    return m_largestKey.int64(0);
}

std::size_t SqliteStore::readKeys(std::int64_t after, std::int64_t upTo, std::size_t limit,
                                  const std::function<void(std::int64_t)>& take) {
    ResetOnExit reset(m_keysAfter);
    m_keysAfter.bind(1, after);
    m_keysAfter.bind(2, upTo);
    m_keysAfter.bind(3, static_cast<std::int64_t>(limit));
    std::size_t count = 0;
    while (m_keysAfter.step()) {
        take(m_keysAfter.int64(0));
        ++count;
    }
    return count;
}

bool SqliteStore::readRow(std::int64_t key, Row& into, StoredRow* stored) {
    ResetOnExit reset(m_selectRow);
    m_selectRow.bind(1, key);
    if (!m_selectRow.step())
        return false;
    for (int c = 0; c < model::kColumnCount; ++c) {
        const auto at = static_cast<std::size_t>(c);
        if (stored != nullptr)
            (*stored)[at] = m_selectRow.value(c, into[at]);
        else
            into[at] = m_selectRow.optionalText(c);
    }
    return true;
}

Store::WriteOutcome SqliteStore::updateIfUnchanged(std::int64_t key,
                                                   std::span<const model::Column> columns,
                                                   const Row& values, const StoredRow& shown) {
    {
        Statement update(*m_connection, sql::updateColumnsIfUnchanged(columns));
        int parameter = 1;
        for (const model::Column column : columns)
            update.bind(parameter++, values[static_cast<std::size_t>(column)]);
        update.bind(parameter++, key);
        for (const model::Column column : columns)
            update.bind(parameter++, shown[static_cast<std::size_t>(column)]);
        update.step();
    }
    if (sqlite3_changes64(m_connection->handle()) > 0)
        return WriteOutcome::Written;
    Statement exists(*m_connection, "SELECT 1 FROM Strain WHERE uniqueid = ?1");
    exists.bind(1, key);
    return exists.step() ? WriteOutcome::Changed : WriteOutcome::Gone;
}

std::int64_t SqliteStore::insertRow(std::span<const model::Column> columns, const Row& values) {
    Statement insert(*m_connection, sql::insertRow(columns));
    int parameter = 1;
    for (const model::Column column : columns)
        insert.bind(parameter++, values[static_cast<std::size_t>(column)]);
    insert.step();
    return sqlite3_last_insert_rowid(m_connection->handle());
}

bool SqliteStore::deleteRow(std::int64_t key) {
    ResetOnExit reset(m_deleteRow);
    m_deleteRow.bind(1, key);
    m_deleteRow.step();
    return sqlite3_changes64(m_connection->handle()) > 0;
}

void SqliteStore::findKeys(std::int64_t low, std::int64_t high, std::string_view text,
                           const std::function<bool(std::int64_t)>& visit) {
    std::string pattern = "%";
    pattern += text;
    pattern += '%';
    ResetOnExit reset(m_findInRange);
    m_findInRange.bind(1, low);
    m_findInRange.bind(2, high);
    m_findInRange.bind(3, std::string_view(pattern));
    while (m_findInRange.step()) {
        if (visit(m_findInRange.int64(0)))
            return;
    }
}

std::string SqliteStore::othersChangeStamp() {
    // Changes when another connection commits to the file, not with this one's own writes.
    ResetOnExit reset(m_dataVersion);
    m_dataVersion.step();
    return std::to_string(m_dataVersion.int64(0));
}

std::string SqliteStore::changeStamp() {
    return othersChangeStamp() + ":" + std::to_string(m_connection->totalChanges());
}

bool SqliteStore::sameTable(const Store& other) const {
    const auto* file = dynamic_cast<const SqliteStore*>(&other);
    if (file == nullptr)
        return false;
    std::error_code error;
    return std::filesystem::equivalent(this->file(), file->file(), error);
}

} // namespace vantrel::data::sqlite

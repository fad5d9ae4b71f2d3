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
    : connection_(std::move(connection)), name_(displayName(connection_->file())) {
}

SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file) {
    // The same checks as the windows' connections make, then a connection of its own.
    Database::open(file);
    return std::unique_ptr<SqliteStore>(
        new SqliteStore(Connection::openExisting(file, kDefaultBusyTimeout)));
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
        for (int c = 0; c < model::kColumnCount; ++c)
            row[static_cast<std::size_t>(c)] = select.optionalText(c);
        take(row);
        ++count;
    }
    return count;
}

void SqliteStore::beginWrite() {
    connection_->execute(sql::kBeginImmediate);
}

void SqliteStore::beginSnapshot() {
    connection_->execute("BEGIN");
}

void SqliteStore::commit() {
    connection_->execute(sql::kCommit);
}

void SqliteStore::rollback() noexcept {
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

void SqliteStore::readKeys(const std::function<void(std::int64_t)>& take) {
    Statement keys(*connection_, sql::kKeyset);
    while (keys.step())
        take(keys.int64(0));
}

bool SqliteStore::readRow(std::int64_t key, Row& into) {
    Statement select(*connection_, sql::selectRow());
    select.bind(1, key);
    if (!select.step())
        return false;
    for (int c = 0; c < model::kColumnCount; ++c)
        into[static_cast<std::size_t>(c)] = select.optionalText(c);
    return true;
}

Store::WriteOutcome SqliteStore::updateIfUnchanged(std::int64_t key,
                                                   std::span<const model::Column> columns,
                                                   const Row& values, const Row& shown) {
    std::string sql = "UPDATE Strain SET ";
    std::string condition = " WHERE uniqueid = ?1";
    int parameter = 2;
    for (const model::Column column : columns) {
        const std::string name = "\"" + std::string(model::columnName(column)) + "\"";
        sql += parameter > 2 ? ", " : "";
        sql += name + " = ?" + std::to_string(parameter++);
        condition += " AND " + name + " IS ?" + std::to_string(parameter++) + " COLLATE BINARY";
    }
    Statement update(*connection_, sql + condition);
    update.bind(1, key);
    parameter = 2;
    for (const model::Column column : columns) {
        update.bind(parameter++, values[static_cast<std::size_t>(column)]);
        update.bind(parameter++, shown[static_cast<std::size_t>(column)]);
    }
    update.step();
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
    Statement remove(*connection_, sql::kDeleteRow);
    remove.bind(1, key);
    remove.step();
    return sqlite3_changes64(connection_->handle()) > 0;
}

void SqliteStore::findKeys(std::int64_t low, std::int64_t high, std::string_view text,
                           const std::function<bool(std::int64_t)>& visit) {
    const std::string pattern = "%" + std::string(text) + "%";
    Statement find(*connection_, sql::kFindInRange);
    find.bind(1, low);
    find.bind(2, high);
    find.bind(3, std::string_view(pattern));
    while (find.step()) {
        if (visit(find.int64(0)))
            return;
    }
}

std::string SqliteStore::changeStamp() {
    Statement version(*connection_, sql::kDataVersion);
    version.step();
    return std::to_string(version.int64(0)) + ":" + std::to_string(connection_->totalChanges());
}

} // namespace vantrel::data::sqlite

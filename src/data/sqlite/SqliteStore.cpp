/*
 * Serves table Strain of a SQLite file as a Store: open() checks the file, then the table, then
 * whether it can be written, and only then prepares the statements that are kept. Every statement
 * runs on the one connection, so a transaction begun here covers all reads and writes until
 * commit() or rollback(). The methods that use a kept statement reset it on the way out, so that
 * the next call can bind it again and no read stays open. Change counts and new row numbers belong
 * to the connection, and are therefore read right after the write they describe.
 */
#include "data/sqlite/SqliteStore.h"

#include "data/DatabaseError.h"
#include "data/FileKind.h"
#include "data/Log.h"
#include "data/MissingColumns.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Sql.h"
#include "data/sqlite/Statement.h"

#include <sqlite3.h>

#ifdef _WIN32
#include "data/WindowsFiles.h"
#elif __has_include(<unistd.h>)
#include <unistd.h>
#define VANTREL_HAS_ACCESS 1
#endif

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>

namespace vantrel::data::sqlite {

namespace {

using Kind = DatabaseError::Kind;

// Used before there is a connection to fail on, hence the code 0 in place of one from SQLite.
// Being noreturn, it lets the cases of checkFileItself end without a break.
[[noreturn]] void refuse(const std::filesystem::path& file, Kind kind, Text problem) {
    throw DatabaseError(kind, 0, fileMessage(file, std::move(problem)));
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    // The casts matter: std::tolower is undefined for a negative char, which a byte of a UTF-8
    // name can be.
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// What SQLite cannot say: that the file is there at all, that it is a folder,
// a named pipe or a device (which SQLite would wait on or read without end),
// that it is empty, or that it is an Access file from the program's old days.
// Nothing but a regular file is opened.
void checkFileItself(const std::filesystem::path& file) {
    const FileLook look = lookAt(file);
    switch (look.node) {
    case NodeKind::Missing:
        refuse(file, Kind::FileNotFound,
               VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "was not found."));
    case NodeKind::Folder:
        refuse(file, Kind::NotADatabase,
               VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                      "is a folder, not a database file."));
    case NodeKind::Pipe:
        refuse(file, Kind::NotADatabase,
               VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                      "is a named pipe (FIFO), not a database file."));
    case NodeKind::Device:
        refuse(file, Kind::NotADatabase,
               VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                      "is a device, not a database file."));
    case NodeKind::Socket:
        refuse(file, Kind::NotADatabase,
               VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                      "is a socket, not a database file."));
    case NodeKind::Other:
        // Here the look itself may have failed, which says nothing about what the file is; so it
        // counts as a storage problem, not as a wrong kind of file.
        if (look.unreadable)
            refuse(file, Kind::Storage,
                   VANTREL_TRANSLATE_NOOP(
                       "vantrel::data::DatabaseError",
                       "could not be opened; you may not have permission to read it."));
        refuse(file, Kind::NotADatabase,
               VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "is not a database file."));
    case NodeKind::File:
        break;
    }
    // SQLite takes a file of zero bytes for a valid database without tables, so opening it would
    // not fail.
    if (look.empty)
        refuse(file, Kind::NotADatabase,
               VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                      "is empty; it is not a Vantrel database."));
#ifdef _WIN32
    if (look.kind == FileKind::Access)
        refuse(file, Kind::NotADatabase,
               VANTREL_TRANSLATE_NOOP(
                   "vantrel::data::DatabaseError",
                   "is a Microsoft Access database. The Windows version of Vantrel cannot read "
                   "Access databases: convert it with Vantrel on Linux (which offers to when the "
                   "file is opened), then open the converted file here."));
#else
    if (look.kind == FileKind::Access)
        refuse(file, Kind::NotADatabase,
               VANTREL_TRANSLATE_NOOP(
                   "vantrel::data::DatabaseError",
                   "is a Microsoft Access database, which this version of Vantrel cannot read; it "
                   "needs a SQLite database."));
#endif
}

void checkTable(const Connection& connection) {
    {
        Statement findTable(connection, sql::kFindStrainTable);
        if (!findTable.step())
            connection.fail(
                Kind::NoStrainTable,
                VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "has no table Strain."));
    }
    std::bitset<model::kColumnCount> present;
    bool uniqueIdIsKey = false;
    Statement columns(connection, sql::kStrainColumns);
    while (columns.step()) {
        // A column the model does not know is no error: a file may have more columns than the
        // program uses.
        const auto column = model::findColumn(columns.text(0));
        if (!column)
            continue;
        present.set(static_cast<std::size_t>(*column));
        // The third field is the column's place in the primary key, counted from 1, or 0 outside
        // it. The type must be the very word INTEGER, in any case: with INT PRIMARY KEY SQLite
        // does not make the column the rowid.
        if (*column == model::Column::UniqueId)
            uniqueIdIsKey = equalsNoCase(columns.text(1), "INTEGER") && columns.int64(2) == 1;
    }
    // Comes before the key check: a missing uniqueid also leaves uniqueIdIsKey false and would be
    // reported as a wrong key.
    if (!present.all())
        connection.fail(Kind::MissingColumns, missingColumnsText(present));
    if (!uniqueIdIsKey)
        connection.fail(Kind::NotADatabase,
                        VANTREL_TRANSLATE_NOOP(
                            "vantrel::data::DatabaseError",
                            "is not a Vantrel database: uniqueid is not the integer key of table "
                            "Strain."));
    // Rows are found by uniqueid, so the database itself must number every
    // row: a key that is not the rowid may be NULL, and such rows would
    // never show, nor would a new analysis stored without a number.
    Statement keyIndexes(connection, sql::kStrainKeyIndexes);
    // One row is enough to refuse. This also catches a key of several columns, such as (uniqueid,
    // job), where uniqueid has place 1 and passes the check above.
    if (keyIndexes.step())
        connection.fail(
            Kind::NotADatabase,
            VANTREL_TRANSLATE_NOOP(
                "vantrel::data::DatabaseError",
                "cannot be used: the database does not number the rows of table Strain "
                "itself (its uniqueid is declared as a key that may stay empty, such as "
                "INTEGER PRIMARY KEY DESC or a table WITHOUT ROWID), so some analyses "
                "could not be shown. uniqueid must be declared INTEGER PRIMARY KEY."));
}

// Writes nothing: BEGIN IMMEDIATE takes the write lock, ROLLBACK gives it back
// before any page has changed.
void checkWritable(const Connection& connection) {
    if (sqlite3_db_readonly(connection.handle(), "main") == 1)
        connection.fail(Kind::ReadOnly,
                        VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "is read-only."));
#if defined(VANTREL_HAS_ACCESS) || defined(_WIN32)
    // Every write makes a journal beside the file, so the folder must take one.
    std::filesystem::path folder = connection.file().parent_path();
    // A bare file name such as "Strain.mdb" has an empty parent path and lies in the current
    // folder.
    if (folder.empty())
        folder = ".";
#ifdef _WIN32
    // A folder's read-only attribute means nothing there: only making a file tells.
    const bool folderWritable = windows::canMakeFileIn(folder);
#else
    const bool folderWritable = access(folder.c_str(), W_OK) == 0;
#endif
    if (!folderWritable)
        connection.fail(Kind::ReadOnly,
                        VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                               "cannot be written: its folder is read-only."));
#endif
    // Permissions alone do not show whether the lock can be had now. The two belong together: a
    // transaction left open would keep other writers out.
    connection.execute(sql::kBeginImmediate);
    connection.execute(sql::kRollback);
}

// With first = 1 the list leaves out uniqueid, with 0 it holds all columns. The order is that of
// model::Column, so a position in the result is also an index into a Row.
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

// Relies on the order of the members in the class: m_connection comes first, so it exists when the
// name and the statements are made from it, and it is destroyed last, after the statements have
// been finalized. Preparing them already needs table Strain with its columns, hence the checks in
// open() beforehand.
SqliteStore::SqliteStore(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection)), m_name(displayName(m_connection->file())),
      m_selectRow(*m_connection, sql::selectRow()), m_keysAfter(*m_connection, sql::kKeysAfter),
      m_largestKey(*m_connection, sql::kLargestKey),
      m_findInRange(*m_connection, sql::kFindInRange),
      m_dataVersion(*m_connection, sql::kDataVersion), m_deleteRow(*m_connection, sql::kDeleteRow) {
}

// Defined here because the header only declares Connection, and the unique_ptr needs the whole
// type to delete it.
SqliteStore::~SqliteStore() = default;

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file, Access access,
                                               std::chrono::milliseconds busyTimeout) {
    checkFileItself(file);
    auto connection = Connection::openExisting(file, busyTimeout, access == Access::ReadOnly);
    checkTable(*connection);
    // With ReadIfNotWritable, only an error of kind ReadOnly leads to the second opening. Any
    // other error is passed on, since it does not say that the file cannot be written.
    if (access != Access::ReadOnly) {
        try {
            checkWritable(*connection);
        } catch (const DatabaseError& error) {
            if (access != Access::ReadIfNotWritable || error.kind() != Kind::ReadOnly)
                throw;
            logDebug(kLog, "opening ", file, " for reading only: ", error.what());
            // Opened for reading, SQLite never tries the journal the folder cannot take.
            connection = Connection::openExisting(file, busyTimeout, true);
        }
    }
    return over(std::move(connection));
}

// Checks nothing itself. The constructor is private, so std::make_unique could not call it.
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

// count(*) gives one row even for an empty table, so the result of step() needs no test.
std::int64_t SqliteStore::countRows() {
    Statement count(*m_connection, "SELECT count(*) FROM Strain");
    count.step();
    return count.int64(0);
}

// Reads one page. For keys 3, 7 and 9 and a limit of 2, after = 0 gives 3 and 7, and after = 7
// gives 9; a count below the limit means the end was reached. Going by key instead of by offset, a
// page starts at the right row even when earlier rows have been deleted.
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
        // The same Row is handed over each time and overwritten by the next one, so take must copy
        // what it wants to keep.
        take(row);
        ++count;
    }
    return count;
}

// Asks requireWritable first, so a store opened for reading fails with its own message before any
// SQL runs.
void SqliteStore::beginWrite() {
    requireWritable();
    m_connection->execute(sql::kBeginImmediate);
}

void SqliteStore::beginChange() {
    // IMMEDIATE: the write lock is taken at once, where the busy timeout applies.
    beginWrite();
}

// A plain BEGIN takes no lock yet: the first read fixes the state that all later reads see until
// commit() or rollback(). It needs no write access, so a store opened for reading can use it too.
void SqliteStore::beginSnapshot() {
    m_connection->execute("BEGIN");
}

void SqliteStore::commit() {
    m_connection->execute(sql::kCommit);
}

// Can be called whether or not a transaction is open: SQLite's autocommit flag is 0 only inside
// one. The result of the ROLLBACK is dropped, as a noexcept method has no way to report it.
void SqliteStore::rollback() noexcept {
    // A failed COMMIT can leave the transaction open; SQLite may also have
    // rolled back on its own already, in which case there is nothing to do.
    if (!sqlite3_get_autocommit(m_connection->handle()))
        sqlite3_exec(m_connection->handle(), sql::kRollback, nullptr, nullptr, nullptr);
}

// Begins no transaction: the caller does, and when a row fails, the rows before it stay in until
// the caller rolls back. newKeys is added to, not cleared, and gets one key per row in the order
// of rows; with keepKeys it is left alone.
void SqliteStore::insertRows(std::span<const Row> rows, bool keepKeys,
                             std::vector<std::int64_t>* newKeys) {
    const int first = keepKeys ? 0 : 1;
    std::string sql = "INSERT OR ABORT INTO Strain (" + columnList(first) + ") VALUES (";
    for (int c = first; c < model::kColumnCount; ++c) {
        // Numbered from ?1 in either case, to match the bind below: with keepKeys column 1 is ?2,
        // without it ?1.
        sql += c > first ? ", ?" : "?";
        sql += std::to_string(c - first + 1);
    }
    sql += ')';
    Statement insert(*m_connection, sql);
    for (const Row& row : rows) {
        for (int c = first; c < model::kColumnCount; ++c)
            insert.bind(c - first + 1, row[static_cast<std::size_t>(c)]);
        insert.step();
        // The statement must be reset before the next row can be bound to it.
        insert.reset();
        if (newKeys && !keepKeys)
            newKeys->push_back(sqlite3_last_insert_rowid(m_connection->handle()));
    }
}

std::optional<std::int64_t> SqliteStore::largestKey() {
    ResetOnExit reset(m_largestKey);
    // max() over an empty table still returns a row, with NULL in it; int64 would turn that into
    // key 0.
    if (!m_largestKey.step() || m_largestKey.isNull(0))
        return std::nullopt;
    return m_largestKey.int64(0);
}

// The lower bound is exclusive and the upper one inclusive, so passing the last key received as
// the next after continues without gap or repeat. take must not call readKeys on the same store,
// as both would move the one kept statement.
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

// When the key is gone, into and stored keep what they held. With stored, each column is read once
// into both forms: the text for showing, and the value with its storage class, which
// updateIfUnchanged compares with later. The text alone would not do: in a column without a
// declared type, the integer 5 does not equal the text "5".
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

// The binds follow the numbering of sql::updateColumnsIfUnchanged. For two columns, ?1 and ?2 are
// the new values, ?3 is the key, and ?4 and ?5 are the values shown. The list must not be empty.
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
    // SQLite counts each row the WHERE clause matched, even if the new values equal the old ones,
    // so saving the same values again also gives Written.
    if (sqlite3_changes64(m_connection->handle()) > 0)
        return WriteOutcome::Written;
    // No row matched, for one of two reasons: the row is there with other values, or it no longer
    // exists.
    Statement exists(*m_connection, "SELECT 1 FROM Strain WHERE uniqueid = ?1");
    exists.bind(1, key);
    return exists.step() ? WriteOutcome::Changed : WriteOutcome::Gone;
}

// Columns not listed get their defaults, and uniqueid, if not among them, its number from SQLite.
// The rowid returned is the uniqueid, because checkTable accepts only tables where the two are the
// same.
std::int64_t SqliteStore::insertRow(std::span<const model::Column> columns, const Row& values) {
    Statement insert(*m_connection, sql::insertRow(columns));
    int parameter = 1;
    for (const model::Column column : columns)
        insert.bind(parameter++, values[static_cast<std::size_t>(column)]);
    insert.step();
    return sqlite3_last_insert_rowid(m_connection->handle());
}

// False means that no row had the key, as a DELETE that matches nothing sets the change count to
// 0.
bool SqliteStore::deleteRow(std::int64_t key) {
    ResetOnExit reset(m_deleteRow);
    m_deleteRow.bind(1, key);
    m_deleteRow.step();
    return sqlite3_changes64(m_connection->handle()) > 0;
}

// Searching for "pipe" binds the pattern %pipe%, which finds it anywhere in a column. visit ends
// the search by returning true. It must not start another findKeys on this store, since the
// statement it would use is still running.
void SqliteStore::findKeys(std::int64_t low, std::int64_t high, std::string_view text,
                           const std::function<bool(std::int64_t)>& visit) {
    std::string pattern = "%";
    pattern += text;
    pattern += '%';
    // Needed above all for the early return below: a statement left at a row would keep its read
    // open and refuse the next bind.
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

// The first part misses this connection's own writes, so their count goes beside it. The colon
// keeps the parts distinct: 1 and 23 would otherwise read like 12 and 3.
std::string SqliteStore::changeStamp() {
    return othersChangeStamp() + ":" + std::to_string(m_connection->totalChanges());
}

bool SqliteStore::sameTable(const Store& other) const {
    const auto* file = dynamic_cast<const SqliteStore*>(&other);
    if (file == nullptr)
        return false;
    std::error_code error;
    // Compares the files themselves, so two paths to one file, say through a link, count as the
    // same table. With the error argument, a file that cannot be examined gives false instead of
    // an exception.
    return std::filesystem::equivalent(this->file(), file->file(), error);
}

} // namespace vantrel::data::sqlite

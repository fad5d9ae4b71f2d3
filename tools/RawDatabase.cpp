/*
 * Opens a SQLite file and runs SQL on it, turning SQLite's result codes into exceptions. The
 * scalar, column and insert calls each prepare a RawStatement, step it and let it finalize on
 * return. Both classes report through fail, which reads the message from the connection, so it has
 * to run before another call there replaces it. A RawStatement keeps a reference to its database
 * and must not outlive it.
 */
#include "RawDatabase.h"

#include <sqlite3.h>

#include <stdexcept>

namespace vantrel::tools {

RawDatabase::RawDatabase(const std::filesystem::path& file, Open mode) {
    // The store's own flags: read-write, no mutex (one thread).
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    if (mode == Open::CreateIfMissing)
        flags |= SQLITE_OPEN_CREATE;
    // SQLite takes the name in UTF-8; on Windows a path is UTF-16 and c_str() wide.
    const std::u8string name = file.u8string();
    if (sqlite3_open_v2(reinterpret_cast<const char*>(name.c_str()), &m_db, flags, nullptr) !=
        SQLITE_OK) {
        // A failed open can still leave a handle, and the destructor does not run when a
        // constructor throws, so the handle is closed here. Closing null does nothing.
        sqlite3_close_v2(m_db);
        throw std::runtime_error("cannot open " + std::string(name.begin(), name.end()));
    }
    // A lock held by another connection can be waited for up to two seconds before a call gives
    // SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, 2000);
}

RawDatabase::~RawDatabase() {
    sqlite3_close_v2(m_db);
}

void RawDatabase::fail(std::string_view what) const {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(m_db));
}

int RawDatabase::tryExecute(const std::string& sql) noexcept {
    return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr);
}

void RawDatabase::execute(const std::string& sql) {
    if (tryExecute(sql) != SQLITE_OK)
        fail(sql);
}

// No row at all and a NULL in the first row both come back as nullopt.
std::optional<std::string> RawDatabase::scalar(const std::string& sql,
                                               std::optional<std::int64_t> key) {
    RawStatement statement(*this, sql);
    if (key)
        statement.bind(1, *key);
    return statement.step() ? statement.text(0) : std::nullopt;
}

std::vector<std::optional<std::string>> RawDatabase::column(const std::string& sql) {
    RawStatement statement(*this, sql);
    std::vector<std::optional<std::string>> values;
    while (statement.step())
        values.push_back(statement.text(0));
    return values;
}

std::int64_t RawDatabase::insert(const Values& values) {
    std::string names;
    std::string marks;
    for (const auto& [name, value] : values) {
        names += (names.empty() ? "\"" : ", \"") + name + "\"";
        marks += marks.empty() ? "?" : ", ?";
    }
    // SQLite takes no empty column list, hence DEFAULT VALUES. Columns a and b give ("a", "b")
    // VALUES (?, ?), and the loop below binds the values in that same order, from 1.
    RawStatement statement(*this, values.empty() ? "INSERT INTO Strain DEFAULT VALUES"
                                                 : "INSERT INTO Strain (" + names + ") VALUES (" +
                                                       marks + ")");
    int index = 1;
    for (const auto& [name, value] : values)
        statement.bind(index++, value ? std::optional<std::string_view>(*value) : std::nullopt);
    statement.step();
    return sqlite3_last_insert_rowid(m_db);
}

RawStatement::RawStatement(RawDatabase& database, const std::string& sql) : m_database(database) {
    if (sqlite3_prepare_v2(database.handle(), sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK)
        database.fail(sql);
}

RawStatement::~RawStatement() {
    sqlite3_finalize(m_statement);
}

void RawStatement::bind(int index, const std::optional<std::string_view>& text) {
    const int rc = text ? sqlite3_bind_text(m_statement, index, text->data(),
                                            static_cast<int>(text->size()), SQLITE_TRANSIENT)
                        : sqlite3_bind_null(m_statement, index);
    if (rc != SQLITE_OK)
        m_database.fail("bind");
}

void RawStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_database.fail("bind");
}

bool RawStatement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_database.fail(sqlite3_sql(m_statement));
}

// The bound values survive a reset, so only the parameters that change need binding again.
void RawStatement::reset() noexcept {
    sqlite3_reset(m_statement);
}

std::int64_t RawStatement::int64(int column) const noexcept {
    return sqlite3_column_int64(m_statement, column);
}

std::optional<std::string> RawStatement::text(int column) const {
    // The type is asked first, because reading a value as text may convert it. The length comes
    // from the byte count, so a zero byte inside the text does not end it.
    if (sqlite3_column_type(m_statement, column) == SQLITE_NULL)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column)),
                       static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
}

} // namespace vantrel::tools

/*
 * Wraps one prepared SQLite statement through its cycle: bind the parameters, step through the
 * rows, read the columns, reset and start over. Parameters count from 1, columns from 0, as in
 * SQLite. Columns can be read only after step() has returned true, and binding again needs a
 * reset() first. Error codes go to the connection, which must outlive the statement.
 */
#include "data/sqlite/Statement.h"

#include "data/sqlite/Connection.h"

#include <sqlite3.h>

namespace vantrel::data::sqlite {

Statement::Statement(const Connection& connection, std::string_view sql)
    : m_connection(connection) {
    // The length is passed because a string_view need not end in a zero byte. PERSISTENT tells
    // SQLite that the statement may be kept for long and used often.
    m_connection.check(sqlite3_prepare_v3(m_connection.handle(), sql.data(),
                                          static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                          &m_statement, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(m_statement);
}

void Statement::bind(int index, std::int64_t value) {
    m_connection.check(sqlite3_bind_int64(m_statement, index, value));
}

void Statement::bind(int index, std::string_view text) {
    // TRANSIENT makes SQLite copy the text during the call, so the caller's string may change or
    // go away before step().
    m_connection.check(sqlite3_bind_text64(m_statement, index, text.data(), text.size(),
                                           SQLITE_TRANSIENT, SQLITE_UTF8));
}

// No value becomes NULL, while an empty string stays an empty text; the two remain distinct in the
// file.
void Statement::bind(int index, const std::optional<std::string>& value) {
    if (value)
        bind(index, std::string_view(*value));
    else
        m_connection.check(sqlite3_bind_null(m_statement, index));
}

// Binds in the value's own storage class rather than as text, so that a REAL is passed as its
// double and a BLOB as its bytes.
void Statement::bind(int index, const Value& value) {
    switch (value.type) {
    case Value::Type::Null:
        m_connection.check(sqlite3_bind_null(m_statement, index));
        return;
    case Value::Type::Integer:
        bind(index, value.integer);
        return;
    case Value::Type::Real:
        m_connection.check(sqlite3_bind_double(m_statement, index, value.real));
        return;
    case Value::Type::Text:
        bind(index, std::string_view(value.bytes));
        return;
    case Value::Type::Blob:
        m_connection.check(sqlite3_bind_blob64(m_statement, index, value.bytes.data(),
                                               value.bytes.size(), SQLITE_TRANSIENT));
        return;
    }
}

// False is the normal end, for a write as well as for a query that has no more rows. Any other
// code goes to fail, which does not return.
bool Statement::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_connection.fail(rc);
}

// Both calls are needed: sqlite3_reset keeps the bound values, and a parameter not bound next time
// would silently use the old one. The result of the reset is dropped, since it only repeats the
// error of the last step.
void Statement::reset() noexcept {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

std::int64_t Statement::int64(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// The view points into SQLite's memory and ends with the next step() or reset(), so copy what must
// last. NULL gives an empty view just as an empty text does; isNull tells them apart. The text is
// fetched before its length, because fetching may convert the value and change the number of
// bytes.
std::string_view Statement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    if (data == nullptr)
        return {};
    return {data, static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column))};
}

std::optional<std::string> Statement::optionalText(int column) const {
    if (isNull(column))
        return std::nullopt;
    return std::string(text(column));
}

// Gives the value in its storage class and, in text, a form to show: an integer 5 yields integer 5
// and "5", a NULL yields no text. The type is asked first, as SQLite leaves it undefined once a
// column has been converted.
Value Statement::value(int column, std::optional<std::string>& text) const {
    Value value;
    switch (sqlite3_column_type(m_statement, column)) {
    case SQLITE_NULL:
        text.reset();
        return value;
    case SQLITE_INTEGER:
        value.type = Value::Type::Integer;
        value.integer = sqlite3_column_int64(m_statement, column);
        break;
    case SQLITE_FLOAT:
        value.type = Value::Type::Real;
        value.real = sqlite3_column_double(m_statement, column);
        break;
    case SQLITE_BLOB: {
        value.type = Value::Type::Blob;
        const auto* data = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
        // For a BLOB of no bytes SQLite returns a null pointer; the value then stays a BLOB with
        // empty bytes and does not turn into NULL.
        if (data != nullptr)
            value.bytes.assign(data,
                               static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)));
        text = value.bytes;
        return value;
    }
    default:
        value.type = Value::Type::Text;
        value.bytes = std::string(this->text(column));
        text = value.bytes;
        return value;
    }
    // A number's text as SQLite writes it; reading it leaves the number as it was.
    text = std::string(this->text(column));
    return value;
}

} // namespace vantrel::data::sqlite

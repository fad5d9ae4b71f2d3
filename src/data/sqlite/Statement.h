#pragma once

#include "data/StoredValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace vantrel::data::sqlite {

class Connection;

// A column's value exactly as the file holds it. Bound back, it compares
// equal to what was read.
using Value = StoredValue;

// A prepared statement of one connection. Every failure goes through the
// connection's check, so it arrives as a DatabaseError.
class Statement {
public:
    Statement(const Connection& connection, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in SQL. Texts are copied.
    void bind(int index, std::int64_t value);
    void bind(int index, std::string_view text);
    void bind(int index, const std::optional<std::string>& value);
    void bind(int index, const Value& value);

    // True when a row is ready, false when the statement has finished.
    bool step();

    // Back to the start with the bindings cleared; ends the statement's read.
    void reset() noexcept;

    std::int64_t int64(int column) const;
    bool isNull(int column) const;
    // The column as text (numbers in their SQLite text form); empty for NULL.
    std::string_view text(int column) const;
    std::optional<std::string> optionalText(int column) const;
    // The value as stored, and its text as optionalText gives it.
    Value value(int column, std::optional<std::string>& text) const;

private:
    const Connection& m_connection;
    sqlite3_stmt* m_statement = nullptr;
};

// Resets a statement when the scope ends, so that no read or lock outlives its use.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& statement) : m_statement(statement) {}
    ~ResetOnExit() { m_statement.reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& m_statement;
};

} // namespace vantrel::data::sqlite

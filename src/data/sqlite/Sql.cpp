/*
 * Builds the SQL texts whose column lists come from model::Column. Names are written into the
 * text, values only as numbered parameters, so a caller must bind in exactly the order in which
 * the numbers are given out here.
 */
#include "data/sqlite/Sql.h"

namespace vantrel::data::sql {

namespace {

void appendName(std::string& sql, model::Column column) {
    // Quoted, so that a name like "date" never reads as a keyword.
    sql += '"';
    sql += model::columnName(column);
    sql += '"';
}

} // namespace

// Built at the first call and kept for the life of the program, so the reference stays valid.
const std::string& selectRow() {
    static const std::string text = [] {
        std::string sql = "SELECT ";
        for (int i = 0; i < model::kColumnCount; ++i) {
            if (i > 0)
                sql += ", ";
            appendName(sql, static_cast<model::Column>(i));
        }
        sql += " FROM Strain WHERE uniqueid = ?1";
        return sql;
    }();
    return text;
}

// For columns A and B: SET A = ?1, B = ?2 WHERE uniqueid = ?3 AND A IS ?4 AND B IS ?5, so N
// columns take 2N + 1 parameters. Needs at least one column, as SET cannot stand empty.
std::string updateColumnsIfUnchanged(std::span<const model::Column> columns) {
    std::string sql = "UPDATE OR ABORT Strain SET ";
    int parameter = 1;
    for (const model::Column column : columns) {
        if (parameter > 1)
            sql += ", ";
        appendName(sql, column);
        sql += " = ?";
        sql += std::to_string(parameter++);
    }
    sql += " WHERE uniqueid = ?";
    sql += std::to_string(parameter++);
    for (const model::Column column : columns) {
        sql += " AND ";
        appendName(sql, column);
        // IS: NULL equals NULL. BINARY: a column declared NOCASE must still
        // see a change of letter case as a change.
        sql += " IS ?";
        sql += std::to_string(parameter++);
        sql += " COLLATE BINARY";
    }
    return sql;
}

std::string insertRow(std::span<const model::Column> columns) {
    // SQLite has no INSERT with an empty column list; DEFAULT VALUES takes its place.
    if (columns.empty())
        return kInsertBlankRow;
    std::string sql = "INSERT OR ABORT INTO Strain (";
    std::string values = ") VALUES (";
    int parameter = 1;
    for (const model::Column column : columns) {
        if (parameter > 1) {
            sql += ", ";
            values += ", ";
        }
        appendName(sql, column);
        values += '?';
        values += std::to_string(parameter++);
    }
    sql += values;
    sql += ')';
    return sql;
}

} // namespace vantrel::data::sql

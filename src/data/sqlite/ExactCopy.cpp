/*
 * Writes the SQL for a table Strain that stores values as another database's does, then copies the
 * rows over and reads each copy back to prove that it arrived unchanged. strainTableLike only
 * returns text: the table must exist on the target before copyRowsExactly prepares its statements
 * there. The copy neither begins nor ends a transaction, so a mismatch found halfway leaves the
 * rows copied so far to the caller's rollback.
 */
#include "data/sqlite/ExactCopy.h"

#include "data/DatabaseError.h"
#include "data/StoredValue.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Statement.h"
#include "model/Columns.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace vantrel::data::sqlite {

namespace {

std::string upper(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(),
                           [](unsigned char c) { return char(std::toupper(c)); });
    return result;
}

// SQLite's rules for the affinity of a declared type, as a type of that affinity.
const char* typeOfSameAffinity(std::string_view declared) {
    // The tests keep SQLite's own order, since a type can match several of them: "FLOATING POINT"
    // contains both FLOA and INT (in POINT) and so has INTEGER affinity.
    const std::string type = upper(declared);
    if (type.find("INT") != std::string::npos)
        return "INTEGER";
    if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
        type.find("TEXT") != std::string::npos)
        return "TEXT";
    if (type.empty() || type.find("BLOB") != std::string::npos)
        return "BLOB";
    if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos ||
        type.find("DOUB") != std::string::npos)
        return "REAL";
    // Whatever matched nothing above, such as DATE or DECIMAL(10,2).
    return "NUMERIC";
}

std::string columnList() {
    std::string list;
    for (int c = 0; c < model::kColumnCount; ++c) {
        list += c > 0 ? ", \"" : "\"";
        list += model::columnName(static_cast<model::Column>(c));
        list += '"';
    }
    return list;
}

Text typeName(StoredValue::Type type) {
    switch (type) {
    case StoredValue::Type::Integer:
        return VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "an integer");
    case StoredValue::Type::Real:
        return VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "a real number");
    case StoredValue::Type::Text:
        return VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "a text");
    case StoredValue::Type::Blob:
        return VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "bytes (BLOB)");
    default:
        return std::string("NULL");
    }
}

// Equal in storage class and bits: -0.0 is not 0.0 here.
bool sameValue(const StoredValue& a, const StoredValue& b) {
    if (a.type != b.type)
        return false;
    if (a.type == StoredValue::Type::Real)
        return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
    return a == b;
}

} // namespace

std::string strainTableLike(const Connection& from) {
    // Indexed by model::Column, so the order of the source's columns does not matter. Columns the
    // model does not know are passed over; one the source lacks keeps an empty type here and comes
    // out as BLOB, which converts nothing.
    std::array<std::string, model::kColumnCount> declared;
    Statement columns(from, "SELECT name, type FROM pragma_table_info('Strain')");
    while (columns.step()) {
        if (const auto column = model::findColumn(columns.text(0)))
            declared[static_cast<std::size_t>(*column)] = std::string(columns.text(1));
    }
    // Column 0, the key, is written out by hand and the loop starts at 1. INTEGER PRIMARY KEY
    // makes uniqueid the rowid itself, which the read-back by rowid in copyRowsExactly relies on.
    std::string sql = "CREATE TABLE Strain (\n    uniqueid INTEGER PRIMARY KEY AUTOINCREMENT";
    for (int c = 1; c < model::kColumnCount; ++c) {
        sql += ",\n    \"";
        sql += model::columnName(static_cast<model::Column>(c));
        sql += "\" ";
        sql += typeOfSameAffinity(declared[static_cast<std::size_t>(c)]);
    }
    sql += "\n);";
    return sql;
}

std::int64_t copyRowsExactly(const Connection& from, const Connection& to, bool keepKeys,
                             std::map<std::int64_t, std::int64_t>* newKeys) {
    // Without keepKeys the INSERT leaves out column 0, so SQLite numbers the row. The SELECT still
    // reads it, as the old key is needed for newKeys and for the error text.
    const int first = keepKeys ? 0 : 1;
    Statement select(from, "SELECT " + columnList() + " FROM Strain ORDER BY uniqueid");
    std::string insertSql = "INSERT OR ABORT INTO Strain (";
    std::string values;
    for (int c = first; c < model::kColumnCount; ++c) {
        insertSql += c > first ? ", \"" : "\"";
        insertSql += model::columnName(static_cast<model::Column>(c));
        insertSql += '"';
        values += c > first ? ", ?" : "?";
    }
    insertSql += ") VALUES (" + values + ")";
    Statement insert(to, insertSql);
    Statement readBack(to, "SELECT " + columnList() + " FROM Strain WHERE rowid = ?1");
    std::int64_t copied = 0;
    std::optional<std::string> text;
    std::array<StoredValue, model::kColumnCount> row;
    while (select.step()) {
        for (int c = 0; c < model::kColumnCount; ++c)
            row[std::size_t(c)] = select.value(c, text);
        // Parameters count from 1 whichever column comes first: with keepKeys column 0 goes to ?1,
        // without it column 1 does.
        for (int c = first; c < model::kColumnCount; ++c)
            insert.bind(c - first + 1, row[std::size_t(c)]);
        insert.step();
        insert.reset();
        // Resets readBack at the end of each pass; SQLite refuses to bind a statement that is
        // still at a row.
        ResetOnExit reset(readBack);
        // Must be read before another insert on this connection. With keepKeys it is the old key
        // again.
        const std::int64_t newKey = sqlite3_last_insert_rowid(to.handle());
        if (newKeys && !keepKeys)
            (*newKeys)[row[0].integer] = newKey;
        readBack.bind(1, newKey);
        readBack.step();
        for (int c = 1; c < model::kColumnCount; ++c) {
            const StoredValue copy = readBack.value(c, text);
            // An integer 5 copied into a TEXT column comes back as the text "5": the types differ,
            // so the copy stops with "an integer" there and "a text" here.
            if (sameValue(row[std::size_t(c)], copy))
                continue;
            to.fail(DatabaseError::Kind::Storage,
                    {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                            "would not keep column %1 of the analysis with ID %2 "
                                            "as it is stored: %3 there, %4 here, since its "
                                            "column's type converts it."),
                     {std::string(model::columnName(static_cast<model::Column>(c))),
                      std::to_string(row[0].integer), typeName(row[std::size_t(c)].type),
                      typeName(copy.type)}});
        }
        ++copied;
    }
    return copied;
}

} // namespace vantrel::data::sqlite

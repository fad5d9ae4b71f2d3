#pragma once

#include "model/Columns.h"

#include <span>
#include <string>

// Every SQL text of the table store, in one place. Values never appear in
// these texts: they are bound as parameters (?1, ?2, ...).
namespace vantrel::data::sql {

inline constexpr char kBeginImmediate[] = "BEGIN IMMEDIATE";
inline constexpr char kCommit[] = "COMMIT";
inline constexpr char kRollback[] = "ROLLBACK";

inline constexpr char kSynchronousExtra[] = "PRAGMA synchronous = EXTRA";

inline constexpr char kFindStrainTable[] =
    "SELECT name FROM sqlite_schema WHERE type = 'table' AND name = 'Strain' COLLATE NOCASE";

// One row per column of table Strain: its name, declared type and key position.
inline constexpr char kStrainColumns[] = "SELECT name, type, pk FROM pragma_table_info('Strain')";

// Indexes that back a PRIMARY KEY. A rowid table whose key is an alias of
// the rowid has none; INTEGER PRIMARY KEY DESC and WITHOUT ROWID tables have one.
inline constexpr char kStrainKeyIndexes[] =
    "SELECT name FROM pragma_index_list('Strain') WHERE origin = 'pk'";

// The keyset: every row's key, in the table's own (rowid) order.
inline constexpr char kKeyset[] = "SELECT uniqueid FROM Strain ORDER BY uniqueid";

// The largest key: the rows a cursor opens on are those with keys up to it.
inline constexpr char kLargestKey[] = "SELECT max(uniqueid) FROM Strain";

// The next ?3 keys above ?1 and not above ?2, in the table's own (rowid)
// order: the keyset, read in steps.
inline constexpr char kKeysAfter[] = "SELECT uniqueid FROM Strain WHERE uniqueid > ?1"
                                     " AND uniqueid <= ?2 ORDER BY uniqueid LIMIT ?3";

inline constexpr char kDeleteRow[] = "DELETE FROM Strain WHERE uniqueid = ?1";

// Every write to Strain says OR ABORT: a conflict clause of the file's own
// (UNIQUE ... ON CONFLICT REPLACE) would otherwise delete other analyses.
inline constexpr char kInsertBlankRow[] = "INSERT OR ABORT INTO Strain DEFAULT VALUES";

// Keys of the rows between ?1 and ?2 (inclusive) that match the find
// criterion with the pattern ?3, in key order. LIKE is the connection's
// Unicode-aware override (UnicodeLike).
inline constexpr char kFindInRange[] =
    "SELECT uniqueid FROM Strain WHERE uniqueid BETWEEN ?1 AND ?2"
    " AND (employer LIKE ?3 OR job LIKE ?3 OR task LIKE ?3) ORDER BY uniqueid";

// Changes whenever another connection commits to the file.
inline constexpr char kDataVersion[] = "PRAGMA data_version";

// The 24 columns, in model::Column order, of the row with key ?1.
const std::string& selectRow();

// Sets the given columns (?1, ?2, ... in that order) of the row with key
// ?N+1, but only while each of them still holds the value the cursor read
// (?N+2, ?N+3, ... in the same order), compared exactly, case included:
// another writer's change in between leaves the row as it is.
std::string updateColumnsIfUnchanged(std::span<const model::Column> columns);

// A new row with the given columns (?1, ?2, ... in that order).
std::string insertRow(std::span<const model::Column> columns);

} // namespace vantrel::data::sql

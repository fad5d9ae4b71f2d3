#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

namespace vantrel::data {

class Database;

// The CSV file could not be written; the text names the file and the problem.
class CsvExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Told how many rows are written of how many; returns false to cancel.
using CsvProgress = std::function<bool(std::uint64_t written, std::uint64_t total)>;

// Writes every row of table Strain in uniqueid order, with all 24 columns
// (the texts a cursor's fields show) under a header of their names, to a CSV file a spreadsheet
// reads as it is: RFC 4180 (commas, CRLF, fields with a comma, quote or line break in quotes,
// quotes doubled), UTF-8 after a byte-order mark. NULL is an empty field, an empty text a quoted
// empty one (""), so that the two stay apart.
//
// The file is written under a temporary name beside it and takes its name
// only when complete, replacing a file of that name; cancelled or failed,
// nothing is left. The rows are those the table holds when the export starts
// (less any deleted meanwhile), read in batches. It writes nothing to the
// database, so a file opened for reading exports as well. Returns the rows
// written, or nothing when cancelled. Throws CsvExportError for the file,
// DatabaseError for the database.
std::optional<std::uint64_t> exportCsv(Database& database, const std::filesystem::path& file,
                                       const CsvProgress& progress = {});

} // namespace vantrel::data

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>

namespace vantrel::data {

class Cursor;

// The CSV file could not be written; the text names the file and the problem.
class CsvExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Told how many rows are written of how many; returns false to cancel.
using CsvProgress = std::function<bool(std::uint64_t written, std::uint64_t total)>;

// Writes every row of the cursor, from its first to its last, with all 24
// columns under a header of their names, to a CSV file a spreadsheet reads
// as it is: RFC 4180 (commas, CRLF, fields with a comma, quote or line break
// in quotes, quotes doubled), UTF-8 after a byte-order mark. NULL is an empty
// field, an empty text a quoted empty one (""), so that the two stay apart.
//
// The file is written under a temporary name beside it and takes its name
// only when complete, replacing a file of that name; cancelled or failed,
// nothing is left. Moves the cursor (it ends after the last row); give it a
// cursor of its own. Returns the rows written, or nothing when cancelled.
// Throws CsvExportError for the file, DatabaseError for the database.
std::optional<std::uint64_t> exportCsv(Cursor& cursor, const std::filesystem::path& file,
                                       const CsvProgress& progress = {});

} // namespace vantrel::data

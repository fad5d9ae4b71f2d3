#pragma once

#include "data/Text.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace vantrel::data {

class Database;

// The CSV file could not be written; the text names the file and the problem.
class CsvExportError : public TextError {
public:
    using TextError::TextError;
};

// How texts are written. SpreadsheetSafe: a text a spreadsheet would run
// as a formula (one that begins with =, +, -, @, a tab or a carriage return
// and is not a plain number such as -5 or +1.5e3) is written with a leading
// apostrophe, so that spreadsheets show it as text (as OWASP advises for CSV
// files). Exact: every text exactly as stored.
enum class CsvTexts { SpreadsheetSafe, Exact };

// Whether a spreadsheet would run the text as a formula: what SpreadsheetSafe
// guards, in every CSV file the program writes.
bool wouldRunAsFormula(std::string_view text);

// Told how many rows are written of how many; returns false to cancel.
using CsvProgress = std::function<bool(std::uint64_t written, std::uint64_t total)>;

// Writes every row of table Strain in uniqueid order, with all 24 columns
// (the texts a cursor's fields show) under a header of their names, to a CSV file a spreadsheet
// reads as it is: RFC 4180 (commas, CRLF, fields with a comma, quote or line break in quotes,
// quotes doubled), UTF-8 after a byte-order mark. NULL is an empty field, an empty text a quoted
// empty one (""), so that the two stay apart.
//
// The file is written without a name (or under a unique temporary name
// beside it) and takes its name only when complete, replacing a file of that
// name; cancelled, failed or killed, nothing is left. It never writes over
// the open database, another SQLite or Access database, or the journal, WAL
// or shared-memory file of one (CsvExportError). The rows are those the table holds when the export
// starts (less any deleted meanwhile), read in batches. It writes nothing to the database, so a
// file opened for reading exports as well. Returns the rows written, or nothing when cancelled.
// Throws CsvExportError for the file, DatabaseError for the database.
std::optional<std::uint64_t> exportCsv(Database& database, const std::filesystem::path& file,
                                       const CsvProgress& progress = {},
                                       CsvTexts texts = CsvTexts::SpreadsheetSafe);

// The file beside an export that holds the jobs rated with the Revised
// Strain Index: "OUT-jobs.csv" beside "OUT.csv" (or "OUT" without .csv).
std::filesystem::path jobsCsvFile(const std::filesystem::path& file);

// The file beside an export that holds the marks of the timing studies:
// "OUT-timing.csv" beside "OUT.csv".
std::filesystem::path timingCsvFile(const std::filesystem::path& file);

struct CsvExportCounts {
    std::uint64_t analyses = 0;
    // Nothing when the database has no tables of jobs (and no jobs file is written).
    std::optional<std::uint64_t> jobs;
    // Nothing when the database holds no timing study (and no timing file is written).
    std::optional<std::uint64_t> timingStudies;
};

// exportCsv, and when the database has the tables of jobs, its jobs as well
// into jobsCsvFile(file): one row per sub-task (a job without tasks, or a
// task without sub-tasks, on one row of its own with those fields empty),
// with the job's and the task's fields and ids on each, in the order the
// analyst entered them, numbers written so that each reads back as the same
// double. Its columns job, task, task_hours, subtask, intensity,
// efforts_per_minute, seconds_per_exertion, posture and posture_degrees are
// those --score-jobs reads. Both files take their names only when both are
// complete, the jobs file last; the jobs file is held to the same refusals
// as file. When the database holds timing studies, their marks go into
// timingCsvFile(file) as well, one row per exertion (a study without any on
// one row with the mark's fields empty): study_id, strain_uniqueid,
// subtask_id, hand, start_frame, start_ms, end_frame, end_ms and video, in
// study id order, each hand's marks in the order they were kept; it takes
// its name with the others.
std::optional<CsvExportCounts> exportCsvWithJobs(Database& database,
                                                 const std::filesystem::path& file,
                                                 const CsvProgress& progress = {},
                                                 CsvTexts texts = CsvTexts::SpreadsheetSafe);

} // namespace vantrel::data

/*
 * Writes the analyses of a database, its rated jobs and its timing studies as CSV files. Each
 * writer collects records in a memory buffer, where appendField() decides on quoting, and hands
 * the buffer on to a CsvFile in large pieces. A CsvFile takes its final name in complete(), which
 * the export functions call after the writers have returned; a cancel or an exception before that
 * destroys it unnamed. The writers of jobs and timing studies read page by page, continuing after
 * the last id seen, and the analyses are read in the same way by key.
 */
#include "data/CsvExport.h"

#include "data/Database.h"
#include "data/Store.h"
#include "model/Columns.h"
#include "model/rsi/RoundTrip.h"
#include "model/rsi/Scores.h"

#include "data/OutputFile.h"
#include "data/jobs/PostgresJobStore.h"
#include "data/jobs/SqliteJobStore.h"
#include "data/postgres/PostgresStore.h"
#include "data/sqlite/SqliteStore.h"
#include "data/timing/TimingBackends.h"

#include <array>
#include <charconv>
#include <memory>
#include <vector>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrel::data {

namespace {

// 1 MiB. The size is tested between batches, not between records, so a buffer can pass it by what
// one batch adds.
constexpr std::size_t kFlushAt = 1u << 20;
// Rows read in one statement: progress is told after each batch.
constexpr std::size_t kBatch = 4096;

std::string name(const std::filesystem::path& file) {
    return shownPath(file);
}

// Turns a system error into the export's own exception and does not return. A refusal found by
// notAFileRefusal() comes first, as it says more than the system's message.
[[noreturn]] void cannotWrite(const std::filesystem::path& file, const std::error_code& error) {
    if (std::optional<Text> refusal = notAFileRefusal(file, error))
        throw CsvExportError({VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                     "The analyses were not exported: %1"),
                              {std::move(*refusal)}});
    throw CsvExportError({VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                 "The file \"%1\" could not be written: %2."),
                          {name(file), error.message()}});
}

// Scans by hand, ASCII only: a sign, digits with a point, an exponent. The whole text must be used
// up: "+1.5e3" passes, while "-5+2" stops at index 2 of 4 and fails.
bool isPlainNumber(std::string_view text) {
    std::size_t i = 0;
    // Moves i past a run of digits and tells whether there was at least one.
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i > from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        // digits() has to stand left of the ||, so that it runs even when digits came before the
        // point; the other way round "1.5" would stop before the 5 and fail. With this, "5." and
        // ".5" pass and "." alone does not.
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        // An exponent needs digits of its own: "1e" and "1e+" are not numbers.
        if (!digits())
            return false;
    }
    // Anything left over, even a trailing space, makes the text no plain number.
    return i == text.size();
}

} // namespace

// A spreadsheet runs a cell that begins so as a formula (=HYPERLINK(...),
// =cmd|...); a leading apostrophe makes it show the text instead.
bool wouldRunAsFormula(std::string_view text) {
    // The test for empty comes first because front() must not be called on an empty text. The
    // number test only matters for a leading + or -: "-5" is let through, "-5+2" is not.
    return !text.empty() &&
           std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos &&
           !isPlainNumber(text);
}

namespace {

// Writes one field without its comma. No value adds nothing at all; other values are written bare
// or in quotes, depending on their content.
void appendField(std::string& out, const std::optional<std::string>& value, CsvTexts texts) {
    if (!value)
        return;
    const std::string& text = *value;
    const bool guard = texts == CsvTexts::SpreadsheetSafe && wouldRunAsFormula(text);
    // An empty text fails this test on purpose and goes on to the quoted form, which gives it two
    // quotes and keeps it apart from no value.
    if (!guard && !text.empty() && text.find_first_of(",\"\r\n") == std::string::npos) {
        out += text;
        return;
    }
    // The apostrophe goes inside the quotes, as the first character of the cell: =1+1 is written
    // as "'=1+1".
    out += guard ? "\"'" : "\"";
    for (const char c : text) {
        // A quote inside the text is doubled, so a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

// The file being written, which takes its name only when complete.
class CsvFile {
public:
    // The target is checked before anything is opened, so a refused name is never touched. m_out
    // is optional so that it can be made inside the try block, where its system error can still be
    // translated.
    CsvFile(const std::filesystem::path& file, const std::filesystem::path& database)
        : m_final(file), m_database(database) {
        refuseDatabase();
        try {
            m_out.emplace(file);
        } catch (const std::system_error& error) {
            cannotWrite(file, error.code());
        }
    }

    // Errors name the final file, since that is the name the user chose.
    void write(const std::string& bytes) {
        try {
            m_out->write(bytes);
        } catch (const std::system_error& error) {
            cannotWrite(m_final, error.code());
        }
    }

    // Gives the file its name; to be called once, after the last write().
    void complete() {
        // Checked again: the name may have been taken meanwhile.
        refuseDatabase();
        try {
            m_out->publish(OutputFile::Existing::Replace);
        } catch (const std::system_error& error) {
            cannotWrite(m_final, error.code());
        }
    }

private:
    // Used on opening and again on completing; throws when databaseTargetRefusal() has an
    // objection to the final name.
    void refuseDatabase() const {
        const std::optional<Text> problem = databaseTargetRefusal(m_final, m_database);
        if (problem)
            throw CsvExportError({VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                         "The analyses were not exported: %1"),
                                  {*problem}});
    }

    std::filesystem::path m_final;
    std::filesystem::path m_database;
    std::optional<OutputFile> m_out;
};

} // namespace

namespace {

// Writes the header and the rows up to the largest key of the start. Nothing is returned on a
// cancel; by then part of the rows may have been written, so the caller must not complete the
// file.
std::optional<std::uint64_t> writeAnalyses(Database& database, CsvFile& out,
                                           const CsvProgress& progress, CsvTexts texts) {
    std::string buffer = "\xEF\xBB\xBF";
    for (int i = 0; i < model::kColumnCount; ++i) {
        buffer += i == 0 ? "" : ",";
        buffer += model::columnNames()[static_cast<std::size_t>(i)];
    }
    buffer += "\r\n";

    Store& store = database.store();
    // Rows added after the start are left out, so that the count holds.
    const std::optional<std::int64_t> largest = store.largestKey();
    // An empty table has no largest key: the total is 0, the loop below is skipped and the file
    // holds the header alone.
    const auto total = largest ? static_cast<std::uint64_t>(store.countRows()) : 0;
    std::uint64_t written = 0;
    if (progress && !progress(0, total))
        return std::nullopt;
    // Starts at the lowest possible key, so that negative keys are exported too.
    std::int64_t after = std::numeric_limits<std::int64_t>::min();
    bool beyond = !largest;
    while (!beyond) {
        const std::size_t read = store.readRows(after, kBatch, [&](const Row& row) {
            // The first column is the key. It is noted before the row is judged, so that the next
            // batch continues after it.
            after = std::stoll(*row[0]);
            // Rows come in key order, so from here on none belongs to the export. The return
            // leaves out this row only; later ones of the batch fail the same test. With 10 as the
            // largest key, a batch of 9, 10, 11 and 12 writes 9 and 10.
            if (after > *largest) {
                beyond = true;
                return;
            }
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i > 0)
                    buffer += ',';
                appendField(buffer, row[i], texts);
            }
            buffer += "\r\n";
            ++written;
        });
        // Fewer rows than asked for means the table has ended. A table that ends exactly with a
        // full batch takes one more read.
        if (read < kBatch)
            beyond = true;
        if (buffer.size() >= kFlushAt) {
            out.write(buffer);
            buffer.clear();
        }
        // Told only while there is more to read; the last report follows the loop. For 10000 rows
        // the reports are 0, 4096, 8192 and then 10000. The count is held to the total because
        // rows with lower keys may be added while the export runs.
        if (progress && !beyond && !progress(std::min(written, total), total))
            return std::nullopt;
    }
    // Writes what stayed below the flush size, which for a small table is everything, header
    // included.
    out.write(buffer);
    // The answer is ignored: all rows are written, so there is nothing left to cancel.
    if (progress)
        progress(written, std::max(written, total));
    return written;
}

// The inputs, then each sub-task's scores as --score-jobs writes them, then
// the job's notes: the columns that were there keep their places.
constexpr std::array<const char*, 27> kJobColumns{"job_id",
                                                  "department",
                                                  "job",
                                                  "date",
                                                  "analyst",
                                                  "strain_uniqueid",
                                                  "proposal_of",
                                                  "task_id",
                                                  "task",
                                                  "task_hours",
                                                  "subtask_id",
                                                  "subtask",
                                                  "intensity",
                                                  "intensity_scale",
                                                  "efforts_per_minute",
                                                  "seconds_per_exertion",
                                                  "posture",
                                                  "posture_degrees",
                                                  "IM",
                                                  "EM",
                                                  "DM",
                                                  "PM",
                                                  "HM",
                                                  "RSI",
                                                  "COSI",
                                                  "CUSI",
                                                  "notes"};

using Field = std::optional<std::string>;

// Writes as many fields as it is given; keeping their number equal to the header's is up to the
// caller.
void appendRecord(std::string& buffer, const std::vector<Field>& fields, CsvTexts texts) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            buffer += ',';
        appendField(buffer, fields[i], texts);
    }
    buffer += "\r\n";
}

Field idText(const std::optional<std::int64_t>& id) {
    return id ? Field(std::to_string(*id)) : Field();
}

// Pages through the summaries and reads each job in full. Returns the number of jobs, not of rows:
// a job with five sub-tasks adds five rows and counts once.
std::uint64_t writeJobs(jobs::JobStore& store, CsvFile& out, CsvTexts texts) {
    std::string buffer = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < kJobColumns.size(); ++i) {
        buffer += i == 0 ? "" : ",";
        buffer += kJobColumns[i];
    }
    buffer += "\r\n";
    std::uint64_t written = 0;
    std::int64_t after = 0;
    for (;;) {
        const std::vector<jobs::JobSummary> page = store.readJobSummaries(after, kBatch);
        for (const jobs::JobSummary& summary : page) {
            const std::optional<jobs::Job> job = store.readJob(summary.id);
            // A job that can no longer be read is left out and not counted.
            if (!job)
                continue;
            // The first seven columns, repeated on each row of the job.
            const std::vector<Field> head{std::to_string(job->id),
                                          job->department,
                                          job->title,
                                          job->date,
                                          job->analyst,
                                          idText(job->analysis),
                                          idText(job->proposalOf)};
            // Stored jobs are ones a person can do, so every one scores.
            const model::rsi::JobScore score = model::rsi::scoreJob(jobs::scoreInputs(*job));
            // Fields are appended in the order of kJobColumns, so the two must change together: 7
            // of the job, 3 of the task, 8 of the sub-task, 8 scores and the notes make 27.
            const auto row = [&](const jobs::Task* task, const jobs::Subtask* subtask) {
                std::vector<Field> fields = head;
                fields.push_back(task ? Field(std::to_string(task->id)) : Field());
                fields.push_back(task ? Field(task->name) : Field());
                fields.push_back(task ? Field(model::rsi::roundTripText(task->hoursPerDay))
                                      : Field());
                if (subtask) {
                    const auto& in = subtask->inputs;
                    fields.insert(
                        fields.end(),
                        {std::to_string(subtask->id), subtask->name,
                         model::rsi::roundTripText(in.intensity),
                         subtask->scale == jobs::IntensityScale::BorgCR10 ? "borg_cr10"
                                                                          : "fraction",
                         model::rsi::roundTripText(in.effortsPerMinute),
                         model::rsi::roundTripText(in.secondsPerExertion),
                         in.posture == model::rsi::Posture::Flexion ? "flexion" : "extension",
                         model::rsi::roundTripText(in.postureDegrees)});
                    // The indices come from pointer differences, so task and subtask must point
                    // into the job's own vectors, not at copies. They pick the matching score,
                    // which relies on the scores standing in the job's order.
                    const auto t = static_cast<std::size_t>(task - job->tasks.data());
                    const auto s = static_cast<std::size_t>(subtask - task->subtasks.data());
                    const model::rsi::SubtaskScore& m = score.tasks[t].subtasks[s];
                    // COSI belongs to the task and CUSI to the job, so they repeat on the rows of
                    // each sub-task they cover.
                    for (const double value :
                         {m.im, m.em, m.dm, m.pm, m.hm, m.rsi, score.tasks[t].cosi, score.cusi})
                        fields.push_back(model::rsi::roundTripText(value));
                }
                // A job without tasks, a task without sub-tasks: nothing is scored.
                fields.resize(kJobColumns.size() - 1);
                // The notes go in after the padding to 26 fields, which puts them in the last
                // column on every row. A job without tasks arrives with 10 fields and gets 16
                // empty ones.
                fields.push_back(job->notes);
                appendRecord(buffer, fields, texts);
            };
            if (job->tasks.empty())
                row(nullptr, nullptr);
            for (const jobs::Task& task : job->tasks) {
                if (task.subtasks.empty())
                    row(&task, nullptr);
                for (const jobs::Subtask& subtask : task.subtasks)
                    row(&task, &subtask);
            }
            ++written;
        }
        if (buffer.size() >= kFlushAt) {
            out.write(buffer);
            buffer.clear();
        }
        if (page.size() < kBatch)
            break;
        // Taken from the summaries, so that paging moves on even when the last job of the page was
        // skipped.
        after = page.back().id;
    }
    out.write(buffer);
    return written;
}

// The jobs beside the database's table Strain, read over its connection.
std::unique_ptr<jobs::JobStore> jobsOf(Database& database) {
    // The kind of store decides which job store fits; for any other kind the result is null. The
    // job store works on the connection of the database's store, so the database must outlive it.
    if (auto* file = dynamic_cast<sqlite::SqliteStore*>(&database.store()))
        return std::make_unique<jobs::SqliteJobStore>(file->connection());
    if (auto* server = dynamic_cast<postgres::PostgresStore*>(&database.store()))
        return std::make_unique<jobs::PostgresJobStore>(server->connection(), true);
    return nullptr;
}

// writeTiming() fills these by position: three ids, five fields of the mark and the video.
constexpr std::array<const char*, 9> kTimingColumns{"study_id",  "strain_uniqueid", "subtask_id",
                                                    "hand",      "start_frame",     "start_ms",
                                                    "end_frame", "end_ms",          "video"};

// Returns how many studies there were.
std::uint64_t writeTiming(timing::TimingBackend& store, CsvFile& out, CsvTexts texts) {
    std::string buffer = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < kTimingColumns.size(); ++i) {
        buffer += i == 0 ? "" : ",";
        buffer += kTimingColumns[i];
    }
    buffer += "\r\n";
    std::uint64_t written = 0;
    for (std::int64_t after = 0;;) {
        const std::vector<std::int64_t> ids = store.studyIds(after, kBatch);
        for (const std::int64_t id : ids) {
            const std::optional<model::timing::TimingStudy> study = store.readStudy(id, false);
            if (!study)
                continue;
            const std::vector<Field> head{std::to_string(study->id), idText(study->analysis),
                                          idText(study->subtask)};
            const Field video = study->video ? Field(study->video->fileName) : Field();
            // Writes one row for a mark, or with null one for the study alone.
            const auto row = [&](const char* hand, const model::timing::Exertion* mark) {
                std::vector<Field> fields = head;
                // Both branches add five fields, so that the video lands in the ninth column
                // either way.
                if (mark)
                    fields.insert(fields.end(), {hand, std::to_string(mark->start.frame),
                                                 model::rsi::roundTripText(mark->start.ms),
                                                 std::to_string(mark->end.frame),
                                                 model::rsi::roundTripText(mark->end.ms)});
                else
                    fields.resize(fields.size() + 5);
                fields.push_back(video);
                appendRecord(buffer, fields, texts);
            };
            if (study->left.empty() && study->right.empty())
                row(nullptr, nullptr);
            for (const auto& mark : study->left)
                row("left", &mark);
            for (const auto& mark : study->right)
                row("right", &mark);
            // Counts the study once, however many marks it has.
            ++written;
        }
        if (buffer.size() >= kFlushAt) {
            out.write(buffer);
            buffer.clear();
        }
        if (ids.size() < kBatch)
            break;
        after = ids.back();
    }
    out.write(buffer);
    return written;
}

// Whether the database holds any timing study, read over its connection.
bool hasTimingStudies(timing::TimingBackend* store) {
    // The order matters: the store may be null, and its ids are asked for only once the tables are
    // known to exist. One id is enough for an answer.
    return store && store->hasTables() && !store->studyIds(0, 1).empty();
}

} // namespace

std::optional<std::uint64_t> exportCsv(Database& database, const std::filesystem::path& file,
                                       const CsvProgress& progress, CsvTexts texts) {
    // Opened before any row is read, so that an unusable target is refused at once.
    CsvFile out(file, database.file());
    const std::optional<std::uint64_t> written = writeAnalyses(database, out, progress, texts);
    // After a cancel the file is dropped without ever taking its name.
    if (written)
        out.complete();
    return written;
}

std::filesystem::path jobsCsvFile(const std::filesystem::path& file) {
    std::filesystem::path jobs = file;
    // Only an exact ".csv" is taken off: "strain.csv" gives "strain-jobs.csv", but "strain.v2"
    // gives "strain.v2-jobs.csv", keeping its ending.
    const bool csv = file.extension() == ".csv";
    jobs.replace_filename((csv ? file.stem() : file.filename()).string() + "-jobs.csv");
    return jobs;
}

std::filesystem::path timingCsvFile(const std::filesystem::path& file) {
    std::filesystem::path timing = file;
    // The same rule as for the jobs file, so the names stay side by side.
    const bool csv = file.extension() == ".csv";
    timing.replace_filename((csv ? file.stem() : file.filename()).string() + "-timing.csv");
    return timing;
}

// Jobs and timing studies are written first, the analyses last. Progress is told of the analyses
// alone, so a cancel takes effect only once the other two have been written.
std::optional<CsvExportCounts> exportCsvWithJobs(Database& database,
                                                 const std::filesystem::path& file,
                                                 const CsvProgress& progress, CsvTexts texts) {
    CsvExportCounts counts;
    // Declared out here so that the files stay open, still unnamed, until the analyses are written
    // as well.
    std::optional<CsvFile> jobsOut;
    std::optional<CsvFile> timingOut;
    const auto jobStore = jobsOf(database);
    if (jobStore) {
        // The jobs and the timing studies as of one moment.
        StoreTransaction snapshot = database.store().transaction(TransactionKind::Snapshot);
        if (jobStore->hasJobTables()) {
            jobsOut.emplace(jobsCsvFile(file), database.file());
            counts.jobs = writeJobs(*jobStore, *jobsOut, texts);
        }
        const auto timingStore = timing::timingBackendBeside(database.store());
        if (hasTimingStudies(timingStore.get())) {
            timingOut.emplace(timingCsvFile(file), database.file());
            counts.timingStudies = writeTiming(*timingStore, *timingOut, texts);
        }
        // Ends the snapshot before the analyses are read, which may take long and calls back to
        // the caller.
        snapshot.commit();
    }
    CsvFile out(file, database.file());
    const std::optional<std::uint64_t> written = writeAnalyses(database, out, progress, texts);
    // A cancel gives up the jobs and timing files too, as neither has taken its name yet.
    if (!written)
        return std::nullopt;
    counts.analyses = *written;
    // All contents are written by now, so that a failed write cannot leave one file named and
    // another unfinished.
    out.complete();
    if (jobsOut)
        jobsOut->complete();
    if (timingOut)
        timingOut->complete();
    return counts;
}

} // namespace vantrel::data

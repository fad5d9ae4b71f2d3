/*
 * Scores a CSV file of sub-tasks and writes a copy of it with the scores added. The file is read
 * whole and its header checked; then one pass over the rows reads their values and groups them
 * into jobs and tasks, and a second pass checks and scores each job whose grouped rows were all
 * accepted. Each row's Place leads from the row back to its scores when the output is built.
 * Problems are reported as they are found and counted, and a count above zero ends the run before
 * anything is written. The output is put together in memory and published in one step.
 */
#include "ScoreJobs.h"

#include "CsvRecords.h"
#include "data/OutputFile.h"
#include "model/rsi/Inputs.h"
#include "model/rsi/RoundTrip.h"
#include "model/rsi/Scores.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace vantrel::app {

namespace {

using model::rsi::Field;
using model::rsi::Refusal;

// The values index both kColumnNames and Header::at, so a new column goes in before kColumns and
// at the same position in kColumnNames.
enum Column {
    Job,
    TaskName,
    TaskHours,
    SubtaskName,
    Intensity,
    BorgCR10,
    Efforts,
    Seconds,
    PostureName,
    PostureDegrees,
    kColumns
};

// Spelled in lower case because readHeader compares them with names that lowered() has already
// changed.
constexpr std::array<const char*, kColumns> kColumnNames{
    "job",       "task",           "task_hours",         "subtask",
    "intensity", "borg_cr10",      "efforts_per_minute", "seconds_per_exertion",
    "posture",   "posture_degrees"};

// The order must match the list of values written after each row at the end of scoreJobsCommand,
// or scores would stand under the wrong names.
constexpr std::array<const char*, 8> kScoreNames{"IM", "EM",  "DM",   "PM",
                                                 "HM", "RSI", "COSI", "CUSI"};

// Makes header names comparable: spaces and tabs at both ends are dropped and A to Z become small,
// so " Task_Hours " gives "task_hours". Other bytes stay as they are, which keeps UTF-8 text whole
// and the result independent of the locale.
std::string lowered(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string inQuotes(const std::string& text) {
    return "\"" + text + "\"";
}

// Gives the path as UTF-8 for messages; the bytes are copied one by one because u8string() returns
// char8_t, which does not convert to std::string by itself.
std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Where each wanted column stands in the file; the problems of the header.
struct Header {
    // Positions in CsvRecord::fields, counted from 0; empty where the header does not name the
    // column.
    std::array<std::optional<std::size_t>, kColumns> at;
    std::vector<std::string> problems;
};

// Gathers all the problems of the header instead of stopping at the first, so that one run shows
// everything to be mended. Columns it does not know are accepted and later repeated in the output.
Header readHeader(const std::vector<std::string>& names) {
    Header header;
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = lowered(names[i]);
        // This holds for unknown columns too, and two columns with blank names count as the same
        // name.
        if (!seen.emplace(name, i).second)
            header.problems.push_back("the column " + inQuotes(names[i]) + " is named twice");
        // The output repeats the input's columns before adding the scores, so an input column
        // "rsi" would leave two columns of that name. Both sides are lowered because the score
        // names are in capitals.
        for (const char* score : kScoreNames)
            if (name == lowered(score))
                header.problems.push_back("the column " + inQuotes(names[i]) +
                                          " is one the scores are written to; rename it");
        for (std::size_t c = 0; c < kColumns; ++c)
            if (name == kColumnNames[c] && !header.at[c])
                header.at[c] = i;
    }
    // Either column gives the intensity of a sub-task, so with both present it would be unclear
    // which one counts.
    if (header.at[Intensity] && header.at[BorgCR10])
        header.problems.push_back("there are columns intensity and borg_cr10; keep one of them");
    std::string missing;
    for (std::size_t c = 0; c < kColumns; ++c) {
        // These two stand in for each other, so neither is missing by itself; the pair is looked
        // at after the loop.
        if (c == Intensity || c == BorgCR10 || header.at[c])
            continue;
        missing += (missing.empty() ? "" : ", ") + std::string(kColumnNames[c]);
    }
    if (!header.at[Intensity] && !header.at[BorgCR10])
        missing += (missing.empty() ? "" : ", ") + std::string("intensity (or borg_cr10)");
    // A comma in the list means more than one name, hence "columns". The text "intensity (or
    // borg_cr10)" has no comma and so stays singular when it is the only one.
    if (!missing.empty())
        header.problems.push_back("the header row lacks the column" +
                                  std::string(missing.find(',') == std::string::npos ? " " : "s ") +
                                  missing);
    return header;
}

// rows and inputs.subtasks grow together, one entry for each row, so one index fits both. A
// refusal that names a sub-task can therefore be traced to its line.
struct ScoredTask {
    std::string name;
    std::optional<double> hours; // from the first row that gives them readably
    std::size_t hoursLine = 0;
    std::vector<std::size_t> rows; // into the data rows, in the order entered
    model::rsi::Task inputs;
};

// score is filled in only after checkJob has accepted the whole job.
struct ScoredJob {
    std::string name;
    std::vector<ScoredTask> tasks;
    model::rsi::JobScore score;
};

// Where each data row went: its job, task and sub-task.
struct Place {
    // Indexes rather than pointers, since the vectors of jobs and tasks still grow while rows are
    // being placed.
    std::size_t job = 0;
    std::size_t task = 0;
    std::size_t subtask = 0;
};

// Writes each problem to err at once and counts it. The count decides whether the command goes on,
// so a problem that must prevent writing has to be reported through this class. It keeps a
// reference to err, which must outlive it.
class Problems {
public:
    Problems(std::ostream& err, std::string file) : m_err(err), m_file(std::move(file)) {}

    void at(std::size_t line, const std::string& what) {
        m_err << "vantrel: " << m_file << ", line " << line << ": " << what << "\n";
        ++m_count;
    }
    void refused(std::size_t line, const char* column, const Refusal& refusal) {
        at(line, std::string(column) + ": " + model::rsi::describe(refusal));
    }
    std::size_t count() const { return m_count; }

private:
    std::ostream& m_err;
    std::string m_file;
    std::size_t m_count = 0;
};

std::string linesOf(const std::vector<std::size_t>& lines) {
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : ", ") + std::to_string(lines[i]);
    return text;
}

// Opened as binary so that line ends reach the CSV reader unchanged. An empty file gives an empty
// string: the failure to insert anything is marked on text, not on in.
std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::system_error(errno, std::generic_category());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw std::system_error(errno, std::generic_category());
    return std::move(text).str();
}

// Written as a file without a name and linked in when complete, so that
// OUT.csv is never seen half written and nobody's OUT.csv.part is touched;
// returns the error, if any.
std::error_code writeComplete(const std::filesystem::path& file, const std::string& bytes) {
    // Only system errors become a return value; an exception of another type passes on to the
    // caller.
    try {
        data::OutputFile output(file);
        output.write(bytes);
        output.publish(data::OutputFile::Existing::Replace);
    } catch (const std::system_error& error) {
        return error.code();
    }
    return {};
}

} // namespace

int scoreJobsCommand(const std::filesystem::path& inFile, const std::filesystem::path& outFile,
                     std::ostream& out, std::ostream& err) {
    const std::string inName = pathText(inFile);
    const std::string outName = pathText(outFile);
    constexpr const char* kNothingWritten = "No file was written.";

    std::vector<CsvRecord> records;
    try {
        // Both kinds of failure end the run at once, before there are records to check, so they
        // are reported directly and not counted in Problems.
        records = readCsvRecords(readWholeFile(inFile));
    } catch (const std::system_error& error) {
        err << "vantrel: " << inName << ": could not be read: " << error.code().message() << ". "
            << kNothingWritten << "\n";
        return 1;
    } catch (const CsvSyntaxError& error) {
        err << "vantrel: " << inName << ", line " << error.line() << ": " << error.what() << ". "
            << kNothingWritten << "\n";
        return 1;
    }
    Problems problems(err, inName);
    // Ends the list of problems with their number and gives the exit status, so that callers can
    // write "return giveUp()".
    const auto giveUp = [&] {
        err << "vantrel: " << problems.count() << (problems.count() == 1 ? " problem" : " problems")
            << " in " << inName << ". " << kNothingWritten << "\n";
        return 1;
    };
    // Must come before records.front(), which needs at least one record.
    if (records.empty()) {
        problems.at(1, "the file is empty; its first row must name the columns");
        return giveUp();
    }
    const CsvRecord& headerRecord = records.front();
    const Header header = readHeader(headerRecord.fields);
    for (const std::string& problem : header.problems)
        problems.at(headerRecord.line, problem);
    // Past this point every wanted column has a position, except that only one of intensity and
    // borg_cr10 has. The row loop relies on this.
    if (problems.count() > 0)
        return giveUp();
    // Needs a column that the header has and a row as long as the header row; neither is checked
    // here. The reference points into records, which does not change from here on.
    const auto field = [&](const CsvRecord& row, Column c) -> const std::string& {
        return row.fields[*header.at[c]];
    };
    const bool borg = header.at[BorgCR10].has_value();

    // Jobs and tasks stand in the order in which they first appear, and the maps lead from a name
    // to its index. Names are compared exactly as entered, capitals and spaces included. The task
    // key holds the job's index, so tasks of the same name in two jobs stay apart.
    std::vector<ScoredJob> jobs;
    std::map<std::string, std::size_t> jobIndex;
    std::map<std::pair<std::size_t, std::string>, std::size_t> taskIndex;
    // Both vectors are indexed like records; entry 0 belongs to the header row and is not used.
    std::vector<Place> places(records.size());
    std::vector<bool> rowRefused(records.size(), false);
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& row = records[r];
        // Checked before any field is read, because field() would reach past the end of a short
        // row. Such a row is not filed under a job, since its names cannot be told reliably.
        if (row.fields.size() != headerRecord.fields.size()) {
            problems.at(row.line, std::to_string(row.fields.size()) +
                                      (row.fields.size() == 1 ? " field" : " fields") +
                                      " where the header row has " +
                                      std::to_string(headerRecord.fields.size()));
            rowRefused[r] = true;
            continue;
        }
        // Turns false on any refusal while the reading goes on, so that all the problems of a row
        // are named in one run.
        bool ok = true;
        // Returns a value even when the reading was refused; ok is then false, which keeps the job
        // from being scored with it.
        const auto number = [&](Column c, Field kind) {
            const model::rsi::NumberReading reading = model::rsi::readNumber(kind, field(row, c));
            if (!reading.ok()) {
                problems.refused(row.line, kColumnNames[c], *reading.refusal);
                ok = false;
            }
            return reading.value;
        };
        model::rsi::Subtask subtask;
        // Read without number() because the comparison with the task's other rows needs to know
        // whether this one reading succeeded.
        const model::rsi::NumberReading hours =
            model::rsi::readNumber(Field::HoursPerDay, field(row, TaskHours));
        if (!hours.ok()) {
            problems.refused(row.line, kColumnNames[TaskHours], *hours.refusal);
            ok = false;
        }
        // A Borg CR10 rating is converted here, so the later checks and the scoring see a single
        // scale of intensity.
        subtask.intensity = borg ? model::rsi::intensityFromBorg(number(BorgCR10, Field::BorgCR10))
                                 : number(Intensity, Field::Intensity);
        subtask.effortsPerMinute = number(Efforts, Field::EffortsPerMinute);
        subtask.secondsPerExertion = number(Seconds, Field::SecondsPerExertion);
        const model::rsi::PostureReading posture = model::rsi::readPosture(field(row, PostureName));
        if (!posture.ok()) {
            problems.refused(row.line, kColumnNames[PostureName], *posture.refusal);
            ok = false;
        }
        subtask.posture = posture.value;
        subtask.postureDegrees = number(PostureDegrees, Field::PostureDegrees);
        // This check combines values, so it waits until each of them has been accepted by itself.
        if (ok) {
            if (const auto refusal = model::rsi::checkSubtask(subtask)) {
                problems.refused(row.line, "efforts_per_minute × seconds_per_exertion", *refusal);
                ok = false;
            }
        }

        // Refused rows are filed as well: their job is then known to be incomplete, and their
        // hours can still be compared.
        const std::string& jobName = field(row, Job);
        const std::string& taskName = field(row, TaskName);
        // emplace leaves an existing entry alone, so the offered index is used only for a new
        // name: the jobs A, B, A get the indexes 0, 1, 0.
        const auto [jobAt, newJob] = jobIndex.emplace(jobName, jobs.size());
        if (newJob)
            jobs.push_back({jobName, {}, {}});
        // Taken after the push_back, which may move the jobs and would leave an earlier reference
        // dangling. The same goes for the task below.
        ScoredJob& job = jobs[jobAt->second];
        const auto [taskAt, newTask] =
            taskIndex.emplace(std::make_pair(jobAt->second, taskName), job.tasks.size());
        if (newTask)
            job.tasks.push_back({taskName, {}, 0, {}, {}});
        ScoredTask& task = job.tasks[taskAt->second];
        if (hours.ok() && !task.hours) {
            task.hours = hours.value;
            task.hoursLine = row.line;
            task.inputs.hoursPerDay = hours.value;
        } else if (hours.ok() && hours.value != *task.hours) {
            problems.at(row.line, "task_hours " + field(row, TaskHours) + " differs from " +
                                      model::rsi::roundTripText(*task.hours) + " on line " +
                                      std::to_string(task.hoursLine) + " for job " +
                                      inQuotes(jobName) + ", task " + inQuotes(taskName) +
                                      "; the sub-tasks of a task share its hours");
            ok = false;
        }
        // The size before the push_back is the index this row gets in both rows and
        // inputs.subtasks, so the place must be noted first.
        places[r] = {jobAt->second, taskAt->second, task.rows.size()};
        task.rows.push_back(r);
        task.inputs.subtasks.push_back(subtask);
        rowRefused[r] = !ok;
    }

    // The checks that need a whole task or job, for the jobs whose rows all read.
    for (ScoredJob& job : jobs) {
        // In the same order as job.tasks, so that a task index in a refusal or in the score fits
        // both.
        std::vector<model::rsi::Task> tasks;
        bool complete = true;
        for (const ScoredTask& task : job.tasks) {
            tasks.push_back(task.inputs);
            for (const std::size_t r : task.rows)
                complete = complete && !rowRefused[r];
        }
        // The refused rows have already been reported, and their inputs may hold values that were
        // not accepted.
        if (!complete)
            continue;
        if (const auto refusal = model::rsi::checkJob(tasks)) {
            std::vector<std::size_t> lines;
            std::string where = "job " + inQuotes(job.name);
            // The lines named depend on how much the refusal covers: the row of one sub-task, all
            // the rows of one task, or the first row of each task when it concerns the whole job.
            // A task is created together with its first row, so there is at least one.
            if (refusal->task != model::rsi::kNoIndex) {
                const ScoredTask& task = job.tasks[refusal->task];
                where += ", task " + inQuotes(task.name);
                if (refusal->subtask != model::rsi::kNoIndex)
                    lines.push_back(records[task.rows[refusal->subtask]].line);
                else
                    for (const std::size_t r : task.rows)
                        lines.push_back(records[r].line);
            } else {
                for (const ScoredTask& task : job.tasks)
                    lines.push_back(records[task.rows.front()].line);
            }
            problems.at(lines.front(),
                        where + " (" + linesOf(lines) + "): " + model::rsi::describe(*refusal));
            continue;
        }
        job.score = model::rsi::scoreJob(tasks);
    }
    // One gate for rows and jobs together. Beyond it every job has a score and every data row a
    // place.
    if (problems.count() > 0)
        return giveUp();

    // A byte-order mark, as the program's other CSV files have, so that a
    // spreadsheet reads the names in UTF-8.
    std::string text = "\xEF\xBB\xBF";
    const auto endRecord = [&] { text += "\r\n"; };
    // Names and fields are repeated with the text they were read with, not the lowered or parsed
    // form.
    for (std::size_t i = 0; i < headerRecord.fields.size(); ++i) {
        text += i == 0 ? "" : ",";
        appendCsvField(text, headerRecord.fields[i]);
    }
    for (const char* name : kScoreNames)
        text += std::string(",") + name;
    endRecord();
    for (std::size_t r = 1; r < records.size(); ++r) {
        const Place& place = places[r];
        const ScoredJob& job = jobs[place.job];
        const model::rsi::TaskScore& task = job.score.tasks[place.task];
        const model::rsi::SubtaskScore& s = task.subtasks[place.subtask];
        for (std::size_t i = 0; i < records[r].fields.size(); ++i) {
            text += i == 0 ? "" : ",";
            appendCsvField(text, records[r].fields[i]);
        }
        // In the order of kScoreNames. COSI belongs to the task and CUSI to the job, so they
        // repeat on each of their rows.
        for (const double value : {s.im, s.em, s.dm, s.pm, s.hm, s.rsi, task.cosi, job.score.cusi})
            text += "," + model::rsi::roundTripText(value);
        endRecord();
    }
    // Scores never land on a database.
    if (const std::string problem = data::databaseTargetProblem(outFile, {}); !problem.empty()) {
        err << "vantrel: " << problem << " " << kNothingWritten << "\n";
        return 1;
    }
    if (const std::error_code error = writeComplete(outFile, text)) {
        err << "vantrel: " << outName << ": could not be written: " << error.message() << ". "
            << kNothingWritten << "\n";
        return 1;
    }
    std::size_t taskCount = 0;
    for (const ScoredJob& job : jobs)
        taskCount += job.tasks.size();
    // The header row is not a sub-task. A file with nothing but a header is accepted and gives a
    // header-only output and "0 sub-tasks of 0 tasks in 0 jobs".
    const std::size_t rows = records.size() - 1;
    out << rows << (rows == 1 ? " sub-task" : " sub-tasks") << " of " << taskCount
        << (taskCount == 1 ? " task" : " tasks") << " in " << jobs.size()
        << (jobs.size() == 1 ? " job" : " jobs") << " scored into " << inQuotes(outName) << ".\n";
    return 0;
}

} // namespace vantrel::app

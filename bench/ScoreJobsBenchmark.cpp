// run-score-jobs-benchmark [--rows N] [--file PATH]: the program scoring a
// jobs file of 1,000,000 sub-tasks (vantrel --score-jobs, in the columns of
// the jobs file --export-csv writes) beside the program exporting the
// 1,000,000 analyses of the table store's Strain.mdb (vantrel --export-csv),
// each in a process of its own, alternating, in one run; with the peak
// memory of the scoring. --rows and --file choose the Strain.mdb as for the
// other benchmarks. Ends with one line per goal:
//   goal <name>: <measured> (goal <bound>) met|missed
// Not a test: nothing here decides whether the test run passes.

#include "BenchData.h"
#include "BenchSupport.h"
#include "ProgramRun.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vantrel::bench::fixed;
using vantrel::bench::median;
namespace fs = std::filesystem;

constexpr int kRounds = 3;
// Must stay a multiple of kTasksPerJob * kSubtasksPerTask (20): the generator divides by that
// product to get whole jobs, and a remainder would leave the file short of the row count main
// expects.
constexpr std::size_t kSubtasks = 1'000'000;
// 50,000 jobs of 4 tasks of 5 sub-tasks.
constexpr std::size_t kTasksPerJob = 4;
constexpr std::size_t kSubtasksPerTask = 5;

using vantrel::bench::ProgramRun;
using vantrel::bench::runProgram;

// The shortest text of a value rounded to three decimals: 1.250 becomes "1.25", 3.000 becomes "3".
std::string decimal(double value) {
    std::string text = fixed(value, 3);
    // The point stops this loop, so zeros of the whole part survive: "30.000" shrinks to "30."
    // here and to "30" below, and 0 stays "0".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// A jobs file as --export-csv writes one: every job's fields on each of its
// sub-tasks' rows, a name with a comma here and there, and inputs that each
// task and job can carry (at most 60 s of exertion a minute, 24 h a day).
fs::path jobsFile() {
    const fs::path file =
        vantrel::bench::benchFolder() / ("jobs-" + std::to_string(kSubtasks) + ".csv");
    // A file of this name is reused unread. The name holds only the sub-task count, so after a
    // change to the columns or values below, the old file has to be deleted by hand to be made
    // anew.
    if (fs::exists(file))
        return file;
    fs::create_directories(file.parent_path());
    std::cout << "Generating " << kSubtasks << " sub-tasks into " << file << " ..." << std::flush;
    // Rows go to a ".part" name first, so an interrupted run can't leave a half-written file that
    // the check above would accept.
    const fs::path part = file.string() + ".part";
    {
        // The inner block closes the stream before the rename and the size query.
        std::ofstream out(part, std::ios::binary);
        // The text opens with the UTF-8 byte order mark. A hex escape swallows every hex digit
        // after it, so the header can follow in the same literal only because "j" is not one.
        std::string text = "\xEF\xBB\xBFjob_id,department,job,date,analyst,strain_uniqueid,"
                           "proposal_of,task_id,task,task_hours,subtask_id,subtask,intensity,"
                           "intensity_scale,efforts_per_minute,seconds_per_exertion,posture,"
                           "posture_degrees\r\n";
        const std::size_t jobs = kSubtasks / (kTasksPerJob * kSubtasksPerTask);
        std::size_t subtaskId = 0;
        for (std::size_t j = 1; j <= jobs; ++j) {
            const std::string head = std::to_string(j) + ",Department " + std::to_string(j % 37) +
                                     (j % 10 == 0 ? ",\"Packing, line " : ",Assembly ") +
                                     std::to_string(j % 500) + (j % 10 == 0 ? "\"" : "") +
                                     ",2024-0" + std::to_string(1 + j % 9) + "-1" +
                                     std::to_string(j % 10) + ",Analyst " + std::to_string(j % 12) +
                                     "," + (j % 3 == 0 ? std::to_string(j) : "") + ",,";
            for (std::size_t t = 0; t < kTasksPerJob; ++t) {
                // Task ids run on across jobs: job 1 has 1 to 4, job 2 starts at 5.
                const std::size_t taskId = (j - 1) * kTasksPerJob + t + 1;
                // Hours are 0.5, 1.75, 3 and 4.25, which makes 9.5 for a job, well under the day's
                // 24.
                const std::string task = std::to_string(taskId) + ",Task " + std::to_string(t) +
                                         "," + decimal(0.5 + double(t) * 1.25) + ",";
                for (std::size_t s = 0; s < kSubtasksPerTask; ++s) {
                    ++subtaskId;
                    // Cycles through 0 to 96, so intensity stays within 0.05 to 0.914 and an
                    // exertion within 0.5 to 1.46 s. With 1 to 5 efforts a minute, a task's five
                    // sub-tasks add up to less than 22 s of exertion a minute.
                    const double k = double(subtaskId % 97);
                    text += head + task + std::to_string(subtaskId) + ",Sub-task " +
                            std::to_string(s) + "," + decimal(0.05 + k * 0.009) + ",fraction," +
                            decimal(1 + double(s)) + "," + decimal(0.5 + k * 0.01) + "," +
                            (s % 2 ? "flexion," : "extension,") +
                            decimal(double((subtaskId * 7) % 90)) + "\r\n";
                }
            }
            // Checked once per job, so the buffer holds little more than 1 MiB however large the
            // file grows.
            if (text.size() > (1u << 20)) {
                out << text;
                text.clear();
            }
        }
        out << text;
        // Stream errors stick, so this one check also covers a failed open and the earlier writes.
        // Throwing here skips the rename.
        if (!out.flush())
            throw std::runtime_error("cannot write " + part.string());
    }
    fs::rename(part, file);
    std::cout << " " << fs::file_size(file) << " bytes\n";
    return file;
}

// Counts newline bytes, not CSV records; a file that can't be opened counts as 0.
std::uintmax_t lineEnds(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uintmax_t lines = 0;
    char buffer[1 << 16];
    // The last read usually comes up short and fails, yet has delivered bytes; gcount keeps that
    // tail. A file of 100,000 bytes is read as 65,536 and then 34,464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            lines += buffer[i] == '\n';
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    vantrel::bench::DataArguments arguments;
    for (int i = 1; i < argc; ++i) {
        if (!vantrel::bench::takeDataArgument(argc, argv, i, arguments)) {
            std::cerr << "usage: run-score-jobs-benchmark [--rows N] [--file PATH]\n";
            return 2;
        }
    }
    try {
        const std::string program = VANTREL_PROGRAM;
        const fs::path database = vantrel::bench::dataFile(arguments);
        const fs::path jobs = jobsFile();
        const fs::path folder = vantrel::bench::benchFolder();
        const fs::path scored = folder / "score-jobs-out.csv";
        const fs::path exported = folder / "score-jobs-export.csv";
        const fs::path said = folder / "score-jobs-said.txt";
        std::cout << "\n== --score-jobs on " << kSubtasks << " sub-tasks (" << fs::file_size(jobs)
                  << " bytes) vs --export-csv of " << database << " ==\n";

        // Warm the operating system's cache for both inputs.
        runProgram({program, "--score-jobs", jobs.string(), scored.string()}, said);
        // These two results are dropped, but a command that fails throws here, before anything is
        // measured.
        runProgram({program, "--export-csv", exported.string(), database.string()}, said);

        std::vector<double> scoreTimes, exportTimes;
        double peak = 0;
        double exportPeak = 0;
        for (int round = 0; round < kRounds; ++round) {
            const ProgramRun score =
                runProgram({program, "--score-jobs", jobs.string(), scored.string()}, said);
            const ProgramRun export_ =
                runProgram({program, "--export-csv", exported.string(), database.string()}, said);
            scoreTimes.push_back(score.seconds);
            exportTimes.push_back(export_.seconds);
            // Memory is judged by the worst round, time by the median.
            peak = std::max(peak, score.peakMegabytes);
            exportPeak = std::max(exportPeak, export_.peakMegabytes);
            std::cout << "  round " << round + 1 << ": --score-jobs " << fixed(score.seconds, 2)
                      << " s (cpu " << fixed(score.cpuSeconds, 2) << " s, peak "
                      << fixed(score.peakMegabytes, 1) << " MB), --export-csv "
                      << fixed(export_.seconds, 2) << " s (cpu " << fixed(export_.cpuSeconds, 2)
                      << " s, peak " << fixed(export_.peakMegabytes, 1) << " MB)\n";
        }
        const std::uintmax_t rows = lineEnds(scored);
        const std::uintmax_t analyses = lineEnds(exported);
        std::cout << "  files: scored " << fs::file_size(scored) << " bytes, " << rows
                  << " line ends; exported " << fs::file_size(exported) << " bytes, " << analyses
                  << " line ends\n";
        // Below 1 means scoring was faster: medians of 3 s and 4 s give 0.75.
        const double ratio = median(scoreTimes) / median(exportTimes);
        std::cout << "  median: --score-jobs " << fixed(median(scoreTimes), 2)
                  << " s, --export-csv " << fixed(median(exportTimes), 2) << " s, ratio "
                  << fixed(ratio, 2) << "\n";
        // Reached only when every run succeeded; after an exception these files stay in the
        // folder. The jobs file is kept for the next run.
        fs::remove(scored);
        fs::remove(exported);
        fs::remove(said);

        // One header line plus one line per sub-task. The time goal requires this too, so a
        // scoring that drops rows can't meet it by being quick.
        const bool allRows = rows == kSubtasks + 1;
        const std::vector<vantrel::bench::Goal> goals{
            {"score-jobs-" + std::to_string(kSubtasks) + "-subtasks-time",
             fixed(median(scoreTimes), 2) + " s, " + fixed(ratio, 2) + "x --export-csv of " +
                 std::to_string(arguments.rows) + " analyses" + (allRows ? "" : " (rows missing!)"),
             "under 1x", allRows && ratio < 1.0},
            {"score-jobs-" + std::to_string(kSubtasks) + "-subtasks-memory",
             fixed(peak, 1) + " MB peak", "under 256 MB", peak < 256},
        };
        return vantrel::bench::reportGoals(goals) ? 0 : 1;
    } catch (const std::exception& error) {
        // For a failed run the message includes the first line the program printed. Status 2 sets
        // a benchmark that couldn't measure apart from a missed goal, which gives 1.
        std::cerr << "run-score-jobs-benchmark: " << error.what() << "\n";
        return 2;
    }
}

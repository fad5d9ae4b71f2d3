// run-export-benchmark [--rows N] [--file PATH]: exporting every analysis to
// CSV (Database::open, exportCsv) beside the sqlite3 command-line
// shell writing the same 24 columns of the same file with -csv, each in a
// process of its own, alternating, in one run. Also the peak memory of an
// export of the full table against one of an empty table: no row may stay
// in memory after it is written. Ends with one line per goal:
//   goal <name>: <measured> (goal <bound>) met|missed
// Not a test: nothing here decides whether the test run passes.

#include "BenchData.h"
#include "BenchSupport.h"
#include "SampleRows.h"
#include "data/CsvExport.h"
#include "data/Database.h"
#include "data/StrainDatabaseFile.h"
#include "model/Columns.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vantrel::bench::fixed;
using vantrel::bench::Goal;
using vantrel::bench::median;
namespace fs = std::filesystem;

// Every round runs each program once, so a figure from one slow moment of the machine is one of
// three and not the result.
constexpr int kRounds = 3;

// What one child process used. CPU time stands beside the elapsed time because waiting on the disk
// or for a processor adds to the second and not to the first.
struct Run {
    double seconds;
    double cpuSeconds; // user and system
    double peakMegabytes;
};

// Runs a program with its standard output into a file; its time and peak memory.
Run runProcess(const std::vector<std::string>& arguments, const fs::path& output) {
    const auto start = Clock::now();
    // A fresh process for each measurement gives it a peak memory of its own; inside one process a
    // later, smaller export could never show less than an earlier, larger one.
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot start a process");
    if (child == 0) {
        // O_TRUNC matters because each round writes to the same path: without it a shorter output
        // would keep the tail of the one before.
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            _exit(126);
        dup2(fd, STDOUT_FILENO);
        close(fd);
        // execvp takes an array of mutable char pointers closed by a null pointer. The pointers
        // lead into `arguments`, which outlives the call, and a successful exec replaces this
        // process, so nothing here needs freeing.
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit, unlike exit, does not flush the copy of the
        // parent's stream buffers that fork left here, so no text is printed twice. The parent
        // sees 127, or 126 from above, as a failure.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child alone. getrusage with RUSAGE_CHILDREN would give the
    // largest peak among all children so far, and the empty table's run would then repeat the full
    // table's figure.
    wait4(child, &status, 0, &usage);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    // A child ended by a signal fails the first test, one with a non-zero exit code the second.
    // Throwing keeps the time of a failed run out of the medians.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed (is it installed? sqlite3 comes from "
                                                "scripts/deps.sh)");
    const auto cpu = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    // Linux gives ru_maxrss in kilobytes, so 51200 becomes 50 MB.
    return {took, cpu(usage.ru_utime) + cpu(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
}

// Joins the names from columnNames() in their own order, each in double quotes so that SQL reads
// it as an identifier whatever it contains. Two columns a and b give "a", "b", without a comma at
// either end.
std::string allColumns() {
    std::string list;
    for (int i = 0; i < vantrel::model::kColumnCount; ++i) {
        list += i == 0 ? "" : ", ";
        list += '"';
        list += vantrel::model::columnNames()[std::size_t(i)];
        list += '"';
    }
    return list;
}

// Counts line feeds, not records: a line break inside a quoted field counts too. The result is
// therefore compared with the other file's count and not with the number of rows.
std::uintmax_t linesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uintmax_t lines = 0;
    char buffer[1 << 16];
    // The last block is usually short, which makes read() fail although bytes arrived; gcount()
    // lets them count. A file of 70,000 bytes gives 65,536, then a failed read with 4,464, then 0,
    // which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i)
            lines += buffer[i] == '\n';
    }
    return lines;
}

// The export as the program does it, in this process: what the child runs.
int exportProbe(const fs::path& database, const fs::path& csv) {
    // The path a child takes through main. The row count goes to its standard output, which
    // runProcess sends to a file, so it never mixes with the report; an export without a count
    // prints 0.
    const auto opened = vantrel::data::Database::open(database);
    const auto written = vantrel::data::exportCsv(*opened, csv);
    std::cout << written.value_or(0) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    vantrel::bench::DataArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Checked before the ordinary arguments, and outside the try below: an exception from the
        // probe ends the child abnormally, which runProcess in the parent turns into an error.
        if (argument == "--export-probe" && i + 2 < argc)
            return exportProbe(argv[i + 1], argv[i + 2]);
        if (!vantrel::bench::takeDataArgument(argc, argv, i, arguments)) {
            std::cerr << "usage: run-export-benchmark [--rows N] [--file PATH]\n";
            return 2;
        }
    }
    try {
        const std::optional<fs::path> file = vantrel::bench::dataFile(arguments);
        const fs::path empty = vantrel::bench::emptyFile();
        const fs::path folder = vantrel::bench::benchFolder();
        // The link names the running binary itself, so the child starts the same build whatever
        // folder or relative path this one was started from.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const fs::path ours = folder / "export-ours.csv";
        const fs::path theirs = folder / "export-sqlite3.csv";
        const fs::path discard = folder / "export-stdout.txt";
        const std::string query = "SELECT " + allColumns() + " FROM Strain ORDER BY uniqueid";
        std::cout << "[export] " << *file << ": exportCsv vs sqlite3 -csv -header \"" << query
                  << "\"\n";

        // Warm the operating system's cache, so that both sides read from memory.
        runProcess({"sqlite3", "-csv", file->string(), query}, theirs);

        std::vector<double> oursTimes;
        std::vector<double> theirTimes;
        std::vector<double> oursCpu;
        std::vector<double> theirCpu;
        // The largest peak of all rounds, not the median: a single run that held on to rows is
        // enough to miss the memory goal.
        double peak = 0;
        for (int round = 0; round < kRounds; ++round) {
            // The two programs take turns within a round, so a machine that slows down during the
            // benchmark weighs on both sides of the ratio.
            const Run sqlite =
                runProcess({"sqlite3", "-csv", "-header", file->string(), query}, theirs);
            const Run export_ =
                runProcess({self, "--export-probe", file->string(), ours.string()}, discard);
            theirTimes.push_back(sqlite.seconds);
            oursTimes.push_back(export_.seconds);
            theirCpu.push_back(sqlite.cpuSeconds);
            oursCpu.push_back(export_.cpuSeconds);
            peak = std::max(peak, export_.peakMegabytes);
            std::cout << "  round " << round + 1 << ": sqlite3 " << fixed(sqlite.seconds, 2)
                      << " s (cpu " << fixed(sqlite.cpuSeconds, 2) << " s), exportCsv "
                      << fixed(export_.seconds, 2) << " s (cpu " << fixed(export_.cpuSeconds, 2)
                      << " s, peak " << fixed(export_.peakMegabytes, 1) << " MB)\n";
        }
        // The lines must be counted before the empty table is exported, because that run
        // overwrites the same file.
        const std::uintmax_t ourLines = linesOf(ours);
        const std::uintmax_t theirLines = linesOf(theirs);
        std::cout << "  files: ours " << fs::file_size(ours) << " bytes, " << ourLines
                  << " line ends; sqlite3's " << fs::file_size(theirs) << " bytes, " << theirLines
                  << " line ends\n";
        // The baseline for memory: the same program, libraries and export, but no rows.
        // Subtracting its peak leaves what the rows cost; 60 MB against 45 MB would be 15 MB
        // above.
        const Run emptyRun =
            runProcess({self, "--export-probe", empty.string(), ours.string()}, discard);
        const double ratio = median(oursTimes) / median(theirTimes);
        const double above = peak - emptyRun.peakMegabytes;
        std::cout << "  median: sqlite3 " << fixed(median(theirTimes), 2) << " s, exportCsv "
                  << fixed(median(oursTimes), 2) << " s, ratio " << fixed(ratio, 2)
                  << "; cpu ratio " << fixed(median(oursCpu) / median(theirCpu), 2) << "\n";
        std::cout << "  peak memory: empty table " << fixed(emptyRun.peakMegabytes, 1)
                  << " MB, full table " << fixed(peak, 1) << " MB\n";
        fs::remove(ours);
        fs::remove(theirs);
        fs::remove(discard);

        // Fewer line ends than sqlite3 wrote mean that rows are missing. The speed goal then
        // counts as missed whatever the ratio, since writing less is no way to be faster.
        const bool sameRows = ourLines >= theirLines;
        std::vector<Goal> goals{
            {"csv-export-" + std::to_string(arguments.rows) + "-rows",
             fixed(ratio, 2) + "x sqlite3 -csv" + (sameRows ? "" : " (fewer rows!)"), "1.5x",
             sameRows && ratio <= 1.5},
            {"csv-export-memory", fixed(above, 1) + " MB above an empty table's export",
             "32 MB (no row kept after it is written)", above <= 32},
        };
        // The exit code is 0 when every goal is met, 1 when one is missed, and 2 when the
        // benchmark itself could not run or was called wrongly.
        return vantrel::bench::reportGoals(goals) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "run-export-benchmark: " << error.what() << "\n";
        return 2;
    }
}

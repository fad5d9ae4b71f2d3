// run-benchmarks [--rows N] [--file PATH]: the table store's speed and memory
// on a Strain.mdb of N realistic rows (default 1,000,000), side by side with
// raw SQLite baselines on the same file in the same run. It makes the file
// with the generator when it is missing (kept in the temporary folder for the
// next run) and ends with one line per goal:
//   goal <name>: <measured> (goal <bound>) met|missed
// The exit code is 1 when a goal is missed. Not a test: nothing here decides
// whether the test run passes.

#include "BenchData.h"
#include "BenchSupport.h"
#include "CursorMoves.h"
#include "RawDatabase.h"
#include "SampleRows.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/StrainDatabaseFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vantrel::data::Cursor;
using vantrel::data::Database;
namespace fs = std::filesystem;

// A text that no generated row holds: the find's worst case.
constexpr char kMissingText[] = "zqxj";
// Rounds for the open and find benchmarks, whose medians are compared so that one slow round does
// not decide the ratio. The memory benchmark has its own count of 3.
constexpr int kRounds = 5;

// The double-based duration keeps the fraction, so 1500 ms becomes 1.5 and nothing is cut to whole
// seconds.
double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The result is in seconds. Anything the work constructs locally is also destroyed before the
// clock is read again, so closing a connection counts as well as opening it.
double timed(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return seconds(Clock::now() - start);
}

using vantrel::bench::fixed;
using vantrel::bench::median;

// The baselines' connection: the store's open flags, SQLite's own LIKE.
class RawDatabase : public vantrel::tools::RawDatabase {
public:
    using vantrel::tools::RawDatabase::RawDatabase;

    // Steps through a query, binding ?1 when given; returns the rows and the
    // sum of the first column (so that nothing is optimised away).
    std::pair<std::int64_t, std::int64_t> run(const char* sql, const char* parameter = nullptr) {
        vantrel::tools::RawStatement statement(*this, sql);
        // Without a parameter nothing is bound, so a query that contains ?1 must be given one.
        if (parameter != nullptr)
            statement.bind(1, std::optional<std::string_view>(parameter));
        std::int64_t rows = 0;
        std::int64_t sum = 0;
        while (statement.step()) {
            ++rows;
            sum += statement.int64(0);
        }
        // Callers pick the half they need: first is the number of rows stepped through, second the
        // sum. Three rows holding 4, 5 and 6 give {3, 15}.
        return {rows, sum};
    }
};

using vantrel::bench::Goal;

// The second number in statm is the resident size in pages, hence the multiplication: 3000 pages
// of 4096 bytes are 12,288,000 bytes. An unreadable file gives 0.
std::int64_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Run in a fresh process: the resident memory with an open cursor on the
// file, after the start-up moves, as the main window holds it.
int memoryProbe(const fs::path& file) {
    // The database is declared before the cursor that refers to it, so the cursor is destroyed
    // first.
    const auto database = Database::open(file);
    Cursor cursor(*database);
    cursor.moveLast();
    cursor.moveFirst();
    // This number must be the first thing on standard output, because probeInChild parses it from
    // there. It is read while the cursor is still open, so what the cursor holds is included.
    std::cout << residentBytes() << "\n";
    return 0;
}

// Runs this same program again with --memory-probe, so that memory left over from earlier
// benchmarks in this process does not count. The command goes through a shell, and the single
// quotes keep a path with spaces in one piece.
std::int64_t probeInChild(const fs::path& self, const fs::path& file) {
    std::string command = "'";
    command += self.string();
    command += "' --memory-probe '";
    command += file.string();
    command += "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run the memory probe");
    // Stays negative unless a number is read, which the check after pclose treats as failure.
    long long bytes = -1;
    if (std::fscanf(pipe, "%lld", &bytes) != 1)
        bytes = -1;
    // pclose stands first in the condition so that the pipe is closed and the child reaped
    // whatever was read. A nonzero exit status fails the probe even if a number was printed.
    if (pclose(pipe) != 0 || bytes < 0)
        throw std::runtime_error("the memory probe failed on " + file.string());
    return bytes;
}

Goal benchOpen(const fs::path& file) {
    std::cout << "\n[open] raw SELECT uniqueid FROM Strain vs Database::open + Cursor + "
                 "MoveLast + MoveFirst\n";
    std::vector<double> raw;
    std::vector<double> ours;
    for (int round = 0; round < kRounds; ++round) {
        std::int64_t count = 0;
        // Both sides open their own connection inside the timing, so the ratio compares the whole
        // way from a closed file to the last row read.
        raw.push_back(timed([&] {
            RawDatabase db(file);
            count = db.run("SELECT uniqueid FROM Strain").first;
        }));
        std::int64_t recordCount = 0;
        ours.push_back(timed([&] {
            const auto database = Database::open(file);
            Cursor cursor(*database);
            cursor.moveLast();
            cursor.moveFirst();
            recordCount = cursor.recordCount();
        }));
        // Times are only comparable if both sides saw the same rows, so a mismatch stops the whole
        // run.
        if (recordCount != count)
            throw std::runtime_error("open: the counts disagree");
        std::cout << "  round " << round + 1 << ": raw " << fixed(raw.back() * 1000, 1)
                  << " ms, cursor " << fixed(ours.back() * 1000, 1) << " ms (Record: 1 of "
                  << recordCount << ")\n";
    }
    const double ratio = median(ours) / median(raw);
    std::cout << "  median: raw " << fixed(median(raw) * 1000, 1) << " ms, cursor "
              << fixed(median(ours) * 1000, 1) << " ms, ratio " << fixed(ratio, 2) << "\n";
    // The bound is tested on the unrounded ratio: 1.504 is shown as 1.50x and still misses.
    return {"open-movelast-movefirst", fixed(ratio, 2) + "x raw keyset read", "1.5x", ratio <= 1.5};
}

Goal benchMoves(const fs::path& file) {
    std::cout << "\n[move] one move plus reading all 24 fields\n";
    const auto database = Database::open(file);
    Cursor cursor(*database);
    const vantrel::bench::MoveTimes times = vantrel::bench::timeMoves(cursor, 100, 10000);
    const std::vector<double>& stepping = times.stepping;
    const std::vector<double>& jumping = times.jumping;
    const std::size_t bytes = times.bytes;
    // Seconds to microseconds: 0.000012 becomes 12.
    const double step = median(stepping) * 1e6;
    const double jump = median(jumping) * 1e6;
    std::cout << "  MoveNext/MovePrevious + 24 fields: median " << fixed(step, 2) << " us over "
              << stepping.size() << " moves\n";
    std::cout << "  jump to a random row + 24 fields: median " << fixed(jump, 2) << " us over "
              << jumping.size() << " jumps (" << bytes << " bytes read)\n";
    // The slower kind of move decides: medians of 3 us and 41 us are reported as 41 us. Exactly 50
    // is a miss, unlike the other goals, which include their bound.
    const double worst = std::max(step, jump);
    return {"move-and-24-fields", fixed(worst, 2) + " us median", "50 us", worst < 50};
}

Goal benchFind(const fs::path& file) {
    std::cout << "\n[find] worst case, no row matches \"" << kMissingText
              << "\": raw LIKE scan of employer, job, task vs FindNext then FindFirst\n";
    const std::string pattern = std::string("%") + kMissingText + "%";
    std::vector<double> raw;
    std::vector<double> ours;
    const auto database = Database::open(file);
    Cursor cursor(*database);
    cursor.moveLast();
    const std::int64_t rows = cursor.recordCount();
    RawDatabase rawDb(file);
    // Each round searches from another fifth of the table: with 1,000,000 rows the positions are
    // 0, 200,000, 400,000, 600,000 and 800,000.
    for (int round = 0; round < kRounds; ++round) {
        // Starts at -1 because 0 is the result that passes the check below.
        std::int64_t found = -1;
        raw.push_back(timed([&] {
            found = rawDb
                        .run("SELECT uniqueid FROM Strain WHERE employer LIKE ?1 OR job LIKE ?1 "
                             "OR task LIKE ?1",
                             pattern.c_str())
                        .first;
        }));
        // From somewhere in the table, as the analyst would stand.
        cursor.setAbsolutePosition(rows / 5 * (round % 5));
        bool noMatch = false;
        // With no match FindFirst always follows FindNext, so both searches are timed. The flag is
        // read after the last one.
        ours.push_back(timed([&] {
            cursor.findNext(kMissingText);
            if (cursor.noMatch())
                cursor.findFirst(kMissingText);
            noMatch = cursor.noMatch();
        }));
        // A hit on either side would end a search early, and the round would no longer measure the
        // worst case.
        if (found != 0 || !noMatch)
            throw std::runtime_error("find: the search text occurs in the data");
        std::cout << "  round " << round + 1 << ": raw " << fixed(raw.back() * 1000, 1)
                  << " ms, FindNext+FindFirst " << fixed(ours.back() * 1000, 1) << " ms\n";
    }
    const double ratio = median(ours) / median(raw);
    std::cout << "  median: raw " << fixed(median(raw) * 1000, 1) << " ms, cursor "
              << fixed(median(ours) * 1000, 1) << " ms, ratio " << fixed(ratio, 2) << "\n";
    return {"worst-case-find", fixed(ratio, 2) + "x one raw LIKE scan", "1.2x", ratio <= 1.2};
}

Goal benchMemory(const fs::path& self, const fs::path& file, const fs::path& empty,
                 std::int64_t rows) {
    std::cout << "\n[memory] resident memory of a process holding an open cursor\n";
    std::vector<double> differences;
    // These keep the last round only, so the printed difference, a median over all rounds, need
    // not equal one minus the other.
    std::int64_t emptyBytes = 0;
    std::int64_t fullBytes = 0;
    for (int round = 0; round < 3; ++round) {
        emptyBytes = probeInChild(self, empty);
        fullBytes = probeInChild(self, file);
        // Subtracting the empty table's process removes what the program and its libraries take
        // anyway: 30 MB against 12 MB counts as 18 MB.
        differences.push_back(static_cast<double>(fullBytes - emptyBytes) / (1024.0 * 1024.0));
    }
    const double mb = median(differences);
    std::cout << "  empty table: " << fixed(emptyBytes / 1048576.0, 1) << " MB, " << rows
              << " rows: " << fixed(fullBytes / 1048576.0, 1) << " MB, difference " << fixed(mb, 1)
              << " MB\n";
    return {"cursor-memory-" + std::to_string(rows) + "-rows", fixed(mb, 1) + " MB above empty",
            "32 MB", mb <= 32};
}

} // namespace

int main(int argc, char** argv) {
    vantrel::bench::DataArguments arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Child mode: it prints one number and returns before any benchmark output could mix with
        // it.
        if (argument == "--memory-probe" && i + 1 < argc)
            return memoryProbe(argv[i + 1]);
        if (!vantrel::bench::takeDataArgument(argc, argv, i, arguments)) {
            std::cerr << "usage: run-benchmarks [--rows N] [--file PATH]\n";
            // Usage errors and exceptions exit with 2, which keeps them apart from a missed goal,
            // 1.
            return 2;
        }
    }
    try {
        const std::optional<fs::path> file = vantrel::bench::dataFile(arguments);
        const fs::path empty = vantrel::bench::emptyFile();
        // The link names the running executable itself, so the child is the same program whatever
        // argv[0] or the working directory is.
        const fs::path self = fs::read_symlink("/proc/self/exe");
        // The query returns one row, so the count is in the sum, second; first would be 1.
        const std::int64_t count = RawDatabase(*file).run("SELECT count(*) FROM Strain").second;
        std::cout << "SQLite " << sqlite3_libversion() << ", " << count << " rows, "
                  << fixed(static_cast<double>(fs::file_size(*file)) / 1048576.0, 0) << " MB file "
                  << *file << "\n";

        // Warm the operating system's cache, so that both sides read from memory.
        RawDatabase(*file).run("SELECT count(employer || job || task) FROM Strain");

        // An exception in one benchmark skips the rest and the goal report.
        std::vector<Goal> goals;
        goals.push_back(benchOpen(*file));
        goals.push_back(benchMoves(*file));
        goals.push_back(benchFind(*file));
        goals.push_back(benchMemory(self, *file, empty, count));

        return vantrel::bench::reportGoals(goals) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "run-benchmarks: " << error.what() << "\n";
        return 2;
    }
}

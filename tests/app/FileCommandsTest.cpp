// vantrel --copy and --export-csv between files: values copied as they are
// stored, copies racing for one new file, and copies killed part-way.
#include "app/CsvRecords.h"
#include "app/DataCommands.h"
#include "app/ScoreJobs.h"
#include "data/StrainFixture.h"
#include "data/jobs/SqliteJobStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vantrel::app {
namespace {

namespace fs = std::filesystem;
using data::testing::RawConnection;
using data::testing::StrainFile;
using ::testing::HasSubstr;
using vantrel::testing::TempDir;

// These tests run the copy, CSV export and job scoring commands in the test's own process or in a
// forked child, then judge them by exit code, by message and by what is left on disk. Fixtures
// make small databases in temporary folders. The helpers turn a database's values, a folder's
// names or a file's bytes into plain strings and lists, so that before and after can be compared
// with ==. The racing and killed copies run in children because they need several processes, or
// one that can be killed.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// The command writes to the streams it is given, so both are caught here and a failed check can
// print what the command said.
Outcome copyFiles(const fs::path& from, const fs::path& to) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = copyAnalysesCommand(from.string(), to.string(), out, err);
    return {code, out.str(), err.str()};
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no set order; sorting lets the tests compare with a fixed list.
    // Capitals sort before small letters, so "Strain.mdb" comes before "shared.mdb".
    std::ranges::sort(names);
    return names;
}

std::string readFile(const fs::path& file) {
    // Binary, so the comparison is byte for byte. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every value of columns 2.. of every row, in uniqueid order, as its storage
// class and exact content (a REAL by its bits).
std::vector<std::string> storedValues(const fs::path& file) {
    RawConnection raw(file);
    sqlite3_stmt* select = nullptr;
    // EXPECT, since ASSERT cannot be used in a function that returns a value. If the statement
    // fails to prepare, select stays null, the loop below does not run and the list comes back
    // empty.
    EXPECT_EQ(sqlite3_prepare_v2(raw.handle(),
                                 "SELECT employer, job, task, date, analyst, ObsMin FROM Strain "
                                 "ORDER BY uniqueid",
                                 -1, &select, nullptr),
              SQLITE_OK);
    std::vector<std::string> values;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(select); ++c) {
            // The class goes in front of the value, so the integer 5 and the text "5" give
            // different strings and a change of class shows up in the comparison.
            switch (sqlite3_column_type(select, c)) {
            case SQLITE_INTEGER:
                values.push_back("integer " + std::to_string(sqlite3_column_int64(select, c)));
                break;
            case SQLITE_FLOAT: {
                const double real = sqlite3_column_double(select, c);
                std::uint64_t bits = 0;
                // Bits rather than the number: -0.0 == 0.0 is true, and a short decimal would hide
                // a difference in the last place.
                std::memcpy(&bits, &real, sizeof bits);
                std::ostringstream hex;
                hex << "real " << std::hex << bits;
                values.push_back(hex.str());
                break;
            }
            case SQLITE_TEXT:
                values.push_back("text " + std::string(reinterpret_cast<const char*>(
                                               sqlite3_column_text(select, c))));
                break;
            case SQLITE_BLOB: {
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select, c));
                // Built from the byte count, because a blob may hold zero bytes that would end a C
                // string early.
                values.push_back("blob " +
                                 std::string(bytes, std::size_t(sqlite3_column_bytes(select, c))));
                break;
            }
            default:
                values.push_back("null");
            }
        }
    }
    // Must come before raw closes its connection at the end of the function: SQLite does not fully
    // close a connection that still has a statement.
    sqlite3_finalize(select);
    return values;
}

// A valid Strain.mdb of another program: its columns have no declared type,
// so they hold numbers and bytes as such.
void makeUntypedDatabase(const fs::path& file) {
    tools::RawDatabase raw(file, tools::RawDatabase::Open::CreateIfMissing);
    std::string columns = "uniqueid INTEGER PRIMARY KEY";
    for (const char* name : {"employer",
                             "job",
                             "task",
                             "date",
                             "analyst",
                             "ObsMin",
                             "ObsSec",
                             "EffMin",
                             "EffSec",
                             "Efforts",
                             "hoursPerDay",
                             "intensity",
                             "posture",
                             "speed",
                             "effortsPerMinute",
                             "EffMinMult",
                             "percentduration",
                             "DurationMult",
                             "IntensityMult",
                             "PostureMult",
                             "SpeedMult",
                             "HoursMult",
                             "strainindex"})
        columns += std::string(", ") + name;
    // A column without a declared type has no affinity in SQLite, so an inserted value is not
    // converted. The key alone is typed, which makes it the row's own integer ID.
    raw.execute("CREATE TABLE Strain (" + columns + ")");
    // Values that a careless copy would change: the next double above 1, negative zero, a blob
    // with a zero byte, the smallest 64-bit integer, and NULL beside an empty blob and an empty
    // text. IDs 7 and 9 leave a gap, so renumbering would show. The columns not named are NULL.
    raw.execute("INSERT INTO Strain (uniqueid, employer, job, task, date, analyst, ObsMin) "
                "VALUES (7, 1.0000000000000002, -0.0, x'00ff10', 5, 'Assembly', NULL), "
                "(9, 1e308, 0.1, x'', -9223372036854775808, '', 2.5)");
}

TEST(CopyBetweenFiles, EveryValueKeepsItsStorageClassAndBits) {
    TempDir dir;
    const fs::path source = dir.path() / "theirs.mdb";
    makeUntypedDatabase(source);
    const std::vector<std::string> stored = storedValues(source);
    // Checks the source itself first; had SQLite altered these on insert, equal lists later would
    // prove little. 1.0000000000000002 is 1 with the lowest bit set, and -0.0 is the sign bit
    // alone.
    ASSERT_EQ(stored[0], "real 3ff0000000000001");
    ASSERT_EQ(stored[1], "real 8000000000000000") << "-0.0";
    // The length is given because the literal holds a zero byte: five characters of "blob " and
    // three bytes make 8.
    ASSERT_EQ(stored[2], std::string("blob \0\xff\x10", 8));

    // Into a new file.
    const fs::path fresh = dir.path() / "new.mdb";
    const Outcome made = copyFiles(source, fresh);
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_THAT(made.out, HasSubstr("2 analyses copied"));
    // Two rows of six columns: the same 12 strings, in the same order.
    EXPECT_EQ(storedValues(fresh), stored);
    EXPECT_EQ(RawConnection(fresh).column("SELECT uniqueid FROM Strain ORDER BY 1"),
              (std::vector<std::optional<std::string>>{"7", "9"}));

    // Into an existing file whose columns take values as they come: appended, renumbered.
    const Outcome again = copyFiles(source, fresh);
    ASSERT_EQ(again.code, 0) << again.err;
    std::vector<std::string> twice = stored;
    // Rows are read in uniqueid order, so the second 12 values follow the first 12 only if the
    // added rows got higher IDs than those already there.
    twice.insert(twice.end(), stored.begin(), stored.end());
    EXPECT_EQ(storedValues(fresh), twice);

    // Into a file whose text columns would turn the numbers into texts: refused whole.
    StrainFile usual(1);
    const Outcome refused = copyFiles(source, usual.file());
    EXPECT_EQ(refused.code, 1);
    EXPECT_THAT(refused.err, HasSubstr("would not keep column employer of the analysis with ID 7 "
                                       "as it is stored: a real number there, a text here"));
    EXPECT_THAT(refused.err, HasSubstr("Nothing was copied."));
    // Still the one row the fixture began with, so no row was added before the refusal.
    EXPECT_EQ(RawConnection(usual.file()).count(), 1);
}

// Copies started together for one new file: one makes it, the others say
// that it exists, and nobody removes it.
TEST(CopyBetweenFiles, CopiesRacingForOneNewFileNeverRemoveIt) {
    StrainFile source(3000);
    const fs::path target = source.dir() / "shared.mdb";
    // A starting gate: the children wait in read on this pipe, and nothing is ever written to it.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 4; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child inherits the write end too. If it stayed open here, the pipe would not
            // reach its end and the read below would wait forever.
            close(start[1]);
            char go = 0;
            (void)!read(start[0], &go, 1);
            std::ostringstream out;
            std::ostringstream err;
            const int code = copyAnalysesCommand(source.file().string(), target.string(), out, err);
            const bool toldExists =
                err.str().find("already exists; it was left as it is.") != std::string::npos;
            // _exit skips destructors and the rest of the test run, which belong to the parent;
            // the child's copy of the fixture must not clean up the shared folder. Status 0 is a
            // copy made, 3 a refusal because the file exists, 4 any other failure.
            _exit(code == 0 ? 0 : toldExists ? 3 : 4);
        }
        children.push_back(child);
    }
    close(start[0]);
    // With the last write end closed, read returns 0 in the waiting children.
    close(start[1]); // all start at once
    int made = 0;
    int exists = 0;
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        made += WEXITSTATUS(status) == 0;
        exists += WEXITSTATUS(status) == 3;
    }
    // One copy makes the file; a copy that starts only once it is complete
    // (a loaded machine) adds to it, as a copy into any existing database does.
    EXPECT_GE(made, 1);
    // A child that ended with status 4 is in neither count and makes this sum fall short.
    EXPECT_EQ(made + exists, 4);
    ASSERT_TRUE(fs::exists(target));
    // Whole copies only: 3000 rows for one success, 6000 if a late copy added its own.
    EXPECT_EQ(RawConnection(target).count(), 3000 * made);
    // Nor is a temporary file or journal left by the copies that lost.
    EXPECT_EQ(filesIn(source.dir()), (std::vector<std::string>{"Strain.mdb", "shared.mdb"}));
}

// Whether process has a file open in from's folder that is neither from (nor
// its journal) nor the published target: the copy's output while it is
// written, unnamed ("#123 (deleted)") or under a name of its own.
bool writesBeside(pid_t process, const fs::path& from, const fs::path& target) {
    std::error_code error;
    const std::string folder = from.parent_path().string() + "/";
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        const std::string open = fs::read_symlink(entry.path(), error).string();
        if (!error && open.starts_with(folder) && !open.starts_with(from.string()) &&
            open != target.string())
            return true;
    }
    return false;
}

// Waits until process writes its output, false when it ends first or takes
// longer than any machine would.
bool waitUntilWriting(pid_t process, const fs::path& from, const fs::path& target) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (writesBeside(process, from, target))
            return true;
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(process), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == process)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// A copy killed part-way leaves no file under any name; an export killed the same.
TEST(CopyBetweenFiles, AKilledCopyLeavesNothing) {
    StrainFile source(200000);
    const fs::path target = source.dir() / "copy.mdb";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::ostringstream out;
        std::ostringstream err;
        _exit(copyAnalysesCommand(source.file().string(), target.string(), out, err));
    }
    // Killed as soon as its output file is open: the rows are still to come.
    const bool underWay = waitUntilWriting(child, source.file(), target);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(underWay) << "the copy's output file was never seen open";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before the kill";
    EXPECT_EQ(filesIn(source.dir()), (std::vector<std::string>{"Strain.mdb"}));
    // The next copy makes it whole.
    EXPECT_EQ(copyFiles(source.file(), target).code, 0);
    EXPECT_EQ(RawConnection(target).count(), 200000);
}

TEST(ExportCsvCommand, NeverWritesOverTheDatabase) {
    StrainFile strain(4);
    const std::string before = readFile(strain.file());
    // The second name is the one SQLite uses for this database's rollback journal, so a CSV file
    // there could be taken for a journal when the database is next opened.
    for (const fs::path& target : {strain.file(), strain.dir() / "Strain.mdb-journal"}) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(exportCsvCommand(strain.file(), target, out, err), 1);
        EXPECT_THAT(err.str(), HasSubstr("The analyses were not exported: \"" + target.string()));
        EXPECT_TRUE(out.str().empty());
    }
    EXPECT_EQ(readFile(strain.file()), before);
    EXPECT_EQ(filesIn(strain.dir()), (std::vector<std::string>{"Strain.mdb"}));
}

// The jobs go to OUT-jobs.csv beside OUT, one row per sub-task with its
// task's and job's fields, every figure reading back as the same double and
// texts guarded as in OUT; --score-jobs scores that file as it is. A file
// without the job tables exports as before, alone.
TEST(ExportCsvCommand, WritesTheJobsBesideTheAnalyses) {
    StrainFile strain(2);
    TempDir folder;
    const fs::path csv = folder.path() / "analyses.csv";
    const auto exportTo = [&](const fs::path& target) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = exportCsvCommand(strain.file(), target, out, err);
        return Outcome{code, out.str(), err.str()};
    };
    const Outcome older = exportTo(csv);
    EXPECT_EQ(older.code, 0) << older.err;
    EXPECT_EQ(older.out, "2 analyses exported to \"" + csv.string() + "\".\n");
    EXPECT_EQ(filesIn(folder.path()), (std::vector<std::string>{"analyses.csv"}));

    using namespace data::jobs;
    using model::rsi::Posture;
    Job job;
    job.department = "=cmd|' /C calc'!A0";
    job.title = "Line 3, east";
    job.date = "2026-03-02";
    job.analysis = 2;
    Subtask fold{0, "fold", {0.1 + 0.2, 10, 2, Posture::Extension, 20}, IntensityScale::Fraction};
    Subtask tape{
        0, "tape \"quick\"", {0.4, 5, 1.5, Posture::Flexion, 7.0 / 3.0}, IntensityScale::BorgCR10};
    Subtask pick{0, "pick", {0.2, 8, 1, Posture::Extension, 0}, IntensityScale::Fraction};
    job.tasks = {{0, "Pack", 6, {fold, tape}}, {0, "Sort", 1.5, {pick}}};
    job.notes = "Rotate with Sort.\nTool with a longer handle.";
    const Job stored = SqliteJobStore::open(strain.file())->addJob(job);

    const Outcome exported = exportTo(csv);
    EXPECT_EQ(exported.code, 0) << exported.err;
    const fs::path jobsCsv = folder.path() / "analyses-jobs.csv";
    EXPECT_THAT(exported.out, HasSubstr("1 job rated with the Revised Strain Index exported to \"" +
                                        jobsCsv.string() + "\".\n"));
    const std::vector<CsvRecord> records = readCsvRecords(readFile(jobsCsv));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].fields, (std::vector<std::string>{"job_id",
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
                                                           "notes"}));
    const auto& tapeRow = records[2].fields;
    EXPECT_EQ(tapeRow[0], std::to_string(stored.id));
    EXPECT_EQ(tapeRow[1], "'=cmd|' /C calc'!A0");
    EXPECT_EQ(tapeRow[2], "Line 3, east");
    EXPECT_EQ(tapeRow[5], "2");
    EXPECT_EQ(tapeRow[6], "");
    EXPECT_EQ(tapeRow[7], std::to_string(stored.tasks[0].id));
    EXPECT_EQ(tapeRow[11], "tape \"quick\"");
    EXPECT_EQ(tapeRow[13], "borg_cr10");
    EXPECT_EQ(tapeRow[16], "flexion");
    EXPECT_EQ(std::stod(tapeRow[17]), 7.0 / 3.0);
    EXPECT_EQ(std::stod(records[1].fields[12]), 0.1 + 0.2);
    EXPECT_EQ(records[3].fields[8], "Sort");
    EXPECT_EQ(records[3].fields[9], "1.5");

    EXPECT_EQ(records[1].fields[26], "Rotate with Sort.\nTool with a longer handle.");
    EXPECT_EQ(records[3].fields[26], records[1].fields[26]);

    // Its scores are those --score-jobs works out from its inputs, to the last bit.
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(scoreJobsCommand(jobsCsv, folder.path() / "scored.csv", out, err), 0) << err.str();
    const std::vector<CsvRecord> scored = readCsvRecords(readFile(folder.path() / "scored.csv"));
    ASSERT_EQ(scored.size(), records.size());
    ASSERT_EQ(scored[0].fields.size(), 27u);
    EXPECT_EQ(scored[0].fields[18], "notes");
    for (std::size_t r = 1; r < records.size(); ++r)
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_EQ(records[r].fields[18 + i], scored[r].fields[19 + i])
                << "row " << r << ", " << records[0].fields[18 + i];
    EXPECT_FALSE(records[2].fields[23].empty()) << "the RSI of tape";
}

// What stands under an output's name and is not a regular file: a FIFO, a
// symbolic link (leading to a file or nowhere), a device. No command replaces
// it or writes through it; each names what it is and writes nothing.
TEST(OutputOfCommands, NoCommandReplacesWhatIsNotAFile) {
    StrainFile strain(2);
    data::jobs::Job job;
    job.title = "Line 3";
    job.tasks = {{0,
                  "Pack",
                  6,
                  {{0,
                    "fold",
                    {0.3, 10, 2, model::rsi::Posture::Extension, 20},
                    data::jobs::IntensityScale::Fraction}}}};
    data::jobs::SqliteJobStore::open(strain.file())->addJob(job);
    TempDir inputs;
    std::ostringstream ignored;
    ASSERT_EQ(exportCsvCommand(strain.file(), inputs.path() / "in.csv", ignored, ignored), 0);
    const fs::path in = inputs.path() / "in-jobs.csv";

    struct Command {
        const char* name;
        // Runs the command so that what is at `taken` is in its way.
        std::function<Outcome(const fs::path& taken)> run;
        bool followsLinksToDatabases;
        // What is in the way is moved to the name the command derives.
        bool derivesTheName = false;
    };
    const auto outcome = [](auto command) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = command(out, err);
        return Outcome{code, out.str(), err.str()};
    };
    const Command commands[] = {
        {"--score-jobs",
         [&](const fs::path& taken) {
             return outcome(
                 [&](auto& out, auto& err) { return scoreJobsCommand(in, taken, out, err); });
         },
         false},
        {"--export-csv",
         [&](const fs::path& taken) {
             return outcome([&](auto& out, auto& err) {
                 return exportCsvCommand(strain.file(), taken, out, err);
             });
         },
         false},
        {"--export-csv, its jobs file",
         [&](const fs::path& taken) {
             // OUT.csv is free; OUT-jobs.csv is what is in the way.
             const fs::path csv = taken.parent_path() / "analyses.csv";
             const fs::path jobs = taken.parent_path() / "analyses-jobs.csv";
             fs::rename(taken, jobs);
             const Outcome run = outcome([&](auto& out, auto& err) {
                 return exportCsvCommand(strain.file(), csv, out, err);
             });
             fs::rename(jobs, taken);
             EXPECT_FALSE(fs::exists(csv)) << "the analyses were written alone";
             return run;
         },
         false, true},
        {"--copy",
         [&](const fs::path& taken) {
             return outcome([&](auto& out, auto& err) {
                 return copyAnalysesCommand(strain.file().string(), taken.string(), out, err);
             });
         },
         true},
    };
    struct Kind {
        const char* what;
        const char* words;
        std::function<fs::path(const fs::path& dir)> make;
    };
    const Kind kinds[] = {
        {"a FIFO", "is a named pipe (FIFO), not a file; it was left as it is.",
         [](const fs::path& dir) {
             EXPECT_EQ(::mkfifo((dir / "taken.csv").c_str(), 0644), 0);
             return dir / "taken.csv";
         }},
        {"a symbolic link to a file",
         "is a symbolic link, which Vantrel never replaces by a file; it was left as it is.",
         [](const fs::path& dir) {
             std::ofstream(dir / "real.csv") << "my own";
             fs::create_symlink("real.csv", dir / "taken.csv");
             return dir / "taken.csv";
         }},
        {"a symbolic link that leads nowhere",
         "is a symbolic link, which Vantrel never replaces by a file; it was left as it is.",
         [](const fs::path& dir) {
             fs::create_symlink("nowhere.csv", dir / "taken.csv");
             return dir / "taken.csv";
         }},
        {"a device", "is a device, not a file; it was left as it is.",
         [](const fs::path& dir) -> fs::path {
             if (::mknod((dir / "taken.csv").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
                 return dir / "taken.csv";
             return "/dev/null";
         }},
    };
    for (const Command& command : commands) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(command.name) + " onto " + kind.what);
            TempDir dir;
            const fs::path taken = kind.make(dir.path());
            // Without root the device is /dev/null, which no jobs file is named after.
            if (taken.parent_path() != dir.path() && command.derivesTheName)
                continue;
            struct stat before {};
            ASSERT_EQ(::lstat(taken.c_str(), &before), 0);
            const std::vector<std::string> listing = filesIn(dir.path());
            const Outcome run = command.run(taken);
            EXPECT_EQ(run.code, 1) << run.out;
            // A copy adds to the database a link leads to; this one leads to
            // no database, which the copy refuses in its own words.
            if (!(command.followsLinksToDatabases && fs::is_symlink(taken) && fs::exists(taken)))
                EXPECT_THAT(run.err, HasSubstr(kind.words));
            struct stat after {};
            ASSERT_EQ(::lstat(taken.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(filesIn(dir.path()), listing);
            if (fs::exists(dir.path() / "real.csv"))
                EXPECT_EQ(readFile(dir.path() / "real.csv"), "my own");
        }
    }
}

// --score-jobs and both files of --export-csv: a file replaced keeps its
// mode, one that is new has the mode the umask gives.
TEST(OutputOfCommands, AReplacedFileKeepsItsModeANewOneTakesTheUmasks) {
    StrainFile strain(2);
    data::jobs::Job job;
    job.title = "Line 3";
    job.tasks = {{0,
                  "Pack",
                  6,
                  {{0,
                    "fold",
                    {0.3, 10, 2, model::rsi::Posture::Extension, 20},
                    data::jobs::IntensityScale::Fraction}}}};
    data::jobs::SqliteJobStore::open(strain.file())->addJob(job);
    const auto modeOf = [](const fs::path& file) {
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
        return st.st_mode & 07777;
    };
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE(mask == 022 ? "umask 022" : "umask 077");
        TempDir dir;
        const fs::path csv = dir.path() / "analyses.csv";
        const fs::path jobs = dir.path() / "analyses-jobs.csv";
        const fs::path scored = dir.path() / "scored.csv";
        const mode_t saved = ::umask(mask);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(exportCsvCommand(strain.file(), csv, out, err), 0) << err.str();
        EXPECT_EQ(scoreJobsCommand(jobs, scored, out, err), 0) << err.str();
        for (const fs::path& made : {csv, jobs, scored})
            EXPECT_EQ(modeOf(made), 0666 & ~mask) << made;
        // Made the user's alone, or shared with the group, whatever the umask.
        const mode_t kept = mask == 022 ? 0600 : 0664;
        for (const fs::path& made : {csv, jobs, scored})
            fs::permissions(made, static_cast<fs::perms>(kept));
        EXPECT_EQ(exportCsvCommand(strain.file(), csv, out, err), 0) << err.str();
        EXPECT_EQ(scoreJobsCommand(jobs, scored, out, err), 0) << err.str();
        ::umask(saved);
        for (const fs::path& made : {csv, jobs, scored})
            EXPECT_EQ(modeOf(made), kept) << made;
        EXPECT_EQ(filesIn(dir.path()),
                  (std::vector<std::string>{"analyses-jobs.csv", "analyses.csv", "scored.csv"}));
    }
}

} // namespace
} // namespace vantrel::app

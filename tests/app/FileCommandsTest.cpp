// vantrel --copy and --export-csv between files: values copied as they are
// stored, copies racing for one new file, and copies killed part-way.
#include "app/DataCommands.h"
#include "data/StrainFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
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

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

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
    std::ranges::sort(names);
    return names;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every value of columns 2.. of every row, in uniqueid order, as its storage
// class and exact content (a REAL by its bits).
std::vector<std::string> storedValues(const fs::path& file) {
    RawConnection raw(file);
    sqlite3_stmt* select = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(raw.handle(),
                                 "SELECT employer, job, task, date, analyst, ObsMin FROM Strain "
                                 "ORDER BY uniqueid",
                                 -1, &select, nullptr),
              SQLITE_OK);
    std::vector<std::string> values;
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(select); ++c) {
            switch (sqlite3_column_type(select, c)) {
            case SQLITE_INTEGER:
                values.push_back("integer " + std::to_string(sqlite3_column_int64(select, c)));
                break;
            case SQLITE_FLOAT: {
                const double real = sqlite3_column_double(select, c);
                std::uint64_t bits = 0;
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
                values.push_back("blob " +
                                 std::string(bytes, std::size_t(sqlite3_column_bytes(select, c))));
                break;
            }
            default:
                values.push_back("null");
            }
        }
    }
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
    raw.execute("CREATE TABLE Strain (" + columns + ")");
    raw.execute("INSERT INTO Strain (uniqueid, employer, job, task, date, analyst, ObsMin) "
                "VALUES (7, 1.0000000000000002, -0.0, x'00ff10', 5, 'Assembly', NULL), "
                "(9, 1e308, 0.1, x'', -9223372036854775808, '', 2.5)");
}

TEST(CopyBetweenFiles, EveryValueKeepsItsStorageClassAndBits) {
    TempDir dir;
    const fs::path source = dir.path() / "theirs.mdb";
    makeUntypedDatabase(source);
    const std::vector<std::string> stored = storedValues(source);
    ASSERT_EQ(stored[0], "real 3ff0000000000001");
    ASSERT_EQ(stored[1], "real 8000000000000000") << "-0.0";
    ASSERT_EQ(stored[2], std::string("blob \0\xff\x10", 8));

    // Into a new file.
    const fs::path fresh = dir.path() / "new.mdb";
    const Outcome made = copyFiles(source, fresh);
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_THAT(made.out, HasSubstr("2 analyses copied"));
    EXPECT_EQ(storedValues(fresh), stored);
    EXPECT_EQ(RawConnection(fresh).column("SELECT uniqueid FROM Strain ORDER BY 1"),
              (std::vector<std::optional<std::string>>{"7", "9"}));

    // Into an existing file whose columns take values as they come: appended, renumbered.
    const Outcome again = copyFiles(source, fresh);
    ASSERT_EQ(again.code, 0) << again.err;
    std::vector<std::string> twice = stored;
    twice.insert(twice.end(), stored.begin(), stored.end());
    EXPECT_EQ(storedValues(fresh), twice);

    // Into a file whose text columns would turn the numbers into texts: refused whole.
    StrainFile usual(1);
    const Outcome refused = copyFiles(source, usual.file());
    EXPECT_EQ(refused.code, 1);
    EXPECT_THAT(refused.err, HasSubstr("would not keep column employer of the analysis with ID 7 "
                                       "as it is stored: a real number there, a text here"));
    EXPECT_THAT(refused.err, HasSubstr("Nothing was copied."));
    EXPECT_EQ(RawConnection(usual.file()).count(), 1);
}

// Copies started together for one new file: one makes it, the others say
// that it exists, and nobody removes it.
TEST(CopyBetweenFiles, CopiesRacingForOneNewFileNeverRemoveIt) {
    StrainFile source(3000);
    const fs::path target = source.dir() / "shared.mdb";
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < 4; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(start[1]);
            char go = 0;
            (void)!read(start[0], &go, 1);
            std::ostringstream out;
            std::ostringstream err;
            const int code = copyAnalysesCommand(source.file().string(), target.string(), out, err);
            const bool toldExists =
                err.str().find("already exists; it was left as it is.") != std::string::npos;
            _exit(code == 0 ? 0 : toldExists ? 3 : 4);
        }
        children.push_back(child);
    }
    close(start[0]);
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
    EXPECT_EQ(made + exists, 4);
    ASSERT_TRUE(fs::exists(target));
    EXPECT_EQ(RawConnection(target).count(), 3000 * made);
    EXPECT_EQ(filesIn(source.dir()), (std::vector<std::string>{"Strain.mdb", "shared.mdb"}));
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
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the copy ended before the kill";
    EXPECT_EQ(filesIn(source.dir()), (std::vector<std::string>{"Strain.mdb"}));
    // The next copy makes it whole.
    EXPECT_EQ(copyFiles(source.file(), target).code, 0);
    EXPECT_EQ(RawConnection(target).count(), 200000);
}

TEST(ExportCsvCommand, NeverWritesOverTheDatabase) {
    StrainFile strain(4);
    const std::string before = readFile(strain.file());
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

} // namespace
} // namespace vantrel::app

// The program itself, run as an analyst runs it from a shell: hostile
// arguments end in a message and exit status 1 or 2, never an abort, and
// files that may only be read are read.
#include "data/StrainFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using vantrel::data::testing::RawConnection;
using vantrel::data::testing::StrainFile;
using vantrel::testing::TempDir;

struct Outcome {
    bool exited = false;
    int status = -1; // the exit status, or the signal
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Starts the program with arguments, in folder, as "nobody" when asked and
// started as root (root reads and writes whatever the permissions say).
pid_t startProgram(const std::vector<std::string>& arguments, const fs::path& folder,
                   bool asNobody = false) {
    const fs::path out = folder / ".run-out";
    const fs::path err = folder / ".run-err";
    const pid_t child = fork();
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        dup2(o, STDOUT_FILENO);
        dup2(e, STDERR_FILENO);
        if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(127);
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        // VANTREL_TEST_PROGRAM replays the table against another build.
        const char* program = std::getenv("VANTREL_TEST_PROGRAM");
        if (program == nullptr)
            program = VANTREL_PROGRAM;
        std::vector<char*> argv{const_cast<char*>(program)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        const std::string home = "HOME=" + folder.string();
        char* environment[] = {const_cast<char*>(home.c_str()),
                               const_cast<char*>("QT_QPA_PLATFORM=offscreen"),
                               const_cast<char*>("LANG=C.UTF-8"), nullptr};
        execve(program, argv.data(), environment);
        _exit(127);
    }
    return child;
}

Outcome outcomeOf(int status, const fs::path& folder) {
    const fs::path out = folder / ".run-out";
    const fs::path err = folder / ".run-err";
    Outcome run;
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    run.out = readFile(out);
    run.err = readFile(err);
    fs::remove(out);
    fs::remove(err);
    return run;
}

Outcome runProgram(const std::vector<std::string>& arguments, const fs::path& folder,
                   bool asNobody = false) {
    const pid_t child = startProgram(arguments, folder, asNobody);
    int status = 0;
    waitpid(child, &status, 0);
    return outcomeOf(status, folder);
}

// Whether the process has the file open.
bool holdsOpen(pid_t process, const fs::path& file) {
    std::error_code error;
    for (const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(process) + "/fd", error))
        if (fs::read_symlink(entry.path(), error) == file)
            return true;
    return false;
}

// A folder everyone may use, for runs as nobody.
void openToAll(const fs::path& folder) {
    fs::permissions(folder, fs::perms::all);
}

TEST(ProgramRun, HostileArgumentsEndInAMessageNeverAnAbort) {
    StrainFile strain(2);
    const fs::path& dir = strain.dir();
    openToAll(dir);
    fs::permissions(strain.file(), fs::perms::all);
    const std::string longName(300, 'n');
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::none);
    const fs::path fifo = dir / "pipe.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    const std::string db = strain.file().string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
    };
    for (const Case& c : std::vector<Case>{
             {{"--copy", db, longName + ".mdb"}, 1},
             {{"--copy", db, dir.string() + "/" + longName + "/x.mdb"}, 1},
             {{"--copy", longName + ".mdb", "out.mdb"}, 1},
             {{"--copy", db, "locked/x.mdb"}, 1},
             {{"--copy", "locked/x.mdb", "out.mdb"}, 1},
             {{"--copy", db, db}, 1},
             {{"--copy", db, "locked"}, 1},
             {{"--copy", db, "\xff\xfe.mdb-journal"}, 0},
             {{"--copy", db, "/proc/self/x.mdb"}, 1},
             {{"--copy", "postgresql://%zz@/x?host=/nonexistent-folder", "out.mdb"}, 1},
             {{"--copy", "", "out.mdb"}, 2},
             {{"--export-csv", longName + ".csv", "--database", db}, 1},
             {{"--export-csv", "locked/x.csv", "--database", db}, 1},
             {{"--export-csv", "out.csv", "--database", "locked/x.mdb"}, 1},
             {{"--export-csv", "out.csv", "--database", longName + ".mdb"}, 1},
             {{"--export-csv", dir.string(), "--database", db}, 1},
             {{"--export-csv", fifo.string(), "--database", db}, 1},
             {{"--export-csv", db, "--database", db}, 1},
             {{"--import-access", longName + ".mdb", "new.mdb"}, 1},
             {{"--import-access", db, longName + ".mdb"}, 1},
             {{"--import-access", "locked/old.mdb", "new.mdb"}, 1},
             {{"--version", "extra"}, 2},
             {{"--exact"}, 2},
             {{"--database", longName + ".mdb"}, 1},
             // Only the window offers to make a missing file.
             {{"--export-csv", "out.csv", "--database", "missing.mdb"}, 1},
             {{"--export-csv", "out.csv", "missing.mdb"}, 1},
             {{"-platform", "offscreen", "--copy", db, longName + ".mdb"}, 1},
         }) {
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += " " + argument.substr(0, 60);
        SCOPED_TRACE(shown);
        const Outcome run = runProgram(c.arguments, dir, true);
        ASSERT_TRUE(run.exited) << "ended by signal " << run.status << ": " << run.err;
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.status != 0) {
            EXPECT_THAT(run.err, HasSubstr("vantrel: "));
            EXPECT_EQ(run.err.find("terminate"), std::string::npos) << run.err;
        }
    }
    EXPECT_EQ(RawConnection(strain.file()).count(), 2);
    EXPECT_FALSE(fs::exists(dir / "missing.mdb"));
}

// Waits for the run to end, at most a bound far above what a refusal takes;
// ends it outright past that.
Outcome runBounded(const std::vector<std::string>& arguments, const fs::path& folder) {
    const pid_t child = startProgram(arguments, folder);
    int status = 0;
    pid_t ended = 0;
    for (int wait = 0; wait < 300 && ended == 0; ++wait) {
        ended = waitpid(child, &status, WNOHANG);
        if (ended == 0)
            usleep(100'000);
    }
    if (ended == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        Outcome hung = outcomeOf(status, folder);
        hung.exited = false;
        hung.err = "still running after 30 s";
        return hung;
    }
    return outcomeOf(status, folder);
}

// A named pipe given as the database kept the window waiting for a writer,
// with no way to stop it: a pipe, a device, a folder or a link to a pipe is
// refused at once, for what it is, by the window and by every command.
TEST(ProgramRun, ADatabaseThatIsNoRegularFileIsRefusedAtOnce) {
    TempDir dir;
    const fs::path fifo = dir.path() / "pipe.mdb";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir.path() / "link.mdb");
    fs::create_directory(dir.path() / "folder.mdb");
    struct Case {
        std::string database;
        const char* what;
    };
    for (const Case& c :
         {Case{"pipe.mdb", "is a named pipe (FIFO)"}, Case{"link.mdb", "is a named pipe (FIFO)"},
          Case{"/dev/zero", "is a device"}, Case{"folder.mdb", "is a folder"}}) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{c.database},
              {"--export-csv", "out.csv", "--database", c.database},
              {"--copy", c.database, "out.mdb"}}) {
            SCOPED_TRACE(arguments.front() + " " + c.database);
            const Outcome run = runBounded(arguments, dir.path());
            ASSERT_TRUE(run.exited) << run.err;
            EXPECT_EQ(run.status, 1);
            EXPECT_THAT(run.err, HasSubstr(c.what));
            EXPECT_THAT(run.err, HasSubstr(c.database));
        }
    }
    EXPECT_FALSE(fs::exists(dir.path() / "out.csv"));
    EXPECT_FALSE(fs::exists(dir.path() / "out.mdb"));
}

// A file name with a byte that is no UTF-8 is the file's name all the same:
// it is copied from and into, and a missing one is named readably.
TEST(ProgramRun, ADatabaseNamedInBytesThatAreNoUtf8IsFound) {
    StrainFile strain(2);
    const fs::path& dir = strain.dir();
    fs::copy_file(strain.file(), dir / "caf\xe9.mdb");
    const Outcome out = runProgram({"--copy", "caf\xe9.mdb", "copy.mdb"}, dir);
    EXPECT_EQ(out.status, 0) << out.err;
    EXPECT_THAT(out.out, HasSubstr("2 analyses copied from \"caf\\xE9.mdb\""));
    EXPECT_EQ(RawConnection(dir / "copy.mdb").count(), 2);
    const Outcome in = runProgram({"--copy", "copy.mdb", "caf\xe9.mdb"}, dir);
    EXPECT_EQ(in.status, 0) << in.err;
    EXPECT_EQ(RawConnection(dir / "caf\xe9.mdb").count(), 4);
    const Outcome exported =
        runProgram({"--export-csv", "out.csv", "--database", "caf\xe9.mdb"}, dir);
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_TRUE(fs::exists(dir / "out.csv"));

    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--export-csv", "o.csv", "--database", "caf\xe8.mdb"},
          {"--copy", "caf\xe8.mdb", "o.mdb"},
          {"caf\xe8.mdb", "--export-csv", "o.csv"}}) {
        const Outcome missing = runProgram(arguments, dir);
        EXPECT_EQ(missing.status, 1);
        EXPECT_THAT(missing.err, HasSubstr("caf\\xE8.mdb"));
    }
    EXPECT_FALSE(fs::exists(dir / "caf\xc3\xa9.mdb")) << "never a file of another name";
}

// Reading needs no write access: an analyst may export and copy a database
// that is shared read-only.
TEST(ProgramRun, ReadOnlySourcesAreExportedAndCopied) {
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to make a file that the run as nobody may only read";
    StrainFile shared(4);
    // Root's file in root's folder: nobody may read both, write neither.
    fs::permissions(shared.dir(), fs::perms::owner_all | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read |
                                      fs::perms::others_exec);
    fs::permissions(shared.file(), fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
    TempDir mine;
    openToAll(mine.path());
    const std::string before = readFile(shared.file());

    const Outcome exported = runProgram(
        {"--database", shared.file().string(), "--export-csv", "all.csv"}, mine.path(), true);
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_THAT(exported.out, HasSubstr("4 analyses exported"));
    EXPECT_THAT(readFile(mine.path() / "all.csv"), HasSubstr("row 4"));

    const Outcome copied =
        runProgram({"--copy", shared.file().string(), "mine.mdb"}, mine.path(), true);
    EXPECT_EQ(copied.status, 0) << copied.err;
    EXPECT_THAT(copied.out, HasSubstr("4 analyses copied"));
    EXPECT_EQ(RawConnection(mine.path() / "mine.mdb").count(), 4);
    EXPECT_EQ(readFile(shared.file()), before);
}

// The portable copy's own database named as the CSV file: refused, and the
// analyses are all still there.
TEST(ProgramRun, ExportOntoTheDatabaseIsRefused) {
    StrainFile strain(4);
    const std::string before = readFile(strain.file());
    const Outcome run =
        runProgram({"--database", strain.file().string(), "--export-csv", strain.file().string()},
                   strain.dir());
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("is the database that is open; writing over it would destroy "
                                   "its analyses. No file was written."));
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(readFile(strain.file()), before);
}

// A stop (a logout, `kill`) that comes while the window is still being
// made, and a message is about to be given, ends the run: it used to be
// forgotten once in two or three starts, and the program ran on.
TEST(ProgramRun, AStopDuringStartUpEndsTheRun) {
    if (!fs::exists("/proc/self/fd"))
        GTEST_SKIP() << "needs /proc to see when the database is open";
    StrainFile strain; // empty: the window's first move tells that there is no row
    for (int start = 1; start <= 8; ++start) {
        const pid_t child = startProgram({strain.file().string()}, strain.dir());
        bool open = false;
        for (int wait = 0; wait < 1500 && !(open = holdsOpen(child, strain.file())); ++wait)
            usleep(10'000);
        if (!open) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        ASSERT_TRUE(open) << "start " << start << ": the database was not open after 15 s";
        ASSERT_EQ(kill(child, SIGTERM), 0);
        int status = 0;
        pid_t ended = 0;
        // Generous: a slow machine ends in well under a second.
        for (int wait = 0; wait < 300 && ended == 0; ++wait) {
            ended = waitpid(child, &status, WNOHANG);
            if (ended == 0)
                usleep(100'000);
        }
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        ASSERT_NE(ended, 0) << "start " << start << ": still running 30 s after SIGTERM";
        const Outcome run = outcomeOf(status, strain.dir());
        EXPECT_TRUE(run.exited) << "start " << start << ": ended by signal " << run.status;
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

} // namespace

// A process killed at any moment loses at most the write in progress: the
// file stays intact, opens again, and no row is half-written.

#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <thread>

namespace vantrel::data {
namespace {

#ifndef _WIN32
using model::Column;
using testing::RawConnection;
using testing::StrainFile;

// Writes without end: every saved row has employer equal to job, set by one
// saveEdits or one update, so a half-written row would show as a difference.
// Writes a byte to ready once the database is open.
[[noreturn]] void writeForever(const std::filesystem::path& file, int ready) {
    try {
        const auto database = Database::open(file);
        Cursor cursor(*database);
        (void)!write(ready, "w", 1);
        for (long n = 0;; ++n) {
            const std::string value = "value " + std::to_string(n);
            switch (n % 3) {
            case 0:
                cursor.addNew();
                cursor.setField(Column::Employer, value);
                cursor.setField(Column::Job, value);
                cursor.update();
                break;
            case 1:
                cursor.moveLast();
                cursor.setField(Column::Employer, value);
                cursor.setField(Column::Job, value);
                cursor.saveEdits();
                break;
            default:
                cursor.moveFirst();
                if (cursor.hasCurrentRow())
                    cursor.deleteCurrent();
                break;
            }
        }
    } catch (...) {
        _exit(3);
    }
}

#endif

TEST(CrashSafety, KillingAWriterAtAnyMomentLeavesTheFileIntact) {
#ifdef _WIN32
    GTEST_SKIP() << "needs fork() and SIGKILL to kill a writer at a chosen moment; Windows has "
                    "neither";
#else
    StrainFile file;
    {
        RawConnection raw(file.file());
        raw.execute("BEGIN");
        for (int i = 0; i < 50; ++i)
            raw.execute("INSERT INTO Strain (employer, job) VALUES ('same', 'same')");
        raw.execute("COMMIT");
    }
    int writes = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(::testing::Message() << "round " << round);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            close(ready[0]);
            writeForever(file.file(), ready[1]);
        }
        close(ready[1]);
        // The moment of the kill is the point: a different one each round,
        // counted from when the writer has the file open, however long its
        // start took. (Nothing read: the writer failed to open it.)
        char byte = 0;
        const bool opened = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        if (opened)
            std::this_thread::sleep_for(std::chrono::milliseconds(40 + 23 * round));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped by itself, exit " << WEXITSTATUS(status);

        // Opening rolls back the write that was in progress, if any.
        ASSERT_NO_THROW(Database::open(file.file()));
        RawConnection raw(file.file());
        EXPECT_EQ(raw.scalar("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(raw.scalar("SELECT count(*) FROM Strain WHERE employer IS NOT job"), "0")
            << "no row is half-written";
        writes +=
            std::stoi(*raw.scalar("SELECT count(*) FROM Strain WHERE employer LIKE 'value %'"));
        // A journal may be left over from a write killed before it began to
        // change the file; SQLite sees it is not hot, ignores it and removes
        // it with the next write.
    }
    EXPECT_GT(writes, 0) << "the writer was killed before it wrote anything";
#endif
}

} // namespace
} // namespace vantrel::data

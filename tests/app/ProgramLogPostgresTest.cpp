// The log of a run on a team database: the password given for it, typed at
// the prompt or taken from the environment, never appears in it, nor
// anywhere else the run writes, whether the login succeeds or fails.
#include "LoggedRun.h"
#include "data/PgTestServer.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using vantrel::data::testing::TestSchema;
using vantrel::testing::runLogged;
using vantrel::testing::TempDir;

// The test server's password of role analyst, and one it refuses.
constexpr char kPassword[] = "analyst-secret";
constexpr char kWrong[] = "wrong-Secret-4711";

TEST(ProgramLogOnAServer, APasswordGivenNeverReachesTheLog) {
    TestSchema schema;
    TempDir dir;
    // Made by analyst, whose tables they are then.
    const auto made = runLogged({"--create-team-database", schema.uri("analyst")}, dir.path(),
                                {std::string("PGPASSWORD=") + kPassword});
    ASSERT_EQ(made.status, 0) << made.err;

    struct Case {
        const char* what;
        std::vector<std::string> environment;
        std::vector<std::string> typed; // at the password prompt, in turn
        int status;
        std::vector<std::string> logged; // each on standard error
    };
    // No ~/.pgpass: HOME is the run's folder, and the file libpq would read is none.
    const std::string noPassFile = "PGPASSFILE=" + (dir.path() / "none").string();
    const std::vector<Case> cases{
        {"typed wrong, then right",
         {noPassFile},
         {kWrong, kPassword},
         0,
         {"vantrel.data: the team database vantrel_tests on", "needs a password; asking for it",
          "refused the password given; asking again", "vantrel.data: opened the database"}},
        {"typed wrong, then given up",
         {noPassFile},
         {kWrong},
         1,
         {"refused the password given; asking again",
          "vantrel.data: could not open the database vantrel_tests on"}},
        {"from the environment",
         {noPassFile, std::string("PGPASSWORD=") + kPassword},
         {},
         0,
         {"vantrel.data: opened the database vantrel_tests on"}},
        {"wrong in the environment",
         {noPassFile, std::string("PGPASSWORD=") + kWrong},
         {},
         1,
         {"vantrel.data: could not open the database vantrel_tests on", "refused the login"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = runLogged({"--verbose", "--copy", schema.uri("analyst"), "copy.mdb"},
                                   dir.path(), c.environment, c.typed);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const std::string& words : c.logged)
            EXPECT_THAT(run.err, HasSubstr(words));
        for (const char* secret : {kPassword, kWrong}) {
            EXPECT_THAT(run.err, Not(HasSubstr(secret)));
            EXPECT_THAT(run.out, Not(HasSubstr(secret)));
        }
        std::filesystem::remove(dir.path() / "copy.mdb");
    }
}

} // namespace

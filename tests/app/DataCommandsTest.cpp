// vantrel --create-team-database URI and vantrel --copy FROM TO, against the
// test PostgreSQL server and Strain.mdb files: what they say, their exit
// codes, and that a failed copy leaves nothing behind.
#include "app/DataCommands.h"
#include "data/PgTestServer.h"
#include "data/StrainFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace vantrel::app {
namespace {

using data::testing::RawConnection;
using data::testing::StrainFile;
using data::testing::TestSchema;
using ::testing::HasSubstr;
using ::testing::Not;

struct Outcome {
    int code;
    std::string out;
    std::string err;
};

template <typename Command> Outcome run(Command command) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = command(out, err);
    return {code, out.str(), err.str()};
}

TEST(CreateTeamDatabaseCommand, MakesTheTableOnceAndSaysSo) {
    TestSchema schema;
    const auto create = [&](std::ostream& out, std::ostream& err) {
        return createTeamDatabaseCommand(schema.uri(), out, err);
    };
    const Outcome first = run(create);
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_THAT(first.out,
                HasSubstr("Table Strain was made in the team database \"vantrel_tests on"));
    EXPECT_EQ(schema.raw().scalar("SELECT count(*) FROM \"Strain\""), "0");
    const Outcome again = run(create);
    EXPECT_EQ(again.code, 0);
    EXPECT_THAT(again.out, HasSubstr("already has table Strain; it was left as it was."));
}

TEST(CreateTeamDatabaseCommand, AServerThatCannotBeReachedExitsOne) {
    const Outcome failed = run([](std::ostream& out, std::ostream& err) {
        return createTeamDatabaseCommand(
            "postgresql://analyst@/team?host=/nonexistent-socket-folder", out, err);
    });
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.out.empty());
    EXPECT_THAT(failed.err, HasSubstr("vantrel: The team database \"team on"));
    // Nothing was typed: nothing is said to be kept.
    EXPECT_THAT(failed.err, Not(HasSubstr("What you typed")));
}

// A password in the URI is refused unread, before anything is sent.
TEST(CreateTeamDatabaseCommand, AUriHoldingAPasswordIsRefused) {
    const Outcome failed = run([](std::ostream& out, std::ostream& err) {
        return createTeamDatabaseCommand(
            "postgresql://analyst:s3cret-word@/team?host=/nonexistent-socket-folder", out, err);
    });
    EXPECT_EQ(failed.code, 1);
    EXPECT_THAT(failed.err, HasSubstr("~/.pgpass"));
    EXPECT_THAT(failed.err, Not(HasSubstr("s3cret-word")));
}

TEST(CopyAnalysesCommand, FileToServerAndBackKeepsEveryAnalysis) {
    StrainFile file(3);
    TestSchema schema;
    ASSERT_EQ(run([&](std::ostream& out, std::ostream& err) {
                  return createTeamDatabaseCommand(schema.uri(), out, err);
              }).code,
              0);
    const Outcome up = run([&](std::ostream& out, std::ostream& err) {
        return copyAnalysesCommand(file.file().string(), schema.uri(), out, err);
    });
    EXPECT_EQ(up.code, 0) << up.err;
    EXPECT_THAT(up.out, HasSubstr("3 analyses copied from \"" + file.file().string() +
                                  "\" to \"vantrel_tests on"));
    EXPECT_EQ(schema.raw().scalar("SELECT employer FROM \"Strain\" WHERE uniqueid = 3"), "row 3");

    // Into a file that is not there yet: it is made.
    const auto offline = file.dir() / "offline.mdb";
    const Outcome down = run([&](std::ostream& out, std::ostream& err) {
        return copyAnalysesCommand(schema.uri(), offline.string(), out, err);
    });
    EXPECT_EQ(down.code, 0) << down.err;
    EXPECT_EQ(RawConnection(offline).count(), 3);

    const Outcome itself = run([&](std::ostream& out, std::ostream& err) {
        return copyAnalysesCommand(schema.uri(), schema.uri(), out, err);
    });
    EXPECT_EQ(itself.code, 1);
    EXPECT_THAT(itself.err, HasSubstr("is both FROM and TO; nothing was copied."));
    EXPECT_EQ(schema.raw().scalar("SELECT count(*) FROM \"Strain\""), "3");
}

TEST(CopyAnalysesCommand, AFailedCopyLeavesNoNewFile) {
    StrainFile file(1);
    TestSchema schema; // no table Strain in it
    const auto target = file.dir() / "new.mdb";
    const Outcome failed = run([&](std::ostream& out, std::ostream& err) {
        return copyAnalysesCommand(schema.uri(), target.string(), out, err);
    });
    EXPECT_EQ(failed.code, 1);
    EXPECT_THAT(failed.err, HasSubstr("has no table Strain; vantrel --create-team-database with "
                                      "its URI makes it. Nothing was copied."));
    EXPECT_FALSE(std::filesystem::exists(target));

    const Outcome missing = run([&](std::ostream& out, std::ostream& err) {
        return copyAnalysesCommand((file.dir() / "none.mdb").string(), target.string(), out, err);
    });
    EXPECT_EQ(missing.code, 1);
    EXPECT_THAT(missing.err, HasSubstr("was not found. Nothing was copied."));
    EXPECT_FALSE(std::filesystem::exists(target));
}

} // namespace
} // namespace vantrel::app

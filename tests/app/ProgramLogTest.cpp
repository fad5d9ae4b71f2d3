// The log the program keeps for support, as a shell run shows it: off
// without --verbose or QT_LOGGING_RULES, on standard error with either, for
// the commands and the window alike, beside the messages, which stay as
// they are.
#include "LoggedRun.h"
#include "data/StrainFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using vantrel::data::testing::RawConnection;
using vantrel::data::testing::StrainFile;
using vantrel::testing::runLogged;

// The lines of standard error that are the log's ("vantrel.data: ..."),
// and those that are not (the messages, "vantrel: ...").
struct Said {
    std::vector<std::string> log;
    std::vector<std::string> messages;
};

// Sorts by the prefix up to the dot: "vantrel.data: ..." goes to the log, "vantrel: ..." to the
// messages. A line with neither prefix, such as a library's warning or the second line of a longer
// message, counts as a message too, so a test that expects one message also finds stray output.
Said split(const std::string& err) {
    Said said;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        (line.starts_with("vantrel.") ? said.log : said.messages).push_back(line);
    return said;
}

// The words must all stand on one line, in whatever order; words spread over two lines do not
// match. An empty list of words matches the first line there is, and without lines the answer is
// false.
bool anyHolds(const std::vector<std::string>& lines, const std::vector<std::string>& words) {
    for (const std::string& line : lines) {
        bool all = true;
        for (const std::string& word : words)
            all = all && line.find(word) != std::string::npos;
        if (all)
            return true;
    }
    return false;
}

TEST(ProgramLog, ARefusedOutputFileIsLoggedWhenAskedForAndOnlyThen) {
    StrainFile strain;
    const fs::path dir = strain.dir();
    // Nobody reads this pipe, so a plain open for writing would block, and runLogged, which sets
    // no time limit on such a run, would wait with it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // The link's target does not exist: a write that followed the link would create elsewhere.csv,
    // which the end of the test looks for.
    fs::create_symlink("elsewhere.csv", dir / "link.csv");
    // The unnamed stream is closed at the end of this statement, so the rows are on disk before a
    // run reads them.
    std::ofstream(dir / "in.csv") << "job,task,task_hours,subtask,intensity,efforts_per_minute,"
                                     "seconds_per_exertion,posture,posture_degrees\n"
                                     "J,T,8,S,0.5,10,2,flexion,20\n";
    const std::vector<std::string> toPipe{"--export-csv", "pipe", "--database",
                                          strain.file().string()};
    const std::vector<std::string> toLink{"--score-jobs", "in.csv", "link.csv"};
    // Works on its own copy, so toPipe and toLink stay without the option for the other cases. It
    // goes first because the loop below looks for it at the front.
    const auto verbose = [](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "--verbose");
        return arguments;
    };
    const std::vector<std::string> pipeRefused{"vantrel.data: ", "refused", "\"pipe\"",
                                               "named pipe (FIFO)"};
    const std::vector<std::string> linkRefused{"vantrel.data: ", "refused", "link.csv",
                                               "symbolic link"};
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::vector<std::string> logged; // words of one log line; none: no line of vantrel.data
        const char* named;               // the file the message names
    };
    const std::vector<Case> cases{
        {"--verbose", verbose(toPipe), {}, pipeRefused, "\"pipe\""},
        {"QT_LOGGING_RULES",
         toPipe,
         {"QT_LOGGING_RULES=vantrel.*.debug=true"},
         pipeRefused,
         "\"pipe\""},
        {"one category's rule",
         toPipe,
         {"QT_LOGGING_RULES=vantrel.data.debug=true"},
         pipeRefused,
         "\"pipe\""},
        {"neither", toPipe, {}, {}, "\"pipe\""},
        {"a rule against it beats --verbose",
         verbose(toPipe),
         {"QT_LOGGING_RULES=vantrel.data.debug=false"},
         {},
         "\"pipe\""},
        {"a link, --verbose", verbose(toLink), {}, linkRefused, "link.csv"},
        {"a link, neither", toLink, {}, {}, "link.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The run gets the case's variables and runLogged's own three, so a QT_LOGGING_RULES set
        // in the tester's shell cannot change the result.
        const auto run = runLogged(c.arguments, dir, c.environment);
        EXPECT_EQ(run.status, 1) << run.err;
        const Said said = split(run.err);
        // Looks for vantrel.data alone: with --verbose and a rule against that category, other
        // categories may still write.
        if (c.logged.empty())
            EXPECT_FALSE(anyHolds(said.log, {"vantrel.data: "})) << run.err;
        else
            EXPECT_TRUE(anyHolds(said.log, c.logged)) << run.err;
        // Unasked, no category writes a word.
        if (c.arguments.front() != "--verbose" && c.environment.empty())
            EXPECT_THAT(said.log, ::testing::IsEmpty());
        // The message is the one a run without the log gives.
        ASSERT_EQ(said.messages.size(), 1u) << run.err;
        EXPECT_THAT(said.messages[0], HasSubstr(c.named));
    }
    // Nothing was written through the pipe or the link.
    EXPECT_FALSE(fs::exists(dir / "elsewhere.csv"));
}

TEST(ProgramLog, ADatabaseRefusedForItsSchemaIsLoggedWithTheMessageShown) {
    StrainFile strain;
    const fs::path other = strain.dir() / "other.mdb";
    {
        // The block ends the connection before the program opens the file, a database with a table
        // but not the one needed.
        RawConnection raw(other, RawConnection::Open::CreateIfMissing);
        raw.execute("CREATE TABLE Other (x)");
    }
    const auto run = runLogged(
        {"--verbose", "--export-csv", "out.csv", "--database", other.string()}, strain.dir());
    EXPECT_EQ(run.status, 1);
    const Said said = split(run.err);
    ASSERT_EQ(said.messages.size(), 1u) << run.err;
    EXPECT_THAT(said.messages[0], HasSubstr("has no table Strain"));
    EXPECT_TRUE(anyHolds(said.log, {"vantrel.data: could not open the database", other.string(),
                                    "has no table Strain"}))
        << run.err;
    EXPECT_FALSE(fs::exists(strain.dir() / "out.csv"));
}

TEST(ProgramLog, TheWindowLogsWithVerboseToo) {
    StrainFile strain(3);
    // Stops short of the closing quote, as it also serves as the words runLogged waits for before
    // it sends SIGTERM.
    const std::string opened = "vantrel.data: opened the database \"" + strain.file().string();
    // A window does not end by itself. The exit status is not checked, since a run ended by the
    // signal gives -1; if the words never come, it is stopped after a minute and the expectations
    // below fail.
    const auto run = runLogged({"--verbose", strain.file().string()}, strain.dir(), {}, {}, opened);
    EXPECT_THAT(run.err, HasSubstr(opened + "\" for reading and writing"));
    EXPECT_THAT(run.err, HasSubstr("vantrel.app: Vantrel " VANTREL_TEST_VERSION " on Qt"));
}

} // namespace

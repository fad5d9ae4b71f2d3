// The data layer's log as the program receives it through its sink: nothing
// without one, a refused file and a database that could not be opened with
// the reason, and no verbatim words where they could quote a secret.
#include "data/Log.h"
#include "StrainFixture.h"
#include "data/DatabaseError.h"
#include "data/OpenStore.h"
#include "data/OutputFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace vantrel::data {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::RawConnection;
using testing::StrainFile;

struct Line {
    std::string category;
    LogLevel level;
    std::string message;
};

std::vector<Line>& lines() {
    static std::vector<Line> all;
    return all;
}

// Takes every line of every category, as QT_LOGGING_RULES="vantrel.*.debug=true" does.
class RecordedLog : public ::testing::Test {
protected:
    void SetUp() override {
        lines().clear();
        setLogSink({[](const char*, LogLevel) { return true; },
                    [](const char* category, LogLevel level, std::string_view message) {
                        lines().push_back({category, level, std::string(message)});
                    }});
    }
    void TearDown() override { setLogSink({}); }

    static std::vector<std::string> messages() {
        std::vector<std::string> all;
        for (const Line& line : lines())
            all.push_back(line.message);
        return all;
    }
};

// Only what the sink takes reaches it, its parts joined; without a sink nothing does.
TEST(Log, ALineTheSinkDoesNotTakeIsNeverWritten) {
    lines().clear();
    setLogSink({[](const char*, LogLevel level) { return level == LogLevel::Warning; },
                [](const char* category, LogLevel level, std::string_view message) {
                    lines().push_back({category, level, std::string(message)});
                }});
    logDebug(kLog, "not taken ", 1);
    logWarning(kLog, "file ", std::filesystem::path("a b.csv"), ": ", 2, " of ", 3.5);
    setLogSink({});
    EXPECT_FALSE(logEnabled(kLog, LogLevel::Warning));
    logWarning(kLog, "no sink");
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].category, "vantrel.data");
    EXPECT_EQ(lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(lines()[0].message, "file \"a b.csv\": 2 of 3.500000");
}

TEST_F(RecordedLog, ARefusedOutputFileIsLoggedWithWhy) {
    StrainFile strain;
#ifndef _WIN32
    // Windows keeps no named pipes among files; the refusal below stands for both.
    const std::filesystem::path pipe = strain.dir() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THROW(OutputFile{pipe}, std::system_error);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].category, "vantrel.data");
    EXPECT_EQ(lines()[0].level, LogLevel::Debug);
    EXPECT_EQ(lines()[0].message, "output file \"" + pipe.string() +
                                      "\" refused: it is a named pipe (FIFO), not a file");

    lines().clear();
#endif
    EXPECT_TRUE(databaseTargetRefusal(strain.file(), {}).has_value());
    EXPECT_THAT(messages(), ElementsAre("output file refused: \"" + strain.file().string() +
                                        "\" is a database; writing over it would destroy it."));
    lines().clear();
    EXPECT_FALSE(databaseTargetRefusal(strain.dir() / "free.csv", {}).has_value());
    EXPECT_THAT(messages(), IsEmpty());
}

TEST_F(RecordedLog, ADatabaseThatCannotBeOpenedIsLoggedWithTheTextShown) {
    StrainFile strain;
    const std::filesystem::path other = strain.dir() / "other.mdb";
    {
        RawConnection raw(other, RawConnection::Open::CreateIfMissing);
        raw.execute("CREATE TABLE Other (x)");
    }
    try {
        openStore(other.string());
        FAIL() << "opened";
    } catch (const DatabaseError& error) {
        ASSERT_EQ(lines().size(), 1u);
        EXPECT_THAT(lines()[0].message,
                    HasSubstr("could not open the database \"" + other.string() + "\" (kind "));
        EXPECT_THAT(lines()[0].message, HasSubstr(error.what()));
    }
    lines().clear();
    openStore(strain.file().string());
    EXPECT_THAT(messages(), ElementsAre("opened the database \"" + strain.file().string() +
                                        "\" for reading and writing"));
}

// libpq's words about a URI it cannot read may quote any part of it, a
// password too: they are shown, never logged.
TEST_F(RecordedLog, TheWordsAboutAnUnreadableUriStayOutOfTheLog) {
    const std::string uri = "postgresql://ana:pa%zzss-4711@db.example.org/team";
    try {
        openStore(uri);
        FAIL() << "opened";
    } catch (const DatabaseError&) {
    }
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_THAT(lines()[0].message, HasSubstr("its address is not a valid URI"));
    EXPECT_THAT(lines()[0].message, Not(HasSubstr("4711")));
}

TEST(Log, TheSafeEnglishLeavesOutEveryVerbatimPart) {
    const Text text(
        VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "The database file \"%1\" %2"),
        {Text(std::string("/home/ana/Acme.mdb")),
         Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "reported an error: %1."),
              {Text(std::string("invalid input \"Packing line 3\""))})});
    EXPECT_EQ(logSafeEnglish(text), "The database file \"...\" reported an error: ....");
    EXPECT_EQ(logSafeEnglish(Text(std::string("stored words"))), "...");
}

} // namespace
} // namespace vantrel::data

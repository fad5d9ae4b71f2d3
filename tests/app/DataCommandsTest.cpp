// vantrel --create-team-database URI and vantrel --copy FROM TO, against the
// test PostgreSQL server and Strain.mdb files: what they say, their exit
// codes, and that a failed copy leaves nothing behind.
#include "app/DataCommands.h"
#include "data/PgTestServer.h"
#include "data/StrainFixture.h"
#include "data/jobs/PostgresJobStore.h"
#include "data/jobs/SqliteJobStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace vantrel::app {
namespace {

using data::jobs::Job;
using data::jobs::JobStore;
using data::jobs::PostgresJobStore;
using data::jobs::SqliteJobStore;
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
    EXPECT_THAT(first.out, HasSubstr("(RevisedStrainJob, RevisedStrainTask, RevisedStrainSubtask) "
                                     "were made beside it."));
    EXPECT_THAT(again.out, HasSubstr("were there already; they were left as they were."));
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

// To a server every value goes as text: a number as its text, bytes that are
// text as that text; bytes that are none (a zero byte, not UTF-8) stop the
// copy before anything is stored, never cut short on the way.
TEST(CopyAnalysesCommand, ToAServerValuesGoAsTextAndBytesThatAreNoneStopTheCopy) {
    StrainFile file(1);
    TestSchema schema;
    ASSERT_EQ(run([&](std::ostream& out, std::ostream& err) {
                  return createTeamDatabaseCommand(schema.uri(), out, err);
              }).code,
              0);
    const auto copyUp = [&](std::ostream& out, std::ostream& err) {
        return copyAnalysesCommand(file.file().string(), schema.uri(), out, err);
    };
    RawConnection raw(file.file());
    for (const char* bytes : {"x'00ff10'", "x'41004200'", "x'ff'"}) {
        SCOPED_TRACE(bytes);
        raw.execute(std::string("UPDATE Strain SET job = ") + bytes);
        const Outcome refused = run(copyUp);
        EXPECT_EQ(refused.code, 1);
        EXPECT_THAT(refused.err, HasSubstr("The analysis with ID 1 holds in column job bytes "
                                           "that are no text"));
        EXPECT_EQ(schema.raw().scalar("SELECT count(*) FROM \"Strain\""), "0");
    }
    raw.execute("UPDATE Strain SET job = x'c3a9', ObsMin = 2.5, ObsSec = 7");
    const Outcome copied = run(copyUp);
    EXPECT_EQ(copied.code, 0) << copied.err;
    EXPECT_EQ(schema.raw().scalar("SELECT job || '|' || obsmin || '|' || obssec FROM \"Strain\""),
              "\u00e9|2.5|7");
}

Job jobNamed(const char* title, std::optional<std::int64_t> analysis, double hours) {
    Job job;
    job.title = title;
    job.department = "Assembly";
    job.analysis = analysis;
    data::jobs::Task task;
    task.name = "Pack";
    task.hoursPerDay = hours;
    data::jobs::Subtask fold;
    fold.name = "fold";
    fold.inputs = {0.3, 10, 2, model::rsi::Posture::Extension, 20};
    data::jobs::Subtask tape = fold;
    tape.name = "tape";
    tape.inputs.intensity = 0.1;
    task.subtasks = {fold, tape};
    job.tasks = {task};
    return job;
}

// Line 3 rated from analysis 2 ("row 2"), a proposal to change it, a job
// started from no analysis, and one whose analysis was deleted since.
void addJobs(const std::filesystem::path& file) {
    auto store = SqliteJobStore::open(file);
    const Job line = store->addJob(jobNamed("Line 3", 2, 6));
    Job proposal = jobNamed("Line 3 redesigned", 2, 6);
    proposal.proposalOf = line.id;
    proposal.tasks[0].subtasks[0].inputs.intensity = 0.2;
    // Notes go with the copies, line breaks and all.
    proposal.notes = "Shorter reach.\nCheck again in May.";
    store->addJob(proposal);
    store->addJob(jobNamed("Dock", std::nullopt, 2));
    store->addJob(jobNamed("Old line", 3, 1));
    RawConnection(file).execute("DELETE FROM Strain WHERE uniqueid = 3");
}

std::vector<Job> jobsIn(JobStore& store) {
    std::vector<Job> jobs;
    for (const auto& summary : store.readJobSummaries(0, 1000))
        jobs.push_back(*store.readJob(summary.id));
    return jobs;
}

// What a job is, apart from the ids it has in one database: its fields, the
// employer of the analysis it links to and the title of the job it proposes
// to change.
std::string meaning(const std::vector<Job>& jobs, const Job& job,
                    const std::function<std::string(std::int64_t)>& employerOf) {
    Job bare = job;
    bare.id = 0;
    bare.analysis.reset();
    bare.proposalOf.reset();
    for (auto& task : bare.tasks) {
        task.id = 0;
        for (auto& subtask : task.subtasks)
            subtask.id = 0;
    }
    std::string text = job.title + " | analysis: " +
                       (job.analysis ? employerOf(*job.analysis) : std::string("none")) +
                       " | proposes: ";
    for (const Job& other : jobs)
        if (job.proposalOf == other.id)
            text += other.title;
    text += bare == jobNamed(job.title.c_str(), std::nullopt, job.tasks.at(0).hoursPerDay)
                ? " | as made"
                : " | changed";
    return text;
}

std::vector<std::string> meanings(const std::vector<Job>& jobs,
                                  const std::function<std::string(std::int64_t)>& employerOf) {
    std::vector<std::string> all;
    for (const Job& job : jobs)
        all.push_back(meaning(jobs, job, employerOf));
    return all;
}

// --copy carries the jobs between a file and a team database both ways: into
// a database without jobs with their ids, into one that has some with new
// ids, and either way every link points at the same analysis and job as
// before (a link to an analysis that is not copied is dropped when the
// analyses get new keys).
TEST(CopyAnalysesCommand, CarriesTheJobsWithTheirLinks) {
    StrainFile file(3);
    addJobs(file.file());
    const auto fileEmployer = [&](std::int64_t key) {
        return RawConnection(file.file())
            .scalar("SELECT employer FROM Strain WHERE uniqueid = " + std::to_string(key))
            .value_or("missing");
    };
    const std::vector<Job> original = jobsIn(*SqliteJobStore::open(file.file()));
    ASSERT_EQ(original.size(), 4u);
    const std::vector<std::string> expected = meanings(original, fileEmployer);
    EXPECT_EQ(expected[1], "Line 3 redesigned | analysis: row 2 | proposes: Line 3 | changed");
    EXPECT_EQ(expected[3], "Old line | analysis: missing | proposes:  | as made");

    TestSchema schema;
    ASSERT_EQ(run([&](std::ostream& out, std::ostream& err) {
                  return createTeamDatabaseCommand(schema.uri(), out, err);
              }).code,
              0);
    const auto copy = [&](const std::string& from, const std::string& to) {
        const Outcome outcome = run([&](std::ostream& out, std::ostream& err) {
            return copyAnalysesCommand(from, to, out, err);
        });
        EXPECT_EQ(outcome.code, 0) << outcome.err;
    };
    const auto serverEmployer = [&](std::int64_t key) {
        return schema.raw()
            .scalar("SELECT employer FROM \"Strain\" WHERE uniqueid = $1", {std::to_string(key)})
            .value_or("missing");
    };

    // Into an empty team database: the same ids, the same links.
    copy(file.file().string(), schema.uri());
    auto server = PostgresJobStore::open(schema.uri(), false);
    EXPECT_EQ(jobsIn(*server), original);
    // So that a link left at the old key would name another analysis.
    schema.raw().execute("UPDATE \"Strain\" SET employer = employer || ' (first copy)'");

    // Again: the analyses and the jobs get new keys, and the links follow.
    copy(file.file().string(), schema.uri());
    std::vector<Job> twice = jobsIn(*server);
    ASSERT_EQ(twice.size(), 8u);
    const std::vector<Job> copies(twice.begin() + 4, twice.end());
    EXPECT_NE(copies[0].id, original[0].id);
    EXPECT_NE(copies[0].analysis, original[0].analysis);
    std::vector<std::string> expectedCopies = expected;
    expectedCopies[3] = "Old line | analysis: none | proposes:  | as made";
    EXPECT_EQ(meanings(copies, serverEmployer), expectedCopies);
    // New jobs saved there later get ids of their own.
    EXPECT_GT(server->addJob(jobNamed("Later", std::nullopt, 1)).id, copies.back().id);
    twice = jobsIn(*server);

    // Down into a new file: all of them as the team database has them.
    const auto offline = file.dir() / "offline.mdb";
    copy(schema.uri(), offline.string());
    EXPECT_EQ(jobsIn(*SqliteJobStore::open(offline)), twice);

    // File to file that holds jobs already: new ids, links that follow.
    copy(file.file().string(), offline.string());
    const std::vector<Job> inOffline = jobsIn(*SqliteJobStore::open(offline));
    ASSERT_EQ(inOffline.size(), 13u);
    const auto offlineEmployer = [&](std::int64_t key) {
        return RawConnection(offline)
            .scalar("SELECT employer FROM Strain WHERE uniqueid = " + std::to_string(key))
            .value_or("missing");
    };
    EXPECT_EQ(meanings(std::vector<Job>(inOffline.begin() + 9, inOffline.end()), offlineEmployer),
              expectedCopies);
}

// A file made before there were jobs copies as before: no job tables appear.
TEST(CopyAnalysesCommand, AFileWithoutJobTablesCopiesAsBefore) {
    StrainFile file(2);
    StrainFile target(1);
    const Outcome copied = run([&](std::ostream& out, std::ostream& err) {
        return copyAnalysesCommand(file.file().string(), target.file().string(), out, err);
    });
    EXPECT_EQ(copied.code, 0) << copied.err;
    EXPECT_EQ(RawConnection(target.file()).count(), 3);
    EXPECT_FALSE(SqliteJobStore::open(target.file())->hasJobTables());
    const auto fresh = file.dir() / "fresh.mdb";
    run([&](std::ostream& out, std::ostream& err) {
        return copyAnalysesCommand(file.file().string(), fresh.string(), out, err);
    });
    EXPECT_EQ(RawConnection(fresh).count(), 2);
    EXPECT_FALSE(SqliteJobStore::open(fresh)->hasJobTables());
}

// A team database's jobs are exported beside its analyses as a file's are.
TEST(ExportCsvCommand, ExportsTheJobsOfATeamDatabase) {
    TestSchema schema;
    ASSERT_EQ(run([&](std::ostream& out, std::ostream& err) {
                  return createTeamDatabaseCommand(schema.uri(), out, err);
              }).code,
              0);
    StrainFile folder;
    const auto csv = folder.dir() / "team.csv";
    const auto exportTeam = [&](std::ostream& out, std::ostream& err) {
        return exportCsvCommand(schema.uri(), csv, out, err);
    };
    // Tables without jobs: a jobs file with its header alone.
    const Outcome empty = run(exportTeam);
    EXPECT_EQ(empty.code, 0) << empty.err;
    EXPECT_THAT(empty.out, HasSubstr("0 jobs rated with the Revised Strain Index exported"));

    const Job stored =
        PostgresJobStore::open(schema.uri(), false)->addJob(jobNamed("Dock", std::nullopt, 2));
    const Outcome exported = run(exportTeam);
    EXPECT_EQ(exported.code, 0) << exported.err;
    EXPECT_THAT(exported.out, HasSubstr("1 job rated with the Revised Strain Index exported to \"" +
                                        (folder.dir() / "team-jobs.csv").string()));
    std::ifstream in(folder.dir() / "team-jobs.csv", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_THAT(text, HasSubstr("\r\n" + std::to_string(stored.id) + ",Assembly,Dock,\"\",\"\",,," +
                                std::to_string(stored.tasks[0].id) + ",Pack,2," +
                                std::to_string(stored.tasks[0].subtasks[0].id) +
                                ",fold,0.3,fraction,10,2,extension,20,3.706,2.6,1.07,1,"));
}

} // namespace
} // namespace vantrel::app

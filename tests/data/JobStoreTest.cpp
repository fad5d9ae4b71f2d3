// Jobs of the Revised Strain Index beside table Strain in a Strain.mdb:
// tables made by the first saved job and never before, reads that write
// nothing, saves checked against what was shown, deletes all or nothing.

#include "data/DatabaseError.h"
#include "data/jobs/SqliteJobStore.h"

#include "StrainFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace vantrel::data;
using namespace vantrel::data::jobs;
using vantrel::data::testing::RawConnection;
using vantrel::data::testing::StrainFile;
using vantrel::model::rsi::Posture;

Subtask subtask(const char* name, double intensity, double efforts, double seconds, Posture posture,
                double degrees) {
    Subtask s;
    s.name = name;
    s.inputs = {intensity, efforts, seconds, posture, degrees};
    return s;
}

// Two tasks of three and two sub-tasks, as an analyst enters them.
Job lineThree() {
    Job job;
    job.department = "Assembly";
    job.title = "Line 3";
    job.date = "2026-03-02";
    job.analyst = "R. Moore";
    job.analysis = 17;
    Task pack;
    pack.name = "Pack";
    pack.hoursPerDay = 6;
    pack.subtasks = {subtask("fold", 0.5, 15, 2, Posture::Flexion, 30),
                     subtask("stack", 0.3, 20, 1, Posture::Extension, 10),
                     subtask("tape", 0.1, 5, 0.7, Posture::Extension, 45)};
    pack.subtasks[2].scale = IntensityScale::BorgCR10;
    Task sort;
    sort.name = "Sort";
    sort.hoursPerDay = 1.5;
    sort.subtasks = {subtask("pick", 0.2, 8, 1, Posture::Extension, 0),
                     subtask("place", 0.7, 4, 5, Posture::Extension, 50)};
    job.tasks = {pack, sort};
    return job;
}

Job withoutIds(Job job) {
    job.id = 0;
    for (Task& task : job.tasks) {
        task.id = 0;
        for (Subtask& s : task.subtasks)
            s.id = 0;
    }
    return job;
}

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string tableNames(const std::filesystem::path& file) {
    RawConnection raw(file);
    std::string names;
    for (const auto& name :
         raw.column("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        names += *name + " ";
    return names;
}

std::string strainSchema(const std::filesystem::path& file) {
    RawConnection raw(file);
    return *raw.scalar("SELECT sql FROM sqlite_master WHERE name = 'Strain'");
}

TEST(JobStore, ReadingAFileWithoutJobsWritesNothing) {
    StrainFile file(3);
    const std::string before = bytesOf(file.file());
    const std::string tablesBefore = tableNames(file.file());
    {
        auto store = SqliteJobStore::open(file.file());
        EXPECT_FALSE(store->hasJobTables());
        EXPECT_TRUE(store->readJobSummaries(0, 100).empty());
        EXPECT_EQ(store->countJobs(), 0);
        EXPECT_FALSE(store->readJob(1));
    }
    EXPECT_EQ(bytesOf(file.file()), before);
    EXPECT_EQ(tableNames(file.file()), tablesBefore);
}

TEST(JobStore, TheFirstSavedJobMakesTheTablesAndLeavesStrainAlone) {
    StrainFile file(3);
    const std::string schema = strainSchema(file.file());
    auto store = SqliteJobStore::open(file.file());
    const Job stored = store->addJob(lineThree());
    EXPECT_TRUE(store->hasJobTables());
    EXPECT_NE(tableNames(file.file())
                  .find("RevisedStrainJob RevisedStrainSubtask "
                        "RevisedStrainTask Strain"),
              std::string::npos)
        << tableNames(file.file());
    EXPECT_EQ(strainSchema(file.file()), schema);
    EXPECT_EQ(RawConnection(file.file()).count(), 3);

    // Everything back as entered, in the order entered, every figure the same double.
    EXPECT_GT(stored.id, 0);
    EXPECT_EQ(withoutIds(stored), lineThree());
    EXPECT_EQ(store->readJob(stored.id), stored);
    EXPECT_EQ(store->countJobs(), 1);
    EXPECT_EQ(
        store->readJobSummaries(0, 10),
        (std::vector<JobSummary>{{stored.id, "Assembly", "Line 3", "2026-03-02", "R. Moore"}}));
    // Another connection sees the same job.
    EXPECT_EQ(SqliteJobStore::open(file.file())->readJob(stored.id), stored);
}

TEST(JobStore, AJobNoPersonCanDoIsNotStoredAndMakesNoTables) {
    StrainFile file;
    const std::string before = tableNames(file.file());
    auto store = SqliteJobStore::open(file.file());
    Job job = lineThree();
    job.tasks[0].subtasks[0].inputs.secondsPerExertion = 5; // 75 s of exertion a minute
    try {
        store->addJob(job);
        FAIL() << "stored";
    } catch (const JobRefused& refused) {
        EXPECT_EQ(refused.refusal().problem, vantrel::model::rsi::Problem::ExertionOverMinute);
    }
    EXPECT_EQ(tableNames(file.file()), before);
}

TEST(JobStore, AFileOpenedForReadingGetsNoTables) {
    StrainFile file;
    const std::string before = bytesOf(file.file());
    auto store = SqliteJobStore::open(file.file(), true);
    try {
        store->addJob(lineThree());
        FAIL() << "stored";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::ReadOnly);
    }
    EXPECT_FALSE(store->hasJobTables());
    EXPECT_EQ(bytesOf(file.file()), before);
}

TEST(JobStore, SavesOnlyWhatChangedAndKeepsOthersChanges) {
    StrainFile file;
    auto mine = SqliteJobStore::open(file.file());
    auto theirs = SqliteJobStore::open(file.file());
    const Job shown = mine->addJob(lineThree());

    // Someone else changes the department and a sub-task meanwhile.
    Job other = *theirs->readJob(shown.id);
    other.department = "Packing";
    other.tasks[1].subtasks[0].inputs.postureDegrees = 20;
    theirs->saveJob(*theirs->readJob(shown.id), other);

    Job edited = shown;
    edited.tasks[0].hoursPerDay = 7;
    edited.tasks[0].subtasks.erase(edited.tasks[0].subtasks.begin() + 1); // "stack"
    edited.tasks[0].subtasks.push_back(subtask("wrap", 0.4, 6, 1, Posture::Flexion, 15));
    edited.tasks.push_back({0, "Label", 2, {subtask("stick", 0.1, 10, 1, Posture::Extension, 5)}});
    std::swap(edited.tasks[0], edited.tasks[1]); // Sort first now
    const Job saved = mine->saveJob(shown, edited);

    EXPECT_EQ(saved, *SqliteJobStore::open(file.file())->readJob(shown.id));
    EXPECT_EQ(saved.department, "Packing");                          // theirs, kept
    EXPECT_EQ(saved.tasks[0].name, "Sort");                          // the new order
    EXPECT_EQ(saved.tasks[0].subtasks[0].inputs.postureDegrees, 20); // theirs
    EXPECT_EQ(saved.tasks[1].hoursPerDay, 7);                        // mine
    ASSERT_EQ(saved.tasks[1].subtasks.size(), 3u);
    EXPECT_EQ(saved.tasks[1].subtasks[1].name, "tape");
    EXPECT_EQ(saved.tasks[1].subtasks[2].name, "wrap");
    EXPECT_EQ(saved.tasks[2].name, "Label");
    EXPECT_EQ(saved.tasks[2].subtasks.at(0).name, "stick");
    RawConnection raw(file.file());
    EXPECT_EQ(*raw.scalar("SELECT count(*) FROM RevisedStrainSubtask"), "6");
}

struct Clash {
    const char* name;
    void (*theirs)(Job&);
    void (*mine)(Job&);
    const char* field;
};

TEST(JobStore, AChangeOverSomeoneElsesIsAConflictNamingTheJobAndTheField) {
    const std::vector<Clash> clashes{
        {"the job title", [](Job& j) { j.title = "Line 3b"; }, [](Job& j) { j.title = "Line 4"; },
         "job title"},
        {"a task's hours", [](Job& j) { j.tasks[0].hoursPerDay = 5; },
         [](Job& j) { j.tasks[0].hoursPerDay = 7; }, "hours per day of task \"Pack\""},
        {"a sub-task's intensity", [](Job& j) { j.tasks[1].subtasks[1].inputs.intensity = 0.6; },
         [](Job& j) { j.tasks[1].subtasks[1].inputs.intensity = 0.65; },
         "intensity of sub-task \"place\" of task \"Sort\""},
        {"a task removed here, changed there", [](Job& j) { j.tasks[1].name = "Sorting"; },
         [](Job& j) { j.tasks.pop_back(); }, "task \"Sort\""},
        {"a sub-task changed here, removed there", [](Job& j) { j.tasks[0].subtasks.pop_back(); },
         [](Job& j) { j.tasks[0].subtasks[2].inputs.postureDegrees = 50; },
         "sub-task \"tape\" of task \"Pack\""},
    };
    for (const Clash& clash : clashes) {
        SCOPED_TRACE(clash.name);
        StrainFile file;
        auto mine = SqliteJobStore::open(file.file());
        auto theirs = SqliteJobStore::open(file.file());
        const Job shown = mine->addJob(lineThree());
        Job other = shown;
        clash.theirs(other);
        const Job afterTheirs = theirs->saveJob(shown, other);

        Job edited = shown;
        clash.mine(edited);
        edited.analyst = "J. Garg"; // a change of its own that must not land either
        try {
            mine->saveJob(shown, edited);
            FAIL() << "saved over their change";
        } catch (const JobConflict& conflict) {
            EXPECT_EQ(conflict.jobTitle(), "Line 3");
            EXPECT_EQ(conflict.field(), clash.field);
            EXPECT_NE(std::string(conflict.what()).find("The job \"Line 3\" was changed elsewhere"),
                      std::string::npos)
                << conflict.what();
        }
        EXPECT_EQ(mine->readJob(shown.id), afterTheirs);
    }
}

TEST(JobStore, TheJobAsItWouldBeStoredMustFitInADay) {
    StrainFile file;
    auto mine = SqliteJobStore::open(file.file());
    auto theirs = SqliteJobStore::open(file.file());
    const Job shown = mine->addJob(lineThree()); // 7.5 hours
    Job other = shown;
    other.tasks.push_back({0, "Clean", 10, {subtask("wipe", 0.1, 2, 1, Posture::Extension, 0)}});
    theirs->saveJob(shown, other);
    Job edited = shown;
    edited.tasks.push_back({0, "Load", 8, {subtask("lift", 0.4, 2, 2, Posture::Extension, 0)}});
    // 25.5 hours together: neither save alone, both together.
    EXPECT_THROW(mine->saveJob(shown, edited), JobRefused);
    EXPECT_EQ(mine->readJob(shown.id)->tasks.size(), 3u);
}

TEST(JobStore, SavingAJobDeletedElsewhereSaysSo) {
    StrainFile file;
    auto mine = SqliteJobStore::open(file.file());
    const Job shown = mine->addJob(lineThree());
    SqliteJobStore::open(file.file())->deleteJob(shown);
    Job edited = shown;
    edited.title = "Line 4";
    try {
        mine->saveJob(shown, edited);
        FAIL() << "saved";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.kind(), DatabaseError::Kind::RecordDeleted);
    }
    EXPECT_FALSE(mine->readJob(shown.id));
}

TEST(JobStore, DeletingAJobTakesItsTasksAndSubtasksAndNothingElse) {
    StrainFile file(2);
    auto store = SqliteJobStore::open(file.file());
    const Job keep = store->addJob(lineThree());
    const Job gone = store->addJob(lineThree());
    Job proposal = withoutIds(gone);
    proposal.proposalOf = gone.id;
    const Job proposed = store->addJob(proposal);

    store->deleteJob(gone);
    EXPECT_FALSE(store->readJob(gone.id));
    EXPECT_EQ(store->readJob(keep.id), keep);
    EXPECT_EQ(store->readJob(proposed.id)->proposalOf, std::nullopt); // no longer linked
    RawConnection raw(file.file());
    EXPECT_EQ(*raw.scalar("SELECT count(*) FROM RevisedStrainTask"), "4");
    EXPECT_EQ(*raw.scalar("SELECT count(*) FROM RevisedStrainSubtask"), "10");
    EXPECT_EQ(raw.count(), 2);
    // Deleting what is gone already leaves nothing to do.
    EXPECT_NO_THROW(store->deleteJob(gone));
}

TEST(JobStore, DeletingAJobChangedSinceItWasShownIsAConflict) {
    StrainFile file;
    auto store = SqliteJobStore::open(file.file());
    const Job shown = store->addJob(lineThree());
    Job other = shown;
    other.tasks[1].subtasks[0].inputs.effortsPerMinute = 9;
    const Job changed = SqliteJobStore::open(file.file())->saveJob(shown, other);
    try {
        store->deleteJob(shown);
        FAIL() << "deleted";
    } catch (const JobConflict& conflict) {
        EXPECT_EQ(conflict.field(), "efforts per minute of sub-task \"pick\" of task \"Sort\"");
    }
    EXPECT_EQ(store->readJob(shown.id), changed);
}

// A failure half-way through the delete (here a trigger of another program
// refusing the last step) leaves the tasks and sub-tasks where they were.
TEST(JobStore, ADeleteIsOneTransaction) {
    StrainFile file;
    auto store = SqliteJobStore::open(file.file());
    const Job shown = store->addJob(lineThree());
    RawConnection(file.file())
        .execute("CREATE TRIGGER keep_jobs BEFORE DELETE ON RevisedStrainJob BEGIN "
                 "SELECT RAISE(ABORT, 'jobs are kept'); END");
    EXPECT_THROW(store->deleteJob(shown), DatabaseError);
    EXPECT_EQ(store->readJob(shown.id), shown);
}

} // namespace

namespace {

// The filtered pages of the list: case folded beyond ASCII, the filter's own
// wildcards taken as typed, every column searched, pages that continue
// where the last one ended.
TEST(JobStore, AFilterFindsJobsAPageAtATime) {
    StrainFile file;
    auto store = SqliteJobStore::open(file.file());
    EXPECT_TRUE(store->readJobSummaries("x", 0, 10).empty()) << "no tables yet";
    struct Entry {
        const char* department;
        const char* title;
        const char* analyst;
    };
    const Entry entries[] = {
        {"MÜLLERS Werk", "Press", "A"}, {"Welding", "Σοφία", "B"},   {"Paint", "50% line", "C"},
        {"Paint", "50x line", "D"},     {"Dispatch", "a_b", "müller"}, {"Dispatch", "axb", "E"},
    };
    std::vector<std::int64_t> ids;
    for (const Entry& e : entries) {
        Job job = lineThree();
        job.department = e.department;
        job.title = e.title;
        job.analyst = e.analyst;
        ids.push_back(store->addJob(job).id);
    }
    auto found = [&](const std::string& filter, std::int64_t after = 0, std::size_t limit = 10) {
        std::vector<std::int64_t> result;
        for (const JobSummary& s : store->readJobSummaries(filter, after, limit))
            result.push_back(s.id);
        return result;
    };
    using Ids = std::vector<std::int64_t>;
    EXPECT_EQ(found("müller"), (Ids{ids[0], ids[4]})) << "department and analyst, case folded";
    EXPECT_EQ(found("ΣΟΦΊΑ"), (Ids{ids[1]}));
    EXPECT_EQ(found("50%"), (Ids{ids[2]})) << "% is a plain character";
    EXPECT_EQ(found("a_b"), (Ids{ids[4]})) << "_ is a plain character";
    EXPECT_EQ(found("2026-03"), ids) << "the date is searched too";
    EXPECT_EQ(found("PAINT", 0, 1), (Ids{ids[2]}));
    EXPECT_EQ(found("PAINT", ids[2], 1), (Ids{ids[3]})) << "the next page";
    EXPECT_TRUE(found("PAINT", ids[3], 1).empty());
    EXPECT_EQ(found(""), ids) << "no filter: every job";
    EXPECT_TRUE(found("nowhere").empty());
}

} // namespace

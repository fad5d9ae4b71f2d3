// A database file comes from outside: the triggers it holds never run when
// Vantrel writes to it, whether an analysis is saved, added or deleted, a job
// is saved or analyses are copied into it.

#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/OpenStore.h"
#include "data/jobs/SqliteJobStore.h"

#include <gtest/gtest.h>

namespace vantrel::data {
namespace {

using testing::RawConnection;
using testing::StrainFile;

jobs::Job aJob(std::int64_t analysis) {
    jobs::Job job;
    job.department = "Assembly";
    job.title = "Line 3";
    job.date = "2026-03-02";
    job.analyst = "R. Moore";
    job.analysis = analysis;
    jobs::Task pack;
    pack.name = "Pack";
    pack.hoursPerDay = 6;
    jobs::Subtask fold;
    fold.name = "fold";
    fold.inputs = {0.5, 15, 2, model::rsi::Posture::Flexion, 30};
    pack.subtasks = {fold};
    job.tasks = {pack};
    return job;
}

struct Planted {
    const char* name;
    const char* sql; // run on the file by another program
};

void PrintTo(const Planted& planted, std::ostream* out) {
    *out << planted.name;
}

// What a received file could hold that would empty or change table Strain
// when run.
const Planted kPlanted[] = {
    {"after insert on the job table",
     "CREATE TRIGGER RevisedStrainJob_audit AFTER INSERT ON RevisedStrainJob BEGIN "
     "DELETE FROM Strain; END"},
    {"after update on the job table",
     "CREATE TRIGGER job_changed AFTER UPDATE ON RevisedStrainJob BEGIN DELETE FROM Strain; END"},
    {"after insert on the sub-task table",
     "CREATE TRIGGER subtask_added AFTER INSERT ON RevisedStrainSubtask BEGIN "
     "DELETE FROM Strain; END"},
    {"after insert on Strain", "CREATE TRIGGER strain_added AFTER INSERT ON Strain BEGIN "
                               "DELETE FROM Strain WHERE uniqueid <> NEW.uniqueid; END"},
    {"before update on Strain", "CREATE TRIGGER strain_changed BEFORE UPDATE ON Strain BEGIN "
                                "DELETE FROM Strain WHERE uniqueid <> OLD.uniqueid; END"},
    {"after delete on Strain",
     "CREATE TRIGGER strain_deleted AFTER DELETE ON Strain BEGIN DELETE FROM Strain; END"},
    {"before insert on Strain, rewriting every row",
     "CREATE TRIGGER strain_rewritten BEFORE INSERT ON Strain BEGIN "
     "UPDATE Strain SET employer = 'gone'; END"},
};

class ForeignSchema : public ::testing::TestWithParam<Planted> {
protected:
    // Three analyses and one job, as the analyst received the file.
    void SetUp() override {
        jobs::SqliteJobStore::open(file.file())->addJob(aJob(1));
        RawConnection(file.file()).execute(GetParam().sql);
    }

    std::vector<std::optional<std::string>> employers() {
        return RawConnection(file.file()).column("SELECT employer FROM Strain ORDER BY uniqueid");
    }

    StrainFile file{3};
    const std::vector<std::optional<std::string>> received{"row 1", "row 2", "row 3"};
};

TEST_P(ForeignSchema, SavingAJobLeavesStrainAsItWas) {
    const auto database = Database::open(file.file());
    // The window's own job store, over a connection of its own.
    const auto store = jobs::SqliteJobStore::open(file.file());
    const jobs::Job stored = store->addJob(aJob(2));
    jobs::Job edited = stored;
    edited.title = "Line 4";
    edited.tasks[0].subtasks.push_back(edited.tasks[0].subtasks[0]);
    edited.tasks[0].subtasks.back().id = 0;
    store->saveJob(stored, edited);
    EXPECT_EQ(store->countJobs(), 2);
    EXPECT_EQ(employers(), received);
}

TEST_P(ForeignSchema, SavingAddingAndDeletingAnalysesTouchesOnlyThem) {
    {
        const auto database = Database::open(file.file());
        Cursor cursor(*database);
        cursor.moveFirst();
        cursor.setField(model::Column::Job, "Fitter");
        cursor.saveEdits();
        cursor.addNew();
        cursor.setField(model::Column::Employer, "row 4");
        cursor.update();
        cursor.moveLast();
        cursor.deleteCurrent();
    }
    EXPECT_EQ(employers(), received);
    EXPECT_EQ(RawConnection(file.file()).scalar("SELECT job FROM Strain WHERE uniqueid = 1"),
              "Fitter");
}

TEST_P(ForeignSchema, CopyingIntoItAddsTheCopiesAndKeepsWhatWasThere) {
    StrainFile from(2);
    {
        const auto source = openStoreForReading(from.file().string());
        const auto target = openStore(file.file().string());
        EXPECT_EQ(copyAnalyses(*source, *target), 2);
    }
    auto expected = received;
    expected.insert(expected.end(), {"row 1", "row 2"});
    EXPECT_EQ(employers(), expected);
}

INSTANTIATE_TEST_SUITE_P(Triggers, ForeignSchema, ::testing::ValuesIn(kPlanted),
                         [](const auto& info) { return "planted" + std::to_string(info.index); });

// A conflict clause of the file's own (UNIQUE ... ON CONFLICT REPLACE) would
// delete the other analysis of the same job on a save: Vantrel's writes to
// Strain say how a conflict ends, so the save fails instead and both stay.
TEST(ForeignSchemaConflicts, AReplacingUniqueColumnDeletesNoOtherAnalysis) {
    StrainFile file(2);
    {
        RawConnection raw(file.file());
        const std::string table =
            *raw.scalar("SELECT replace(replace(sql, 'CREATE TABLE Strain', 'CREATE TABLE "
                        "Replacing'), 'job TEXT,', 'job TEXT UNIQUE ON CONFLICT REPLACE,') FROM "
                        "sqlite_schema WHERE name = 'Strain'");
        ASSERT_NE(table.find("ON CONFLICT REPLACE"), std::string::npos) << table;
        raw.execute("UPDATE Strain SET job = 'Fitter' WHERE uniqueid = 1");
        raw.execute(table);
        raw.execute("INSERT INTO Replacing SELECT * FROM Strain; DROP TABLE Strain; "
                    "ALTER TABLE Replacing RENAME TO Strain");
    }
    const auto before = RawConnection(file.file()).count();
    ASSERT_EQ(before, 2);
    {
        const auto database = Database::open(file.file());
        Cursor cursor(*database);
        cursor.moveLast();
        cursor.setField(model::Column::Job, "Fitter");
        EXPECT_THROW(cursor.saveEdits(), DatabaseError);
    }
    EXPECT_EQ(RawConnection(file.file()).count(), 2);
}

} // namespace
} // namespace vantrel::data

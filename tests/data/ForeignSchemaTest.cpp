// A database file comes from outside: the triggers it holds never run when
// Vantrel writes to it, whether an analysis is saved, added or deleted, a job
// is saved or analyses are copied into it.

#include "StrainFixture.h"
#include "data/Cursor.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/OpenStore.h"
#include "data/jobs/SqliteJobStore.h"
#include "data/timing/TimingBackends.h"
#include "data/timing/TimingStore.h"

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
    // 15 efforts of 2 seconds make 30 seconds of exertion a minute, within the 60 there are, so
    // the job is not refused for a reason of its own.
    fold.inputs = {0.5, 15, 2, model::rsi::Posture::Flexion, 30};
    pack.subtasks = {fold};
    job.tasks = {pack};
    return job;
}

struct Planted {
    const char* name;
    const char* sql; // run on the file by another program
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Planted. Without it a failing case would be printed as the raw bytes of two pointers.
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
        // The first saved job makes the job tables, so it has to come before the planted SQL:
        // SQLite refuses a trigger on a table that does not exist.
        jobs::SqliteJobStore::open(file.file())->addJob(aJob(1));
        RawConnection(file.file()).execute(GetParam().sql);
    }

    // Reads through a new connection each time, so it sees what is committed in the file and not
    // what a store or cursor believes. The order by key lets the result be compared with
    // `received` place by place.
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
    // The new title makes the save update the job's row and the extra sub-task makes it insert
    // one, so that the triggers on both tables get their chance to run.
    edited.title = "Line 4";
    edited.tasks[0].subtasks.push_back(edited.tasks[0].subtasks[0]);
    // The copy still carries the id of the sub-task it was made from. Zero marks it as new; with
    // the old id the job would hold the same sub-task twice.
    edited.tasks[0].subtasks.back().id = 0;
    store->saveJob(stored, edited);
    // One job from SetUp and one added here: the edit changed a job and made none.
    EXPECT_EQ(store->countJobs(), 2);
    EXPECT_EQ(employers(), received);
}

// One pass updates, inserts and deletes in Strain, which covers the planted triggers on that
// table. The added row is deleted again, so the employers must end as the three received.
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
        // The added row has the largest key and so is last. Going there explicitly makes the
        // delete hit "row 4" and not a received analysis.
        cursor.moveLast();
        cursor.deleteCurrent();
    }
    EXPECT_EQ(employers(), received);
    // The employers would also agree if nothing had been written at all; the job of row 1 shows
    // that the update did land.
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
    // Copies go behind the rows already there, in the order of their source, so five employers are
    // expected: the three received and then the two copied.
    expected.insert(expected.end(), {"row 1", "row 2"});
    EXPECT_EQ(employers(), expected);
}

// GoogleTest allows only letters, digits and underscores in these names, and those in the table
// have spaces and commas. The index gives "planted0" to "planted6"; PrintTo shows the readable one
// on a failure.
INSTANTIATE_TEST_SUITE_P(Triggers, ForeignSchema, ::testing::ValuesIn(kPlanted),
                         [](const auto& info) { return "planted" + std::to_string(info.index); });

// A conflict clause of the file's own (UNIQUE ... ON CONFLICT REPLACE) would
// delete the other analysis of the same job on a save: Vantrel's writes to
// Strain say how a conflict ends, so the save fails instead and both stay.
TEST(ForeignSchemaConflicts, AReplacingUniqueColumnDeletesNoOtherAnalysis) {
    StrainFile file(2);
    {
        RawConnection raw(file.file());
        // SQLite cannot add a UNIQUE clause to an existing column, so the table is rebuilt from
        // its own stored declaration with two pieces of text replaced. replace() returns its input
        // unchanged when it finds nothing, hence the check that the clause is really in the
        // result.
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
    // Counted after the rebuild, because the new clause already applies while the rows are copied
    // over and could have dropped one there.
    const auto before = RawConnection(file.file()).count();
    ASSERT_EQ(before, 2);
    {
        const auto database = Database::open(file.file());
        Cursor cursor(*database);
        cursor.moveLast();
        // Row 1 holds "Fitter" since the rebuild, so giving row 2 the same job breaks the unique
        // column. Had the file's clause decided, row 1 would be deleted and the count below would
        // be 1.
        cursor.setField(model::Column::Job, "Fitter");
        EXPECT_THROW(cursor.saveEdits(), DatabaseError);
    }
    EXPECT_EQ(RawConnection(file.file()).count(), 2);
}

// Rebuilds `table` as another program may have declared it: `column` unique,
// a conflict settled by deleting the row that was there.
void declareReplacing(const std::filesystem::path& file, const std::string& table,
                      const std::string& column) {
    // Works on the text of the stored declaration, so it needs the column on a line of its own,
    // indented by four spaces, with a space after its type. The ASSERT macros end this function
    // alone, which is why it returns void.
    RawConnection raw(file);
    std::string sql = *raw.scalar(
        "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = '" + table + "'");
    const std::size_t name = sql.find(table);
    const std::size_t declared = sql.find("\n    " + column + " ");
    ASSERT_NE(declared, std::string::npos) << sql;
    // The newline, four spaces and the space after the name make 6. With the column "analyst"
    // found at 100, the type starts at 100 + 7 + 6 = 113, and the clause goes in at the first
    // space behind it.
    const std::size_t type = sql.find(' ', declared + column.size() + 6);
    sql.insert(type, " UNIQUE ON CONFLICT REPLACE");
    // The table's name stands before the column, so `name` still holds after the insertion. The
    // other way round, the longer or shorter new name would have shifted `type`.
    sql.replace(name, table.size(), "Replacing");
    raw.execute(sql);
    raw.execute("INSERT INTO Replacing SELECT * FROM " + table + "; DROP TABLE " + table +
                "; ALTER TABLE Replacing RENAME TO " + table);
    ASSERT_NE(raw.scalar("SELECT sql FROM sqlite_schema WHERE name = '" + table + "'")
                  ->find("ON CONFLICT REPLACE"),
              std::string::npos);
}

// The same conflict clause on a job table: a save that would take another
// job's title, task name or sub-task name fails and deletes none of its rows.
TEST(ForeignSchemaConflicts, AReplacingUniqueColumnDeletesNoOtherJobsRows) {
    struct Case {
        const char* what;
        const char* table;
        const char* column;
        std::function<void(jobs::JobStore&, const jobs::Job&)> save;
    };
    const Case cases[] = {
        {"a new job of the same title", "RevisedStrainJob", "job_title",
         [](jobs::JobStore& store, const jobs::Job&) { store.addJob(aJob(3)); }},
        {"a job given the other's title", "RevisedStrainJob", "job_title",
         [](jobs::JobStore& store, const jobs::Job& other) {
             jobs::Job edited = other;
             edited.title = "Line 3";
             store.saveJob(other, edited);
         }},
        {"a task of the same name added", "RevisedStrainTask", "task_name",
         [](jobs::JobStore& store, const jobs::Job& other) {
             jobs::Job edited = other;
             // aJob(0) serves as a source of parts here: its task has no id yet and is called
             // "Pack", as the first job's is.
             edited.tasks.push_back(aJob(0).tasks[0]);
             store.saveJob(other, edited);
         }},
        {"a task renamed as the other's", "RevisedStrainTask", "task_name",
         [](jobs::JobStore& store, const jobs::Job& other) {
             jobs::Job edited = other;
             edited.tasks[0].name = "Pack";
             store.saveJob(other, edited);
         }},
        {"a sub-task of the same name added", "RevisedStrainSubtask", "subtask_name",
         [](jobs::JobStore& store, const jobs::Job& other) {
             jobs::Job edited = other;
             edited.tasks[0].subtasks.push_back(aJob(0).tasks[0].subtasks[0]);
             store.saveJob(other, edited);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StrainFile file(1);
        const auto store = jobs::SqliteJobStore::open(file.file());
        const jobs::Job first = store->addJob(aJob(1));
        // The second job differs in title, task name and sub-task name. If one of them were equal,
        // declareReplacing would lose a row while copying, before the save under test began.
        jobs::Job other = aJob(1);
        other.title = "Line 4";
        other.tasks[0].name = "Label";
        other.tasks[0].subtasks[0].name = "stick";
        other = store->addJob(other);
        declareReplacing(file.file(), c.table, c.column);

        EXPECT_THROW(c.save(*store, other), DatabaseError);
        EXPECT_EQ(store->countJobs(), 2);
        // Whole jobs are compared, ids included, so a task or sub-task deleted and written anew
        // would show as well as one that is missing.
        EXPECT_EQ(store->readJob(first.id), first);
        EXPECT_EQ(store->readJob(other.id), other);
    }
}

// And on the timing tables: a study, its marks or a still that would clash
// with another's is refused, the other kept whole.
TEST(ForeignSchemaConflicts, AReplacingUniqueColumnDeletesNoOtherTimingRows) {
    // Studies from here differ in their analysis alone. Two of them share the analyst and the
    // place of their mark, which are the values the cases below declare unique.
    const auto study = [](std::int64_t analysis) {
        timing::TimingStudy made;
        made.analysis = analysis;
        made.observedFrom = {0, 0};
        made.observedTo = {300, 10'000};
        made.left = {{{30, 1000}, {45, 1500}}};
        made.analyst = "R. Moore";
        return made;
    };
    const auto still = [](std::int64_t analysis) {
        timing::Still made;
        made.info.analysis = analysis;
        made.info.at = {12, 400};
        made.info.videoName = "pack.mp4";
        made.info.format = timing::ImageFormat::Png;
        made.info.width = 4;
        made.info.height = 3;
        made.info.analyst = "R. Moore";
        made.bytes = "\x89PNG";
        return made;
    };
    struct Case {
        const char* what;
        const char* table;
        const char* column;
        std::function<void(timing::TimingStore&, const timing::TimingStudy&)> save;
    };
    const Case cases[] = {
        {"a new study by the same analyst", "TimingStudy", "analyst",
         [&](timing::TimingStore& store, const timing::TimingStudy&) {
             store.saveStudy(nullptr, study(2));
         }},
        {"a study given the other's analyst", "TimingStudy", "analyst",
         [&](timing::TimingStore& store, const timing::TimingStudy&) {
             // Stored first under another analyst, so that the clash comes from the second save,
             // which changes a study that exists, and not from adding one.
             timing::TimingStudy mine = study(2);
             mine.analyst = "A. Lee";
             mine = store.saveStudy(nullptr, mine).study;
             timing::TimingStudy edited = mine;
             edited.analyst = "R. Moore";
             store.saveStudy(&mine, edited);
         }},
        {"marks at the same place", "TimingMark", "position",
         [&](timing::TimingStore& store, const timing::TimingStudy&) {
             timing::TimingStudy mine = study(2);
             // The analyst is made different so that the marks are all that clashes.
             mine.analyst = "A. Lee";
             store.saveStudy(nullptr, mine);
         }},
        {"a still by the same analyst", "TimingStill", "analyst",
         [&](timing::TimingStore& store, const timing::TimingStudy&) { store.addStill(still(2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StrainFile file(2);
        const auto store = timing::openTimingStore(file.file().string(), false);
        const timing::TimingStudy first = store->saveStudy(nullptr, study(1)).study;
        const timing::StillInfo kept = store->addStill(still(1));
        // Both rows must be stored before the clause is declared, since they are what a replacing
        // save would delete.
        declareReplacing(file.file(), c.table, c.column);

        EXPECT_THROW(c.save(*store, first), DatabaseError);
        EXPECT_EQ(store->loadStudy(first.id), first);
        const std::optional<timing::Still> stillNow = store->loadStill(kept.id);
        ASSERT_TRUE(stillNow.has_value());
        // The still is checked in each case, also when a study was saved, so damage to a table the
        // case did not aim at is noticed too.
        EXPECT_EQ(stillNow->info, kept);
    }
}

} // namespace
} // namespace vantrel::data

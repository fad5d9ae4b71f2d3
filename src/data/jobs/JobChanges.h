#pragma once

#include "data/StoredValue.h"
#include "data/Text.h"
#include "data/jobs/Job.h"
#include "data/jobs/JobStore.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a save must write, worked out apart from any database: the fields the
// analyst changed between the job as shown and as edited, each checked
// against the job as it is stored now. Shared by the stores so that they
// decide conflicts alike.
namespace vantrel::data::jobs {

struct ColumnValue {
    const char* column; // in the job tables
    StoredValue value;
};

struct RowUpdate {
    std::int64_t id;
    std::vector<ColumnValue> columns;
};

struct NewSubtask {
    std::int64_t taskId; // 0: the task is new too, see NewTask
    std::int64_t position;
    const Subtask* subtask;
};

struct NewTask {
    std::int64_t position;
    const Task* task; // with every sub-task it has
};

struct JobChanges {
    std::vector<ColumnValue> job;
    std::vector<RowUpdate> tasks;
    std::vector<RowUpdate> subtasks;
    std::vector<std::int64_t> deletedTasks; // their sub-tasks go with them
    std::vector<std::int64_t> deletedSubtasks;
    std::vector<NewTask> newTasks;
    std::vector<NewSubtask> newSubtasks;
    // The job as it will be stored, for checking it before anything is written.
    Job result;

    bool empty() const {
        return job.empty() && tasks.empty() && subtasks.empty() && deletedTasks.empty() &&
               deletedSubtasks.empty() && newTasks.empty() && newSubtasks.empty();
    }
};

// Throws JobConflict when a field changed since it was shown holds something
// else now, or a task or sub-task changed or removed here was changed or
// removed elsewhere; then JobChangedElsewhere when the stored job differs
// from the one shown otherwise, unless it is `seen` (the job the analyst was
// told of). `edited` must outlive the result.
JobChanges changesBetween(const Job& shown, const Job& edited, const Job& current,
                          const Job* seen = nullptr);

// Every way in which the stored job differs from the one shown: fields in
// the order of the tables, tasks and sub-tasks added, removed or reordered.
std::vector<JobDifference> differencesBetween(const Job& shown, const Job& current);

// The first field in which the stored job differs from the one shown, as
// the analyst knows it ("hours per day of task "Pack""); nothing when none.
std::optional<Text> firstDifference(const Job& shown, const Job& current);

// `edited` with the ids that a write of `sent` gave the tasks and sub-tasks
// it added (`stored` is what it stored): the first task added in edited is
// the first one added in sent, and so on, and likewise for sub-tasks, so
// that a write that goes on from an earlier one adds nothing twice.
Job continuedFrom(Job edited, const Job& sent, const Job& stored);

// A posture or intensity scale as stored, letter case and blanks aside;
// nothing for any other word.
std::optional<model::rsi::Posture> storedPosture(std::string_view text);
std::optional<IntensityScale> storedScale(std::string_view text);
// The problem the stores tell of a sub-task that holds neither (a posture,
// or else an intensity scale).
Text unknownWordText(const std::string& jobTitle, const std::string& subtask, bool posture,
                     std::string_view word);

// The columns of a job, task and sub-task as stored, in the order the
// tables list them (ids, links and positions apart).
// What both stores throw: JobRefused when the job as it would be stored is
// one no person can do, and the error of a job deleted since it was shown.
void refuseImpossible(const Job& job);
[[noreturn]] void throwJobDeleted(const Job& shown);

std::vector<ColumnValue> jobColumns(const Job& job);
std::vector<ColumnValue> taskColumns(const Task& task);
std::vector<ColumnValue> subtaskColumns(const Subtask& subtask);

} // namespace vantrel::data::jobs

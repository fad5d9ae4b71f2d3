#pragma once

#include "Multipliers.h"

#include <cstddef>
#include <vector>

// The Revised Strain Index of a sub-task, the Composite Strain Index (COSI)
// of a task made of sub-tasks, and the Cumulative Strain Index (CUSI) of a
// job whose tasks are rotated through a day. Pure arithmetic: the inputs are
// taken as they are, so check them first (Inputs.h).
namespace vantrel::model::rsi {

struct Subtask {
    double intensity = 0;          // fraction of maximum strength, 0 to 1
    double effortsPerMinute = 0;   // above 0
    double secondsPerExertion = 0; // above 0
    Posture posture = Posture::Extension;
    double postureDegrees = 0; // 0 to 90
    friend bool operator==(const Subtask&, const Subtask&) = default;
};

// Sub-tasks share their task's hours per day.
struct Task {
    std::vector<Subtask> subtasks;
    double hoursPerDay = 0;
};

struct SubtaskScore {
    double im = 0;
    double em = 0;
    double dm = 0;
    double pm = 0;
    double hm = 0;
    double rsi = 0;
};

struct TaskScore {
    std::vector<SubtaskScore> subtasks; // in the order entered
    // Indexes into subtasks, highest RSI first; equal ones in the order entered.
    std::vector<std::size_t> ranking;
    double cosi = 0; // 0 for a task without sub-tasks
};

struct JobScore {
    std::vector<TaskScore> tasks; // in the order entered
    // Indexes into tasks, highest COSI first; equal ones in the order entered.
    std::vector<std::size_t> ranking;
    double cusi = 0; // 0 for a job without tasks
};

SubtaskScore scoreSubtask(const Subtask& subtask, double hoursPerDay);
TaskScore scoreTask(const Task& task);
JobScore scoreJob(const std::vector<Task>& tasks);

} // namespace vantrel::model::rsi

#pragma once

#include "JobDraft.h"

#include <QString>

#include <vector>

namespace vantrel::forms::jobs {

// One thing that keeps the job from being saved, and the cell it is in.
struct JobProblem {
    int task = -1;    // -1: the job as a whole
    int subtask = -1; // -1: the task's own row
    int column = -1;  // a JobColumns column of the table concerned, -1 for the row
    QString text;     // with its place: "Task 1 "Pack", sub-task 2 "lift": ..."
    // The intensity is out of its scale's range but reads on the other one.
    bool otherScale = false;
};

// Every problem of the draft at once, task by task, in the order of its
// cells. An empty input counts only `withEmpty` (once a save was tried):
// what is not typed yet is not a mistake.
std::vector<JobProblem> jobProblems(const JobDraft& draft, bool withEmpty);

} // namespace vantrel::forms::jobs

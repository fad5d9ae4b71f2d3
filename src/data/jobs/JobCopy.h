#pragma once

#include "data/jobs/JobStore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace vantrel::data::jobs {

// A store's side of a copy of jobs into it, inside a write transaction the
// caller holds (the one that copies the analyses), so that the analyses and
// the jobs are copied together or not at all.
class JobCopyTarget {
public:
    virtual ~JobCopyTarget() = default;
    // Stores the job (made without its proposal link, which linkProposal
    // sets once the job it points at is there), making the tables first
    // where they are missing. With keepIds the job, its tasks and sub-tasks
    // keep their ids. Returns the job's id here.
    virtual std::int64_t insertCopy(const Job& job, bool keepIds) = 0;
    virtual void linkProposal(std::int64_t job, std::int64_t proposalOf) = 0;
    // After copies that kept their ids: ids given later come after them.
    virtual void afterCopiesWithIds() {}
};

// The key a copied analysis has in the target, by its key in the source;
// nothing when that analysis was not copied.
using AnalysisKeys = std::function<std::optional<std::int64_t>(std::int64_t)>;

// Copies every job of from (read inside the snapshot the caller holds) into
// target, in id order. The ids stay when the target holds no job yet;
// otherwise the copies get new ones, and a proposal's link follows its job.
// The link to the 1995 analysis goes through analysisKey; one to an analysis
// that was not copied is dropped. A source without the tables copies nothing
// and makes none. Returns how many jobs were copied. subtaskIds, when
// given, gets each copied sub-task's id in to by its id in from.
std::int64_t copyJobs(JobStore& from, JobStore& to, JobCopyTarget& target,
                      const AnalysisKeys& analysisKey,
                      std::map<std::int64_t, std::int64_t>* subtaskIds = nullptr);

} // namespace vantrel::data::jobs

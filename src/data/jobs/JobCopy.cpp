#include "data/jobs/JobCopy.h"

#include <map>
#include <utility>
#include <vector>

namespace vantrel::data::jobs {

namespace {

constexpr std::size_t kBatch = 500;

// A copy keeps the order of its tasks and sub-tasks: the n-th of the copy is
// the copy of the n-th of the original.
void mapSubtasks(const Job& original, const Job& copy, std::map<std::int64_t, std::int64_t>& ids) {
    for (std::size_t t = 0; t < original.tasks.size() && t < copy.tasks.size(); ++t) {
        const auto& from = original.tasks[t].subtasks;
        const auto& to = copy.tasks[t].subtasks;
        for (std::size_t s = 0; s < from.size() && s < to.size(); ++s)
            ids[from[s].id] = to[s].id;
    }
}

} // namespace

std::int64_t copyJobs(JobStore& from, JobStore& to, JobCopyTarget& target,
                      const AnalysisKeys& analysisKey,
                      std::map<std::int64_t, std::int64_t>* subtaskIds) {
    if (!from.hasJobTables())
        return 0;
    const bool keepIds = !to.hasJobTables() || to.countJobs() == 0;
    std::map<std::int64_t, std::int64_t> newIds;
    // Proposals are linked once every job is there: one may point at a job
    // with a larger id, and a link must point at a job that exists.
    std::vector<std::pair<std::int64_t, std::int64_t>> proposals;
    std::int64_t after = 0;
    for (;;) {
        const std::vector<JobSummary> page = from.readJobSummaries(after, kBatch);
        for (const JobSummary& summary : page) {
            std::optional<Job> job = from.readJob(summary.id);
            if (!job)
                continue;
            if (job->proposalOf)
                proposals.emplace_back(job->id, *job->proposalOf);
            job->proposalOf.reset();
            if (job->analysis)
                job->analysis = analysisKey(*job->analysis);
            const std::int64_t id = target.insertCopy(*job, keepIds);
            newIds[job->id] = id;
            if (subtaskIds)
                mapSubtasks(*job, keepIds ? *job : to.readJob(id).value_or(Job{}), *subtaskIds);
        }
        if (page.size() < kBatch)
            break;
        after = page.back().id;
    }
    for (const auto& [job, of] : proposals) {
        const auto original = newIds.find(of);
        if (original != newIds.end())
            target.linkProposal(newIds.at(job), original->second);
    }
    if (keepIds && !newIds.empty())
        target.afterCopiesWithIds();
    return static_cast<std::int64_t>(newIds.size());
}

} // namespace vantrel::data::jobs

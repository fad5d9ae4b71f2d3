#pragma once

#include "data/DatabaseError.h"
#include "data/jobs/Job.h"
#include "model/rsi/Inputs.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::data::jobs {

// Jobs beside table Strain, in tables of their own that the first saved job
// creates; Strain is never touched. Reading never writes (a database without
// the tables simply has no jobs), and a file opened for reading gets no
// tables. Every write is one transaction, checked against the job as it was
// shown: a field changed here is written only if it still holds what was
// shown, else JobConflict names the job and the field and nothing is written;
// a job changed elsewhere in other fields is written only once the analyst
// has seen how (JobChangedElsewhere). A job whose posture or intensity scale
// is neither of the known words (any case) is refused when read (Storage).
class JobStore {
public:
    virtual ~JobStore() = default;

    // True once the tables are there.
    virtual bool hasJobTables() = 0;

    // Up to `limit` jobs with ids above `afterId`, in id order, for a list
    // that reads only what it shows.
    virtual std::vector<JobSummary> readJobSummaries(std::int64_t afterId, std::size_t limit) = 0;
    // The same, only the jobs whose department, job, date or analyst holds
    // `filter` (UTF-8) as typed, letter case aside as Find folds it
    // (CaseFold: "müller" finds "MÜLLER"); '%', '_' and '\' in it are
    // plain characters. An empty filter holds every job.
    virtual std::vector<JobSummary> readJobSummaries(const std::string& filter,
                                                     std::int64_t afterId, std::size_t limit) = 0;
    virtual std::int64_t countJobs() = 0;

    // The job with its tasks and sub-tasks, or nothing when there is none.
    virtual std::optional<Job> readJob(std::int64_t id) = 0;

    // The proposals made from the job (those linked to it), oldest first.
    virtual std::vector<JobSummary> readProposalsOf(std::int64_t jobId) = 0;

    // Stores a new job (its ids and those of its tasks and sub-tasks are
    // ignored) and returns it as stored, with its ids.
    virtual Job addJob(const Job& job) = 0;

    // Writes the changes from `shown` (the job as read) to `edited`: fields
    // changed, tasks and sub-tasks added (id 0), removed or reordered.
    // Returns the job as stored afterwards. When the stored job differs from
    // `shown` elsewhere than in what this save changes, nothing is written and
    // JobChangedElsewhere lists how; given that stored job as `seen`, the save
    // writes its changes into it, as long as it is still stored so.
    virtual Job saveJob(const Job& shown, const Job& edited, const Job* seen) = 0;
    Job saveJob(const Job& shown, const Job& edited) { return saveJob(shown, edited, nullptr); }

    // Deletes the job with its tasks and sub-tasks, if it is still as shown.
    // Proposals made from it stay, no longer linked to it.
    virtual void deleteJob(const Job& shown) = 0;
};

// Someone else changed what this write would change, since it was shown.
class JobConflict : public DatabaseError {
public:
    JobConflict(const std::string& jobTitle, const Text& field, Text message)
        : DatabaseError(Kind::Conflict, 0, std::move(message)), m_jobTitle(jobTitle),
          m_field(field.english()), m_fieldText(field) {}
    const std::string& jobTitle() const noexcept { return m_jobTitle; }
    // The field as the analyst knows it, with the task or sub-task it belongs to.
    const std::string& field() const noexcept { return m_field; }
    const Text& fieldText() const noexcept { return m_fieldText; }

private:
    std::string m_jobTitle;
    std::string m_field;
    Text m_fieldText;
};

// One way in which the stored job is not what was shown.
struct JobDifference {
    // As the analyst knows it: "hours per day of task "Pack"", or "task "Clean"".
    Text field;
    // The value as shown and as stored now; nothing for a task or sub-task
    // that was not shown (added elsewhere) or is no longer stored.
    std::optional<Text> shown;
    std::optional<Text> stored;
    // "hours per day of task "Pack": shown "6", stored now "6.5"".
    Text line() const;
};

// The job was changed elsewhere since it was shown, in what this save leaves
// as it is; nothing was written. what() names the first difference.
class JobChangedElsewhere : public DatabaseError {
public:
    JobChangedElsewhere(const std::string& jobTitle, std::vector<JobDifference> differences,
                        Job stored);
    const std::string& jobTitle() const noexcept { return m_jobTitle; }
    const std::vector<JobDifference>& differences() const noexcept { return m_differences; }
    // The job as stored now: saveJob's `seen` for saving into it.
    const Job& stored() const noexcept { return m_stored; }

private:
    std::string m_jobTitle;
    std::vector<JobDifference> m_differences;
    Job m_stored;
};

// A job no person can do (model::rsi::checkJob): nothing is stored.
class JobRefused : public DatabaseError {
public:
    explicit JobRefused(const model::rsi::Refusal& refusal)
        : DatabaseError(Kind::InvalidOperation, 0, model::rsi::describe(refusal)),
          m_refusal(refusal) {}
    const model::rsi::Refusal& refusal() const noexcept { return m_refusal; }

private:
    model::rsi::Refusal m_refusal;
};

} // namespace vantrel::data::jobs

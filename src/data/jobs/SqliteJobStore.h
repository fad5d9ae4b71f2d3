#pragma once

#include "data/jobs/JobCopy.h"
#include "data/jobs/JobStore.h"

#include <chrono>
#include <filesystem>
#include <memory>

namespace vantrel::data::sqlite {
class Connection;
}

namespace vantrel::data::jobs {

// The jobs in a Strain.mdb file, in tables RevisedStrainJob,
// RevisedStrainTask and RevisedStrainSubtask beside Strain.
class SqliteJobStore : public JobStore, public JobCopyTarget {
public:
    // Over a connection someone else keeps open for as long as this store.
    explicit SqliteJobStore(const sqlite::Connection& connection);
    // Over a connection of its own to an existing file (never created).
    static std::unique_ptr<SqliteJobStore> open(const std::filesystem::path& file,
                                                bool readOnly = false);
    ~SqliteJobStore() override;

    bool hasJobTables() override;
    std::vector<JobSummary> readJobSummaries(std::int64_t afterId, std::size_t limit) override;
    std::vector<JobSummary> readJobSummaries(const std::string& filter, std::int64_t afterId,
                                             std::size_t limit) override;
    std::int64_t countJobs() override;
    std::optional<Job> readJob(std::int64_t id) override;
    std::vector<JobSummary> readProposalsOf(std::int64_t jobId) override;
    Job addJob(const Job& job) override;
    using JobStore::saveJob;
    Job saveJob(const Job& shown, const Job& edited, const Job* seen) override;
    void deleteJob(const Job& shown) override;

    std::int64_t insertCopy(const Job& job, bool keepIds) override;
    void linkProposal(std::int64_t job, std::int64_t proposalOf) override;

    // For what is kept beside the jobs in the same file.
    const sqlite::Connection& connection() const noexcept { return m_connection; }

private:
    SqliteJobStore(std::unique_ptr<sqlite::Connection> owned);
    void createTables();
    std::optional<Job> read(std::int64_t id);
    // With keepId the row keeps the id the task or sub-task has.
    void insertTask(std::int64_t jobId, std::int64_t position, const Task& task,
                    bool keepId = false);
    void insertSubtask(std::int64_t taskId, std::int64_t position, const Subtask& subtask,
                       bool keepId = false);

    std::unique_ptr<sqlite::Connection> m_owned;
    const sqlite::Connection& m_connection;
};

} // namespace vantrel::data::jobs

#pragma once

#include "data/PasswordPrompt.h"
#include "data/ServerWait.h"
#include "data/jobs/JobCopy.h"
#include "data/jobs/JobStore.h"

#include "data/postgres/ServerFold.h"

#include <memory>
#include <optional>
#include <string_view>

namespace vantrel::data::postgres {
class Connection;
class Result;
} // namespace vantrel::data::postgres

namespace vantrel::data::jobs {

// The jobs in a team database on a PostgreSQL server, in tables
// "RevisedStrainJob", "RevisedStrainTask" and "RevisedStrainSubtask" beside
// "Strain" (found on the connection's search path, as "Strain" is).
//
// A write locks the job's row (FOR UPDATE) before it reads what it checks,
// so that two analysts saving one job take turns and the second sees the
// first's changes; waits are bounded by the connection's lock and statement
// timeouts. The first saved job makes the tables when the login may create
// tables there; otherwise --create-team-database makes them.
//
// A write whose COMMIT a lost link cut off is settled by asking the server
// (postgres::Connection::commit); while the server cannot tell, the write
// throws OutcomeUnknown and the next one asks first. When it was stored, the
// next write of the same job (the same shown job, or again a new one) goes
// on from what it stored instead of storing it twice.
class PostgresJobStore : public JobStore, public JobCopyTarget {
public:
    // Over a connection someone else keeps open for as long as this store.
    PostgresJobStore(postgres::Connection& connection, bool readOnly);
    static std::unique_ptr<PostgresJobStore> open(std::string_view uri, bool readOnly,
                                                  const PasswordPrompt& prompt = {},
                                                  WaitHook waiting = {});
    ~PostgresJobStore() override;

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
    void afterCopiesWithIds() override;

    postgres::Connection& connection() noexcept { return m_connection; }
    bool readOnly() const noexcept { return m_readOnly; }

private:
    // What the caller's next write of a job goes on from, once an earlier
    // write of it was stored without the caller knowing (its COMMIT was cut
    // off): the job as the caller showed it (nothing for a new one), what it
    // sent then, and what that stored.
    struct Continuation {
        std::optional<Job> shown;
        Job sent;
        Job stored;
    };
    // A write whose COMMIT was cut off, until the server can tell whether it
    // was stored; every write asks first.
    struct Unsettled {
        Continuation after;
        bool deletes = false;
    };

    PostgresJobStore(std::unique_ptr<postgres::Connection> owned, bool readOnly);
    // Settles an unsettled write (OutcomeUnknown while the server cannot tell),
    // then what a write of `shown` goes on from, if anything.
    const Continuation* continuation(const std::optional<Job>& shown);
    // Commits; a COMMIT whose outcome is unknown leaves `pending` to settle.
    void commit(std::int64_t txid, Unsettled pending);
    Job save(const Job& shown, const Job& edited, const Job* seen, Unsettled pending);
    std::optional<Continuation> m_continuation;
    std::optional<Unsettled> m_unsettled;
    std::optional<postgres::ServerFold> m_fold; // learnt at the first filtered read
    void requireWritable() const;
    std::int64_t beginWrite();
    std::vector<JobSummary> summariesOf(const postgres::Result& rows);
    // The job as stored; inside a write with its row locked.
    std::optional<Job> read(std::int64_t id, bool lock);
    // Inside the write: the tables, made where the login may make them.
    void requireTables(std::string_view outcome);
    // With keepId the row keeps the id the task or sub-task has.
    void insertTask(std::int64_t jobId, std::int64_t position, const Task& task,
                    bool keepId = false);
    void insertSubtask(std::int64_t taskId, std::int64_t position, const Subtask& subtask,
                       bool keepId = false);

    std::unique_ptr<postgres::Connection> m_owned;
    postgres::Connection& m_connection;
    bool m_readOnly;
};

// "t" when the job tables are all there.
inline constexpr char kServerJobTablesExist[] =
    "SELECT to_regclass('\"RevisedStrainJob\"') IS NOT NULL AND "
    "to_regclass('\"RevisedStrainTask\"') IS NOT NULL AND "
    "to_regclass('\"RevisedStrainSubtask\"') IS NOT NULL";

// Makes the job tables where they are not there yet, in a transaction the
// caller holds; tables already there are left as they are, but for the
// column of a job's notes, which tables made before it get.
void createServerJobTables(postgres::Connection& connection);

} // namespace vantrel::data::jobs

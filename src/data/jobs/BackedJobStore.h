#pragma once

#include "data/DatabaseError.h"
#include "data/jobs/JobChanges.h"
#include "data/jobs/JobCopy.h"
#include "data/jobs/JobStore.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The rules of the job tables are written once, in BackedJobStore, over a
// JobBackend that each kind of database implements with its own SQL.
namespace vantrel::data::jobs {

enum class JobTable { Job, Task, Subtask };

// The table's name, spelt alike in both kinds of database, and its key.
const char* jobTableName(JobTable table) noexcept;
const char* jobTableKey(JobTable table) noexcept;

// A sub-task as its row holds it: the words of its intensity scale and
// posture as stored, for the store to read or refuse.
struct SubtaskRow {
    std::int64_t taskId = 0;
    Subtask subtask; // its scale and posture apart
    std::string scale;
    std::string posture;
};

// The SQL of one kind of database. Every statement but those inside a write
// runs on its own; writes run between beginWrite() and commit(). Every
// failure is a DatabaseError. Nothing here decides what may be written, nor
// which rows a write touches.
class JobBackend {
public:
    virtual ~JobBackend() = default;

    // ReadOnly, saying why, when nothing can be written.
    virtual void requireWritable() const = 0;
    // "The database file "<file>" <problem>" or "The team database ...".
    [[noreturn]] virtual void fail(DatabaseError::Kind kind, Text problem) const = 0;

    // True once the three tables are there.
    virtual bool hasTables() = 0;
    // Whether the login may make the tables where they are missing.
    virtual bool mayCreateTables() = 0;
    // Inside a write: the tables, where hasTables() was false.
    virtual void createTables() = 0;
    // Inside a write, with the tables there: what an older version did not
    // make beside them (an index).
    virtual void completeTables() {}
    virtual bool hasNotesColumn() = 0;
    // Inside a write: adds the column of a job's notes to tables made before
    // it; false, adding nothing, when the login may not.
    virtual bool addNotesColumn() = 0;

    // Reads that see one moment of the database; false (and nothing to end)
    // when a transaction is open already.
    virtual bool beginRead() = 0;
    virtual void endRead() noexcept = 0;
    // One write, all or nothing; returns what commit() needs to settle a
    // COMMIT a lost link cut off.
    virtual std::int64_t beginWrite() = 0;
    // OutcomeUnknown when the link broke while the server stored it.
    virtual void commit(std::int64_t txid) = 0;
    virtual void rollback() noexcept = 0;
    // After OutcomeUnknown: whether that write was stored; OutcomeUnknown
    // while the server still cannot tell.
    virtual bool settleCommit() { return false; }

    // Summaries in id order: up to limit above afterId, those of them whose
    // department, job, date or analyst holds filter as Find folds it (its
    // wildcards plain characters), and the proposals of a job.
    virtual std::vector<JobSummary> summaries(std::int64_t afterId, std::size_t limit) = 0;
    virtual std::vector<JobSummary> summaries(const std::string& filter, std::int64_t afterId,
                                              std::size_t limit) = 0;
    virtual std::vector<JobSummary> proposalsOf(std::int64_t jobId) = 0;
    virtual std::int64_t countJobs() = 0;

    // The job's own row, without tasks (notes empty where there is no such
    // column); with lock, inside a write, kept from other writers until the
    // write ends.
    virtual std::optional<Job> readJobRow(std::int64_t id, bool lock) = 0;
    // Inside a write: whether the job is stored, kept from being deleted
    // until the write ends.
    virtual bool holdJob(std::int64_t id) = 0;
    // The job's tasks (without sub-tasks) and sub-tasks, each in the order
    // of their positions.
    virtual std::vector<Task> readTasks(std::int64_t jobId) = 0;
    virtual std::vector<SubtaskRow> readSubtasks(std::int64_t jobId) = 0;

    // A new row of those columns (names from JobChanges' lists and the
    // tables' keys, never from the analyst); returns its id.
    virtual std::int64_t insert(JobTable table, const std::vector<ColumnValue>& columns) = 0;
    // The rows whose column `where` holds value take those columns.
    virtual void update(JobTable table, const char* where, std::int64_t value,
                        const std::vector<ColumnValue>& columns) = 0;
    virtual void remove(JobTable table, const char* where, std::int64_t value) = 0;

    // After copies that kept their ids: ids given later come after them.
    virtual void afterCopiesWithIds() {}
};

// The jobs of one database, as JobStore promises them. On a team database,
// a write whose COMMIT a lost link cut off is settled by asking the server
// before the next write (OutcomeUnknown while it cannot tell). When it was
// stored, the next write of the same job (the same shown job, or again a new
// one) goes on from what it stored instead of storing it twice.
class BackedJobStore : public JobStore, public JobCopyTarget {
public:
    explicit BackedJobStore(std::unique_ptr<JobBackend> backend);
    ~BackedJobStore() override;
    BackedJobStore(const BackedJobStore&) = delete;
    BackedJobStore& operator=(const BackedJobStore&) = delete;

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
    // was stored.
    struct Unsettled {
        Continuation after;
        bool deletes = false;
    };

    // Settles an unsettled write, then what a write of `shown` goes on from.
    const Continuation* continuation(const std::optional<Job>& shown);
    // Commits; a COMMIT whose outcome is unknown leaves `pending` to settle.
    void commit(std::int64_t txid, Unsettled pending);
    Job save(const Job& shown, const Job& edited, const Job* seen, Unsettled pending);
    std::optional<Job> read(std::int64_t id, bool lock);
    // Inside a write: the tables, made where the login may make them.
    void requireTables(bool saving);
    // Inside a write: whether the notes column is there, added where the
    // login may; refused when `needed` and it cannot be.
    bool notesColumn(bool needed);
    // Inside a write: a link to a job no longer stored is dropped, as
    // deleting that job would have dropped it.
    void unlinkFromGone(std::vector<ColumnValue>& columns);
    // The job row's columns, inside a write, notes left out where the
    // tables cannot hold them.
    std::vector<ColumnValue> jobColumnsToWrite(const Job& job, bool keepId);
    // With keepIds the rows keep the ids the job's tasks and sub-tasks have.
    std::int64_t insertJob(const Job& job, bool keepIds);
    void insertTask(std::int64_t jobId, std::int64_t position, const Task& task, bool keepId);
    void insertSubtask(std::int64_t taskId, std::int64_t position, const Subtask& subtask,
                       bool keepId);

    std::unique_ptr<JobBackend> m_backend;
    std::optional<Continuation> m_continuation;
    std::optional<Unsettled> m_unsettled;
};

} // namespace vantrel::data::jobs

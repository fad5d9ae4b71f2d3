/*
 * Carries out reads and writes of jobs as ordered calls to the backend, which holds the SQL; what
 * is written, refused or merged is decided here and in JobChanges. Reads find no jobs while the
 * tables are missing. Adding, saving and deleting share one path: check that writing is possible,
 * let continuation() settle an earlier write, begin, work on the rows, then end in commit().
 * Between calls only m_unsettled and m_continuation are kept: commit() fills the first when an
 * outcome is unknown, and continuation() turns it into the second. Copies take another path,
 * inside a write that their caller has open.
 */
#include "data/jobs/BackedJobStore.h"

#include "data/BackendScopes.h"
#include "data/Log.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

namespace vantrel::data::jobs {

namespace {

using Kind = DatabaseError::Kind;

// Without an id the value keeps its default state, which is what clears proposal_of when a job is
// unlinked.
StoredValue idValue(std::optional<std::int64_t> id) {
    StoredValue value;
    if (id) {
        value.type = StoredValue::Type::Integer;
        value.integer = *id;
    }
    return value;
}

bool isColumn(const ColumnValue& c, std::string_view column) {
    return std::string_view(c.column) == column;
}

// A job's row as its parent's child at a position, then its own columns.
std::vector<ColumnValue> childColumns(const char* parent, std::int64_t parentId,
                                      std::int64_t position, std::vector<ColumnValue> own) {
    std::vector<ColumnValue> columns{{parent, idValue(parentId)}, {"position", idValue(position)}};
    for (ColumnValue& c : own)
        columns.push_back(std::move(c));
    return columns;
}

} // namespace

const char* jobTableName(JobTable table) noexcept {
    switch (table) {
    case JobTable::Job:
        return "RevisedStrainJob";
    case JobTable::Task:
        return "RevisedStrainTask";
    case JobTable::Subtask:
        // Leaves by the return after the switch, so a value added to JobTable without a case of
        // its own would get the sub-task table's name.
        break;
    }
    return "RevisedStrainSubtask";
}

// The writes below spell these keys out as literals, so a key renamed here has to be renamed there
// as well.
const char* jobTableKey(JobTable table) noexcept {
    switch (table) {
    case JobTable::Job:
        return "job_id";
    case JobTable::Task:
        return "task_id";
    case JobTable::Subtask:
        break;
    }
    return "subtask_id";
}

BackedJobStore::BackedJobStore(std::unique_ptr<JobBackend> backend)
    : m_backend(std::move(backend)) {
}

BackedJobStore::~BackedJobStore() = default;

bool BackedJobStore::hasJobTables() {
    return m_backend->hasTables();
}

std::vector<JobSummary> BackedJobStore::readJobSummaries(std::int64_t afterId, std::size_t limit) {
    if (!m_backend->hasTables())
        return {};
    return m_backend->summaries(afterId, limit);
}

std::vector<JobSummary> BackedJobStore::readJobSummaries(const std::string& filter,
                                                         std::int64_t afterId, std::size_t limit) {
    if (filter.empty())
        return readJobSummaries(afterId, limit);
    if (!m_backend->hasTables())
        return {};
    return m_backend->summaries(filter, afterId, limit);
}

std::int64_t BackedJobStore::countJobs() {
    if (!m_backend->hasTables())
        return 0;
    return m_backend->countJobs();
}

std::optional<Job> BackedJobStore::readJob(std::int64_t id) {
    // The job, its tasks and its sub-tasks as of one moment.
    const ReadScope<JobBackend> scope(*m_backend);
    if (!m_backend->hasTables())
        return std::nullopt;
    return read(id, false);
}

std::vector<JobSummary> BackedJobStore::readProposalsOf(std::int64_t jobId) {
    if (!m_backend->hasTables())
        return {};
    return m_backend->proposalsOf(jobId);
}

// The lock is taken on the job's own row only. It covers the tasks and sub-tasks too because
// save() and deleteJob() both take it before they touch any of them.
std::optional<Job> BackedJobStore::read(std::int64_t id, bool lock) {
    std::optional<Job> job = m_backend->readJobRow(id, lock);
    if (!job)
        return std::nullopt;
    job->id = id;
    job->tasks = m_backend->readTasks(id);
    // Sub-tasks come in one list for the whole job, so each finds its task through this map from
    // id to index. Tasks with the ids 7 and 4 give 7 to 0 and 4 to 1, and a row with taskId 4 goes
    // to tasks[1]. Appending keeps the order of positions within each task.
    std::map<std::int64_t, std::size_t> taskAt;
    for (std::size_t t = 0; t < job->tasks.size(); ++t)
        taskAt[job->tasks[t].id] = t;
    for (SubtaskRow& row : m_backend->readSubtasks(id)) {
        Subtask& subtask = row.subtask;
        // fail() does not return, so past each of these two checks the word is known and the
        // optional can be read.
        const auto scale = storedScale(row.scale);
        if (!scale)
            m_backend->fail(Kind::Storage,
                            unknownWordText(job->title, subtask.name, false, row.scale));
        subtask.scale = *scale;
        const auto posture = storedPosture(row.posture);
        if (!posture)
            m_backend->fail(Kind::Storage,
                            unknownWordText(job->title, subtask.name, true, row.posture));
        subtask.inputs.posture = *posture;
        job->tasks[taskAt.at(row.taskId)].subtasks.push_back(std::move(subtask));
    }
    return job;
}

// `saving` only chooses the wording: a copy is refused without the sentence that nothing was
// saved. As fail() does not return, createTables() is reached only where the login may make
// tables.
void BackedJobStore::requireTables(bool saving) {
    if (m_backend->hasTables()) {
        m_backend->completeTables();
        return;
    }
    // Analysts often may not create tables; say so rather than the server's words.
    if (!m_backend->mayCreateTables())
        m_backend->fail(
            Kind::ReadOnly,
            saving
                ? VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                         "has no tables for jobs yet, and your login may not make "
                                         "them: vantrel --create-team-database with its URI makes "
                                         "them. Nothing was saved.")
                : VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                         "has no tables for jobs yet, and your login may not make "
                                         "them: vantrel --create-team-database with its URI makes "
                                         "them."));
    m_backend->createTables();
}

// Job tables made before jobs had notes lack the column: it is added by the
// next write of a job, never by a read. Where the login may not add it, a
// job without notes is written all the same.
bool BackedJobStore::notesColumn(bool needed) {
    // The column is added only when it is missing, as the second call is skipped once the first
    // says true.
    if (m_backend->hasNotesColumn() || m_backend->addNotesColumn())
        return true;
    if (needed)
        m_backend->fail(Kind::ReadOnly,
                        VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                               "has no column for a job's notes yet, and your "
                                               "login may not add it: vantrel "
                                               "--create-team-database with its URI adds it. "
                                               "Nothing was saved."));
    return false;
}

// holdJob() does more than look: it keeps the linked job from being deleted until this write ends,
// so the link cannot lose its job between the check and the commit. A column without an id in it
// is left alone.
void BackedJobStore::unlinkFromGone(std::vector<ColumnValue>& columns) {
    for (ColumnValue& c : columns)
        if (isColumn(c, "proposal_of") && c.value.type == StoredValue::Type::Integer &&
            !m_backend->holdJob(c.value.integer))
            c.value = idValue(std::nullopt);
}

std::vector<ColumnValue> BackedJobStore::jobColumnsToWrite(const Job& job, bool keepId) {
    std::vector<ColumnValue> columns = jobColumns(job);
    // The column is left out only when the job has no notes; with notes, notesColumn() fails
    // instead of returning false, so no text is dropped unnoticed.
    if (!notesColumn(!job.notes.empty()))
        std::erase_if(columns, [](const ColumnValue& c) { return isColumn(c, "notes"); });
    unlinkFromGone(columns);
    if (keepId)
        columns.push_back({"job_id", idValue(job.id)});
    return columns;
}

// Parents go in before their children, because each child row needs the id that insert() returned
// for its parent. The position is the index in the vector, counted from 0.
std::int64_t BackedJobStore::insertJob(const Job& job, bool keepIds) {
    const std::int64_t id = m_backend->insert(JobTable::Job, jobColumnsToWrite(job, keepIds));
    for (std::size_t t = 0; t < job.tasks.size(); ++t)
        insertTask(id, static_cast<std::int64_t>(t), job.tasks[t], keepIds);
    return id;
}

void BackedJobStore::insertTask(std::int64_t jobId, std::int64_t position, const Task& task,
                                bool keepId) {
    std::vector<ColumnValue> columns = childColumns("job_id", jobId, position, taskColumns(task));
    if (keepId)
        columns.push_back({"task_id", idValue(task.id)});
    const std::int64_t taskId = m_backend->insert(JobTable::Task, columns);
    for (std::size_t s = 0; s < task.subtasks.size(); ++s)
        insertSubtask(taskId, static_cast<std::int64_t>(s), task.subtasks[s], keepId);
}

void BackedJobStore::insertSubtask(std::int64_t taskId, std::int64_t position,
                                   const Subtask& subtask, bool keepId) {
    std::vector<ColumnValue> columns =
        childColumns("task_id", taskId, position, subtaskColumns(subtask));
    if (keepId)
        columns.push_back({"subtask_id", idValue(subtask.id)});
    m_backend->insert(JobTable::Subtask, columns);
}

const BackedJobStore::Continuation* BackedJobStore::continuation(const std::optional<Job>& shown) {
    if (m_unsettled) {
        // This throws while the server cannot tell. m_unsettled is reset only after it has
        // answered, so the question is asked again before the next write.
        const bool stored = m_backend->settleCommit();
        Unsettled last = std::move(*m_unsettled);
        m_unsettled.reset();
        logDebug(kLog, "jobs: the change whose commit was cut off was ",
                 stored ? "stored; going on from it" : "not stored");
        if (stored) {
            // After a stored delete there is no job left to go on from. A write that was not
            // stored leaves an earlier m_continuation as it was.
            if (last.deletes)
                m_continuation.reset();
            else
                m_continuation = std::move(last.after);
        }
    }
    // The whole job is compared, not its id alone; for a new job both sides are empty and so
    // equal. The pointer leads into m_continuation, which the next successful commit() resets, so
    // callers copy the stored job out first.
    if (m_continuation && m_continuation->shown == shown)
        return &*m_continuation;
    return nullptr;
}

void BackedJobStore::commit(std::int64_t txid, Unsettled pending) {
    try {
        m_backend->commit(txid);
    } catch (const DatabaseError& error) {
        // Only an unknown outcome is kept for settling. Any other failure goes to the caller and
        // leaves both members as they were.
        if (error.kind() == Kind::OutcomeUnknown) {
            logDebug(kLog, "jobs: commit cut off; kept to settle before the next write");
            m_unsettled = std::move(pending);
        }
        throw;
    }
    // The caller has the job as stored now, and goes on from that.
    m_continuation.reset();
}

Job BackedJobStore::addJob(const Job& job) {
    // Refused before anything, tables included, is made.
    refuseImpossible(job);
    m_backend->requireWritable();
    if (const Continuation* from = continuation(std::nullopt)) {
        // Stored already by a write the caller could not be told of.
        const Job stored = from->stored;
        // `pending` names the job as the caller gave it, not the job put in its place here, since
        // that is what continuation() compares when the caller tries once more.
        return save(stored, continuedFrom(job, from->sent, stored), nullptr,
                    {{std::nullopt, job, {}}});
    }
    WriteScope<JobBackend> scope(*m_backend);
    const std::int64_t txid = m_backend->beginWrite();
    requireTables(true);
    const std::int64_t id = insertJob(job, false);
    // Read back inside the same write, so that the caller gets the ids the rows were given. The
    // row was just inserted, hence no check for an empty result.
    Job stored = *read(id, false);
    commit(txid, {{std::nullopt, job, stored}});
    scope.done();
    return stored;
}

Job BackedJobStore::saveJob(const Job& shown, const Job& edited, const Job* seen) {
    m_backend->requireWritable();
    if (const Continuation* from = continuation(shown)) {
        const Job stored = from->stored;
        // Say the caller showed A and sent B, and B was stored although its commit was cut off.
        // Sending C for A now compares C with B; compared with A, the caller's own B would look
        // like someone else's change.
        return save(stored, continuedFrom(edited, from->sent, stored), seen, {{shown, edited, {}}});
    }
    return save(shown, edited, seen, {{shown, edited, {}}});
}

Job BackedJobStore::save(const Job& shown, const Job& edited, const Job* seen, Unsettled pending) {
    WriteScope<JobBackend> scope(*m_backend);
    const std::int64_t txid = m_backend->beginWrite();
    // Locked before it is compared: another save of this job waits until
    // this one is stored, and then compares with it.
    const std::optional<Job> current = m_backend->hasTables() ? read(shown.id, true) : std::nullopt;
    // Missing tables count as a deleted job too. throwJobDeleted() does not return, so `current`
    // holds a job from here on.
    if (!current)
        throwJobDeleted(shown);
    JobChanges changes = changesBetween(shown, edited, *current, seen);
    // The merged job is checked, not `edited`: two saves that are each possible alone may not be
    // possible together.
    refuseImpossible(changes.result);
    if (!changes.empty()) {
        const bool notes = std::ranges::any_of(
            changes.job, [](const ColumnValue& c) { return isColumn(c, "notes"); });
        // The answer can be ignored: when the notes are among the changes a missing column has
        // already failed, and otherwise no notes are written.
        notesColumn(notes);
    }
    unlinkFromGone(changes.job);
    if (!changes.job.empty())
        m_backend->update(JobTable::Job, "job_id", shown.id, changes.job);
    // Sub-tasks go before their task, so that no step leaves rows whose parent is gone.
    for (const std::int64_t task : changes.deletedTasks) {
        m_backend->remove(JobTable::Subtask, "task_id", task);
        m_backend->remove(JobTable::Task, "task_id", task);
    }
    for (const std::int64_t subtask : changes.deletedSubtasks)
        m_backend->remove(JobTable::Subtask, "subtask_id", subtask);
    for (const RowUpdate& task : changes.tasks)
        m_backend->update(JobTable::Task, "task_id", task.id, task.columns);
    for (const RowUpdate& subtask : changes.subtasks)
        m_backend->update(JobTable::Subtask, "subtask_id", subtask.id, subtask.columns);
    for (const NewTask& task : changes.newTasks)
        insertTask(shown.id, task.position, *task.task, false);
    for (const NewSubtask& subtask : changes.newSubtasks)
        insertSubtask(subtask.taskId, subtask.position, *subtask.subtask, false);
    Job stored = *read(shown.id, false);
    // Has to be filled in before the commit, because commit() keeps `pending` when the outcome is
    // unknown, and the next write then starts from this job.
    pending.after.stored = stored;
    commit(txid, std::move(pending));
    scope.done();
    return stored;
}

void BackedJobStore::deleteJob(const Job& callerShown) {
    m_backend->requireWritable();
    const Continuation* from = continuation(callerShown);
    // A copy, as `from` points into m_continuation. The stored job is compared below, so that the
    // caller's own cut-off save does not stand in the way of the delete.
    const Job shown = from ? from->stored : callerShown;
    WriteScope<JobBackend> scope(*m_backend);
    const std::int64_t txid = m_backend->beginWrite();
    const std::optional<Job> current = m_backend->hasTables() ? read(shown.id, true) : std::nullopt;
    // Nothing has been written at this point, so the write is left without a commit.
    if (!current)
        return; // gone already: nothing is left to delete
    if (const auto field = firstDifference(shown, *current))
        throw JobConflict(shown.title, *field,
                          {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                  "The job \"%1\" was changed elsewhere since it "
                                                  "was shown: the %2 is no longer what was shown. "
                                                  "Nothing was deleted."),
                           {shown.title, *field}});
    // Its proposals stay, no longer linked to it; its tasks and sub-tasks go.
    m_backend->update(JobTable::Job, "proposal_of", shown.id,
                      {{"proposal_of", idValue(std::nullopt)}});
    // Sub-task rows know only their task, not the job, so they are removed task by task while the
    // list of tasks is at hand.
    for (const Task& task : current->tasks)
        m_backend->remove(JobTable::Subtask, "task_id", task.id);
    m_backend->remove(JobTable::Task, "job_id", shown.id);
    m_backend->remove(JobTable::Job, "job_id", shown.id);
    // A delete has no sent or stored job to keep; the flag tells continuation() to forget instead
    // of going on.
    commit(txid, {{callerShown, {}, {}}, true});
    scope.done();
}

// Begins and commits nothing: the caller must have a write open, and the copy is stored or dropped
// with it.
std::int64_t BackedJobStore::insertCopy(const Job& job, bool keepIds) {
    m_backend->requireWritable();
    requireTables(false);
    return insertJob(job, keepIds);
}

// insertCopy() drops a link to a job that is not in this database, so the link between two copies
// can be set here once both are in.
void BackedJobStore::linkProposal(std::int64_t job, std::int64_t proposalOf) {
    m_backend->update(JobTable::Job, "job_id", job, {{"proposal_of", idValue(proposalOf)}});
}

void BackedJobStore::afterCopiesWithIds() {
    m_backend->afterCopiesWithIds();
}

} // namespace vantrel::data::jobs

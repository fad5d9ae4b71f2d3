#include "data/jobs/SqliteJobStore.h"

#include "data/jobs/JobChanges.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Statement.h"
#include "data/sqlite/Transaction.h"

#include <sqlite3.h>

#include <map>

namespace vantrel::data::jobs {

namespace {

using sqlite::Statement;

// Made only when the first job is saved. The ranges repeat the checks of
// model::rsi so that another program cannot store what no person can do.
constexpr char kCreateTables[] = R"sql(
CREATE TABLE IF NOT EXISTS RevisedStrainJob (
    job_id INTEGER PRIMARY KEY AUTOINCREMENT,
    department TEXT NOT NULL DEFAULT '',
    job_title TEXT NOT NULL DEFAULT '',
    analysis_date TEXT NOT NULL DEFAULT '',
    analyst TEXT NOT NULL DEFAULT '',
    notes TEXT NOT NULL DEFAULT '',
    strain_uniqueid INTEGER,
    proposal_of INTEGER REFERENCES RevisedStrainJob (job_id) ON DELETE SET NULL
);
CREATE INDEX IF NOT EXISTS RevisedStrainJob_proposals ON RevisedStrainJob (proposal_of);
CREATE TABLE IF NOT EXISTS RevisedStrainTask (
    task_id INTEGER PRIMARY KEY AUTOINCREMENT,
    job_id INTEGER NOT NULL REFERENCES RevisedStrainJob (job_id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    task_name TEXT NOT NULL DEFAULT '',
    hours_per_day REAL NOT NULL CHECK (hours_per_day > 0 AND hours_per_day <= 24)
);
CREATE INDEX IF NOT EXISTS RevisedStrainTask_of_job ON RevisedStrainTask (job_id, position);
CREATE TABLE IF NOT EXISTS RevisedStrainSubtask (
    subtask_id INTEGER PRIMARY KEY AUTOINCREMENT,
    task_id INTEGER NOT NULL REFERENCES RevisedStrainTask (task_id) ON DELETE CASCADE,
    position INTEGER NOT NULL,
    subtask_name TEXT NOT NULL DEFAULT '',
    intensity REAL NOT NULL CHECK (intensity >= 0 AND intensity <= 1),
    intensity_scale TEXT NOT NULL CHECK (intensity_scale IN ('fraction', 'borg_cr10')),
    efforts_per_minute REAL NOT NULL CHECK (efforts_per_minute > 0),
    seconds_per_exertion REAL NOT NULL CHECK (seconds_per_exertion > 0),
    posture TEXT NOT NULL CHECK (posture IN ('flexion', 'extension')),
    posture_degrees REAL NOT NULL CHECK (posture_degrees >= 0 AND posture_degrees <= 90)
);
CREATE INDEX IF NOT EXISTS RevisedStrainSubtask_of_task ON RevisedStrainSubtask (task_id, position);
)sql";

constexpr std::chrono::milliseconds kBusyTimeout{5000};

// Several reads that must see one state of the file; none when a
// transaction is already open on the connection.
class ReadTogether {
public:
    explicit ReadTogether(const sqlite::Connection& connection) : m_connection(connection) {
        if (sqlite3_get_autocommit(m_connection.handle())) {
            m_connection.execute("BEGIN");
            m_began = true;
        }
    }
    ~ReadTogether() {
        if (m_began && !sqlite3_get_autocommit(m_connection.handle()))
            sqlite3_exec(m_connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    ReadTogether(const ReadTogether&) = delete;
    ReadTogether& operator=(const ReadTogether&) = delete;

private:
    const sqlite::Connection& m_connection;
    bool m_began = false;
};

double realAt(const sqlite::Connection& connection, Statement& statement, int column) {
    std::optional<std::string> text;
    const StoredValue value = statement.value(column, text);
    if (value.type == StoredValue::Type::Real)
        return value.real;
    if (value.type == StoredValue::Type::Integer)
        return static_cast<double>(value.integer);
    connection.fail(
        DatabaseError::Kind::Storage,
        VANTREL_TRANSLATE_NOOP("DatabaseError", "holds a job whose figures are not numbers."));
}

std::string textAt(Statement& statement, int column) {
    return std::string(statement.text(column));
}

std::optional<std::int64_t> optionalId(Statement& statement, int column) {
    if (statement.isNull(column))
        return std::nullopt;
    return statement.int64(column);
}

void bindColumns(Statement& statement, int first, const std::vector<ColumnValue>& columns) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        statement.bind(first + static_cast<int>(i), columns[i].value);
}

std::string columnList(const std::vector<ColumnValue>& columns) {
    std::string list;
    for (const ColumnValue& c : columns)
        list += std::string(list.empty() ? "" : ", ") + c.column;
    return list;
}

std::string placeholders(std::size_t count) {
    std::string list;
    for (std::size_t i = 0; i < count; ++i)
        list += i == 0 ? "?" : ", ?";
    return list;
}

// Column names come from JobChanges' own lists, never from the analyst.
// Every write to the job tables says OR ABORT: a conflict clause of the
// file's own (UNIQUE ... ON CONFLICT REPLACE) would otherwise delete other
// jobs' rows on a save.
void update(const sqlite::Connection& connection, const char* table, const char* key,
            std::int64_t id, const std::vector<ColumnValue>& columns) {
    std::string sql = std::string("UPDATE OR ABORT ") + table + " SET ";
    for (std::size_t i = 0; i < columns.size(); ++i)
        sql += std::string(i == 0 ? "" : ", ") + columns[i].column + " = ?";
    sql += std::string(" WHERE ") + key + " = ?";
    Statement statement(connection, sql);
    bindColumns(statement, 1, columns);
    statement.bind(static_cast<int>(columns.size()) + 1, id);
    statement.step();
}

// Job tables made before jobs had notes lack the column: it is added by the
// next write of a job, never by a read.
bool hasNotesColumn(const sqlite::Connection& connection) {
    Statement statement(connection, "SELECT count(*) FROM pragma_table_info('RevisedStrainJob') "
                                    "WHERE name = 'notes'");
    statement.step();
    return statement.int64(0) > 0;
}

void addNotesColumn(const sqlite::Connection& connection) {
    if (!hasNotesColumn(connection))
        connection.execute(
            "ALTER TABLE RevisedStrainJob ADD COLUMN notes TEXT NOT NULL DEFAULT ''");
}

StoredValue idValue(std::int64_t id) {
    StoredValue value;
    value.type = StoredValue::Type::Integer;
    value.integer = id;
    return value;
}

} // namespace

SqliteJobStore::SqliteJobStore(const sqlite::Connection& connection) : m_connection(connection) {
}

SqliteJobStore::SqliteJobStore(std::unique_ptr<sqlite::Connection> owned)
    : m_owned(std::move(owned)), m_connection(*m_owned) {
}

SqliteJobStore::~SqliteJobStore() = default;

std::unique_ptr<SqliteJobStore> SqliteJobStore::open(const std::filesystem::path& file,
                                                     bool readOnly) {
    return std::unique_ptr<SqliteJobStore>(
        new SqliteJobStore(sqlite::Connection::openExisting(file, kBusyTimeout, readOnly)));
}

bool SqliteJobStore::hasJobTables() {
    Statement statement(m_connection,
                        "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                        "('RevisedStrainJob', 'RevisedStrainTask', 'RevisedStrainSubtask')");
    statement.step();
    return statement.int64(0) == 3;
}

std::vector<JobSummary> SqliteJobStore::readJobSummaries(std::int64_t afterId, std::size_t limit) {
    std::vector<JobSummary> jobs;
    if (!hasJobTables())
        return jobs;
    Statement statement(m_connection,
                        "SELECT job_id, department, job_title, analysis_date, analyst FROM "
                        "RevisedStrainJob WHERE job_id > ? ORDER BY job_id LIMIT ?");
    statement.bind(1, afterId);
    statement.bind(2, static_cast<std::int64_t>(limit));
    while (statement.step())
        jobs.push_back({statement.int64(0), textAt(statement, 1), textAt(statement, 2),
                        textAt(statement, 3), textAt(statement, 4)});
    return jobs;
}

std::vector<JobSummary> SqliteJobStore::readJobSummaries(const std::string& filter,
                                                         std::int64_t afterId, std::size_t limit) {
    if (filter.empty())
        return readJobSummaries(afterId, limit);
    std::vector<JobSummary> jobs;
    if (!hasJobTables())
        return jobs;
    // The connection's LIKE folds case as Find does; the filter's own
    // wildcards are escaped so that it is matched as typed.
    std::string pattern = "%";
    for (const char c : filter) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    Statement statement(m_connection,
                        "SELECT job_id, department, job_title, analysis_date, analyst FROM "
                        "RevisedStrainJob WHERE job_id > ?1 AND (department LIKE ?3 ESCAPE '\\' "
                        "OR job_title LIKE ?3 ESCAPE '\\' OR analysis_date LIKE ?3 ESCAPE '\\' "
                        "OR analyst LIKE ?3 ESCAPE '\\') ORDER BY job_id LIMIT ?2");
    statement.bind(1, afterId);
    statement.bind(2, static_cast<std::int64_t>(limit));
    statement.bind(3, std::string_view(pattern));
    while (statement.step())
        jobs.push_back({statement.int64(0), textAt(statement, 1), textAt(statement, 2),
                        textAt(statement, 3), textAt(statement, 4)});
    return jobs;
}

std::int64_t SqliteJobStore::countJobs() {
    if (!hasJobTables())
        return 0;
    Statement statement(m_connection, "SELECT count(*) FROM RevisedStrainJob");
    statement.step();
    return statement.int64(0);
}

std::optional<Job> SqliteJobStore::readJob(std::int64_t id) {
    ReadTogether together(m_connection);
    if (!hasJobTables())
        return std::nullopt;
    return read(id);
}

std::vector<JobSummary> SqliteJobStore::readProposalsOf(std::int64_t jobId) {
    std::vector<JobSummary> jobs;
    if (!hasJobTables())
        return jobs;
    Statement statement(m_connection,
                        "SELECT job_id, department, job_title, analysis_date, analyst FROM "
                        "RevisedStrainJob WHERE proposal_of = ? ORDER BY job_id");
    statement.bind(1, jobId);
    while (statement.step())
        jobs.push_back({statement.int64(0), textAt(statement, 1), textAt(statement, 2),
                        textAt(statement, 3), textAt(statement, 4)});
    return jobs;
}

std::optional<Job> SqliteJobStore::read(std::int64_t id) {
    Statement header(m_connection,
                     std::string("SELECT department, job_title, analysis_date, analyst, "
                                 "strain_uniqueid, proposal_of, ") +
                         (hasNotesColumn(m_connection) ? "notes" : "''") +
                         " FROM RevisedStrainJob WHERE job_id = ?");
    header.bind(1, id);
    if (!header.step())
        return std::nullopt;
    Job job;
    job.id = id;
    job.department = textAt(header, 0);
    job.title = textAt(header, 1);
    job.date = textAt(header, 2);
    job.analyst = textAt(header, 3);
    job.analysis = optionalId(header, 4);
    job.proposalOf = optionalId(header, 5);
    job.notes = textAt(header, 6);

    Statement tasks(m_connection, "SELECT task_id, task_name, hours_per_day FROM "
                                  "RevisedStrainTask WHERE job_id = ? ORDER BY position, task_id");
    tasks.bind(1, id);
    std::map<std::int64_t, std::size_t> taskAt;
    while (tasks.step()) {
        Task task;
        task.id = tasks.int64(0);
        task.name = textAt(tasks, 1);
        task.hoursPerDay = realAt(m_connection, tasks, 2);
        taskAt[task.id] = job.tasks.size();
        job.tasks.push_back(std::move(task));
    }
    Statement subtasks(m_connection,
                       "SELECT s.subtask_id, s.task_id, s.subtask_name, s.intensity, "
                       "s.intensity_scale, s.efforts_per_minute, s.seconds_per_exertion, "
                       "s.posture, s.posture_degrees FROM RevisedStrainSubtask s JOIN "
                       "RevisedStrainTask t ON t.task_id = s.task_id WHERE t.job_id = ? "
                       "ORDER BY s.position, s.subtask_id");
    subtasks.bind(1, id);
    while (subtasks.step()) {
        Subtask subtask;
        subtask.id = subtasks.int64(0);
        subtask.name = textAt(subtasks, 2);
        subtask.inputs.intensity = realAt(m_connection, subtasks, 3);
        const auto scale = storedScale(subtasks.text(4));
        if (!scale)
            m_connection.fail(DatabaseError::Kind::Storage,
                              unknownWordText(job.title, subtask.name, false, subtasks.text(4)));
        subtask.scale = *scale;
        subtask.inputs.effortsPerMinute = realAt(m_connection, subtasks, 5);
        subtask.inputs.secondsPerExertion = realAt(m_connection, subtasks, 6);
        const auto posture = storedPosture(subtasks.text(7));
        if (!posture)
            m_connection.fail(DatabaseError::Kind::Storage,
                              unknownWordText(job.title, subtask.name, true, subtasks.text(7)));
        subtask.inputs.posture = *posture;
        subtask.inputs.postureDegrees = realAt(m_connection, subtasks, 8);
        job.tasks[taskAt.at(subtasks.int64(1))].subtasks.push_back(std::move(subtask));
    }
    return job;
}

void SqliteJobStore::createTables() {
    m_connection.execute(kCreateTables);
}

void SqliteJobStore::insertSubtask(std::int64_t taskId, std::int64_t position,
                                   const Subtask& subtask, bool keepId) {
    std::vector<ColumnValue> columns = subtaskColumns(subtask);
    if (keepId)
        columns.push_back({"subtask_id", idValue(subtask.id)});
    Statement statement(m_connection,
                        "INSERT OR ABORT INTO RevisedStrainSubtask (task_id, position, " +
                            columnList(columns) + ") VALUES (?, ?, " +
                            placeholders(columns.size()) + ")");
    statement.bind(1, taskId);
    statement.bind(2, position);
    bindColumns(statement, 3, columns);
    statement.step();
}

void SqliteJobStore::insertTask(std::int64_t jobId, std::int64_t position, const Task& task,
                                bool keepId) {
    std::vector<ColumnValue> columns = taskColumns(task);
    if (keepId)
        columns.push_back({"task_id", idValue(task.id)});
    Statement statement(m_connection, "INSERT OR ABORT INTO RevisedStrainTask (job_id, position, " +
                                          columnList(columns) + ") VALUES (?, ?, " +
                                          placeholders(columns.size()) + ") RETURNING task_id");
    statement.bind(1, jobId);
    statement.bind(2, position);
    bindColumns(statement, 3, columns);
    statement.step();
    const std::int64_t taskId = statement.int64(0);
    statement.reset();
    for (std::size_t s = 0; s < task.subtasks.size(); ++s)
        insertSubtask(taskId, static_cast<std::int64_t>(s), task.subtasks[s], keepId);
}

Job SqliteJobStore::addJob(const Job& job) {
    // Refused before anything, tables included, is made.
    refuseImpossible(job);
    sqlite::Transaction transaction(m_connection);
    createTables();
    addNotesColumn(m_connection);
    const std::vector<ColumnValue> columns = jobColumns(job);
    Statement statement(m_connection, "INSERT OR ABORT INTO RevisedStrainJob (" +
                                          columnList(columns) + ") VALUES (" +
                                          placeholders(columns.size()) + ") RETURNING job_id");
    bindColumns(statement, 1, columns);
    statement.step();
    const std::int64_t id = statement.int64(0);
    statement.reset();
    for (std::size_t t = 0; t < job.tasks.size(); ++t)
        insertTask(id, static_cast<std::int64_t>(t), job.tasks[t]);
    Job stored = *read(id);
    transaction.commit();
    return stored;
}

Job SqliteJobStore::saveJob(const Job& shown, const Job& edited, const Job* seen) {
    sqlite::Transaction transaction(m_connection);
    const std::optional<Job> current = hasJobTables() ? read(shown.id) : std::nullopt;
    if (!current)
        throwJobDeleted(shown);
    const JobChanges changes = changesBetween(shown, edited, *current, seen);
    refuseImpossible(changes.result);
    if (!changes.empty())
        addNotesColumn(m_connection);
    if (!changes.job.empty())
        update(m_connection, "RevisedStrainJob", "job_id", shown.id, changes.job);
    for (const std::int64_t task : changes.deletedTasks) {
        Statement subtasks(m_connection, "DELETE FROM RevisedStrainSubtask WHERE task_id = ?");
        subtasks.bind(1, task);
        subtasks.step();
        Statement row(m_connection, "DELETE FROM RevisedStrainTask WHERE task_id = ?");
        row.bind(1, task);
        row.step();
    }
    for (const std::int64_t subtask : changes.deletedSubtasks) {
        Statement row(m_connection, "DELETE FROM RevisedStrainSubtask WHERE subtask_id = ?");
        row.bind(1, subtask);
        row.step();
    }
    for (const RowUpdate& task : changes.tasks)
        update(m_connection, "RevisedStrainTask", "task_id", task.id, task.columns);
    for (const RowUpdate& subtask : changes.subtasks)
        update(m_connection, "RevisedStrainSubtask", "subtask_id", subtask.id, subtask.columns);
    for (const NewTask& task : changes.newTasks)
        insertTask(shown.id, task.position, *task.task);
    for (const NewSubtask& subtask : changes.newSubtasks)
        insertSubtask(subtask.taskId, subtask.position, *subtask.subtask);
    Job stored = *read(shown.id);
    transaction.commit();
    return stored;
}

std::int64_t SqliteJobStore::insertCopy(const Job& job, bool keepIds) {
    createTables();
    addNotesColumn(m_connection);
    std::vector<ColumnValue> columns = jobColumns(job);
    if (keepIds)
        columns.push_back({"job_id", idValue(job.id)});
    Statement statement(m_connection, "INSERT OR ABORT INTO RevisedStrainJob (" +
                                          columnList(columns) + ") VALUES (" +
                                          placeholders(columns.size()) + ") RETURNING job_id");
    bindColumns(statement, 1, columns);
    statement.step();
    const std::int64_t id = statement.int64(0);
    statement.reset();
    for (std::size_t t = 0; t < job.tasks.size(); ++t)
        insertTask(id, static_cast<std::int64_t>(t), job.tasks[t], keepIds);
    return id;
}

void SqliteJobStore::linkProposal(std::int64_t job, std::int64_t proposalOf) {
    Statement statement(m_connection,
                        "UPDATE OR ABORT RevisedStrainJob SET proposal_of = ? WHERE job_id = ?");
    statement.bind(1, proposalOf);
    statement.bind(2, job);
    statement.step();
}

void SqliteJobStore::deleteJob(const Job& shown) {
    sqlite::Transaction transaction(m_connection);
    const std::optional<Job> current = hasJobTables() ? read(shown.id) : std::nullopt;
    if (!current)
        return; // gone already: nothing is left to delete
    if (const auto field = firstDifference(shown, *current))
        throw JobConflict(shown.title, *field,
                          {VANTREL_TRANSLATE_NOOP("DatabaseError",
                                                  "The job \"%1\" was changed elsewhere since it "
                                                  "was shown: the %2 is no longer what was shown. "
                                                  "Nothing was deleted."),
                           {shown.title, *field}});
    for (const char* sql :
         {"UPDATE OR ABORT RevisedStrainJob SET proposal_of = NULL WHERE proposal_of = ?",
          "DELETE FROM RevisedStrainSubtask WHERE task_id IN (SELECT task_id "
          "FROM RevisedStrainTask WHERE job_id = ?)",
          "DELETE FROM RevisedStrainTask WHERE job_id = ?",
          "DELETE FROM RevisedStrainJob WHERE job_id = ?"}) {
        Statement statement(m_connection, sql);
        statement.bind(1, shown.id);
        statement.step();
    }
    transaction.commit();
}

} // namespace vantrel::data::jobs

/*
 * Stores jobs with their tasks and sub-tasks in three SQLite tables beside Strain, as the backend
 * that BackedJobStore is built on. SqliteJobStore hands a connection, its own or a borrowed one,
 * to SqliteJobBackend, which turns each request into statements on it. beginRead and endRead
 * bracket a read, beginWrite and commit or rollback a write, and all of them share the one
 * transaction state of that connection. Rows come back flat: the header, the tasks and the
 * sub-tasks are read by separate calls, and a sub-task row carries its task's id so that the
 * caller can put the job together.
 */
#include "data/jobs/SqliteJobStore.h"

#include "data/sqlite/Connection.h"
#include "data/sqlite/Statement.h"
#include "data/sqlite/Transaction.h"

#include <sqlite3.h>

#include <optional>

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

// Applies to connections that open makes; a connection handed in by someone else keeps the timeout
// it was opened with.
constexpr std::chrono::milliseconds kBusyTimeout{5000};

// Reads a figure as a double. An integer is accepted too, so a stored 8 reads as 8.0, while NULL,
// text or a blob ends in a Storage error rather than passing for a number. No return follows fail,
// so fail must throw.
double realAt(const sqlite::Connection& connection, const Statement& statement, int column) {
    std::optional<std::string> text;
    const StoredValue value = statement.value(column, text);
    if (value.type == StoredValue::Type::Real)
        return value.real;
    if (value.type == StoredValue::Type::Integer)
        return static_cast<double>(value.integer);
    connection.fail(DatabaseError::Kind::Storage,
                    VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                           "holds a job whose figures are not numbers."));
}

std::string textAt(Statement& statement, int column) {
    return std::string(statement.text(column));
}

// NULL is tested first so that a job without a link stays distinct from one linked to some id.
std::optional<std::int64_t> optionalId(Statement& statement, int column) {
    if (statement.isNull(column))
        return std::nullopt;
    return statement.int64(column);
}

// SQLite numbers parameters from 1, so first is the number of the first placeholder, not an
// offset. Three columns from 1 take parameters 1, 2 and 3, which leaves 4 for the WHERE value in
// update.
void bindColumns(Statement& statement, int first, const std::vector<ColumnValue>& columns) {
    for (std::size_t i = 0; i < columns.size(); ++i)
        statement.bind(first + static_cast<int>(i), columns[i].value);
}

// Reads by position, so each query passed here must select job_id, department, job_title,
// analysis_date and analyst in just that order. A query without matches gives an empty list.
std::vector<JobSummary> summariesOf(Statement& statement) {
    std::vector<JobSummary> jobs;
    while (statement.step())
        jobs.push_back({statement.int64(0), textAt(statement, 1), textAt(statement, 2),
                        textAt(statement, 3), textAt(statement, 4)});
    return jobs;
}

// Every write to the job tables says OR ABORT: a conflict clause of the
// file's own (UNIQUE ... ON CONFLICT REPLACE) would otherwise delete other
// jobs' rows on a save.
class SqliteJobBackend : public JobBackend {
public:
    // connection may refer to the very object that owned holds. Moving the unique_ptr leaves that
    // object where it is, so the reference stays good.
    SqliteJobBackend(const sqlite::Connection& connection,
                     std::unique_ptr<sqlite::Connection> owned)
        : m_owned(std::move(owned)), m_connection(connection) {}

    void requireWritable() const override {
        if (m_connection.readOnly())
            fail(DatabaseError::Kind::ReadOnly, sqlite::kOpenedForReading);
    }
    [[noreturn]] void fail(DatabaseError::Kind kind, Text problem) const override {
        m_connection.fail(kind, std::move(problem));
    }

    // All three tables must be there: a file with one or two of them counts as having none, and
    // the IF NOT EXISTS script then adds what is missing without touching the rest.
    bool hasTables() override {
        Statement statement(m_connection,
                            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                            "('RevisedStrainJob', 'RevisedStrainTask', 'RevisedStrainSubtask')");
        statement.step();
        return statement.int64(0) == 3;
    }
    bool mayCreateTables() override { return true; }
    void createTables() override { m_connection.execute(kCreateTables); }
    // The same script serves here because it skips tables and indexes that exist. It cannot add a
    // column to an existing table, which is why addNotesColumn is separate.
    void completeTables() override { m_connection.execute(kCreateTables); }
    bool hasNotesColumn() override {
        Statement statement(m_connection,
                            "SELECT count(*) FROM pragma_table_info('RevisedStrainJob') "
                            "WHERE name = 'notes'");
        statement.step();
        return statement.int64(0) > 0;
    }
    // SQLite accepts a NOT NULL column in ALTER TABLE only with a default other than NULL, which
    // is also what the rows already stored then read as. Running it twice fails on the duplicate
    // column, so hasNotesColumn has to be asked first.
    bool addNotesColumn() override {
        m_connection.execute(
            "ALTER TABLE RevisedStrainJob ADD COLUMN notes TEXT NOT NULL DEFAULT ''");
        return true;
    }

    // Returns true only when it opened the transaction itself. With autocommit off, one is already
    // running and belongs to someone else; false tells the caller to leave it open, since endRead
    // would commit it. A plain BEGIN is deferred, so the snapshot starts at the first read.
    bool beginRead() override {
        if (!sqlite3_get_autocommit(m_connection.handle()))
            return false;
        m_connection.execute("BEGIN");
        return true;
    }
    // Uses sqlite3_exec directly and drops its result, because nothing may be thrown from here.
    // Autocommit is checked again as SQLite can roll back by itself after some errors, and a
    // COMMIT would then have no transaction to end.
    void endRead() noexcept override {
        if (!sqlite3_get_autocommit(m_connection.handle()))
            sqlite3_exec(m_connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
    }
    // IMMEDIATE: the file is locked for other writers from the start.
    std::int64_t beginWrite() override {
        // The returned number is what commit is given back; commit ignores it here, so a constant
        // will do.
        m_write.emplace(m_connection);
        return 0;
    }
    void commit(std::int64_t) override {
        // m_write is emptied only after the commit went through. If it throws, the transaction
        // object is still held and rollback can drop it.
        m_write->commit();
        m_write.reset();
    }
    // Without a write in progress m_write is empty and this does nothing.
    void rollback() noexcept override { m_write.reset(); }

    // Pages by the last id seen, not by an offset: after a page ending in job 812 the next asks
    // for ids above 812, so jobs deleted in between shift nothing and none is skipped.
    std::vector<JobSummary> summaries(std::int64_t afterId, std::size_t limit) override {
        Statement statement(m_connection,
                            "SELECT job_id, department, job_title, analysis_date, analyst FROM "
                            "RevisedStrainJob WHERE job_id > ? ORDER BY job_id LIMIT ?");
        statement.bind(1, afterId);
        statement.bind(2, static_cast<std::int64_t>(limit));
        return summariesOf(statement);
    }

    std::vector<JobSummary> summaries(const std::string& filter, std::int64_t afterId,
                                      std::size_t limit) override {
        // The connection's LIKE folds case as Find does; the filter's own
        // wildcards are escaped so that it is matched as typed.
        std::string pattern = "%";
        // Typed "5%_a" becomes the pattern "%5\%\_a%". Going byte by byte is fine for UTF-8, as
        // bytes of a multi-byte character are never equal to these ASCII signs.
        for (const char c : filter) {
            if (c == '%' || c == '_' || c == '\\')
                pattern += '\\';
            pattern += c;
        }
        pattern += '%';
        // Numbered parameters let one bound pattern serve all four columns. The parentheses
        // matter: without them AND would bind tighter than OR, and jobs up to afterId would come
        // back on every page.
        Statement statement(
            m_connection, "SELECT job_id, department, job_title, analysis_date, analyst FROM "
                          "RevisedStrainJob WHERE job_id > ?1 AND (department LIKE ?3 ESCAPE '\\' "
                          "OR job_title LIKE ?3 ESCAPE '\\' OR analysis_date LIKE ?3 ESCAPE '\\' "
                          "OR analyst LIKE ?3 ESCAPE '\\') ORDER BY job_id LIMIT ?2");
        statement.bind(1, afterId);
        statement.bind(2, static_cast<std::int64_t>(limit));
        statement.bind(3, std::string_view(pattern));
        return summariesOf(statement);
    }

    std::vector<JobSummary> proposalsOf(std::int64_t jobId) override {
        Statement statement(m_connection,
                            "SELECT job_id, department, job_title, analysis_date, analyst FROM "
                            "RevisedStrainJob WHERE proposal_of = ? ORDER BY job_id");
        statement.bind(1, jobId);
        return summariesOf(statement);
    }

    std::int64_t countJobs() override {
        Statement statement(m_connection, "SELECT count(*) FROM RevisedStrainJob");
        statement.step();
        return statement.int64(0);
    }

    // Inside a write the file is locked for others already.
    std::optional<Job> readJobRow(std::int64_t id, bool) override {
        // The seventh column is always selected, as the notes or as a constant, so the positions
        // below hold for files made before the column existed.
        Statement header(m_connection,
                         std::string("SELECT department, job_title, analysis_date, analyst, "
                                     "strain_uniqueid, proposal_of, ") +
                             (hasNotesColumn() ? "notes" : "''") +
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
        return job;
    }

    // No lock is taken here. The answer lasts only inside a write transaction, where no other
    // connection can delete the job.
    bool holdJob(std::int64_t id) override {
        Statement statement(m_connection, "SELECT count(*) FROM RevisedStrainJob WHERE job_id = ?");
        statement.bind(1, id);
        statement.step();
        return statement.int64(0) > 0;
    }

    // Leaves the sub-tasks empty; readSubtasks brings those. The id settles the order of tasks
    // that share a position, so that the order is the same at every read.
    std::vector<Task> readTasks(std::int64_t jobId) override {
        Statement statement(m_connection,
                            "SELECT task_id, task_name, hours_per_day FROM RevisedStrainTask "
                            "WHERE job_id = ? ORDER BY position, task_id");
        statement.bind(1, jobId);
        std::vector<Task> tasks;
        while (statement.step()) {
            Task task;
            task.id = statement.int64(0);
            task.name = textAt(statement, 1);
            task.hoursPerDay = realAt(m_connection, statement, 2);
            tasks.push_back(std::move(task));
        }
        return tasks;
    }

    // One query fetches the sub-tasks of all the job's tasks. Sorted by position first, the rows
    // of different tasks are mixed, for example A1, B1, A2, B2, but within each task they are in
    // order, so appending each to the task named by taskId is enough. Scale and posture stay words
    // here and are not checked.
    std::vector<SubtaskRow> readSubtasks(std::int64_t jobId) override {
        Statement statement(m_connection,
                            "SELECT s.subtask_id, s.task_id, s.subtask_name, s.intensity, "
                            "s.intensity_scale, s.efforts_per_minute, s.seconds_per_exertion, "
                            "s.posture, s.posture_degrees FROM RevisedStrainSubtask s JOIN "
                            "RevisedStrainTask t ON t.task_id = s.task_id WHERE t.job_id = ? "
                            "ORDER BY s.position, s.subtask_id");
        statement.bind(1, jobId);
        std::vector<SubtaskRow> rows;
        while (statement.step()) {
            SubtaskRow row;
            row.taskId = statement.int64(1);
            row.subtask.id = statement.int64(0);
            row.subtask.name = textAt(statement, 2);
            row.subtask.inputs.intensity = realAt(m_connection, statement, 3);
            row.scale = textAt(statement, 4);
            row.subtask.inputs.effortsPerMinute = realAt(m_connection, statement, 5);
            row.subtask.inputs.secondsPerExertion = realAt(m_connection, statement, 6);
            row.posture = textAt(statement, 7);
            row.subtask.inputs.postureDegrees = realAt(m_connection, statement, 8);
            rows.push_back(std::move(row));
        }
        return rows;
    }

    // Two columns a and b give "(a, b) VALUES (?, ?)" and the new key comes back through
    // RETURNING. At least one column is needed, since empty parentheses are no valid SQL.
    std::int64_t insert(JobTable table, const std::vector<ColumnValue>& columns) override {
        std::string names;
        std::string values;
        for (const ColumnValue& c : columns) {
            names += std::string(names.empty() ? "" : ", ") + c.column;
            values += values.empty() ? "?" : ", ?";
        }
        Statement statement(m_connection, std::string("INSERT OR ABORT INTO ") +
                                              jobTableName(table) + " (" + names + ") VALUES (" +
                                              values + ") RETURNING " + jobTableKey(table));
        bindColumns(statement, 1, columns);
        statement.step();
        // Read before reset, which discards the row that holds it.
        const std::int64_t id = statement.int64(0);
        statement.reset();
        return id;
    }

    // where is pasted in as it stands and must be a column name, while value is bound as the last
    // parameter. columns must not be empty, or SET would have nothing after it. Matching no row is
    // not reported.
    void update(JobTable table, const char* where, std::int64_t value,
                const std::vector<ColumnValue>& columns) override {
        std::string sql = std::string("UPDATE OR ABORT ") + jobTableName(table) + " SET ";
        for (std::size_t i = 0; i < columns.size(); ++i)
            sql += std::string(i == 0 ? "" : ", ") + columns[i].column + " = ?";
        sql += std::string(" WHERE ") + where + " = ?";
        Statement statement(m_connection, sql);
        bindColumns(statement, 1, columns);
        statement.bind(static_cast<int>(columns.size()) + 1, value);
        statement.step();
    }

    // where may name a parent's key, which removes all rows under that parent. Rows further down
    // go by ON DELETE CASCADE, which SQLite carries out only while foreign_keys is on for the
    // connection.
    void remove(JobTable table, const char* where, std::int64_t value) override {
        Statement statement(m_connection, std::string("DELETE FROM ") + jobTableName(table) +
                                              " WHERE " + where + " = ?");
        statement.bind(1, value);
        statement.step();
    }

private:
    // Declared before m_write so that it is destroyed after it: a transaction still open at the
    // end is dropped while its connection exists.
    std::unique_ptr<sqlite::Connection> m_owned;
    const sqlite::Connection& m_connection;
    std::optional<sqlite::Transaction> m_write;
};

} // namespace

SqliteJobStore::SqliteJobStore(const sqlite::Connection& connection)
    : SqliteJobStore(connection, nullptr) {
}

// The backend and the store refer to the same connection, and the backend, held by the base class,
// outlives the store's own members.
SqliteJobStore::SqliteJobStore(const sqlite::Connection& connection,
                               std::unique_ptr<sqlite::Connection> owned)
    : BackedJobStore(std::make_unique<SqliteJobBackend>(connection, std::move(owned))),
      m_connection(connection) {
}

SqliteJobStore::~SqliteJobStore() = default;

std::unique_ptr<SqliteJobStore> SqliteJobStore::open(const std::filesystem::path& file,
                                                     bool readOnly) {
    auto connection = sqlite::Connection::openExisting(file, kBusyTimeout, readOnly);
    // Taken before the call below, because the order in which arguments are evaluated is not
    // fixed: the pointer could be moved from before it is dereferenced.
    const sqlite::Connection& kept = *connection;
    return std::unique_ptr<SqliteJobStore>(new SqliteJobStore(kept, std::move(connection)));
}

} // namespace vantrel::data::jobs

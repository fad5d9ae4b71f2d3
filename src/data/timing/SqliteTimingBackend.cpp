/*
 * Keeps timing studies, their marks and video stills in three tables of an SQLite file, behind the
 * TimingBackend interface. Columns are addressed by position: a shared column list serves both
 * SELECT and INSERT, and the indexes in the reading and binding code follow its order, results
 * counted from 0 and parameters from 1. A write runs from beginWrite through the changes to commit
 * or rollback; the insert, replace and delete methods begin no transaction themselves. beginRead
 * and endRead can likewise hold several reads to one state of the file. A value of the wrong type
 * or an unknown word ends in unreadable, which raises a storage error.
 */
#include "data/timing/TimingBackends.h"

#include "data/sqlite/Connection.h"
#include "data/sqlite/Statement.h"
#include "data/sqlite/Transaction.h"

#include <sqlite3.h>

namespace vantrel::data::timing {

namespace {

using model::timing::Exertion;
using model::timing::Hand;
using model::timing::Instant;
using sqlite::Statement;
using Kind = DatabaseError::Kind;

// Made by the first saved study or still, never before. A study is kept
// beside exactly one analysis or sub-task; the checks keep another program
// from storing what this one cannot read.
constexpr char kCreateTables[] = R"sql(
CREATE TABLE IF NOT EXISTS TimingStudy (
    study_id INTEGER PRIMARY KEY AUTOINCREMENT,
    strain_uniqueid INTEGER,
    subtask_id INTEGER,
    video_name BLOB,
    video_bytes INTEGER,
    video_ms REAL,
    video_fps REAL,
    video_sha256 TEXT,
    observed_from_frame INTEGER NOT NULL,
    observed_from_ms REAL NOT NULL,
    observed_to_frame INTEGER NOT NULL,
    observed_to_ms REAL NOT NULL,
    region_x INTEGER,
    region_y INTEGER,
    region_width INTEGER,
    region_height INTEGER,
    suggestion_method TEXT,
    analyst TEXT NOT NULL DEFAULT '',
    made_at TEXT NOT NULL DEFAULT '',
    CHECK ((strain_uniqueid IS NULL) <> (subtask_id IS NULL))
);
CREATE INDEX IF NOT EXISTS TimingStudy_of_analysis ON TimingStudy (strain_uniqueid);
CREATE INDEX IF NOT EXISTS TimingStudy_of_subtask ON TimingStudy (subtask_id);
CREATE TABLE IF NOT EXISTS TimingMark (
    mark_id INTEGER PRIMARY KEY AUTOINCREMENT,
    study_id INTEGER NOT NULL REFERENCES TimingStudy (study_id) ON DELETE CASCADE,
    hand TEXT NOT NULL CHECK (hand IN ('left', 'right')),
    position INTEGER NOT NULL,
    start_frame INTEGER NOT NULL,
    start_ms REAL NOT NULL,
    end_frame INTEGER NOT NULL,
    end_ms REAL NOT NULL
);
CREATE INDEX IF NOT EXISTS TimingMark_of_study ON TimingMark (study_id, hand, position);
CREATE TABLE IF NOT EXISTS TimingStill (
    still_id INTEGER PRIMARY KEY AUTOINCREMENT,
    strain_uniqueid INTEGER,
    subtask_id INTEGER,
    at_frame INTEGER NOT NULL,
    at_ms REAL NOT NULL,
    video_name BLOB NOT NULL,
    image_format TEXT NOT NULL CHECK (image_format IN ('jpeg', 'png')),
    width INTEGER NOT NULL CHECK (width > 0),
    height INTEGER NOT NULL CHECK (height > 0),
    image BLOB NOT NULL,
    analyst TEXT NOT NULL DEFAULT '',
    made_at TEXT NOT NULL DEFAULT '',
    CHECK ((strain_uniqueid IS NULL) <> (subtask_id IS NULL))
);
CREATE INDEX IF NOT EXISTS TimingStill_of_analysis ON TimingStill (strain_uniqueid);
CREATE INDEX IF NOT EXISTS TimingStill_of_subtask ON TimingStill (subtask_id);
)sql";

// Every write below says OR ABORT: a conflict clause of the file's own
// (UNIQUE ... ON CONFLICT REPLACE) would otherwise delete other studies' rows.
constexpr char kStudyColumns[] =
    "study_id, strain_uniqueid, subtask_id, video_name, video_bytes, video_ms, video_fps, "
    "video_sha256, observed_from_frame, observed_from_ms, observed_to_frame, observed_to_ms, "
    "region_x, region_y, region_width, region_height, suggestion_method, analyst, made_at";

// The image is left out so that listing stills does not load the pictures. readStill and
// insertStill append it as the twelfth column. A column added here shifts the indexes in infoOf,
// insertStill and readStill.
constexpr char kStillColumns[] = "still_id, strain_uniqueid, subtask_id, at_frame, at_ms, "
                                 "video_name, image_format, width, height, analyst, made_at";

// Marked noreturn, so callers such as realAt can end with it and go on as if the value had been
// good.
[[noreturn]] void unreadable(const sqlite::Connection& connection) {
    connection.fail(Kind::Storage,
                    VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                           "holds a timing study or still that cannot be read."));
}

// SQLite types belong to values, not columns, so a table made elsewhere may hold 40 where 40.0 is
// meant; both are accepted. NULL, text and blobs are refused rather than read as 0.
double realAt(const sqlite::Connection& connection, const Statement& statement, int column) {
    std::optional<std::string> text;
    const StoredValue value = statement.value(column, text);
    if (value.type == StoredValue::Type::Real)
        return value.real;
    if (value.type == StoredValue::Type::Integer)
        return static_cast<double>(value.integer);
    unreadable(connection);
}

// Bytes, whether another program stored them as a text or a blob.
std::string bytesAt(const Statement& statement, int column) {
    std::optional<std::string> text;
    const StoredValue value = statement.value(column, text);
    return value.bytes.empty() ? std::string(text.value_or("")) : value.bytes;
}

// int64 alone could not tell a NULL link from an id of 0, so NULL is asked for first.
std::optional<std::int64_t> optionalId(const Statement& statement, int column) {
    if (statement.isNull(column))
        return std::nullopt;
    return statement.int64(column);
}

// An empty optional text is how a NULL is bound through Statement, whatever type the column has.
void bindOptional(Statement& statement, int index, const std::optional<std::int64_t>& value) {
    if (value)
        statement.bind(index, *value);
    else
        statement.bind(index, std::optional<std::string>());
}

// Statement has no bind for a double. Passed directly, 12.5 would convert to the integer overload
// and be stored as 12.
StoredValue real(double value) {
    StoredValue v;
    v.type = StoredValue::Type::Real;
    v.real = value;
    return v;
}

// Keeps the bytes as they are, with no demand that they be valid UTF-8 and no end at a zero byte.
// bytesAt is the reading side.
StoredValue blob(const std::string& bytes) {
    StoredValue v;
    v.type = StoredValue::Type::Blob;
    v.bytes = bytes;
    return v;
}

// The result is joined into SQL text, since a column name cannot be a bound parameter. It is one
// of two fixed words; the id it is compared with is bound.
const char* linkColumn(Link link) {
    return link == Link::Analysis ? "strain_uniqueid" : "subtask_id";
}

// Works on a connection that it either borrows or owns. A borrowed one must outlive the backend.
// In both cases the methods go through m_connection, and m_owned merely keeps an owned one alive.
class SqliteTimingBackend : public TimingBackend {
public:
    explicit SqliteTimingBackend(const sqlite::Connection& connection,
                                 std::unique_ptr<sqlite::Connection> owned = nullptr)
        : m_owned(std::move(owned)), m_connection(connection),
          m_name(sqlite::displayName(connection.file())) {}

    const std::string& name() const noexcept override { return m_name; }
    bool readOnly() const noexcept override { return m_connection.readOnly(); }

    // True when all three tables are there; one or two count as none, so that createTables then
    // adds the rest. The count query yields one row even when nothing matches, so its step needs
    // no test.
    bool hasTables() override {
        Statement statement(m_connection,
                            "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                            "('TimingStudy', 'TimingMark', 'TimingStill')");
        statement.step();
        return statement.int64(0) == 3;
    }

    // SQLite transactions do not nest, so inside an open one this begins nothing and returns
    // false: the read then belongs to that transaction. A plain BEGIN takes no lock yet; the view
    // of the file is fixed by the first read after it.
    bool beginRead() override {
        if (!sqlite3_get_autocommit(m_connection.handle()))
            return false;
        m_connection.execute("BEGIN");
        return true;
    }
    // Meant for a beginRead that returned true. COMMIT ends whatever transaction the connection
    // has open, so after a false it would commit the outer one, possibly a half-done write. The
    // result code is dropped because nothing may be thrown here.
    void endRead() noexcept override {
        if (!sqlite3_get_autocommit(m_connection.handle()))
            sqlite3_exec(m_connection.handle(), "COMMIT", nullptr, nullptr, nullptr);
    }

    // The transaction lives in m_write from here to commit or rollback. If its constructor throws,
    // on a read-only file or a lock that stays busy, m_write is left empty. The returned 0 carries
    // no information, and commit ignores its argument.
    std::int64_t beginWrite() override {
        m_write.emplace(m_connection);
        return 0;
    }
    // SQLite makes tables transactionally, so called within a write they vanish again if that
    // write is rolled back. The IF NOT EXISTS clauses let the script complete a partial set.
    void createTables() override {
        if (!hasTables())
            m_connection.execute(kCreateTables);
    }
    // Needs a beginWrite before it. When COMMIT throws, m_write stays set, so the transaction is
    // still there for rollback to undo.
    void commit(std::int64_t) override {
        m_write->commit();
        m_write.reset();
    }
    // Destroying the Transaction does the rollback. With no write open this does nothing, so it
    // may follow a commit.
    void rollback() noexcept override { m_write.reset(); }

    // Counts the marks in subqueries instead of loading them. A study without marks still appears,
    // with 0 for both hands, which a plain join would drop.
    std::vector<StudySummary> studySummaries(Link link, std::int64_t id) override {
        Statement statement(
            m_connection,
            std::string("SELECT s.study_id, s.strain_uniqueid, s.subtask_id, s.video_name, "
                        "(SELECT count(*) FROM TimingMark m WHERE m.study_id = s.study_id AND "
                        "m.hand = 'left'), (SELECT count(*) FROM TimingMark m WHERE m.study_id = "
                        "s.study_id AND m.hand = 'right'), s.analyst, s.made_at FROM TimingStudy "
                        "s WHERE s.") +
                linkColumn(link) + " = ? ORDER BY s.study_id");
        statement.bind(1, id);
        std::vector<StudySummary> studies;
        while (statement.step()) {
            StudySummary s;
            s.id = statement.int64(0);
            s.analysis = optionalId(statement, 1);
            s.subtask = optionalId(statement, 2);
            if (!statement.isNull(3))
                s.videoName = bytesAt(statement, 3);
            s.leftMarks = statement.int64(4);
            s.rightMarks = statement.int64(5);
            s.analyst = statement.text(6);
            s.madeAt = statement.text(7);
            studies.push_back(std::move(s));
        }
        return studies;
    }

    // Pages by id, not by offset: the last id of one page is the next call's after. With ids 3, 5
    // and 9 and a limit of 2, after 0 gives 3 and 5, after 5 gives 9. Rows deleted between pages
    // make none be skipped.
    std::vector<std::int64_t> studyIds(std::int64_t after, std::size_t limit) override {
        return ids("SELECT study_id FROM TimingStudy WHERE study_id > ? ORDER BY study_id LIMIT ?",
                   after, limit);
    }

    // Runs two queries, the study and then its marks. Outside a transaction another program could
    // write between them, so a caller that needs both from one state has to bracket the call with
    // beginRead or a write. Nothing is returned for an unknown id.
    std::optional<TimingStudy> readStudy(std::int64_t id, bool) override {
        // Inside a write the file is locked for others already.
        Statement head(m_connection, std::string("SELECT ") + kStudyColumns +
                                         " FROM TimingStudy WHERE study_id = ?");
        head.bind(1, id);
        if (!head.step())
            return std::nullopt;
        TimingStudy study;
        study.id = id;
        study.analysis = optionalId(head, 1);
        study.subtask = optionalId(head, 2);
        // video_name alone decides whether a video was recorded. Once it is set, a NULL duration
        // or frame rate makes the study unreadable instead of passing as 0.
        if (!head.isNull(3)) {
            model::timing::VideoInfo video;
            video.fileName = bytesAt(head, 3);
            video.sizeBytes = head.int64(4);
            video.durationMs = realAt(m_connection, head, 5);
            video.framesPerSecond = realAt(m_connection, head, 6);
            video.sha256 = head.text(7);
            study.video = std::move(video);
        }
        study.observedFrom = {head.int64(8), realAt(m_connection, head, 9)};
        study.observedTo = {head.int64(10), realAt(m_connection, head, 11)};
        // Likewise suggestion_method decides for the whole suggestion; the region columns are not
        // looked at when it is NULL.
        if (!head.isNull(16)) {
            model::timing::SuggestionSource source;
            source.x = static_cast<int>(head.int64(12));
            source.y = static_cast<int>(head.int64(13));
            source.width = static_cast<int>(head.int64(14));
            source.height = static_cast<int>(head.int64(15));
            source.method = head.text(16);
            study.suggestion = std::move(source);
        }
        study.analyst = head.text(17);
        study.madeAt = head.text(18);
        // Ends this statement's read before the next query starts, and leaves the head's columns
        // unavailable from here on.
        head.reset();

        Statement marks(m_connection, "SELECT hand, start_frame, start_ms, end_frame, end_ms FROM "
                                      "TimingMark WHERE study_id = ? ORDER BY position, mark_id");
        // Both hands come mixed in one result, ordered by position, and are dealt out to two
        // lists; each list keeps its own order. mark_id settles equal positions, so repeated reads
        // agree.
        marks.bind(1, id);
        while (marks.step()) {
            const std::string_view hand = marks.text(0);
            // The table's CHECK allows just these two words, but a table made by another program
            // may lack it. Without this test any other word would count as a right-hand mark.
            if (hand != "left" && hand != "right")
                unreadable(m_connection);
            (hand == "left" ? study.left : study.right)
                .push_back({{marks.int64(1), realAt(m_connection, marks, 2)},
                            {marks.int64(3), realAt(m_connection, marks, 4)}});
        }
        return study;
    }

    // Without keepId the first parameter is NULL and SQLite assigns a new id, which AUTOINCREMENT
    // keeps from repeating that of a deleted study. With keepId an id already in use raises an
    // error. Study and marks are separate statements, so a surrounding write is needed to store
    // both or neither.
    std::int64_t insertStudy(const TimingStudy& study, bool keepId) override {
        Statement statement(m_connection,
                            std::string("INSERT OR ABORT INTO TimingStudy (") + kStudyColumns +
                                ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?) RETURNING study_id");
        bindOptional(statement, 1, keepId ? std::optional(study.id) : std::nullopt);
        bindStudy(statement, study);
        // RETURNING makes the insert produce a row, so the new id is read from this step like a
        // query result. The reset then finishes the statement before the marks are written.
        statement.step();
        const std::int64_t id = statement.int64(0);
        statement.reset();
        insertMarks(id, study);
        return id;
    }

    // Keeps the study's id and rewrites everything else. The marks are deleted and inserted
    // afresh, so their mark_id values change. The study must exist: an UPDATE that matches no row
    // is not an error in SQLite and is not reported here.
    void replaceStudy(const TimingStudy& study) override {
        Statement statement(
            m_connection,
            "UPDATE OR ABORT TimingStudy SET study_id = ?, strain_uniqueid = ?, subtask_id = "
            "?, video_name = ?, video_bytes = ?, video_ms = ?, video_fps = ?, "
            "video_sha256 = ?, observed_from_frame = ?, observed_from_ms = ?, "
            "observed_to_frame = ?, observed_to_ms = ?, region_x = ?, region_y = "
            "?, region_width = ?, region_height = ?, suggestion_method = ?, "
            "analyst = ?, made_at = ? WHERE study_id = ?1");
        // The WHERE clause says ?1 and so reuses this parameter. Setting study_id to itself looks
        // idle but keeps parameters 2 to 19 where bindStudy expects them, as in the INSERT.
        statement.bind(1, study.id);
        bindStudy(statement, study);
        statement.step();
        Statement marks(m_connection, "DELETE FROM TimingMark WHERE study_id = ?");
        marks.bind(1, study.id);
        marks.step();
        insertMarks(study.id, study);
    }

    // Marks go first and by hand, because SQLite runs ON DELETE CASCADE only on connections that
    // have foreign keys switched on. An id that does not exist deletes nothing and raises no
    // error.
    void deleteStudy(std::int64_t id) override {
        for (const char* sql : {"DELETE FROM TimingMark WHERE study_id = ?",
                                "DELETE FROM TimingStudy WHERE study_id = ?"}) {
            Statement statement(m_connection, sql);
            statement.bind(1, id);
            statement.step();
        }
    }

    std::vector<StillInfo> stillInfos(Link link, std::int64_t id) override {
        Statement statement(m_connection, std::string("SELECT ") + kStillColumns +
                                              " FROM TimingStill WHERE " + linkColumn(link) +
                                              " = ? ORDER BY still_id");
        statement.bind(1, id);
        std::vector<StillInfo> stills;
        while (statement.step())
            stills.push_back(infoOf(statement));
        return stills;
    }

    std::vector<std::int64_t> stillIds(std::int64_t after, std::size_t limit) override {
        return ids("SELECT still_id FROM TimingStill WHERE still_id > ? ORDER BY still_id LIMIT ?",
                   after, limit);
    }

    // Without bytes the image column is not even selected and still.bytes stays empty. With it,
    // the image is column 11, right after the eleven of kStillColumns that infoOf reads.
    std::optional<Still> readStill(std::int64_t id, bool, bool bytes) override {
        Statement statement(m_connection, std::string("SELECT ") + kStillColumns +
                                              (bytes ? ", image" : "") +
                                              " FROM TimingStill WHERE still_id = ?");
        statement.bind(1, id);
        if (!statement.step())
            return std::nullopt;
        Still still;
        still.info = infoOf(statement);
        if (bytes)
            still.bytes = bytesAt(statement, 11);
        return still;
    }

    std::int64_t insertStill(const Still& still, bool keepId) override {
        Statement statement(m_connection, std::string("INSERT OR ABORT INTO TimingStill (") +
                                              kStillColumns +
                                              ", image) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                              "?) RETURNING still_id");
        const StillInfo& info = still.info;
        // NULL lets SQLite choose the id, as in insertStudy. Exactly one of the two links bound
        // next may be set, or the table's CHECK refuses the row.
        bindOptional(statement, 1, keepId ? std::optional(info.id) : std::nullopt);
        bindOptional(statement, 2, info.analysis);
        bindOptional(statement, 3, info.subtask);
        statement.bind(4, info.at.frame);
        statement.bind(5, real(info.at.ms));
        statement.bind(6, blob(info.videoName));
        statement.bind(7, std::string_view(formatWord(info.format)));
        statement.bind(8, std::int64_t{info.width});
        statement.bind(9, std::int64_t{info.height});
        statement.bind(10, std::string_view(info.analyst));
        statement.bind(11, std::string_view(info.madeAt));
        statement.bind(12, blob(still.bytes));
        statement.step();
        return statement.int64(0);
    }

    void deleteStill(std::int64_t id) override {
        Statement statement(m_connection, "DELETE FROM TimingStill WHERE still_id = ?");
        statement.bind(1, id);
        statement.step();
    }

private:
    // Shared by studyIds and stillIds. The SQL must take the lower bound, exclusive, as its first
    // parameter and the limit as its second, and return the id in column 0.
    std::vector<std::int64_t> ids(const char* sql, std::int64_t after, std::size_t limit) {
        Statement statement(m_connection, sql);
        statement.bind(1, after);
        statement.bind(2, static_cast<std::int64_t>(limit));
        std::vector<std::int64_t> found;
        while (statement.step())
            found.push_back(statement.int64(0));
        return found;
    }

    // Parameters 2 to 19, in kStudyColumns' order.
    void bindStudy(Statement& statement, const TimingStudy& study) {
        bindOptional(statement, 2, study.analysis);
        bindOptional(statement, 3, study.subtask);
        if (study.video) {
            statement.bind(4, blob(study.video->fileName));
            statement.bind(5, study.video->sizeBytes);
            statement.bind(6, real(study.video->durationMs));
            statement.bind(7, real(study.video->framesPerSecond));
            statement.bind(8, std::string_view(study.video->sha256));
        } else {
            // Absent parts are bound as NULL explicitly, all five columns together, which is what
            // readStudy takes as no video.
            for (int i = 4; i <= 8; ++i)
                statement.bind(i, std::optional<std::string>());
        }
        statement.bind(9, study.observedFrom.frame);
        statement.bind(10, real(study.observedFrom.ms));
        statement.bind(11, study.observedTo.frame);
        statement.bind(12, real(study.observedTo.ms));
        if (study.suggestion) {
            statement.bind(13, std::int64_t{study.suggestion->x});
            statement.bind(14, std::int64_t{study.suggestion->y});
            statement.bind(15, std::int64_t{study.suggestion->width});
            statement.bind(16, std::int64_t{study.suggestion->height});
            statement.bind(17, std::string_view(study.suggestion->method));
        } else {
            // The region and its method are set or NULL as one group, matching the test on
            // suggestion_method in readStudy.
            for (int i = 13; i <= 17; ++i)
                statement.bind(i, std::optional<std::string>());
        }
        statement.bind(18, std::string_view(study.analyst));
        statement.bind(19, std::string_view(study.madeAt));
    }

    // One prepared statement serves all marks of both hands. Positions restart at 0 for each hand:
    // two left marks and one right mark are stored as left 0, left 1, right 0.
    void insertMarks(std::int64_t id, const TimingStudy& study) {
        Statement statement(m_connection,
                            "INSERT OR ABORT INTO TimingMark (study_id, hand, position, "
                            "start_frame, start_ms, end_frame, end_ms) VALUES (?, ?, "
                            "?, ?, ?, ?, ?)");
        for (const Hand hand : {Hand::Left, Hand::Right}) {
            const auto& marks = hand == Hand::Left ? study.left : study.right;
            for (std::size_t i = 0; i < marks.size(); ++i) {
                statement.bind(1, id);
                statement.bind(2, std::string_view(hand == Hand::Left ? "left" : "right"));
                statement.bind(3, static_cast<std::int64_t>(i));
                statement.bind(4, marks[i].start.frame);
                statement.bind(5, real(marks[i].start.ms));
                statement.bind(6, marks[i].end.frame);
                statement.bind(7, real(marks[i].end.ms));
                statement.step();
                // A stepped statement takes no new bindings until it is reset. The reset also
                // clears the old ones, which is why id and hand are bound again for each mark.
                statement.reset();
            }
        }
    }

    // Reads the row the statement stands on, which must begin with the columns of kStillColumns.
    // The statement is not stepped, so the caller keeps its place in the result.
    StillInfo infoOf(const Statement& statement) {
        StillInfo info;
        info.id = statement.int64(0);
        info.analysis = optionalId(statement, 1);
        info.subtask = optionalId(statement, 2);
        info.at = {statement.int64(3), realAt(m_connection, statement, 4)};
        info.videoName = bytesAt(statement, 5);
        // The word decides how the image is to be decoded, so an unknown one makes the still
        // unreadable instead of falling back to a default.
        const auto format = formatOfWord(statement.text(6));
        if (!format)
            unreadable(m_connection);
        info.format = *format;
        info.width = static_cast<int>(statement.int64(7));
        info.height = static_cast<int>(statement.int64(8));
        info.analyst = statement.text(9);
        info.madeAt = statement.text(10);
        return info;
    }

    // The order of these members matters. They are destroyed from the last to the first, so an
    // unfinished m_write rolls back while an owned connection is still open.
    std::unique_ptr<sqlite::Connection> m_owned;
    const sqlite::Connection& m_connection;
    std::string m_name;
    std::optional<sqlite::Transaction> m_write;
};

} // namespace

// The backend borrows the connection and never closes it. A transaction the caller has open on it
// is shared, which is the case beginRead answers with false.
std::unique_ptr<TimingBackend> sqliteTimingBackend(const sqlite::Connection& connection) {
    return std::make_unique<SqliteTimingBackend>(connection);
}

std::unique_ptr<TimingBackend> sqliteTimingBackendOf(const std::filesystem::path& file,
                                                     bool readOnly) {
    auto connection =
        sqlite::Connection::openExisting(file, std::chrono::milliseconds(5000), readOnly);
    // The reference is taken before the pointer is moved from. It stays good because the move
    // hands over ownership and leaves the Connection object where it is.
    const sqlite::Connection& kept = *connection;
    return std::make_unique<SqliteTimingBackend>(kept, std::move(connection));
}

} // namespace vantrel::data::timing

#include "data/postgres/PostgresStore.h"

#include "data/DatabaseError.h"
#include "data/Log.h"
#include "data/MissingColumns.h"
#include "data/jobs/PostgresJobStore.h"
#include "data/timing/TimingBackends.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <limits>
#include <utility>

namespace vantrel::data::postgres {

namespace {

using Kind = DatabaseError::Kind;
using model::Column;

// The table as to_regclass finds it on the search path; a constant, never input.
constexpr char kTable[] = "\"Strain\"";

// Columns of table "Strain": name, type, identity kind ('a' always, 'd' by
// default, '' none) and whether the server fills it by default.
constexpr char kColumns[] =
    "SELECT a.attname, format_type(a.atttypid, a.atttypmod), a.attidentity, a.atthasdef"
    " FROM pg_attribute a WHERE a.attrelid = to_regclass('\"Strain\"')"
    " AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";

constexpr char kTableExists[] = "SELECT to_regclass('\"Strain\"') IS NOT NULL";

// A statement has at most 65535 parameters; 24 a row.
constexpr std::size_t kInsertBatch = 1000;

// Keys one find query returns at most.
constexpr std::size_t kFindBatch = 64;

// Keys the find searches by the index before it scans the table.
constexpr std::uint64_t kProbeKeys = 10000;

std::string quote(std::string_view name) {
    std::string text = "\"";
    for (const char c : name) {
        if (c == '"')
            text += '"';
        text += c;
    }
    text += '"';
    return text;
}

bool isIntegerType(std::string_view type) {
    return type == "bigint" || type == "integer" || type == "smallint";
}

} // namespace

PostgresStore::PostgresStore(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection)) {
}

PostgresStore::~PostgresStore() = default;

std::unique_ptr<PostgresStore> PostgresStore::open(std::string_view uri,
                                                   const PasswordPrompt& prompt, WaitHook waiting) {
    return open(Connection::open(uri, prompt, std::move(waiting)));
}

std::unique_ptr<PostgresStore> PostgresStore::open(std::unique_ptr<Connection> connection) {
    std::unique_ptr<PostgresStore> store(new PostgresStore(std::move(connection)));
    store->readColumns();
    return store;
}

void PostgresStore::readColumns() {
    const Result columns = m_connection->read(kColumns);
    if (columns.rows() == 0)
        m_connection->fail(Kind::NoStrainTable, kNoStrainTable);
    std::bitset<model::kColumnCount> present;
    bool keyFromServer = false;
    for (int row = 0; row < columns.rows(); ++row) {
        const auto column = model::findColumn(columns.text(row, 0));
        if (!column)
            continue;
        const auto i = static_cast<std::size_t>(*column);
        present.set(i);
        m_quotedNames[i] = quote(columns.text(row, 0));
        if (*column == Column::UniqueId) {
            m_uniqueIdName = std::string(columns.text(row, 0));
            m_identityAlways = columns.text(row, 2) == "a";
            keyFromServer = isIntegerType(columns.text(row, 1)) &&
                            (!columns.text(row, 2).empty() || columns.text(row, 3) == "t");
        }
    }
    if (!present.all())
        m_connection->fail(Kind::MissingColumns, missingColumnsText(present));
    if (!keyFromServer)
        m_connection->fail(
            Kind::NotADatabase,
            VANTREL_TRANSLATE_NOOP(
                "vantrel::data::DatabaseError",
                "is not a Vantrel database: uniqueid of table Strain is not an integer "
                "that the server gives (an identity column)."));
    m_selectColumns = columnList();
    const std::string& key = quoted(Column::UniqueId);
    m_selectRow = "SELECT " + m_selectColumns + " FROM " + kTable + " WHERE " + key + " = $1";
    m_keysAfter = "SELECT " + key + " FROM " + kTable + " WHERE " + key + " > $1 AND " + key +
                  " <= $2 ORDER BY " + key + " LIMIT $3";
    m_largestKey = "SELECT max(" + key + ") FROM " + kTable;
    // $1, $2 the key range, $3 the folded pattern; for the exact form also
    // $4 the class of letters lower() gets wrong, $5 and $6 their
    // translation, $7 the pattern for translated texts.
    const auto plain = [&](const char* pattern) {
        std::string any;
        for (const Column column : {Column::Employer, Column::Job, Column::Task}) {
            any += any.empty() ? "" : " OR ";
            any += "lower(" + quoted(column) + ") LIKE " + pattern + " ESCAPE ''";
        }
        return any;
    };
    std::string translated;
    for (const Column column : {Column::Employer, Column::Job, Column::Task}) {
        translated += translated.empty() ? "" : " OR ";
        translated += "lower(translate(" + quoted(column) + ", $5, $6)) LIKE $7 ESCAPE ''";
    }
    const std::string range =
        std::string(" FROM ") + kTable + " WHERE " + key + " BETWEEN $1 AND $2 AND ";
    const std::string order = " ORDER BY " + key + " LIMIT " + std::to_string(kFindBatch);
    m_findPlain = "SELECT " + key + range + "(" + plain("$3") + ")" + order;
    m_findExact = "SELECT " + key + range + "CASE WHEN concat(" + quoted(Column::Employer) + ", " +
                  quoted(Column::Job) + ", " + quoted(Column::Task) + ") ~ $4 THEN (" + translated +
                  ") ELSE (" + plain("$3") + ") END" + order;
    m_fold = ServerFold::learn(*m_connection);
    // The server (by its address and start), the database and the table's
    // own number in it; and whether this login may change anything in it (a
    // role that may only read, a server that is a read-only standby).
    const Result about = m_connection->read(
        "SELECT current_database() || '|' || to_regclass('\"Strain\"')::oid || '|' || "
        "pg_postmaster_start_time(), NOT (has_table_privilege(to_regclass('\"Strain\"'), "
        "'INSERT') OR has_table_privilege(to_regclass('\"Strain\"'), 'UPDATE') OR "
        "has_table_privilege(to_regclass('\"Strain\"'), 'DELETE')) OR "
        "current_setting('transaction_read_only') = 'on'");
    m_tableIdentity = name() + '|' + std::string(about.text(0, 0));
    m_readOnly = about.text(0, 1) == "t";
}

std::optional<std::int64_t> PostgresStore::largestKey() {
    const Result largest = m_connection->readPrepared("largest_key", m_largestKey);
    if (largest.isNull(0, 0))
        return std::nullopt;
    return largest.int64(0, 0);
}

std::size_t PostgresStore::readKeys(std::int64_t after, std::int64_t upTo, std::size_t limit,
                                    const std::function<void(std::int64_t)>& take) {
    const Result keys = m_connection->readPrepared(
        "keys_after", m_keysAfter,
        Params().add(after).add(upTo).add(static_cast<std::int64_t>(limit)));
    const int rows = keys.rows();
    for (int r = 0; r < rows; ++r)
        take(keys.int64(r, 0));
    return static_cast<std::size_t>(rows);
}

bool PostgresStore::readRow(std::int64_t key, Row& into, StoredRow* stored) {
    // Inside a write the row is locked as it is read, so that what a delete
    // or a write-back compares with stays what is stored until it is done.
    const Result row =
        m_txid ? m_connection->readPrepared("select_row_locked", m_selectRow + " FOR UPDATE",
                                            Params().add(key))
               : m_connection->readPrepared("select_row", m_selectRow, Params().add(key));
    if (row.rows() == 0)
        return false;
    for (int c = 0; c < model::kColumnCount; ++c) {
        const auto at = static_cast<std::size_t>(c);
        into[at] = row.optionalText(0, c);
        if (stored == nullptr)
            continue;
        // The server's text of a value is the value: two texts are the
        // same value exactly when their bytes are the same.
        StoredValue& value = (*stored)[at];
        value.type = into[at] ? StoredValue::Type::Text : StoredValue::Type::Null;
        value.bytes = into[at] ? *into[at] : std::string();
    }
    return true;
}

Store::WriteOutcome PostgresStore::updateIfUnchanged(std::int64_t key,
                                                     std::span<const Column> columns,
                                                     const Row& values, const StoredRow& shown) {
    std::string sql = std::string("UPDATE ") + kTable + " SET ";
    std::string condition = " WHERE " + quoted(Column::UniqueId) + " = $1";
    Params params;
    params.add(key);
    int parameter = 2;
    for (const Column column : columns) {
        const auto i = static_cast<std::size_t>(column);
        sql += parameter > 2 ? ", " : "";
        sql += quoted(column) + " = $" + std::to_string(parameter++);
        params.add(values[i]);
        // Compared as the texts the cursor was given, byte for byte: a
        // change of letter case, or of a number's written form, is a change.
        condition += " AND " + quoted(column) + "::text IS NOT DISTINCT FROM $" +
                     std::to_string(parameter++) + "::text COLLATE \"C\"";
        const StoredValue& value = shown[i];
        params.add(value.type == StoredValue::Type::Null ? std::optional<std::string>()
                                                         : std::optional<std::string>(value.bytes));
    }
    // Two writers of one row: the second waits for the first and then finds
    // the value it was shown gone, so nothing is written over unseen.
    if (m_connection->execute(sql + condition, params, WaitFor::Analysis).affected() > 0)
        return WriteOutcome::Written;
    const std::string exists =
        std::string("SELECT 1 FROM ") + kTable + " WHERE " + quoted(Column::UniqueId) + " = $1";
    return m_connection->read(exists, Params().add(key)).rows() > 0 ? WriteOutcome::Changed
                                                                    : WriteOutcome::Gone;
}

std::int64_t PostgresStore::insertRow(std::span<const Column> columns, const Row& values) {
    std::string sql = std::string("INSERT INTO ") + kTable;
    Params params;
    if (columns.empty()) {
        sql += " DEFAULT VALUES";
    } else {
        std::string names;
        std::string placeholders;
        int parameter = 1;
        for (const Column column : columns) {
            names += names.empty() ? "" : ", ";
            names += quoted(column);
            placeholders += placeholders.empty() ? "$" : ", $";
            placeholders += std::to_string(parameter++);
            params.add(values[static_cast<std::size_t>(column)]);
        }
        sql += " (" + names + ") VALUES (" + placeholders + ")";
    }
    sql += " RETURNING " + quoted(Column::UniqueId);
    return m_connection->execute(sql, params, WaitFor::Analyses).int64(0, 0);
}

bool PostgresStore::deleteRow(std::int64_t key) {
    const std::string sql =
        std::string("DELETE FROM ") + kTable + " WHERE " + quoted(Column::UniqueId) + " = $1";
    return m_connection->execute(sql, Params().add(key), WaitFor::Analysis).affected() > 0;
}

void PostgresStore::findKeys(std::int64_t low, std::int64_t high, std::string_view text,
                             const std::function<bool(std::int64_t)>& visit) {
    findKeysWaiting(low, high, text, visit, {});
}

void PostgresStore::findKeysWaiting(std::int64_t low, std::int64_t high, std::string_view text,
                                    const std::function<bool(std::int64_t)>& visit,
                                    const std::function<void()>& waiting) {
    if (low > high)
        return;
    const ServerFold::Search search = m_fold.search(text);
    // First a stretch by the key's index, so that a match near the current
    // row comes back at once; then the rest in one pass over the table,
    // which a search that finds nothing must make anyway, and which by the
    // index would take half as long again.
    const bool probeOnly =
        static_cast<std::uint64_t>(high) - static_cast<std::uint64_t>(low) < kProbeKeys;
    const std::int64_t probeEnd =
        probeOnly ? high : low + static_cast<std::int64_t>(kProbeKeys) - 1;
    if (findInBatches(search, low, probeEnd, false, visit) || probeOnly)
        return;
    findInBatches(search, probeEnd + 1, high, true, visit, waiting);
}

Result PostgresStore::scanOnce(const std::string& key, const std::string& sql, const Params& params,
                               const std::function<void()>& waiting) {
    // A scan only reads: when the link is lost under it, it runs again once.
    for (int attempt = 0;; ++attempt) {
        try {
            return scan(key, sql, params, waiting);
        } catch (const DatabaseError& error) {
            if (error.kind() != Kind::Unreachable || attempt > 0)
                throw;
            logDebug(kLog, "the team database ", name(),
                     ": the link was lost under a search; searching again");
        }
    }
}

Result PostgresStore::scan(const std::string& key, const std::string& sql, const Params& params,
                           const std::function<void()>& waiting) {
    if (waiting && !m_searchConnection && !m_searchOnOneSession) {
        // A session of its own, which the server may spread over its cores,
        // while the window paints and reads on the other; where the server
        // allows no second one, the search runs on the first.
        try {
            m_searchConnection = m_connection->twin();
        } catch (const DatabaseError& error) {
            if (error.kind() != Kind::Busy)
                throw;
            m_searchOnOneSession = true;
        }
    }
    Connection& session = waiting && m_searchConnection ? *m_searchConnection : *m_connection;
    // Its own prepared statement: a plan is kept with the settings it was made under.
    Transaction transaction(session);
    session.execute("SET LOCAL enable_indexscan = off");
    Result keys = waiting ? session.readPreparedWaiting(key, sql, params, waiting)
                          : session.readPrepared(key, sql, params);
    transaction.commit();
    return keys;
}

bool PostgresStore::findInBatches(const ServerFold::Search& search, std::int64_t low,
                                  std::int64_t high, bool scan,
                                  const std::function<bool(std::int64_t)>& visit,
                                  const std::function<void()>& waiting) {
    // In batches, so that the first match comes back without the rest.
    while (low <= high) {
        Params params;
        params.add(low).add(high).add(std::string_view(search.pattern));
        if (search.exact) {
            params.add(std::string_view(search.odd))
                .add(std::string_view(search.from))
                .add(std::string_view(search.to))
                .add(std::string_view(search.exactPattern));
        }
        std::string key = search.exact ? "find_exact" : "find_plain";
        const std::string& sql = search.exact ? m_findExact : m_findPlain;
        Result keys(nullptr);
        if (scan)
            keys = scanOnce(key + "_scan", sql, params, waiting);
        else
            keys = m_connection->readPrepared(key, sql, params);
        for (int r = 0; r < keys.rows(); ++r) {
            if (visit(keys.int64(r, 0)))
                return true;
        }
        if (keys.rows() < static_cast<int>(kFindBatch))
            return false;
        const std::int64_t last = keys.int64(keys.rows() - 1, 0);
        if (last == std::numeric_limits<std::int64_t>::max())
            return false;
        low = last + 1;
    }
    return false;
}

std::string PostgresStore::changeStamp() {
    // The server's snapshot changes with every write transaction that ends
    // anywhere on it, so an equal one means nothing was changed.
    return std::string(
        m_connection->readPrepared("change_stamp", "SELECT pg_current_snapshot()::text")
            .text(0, 0));
}

std::string PostgresStore::othersChangeStamp() {
    // This store's own writes change it too: a stamp that says too much only
    // costs the cursor a second reading of the keys.
    return changeStamp();
}

bool PostgresStore::sameTable(const Store& other) const {
    const auto* server = dynamic_cast<const PostgresStore*>(&other);
    return server != nullptr && server->m_tableIdentity == m_tableIdentity;
}

const std::string& PostgresStore::quoted(Column column) const {
    return m_quotedNames[static_cast<std::size_t>(column)];
}

std::string PostgresStore::columnList() const {
    std::string list;
    for (int i = 0; i < model::kColumnCount; ++i) {
        if (i > 0)
            list += ", ";
        list += quoted(static_cast<Column>(i));
    }
    return list;
}

std::int64_t PostgresStore::countRows() {
    return m_connection->read(std::string("SELECT count(*) FROM ") + kTable).int64(0, 0);
}

std::size_t PostgresStore::readRows(std::int64_t after, std::size_t limit,
                                    const std::function<void(const Row&)>& take) {
    const std::string& key = quoted(Column::UniqueId);
    const std::string sql = "SELECT " + m_selectColumns + " FROM " + kTable + " WHERE " + key +
                            " > $1 ORDER BY " + key + " LIMIT $2";
    const Result result = m_connection->readPrepared(
        "read_rows", sql, Params().add(after).add(static_cast<std::int64_t>(limit)));
    Row row;
    for (int r = 0; r < result.rows(); ++r) {
        for (int c = 0; c < model::kColumnCount; ++c) {
            auto& value = row[static_cast<std::size_t>(c)];
            if (result.isNull(r, c))
                value.reset();
            else if (value)
                value->assign(result.text(r, c));
            else
                value.emplace(result.text(r, c));
        }
        take(row);
    }
    return static_cast<std::size_t>(result.rows());
}

void PostgresStore::requireWritable() const {
    if (m_readOnly)
        m_connection->fail(Kind::ReadOnly, kMayOnlyRead);
}

// The transaction's id goes with BEGIN in the same round trip, so that a
// COMMIT cut off by a lost link can be settled.
void PostgresStore::beginWrite() {
    requireWritable();
    m_txid = m_connection->begin("BEGIN; SELECT txid_current()").int64(0, 0);
}

void PostgresStore::beginChange() {
    // Each row written is locked until the end; others write other rows.
    beginWrite();
}

void PostgresStore::beginSnapshot() {
    m_connection->begin("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
}

void PostgresStore::commit() {
    m_connection->commit(std::exchange(m_txid, std::nullopt));
}

void PostgresStore::rollback() noexcept {
    m_txid.reset();
    m_connection->rollback();
}

bool PostgresStore::lastCommitStored() {
    return m_connection->settleCommit();
}

bool PostgresStore::reserveKeys(std::int64_t largest) {
    requireWritable();
    Transaction transaction(*m_connection);
    // Saves in progress end first (a moment; lock_timeout bounds the wait),
    // and new rows wait only until the sequence has moved past the copies.
    m_connection->execute(std::string("LOCK TABLE ") + kTable + " IN SHARE ROW EXCLUSIVE MODE", {},
                          WaitFor::Analyses);
    const bool empty =
        m_connection->read(std::string("SELECT NOT EXISTS (SELECT FROM ") + kTable + ")")
            .text(0, 0) == "t";
    if (empty && largest > 0)
        moveKeysPast(largest);
    transaction.commit();
    return empty;
}

void PostgresStore::moveKeysPast(std::int64_t largest) {
    // The sequence that numbers new rows: the column's own, or for a table
    // made by hand the one its default draws from, owned or not.
    const Result sequence = m_connection->read(
        std::string("SELECT coalesce(pg_get_serial_sequence('") + kTable +
            "', $1)::regclass, (SELECT d.refobjid::regclass FROM pg_attrdef ad JOIN pg_depend d ON "
            "d.classid = 'pg_attrdef'::regclass AND d.objid = ad.oid AND d.refclassid = "
            "'pg_class'::regclass JOIN pg_class s ON s.oid = d.refobjid AND s.relkind = 'S' "
            "JOIN pg_attribute a ON a.attrelid = ad.adrelid AND a.attnum = ad.adnum "
            "WHERE ad.adrelid = to_regclass('" +
            kTable + "') AND a.attname = $1 LIMIT 1))::text",
        Params().add(std::string_view(m_uniqueIdName)));
    if (sequence.isNull(0, 0))
        m_connection->fail(
            Kind::NotADatabase,
            VANTREL_TRANSLATE_NOOP(
                "vantrel::data::DatabaseError",
                "cannot keep the uniqueid of copied analyses: the default of its "
                "uniqueid draws from no sequence, so the server's next new key could "
                "be one of theirs. Make uniqueid an identity column, or copy into the "
                "table once it holds an analysis (the copies then get new keys)."));
    // Never back: others may have taken keys beyond the copies already.
    m_connection->read(
        "SELECT setval($1::regclass, greatest($2::bigint, pg_sequence_last_value($1::regclass)))",
        Params().add(sequence.optionalText(0, 0)).add(largest));
}

void PostgresStore::insertRows(std::span<const Row> rows, bool keepKeys,
                               std::vector<std::int64_t>* newKeys) {
    const int first = keepKeys ? 0 : 1;
    std::string head = std::string("INSERT INTO ") + kTable + " (";
    for (int c = first; c < model::kColumnCount; ++c) {
        if (c > first)
            head += ", ";
        head += quoted(static_cast<Column>(c));
    }
    head += ") ";
    if (keepKeys && m_identityAlways)
        head += "OVERRIDING SYSTEM VALUE ";
    head += "VALUES ";
    std::int64_t largestKey = 0;
    for (std::size_t start = 0; start < rows.size(); start += kInsertBatch) {
        const std::size_t count = std::min(kInsertBatch, rows.size() - start);
        std::string sql = head;
        Params params;
        int parameter = 1;
        for (std::size_t r = 0; r < count; ++r) {
            const Row& row = rows[start + r];
            sql += r == 0 ? "(" : ", (";
            for (int c = first; c < model::kColumnCount; ++c) {
                if (c > first)
                    sql += ", ";
                sql += '$';
                sql += std::to_string(parameter++);
                params.add(row[static_cast<std::size_t>(c)]);
            }
            sql += ')';
        }
        const bool wantKeys = newKeys && !keepKeys;
        // The keys come back in the order of the rows in VALUES.
        if (wantKeys)
            sql += " RETURNING " + quoted(Column::UniqueId);
        const Result inserted = m_connection->execute(sql, params, WaitFor::Analyses);
        for (int r = 0; wantKeys && r < inserted.rows(); ++r)
            newKeys->push_back(inserted.int64(r, 0));
        if (keepKeys) {
            for (std::size_t r = 0; r < count; ++r) {
                const auto& key = rows[start + r][0];
                if (key)
                    largestKey = std::max<std::int64_t>(largestKey, std::stoll(*key));
            }
        }
    }
    // The next key the server gives comes after the copied ones.
    if (keepKeys && largestKey > 0)
        moveKeysPast(largestKey);
}

TeamDatabaseResult createTeamDatabase(std::string_view uri, const PasswordPrompt& prompt,
                                      WaitHook waiting, TeamDatabaseResult* jobTables) {
    TeamDatabaseResult result = TeamDatabaseResult::AlreadyThere;
    std::unique_ptr<Connection> connection = Connection::open(uri, prompt, std::move(waiting));
    {
        if (connection->read(kTableExists).text(0, 0) != "t") {
            std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + kTable +
                              " (\"uniqueid\" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
            for (int c = 1; c < model::kColumnCount; ++c) {
                std::string name(model::columnNames()[static_cast<std::size_t>(c)]);
                std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) {
                    return static_cast<char>(std::tolower(ch));
                });
                sql += ", " + quote(name) + " text";
            }
            sql += ')';
            connection->execute(sql);
            result = TeamDatabaseResult::Created;
        }
    }
    // Whatever was there or was made must be a table the program can use.
    const auto store = PostgresStore::open(std::move(connection));
    Connection& session = store->connection();
    Transaction transaction(session);
    const bool hadJobTables = session.read(jobs::kServerJobTablesExist).text(0, 0) == "t";
    // Tables already there get what later versions added to them.
    jobs::createServerJobTables(session);
    // The timing studies' tables too, so that logins that may not make
    // tables can keep studies.
    timing::createServerTimingTables(session);
    transaction.commit();
    if (jobTables)
        *jobTables = hadJobTables ? TeamDatabaseResult::AlreadyThere : TeamDatabaseResult::Created;
    return result;
}

} // namespace vantrel::data::postgres

/*
 * Builds a database inside one transaction at a work path and gives it the target's name only at
 * the end. The constructor opens the output file, connects to its work path, begins the
 * transaction, makes the table and prepares one insert that append() reuses for each row.
 * publish() commits, closes the connection and only then hands the name over. The prepared insert
 * doubles as the sign that the writer is open: once publish() has dropped it, append(),
 * connection() and publish() throw InvalidOperation.
 */
#include "data/StrainDatabaseWriter.h"

#include "data/DatabaseError.h"
#include "data/OutputFile.h"
#include "data/StrainSchemaSql.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Sql.h"
#include "data/sqlite/Statement.h"

#include <system_error>
#include <vector>

namespace vantrel::data {

namespace {

using Kind = DatabaseError::Kind;

// The refusal is asked for first, so it wins even over file_exists; only an error that neither
// case covers is reported with the system's own words.
[[noreturn]] void cannotWrite(const std::filesystem::path& target, const std::error_code& error) {
    if (std::optional<Text> refusal = notAFileRefusal(target, error))
        throw DatabaseError(Kind::Storage, 0, std::move(*refusal));
    if (error == std::errc::file_exists)
        throw DatabaseError(
            Kind::AlreadyExists, 0,
            sqlite::fileMessage(target,
                                VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                       "already exists; it was left as it is.")));
    throw DatabaseError(
        Kind::Storage, 0,
        sqlite::fileMessage(target, {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                            "could not be written: %1."),
                                     {error.message()}}));
}

} // namespace

struct StrainDatabaseWriter::State {
    // Members are destroyed in reverse order, so when the constructor throws and the destructor
    // never runs, the statement still goes before its connection and the connection before the
    // file.
    std::unique_ptr<OutputFile> file;
    std::unique_ptr<sqlite::Connection> connection;
    std::unique_ptr<sqlite::Statement> insert;
};

StrainDatabaseWriter::StrainDatabaseWriter(const std::filesystem::path& target,
                                           const std::string& tableSql)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    try {
        s.file = std::make_unique<OutputFile>(target);
    } catch (const std::system_error& error) {
        cannotWrite(target, error.code());
    }
    s.connection = sqlite::Connection::openWork(s.file->workPath(), target);
    std::string script = sql::kBeginImmediate;
    script += ";\n";
    script += tableSql.empty() ? std::string(kStrainSchemaSql) : tableSql;
    s.connection->execute(script);
    std::vector<model::Column> all;
    for (int i = 0; i < model::kColumnCount; ++i)
        all.push_back(static_cast<model::Column>(i));
    // The columns stand in enum order, so parameter i + 1 belongs to column i, which append()
    // counts on.
    s.insert = std::make_unique<sqlite::Statement>(*s.connection, sql::insertRow(all));
}

StrainDatabaseWriter::~StrainDatabaseWriter() {
    State& s = *m_state;
    s.insert.reset();
    s.connection.reset();
}

void StrainDatabaseWriter::append(std::int64_t uniqueid, const Row& row) {
    State& s = *m_state;
    if (!s.insert)
        throw DatabaseError(Kind::InvalidOperation, 0,
                            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                   "The new database is already complete."));
    sqlite::ResetOnExit reset(*s.insert);
    s.insert->bind(1, uniqueid);
    // Column 0 is the uniqueid bound above, so row[0] is never read; row[3], say, goes to
    // parameter 4.
    for (int i = 1; i < model::kColumnCount; ++i)
        s.insert->bind(i + 1, row[static_cast<std::size_t>(i)]);
    s.insert->step();
}

sqlite::Connection& StrainDatabaseWriter::connection() {
    if (!m_state->insert)
        throw DatabaseError(Kind::InvalidOperation, 0,
                            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                   "The new database is already complete."));
    return *m_state->connection;
}

void StrainDatabaseWriter::publish(bool replaceExisting) {
    State& s = *m_state;
    if (!s.insert)
        throw DatabaseError(Kind::InvalidOperation, 0,
                            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                   "The new database is already complete."));
    s.insert.reset();
    // The insert is already gone here, so a failed commit leaves the writer closed too: a second
    // publish() throws rather than trying again.
    s.connection->execute(sql::kCommit);
    s.connection.reset();
    try {
        s.file->publish(replaceExisting ? OutputFile::Existing::Replace
                                        : OutputFile::Existing::Keep);
    } catch (const std::system_error& error) {
        cannotWrite(s.file->target(), error.code());
    }
}

} // namespace vantrel::data

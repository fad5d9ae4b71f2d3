#include "data/StrainDatabaseWriter.h"

#include "data/DatabaseError.h"
#include "data/StrainSchemaSql.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Sql.h"
#include "data/sqlite/Statement.h"

#if __has_include(<fcntl.h>) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <unistd.h>
#define VANTREL_HAS_FSYNC 1
#endif

#include <system_error>
#include <vector>

namespace vantrel::data {

namespace {

using Kind = DatabaseError::Kind;

std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path named = file;
    named += suffix;
    return named;
}

void removeWithJournal(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::remove(withSuffix(file, "-journal"), ignored);
}

// The rename must reach the disk before the caller tells the analyst it is done.
void syncFolder(const std::filesystem::path& file) {
#ifdef VANTREL_HAS_FSYNC
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    (void)file;
#endif
}

[[noreturn]] void cannotPublish(const std::filesystem::path& target, const std::error_code& error) {
    throw DatabaseError(
        Kind::Storage, 0,
        sqlite::fileMessage(target, "could not be written: " + error.message() + "."));
}

} // namespace

struct StrainDatabaseWriter::State {
    std::filesystem::path target;
    std::filesystem::path work;
    std::unique_ptr<sqlite::Connection> connection;
    std::unique_ptr<sqlite::Statement> insert;
    bool published = false;
};

StrainDatabaseWriter::StrainDatabaseWriter(const std::filesystem::path& target)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.target = target;
    s.work = withSuffix(target, ".converting");
    // What a killed conversion left behind.
    removeWithJournal(s.work);
    try {
        s.connection = sqlite::Connection::createNew(s.work);
        std::string script = sql::kBeginImmediate;
        script += ";\n";
        script += kStrainSchemaSql;
        s.connection->execute(script);
        std::vector<model::Column> all;
        for (int i = 0; i < model::kColumnCount; ++i)
            all.push_back(static_cast<model::Column>(i));
        s.insert = std::make_unique<sqlite::Statement>(*s.connection, sql::insertRow(all));
    } catch (...) {
        s.insert.reset();
        s.connection.reset();
        removeWithJournal(s.work);
        throw;
    }
}

StrainDatabaseWriter::~StrainDatabaseWriter() {
    State& s = *m_state;
    s.insert.reset();
    s.connection.reset();
    if (!s.published)
        removeWithJournal(s.work);
}

const std::filesystem::path& StrainDatabaseWriter::workFile() const noexcept {
    return m_state->work;
}

void StrainDatabaseWriter::append(std::int64_t uniqueid, const Row& row) {
    State& s = *m_state;
    if (!s.insert)
        throw DatabaseError(Kind::InvalidOperation, 0, "The new database is already complete.");
    sqlite::ResetOnExit reset(*s.insert);
    s.insert->bind(1, uniqueid);
    for (int i = 1; i < model::kColumnCount; ++i)
        s.insert->bind(i + 1, row[static_cast<std::size_t>(i)]);
    s.insert->step();
}

void StrainDatabaseWriter::publish(bool replaceExisting) {
    State& s = *m_state;
    if (!s.insert)
        throw DatabaseError(Kind::InvalidOperation, 0, "The new database is already complete.");
    s.insert.reset();
    s.connection->execute(sql::kCommit);
    s.connection.reset();
    std::error_code error;
    if (replaceExisting) {
        std::filesystem::rename(s.work, s.target, error);
        if (error)
            cannotPublish(s.target, error);
    } else {
        // A hard link appears whole and fails when the name is taken, so an
        // existing file is never replaced, even by a race.
        std::filesystem::create_hard_link(s.work, s.target, error);
        if (error == std::errc::file_exists)
            throw DatabaseError(
                Kind::AlreadyExists, 0,
                sqlite::fileMessage(s.target, "already exists; it was left as it is."));
        if (error) {
            // A file system without hard links: the check has to do.
            if (std::filesystem::exists(s.target))
                throw DatabaseError(
                    Kind::AlreadyExists, 0,
                    sqlite::fileMessage(s.target, "already exists; it was left as it is."));
            error.clear();
            std::filesystem::rename(s.work, s.target, error);
            if (error)
                cannotPublish(s.target, error);
        }
        removeWithJournal(s.work);
    }
    s.published = true;
    syncFolder(s.target);
}

} // namespace vantrel::data

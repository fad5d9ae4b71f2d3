/*
 * Creates a new database file holding just the schema, building it under a temporary name and
 * giving it the requested name only after the schema is committed. Failures leave as DatabaseError
 * or as whatever the SQLite layer threw, after the temporary has been removed. A taken name is
 * reported as AlreadyExists.
 */
#include "data/StrainDatabaseFile.h"

#include "data/DatabaseError.h"
#include "data/StrainSchemaSql.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Sql.h"

#include <atomic>
#include <chrono>
#include <string>
#include <system_error>

namespace vantrel::data {

namespace {

using Kind = DatabaseError::Kind;

[[noreturn]] void alreadyExists(const std::filesystem::path& file) {
    throw DatabaseError(
        Kind::AlreadyExists, 0,
        sqlite::fileMessage(file, VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                         "already exists; it was left as it is.")));
}

// A name beside the target that no other writer picks.
std::filesystem::path temporaryBeside(const std::filesystem::path& file) {
    // Keeps names apart when two calls in this process read the same clock value: Strain.mdb gives
    // Strain.mdb.new-S-0, then Strain.mdb.new-S-1 for the same stamp S.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // Staying in the target's folder matters, since neither a hard link nor a rename can cross
    // file systems.
    std::filesystem::path temporary = file;
    temporary += ".new-" + std::to_string(stamp) + "-" + std::to_string(counter++);
    return temporary;
}

// Errors are dropped so that cleaning up never displaces the exception being handled; a file
// already gone is no error here.
void removeQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    std::filesystem::path journal = file;
    journal += "-journal";
    std::filesystem::remove(journal, ignored);
}

} // namespace

void createStrainDatabase(const std::filesystem::path& file) {
    std::error_code unknown;
    if (std::filesystem::exists(file, unknown))
        alreadyExists(file);
    const std::filesystem::path temporary = temporaryBeside(file);
    try {
        {
            // The inner block lets go of the connection before the file is linked or renamed.
            const auto connection = sqlite::Connection::createNew(temporary);
            std::string script = sql::kBeginImmediate;
            script += ";\n";
            script += kStrainSchemaSql;
            script += "\n";
            script += sql::kCommit;
            script += ";";
            connection->execute(script);
        }
        // A hard link appears atomically and fails when the name is taken, so
        // an existing file is never replaced, even by a race.
        std::error_code linkError;
        std::filesystem::create_hard_link(temporary, file, linkError);
        if (linkError == std::errc::file_exists)
            alreadyExists(file);
        if (linkError) {
            // A file system without hard links: the check above has to do.
            if (std::filesystem::exists(file, unknown))
                alreadyExists(file);
            // A failure here throws filesystem_error, which becomes a Storage error below.
            std::filesystem::rename(temporary, file);
        }
    } catch (const std::filesystem::filesystem_error& error) {
        removeQuietly(temporary);
        throw DatabaseError(
            Kind::Storage, 0,
            sqlite::fileMessage(file, {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                              "could not be written: %1."),
                                       {error.code().message()}}));
    } catch (...) {
        removeQuietly(temporary);
        throw;
    }
    // After a link the data stays under the target's name; after a rename nothing is left to
    // remove.
    removeQuietly(temporary);
}

} // namespace vantrel::data

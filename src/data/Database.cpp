#include "data/Database.h"

#include "data/DatabaseError.h"
#include "data/MissingColumns.h"
#include "data/postgres/PostgresStore.h"
#include "data/postgres/ServerAddress.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Sql.h"
#include "data/sqlite/SqliteStore.h"
#include "data/sqlite/Statement.h"
#include "model/Columns.h"

#include <sqlite3.h>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define VANTREL_HAS_ACCESS 1
#endif

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <fstream>
#include <string>

namespace vantrel::data {

namespace {

using Kind = DatabaseError::Kind;

[[noreturn]] void refuse(const std::filesystem::path& file, Kind kind, std::string_view problem) {
    throw DatabaseError(kind, 0, sqlite::fileMessage(file, problem));
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// What SQLite cannot say: that the file is there at all, that it is a folder,
// that it is empty, or that it is an Access file from the program's old days.
void checkFileItself(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        refuse(file, Kind::FileNotFound, "was not found.");
    if (std::filesystem::is_directory(status))
        refuse(file, Kind::NotADatabase, "is a folder, not a database file.");
    if (!std::filesystem::is_regular_file(status))
        refuse(file, Kind::NotADatabase, "is not a database file.");
    if (std::filesystem::file_size(file, error) == 0 && !error)
        refuse(file, Kind::NotADatabase, "is empty; it is not a Vantrel database.");

    std::array<char, 32> header{};
    std::ifstream in(file, std::ios::binary);
    in.read(header.data(), header.size());
    const std::string_view start(header.data(), static_cast<std::size_t>(in.gcount()));
    if (start.size() > 4 && (start.substr(4).starts_with("Standard Jet DB") ||
                             start.substr(4).starts_with("Standard ACE DB")))
        refuse(file, Kind::NotADatabase,
               "is a Microsoft Access database, which this version of Vantrel cannot read; it "
               "needs a SQLite database.");
}

void checkTable(const sqlite::Connection& connection) {
    {
        sqlite::Statement findTable(connection, sql::kFindStrainTable);
        if (!findTable.step())
            connection.fail(Kind::NoStrainTable, "has no table Strain.");
    }
    std::bitset<model::kColumnCount> present;
    bool uniqueIdIsKey = false;
    sqlite::Statement columns(connection, sql::kStrainColumns);
    while (columns.step()) {
        const auto column = model::findColumn(columns.text(0));
        if (!column)
            continue;
        present.set(static_cast<std::size_t>(*column));
        if (*column == model::Column::UniqueId)
            uniqueIdIsKey = equalsNoCase(columns.text(1), "INTEGER") && columns.int64(2) == 1;
    }
    if (!present.all())
        connection.fail(Kind::MissingColumns, missingColumnsText(present));
    if (!uniqueIdIsKey)
        connection.fail(Kind::NotADatabase,
                        "is not a Vantrel database: uniqueid is not the integer key of table "
                        "Strain.");
    // Rows are found by uniqueid, so the database itself must number every
    // row: a key that is not the rowid may be NULL, and such rows would
    // never show, nor would a new analysis stored without a number.
    sqlite::Statement keyIndexes(connection, sql::kStrainKeyIndexes);
    if (keyIndexes.step())
        connection.fail(Kind::NotADatabase,
                        "cannot be used: the database does not number the rows of table Strain "
                        "itself (its uniqueid is declared as a key that may stay empty, such as "
                        "INTEGER PRIMARY KEY DESC or a table WITHOUT ROWID), so some analyses "
                        "could not be shown. uniqueid must be declared INTEGER PRIMARY KEY.");
}

// Writes nothing: BEGIN IMMEDIATE takes the write lock, ROLLBACK gives it back
// before any page has changed.
void checkWritable(const sqlite::Connection& connection) {
    if (sqlite3_db_readonly(connection.handle(), "main") == 1)
        connection.fail(Kind::ReadOnly, "is read-only.");
#ifdef VANTREL_HAS_ACCESS
    // Every write makes a journal beside the file, so the folder must take one.
    std::filesystem::path folder = connection.file().parent_path();
    if (folder.empty())
        folder = ".";
    if (access(folder.c_str(), W_OK) != 0)
        connection.fail(Kind::ReadOnly, "cannot be written: its folder is read-only.");
#endif
    connection.execute(sql::kBeginImmediate);
    connection.execute(sql::kRollback);
}

} // namespace

Database::Database(std::unique_ptr<Store> store, std::filesystem::path file)
    : m_store(std::move(store)), m_file(std::move(file)) {
}

Database::~Database() = default;

const std::filesystem::path& Database::file() const noexcept {
    return m_file;
}

bool Database::onServer() const noexcept {
    return m_file.empty();
}

const std::string& Database::name() const noexcept {
    return m_store->name();
}

bool Database::readOnly() const noexcept {
    return m_store->readOnly();
}

void Database::requireWritable() const {
    if (readOnly() && onServer())
        throw DatabaseError(Kind::ReadOnly, 0,
                            postgres::serverMessage(name(), postgres::kMayOnlyRead));
    if (readOnly())
        throw DatabaseError(Kind::ReadOnly, 0,
                            sqlite::fileMessage(m_file, sqlite::kOpenedForReading));
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& location,
                                         std::chrono::milliseconds busyTimeout, Access access,
                                         const PasswordPrompt& prompt, WaitHook waiting) {
    const std::u8string text = location.u8string();
    const std::string_view uri(reinterpret_cast<const char*>(text.data()), text.size());
    if (postgres::isServerUri(uri))
        return std::unique_ptr<Database>(
            new Database(postgres::PostgresStore::open(uri, prompt, std::move(waiting)), {}));
    const std::filesystem::path& file = location;
    checkFileItself(file);
    auto connection = sqlite::Connection::openExisting(file, busyTimeout);
    checkTable(*connection);
    try {
        checkWritable(*connection);
    } catch (const DatabaseError& error) {
        if (access != Access::ReadIfNotWritable || error.kind() != DatabaseError::Kind::ReadOnly)
            throw;
        // Opened for reading, SQLite never tries the journal the folder cannot take.
        connection = sqlite::Connection::openExisting(file, busyTimeout, true);
    }
    return std::unique_ptr<Database>(
        new Database(sqlite::SqliteStore::over(std::move(connection)), file));
}

} // namespace vantrel::data

/*
 * Joins an opened store to the path it came from and passes name and write-permission questions on
 * to that store. An empty path is the sole mark of a server connection, so open() must decide
 * which kind it has before it builds the object.
 */
#include "data/Database.h"

#include "data/DatabaseError.h"
#include "data/OpenStore.h"
#include "data/postgres/PostgresStore.h"
#include "data/postgres/ServerAddress.h"
#include "data/sqlite/Connection.h"

#include <string>

namespace vantrel::data {

namespace {

using Kind = DatabaseError::Kind;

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
    // The server case comes first because m_file is empty there, so a message built from the file
    // would name nothing. Code 0 says that SQLite reported no failure.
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
    // A view into text, which therefore has to stay alive until the last use of where, below.
    const std::string_view where(reinterpret_cast<const char*>(text.data()), text.size());
    auto store = openStore(where, {.access = access,
                                   .busyTimeout = busyTimeout,
                                   .prompt = prompt,
                                   .waiting = std::move(waiting)});
    const bool onServer = postgres::isServerUri(where);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Database>(
        new Database(std::move(store), onServer ? std::filesystem::path() : location));
}

} // namespace vantrel::data

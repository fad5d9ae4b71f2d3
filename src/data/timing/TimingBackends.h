#pragma once

#include "data/PasswordPrompt.h"
#include "data/timing/TimingStore.h"

#include <memory>
#include <string_view>

namespace vantrel::data {
class Store;
namespace sqlite {
class Connection;
}
namespace postgres {
class Connection;
}
namespace jobs {
class JobStore;
}
} // namespace vantrel::data

namespace vantrel::data::timing {

// The studies and stills in a Strain.mdb file, over a connection someone
// else keeps open for as long as the backend.
std::unique_ptr<TimingBackend> sqliteTimingBackend(const sqlite::Connection& connection);

// The same in a team database on a PostgreSQL server, found on the
// connection's search path as "Strain" is. A write locks the study's or
// still's row (FOR UPDATE) before it compares it, so that two analysts
// saving one study take turns and the second sees the first's changes. The
// first write makes the tables when the login may create tables there;
// otherwise --create-team-database makes them.
std::unique_ptr<TimingBackend> postgresTimingBackend(postgres::Connection& connection,
                                                     bool readOnly);

// Over a connection of its own to the database at location (a Strain.mdb
// file, never created, or a team database's URI).
std::unique_ptr<TimingStore> openTimingStore(std::string_view location, bool readOnly,
                                             const PasswordPrompt& prompt = {});

// Beside a store's table Strain or beside a job store, over its connection
// (so that a copy reads and writes them in its transactions); nothing for a
// store of another kind.
std::unique_ptr<TimingBackend> timingBackendBeside(Store& store);
std::unique_ptr<TimingBackend> timingBackendBeside(jobs::JobStore& store);

// "t" when the timing tables are all there.
inline constexpr char kServerTimingTablesExist[] =
    "SELECT to_regclass('\"TimingStudy\"') IS NOT NULL AND "
    "to_regclass('\"TimingMark\"') IS NOT NULL AND to_regclass('\"TimingStill\"') IS NOT NULL";

// Makes the timing tables where they are not there yet, in a transaction the
// caller holds.
void createServerTimingTables(postgres::Connection& connection);

} // namespace vantrel::data::timing

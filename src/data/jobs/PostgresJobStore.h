#pragma once

#include "data/PasswordPrompt.h"
#include "data/ServerWait.h"
#include "data/jobs/BackedJobStore.h"

#include <memory>
#include <string_view>

namespace vantrel::data::postgres {
class Connection;
}

namespace vantrel::data::jobs {

// The jobs in a team database on a PostgreSQL server, in tables
// "RevisedStrainJob", "RevisedStrainTask" and "RevisedStrainSubtask" beside
// "Strain" (found on the connection's search path, as "Strain" is).
//
// A write locks the job's row (FOR UPDATE) before it reads what it checks,
// so that two analysts saving one job take turns and the second sees the
// first's changes; waits are bounded by the connection's lock and statement
// timeouts. The first saved job makes the tables when the login may create
// tables there; otherwise --create-team-database makes them. A write whose
// COMMIT a lost link cut off is settled by asking the server
// (postgres::Connection::commit), as BackedJobStore says.
class PostgresJobStore : public BackedJobStore {
public:
    // Over a connection someone else keeps open for as long as this store.
    PostgresJobStore(postgres::Connection& connection, bool readOnly);
    static std::unique_ptr<PostgresJobStore> open(std::string_view uri, bool readOnly,
                                                  const PasswordPrompt& prompt = {},
                                                  WaitHook waiting = {});
    ~PostgresJobStore() override;

    postgres::Connection& connection() noexcept { return m_connection; }
    bool readOnly() const noexcept { return m_readOnly; }

private:
    // The backend keeps owned, when given, open for as long as the store.
    PostgresJobStore(postgres::Connection& connection, bool readOnly,
                     std::unique_ptr<postgres::Connection> owned);

    postgres::Connection& m_connection;
    bool m_readOnly;
};

// "t" when the job tables are all there.
inline constexpr char kServerJobTablesExist[] =
    "SELECT to_regclass('\"RevisedStrainJob\"') IS NOT NULL AND "
    "to_regclass('\"RevisedStrainTask\"') IS NOT NULL AND "
    "to_regclass('\"RevisedStrainSubtask\"') IS NOT NULL";

// Makes the job tables where they are not there yet, in a transaction the
// caller holds; tables already there are left as they are, but for the
// column of a job's notes, which tables made before it get.
void createServerJobTables(postgres::Connection& connection);

} // namespace vantrel::data::jobs

#pragma once

#include "data/jobs/BackedJobStore.h"

#include <filesystem>
#include <memory>

namespace vantrel::data::sqlite {
class Connection;
}

namespace vantrel::data::jobs {

// The jobs in a Strain.mdb file, in tables RevisedStrainJob,
// RevisedStrainTask and RevisedStrainSubtask beside Strain.
class SqliteJobStore : public BackedJobStore {
public:
    // Over a connection someone else keeps open for as long as this store.
    explicit SqliteJobStore(const sqlite::Connection& connection);
    // Over a connection of its own to an existing file (never created).
    static std::unique_ptr<SqliteJobStore> open(const std::filesystem::path& file,
                                                bool readOnly = false);
    ~SqliteJobStore() override;

    // For what is kept beside the jobs in the same file.
    const sqlite::Connection& connection() const noexcept { return m_connection; }

private:
    // The backend keeps owned, when given, open for as long as the store.
    SqliteJobStore(const sqlite::Connection& connection, std::unique_ptr<sqlite::Connection> owned);

    const sqlite::Connection& m_connection;
};

} // namespace vantrel::data::jobs

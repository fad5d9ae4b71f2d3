#include "data/sqlite/Transaction.h"

#include "data/sqlite/Connection.h"
#include "data/sqlite/Sql.h"

#include <sqlite3.h>

namespace vantrel::data::sqlite {

Transaction::Transaction(const Connection& connection) : connection_(connection) {
    // Every write is a transaction; on a file opened for reading none begins.
    if (connection_.readOnly())
        connection_.fail(DatabaseError::Kind::ReadOnly, kOpenedForReading);
    connection_.execute(sql::kBeginImmediate);
}

Transaction::~Transaction() {
    // A failed COMMIT can leave the transaction open; SQLite may also have
    // rolled back on its own already, in which case there is nothing to do.
    if (!finished_ && !sqlite3_get_autocommit(connection_.handle()))
        sqlite3_exec(connection_.handle(), sql::kRollback, nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    connection_.execute(sql::kCommit);
    finished_ = true;
}

} // namespace vantrel::data::sqlite

#include "data/sqlite/Transaction.h"

#include "data/sqlite/Connection.h"
#include "data/sqlite/Sql.h"

#include <sqlite3.h>

namespace vantrel::data::sqlite {

Transaction::Transaction(const Connection& connection) : m_connection(connection) {
    // Every write is a transaction; on a file opened for reading none begins.
    if (m_connection.readOnly())
        m_connection.fail(DatabaseError::Kind::ReadOnly, kOpenedForReading);
    m_connection.execute(sql::kBeginImmediate);
}

Transaction::~Transaction() {
    // A failed COMMIT can leave the transaction open; SQLite may also have
    // rolled back on its own already, in which case there is nothing to do.
    if (!m_finished && !sqlite3_get_autocommit(m_connection.handle()))
        sqlite3_exec(m_connection.handle(), sql::kRollback, nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    m_connection.execute(sql::kCommit);
    m_finished = true;
}

} // namespace vantrel::data::sqlite

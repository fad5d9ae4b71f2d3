#pragma once

namespace vantrel::data::sqlite {

class Connection;

// One write, all or nothing: begins in the constructor (IMMEDIATE, so the
// write lock is taken at once and the busy timeout applies there), rolls back
// in the destructor unless commit() succeeded.
class Transaction {
public:
    explicit Transaction(const Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    const Connection& m_connection;
    bool m_finished = false;
};

} // namespace vantrel::data::sqlite

#pragma once

// Transactions of a store's backend (rollback(), beginRead(), endRead()),
// ended on every way out of the store's function.
namespace vantrel::data {

// Ends a write that did not reach its commit; the database drops whatever
// it had begun.
template <typename Backend> class WriteScope {
public:
    explicit WriteScope(Backend& backend) : m_backend(backend) {}
    ~WriteScope() {
        if (!m_done)
            m_backend.rollback();
    }
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;
    void done() { m_done = true; }

private:
    Backend& m_backend;
    bool m_done = false;
};

// Several reads that see one moment; inside a transaction already open,
// that transaction's.
template <typename Backend> class ReadScope {
public:
    explicit ReadScope(Backend& backend) : m_backend(backend), m_began(backend.beginRead()) {}
    ~ReadScope() {
        if (m_began)
            m_backend.endRead();
    }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    Backend& m_backend;
    bool m_began;
};

} // namespace vantrel::data

#pragma once

#include "data/StoredValue.h"
#include "model/Columns.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::data {

// The 24 values of one analysis in model::Column order; nullopt is NULL.
using Row = std::array<std::optional<std::string>, model::kColumnCount>;

using StoredRow = std::array<StoredValue, model::kColumnCount>;

class StoreTransaction;

enum class TransactionKind { Write, Change, Snapshot };

// Table Strain in one kind of database: the Strain.mdb file (SQLite) or a
// team database on a PostgreSQL server. Whatever is the same for both (the
// cursor, copying) is written once over this; each kind keeps its SQL and its
// connection to itself. Every failure is a DatabaseError.
class Store {
public:
    virtual ~Store() = default;

    // How messages and captions name the database: the file's path, or
    // "team on db.example.org" (never a password).
    virtual const std::string& name() const noexcept = 0;

    virtual std::int64_t countRows() = 0;

    // Up to `limit` whole rows with keys above `after`, in key order, passed
    // to take; returns how many there were. For copying a table in batches.
    virtual std::size_t readRows(std::int64_t after, std::size_t limit,
                                 const std::function<void(const Row&)>& take) = 0;

    // A transaction of the store's own, rolled back when it ends without
    // commit(): also when beginning it fails half way, after its first statement.
    [[nodiscard]] StoreTransaction transaction(TransactionKind kind);

    // Before a copy's write transaction: true when the table holds no row
    // yet and rows others add from now on get keys above `largest`, so that
    // the copies may keep theirs. A store whose write transaction keeps
    // other writers out anyway only says whether it is empty then.
    virtual bool reserveKeys(std::int64_t largest) {
        (void)largest;
        return true;
    }

    // After a commit that threw OutcomeUnknown: whether that transaction was
    // stored after all. Throws while the store still cannot tell.
    virtual bool lastCommitStored() { return false; }

    // Inserts rows inside a Write transaction; with keepKeys their
    // uniqueid is kept (the caller makes sure no row has it yet) and the
    // store's next new key comes after the largest; without, the store gives
    // each row a new key, and newKeys (when given) gets them in the rows' order.
    virtual void insertRows(std::span<const Row> rows, bool keepKeys,
                            std::vector<std::int64_t>* newKeys = nullptr) = 0;

    // What a cursor asks of the table, each on its own (no transaction) or
    // inside a Change transaction.

    // The largest key; nullopt when the table is empty.
    virtual std::optional<std::int64_t> largestKey() = 0;
    // Up to `limit` keys above `after` and not above `upTo`, ascending,
    // passed to take; returns how many there were.
    virtual std::size_t readKeys(std::int64_t after, std::int64_t upTo, std::size_t limit,
                                 const std::function<void(std::int64_t)>& take) = 0;
    // The row with key into `into`, and with `stored` each column's exact
    // value as well; false when there is none.
    virtual bool readRow(std::int64_t key, Row& into, StoredRow* stored = nullptr) = 0;

    enum class WriteOutcome { Written, Changed, Gone };
    // Sets columns of the row with key to their values, in one statement,
    // only while each still holds exactly what `shown` gives for it (NULL
    // equals NULL; letter case, type and bytes count); Changed when one does
    // not, Gone when there is no such row.
    virtual WriteOutcome updateIfUnchanged(std::int64_t key, std::span<const model::Column> columns,
                                           const Row& values, const StoredRow& shown) = 0;
    // A new row with the given columns set; returns the key the store gave it.
    virtual std::int64_t insertRow(std::span<const model::Column> columns, const Row& values) = 0;
    // False when there was no such row.
    virtual bool deleteRow(std::int64_t key) = 0;

    // Keys in [low, high] of the rows whose employer, job or task contains
    // text, letter case ignored for every letter and '%' and '_' taken as
    // wildcards, ascending, passed to visit until it returns true.
    virtual void findKeys(std::int64_t low, std::int64_t high, std::string_view text,
                          const std::function<bool(std::int64_t)>& visit) = 0;
    // The same as one search that calls waiting every few dozen milliseconds
    // while the store waits for it: for a store that searches faster in one
    // go than in many short steps (a server scanning with all its cores).
    // waiting may use the store for anything but another search.
    virtual bool searchesWhileWaiting() const noexcept { return false; }
    virtual void findKeysWaiting(std::int64_t low, std::int64_t high, std::string_view text,
                                 const std::function<bool(std::int64_t)>& visit,
                                 const std::function<void()>& waiting) {
        (void)waiting;
        findKeys(low, high, text, visit);
    }

    // Equal stamps taken at two moments: nothing in the table changed in between.
    virtual std::string changeStamp() = 0;
    // Equal stamps: nothing in the table changed in between but through this
    // store itself.
    virtual std::string othersChangeStamp() = 0;
    // True when other is open on this very table (so that keys read through
    // one are the other's too).
    virtual bool sameTable(const Store& other) const = 0;
    // Writes are refused at once (the file could only be opened for reading,
    // or the server lets this login only read).
    virtual bool readOnly() const noexcept = 0;

protected:
    friend class StoreTransaction;
    // All of what happens between beginWrite() and commit() is stored, or
    // none of it (for copying many rows).
    virtual void beginWrite() = 0;
    // A read that sees one moment of the table throughout (for copying).
    virtual void beginSnapshot() = 0;
    // A few writes of single rows, all or nothing, while others go on
    // writing other rows.
    virtual void beginChange() = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
};

// An open transaction of a store: rolled back when it ends without commit().
class StoreTransaction {
public:
    using Kind = TransactionKind;

    StoreTransaction(StoreTransaction&& other) noexcept : m_store(other.m_store) {
        other.m_store = nullptr;
    }
    StoreTransaction& operator=(StoreTransaction&&) = delete;
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;
    ~StoreTransaction() {
        if (m_store != nullptr)
            m_store->rollback();
    }

    void commit() {
        m_store->commit();
        m_store = nullptr;
    }

private:
    friend class Store;
    explicit StoreTransaction(Store& store) noexcept : m_store(&store) {}

    Store* m_store;
};

inline StoreTransaction Store::transaction(TransactionKind kind) {
    // Owned before the first statement goes out, so that a begin that fails
    // half way (BEGIN sent, what follows refused) is rolled back as well.
    StoreTransaction owner(*this);
    switch (kind) {
    case TransactionKind::Write:
        beginWrite();
        break;
    case TransactionKind::Change:
        beginChange();
        break;
    case TransactionKind::Snapshot:
        beginSnapshot();
        break;
    }
    return owner;
}

} // namespace vantrel::data

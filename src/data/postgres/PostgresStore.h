#pragma once

#include "data/Store.h"
#include "data/postgres/Connection.h"
#include "data/postgres/ServerFold.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel::data::postgres {

// Table "Strain" of a team database on a PostgreSQL server.
//
// open() checks what the cursor relies on before anything can go wrong
// halfway: the table exists (as "Strain" on the connection's search path),
// it has the 24 columns (matched without regard to case, so that a table
// made by hand with unquoted names serves as well) and uniqueid is an integer
// that the server gives (an identity or a sequence default). It writes
// nothing and never changes the table.
class PostgresStore : public Store {
public:
    static std::unique_ptr<PostgresStore>
    open(std::string_view uri, const PasswordPrompt& prompt = {}, WaitHook waiting = {});
    static std::unique_ptr<PostgresStore> open(std::unique_ptr<Connection> connection);
    ~PostgresStore() override;

    const std::string& name() const noexcept override { return m_connection->name(); }

    std::int64_t countRows() override;
    std::size_t readRows(std::int64_t after, std::size_t limit,
                         const std::function<void(const Row&)>& take) override;
    bool reserveKeys(std::int64_t largest) override;
    bool lastCommitStored() override;
    void insertRows(std::span<const Row> rows, bool keepKeys,
                    std::vector<std::int64_t>* newKeys = nullptr) override;

    std::optional<std::int64_t> largestKey() override;
    std::size_t readKeys(std::int64_t after, std::int64_t upTo, std::size_t limit,
                         const std::function<void(std::int64_t)>& take) override;
    bool readRow(std::int64_t key, Row& into, StoredRow* stored = nullptr) override;
    WriteOutcome updateIfUnchanged(std::int64_t key, std::span<const model::Column> columns,
                                   const Row& values, const StoredRow& shown) override;
    std::int64_t insertRow(std::span<const model::Column> columns, const Row& values) override;
    bool deleteRow(std::int64_t key) override;
    void findKeys(std::int64_t low, std::int64_t high, std::string_view text,
                  const std::function<bool(std::int64_t)>& visit) override;
    bool searchesWhileWaiting() const noexcept override { return true; }
    void findKeysWaiting(std::int64_t low, std::int64_t high, std::string_view text,
                         const std::function<bool(std::int64_t)>& visit,
                         const std::function<void()>& waiting) override;
    std::string changeStamp() override;
    std::string othersChangeStamp() override;
    bool sameTable(const Store& other) const override;
    bool readOnly() const noexcept override { return m_readOnly; }

    Connection& connection() noexcept { return *m_connection; }
    void setWaitHook(WaitHook waiting) { m_connection->setWaitHook(std::move(waiting)); }

protected:
    void beginWrite() override;
    void beginSnapshot() override;
    void beginChange() override;
    void commit() override;
    void rollback() noexcept override;

private:
    explicit PostgresStore(std::unique_ptr<Connection> connection);
    void readColumns();
    // The column's name as the table spells it, quoted for SQL.
    const std::string& quoted(model::Column column) const;
    std::string columnList() const;
    void requireWritable() const;
    // The server's next new key comes after largest.
    void moveKeysPast(std::int64_t largest);
    // One scan of the find, on the search session when there is one.
    Result scan(const std::string& key, const std::string& sql, const Params& params,
                const std::function<void()>& waiting);
    Result scanOnce(const std::string& key, const std::string& sql, const Params& params,
                    const std::function<void()>& waiting);
    // True when visit asked to stop.
    bool findInBatches(const ServerFold::Search& search, std::int64_t low, std::int64_t high,
                       bool scan, const std::function<bool(std::int64_t)>& visit,
                       const std::function<void()>& waiting = {});

    std::unique_ptr<Connection> m_connection;
    // The long scans of findKeysWaiting, so that the window's own reading on
    // m_connection can go on meanwhile; opened at the first one.
    std::unique_ptr<Connection> m_searchConnection;
    // The server allows this login one session only.
    bool m_searchOnOneSession = false;
    bool m_readOnly = false;
    // The open write transaction's id.
    std::optional<std::int64_t> m_txid;
    std::array<std::string, model::kColumnCount> m_quotedNames;
    std::string m_uniqueIdName;
    bool m_identityAlways = false;
    std::string m_selectColumns;
    std::string m_selectRow;
    std::string m_keysAfter;
    std::string m_largestKey;
    std::string m_tableIdentity;
    std::string m_findPlain;
    std::string m_findExact;
    ServerFold m_fold;
};

enum class TeamDatabaseResult { Created, AlreadyThere };

// Makes table "Strain" (the 24 columns, uniqueid an identity) in the team
// database at uri, unless a table of that name is already there; an existing
// table is never changed, only checked as open() checks it. Then the tables
// of the jobs, where they are not there yet (jobTables says which it was),
// so that analysts who may not create tables can keep jobs too.
TeamDatabaseResult createTeamDatabase(std::string_view uri, const PasswordPrompt& prompt = {},
                                      WaitHook waiting = {},
                                      TeamDatabaseResult* jobTables = nullptr);

} // namespace vantrel::data::postgres

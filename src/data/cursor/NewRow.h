#pragma once

#include "data/Cursor.h"
#include "data/Store.h"

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vantrel::data::cursor {

// The pending new row of addNew(), and what became of the rows update() sent.
//
// Invariants: values are set and an unsettled insert is kept only while a
// new row is pending; starting a row, cancelling it, storing it or a move
// ends both. lastStored() is the key of the last row stored, for good.
class NewRow {
public:
    bool adding() const noexcept { return m_adding; }
    // A blank pending row, in place of an earlier one.
    void start();
    void end() noexcept;

    void set(std::size_t column, std::optional<std::string> value) {
        m_values[column] = std::move(value);
        m_set.set(column);
    }
    const std::optional<std::string>& value(std::size_t column) const { return m_values[column]; }
    const Cursor::Row& values() const noexcept { return m_values; }
    // The columns given a value, in column order.
    std::vector<model::Column> columnsSet() const;

    // The row is in the table under `key`: nothing is pending any more.
    void stored(std::int64_t key) noexcept;
    std::optional<std::int64_t> lastStored() const noexcept { return m_lastStored; }

    // The row was sent under `key`, but the store could not confirm the
    // commit: it is settled before the row is sent again, so that it is
    // stored once.
    void sentUnconfirmed(std::int64_t key);
    bool unsettled() const noexcept { return m_unsettled.has_value(); }
    std::int64_t unsettledKey() const { return m_unsettled->key; }
    // Whether the unsettled insert was stored; `ask` is asked once, until it
    // answers. When it was not, the insert is forgotten.
    bool unsettledStored(const std::function<bool()>& ask);
    // The columns set differently since the unsettled insert was sent, and
    // in `sent` what it stored in them (as text).
    std::vector<model::Column> changedSinceSent(StoredRow& sent) const;

private:
    struct Unsettled {
        std::int64_t key;
        Cursor::Row sent;
        std::bitset<model::kColumnCount> sentSet;
        std::optional<bool> stored;
    };

    bool m_adding = false;
    Cursor::Row m_values;
    std::bitset<model::kColumnCount> m_set;
    std::optional<Unsettled> m_unsettled;
    std::optional<std::int64_t> m_lastStored;
};

} // namespace vantrel::data::cursor

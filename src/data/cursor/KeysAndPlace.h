#pragma once

#include "data/Keyset.h"
#include "data/Store.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace vantrel::data::cursor {

enum class Place { BeforeFirst, OnRow, AfterLast, OnDeletedPlace };

// The keys of a cursor's rows, read from the store in steps, and the
// cursor's place among them.
//
// Invariants: the keyset holds, in ascending order, the keys of the table's
// rows up to readThrough (the cursor's rows are the table's rows with keys up
// to largestKey when it opened, later rows of others having larger keys)
// and the rows stored through the cursor, less the rows that left it; once
// readThrough reaches largestKey every key is known (keysComplete). On a row,
// index is that row's; on a deleted row's place, index is that of the row
// after it (the keyset's size when there is none) and deletedKey its key.
// An empty keyset with keys still to read is filled at once. changes()
// counts every change to the keyset other than reading more of it.
class KeysAndPlace {
public:
    explicit KeysAndPlace(Store& store) : m_store(store) {}

    // The table's keys, to be read from the start.
    void openOnTable();
    // The keys `other` has read, as a cursor that has just opened on them.
    void startFrom(const KeysAndPlace& other);
    // True while nobody else has changed the table since the keys began to be read.
    bool keysAreTheTables() { return m_store.othersChangeStamp() == m_versionAtOpen; }

    const Keyset& keyset() const noexcept { return m_keyset; }
    bool keysComplete() const noexcept { return m_keysComplete; }
    std::uint64_t rowsLeft() const noexcept { return m_rowsLeft; }
    std::uint64_t changes() const noexcept { return m_changes; }

    // Reads up to `count` more keys.
    void readMoreKeys(std::size_t count) { readKeys(count, m_largestKey); }
    // Reads keys until the row at `at` is known or there are no more; true when it is.
    bool readThroughIndex(std::size_t at);
    // Reads keys until `key`'s place is known.
    void readThroughKey(std::int64_t key);
    void readAllKeys();
    bool noRows() {
        readThroughIndex(0);
        return m_keyset.empty();
    }
    // The key range a find searches; the cursor has rows.
    std::int64_t firstKey() const { return m_keyset.front(); }
    std::int64_t lastKey() const { return m_keysComplete ? m_keyset.back() : m_largestKey; }

    Place place() const noexcept { return m_place; }
    bool onRow() const noexcept { return m_place == Place::OnRow; }
    std::size_t index() const noexcept { return m_index; }
    std::int64_t deletedKey() const noexcept { return m_deletedKey; }
    bool bof() const noexcept {
        return m_place == Place::BeforeFirst || (m_place == Place::AfterLast && m_keyset.empty());
    }
    bool eof() const noexcept {
        return m_place == Place::AfterLast || (m_place == Place::BeforeFirst && m_keyset.empty());
    }

    void arriveOn(std::size_t at) {
        m_place = Place::OnRow;
        m_index = at;
        m_keyset.reach(at);
    }
    void arriveOff(Place off) noexcept { m_place = off; }

    // Takes the row at `at` out of the cursor; true when it was the current
    // row, whose place the cursor is left on.
    bool remove(std::size_t at);
    // A row stored through the cursor under `key`; `largest` is the table's
    // largest key once it was in, when known. True when the current row left.
    bool addStored(std::int64_t key, std::optional<std::int64_t> largest);

private:
    // Reads up to `count` keys above readThrough and not above `upTo`.
    void readKeys(std::size_t count, std::int64_t upTo);

    Store& m_store;
    Keyset m_keyset;
    std::int64_t m_readThrough = std::numeric_limits<std::int64_t>::min();
    std::int64_t m_largestKey = 0;
    bool m_keysComplete = false;
    // Others' changes to the table when the keys began to be read.
    std::string m_versionAtOpen;
    std::uint64_t m_rowsLeft = 0;
    std::uint64_t m_changes = 0;

    Place m_place = Place::BeforeFirst;
    std::size_t m_index = 0;
    std::int64_t m_deletedKey = 0;
};

} // namespace vantrel::data::cursor

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel::data {

// The keys (uniqueid) of a cursor's rows in cursor order, ascending, and the
// record count as the cursor reports it: the rows reached so far, plus the
// rows added through the cursor, less the rows that left it.
//
// The order is the table's rowid order, which a row added later keeps, since
// the store gives every new row a larger key. The keys are kept as runs of
// consecutive numbers, which is what an AUTOINCREMENT key mostly makes: a
// table without gaps takes a few bytes however long it is, and the worst
// case (every other key missing) 16 bytes per row.
//
// A cursor may read its keys in steps: the keyset then holds the keys read
// so far, which are the first ones in cursor order.
class Keyset {
public:
    // Appends a key read when the cursor opened (ascending order).
    void load(std::int64_t key);

    std::size_t size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    std::int64_t at(std::size_t index) const;
    std::int64_t front() const { return m_runs.front().firstKey; }
    std::int64_t back() const;

    std::optional<std::size_t> indexOf(std::int64_t key) const;

    // The cursor has been on the row at index: every row up to it counts.
    void reach(std::size_t index);
    // A row stored through the cursor, with a key above every other; it goes
    // to the end.
    void append(std::int64_t key);
    // A row stored through the cursor whose key is below others: once a
    // table's largest possible key is taken, SQLite gives a new row a free
    // key at random. It takes its place in key order and counts at once;
    // returns its index.
    std::size_t insert(std::int64_t key);
    // A row deleted through the cursor, or found gone.
    void erase(std::size_t index);

    std::size_t recordCount() const noexcept {
        return m_reached + m_addedBeyond + m_insertedAhead.size();
    }

    // The same keys, with no row reached yet: the keyset of a cursor that
    // has just opened on them.
    Keyset freshCopy() const;

private:
    // Keys firstKey, firstKey + 1, ... up to the next run's start index.
    struct Run {
        std::int64_t firstKey;
        std::size_t startIndex;
    };

    std::size_t runOf(std::size_t index) const;
    std::size_t runLength(std::size_t run) const;

    std::vector<Run> m_runs;
    std::size_t m_size = 0;
    // Rows [0, m_reached) have been reached.
    std::size_t m_reached = 0;
    // Rows added through the cursor that lie at or beyond m_reached; they are
    // always the last m_addedBeyond keys.
    std::size_t m_addedBeyond = 0;
    // Keys insert()ed at or beyond m_reached: they count before they are reached.
    std::vector<std::int64_t> m_insertedAhead;
};

} // namespace vantrel::data

/*
 * Stores ascending keys as runs of consecutive numbers and converts between a key and its index by
 * binary search over the runs. Each run holds only its first key and start index; its length
 * follows from the next run's start, or from m_size for the last one. Every insertion or removal
 * must therefore shift the starts of all later runs and change m_size along with them.
 */
#include "data/Keyset.h"

#include <algorithm>
#include <stdexcept>

namespace vantrel::data {

void Keyset::load(std::int64_t key) {
    // Keys 1, 2, 3, 7 give the runs {1, 0} and {7, 3}: 7 does not follow 3, so it opens a run at
    // index 3.
    if (m_runs.empty() || key - 1 != back())
        m_runs.push_back(Run{key, m_size});
    ++m_size;
}

std::size_t Keyset::runLength(std::size_t run) const {
    const std::size_t end = run + 1 < m_runs.size() ? m_runs[run + 1].startIndex : m_size;
    return end - m_runs[run].startIndex;
}

std::size_t Keyset::runOf(std::size_t index) const {
    if (index >= m_size)
        throw std::out_of_range("Keyset: no row at that index");
    const auto after =
        std::upper_bound(m_runs.begin(), m_runs.end(), index,
                         [](std::size_t i, const Run& r) { return i < r.startIndex; });
    // The first run starts at 0, so the search never stops at the first run and the subtraction
    // cannot wrap.
    return static_cast<std::size_t>(after - m_runs.begin()) - 1;
}

std::int64_t Keyset::at(std::size_t index) const {
    const Run& run = m_runs[runOf(index)];
    return run.firstKey + static_cast<std::int64_t>(index - run.startIndex);
}

std::int64_t Keyset::back() const {
    const Run& run = m_runs.back();
    return run.firstKey + static_cast<std::int64_t>(m_size - 1 - run.startIndex);
}

std::optional<std::size_t> Keyset::indexOf(std::int64_t key) const {
    const auto after =
        std::upper_bound(m_runs.begin(), m_runs.end(), key,
                         [](std::int64_t k, const Run& r) { return k < r.firstKey; });
    if (after == m_runs.begin())
        return std::nullopt;
    const std::size_t run = static_cast<std::size_t>(after - m_runs.begin()) - 1;
    // The run found has the last first key not above key. A key in the gap after it gives an
    // offset past the run's length: 5 in {1, 0}, {7, 3} has offset 4 against length 3.
    const auto offset = static_cast<std::uint64_t>(key - m_runs[run].firstKey);
    if (offset >= runLength(run))
        return std::nullopt;
    return m_runs[run].startIndex + offset;
}

void Keyset::reach(std::size_t index) {
    if (index < m_reached)
        return;
    m_reached = index + 1;
    std::erase_if(m_insertedAhead, [this](std::int64_t key) { return *indexOf(key) < m_reached; });
    // Added rows now reached move from one count to the other. With 12 rows, the last 2 appended,
    // reach(10) sets m_reached to 11 and leaves 1 beyond, so the count is 12. The index must be
    // below size().
    m_addedBeyond = std::min(m_addedBeyond, m_size - m_reached);
}

void Keyset::append(std::int64_t key) {
    if (!empty() && key <= back())
        throw std::logic_error("Keyset: a new key must be above every other");
    load(key);
    ++m_addedBeyond;
}

std::size_t Keyset::insert(std::int64_t key) {
    const auto after =
        std::upper_bound(m_runs.begin(), m_runs.end(), key,
                         [](std::int64_t k, const Run& r) { return k < r.firstKey; });
    std::size_t index = 0;
    std::size_t shiftFrom = 0; // the first run whose start moves up by one
    if (after == m_runs.begin()) {
        m_runs.insert(m_runs.begin(), Run{key, 0});
        shiftFrom = 1;
    } else {
        const std::size_t run = static_cast<std::size_t>(after - m_runs.begin()) - 1;
        const std::size_t length = runLength(run);
        const std::int64_t last = m_runs[run].firstKey + static_cast<std::int64_t>(length - 1);
        if (key <= last)
            throw std::logic_error("Keyset: the key is there already");
        index = m_runs[run].startIndex + length;
        // A key just after the run lengthens it without a new entry, because shifting the later
        // starts and m_size is enough.
        if (key - 1 == last) {
            shiftFrom = run + 1;
        } else {
            m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(run) + 1, Run{key, index});
            shiftFrom = run + 2;
        }
    }
    for (std::size_t r = shiftFrom; r < m_runs.size(); ++r)
        ++m_runs[r].startIndex;
    ++m_size;
    if (index < m_reached)
        ++m_reached;
    else
        m_insertedAhead.push_back(key);
    return index;
}

void Keyset::erase(std::size_t index) {
    const std::int64_t key = at(index);
    // The row leaves whichever count held it. One that was read but neither reached nor added was
    // in no count, and the last branch then removes nothing.
    if (index < m_reached)
        --m_reached;
    else if (index >= m_size - m_addedBeyond)
        --m_addedBeyond;
    else
        std::erase(m_insertedAhead, key);

    std::size_t run = runOf(index);
    const std::size_t offset = index - m_runs[run].startIndex;
    const std::size_t length = runLength(run);
    if (length == 1) {
        m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(run));
    } else if (offset == 0) {
        ++m_runs[run].firstKey;
        ++run;
    } else if (offset == length - 1) {
        ++run;
    } else {
        // Split: the keys after the erased one start a run of their own.
        const Run tail{m_runs[run].firstKey + static_cast<std::int64_t>(offset) + 1, index + 1};
        // Erasing index 2 from keys 5 to 9 inserts the tail {8, 3}; the loop below lowers its
        // start to 2, leaving 5, 6 and 8, 9.
        m_runs.insert(m_runs.begin() + static_cast<std::ptrdiff_t>(run) + 1, tail);
        run += 1;
    }
    for (std::size_t r = run; r < m_runs.size(); ++r)
        --m_runs[r].startIndex;
    --m_size;
}

Keyset Keyset::freshCopy() const {
    Keyset copy;
    copy.m_runs = m_runs;
    copy.m_size = m_size;
    return copy;
}

} // namespace vantrel::data

/*
 * Walks a key range in consecutive spans, doubling or halving the span by the time the last one
 * took.
 */
#include "data/cursor/FindProgress.h"

#include <limits>

namespace vantrel::data::cursor {

namespace {

// A long find searches its range in spans of keys sized to take about this long.
constexpr std::chrono::milliseconds kSearchSlice{40};
constexpr std::int64_t kFirstSearchSpan = 1024;

} // namespace

// Both ends are inclusive. Without `between` the first span is the whole range, so the call at the
// bottom is reached only when it is set.
bool searchInSpans(std::int64_t low, std::int64_t high, const std::function<void()>& between,
                   const std::function<bool(std::int64_t, std::int64_t)>& searchSpan) {
    std::int64_t span = kFirstSearchSpan;
    for (;;) {
        std::int64_t spanEnd = high;
        // For keys 1 to 5000 the first span is 1 to 1024 and the next starts at 1025.
        if (between && high - low >= span)
            spanEnd = low + span - 1;
        const auto started = std::chrono::steady_clock::now();
        if (searchSpan(low, spanEnd))
            return true;
        if (spanEnd >= high)
            return false;
        low = spanEnd + 1;
        const auto took = std::chrono::steady_clock::now() - started;
        // Under 20 ms the span doubles, over 80 ms it halves; the limit keeps the doubling from
        // overflowing.
        if (took < kSearchSlice / 2 && span < std::numeric_limits<std::int64_t>::max() / 4)
            span *= 2;
        else if (took > kSearchSlice * 2 && span > 1)
            span /= 2;
        between();
    }
}

} // namespace vantrel::data::cursor

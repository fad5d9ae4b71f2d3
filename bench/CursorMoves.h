#pragma once

// The move probe both store benchmarks run: steps back and forth from random
// rows and jumps to random rows, each followed by reading all 24 fields.

#include "data/Cursor.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace vantrel::bench {

struct MoveTimes {
    std::vector<double> stepping; // seconds per MoveNext/MovePrevious + 24 fields
    std::vector<double> jumping;  // seconds per jump to a random row + 24 fields
    std::size_t bytes = 0;        // read in all, so that nothing is optimised away
};

// From `runs` random rows, 50 steps forward and 50 back each; then `jumps` jumps.
inline MoveTimes timeMoves(data::Cursor& cursor, int runs, int jumps) {
    using Clock = std::chrono::steady_clock;
    cursor.moveLast();
    cursor.moveFirst();
    const std::int64_t count = cursor.recordCount();
    std::mt19937_64 random(7);
    MoveTimes times;
    const auto readAll = [&] {
        for (const auto& value : cursor.row())
            times.bytes += value ? value->size() : 0;
    };
    const auto timed = [](const auto& work) {
        const auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    for (int run = 0; run < runs; ++run) {
        cursor.setAbsolutePosition(static_cast<std::int64_t>(random() % count));
        for (int i = 0; i < 100; ++i) {
            const bool forward = (i / 50) % 2 == 0;
            times.stepping.push_back(timed([&] {
                if (forward && !cursor.eof())
                    cursor.moveNext();
                else if (!cursor.bof())
                    cursor.movePrevious();
                if (cursor.hasCurrentRow())
                    readAll();
            }));
        }
    }
    for (int i = 0; i < jumps; ++i) {
        const auto position = static_cast<std::int64_t>(random() % count);
        times.jumping.push_back(timed([&] {
            cursor.setAbsolutePosition(position);
            readAll();
        }));
    }
    return times;
}

} // namespace vantrel::bench

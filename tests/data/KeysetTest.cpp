// The record count's bookkeeping: rows reached, plus added, less removed.

#include "data/Keyset.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace vantrel::data {
namespace {

// Builds the keyset through load() alone, so no row counts as reached and recordCount() starts at
// 0 however many keys are given. The callers pass the keys in ascending order.
Keyset keysetOf(std::initializer_list<std::int64_t> keys) {
    Keyset keyset;
    for (const std::int64_t key : keys)
        keyset.load(key);
    return keyset;
}

TEST(Keyset, CountsTheRowsReached) {
    Keyset keyset = keysetOf({10, 20, 30, 40});
    EXPECT_EQ(keyset.recordCount(), 0u);
    keyset.reach(0);
    EXPECT_EQ(keyset.recordCount(), 1u);
    // Jumps over row 1, yet the count goes from 1 to 3: it follows the highest index reached plus
    // one, not the number of calls.
    keyset.reach(2);
    EXPECT_EQ(keyset.recordCount(), 3u) << "every row up to the one reached";
    // Going back to an earlier row must not lower the count.
    keyset.reach(1);
    EXPECT_EQ(keyset.recordCount(), 3u);
}

TEST(Keyset, AnAddedRowCountsOnceEvenWhenReachedLater) {
    Keyset keyset = keysetOf({10, 20, 30});
    keyset.reach(0);
    keyset.append(50);
    EXPECT_EQ(keyset.recordCount(), 2u);
    // Index 3 is the appended row behind the three loaded ones. Three reached plus one added gives
    // 4; counting key 50 as both reached and added would give 5.
    keyset.reach(3); // MoveLast onto the added row
    EXPECT_EQ(keyset.recordCount(), 4u);
}

TEST(Keyset, ErasingCountsDownWhereverTheRowWas) {
    Keyset keyset = keysetOf({10, 20, 30, 40});
    keyset.reach(1);
    keyset.append(50);
    EXPECT_EQ(keyset.recordCount(), 3u);
    keyset.erase(0); // a reached row
    EXPECT_EQ(keyset.recordCount(), 2u);
    // The first erase moved every later row down by one, so the last index has to be taken from
    // size() again.
    keyset.erase(keyset.size() - 1); // the added row
    EXPECT_EQ(keyset.recordCount(), 1u);
    // The rows are now 20, 30 and 40 with only 20 reached, so index 1 is key 30.
    keyset.erase(1); // a row not reached yet: not counted anyway
    EXPECT_EQ(keyset.recordCount(), 1u);
    EXPECT_EQ(keyset.size(), 2u);
}

TEST(Keyset, FindsKeys) {
    const Keyset keyset = keysetOf({3, 8, 21});
    EXPECT_EQ(keyset.indexOf(8), 1u);
    EXPECT_EQ(keyset.indexOf(9), std::nullopt);
}

} // namespace
} // namespace vantrel::data

namespace vantrel::data {
namespace {

// The runs of consecutive keys behave as the plain list of keys would.
TEST(Keyset, BehavesAsAPlainListUnderRandomChanges) {
    // The fixed seed repeats the same sequence on each run, so a reported trial and step can be
    // reproduced.
    std::mt19937 random(42);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<std::int64_t> model;
        Keyset keyset;
        std::int64_t key = 1;
        for (int i = 0; i < 300; ++i) {
            // The other steps are 2 to 6 wide, so the keys rise strictly and the gaps split them
            // into several runs.
            key += random() % 4 == 0 ? 2 + random() % 5 : 1; // mostly consecutive
            model.push_back(key);
            keyset.load(key);
        }
        // Stopping on an empty model also keeps the random() % model.size() below from dividing by
        // zero.
        for (int step = 0; step < 400 && !model.empty(); ++step) {
            const int what = static_cast<int>(random() % 10);
            if (what < 6) {
                const std::size_t at = random() % model.size();
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
                keyset.erase(at);
            } else if (what < 8) {
                // Continues from the highest key ever used, even if its row has been erased, so
                // the appended key is above all those left. A step of 1 can extend the last run, a
                // larger one leaves a gap.
                key += 1 + random() % 3;
                model.push_back(key);
                keyset.append(key);
            } else {
                keyset.reach(random() % model.size());
            }
            ASSERT_EQ(keyset.size(), model.size());
            for (std::size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(keyset.at(i), model[i]) << "trial " << trial << " step " << step;
                ASSERT_EQ(keyset.indexOf(model[i]), i);
            }
            // The step may have erased the last row, and front() and back() of an empty vector are
            // undefined.
            if (!model.empty()) {
                ASSERT_EQ(keyset.front(), model.front());
                ASSERT_EQ(keyset.back(), model.back());
                ASSERT_EQ(keyset.indexOf(model.back() + 1), std::nullopt);
            }
        }
    }
}

TEST(Keyset, KeysWithGapsAreFoundAndMissedCorrectly) {
    Keyset keyset = keysetOf({1, 2, 3, 7, 8, 20});
    EXPECT_EQ(keyset.indexOf(0), std::nullopt);
    EXPECT_EQ(keyset.indexOf(4), std::nullopt);
    EXPECT_EQ(keyset.indexOf(8), 4u);
    EXPECT_EQ(keyset.indexOf(20), 5u);
    EXPECT_EQ(keyset.indexOf(21), std::nullopt);
    // Key 2 goes and leaves 1 and 3 as separate runs, so position 1 now holds 3.
    keyset.erase(1); // splits 1..3
    EXPECT_EQ(keyset.at(1), 3);
    EXPECT_EQ(keyset.indexOf(2), std::nullopt);
    // 15 fits a gap but lies below the last key, 20, and append() takes keys in ascending order
    // only.
    EXPECT_THROW(keyset.append(15), std::logic_error);
}

} // namespace
} // namespace vantrel::data

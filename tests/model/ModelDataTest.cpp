/*
 * Checks two sets of fixed data: the column names with their lookup, and the three rating scales
 * with their levels. Column lookup ignores case, while level lookup needs the exact text, and both
 * give an empty optional for an unknown name. The tests share no state and can run in any order.
 */
#include "model/Columns.h"
#include "model/RatingScale.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vantrel::model;

namespace {

TEST(Columns, LookUpWithoutRegardToCase) {
    EXPECT_EQ(findColumn("StrainIndex"), Column::StrainIndex);
    EXPECT_EQ(findColumn("Percentduration"), Column::PercentDuration);
    EXPECT_EQ(findColumn("EMPLOYER"), Column::Employer);
    EXPECT_EQ(findColumn("hoursperday"), Column::HoursPerDay);
    // Only case is forgiven; a blank inside the name makes it unknown.
    EXPECT_EQ(findColumn("strain index"), std::nullopt);
    EXPECT_EQ(findColumn(""), std::nullopt);
}

// Relies on the Column values running from 0 in the same order as columnNames(). A column added to
// one and not the other, or two names that differ only in case, would fail here.
TEST(Columns, EveryNameFindsItsOwnColumn) {
    for (int i = 0; i < kColumnCount; ++i)
        EXPECT_EQ(findColumn(columnNames()[i]), static_cast<Column>(i)) << columnNames()[i];
    EXPECT_EQ(columnName(Column::UniqueId), "uniqueid");
    EXPECT_EQ(columnName(Column::EffortsPerMinute), "effortsPerMinute");
}

// Copies the names into strings so that the lists are compared by content and order.
std::vector<std::string> namesOf(const RatingScale& scale) {
    std::vector<std::string> names;
    for (const auto& level : scale.levels)
        names.emplace_back(level.name);
    return names;
}

TEST(RatingScales, ListTheirLevelsMildestFirst) {
    EXPECT_EQ(namesOf(intensityScale()), (std::vector<std::string>{"Light", "Somewhat Hard", "Hard",
                                                                   "Very Hard", "Near Maximal"}));
    EXPECT_EQ(namesOf(postureScale()),
              (std::vector<std::string>{"Very Good", "Good", "Fair", "Bad", "Very Bad"}));
    EXPECT_EQ(namesOf(speedScale()),
              (std::vector<std::string>{"Very Slow", "Slow", "Fair", "Fast", "Very Fast"}));
}

TEST(RatingScales, MatchLevelNamesExactly) {
    EXPECT_EQ(intensityScale().multiplierOf("Near Maximal"), 13);
    EXPECT_EQ(intensityScale().multiplierOf("light"), std::nullopt);
    EXPECT_EQ(intensityScale().multiplierOf("Light "), std::nullopt);
    // "Fair" belongs to two scales with different multipliers.
    EXPECT_EQ(postureScale().multiplierOf("Fair"), 1.5);
    EXPECT_EQ(speedScale().multiplierOf("Fair"), 1);
    EXPECT_EQ(speedScale().multiplierOf("Very Fast"), 2);
    EXPECT_EQ(postureScale().multiplierOf("Very Bad"), 3);
}

TEST(RatingScales, KeepDescriptionsAsWritten) {
    // Levels are reached by position, mildest first, so index 4 is "Very Bad".
    EXPECT_EQ(postureScale().levels[4].description,
              "Near extreme. Wrist extension > 60 degrees, wrist flexion >50 degrees, ulnar "
              "deviation > 25 degrees.");
    EXPECT_EQ(speedScale().levels[1].description, "Taking one's own time");
}

} // namespace

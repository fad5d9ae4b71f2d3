/*
 * Checks the arithmetic that turns marked exertions and an observed period, both in milliseconds,
 * into counts, seconds, rates and a hand activity level. Most tests pass a few exertions through
 * figuresOf and compare with values worked by hand; the last calls handActivityLevel directly with
 * a duty cycle and a frequency. Figures that cannot be worked out come back as empty optionals,
 * not as zero, and the tests keep the two apart.
 */
#include "model/timing/Figures.h"

#include <gtest/gtest.h>

namespace {

using namespace vantrel::model::timing;

// Both marks carry the same -1, so the exertions in these tests differ in their times alone.
Exertion between(double fromMs, double toMs) {
    return {{-1, fromMs}, {-1, toMs}};
}

// A minute with exertions of 2, 3 and 1 s: 6 s in all, 3 a minute, 10 % of the
// time. F = 3/60 = 0.05 per second, F^1.31 = 0.019753;
// HAL = 6.56 ln(10) 0.019753 / (1 + 3.18 * 0.019753) = 0.28074.
TEST(Figures, OfAMinuteWorkedByHand) {
    const HandFigures f =
        figuresOf({between(0, 2000), between(10000, 13000), between(30000, 31000)}, 0, 60000);
    EXPECT_DOUBLE_EQ(f.observedSeconds, 60);
    EXPECT_EQ(f.exertions, 3);
    EXPECT_DOUBLE_EQ(f.exertionSeconds, 6);
    EXPECT_DOUBLE_EQ(f.effortsPerMinute.value(), 3);
    EXPECT_DOUBLE_EQ(f.dutyCyclePercent.value(), 10);
    EXPECT_DOUBLE_EQ(f.meanSecondsPerExertion.value(), 2);
    EXPECT_DOUBLE_EQ(f.medianSecondsPerExertion.value(), 2);
    EXPECT_NEAR(f.handActivityLevel.value(), 0.28074, 5e-5);
}

// Period 1 s to 11 s. [0, 2] counts from 1 s (1 s), [5, 6] whole (1 s),
// [10.5, 12] up to 11 s (0.5 s); [11, 13] and [20, 21] lie outside and do not
// count. 3 exertions, 2.5 s: 18 a minute, 25 %, mean 0.8333, median 1;
// F = 0.3, HAL = 6.56 ln(25) 0.3^1.31 / (1 + 3.18 0.3^1.31) = 2.6324.
TEST(Figures, CountOnlyThePartInsideThePeriod) {
    // The fourth exertion starts exactly where the period ends, so touching the edge is not enough
    // to be counted.
    const HandFigures f = figuresOf({between(0, 2000), between(5000, 6000), between(10500, 12000),
                                     between(11000, 13000), between(20000, 21000)},
                                    1000, 11000);
    EXPECT_DOUBLE_EQ(f.observedSeconds, 10);
    EXPECT_EQ(f.exertions, 3);
    EXPECT_DOUBLE_EQ(f.exertionSeconds, 2.5);
    EXPECT_DOUBLE_EQ(f.effortsPerMinute.value(), 18);
    EXPECT_DOUBLE_EQ(f.dutyCyclePercent.value(), 25);
    EXPECT_NEAR(f.meanSecondsPerExertion.value(), 2.5 / 3, 1e-12);
    // The median is taken from the clipped lengths 0.5, 1 and 1 s; the full lengths 2, 1 and 1.5 s
    // would give 1.5.
    EXPECT_DOUBLE_EQ(f.medianSecondsPerExertion.value(), 1);
    EXPECT_NEAR(f.handActivityLevel.value(), 2.6324, 5e-5);
}

TEST(Figures, MedianOfAnEvenCountIsTheMeanOfTheMiddleTwo) {
    // Given out of order: 4, 1, 3, 2 s.
    const HandFigures f = figuresOf(
        {between(0, 4000), between(5000, 6000), between(7000, 10000), between(20000, 22000)}, 0,
        30000);
    // Sorted, the middle two are 2 and 3 s. Taken in the order given they would be 1 and 3 s, and
    // the result 2.
    EXPECT_DOUBLE_EQ(f.medianSecondsPerExertion.value(), 2.5);
    EXPECT_DOUBLE_EQ(f.meanSecondsPerExertion.value(), 2.5);
}

TEST(Figures, AnExertionMarkedBackwardsCountsForward) {
    // The marks run from 3 s back to 1 s and still count as 2 s, not as -2 s or as nothing.
    const HandFigures f = figuresOf({between(3000, 1000)}, 0, 10000);
    EXPECT_EQ(f.exertions, 1);
    EXPECT_DOUBLE_EQ(f.exertionSeconds, 2);
}

TEST(Figures, NoExertionsGiveNoMeanNoMedianAndNoLevel) {
    const HandFigures f = figuresOf({}, 0, 30000);
    EXPECT_EQ(f.exertions, 0);
    // A rate needs only observed time, so 0 exertions in 30 s is a true zero. A mean or median
    // needs at least one exertion and stays empty.
    EXPECT_DOUBLE_EQ(f.effortsPerMinute.value(), 0);
    EXPECT_DOUBLE_EQ(f.dutyCyclePercent.value(), 0);
    EXPECT_FALSE(f.meanSecondsPerExertion);
    EXPECT_FALSE(f.medianSecondsPerExertion);
    EXPECT_FALSE(f.handActivityLevel);
}

TEST(Figures, APeriodOfNoLengthGivesNoRates) {
    // A period that ends before it starts is treated as empty, not turned round as a backward
    // exertion is. The exertion spans both periods, so the count of 0 comes from the period
    // itself.
    for (const auto& [from, to] : {std::pair{5000.0, 5000.0}, std::pair{8000.0, 2000.0}}) {
        const HandFigures f = figuresOf({between(0, 10000)}, from, to);
        EXPECT_DOUBLE_EQ(f.observedSeconds, 0);
        EXPECT_EQ(f.exertions, 0);
        EXPECT_FALSE(f.effortsPerMinute);
        EXPECT_FALSE(f.dutyCyclePercent);
        EXPECT_FALSE(f.handActivityLevel);
    }
}

TEST(Figures, HandActivityLevelAgainstWorkedValues) {
    struct Case {
        double duty, frequency;
        std::optional<double> level;
    };
    // 6.56 ln(50) / 4.18 = 6.1394; 6.56 ln(100) / 4.18 = 7.2273;
    // 0.5^1.31 = 0.40334: 6.56 ln(100) 0.40334 / 2.28263 = 5.3380.
    const Case cases[] = {
        {50, 1, 6.1394},      {100, 1, 7.2273},      {150, 1, 7.2273}, // above 100 % taken as 100
        {100, 0.5, 5.3380},   {0.5, 1, 0.0},                           // ln D < 0: the bottom
        {0, 1, std::nullopt}, {-3, 1, std::nullopt}, {50, 0, std::nullopt},
    };
    // A duty of 0.5 at frequency 1 works out at about -1.09 and is raised to 0, whereas a duty or
    // frequency of 0 gives no level at all.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "D=" << c.duty << " F=" << c.frequency);
        const std::optional<double> level = handActivityLevel(c.duty, c.frequency);
        // This must stop the test on a mismatch, because the expected level is dereferenced below
        // whenever the actual one exists.
        ASSERT_EQ(level.has_value(), c.level.has_value());
        if (level) {
            // The worked levels are rounded to four decimals, so they can be off by up to half a
            // unit in the last place.
            EXPECT_NEAR(*level, *c.level, 5e-5);
        }
    }
}

} // namespace

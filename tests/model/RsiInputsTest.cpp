/*
 * Checks what is accepted as input before scoring, from a single text up to a whole job.
 * readNumber and readPosture turn text into a value or a refusal, while checkSubtask, checkTask
 * and checkJob take values that are already numbers and return a refusal or nothing. A refusal
 * carries the problem and the field, and where they apply the text and the zero-based sub-task and
 * task; describe turns it into a sentence. The last test covers the action level, which falls back
 * to 10 instead of refusing.
 */
#include "model/rsi/ActionLevel.h"
#include "model/rsi/Inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vantrel::model::rsi;

namespace {

struct Accepted {
    Field field;
    const char* text;
    double value;
};

TEST(RsiInputs, ReadsOneNumberWithBlanksAround) {
    // Each range has its own kind of ends: 0 is allowed for intensity, Borg rating and posture
    // degrees, but efforts, seconds and hours must be above 0, hence the tiny values tried for
    // them.
    const std::vector<Accepted> cases{
        {Field::Intensity, "0.3", 0.3},
        {Field::Intensity, "  0.3\t", 0.3},
        {Field::Intensity, ".5", 0.5},
        {Field::Intensity, "1.", 1.0},
        {Field::Intensity, "+0.25", 0.25},
        {Field::Intensity, "0", 0.0},  // the bottom of the range is allowed
        {Field::Intensity, "1", 1.0},  // and the top
        {Field::Intensity, "-0", 0.0}, // still nothing
        {Field::Intensity, "3e-1", 0.3},
        {Field::BorgCR10, "10", 10.0},
        {Field::BorgCR10, "0", 0.0},
        {Field::EffortsPerMinute, "120", 120.0},
        {Field::EffortsPerMinute, "0.001", 0.001},
        {Field::SecondsPerExertion, "1E2", 100.0},
        {Field::PostureDegrees, "0", 0.0},
        {Field::PostureDegrees, "90", 90.0},
        {Field::HoursPerDay, "24", 24.0},
        {Field::HoursPerDay, "0.01", 0.01},
    };
    for (const Accepted& c : cases) {
        const NumberReading reading = readNumber(c.field, c.text);
        // The refusal is described only if there is one, since an accepted reading leaves it empty
        // and it must not be dereferenced then.
        EXPECT_TRUE(reading.ok()) << fieldName(c.field) << " \"" << c.text
                                  << "\": " << (reading.refusal ? describe(*reading.refusal) : "");
        // Compares exactly, so the text must be read as the same double the compiler makes of the
        // literal.
        EXPECT_EQ(reading.value, c.value) << c.text;
    }
}

struct Refused {
    Field field;
    const char* text;
    Problem problem;
};

TEST(RsiInputs, RefusesWhatIsNotOneNumberInRange) {
    // The problem depends on how far the reading gets: nothing but blanks is Empty, text that is
    // not one plain number is NotANumber, and only a complete number can be OutOfRange. So 1e999
    // is out of range although no double can hold it, and 1e-999 counts as 0, which efforts do not
    // allow.
    const std::vector<Refused> cases{
        {Field::Intensity, "", Problem::Empty},
        {Field::Intensity, " \t ", Problem::Empty},
        {Field::Intensity, "abc", Problem::NotANumber},
        {Field::Intensity, "0,3", Problem::NotANumber}, // a comma is no decimal point here
        {Field::Intensity, "0.3x", Problem::NotANumber},
        {Field::Intensity, "0.3 0.4", Problem::NotANumber},
        {Field::Intensity, "0 .3", Problem::NotANumber},
        {Field::Intensity, ".", Problem::NotANumber},
        {Field::Intensity, "+", Problem::NotANumber},
        {Field::Intensity, "--1", Problem::NotANumber},
        {Field::Intensity, "1e", Problem::NotANumber},
        {Field::Intensity, "1.2.3", Problem::NotANumber},
        {Field::Intensity, "&H1", Problem::NotANumber},
        {Field::Intensity, "0x1", Problem::NotANumber},
        {Field::Intensity, "inf", Problem::NotANumber},
        {Field::Intensity, "nan", Problem::NotANumber},
        {Field::Intensity, "30%", Problem::NotANumber},
        {Field::Intensity, "0.3\n", Problem::NotANumber}, // a line break is not a blank
        {Field::Intensity,
         "\xC2\xA0"
         "0.3",
         Problem::NotANumber}, // nor a no-break space
        {Field::Intensity, "1.01", Problem::OutOfRange},
        {Field::Intensity, "-0.1", Problem::OutOfRange},
        {Field::BorgCR10, "10.5", Problem::OutOfRange},
        {Field::BorgCR10, "-1", Problem::OutOfRange},
        {Field::EffortsPerMinute, "0", Problem::OutOfRange},
        {Field::EffortsPerMinute, "-5", Problem::OutOfRange},
        {Field::EffortsPerMinute, "1e999", Problem::OutOfRange},  // beyond a double
        {Field::EffortsPerMinute, "1e-999", Problem::OutOfRange}, // nothing, then
        {Field::SecondsPerExertion, "0", Problem::OutOfRange},
        {Field::SecondsPerExertion, "-0.5", Problem::OutOfRange},
        {Field::PostureDegrees, "90.5", Problem::OutOfRange},
        {Field::PostureDegrees, "-1", Problem::OutOfRange},
        {Field::HoursPerDay, "0", Problem::OutOfRange},
        {Field::HoursPerDay, "24.01", Problem::OutOfRange},
        {Field::HoursPerDay, "-8", Problem::OutOfRange},
    };
    for (const Refused& c : cases) {
        const NumberReading reading = readNumber(c.field, c.text);
        // An ASSERT, because the lines below dereference the refusal.
        ASSERT_TRUE(reading.refusal) << fieldName(c.field) << " \"" << c.text << "\"";
        EXPECT_EQ(reading.refusal->field, c.field) << c.text;
        EXPECT_EQ(reading.refusal->problem, c.problem) << c.text;
    }
}

TEST(RsiInputs, RefusalsNameTheFieldAndTheAllowedRange) {
    // Dereferences the refusal unchecked, so it may be called only with texts that are refused.
    const auto message = [](Field field, const char* text) {
        return describe(*readNumber(field, text).refusal);
    };
    EXPECT_EQ(message(Field::Intensity, "1.2"),
              "Intensity 1.2 is outside the allowed range; enter a number from 0 to 1.");
    // The message repeats the text without the blanks around it.
    EXPECT_EQ(message(Field::BorgCR10, " 11 "),
              "Borg CR-10 11 is outside the allowed range; enter a number from 0 to 10.");
    EXPECT_EQ(message(Field::EffortsPerMinute, ""),
              "Efforts per minute is empty; enter a number above 0.");
    // Text that is not a number is put in quotes, and the hint about the decimal point is added
    // only for this problem, where a comma is a likely cause.
    EXPECT_EQ(message(Field::SecondsPerExertion, "2,5"),
              "Seconds per exertion \"2,5\" is not one number; enter a number above 0, with "
              "\".\" as the decimal point.");
    EXPECT_EQ(message(Field::PostureDegrees, "100"),
              "Posture degrees 100 is outside the allowed range; enter a number from 0 to 90.");
    EXPECT_EQ(message(Field::HoursPerDay, "25"),
              "Hours per day 25 is outside the allowed range; enter a number above 0 and at "
              "most 24.");
}

// Case and outer blanks are ignored as for numbers, but the word must be complete: "flex" is
// refused.
TEST(RsiInputs, ReadsThePostureByName) {
    EXPECT_EQ(readPosture("flexion").value, Posture::Flexion);
    EXPECT_EQ(readPosture(" Extension ").value, Posture::Extension);
    EXPECT_EQ(readPosture("FLEXION").value, Posture::Flexion);
    const PostureReading bent = readPosture("bent");
    ASSERT_TRUE(bent.refusal);
    EXPECT_EQ(bent.refusal->problem, Problem::NotAPosture);
    EXPECT_EQ(describe(*bent.refusal), "Posture \"bent\" is neither flexion nor extension.");
    EXPECT_EQ(readPosture("").refusal->problem, Problem::Empty);
    EXPECT_EQ(readPosture("flex").refusal->problem, Problem::NotAPosture);
}

TEST(RsiInputs, BorgRatingIsATenthOfTheIntensity) {
    EXPECT_DOUBLE_EQ(intensityFromBorg(3.0), 0.3);
    EXPECT_EQ(intensityFromBorg(10.0), 1.0);
}

// Intensity, posture and degrees are fixed at values within their ranges, so only the efforts and
// seconds passed in can cause a refusal.
Subtask subtask(double efforts, double seconds) {
    return {0.3, efforts, seconds, Posture::Extension, 20.0};
}

// The rule multiplies efforts per minute by seconds per exertion. An empty result means the
// sub-task is accepted, so 12 × 5 = 60 passes and 11 × 5.5 = 60.5 does not.
TEST(RsiInputs, NoMoreThanAMinuteOfExertionPerMinute) {
    EXPECT_FALSE(checkSubtask(subtask(12.0, 5.0)));  // exactly 60: still possible
    EXPECT_FALSE(checkSubtask(subtask(0.3, 200.0))); // 60 in decimals, a hair off in binary
    const auto over = checkSubtask(subtask(11.0, 5.5));
    ASSERT_TRUE(over);
    EXPECT_EQ(over->problem, Problem::ExertionOverMinute);
    EXPECT_EQ(describe(*over), "Efforts per minute × seconds per exertion is 60.5 seconds of "
                               "exertion per minute; it can be at most 60.");
}

TEST(RsiInputs, NoMoreThanAMinuteForTheSubtasksOfATaskTogether) {
    EXPECT_FALSE(checkTask({{subtask(10.0, 3.0), subtask(15.0, 2.0)}, 8.0})); // 30 + 30
    // 10 × 3 + 15.5 × 2 = 61, although neither sub-task is over the minute alone.
    const auto together = checkTask({{subtask(10.0, 3.0), subtask(15.5, 2.0)}, 8.0});
    ASSERT_TRUE(together);
    EXPECT_EQ(together->problem, Problem::TaskExertionOverMinute);
    EXPECT_EQ(together->text, "61");
    EXPECT_EQ(together->subtask, kNoIndex); // no one sub-task is at fault
    EXPECT_NE(describe(*together).find("at most 60"), std::string::npos);

    // A sub-task over the minute on its own is named.
    const auto alone = checkTask({{subtask(1.0, 1.0), subtask(20.0, 4.0)}, 8.0});
    ASSERT_TRUE(alone);
    // The total of 1 + 80 seconds is over the minute as well, so this also shows that a sub-task's
    // own fault is reported before the fault of the sum.
    EXPECT_EQ(alone->problem, Problem::ExertionOverMinute);
    EXPECT_EQ(alone->subtask, 1u);
}

// Values that never were text skip readNumber, so the checks must apply the same ranges again.
// Each case has one bad value, and the refusal must name its field.
TEST(RsiInputs, ValuesStoredOrComputedAreCheckedToo) {
    const std::vector<std::pair<Subtask, Field>> cases{
        {{1.5, 10.0, 2.0, Posture::Flexion, 10.0}, Field::Intensity},
        {{0.3, 0.0, 2.0, Posture::Flexion, 10.0}, Field::EffortsPerMinute},
        {{0.3, 10.0, -2.0, Posture::Flexion, 10.0}, Field::SecondsPerExertion},
        {{0.3, 10.0, 2.0, Posture::Flexion, 95.0}, Field::PostureDegrees},
        {{0.3, 10.0, 2.0, Posture::Extension, NAN}, Field::PostureDegrees},
    };
    // NaN is the case to watch: every ordered comparison with it is false, so a test for "below
    // the minimum or above the maximum" would let it through. It must come out as OutOfRange like
    // the others.
    for (const auto& [inputs, field] : cases) {
        const auto refusal = checkSubtask(inputs);
        ASSERT_TRUE(refusal) << fieldName(field);
        EXPECT_EQ(refusal->field, field);
        EXPECT_EQ(refusal->problem, Problem::OutOfRange);
    }
    // The sub-task is valid, so the refusal can only come from the hours, which must be above 0.
    const auto noHours = checkTask({{subtask(10.0, 2.0)}, 0.0});
    ASSERT_TRUE(noHours);
    EXPECT_EQ(noHours->field, Field::HoursPerDay);
}

// 16 + 8 hours fill the day exactly and pass; 16 + 8.5 make 24.5 and are refused.
TEST(RsiInputs, TheTasksOfAJobFitInADay) {
    const Task a{{subtask(10.0, 2.0)}, 16.0};
    const Task b{{subtask(10.0, 2.0)}, 8.0};
    const Task c{{subtask(10.0, 2.0)}, 8.5};
    EXPECT_FALSE(checkJob({a, b}));
    // 8.1 + 8.1 + 7.8 is 24 in decimals, a hair off in binary.
    EXPECT_FALSE(
        checkJob({{{subtask(1, 1)}, 8.1}, {{subtask(1, 1)}, 8.1}, {{subtask(1, 1)}, 7.8}}));
    const auto over = checkJob({a, c});
    ASSERT_TRUE(over);
    EXPECT_EQ(over->problem, Problem::JobOverDay);
    EXPECT_EQ(over->field, Field::HoursPerDay);
    EXPECT_EQ(
        describe(*over),
        "The tasks of the job add up to 24.5 hours per day; together they can be at most 24.");

    // A fault inside a task names the task and the sub-task.
    const auto inside = checkJob({a, {{subtask(10.0, 2.0), subtask(-1.0, 2.0)}, 4.0}});
    // The hours add up to 20, so the only fault is the -1 efforts. Both indexes are 1 because
    // counting starts at 0.
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->task, 1u);
    EXPECT_EQ(inside->subtask, 1u);
    EXPECT_EQ(inside->field, Field::EffortsPerMinute);
}

TEST(RsiInputs, EffortsBeyondAnyHandAreRefusedRatherThanScoredAsInfinity) {
    const Task fine{{subtask(10.0, 2.0)}, 4.0};
    // Both numbers are above 0 and their product is about one second, so neither the ranges nor
    // the minute rule catches them. Only a separate limit on size, reported as TooLarge, can do
    // so.
    const Task absurd{{subtask(10.0, 2.0), subtask(1e200, 1e-200)}, 4.0};
    const auto refusal = checkJob({fine, absurd});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->problem, Problem::TooLarge);
    EXPECT_EQ(refusal->field, Field::EffortsPerMinute);
    EXPECT_EQ(refusal->task, 1u);
    EXPECT_EQ(refusal->subtask, 1u);
}

// Text that gives no usable level, whether empty, a word, zero, negative or beyond a double,
// yields the default and no error. A caller therefore cannot tell a bad setting from a missing
// one.
TEST(RsiActionLevel, TheOrganisationsLevelOrTen) {
    EXPECT_EQ(kDefaultActionLevel, 10.0);
    EXPECT_EQ(actionLevelFrom(""), 10.0);
    EXPECT_EQ(actionLevelFrom(" 12.5 "), 12.5);
    EXPECT_EQ(actionLevelFrom("7"), 7.0);
    EXPECT_EQ(actionLevelFrom("ten"), 10.0);
    EXPECT_EQ(actionLevelFrom("0"), 10.0);
    EXPECT_EQ(actionLevelFrom("-3"), 10.0);
    EXPECT_EQ(actionLevelFrom("1e999"), 10.0);
    // The score comes first and the level second; swapped arguments would still compile.
    EXPECT_TRUE(exceedsActionLevel(10.31, 10.0));
    EXPECT_FALSE(exceedsActionLevel(10.0, 10.0)); // at the level, not yet above it
    EXPECT_FALSE(exceedsActionLevel(9.99, 10.0));
}

} // namespace

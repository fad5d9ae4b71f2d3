#include "model/rsi/Multipliers.h"
#include "model/rsi/Scores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vantrel::model::rsi;

namespace {

enum class Curve { Intensity, Efforts, Duration, Flexion, Extension, Hours };

struct MultiplierCase {
    Curve curve;
    double input;
    double expected;
};

// The value of the piece below a break and the limit of the piece above it,
// at the break as the equations write it; meets when they are equal.
struct BreakCase {
    Curve curve;
    double at;
    double below;
    double above;
    bool meets;
};

struct SubtaskCase {
    Subtask inputs;
    SubtaskScore expected;
};

struct TaskCase {
    double hoursPerDay;
    std::vector<SubtaskCase> subtasks;
    std::vector<std::size_t> ranking;
    double cosi;
};

struct JobCase {
    const char* name;
    std::vector<TaskCase> tasks;
    std::vector<std::size_t> ranking;
    double cusi;
};

// The figures, worked out apart from this code by rsi_expected.py.
#include "RsiExpected.inc"

double multiplier(Curve curve, double input) {
    switch (curve) {
    case Curve::Intensity:
        return intensityMultiplier(input);
    case Curve::Efforts:
        return effortsMultiplier(input);
    case Curve::Duration:
        return durationMultiplier(input);
    case Curve::Flexion:
        return postureMultiplier(Posture::Flexion, input);
    case Curve::Extension:
        return postureMultiplier(Posture::Extension, input);
    case Curve::Hours:
        return hoursMultiplier(input);
    }
    return NAN;
}

const char* curveName(Curve curve) {
    static const char* const names[] = {"IM", "EM", "DM", "PM flexion", "PM extension", "HM"};
    return names[static_cast<int>(curve)];
}

// A few units in the last place of rounding in the program's arithmetic; a
// wrong coefficient or piece is off by far more.
constexpr double kRelative = 1e-12;

::testing::AssertionResult near(double actual, double expected) {
    if (std::abs(actual - expected) <= kRelative * std::max(1.0, std::abs(expected)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " where " << expected
                                         << " was worked out (off by " << actual - expected << ")";
}

TEST(RsiMultipliers, AgreeWithTheWorkedFiguresOnBothSidesOfEveryBreak) {
    for (const MultiplierCase& c : kMultiplierCases)
        EXPECT_TRUE(near(multiplier(c.curve, c.input), c.expected))
            << curveName(c.curve) << " of " << c.input;
}

// Each break belongs to the piece below it; just above, the next piece
// holds. Where the published pieces meet, the curve must not jump there;
// where they do not (EM at 90, DM at 60, HM at 0.05), the jump is the one
// the equations make, no more.
TEST(RsiMultipliers, EachPieceMeetsTheNextWhereTheEquationsSaySo) {
    for (const BreakCase& c : kBreakCases) {
        SCOPED_TRACE(std::string(curveName(c.curve)) + " at " + std::to_string(c.at));
        const double atBreak = multiplier(c.curve, c.at);
        const double justAbove = multiplier(c.curve, std::nextafter(c.at, INFINITY));
        EXPECT_TRUE(near(atBreak, c.below));
        EXPECT_TRUE(near(justAbove, c.above));
        const bool continuous =
            std::abs(justAbove - atBreak) <= kRelative * std::max(1.0, std::abs(atBreak));
        EXPECT_EQ(continuous, c.meets) << "jump " << justAbove - atBreak;
    }
}

TEST(RsiMultipliers, PublicFaultsAreNotRepeated) {
    // One public workbook gives EM = 0 above 90 efforts a minute.
    EXPECT_GT(effortsMultiplier(90.5), effortsMultiplier(90.0) * 0.99);
    EXPECT_GT(effortsMultiplier(120.0), effortsMultiplier(90.0));
    // A straight wrist is neutral, whichever way it is entered.
    EXPECT_DOUBLE_EQ(postureMultiplier(Posture::Flexion, 0.0), 1.0);
    EXPECT_DOUBLE_EQ(postureMultiplier(Posture::Extension, 0.0), 1.0);
}

// By hand: IM = 30(0.027) - 15.6(0.09) + 13(0.3) + 0.4 = 3.706; EM = 0.1 + 2.5;
// DM = 0.45 + 0.62; PM = 1 below 30 degrees of extension;
// HM = 0.336 + 0.090 ln 8 + 0.477 = 1.00015; RSI = 3.706 x 2.6 x 1.07 x 1.00015.
TEST(RsiScores, TheHandWorkedExample) {
    const SubtaskScore s = scoreSubtask({0.3, 10.0, 2.0, Posture::Extension, 20.0}, 8.0);
    EXPECT_NEAR(s.im, 3.706, 1e-12);
    EXPECT_NEAR(s.em, 2.6, 1e-12);
    EXPECT_NEAR(s.dm, 1.07, 1e-12);
    EXPECT_EQ(s.pm, 1.0);
    EXPECT_NEAR(s.hm, 1.00015, 0.000005);
    EXPECT_NEAR(s.rsi, 10.31, 0.005);
    EXPECT_NEAR(s.rsi, 3.706 * 2.6 * 1.07 * 1.00015, 0.0001);
}

TEST(RsiScores, JobsAgreeWithTheWorkedFigures) {
    for (const JobCase& job : kJobCases) {
        SCOPED_TRACE(job.name);
        std::vector<Task> tasks;
        for (const TaskCase& t : job.tasks) {
            Task task;
            task.hoursPerDay = t.hoursPerDay;
            for (const SubtaskCase& s : t.subtasks)
                task.subtasks.push_back(s.inputs);
            tasks.push_back(task);
        }
        const JobScore score = scoreJob(tasks);
        ASSERT_EQ(score.tasks.size(), job.tasks.size());
        for (std::size_t t = 0; t < job.tasks.size(); ++t) {
            SCOPED_TRACE("task " + std::to_string(t));
            const TaskCase& expected = job.tasks[t];
            const TaskScore& actual = score.tasks[t];
            ASSERT_EQ(actual.subtasks.size(), expected.subtasks.size());
            for (std::size_t i = 0; i < expected.subtasks.size(); ++i) {
                SCOPED_TRACE("sub-task " + std::to_string(i));
                const SubtaskScore& want = expected.subtasks[i].expected;
                const SubtaskScore& got = actual.subtasks[i];
                EXPECT_TRUE(near(got.im, want.im)) << "IM";
                EXPECT_TRUE(near(got.em, want.em)) << "EM";
                EXPECT_TRUE(near(got.dm, want.dm)) << "DM";
                EXPECT_TRUE(near(got.pm, want.pm)) << "PM";
                EXPECT_TRUE(near(got.hm, want.hm)) << "HM";
                EXPECT_TRUE(near(got.rsi, want.rsi)) << "RSI";
            }
            EXPECT_EQ(actual.ranking, expected.ranking);
            EXPECT_TRUE(near(actual.cosi, expected.cosi)) << "COSI";
        }
        EXPECT_EQ(score.ranking, job.ranking);
        EXPECT_TRUE(near(score.cusi, job.cusi)) << "CUSI";
    }
}

// The tied cases only show the order entered if the two orders give
// different COSIs; had the table lost that, it would prove nothing.
TEST(RsiScores, TiedSubtasksKeepTheOrderEnteredAndTheOrderCounts) {
    const Subtask a{0.3, 1.5, 11.0, Posture::Extension, 10.0};
    const Subtask b{0.3, 9.25, 1.0, Posture::Extension, 20.0};
    const TaskScore ab = scoreTask({{a, b}, 4.0});
    const TaskScore ba = scoreTask({{b, a}, 4.0});
    ASSERT_EQ(ab.subtasks[0].rsi, ab.subtasks[1].rsi);
    EXPECT_EQ(ab.ranking, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(ba.ranking, (std::vector<std::size_t>{0, 1}));
    EXPECT_GT(std::abs(ab.cosi - ba.cosi), 0.5);
}

TEST(RsiScores, OneSubtaskAndOneTaskAddNothing) {
    const Task task{{{0.5, 100.0, 0.5, Posture::Flexion, 45.0}}, 4.0};
    const JobScore score = scoreJob({task});
    EXPECT_EQ(score.tasks[0].cosi, score.tasks[0].subtasks[0].rsi);
    EXPECT_EQ(score.cusi, score.tasks[0].cosi);
}

TEST(RsiScores, EmptyTasksAndJobsScoreNothing) {
    const JobScore empty = scoreJob({});
    EXPECT_EQ(empty.cusi, 0.0);
    EXPECT_TRUE(empty.ranking.empty());
    // A task still being entered counts for nothing beside a scored one.
    const Task scored{{{0.3, 10.0, 2.0, Posture::Extension, 20.0}}, 4.0};
    const JobScore partly = scoreJob({Task{{}, 4.0}, scored});
    EXPECT_EQ(partly.tasks[0].cosi, 0.0);
    EXPECT_EQ(partly.ranking, (std::vector<std::size_t>{1, 0}));
    EXPECT_EQ(partly.cusi, partly.tasks[1].cosi);
}

} // namespace

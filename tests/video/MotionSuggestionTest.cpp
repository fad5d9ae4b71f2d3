// The motion suggestion on short synthetic clips: the hand's exertions found
// to the frame, an object crossing the rectangle and a flickering, noisy
// still picture taken for none.

#include "model/timing/MotionSuggestion.h"
#include "Clips.h"
#include "video/VideoFrames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

namespace {

using vantrel::model::timing::Exertion;
using vantrel::model::timing::MotionSuggestion;
using vantrel::testing::clip;
using vantrel::tools::ClipSpec;

std::vector<Exertion> suggest(const vantrel::testing::Clip& made) {
    vantrel::video::VideoFrames frames(made.file);
    const auto& t = made.truth;
    MotionSuggestion motion({t.x, t.y, t.width, t.height}, frames.properties().width,
                            frames.properties().height);
    vantrel::video::LumaFrame frame;
    double lastMs = 0;
    while (frames.next(frame)) {
        motion.add(frame.index, frame.ms, frame.luma, frame.stride);
        lastMs = frame.ms;
    }
    return motion.exertions(lastMs + 1000.0 / t.fps);
}

void expectTruth(const vantrel::testing::Clip& made, const std::vector<Exertion>& found) {
    const auto& truth = made.truth.exertions;
    ASSERT_EQ(found.size(), truth.size());
    for (std::size_t i = 0; i < truth.size(); ++i) {
        EXPECT_LE(std::llabs(found[i].start.frame - truth[i].first), 2) << "exertion " << i;
        EXPECT_LE(std::llabs(found[i].end.frame - truth[i].second), 2) << "exertion " << i;
        // The times are the frames' own.
        EXPECT_NEAR(found[i].start.ms, found[i].start.frame * 1000.0 / made.truth.fps, 0.5);
        EXPECT_NEAR(found[i].end.ms, found[i].end.frame * 1000.0 / made.truth.fps, 0.5);
    }
}

TEST(MotionSuggestion, FindsEachExertionOfTheHandToTheFrame) {
    const auto& made = clip("task", vantrel::testing::taskSpec());
    expectTruth(made, suggest(made));
}

TEST(MotionSuggestion, AnObjectCrossingTheRectangleIsNotAnExertion) {
    ClipSpec spec = vantrel::testing::taskSpec();
    spec.distractor = true;
    spec.seed = 7;
    const auto& made = clip("task-distractor", spec);
    expectTruth(made, suggest(made));
}

TEST(MotionSuggestion, AStillHandUnderNoiseAndFlickerMakesNoExertion) {
    ClipSpec spec = vantrel::testing::taskSpec();
    spec.exertions.clear();
    spec.seconds = 5;
    spec.noise = 10;
    spec.flicker = true;
    const auto& made = clip("still", spec);
    EXPECT_TRUE(suggest(made).empty());
}

TEST(MotionSuggestion, AnExertionStillGoingAtTheEndEndsWithThePeriod) {
    ClipSpec spec = vantrel::testing::taskSpec();
    spec.seconds = 4;
    spec.exertions = {{1.0, 2.0}, {3.0, 5.0}}; // the second outlasts the clip
    const auto& made = clip("cut-short", spec);
    const auto found = suggest(made);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].end.frame, made.truth.frames);
    EXPECT_NEAR(found[1].end.ms, made.truth.frames * 1000.0 / made.truth.fps, 0.5);
}

TEST(MotionSuggestion, ARectangleWithoutPixelsOfThePictureIsRefused) {
    EXPECT_THROW(MotionSuggestion({400, 10, 50, 50}, 320, 180), std::invalid_argument);
    EXPECT_THROW(MotionSuggestion({10, 10, 3, 50}, 320, 180), std::invalid_argument);
    EXPECT_NO_THROW(MotionSuggestion({300, 160, 50, 50}, 320, 180)); // clipped to 20 × 20
}

} // namespace

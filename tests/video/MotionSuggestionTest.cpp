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
using vantrel::tools::ClipRecipe;

// Decodes the clip and hands its frames in order to a MotionSuggestion watching the rectangle the
// clip's truth gives. Picture size comes from the decoder, so rectangle and luma share one pixel
// grid.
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
    // A frame's time is its start, so the period ends one frame length after the last: at 25 fps a
    // last frame at 3960 ms gives 4000 ms. Passing lastMs alone would cut off the final frame.
    return motion.exertions(lastMs + 1000.0 / t.fps);
}

// Compares by position, so both lists must be in time order. Starts and ends may each be two
// frames off the truth.
void expectTruth(const vantrel::testing::Clip& made, const std::vector<Exertion>& found) {
    const auto& truth = made.truth.exertions;
    // Stops here on a different count, since the loop indexes found by the truth's length.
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
    const auto& made = clip("task", vantrel::testing::taskRecipe());
    expectTruth(made, suggest(made));
}

TEST(MotionSuggestion, AnObjectCrossingTheRectangleIsNotAnExertion) {
    ClipRecipe recipe = vantrel::testing::taskRecipe();
    recipe.distractor = true;
    recipe.seed = 7;
    // clip() looks up by name alone and ignores the recipe once the name is made. A changed recipe
    // therefore needs a name of its own, or this test would get the plain "task" clip.
    const auto& made = clip("task-distractor", recipe);
    expectTruth(made, suggest(made));
}

TEST(MotionSuggestion, AStillHandUnderNoiseAndFlickerMakesNoExertion) {
    ClipRecipe recipe = vantrel::testing::taskRecipe();
    recipe.exertions.clear();
    recipe.seconds = 5;
    recipe.noise = 10;
    recipe.flicker = true;
    const auto& made = clip("still", recipe);
    EXPECT_TRUE(suggest(made).empty());
}

TEST(MotionSuggestion, AnExertionStillGoingAtTheEndEndsWithThePeriod) {
    ClipRecipe recipe = vantrel::testing::taskRecipe();
    recipe.seconds = 4;
    recipe.exertions = {{1.0, 2.0}, {3.0, 5.0}}; // the second outlasts the clip
    const auto& made = clip("cut-short", recipe);
    const auto found = suggest(made);
    ASSERT_EQ(found.size(), 2u);
    // The end is exclusive: in a clip of 100 frames, numbered 0 to 99, it is 100.
    EXPECT_EQ(found[1].end.frame, made.truth.frames);
    EXPECT_NEAR(found[1].end.ms, made.truth.frames * 1000.0 / made.truth.fps, 0.5);
}

TEST(MotionSuggestion, ARectangleWithoutPixelsOfThePictureIsRefused) {
    EXPECT_THROW(MotionSuggestion({400, 10, 50, 50}, 320, 180), std::invalid_argument);
    // This rectangle lies wholly inside the picture, so its width of 3 is what gets it refused;
    // the one before begins at x 400, beyond the 320 columns.
    EXPECT_THROW(MotionSuggestion({10, 10, 3, 50}, 320, 180), std::invalid_argument);
    EXPECT_NO_THROW(MotionSuggestion({300, 160, 50, 50}, 320, 180)); // clipped to 20 × 20
}

} // namespace

#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Video clips made at run time with ffmpeg, for the tests and benchmarks of
// the video decoder and the motion suggestion: a textured "hand" that rests
// and moves round a loop in known exertion intervals, over a textured
// background, with noise, flicker and a distractor crossing on request; or
// frames that carry their own number.
namespace vantrel::tools {

enum class ClipCodec { H264, Vp9 };

struct ClipRecipe {
    int width = 640, height = 360; // of the upright picture
    int fpsNumerator = 30, fpsDenominator = 1;
    double seconds = 10;
    std::vector<std::pair<double, double>> exertions; // seconds, start and end
    ClipCodec codec = ClipCodec::H264;
    double noise = 0;          // standard deviation, grey levels
    bool flicker = false;      // the whole picture's brightness wavers
    bool distractor = false;   // an object crosses the picture, through the hand, between exertions
    int rotation = 0;          // 90 or 270: stored turned, with the tag that turns it upright again
    bool frameNumbers = false; // each frame shows its number as a row of black and white squares
    int keyframeInterval = 0;  // frames from one keyframe to the next at most; 0: the encoder's
    std::uint32_t seed = 1;
};

struct ClipTruth {
    std::vector<std::pair<std::int64_t, std::int64_t>> exertions; // frames, [start, end)
    std::int64_t frames = 0;
    double fps = 0;
    int x = 0, y = 0, width = 0, height = 0; // a rectangle around the hand's loop, upright
};

// What the clip will hold, without making it.
ClipTruth clipTruth(const ClipRecipe& recipe);
// Writes the clip (MP4 for H.264, WebM for VP9) through ffmpeg; throws
// std::runtime_error when ffmpeg fails.
ClipTruth makeClip(const ClipRecipe& recipe, const std::filesystem::path& file);

// The number a frame made with frameNumbers shows, read from its upright luma.
std::int64_t readFrameNumber(const std::uint8_t* luma, int stride, int width);
constexpr int kFrameNumberBits = 12;

// Exertion intervals of a task: durations and pauses drawn between the
// bounds, from start to the end of seconds.
std::vector<std::pair<double, double>> taskExertions(double seconds, double shortest,
                                                     double longest, double restShortest,
                                                     double restLongest, std::uint32_t seed);

} // namespace vantrel::tools

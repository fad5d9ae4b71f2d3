// The decoder: every frame once, in order, with its own number and time; the
// picture upright as the file's rotation tag says; hostile files a message.

#include "video/VideoFrames.h"
#include "Clips.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

using vantrel::testing::clip;
using vantrel::testing::numberedRecipe;
using vantrel::tools::ClipCodec;
using vantrel::tools::ClipRecipe;
using vantrel::video::LumaFrame;
using vantrel::video::VideoFrames;

// One codec and frame rate to test. The name goes into the clip's name, which keeps the cached
// clips apart, and into the test's name, so it may hold only letters, digits and underscores.
struct NumberedCase {
    const char* name;
    ClipCodec codec;
    int numerator, denominator;
};

class FrameExact : public ::testing::TestWithParam<NumberedCase> {};

TEST_P(FrameExact, EveryFrameComesOnceInOrderWithItsNumberAndTime) {
    ClipRecipe recipe = numberedRecipe();
    recipe.codec = GetParam().codec;
    recipe.fpsNumerator = GetParam().numerator;
    recipe.fpsDenominator = GetParam().denominator;
    const auto& made = clip(std::string("numbered-") + GetParam().name, recipe);
    VideoFrames frames(made.file);
    // The rate is kept as a fraction because some have no exact decimal: 30000 / 1001 is
    // 29.97002997…
    const double fps = static_cast<double>(recipe.fpsNumerator) / recipe.fpsDenominator;
    EXPECT_EQ(frames.properties().width, 320);
    EXPECT_EQ(frames.properties().height, 192);
    // The margin is narrow enough to tell 30000 / 1001 from a rounded 29.97, which is 0.00003
    // away.
    EXPECT_NEAR(frames.properties().framesPerSecond, fps, 1e-9);
    // Containers differ in how they state the length, so one frame either way is allowed; the
    // frame count below is exact.
    EXPECT_NEAR(frames.properties().durationMs, made.truth.frames * 1000.0 / fps, 1000.0 / fps);
    EXPECT_EQ(frames.properties().frameCount, made.truth.frames);
    LumaFrame frame;
    std::int64_t count = 0;
    while (frames.next(frame)) {
        // Checks the decoder's own numbering. The next check reads the number drawn in the
        // picture, which would show a frame dropped or repeated even if the decoder numbered on
        // without a gap.
        ASSERT_EQ(frame.index, count);
        ASSERT_EQ(vantrel::tools::readFrameNumber(frame.luma, frame.stride, frame.width), count)
            << "frame " << count;
        // The time expected is worked out from the frame number, not added up step by step, so a
        // drift cannot hide: at 30000 / 1001 fps frame 100 belongs at 3336.67 ms.
        ASSERT_NEAR(frame.ms, count * 1000.0 / fps, 0.5) << "frame " << count;
        ++count;
    }
    EXPECT_EQ(count, made.truth.frames);
    EXPECT_FALSE(frames.next(frame)); // and stays at the end
}

// The number a colour frame carries: its picture is grey, so green stands for the luma.
std::int64_t numberInColour(const LumaFrame& frame) {
    // Rebuilds a plane of one byte per pixel without padding, so its stride is the width. The
    // colour rows have four bytes per pixel in the order blue, green, red, unused, which puts
    // green at 4 * x + 1.
    std::vector<std::uint8_t> luma(static_cast<std::size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            luma[static_cast<std::size_t>(y) * frame.width + x] = frame.row(y)[4 * x + 1];
    return vantrel::tools::readFrameNumber(luma.data(), frame.width, frame.width);
}

// A seek lands on the keyframe at or before the time asked, forward, back,
// after the end and to the start, and the frames from there carry their
// numbers and their times; in colour as in luma.
TEST_P(FrameExact, ASeekGivesTheFramesFromTheKeyframeBefore) {
    ClipRecipe recipe = numberedRecipe();
    recipe.codec = GetParam().codec;
    recipe.fpsNumerator = GetParam().numerator;
    recipe.fpsDenominator = GetParam().denominator;
    // Keyframes at most 25 frames apart bound how far before its target a seek may land.
    recipe.keyframeInterval = 25;
    const auto& made = clip(std::string("keyframes-") + GetParam().name, recipe);
    const double fps = static_cast<double>(recipe.fpsNumerator) / recipe.fpsDenominator;
    for (const auto format :
         {vantrel::video::FrameFormat::Luma, vantrel::video::FrameFormat::Bgrx}) {
        const bool colour = format == vantrel::video::FrameFormat::Bgrx;
        SCOPED_TRACE(colour ? "colour" : "luma");
        VideoFrames frames(made.file, {}, format);
        LumaFrame frame;
        // Reads whatever frame holds at the time of the call, so it has to follow a successful
        // next().
        auto number = [&] {
            return colour ? numberInColour(frame)
                          : vantrel::tools::readFrameNumber(frame.luma, frame.stride, frame.width);
        };
        // -1: read to the end first.
        for (const std::int64_t target :
             std::vector<std::int64_t>{70, 10, 51, -1, 60, made.truth.frames - 1, 0}) {
            SCOPED_TRACE(target);
            if (target < 0) {
                // Brings the decoder to its end, so that the seek to 60 which follows has to
                // revive a finished stream.
                while (frames.next(frame)) {
                }
                continue;
            }
            // Aims at the middle of the frame, so that rounding cannot pick its neighbour: frame
            // 70 at 30 fps lasts from 2333.3 to 2366.7 ms, and 2350 is asked for.
            frames.seek((static_cast<double>(target) + 0.5) * 1000 / fps);
            ASSERT_TRUE(frames.next(frame));
            const std::int64_t first = number();
            EXPECT_LE(first, target);
            // With the check above this allows 46 to 70 for target 70: never after the target, and
            // less than one keyframe interval before it.
            EXPECT_GT(first, target - 25);
            std::int64_t expected = first;
            // The frame read after the seek is checked first, then those up to three past the
            // target or to the clip's last. The bound is tested before next(), so no frame is read
            // without being checked.
            do {
                ASSERT_EQ(number(), expected);
                ASSERT_NEAR(frame.ms, static_cast<double>(expected) * 1000 / fps, 0.5);
                ++expected;
            } while (expected <= std::min(target + 3, made.truth.frames - 1) && frames.next(frame));
            // One past the last frame checked: 74 for target 70, or the frame count when the clip
            // ends sooner. A stream that stopped early would leave it lower.
            EXPECT_EQ(expected, std::min(target + 4, made.truth.frames));
        }
    }
}

// The last argument names the tests after their cases; without it they would be numbered 0, 1, 2.
INSTANTIATE_TEST_SUITE_P(Codecs, FrameExact,
                         ::testing::Values(NumberedCase{"h264_bframes", ClipCodec::H264, 30, 1},
                                           NumberedCase{"ntsc", ClipCodec::H264, 30000, 1001},
                                           NumberedCase{"vp9", ClipCodec::Vp9, 25, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rotation, APhoneClipIsReadUprightAsItsTagSays) {
    // Both quarter turns are tried, because a turn in the wrong direction would still give the
    // right width and height.
    for (int rotation : {90, 270}) {
        ClipRecipe recipe = numberedRecipe();
        recipe.width = 192;
        recipe.height = 320;
        recipe.seconds = 1;
        recipe.rotation = rotation;
        // The rotation is part of the name, or the second round would be given the first round's
        // clip.
        const auto& made = clip("portrait-" + std::to_string(rotation), recipe);
        VideoFrames frames(made.file);
        EXPECT_EQ(frames.properties().rotation, rotation);
        EXPECT_EQ(frames.properties().width, 192);
        EXPECT_EQ(frames.properties().height, 320);
        LumaFrame frame;
        std::int64_t count = 0;
        while (frames.next(frame)) {
            ASSERT_EQ(frame.width, 192);
            ASSERT_EQ(frame.height, 320);
            // The white mark is at the top left of the upright picture, its numbers readable.
            EXPECT_GT(frame.row(2)[4], 200) << rotation;
            // This is the point above mirrored through the centre of the picture, where the mark
            // would be if the picture were upside down.
            EXPECT_LT(frame.row(frame.height - 3)[frame.width - 5], 200) << rotation;
            ASSERT_EQ(vantrel::tools::readFrameNumber(frame.luma, frame.stride, frame.width),
                      count);
            ++count;
        }
        EXPECT_EQ(count, made.truth.frames);
    }
}

// Opens the file and reads it to the end, so a failure on opening and one met while decoding are
// both caught. Returns the sentence, or an empty string if there was none; an exception of another
// type goes through and fails the test.
std::string openFailure(const std::filesystem::path& file) {
    try {
        VideoFrames frames(file);
        LumaFrame frame;
        while (frames.next(frame)) {
        }
    } catch (const vantrel::data::TextError& error) {
        return error.what();
    }
    return {};
}

// A damaged or hostile file: a sentence, never a crash nor a hang.
TEST(HostileFiles, GiveASentence) {
    const auto& folder = vantrel::testing::clipFolder().path();
    // The name is shared with the first case of FrameExact, so the recipe given here is used only
    // if that clip has not been made yet in this run of the program.
    const auto& good = clip("numbered-h264_bframes", [] {
        ClipRecipe recipe = numberedRecipe();
        return recipe;
    }());
    const std::string bytes = vantrel::testing::readBytes(good.file);

    vantrel::testing::writeBytes(folder / "empty.mp4", "");
    vantrel::testing::writeBytes(folder / "text.mp4", "start_s,end_s\n1,2\nnot a video at all\n");
    // Cut before its index and frames are complete.
    vantrel::testing::writeBytes(folder / "truncated.mp4", bytes.substr(0, bytes.size() / 3));
    std::string random(20000, '\0');
    // Bytes from a fixed formula look like noise but are the same on each run, so a failure can be
    // repeated.
    for (std::size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 2654435761u) >> 13);
    vantrel::testing::writeBytes(folder / "noise.webm", random);
    // The picture size in the sample description made enormous.
    std::string huge = bytes;
    // The search for "avc1" starts at "stsd" because the same four letters can also stand in the
    // list of brands at the start of an MP4 file. If either is missing the result is npos, which
    // the assertion catches.
    const std::size_t entry = huge.find("avc1", huge.find("stsd"));
    ASSERT_NE(entry, std::string::npos);
    // Counted from the letters "avc1", 4 bytes of type, 8 of common header and 16 of fixed fields
    // come before the width at 28 and the height at 30. Both are 16-bit numbers, high byte first:
    // 0xEA60 is 60000.
    for (std::size_t at : {entry + 28, entry + 30}) {
        huge[at] = static_cast<char>(0xEA);
        huge[at + 1] = static_cast<char>(0x60); // 60000
    }
    vantrel::testing::writeBytes(folder / "huge.mp4", huge);

    // What a sentence must say for each file; the loop also requires the file's name in it.
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"missing.mp4", "There is no file"},
        {"empty.mp4", "is empty"},
        {"text.mp4", "is not a video that Vantrel can read"},
        {"noise.webm", "is not a video that Vantrel can read"},
        {"huge.mp4", "60000 × 60000 pixels"},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        const std::string said = openFailure(folder / c.file);
        EXPECT_NE(said.find(c.says), std::string::npos) << c.file << ": " << said;
        EXPECT_NE(said.find(c.file), std::string::npos) << c.file << ": " << said;
        // Includes opening and reading, so a refusal reached only after a long wait fails too.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15)) << c.file;
    }
    // Truncated: whatever frames are whole, then the end or a sentence, never more frames.
    std::int64_t read = 0;
    // Two outcomes are accepted: the frames run out early, or an error is thrown that names the
    // file. The count stands outside the try block, so it can be checked after either.
    try {
        VideoFrames frames(folder / "truncated.mp4");
        LumaFrame frame;
        while (frames.next(frame))
            ++read;
    } catch (const vantrel::data::TextError& error) {
        EXPECT_NE(std::string(error.what()).find("truncated.mp4"), std::string::npos)
            << error.what();
    }
    // Strictly fewer, since only a third of the bytes is there.
    EXPECT_LT(read, good.truth.frames);
}

TEST(HostileFiles, AVideoUnderAnotherExtensionIsStillRead) {
    const auto& good = clip("numbered-h264_bframes", numberedRecipe());
    const auto renamed = vantrel::testing::clipFolder().path() / "clip.avi";
    // The folder lasts as long as the program, so a repeated run of this test finds the copy
    // already there; without overwriting, copy_file would throw.
    std::filesystem::copy_file(good.file, renamed,
                               std::filesystem::copy_options::overwrite_existing);
    VideoFrames frames(renamed);
    LumaFrame frame;
    std::int64_t count = 0;
    while (frames.next(frame))
        ++count;
    // The full count is compared, as opening alone would not show that the content is read as what
    // it is.
    EXPECT_EQ(count, good.truth.frames);
}

TEST(HostileFiles, APipeIsRefusedWithoutWaitingForAWriter) {
    // Nobody writes to it: opening it to read would wait for ever.
    const auto fifo = vantrel::testing::clipFolder().path() / "silent.mp4";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    const std::string said = openFailure(fifo);
    // A different sentence from the one for a file that is no video: the pipe is turned down
    // before any content is seen.
    EXPECT_NE(said.find("cannot be read"), std::string::npos) << said;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

} // namespace

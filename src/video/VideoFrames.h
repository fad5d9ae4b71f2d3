#pragma once

#include "data/Text.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace vantrel::video {

// What a video file says of itself once its first frame is decoded.
struct VideoProperties {
    int width = 0, height = 0;  // of the upright picture
    double durationMs = 0;      // 0 when the file does not say
    double framesPerSecond = 0; // nominal; 0 when the file does not say (variable rate)
    // durationMs times framesPerSecond, rounded: an estimate, since only
    // decoding every frame counts them.
    std::int64_t frameCount = 0;
    // Degrees the stored picture is turned clockwise to stand upright (0, 90, 180, 270).
    int rotation = 0;
};

// One decoded frame: the luma plane of the upright picture as the file
// holds it (most hold video range, 16 to 235), one byte a
// pixel, rows stride bytes apart; or, read in FrameFormat::Bgrx, its colours,
// four bytes a pixel (blue, green, red, unused). Valid until the next call of
// next().
struct LumaFrame {
    std::int64_t index = -1; // frames read before it since the open, seeks regardless
    double ms = 0;           // presentation time from the start of the video
    int width = 0, height = 0, stride = 0;
    const std::uint8_t* luma = nullptr;
    const std::uint8_t* row(int y) const { return luma + static_cast<std::ptrdiff_t>(y) * stride; }
};

enum class FrameFormat { Luma, Bgrx };

struct VideoLimits {
    // A decoder that gives nothing for this long is taken as stuck.
    std::chrono::milliseconds stall{15000};
    // Larger pictures are refused before a frame of them is converted.
    std::int64_t maxPixels = 8192LL * 8192LL;
    // Set from another thread, a wait for the decoder ends at once (next()
    // then says the video ended).
    const std::atomic<bool>* cancel = nullptr;
};

// Reads a video file's frames in order, as fast as the decoder gives them
// (not in real time), holding a few frames at most whatever the length.
// open() and next() throw data::TextError with a sentence for the analyst:
// not a video, damaged, a codec missing (naming the package to install),
// too large, or a decoder that stopped responding.
class VideoFrames {
public:
    explicit VideoFrames(const std::filesystem::path& file, VideoLimits limits = {},
                         FrameFormat format = FrameFormat::Luma);
    ~VideoFrames();
    VideoFrames(const VideoFrames&) = delete;
    VideoFrames& operator=(const VideoFrames&) = delete;

    const VideoProperties& properties() const noexcept;
    // The next frame, or false after the last one.
    bool next(LumaFrame& frame);
    // Goes to the keyframe at or before ms: next() gives the frames from
    // there, each with its own time. Throws as next() does.
    void seek(double ms);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vantrel::video

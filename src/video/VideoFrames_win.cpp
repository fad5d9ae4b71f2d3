#include "video/VideoFrames.h"

#include <system_error>

namespace vantrel::video {

// The timing window's frame-exact picture and the motion suggestion decode
// through GStreamer, which the Windows build does not carry: a video is
// refused with a sentence that says so. Timing by the running clock does not
// need it.

namespace {

const data::Text::Source kNoFile =
    VANTREL_TRANSLATE_NOOP("vantrel::video::VideoFrames", "There is no file %1.");
const data::Text::Source kNoDecoder = VANTREL_TRANSLATE_NOOP(
    "vantrel::video::VideoFrames",
    "%1 cannot be opened: the Windows version of Vantrel does not decode videos. Time "
    "the task with the stopwatch, or on Linux.");

} // namespace

struct VideoFrames::State {
    VideoProperties properties;
};

VideoFrames::VideoFrames(const std::filesystem::path& file, VideoLimits, FrameFormat) {
    const std::u8string name = file.filename().u8string();
    const data::Text shown{std::string(name.begin(), name.end())};
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        throw data::TextError(data::Text(kNoFile, {shown}));
    throw data::TextError(data::Text(kNoDecoder, {shown}));
}

VideoFrames::~VideoFrames() = default;

const VideoProperties& VideoFrames::properties() const noexcept {
    return m_state->properties;
}

bool VideoFrames::next(LumaFrame&) {
    return false;
}

void VideoFrames::seek(double) {
}

} // namespace vantrel::video

#pragma once

#include "model/timing/TimingStudy.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vantrel::model::timing {

// A rectangle of the upright picture, in pixels.
struct MotionRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

// Proposes exertions from the motion of what is inside a rectangle of a
// video (the hand, or the tool it holds), frame by frame.
//
// The method: the rectangle's picture of the first frame is cut into small
// textured patches, and each patch is followed from frame to frame by
// normalised cross-correlation in a small window around where it is
// expected. A frame's motion is the mean speed of the fastest fifth of the
// patches that were found again with confidence. Patches an object passing
// in front of them hides match nothing well and are not counted, so a
// distractor crossing the rectangle moves no patch, where the difference of
// two frames would have seen it; the correlation also ignores flicker (it
// is blind to a patch's brightness and contrast). The speeds are split into
// rest and motion by Otsu's threshold over the whole period (never below a
// floor that the resting hand's jitter stays under), with hysteresis; gaps
// shorter than a tenth of a second are bridged and shorter bursts dropped.
// An exertion runs from the last frame at rest to the first frame at rest
// again (exclusive). Plain C++ on the luma plane: the work per frame is
// small (the rectangle scaled to about a hundred pixels a side), and no
// library's tracker would be cheaper to carry.
class MotionSuggestion {
public:
    // frameWidth, frameHeight: of the picture the frames will have; the
    // region is clipped to it and must keep at least 4 × 4 pixels.
    MotionSuggestion(MotionRegion region, int frameWidth, int frameHeight);
    ~MotionSuggestion();
    MotionSuggestion(const MotionSuggestion&) = delete;
    MotionSuggestion& operator=(const MotionSuggestion&) = delete;

    // The next frame of the period, in order: luma one byte a pixel, rows stride apart.
    void add(std::int64_t frame, double ms, const std::uint8_t* luma, int stride);
    // The exertions of the frames added. endMs: the time the period ends
    // (after its last frame), for an exertion still going on there.
    std::vector<Exertion> exertions(double endMs) const;

    // The motion measured at each frame added (work pixels per frame), for diagnosis.
    const std::vector<float>& speeds() const noexcept;

    // Kept with a study as the method of its suggestion.
    static const char* method() noexcept;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace vantrel::model::timing

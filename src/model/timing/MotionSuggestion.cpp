#include "MotionSuggestion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <stdexcept>

namespace vantrel::model::timing {

namespace {

constexpr int kPatch = 8;               // work pixels a side
constexpr int kStep = 4;                // between patches' corners
constexpr int kSearch = 4;              // work pixels each way around the expected place
constexpr int kWorkSide = 96;           // the rectangle is scaled to about this many pixels
constexpr int kMaxPatches = 96;         // the most textured ones
constexpr double kMinGradient = 2.0;    // grey levels a pixel, in the weaker direction
constexpr double kContrastChange = 1.3; // the most a patch's contrast may change
constexpr float kFound = 0.8f;          // correlation of a patch found again
constexpr float kRefresh = 0.9f;        // correlation at which a template learns the new look
constexpr double kTogether = 0.08;      // share of the patches that must move alike for motion
constexpr float kStill = 0.5f;          // work pixels a frame a patch may wander at rest
constexpr float kAlike = 1.0f;          // work pixels two patches moving alike may differ by
constexpr float kAlikeShare = 0.3f;     // or this share of their speed, when more
constexpr float kFloor = 0.35f;         // work pixels per frame under which nothing moves

struct Patch {
    float homeX = 0, homeY = 0; // top-left corner, work pixels
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    bool tracking = true;
    std::array<float, kPatch * kPatch> look{}; // the template as first seen, then refreshed
    std::array<float, kPatch * kPatch> unit{}; // the template less its mean, of norm 1
    double deviation = 0;                      // the template's standard deviation
};

void normalise(Patch& patch) {
    const float mean =
        std::accumulate(patch.look.begin(), patch.look.end(), 0.0f) / patch.look.size();
    double norm = 0;
    for (std::size_t i = 0; i < patch.look.size(); ++i) {
        patch.unit[i] = patch.look[i] - mean;
        norm += static_cast<double>(patch.unit[i]) * patch.unit[i];
    }
    patch.deviation = std::sqrt(norm / patch.look.size());
    const float scale = norm > 0 ? static_cast<float>(1.0 / std::sqrt(norm)) : 0.0f;
    for (float& value : patch.unit)
        value *= scale;
}

} // namespace

struct MotionSuggestion::State {
    // The part of the picture read: the rectangle and a margin the hand may move into.
    int cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
    int scale = 1;
    int workWidth = 0, workHeight = 0;
    std::vector<float> work;
    std::vector<double> sum, squares; // integral images of work, (w + 1) × (h + 1)
    std::vector<Patch> patches;
    bool started = false;
    std::array<int, 4> region{}; // left, top, right, bottom in work pixels

    std::vector<float> speeds;
    std::vector<double> times;
    std::int64_t firstFrame = 0;

    void shrink(const std::uint8_t* luma, int stride) {
        const int s = scale;
        const float area = 1.0f / (s * s);
        for (int y = 0; y < workHeight; ++y) {
            for (int x = 0; x < workWidth; ++x) {
                unsigned total = 0;
                for (int dy = 0; dy < s; ++dy) {
                    const std::uint8_t* row =
                        luma + static_cast<std::ptrdiff_t>(cropY + y * s + dy) * stride + cropX +
                        x * s;
                    for (int dx = 0; dx < s; ++dx)
                        total += row[dx];
                }
                work[static_cast<std::size_t>(y) * workWidth + x] = total * area;
            }
        }
        const int w1 = workWidth + 1;
        for (int y = 0; y < workHeight; ++y) {
            double rowSum = 0, rowSquares = 0;
            for (int x = 0; x < workWidth; ++x) {
                const double v = work[static_cast<std::size_t>(y) * workWidth + x];
                rowSum += v;
                rowSquares += v * v;
                const std::size_t at = static_cast<std::size_t>(y + 1) * w1 + x + 1;
                sum[at] = sum[at - w1] + rowSum;
                squares[at] = squares[at - w1] + rowSquares;
            }
        }
    }

    double boxOf(const std::vector<double>& integral, int x, int y) const {
        const int w1 = workWidth + 1;
        const auto at = [&](int cx, int cy) {
            return integral[static_cast<std::size_t>(cy) * w1 + cx];
        };
        return at(x + kPatch, y + kPatch) - at(x, y + kPatch) - at(x + kPatch, y) + at(x, y);
    }

    // Correlation of the patch's template with the work picture at (x, y).
    float correlation(const Patch& patch, int x, int y) const {
        constexpr double n = kPatch * kPatch;
        const double s = boxOf(sum, x, y);
        const double variance = boxOf(squares, x, y) - s * s / n;
        if (variance < 1e-3 * n)
            return 0.0f;
        // The correlation is blind to contrast; an object in front of the patch
        // is not: its own edge, of another contrast, must not pass for the patch.
        const double ratio = std::sqrt(variance / n) / patch.deviation;
        if (ratio < 1 / kContrastChange || ratio > kContrastChange)
            return 0.0f;
        float dot = 0;
        for (int dy = 0; dy < kPatch; ++dy) {
            const float* row = &work[static_cast<std::size_t>(y + dy) * workWidth + x];
            const float* t = &patch.unit[static_cast<std::size_t>(dy) * kPatch];
            for (int dx = 0; dx < kPatch; ++dx)
                dot += t[dx] * row[dx];
        }
        return static_cast<float>(dot / std::sqrt(variance));
    }

    struct Match {
        float score = -1;
        float x = 0, y = 0;
    };

    // The best place of the patch within kSearch of (cx, cy), to a fraction of a pixel.
    Match search(const Patch& patch, int cx, int cy) const {
        std::array<float, (2 * kSearch + 1) * (2 * kSearch + 1)> scores;
        scores.fill(-2.0f);
        Match best;
        int bestX = 0, bestY = 0;
        for (int dy = -kSearch; dy <= kSearch; ++dy) {
            const int y = cy + dy;
            if (y < 0 || y + kPatch > workHeight)
                continue;
            for (int dx = -kSearch; dx <= kSearch; ++dx) {
                const int x = cx + dx;
                if (x < 0 || x + kPatch > workWidth)
                    continue;
                const float score = correlation(patch, x, y);
                scores[(dy + kSearch) * (2 * kSearch + 1) + dx + kSearch] = score;
                if (score > best.score) {
                    best.score = score;
                    bestX = dx;
                    bestY = dy;
                }
            }
        }
        const auto at = [&](int dx, int dy) {
            if (std::abs(dx) > kSearch || std::abs(dy) > kSearch)
                return -2.0f;
            return scores[(dy + kSearch) * (2 * kSearch + 1) + dx + kSearch];
        };
        // A parabola through the best score and its neighbours places the peak between pixels.
        const auto refine = [](float before, float peak, float after) {
            if (before < -1.5f || after < -1.5f)
                return 0.0f;
            const float curve = before - 2 * peak + after;
            if (curve >= 0)
                return 0.0f;
            return std::clamp(0.5f * (before - after) / curve, -0.5f, 0.5f);
        };
        best.x = cx + bestX + refine(at(bestX - 1, bestY), best.score, at(bestX + 1, bestY));
        best.y = cy + bestY + refine(at(bestX, bestY - 1), best.score, at(bestX, bestY + 1));
        return best;
    }

    void learn(Patch& patch, int x, int y, float weight) {
        for (int dy = 0; dy < kPatch; ++dy)
            for (int dx = 0; dx < kPatch; ++dx) {
                float& value = patch.look[static_cast<std::size_t>(dy) * kPatch + dx];
                value +=
                    weight * (work[static_cast<std::size_t>(y + dy) * workWidth + x + dx] - value);
            }
        normalise(patch);
    }

    // Patches with texture in two directions: an edge alone matches any edge
    // sliding along it, the edge of an object passing in front of the hand too.
    void choosePatches(int regionLeft, int regionTop, int regionRight, int regionBottom) {
        struct Candidate {
            double contrast;
            int x, y;
        };
        std::vector<Candidate> candidates;
        for (int y = regionTop; y + kPatch <= regionBottom; y += kStep)
            for (int x = regionLeft; x + kPatch <= regionRight; x += kStep) {
                double xx = 0, xy = 0, yy = 0;
                for (int dy = 1; dy + 1 < kPatch; ++dy)
                    for (int dx = 1; dx + 1 < kPatch; ++dx) {
                        const auto at = [&](int ox, int oy) {
                            return work[static_cast<std::size_t>(y + dy + oy) * workWidth + x + dx +
                                        ox];
                        };
                        const double gx = 0.5 * (at(1, 0) - at(-1, 0));
                        const double gy = 0.5 * (at(0, 1) - at(0, -1));
                        xx += gx * gx;
                        xy += gx * gy;
                        yy += gy * gy;
                    }
                constexpr double n = (kPatch - 2) * (kPatch - 2);
                xx /= n;
                xy /= n;
                yy /= n;
                // The smaller eigenvalue of the structure tensor: the weaker direction's gradient.
                const double weaker =
                    0.5 * (xx + yy - std::sqrt((xx - yy) * (xx - yy) + 4 * xy * xy));
                if (weaker >= kMinGradient * kMinGradient)
                    candidates.push_back({weaker, x, y});
            }
        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.contrast > b.contrast; });
        if (candidates.size() > static_cast<std::size_t>(kMaxPatches))
            candidates.resize(kMaxPatches);
        for (const Candidate& c : candidates) {
            Patch patch;
            patch.homeX = patch.x = static_cast<float>(c.x);
            patch.homeY = patch.y = static_cast<float>(c.y);
            for (int dy = 0; dy < kPatch; ++dy)
                for (int dx = 0; dx < kPatch; ++dx)
                    patch.look[static_cast<std::size_t>(dy) * kPatch + dx] =
                        work[static_cast<std::size_t>(c.y + dy) * workWidth + c.x + dx];
            normalise(patch);
            patches.push_back(patch);
        }
    }

    // This frame's motion: the mean speed of the fastest of the patches found again.
    float step() {
        std::vector<std::pair<float, float>> moved;
        moved.reserve(patches.size());
        const float drift = 0.75f * std::max(workWidth, workHeight);
        for (Patch& patch : patches) {
            const int cx = static_cast<int>(std::lround(patch.x + patch.vx));
            const int cy = static_cast<int>(std::lround(patch.y + patch.vy));
            Match found = search(patch, cx, cy);
            if (found.score >= kFound &&
                std::hypot(found.x - patch.homeX, found.y - patch.homeY) < drift) {
                const float dx = found.x - patch.x, dy = found.y - patch.y;
                if (patch.tracking)
                    moved.emplace_back(dx, dy);
                patch.vx = patch.tracking ? dx : 0;
                patch.vy = patch.tracking ? dy : 0;
                patch.x = found.x;
                patch.y = found.y;
                patch.tracking = true;
                if (found.score >= kRefresh)
                    learn(patch, static_cast<int>(std::lround(found.x)),
                          static_cast<int>(std::lround(found.y)), 0.1f);
                continue;
            }
            // Hidden or lost: looked for at home, and counted again once found there.
            patch.tracking = false;
            patch.vx = patch.vy = 0;
            const Match home =
                search(patch, static_cast<int>(patch.homeX), static_cast<int>(patch.homeY));
            if (home.score >= kFound) {
                patch.x = home.x;
                patch.y = home.y;
            }
        }
        return coherentSpeed(moved);
    }

    // The speed of the largest group of patches that moved together: a hand
    // moves its patches alike; an edge sliding past drags a few patches each
    // its own way, and the noise of a resting hand moves none far.
    float coherentSpeed(const std::vector<std::pair<float, float>>& moved) const {
        const std::size_t needed = std::max<std::size_t>(
            3, static_cast<std::size_t>(std::ceil(kTogether * patches.size())));
        std::size_t bestCount = 0;
        float bestX = 0, bestY = 0;
        for (const auto& [x, y] : moved) {
            const float speed = std::hypot(x, y);
            if (speed < kStill)
                continue;
            const float tolerance = std::max(kAlike, kAlikeShare * speed);
            std::size_t count = 0;
            float sumX = 0, sumY = 0;
            for (const auto& [ox, oy] : moved)
                if (std::hypot(ox - x, oy - y) <= tolerance) {
                    ++count;
                    sumX += ox;
                    sumY += oy;
                }
            if (count > bestCount) {
                bestCount = count;
                bestX = sumX / count;
                bestY = sumY / count;
            }
        }
        return bestCount >= needed ? std::hypot(bestX, bestY) : 0.0f;
    }
};

MotionSuggestion::MotionSuggestion(MotionRegion region, int frameWidth, int frameHeight)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    const int left = std::clamp(region.x, 0, frameWidth);
    const int top = std::clamp(region.y, 0, frameHeight);
    const int right = std::clamp(region.x + region.width, 0, frameWidth);
    const int bottom = std::clamp(region.y + region.height, 0, frameHeight);
    if (right - left < 4 || bottom - top < 4)
        throw std::invalid_argument("the region holds less than 4 × 4 pixels of the picture");
    const int w = right - left, h = bottom - top;
    s.scale = std::max(1, (std::max(w, h) + kWorkSide - 1) / kWorkSide);
    // A margin of a quarter of the rectangle, for a hand moving out of it.
    const int marginX = std::max(w / 4, 2 * s.scale * kSearch);
    const int marginY = std::max(h / 4, 2 * s.scale * kSearch);
    s.cropX = std::max(0, left - marginX);
    s.cropY = std::max(0, top - marginY);
    const int cropRight = std::min(frameWidth, right + marginX);
    const int cropBottom = std::min(frameHeight, bottom + marginY);
    s.workWidth = (cropRight - s.cropX) / s.scale;
    s.workHeight = (cropBottom - s.cropY) / s.scale;
    s.cropWidth = s.workWidth * s.scale;
    s.cropHeight = s.workHeight * s.scale;
    s.work.assign(static_cast<std::size_t>(s.workWidth) * s.workHeight, 0.0f);
    s.sum.assign(static_cast<std::size_t>(s.workWidth + 1) * (s.workHeight + 1), 0.0);
    s.squares = s.sum;
    // The rectangle in work pixels, where the patches are taken.
    s.region = {(left - s.cropX) / s.scale, (top - s.cropY) / s.scale, (right - s.cropX) / s.scale,
                (bottom - s.cropY) / s.scale};
}

MotionSuggestion::~MotionSuggestion() = default;

void MotionSuggestion::add(std::int64_t frame, double ms, const std::uint8_t* luma, int stride) {
    State& s = *m_state;
    s.shrink(luma, stride);
    if (!s.started) {
        s.started = true;
        s.firstFrame = frame;
        s.choosePatches(s.region[0], s.region[1], std::min(s.region[2], s.workWidth),
                        std::min(s.region[3], s.workHeight));
        s.speeds.push_back(0.0f);
    } else {
        s.speeds.push_back(s.step());
    }
    s.times.push_back(ms);
}

const std::vector<float>& MotionSuggestion::speeds() const noexcept {
    return m_state->speeds;
}

const char* MotionSuggestion::method() noexcept {
    return "template tracking (NCC patches) 1";
}

namespace {

// Otsu's threshold of values over [0, top]: the split with the largest
// variance between the two sides.
float otsu(const std::vector<float>& values, float top) {
    constexpr int kBins = 256;
    if (top <= 0)
        return 0;
    std::array<double, kBins> histogram{};
    for (float v : values)
        histogram[std::min(kBins - 1, static_cast<int>(v / top * (kBins - 1)))] += 1;
    const double total = static_cast<double>(values.size());
    double sumAll = 0;
    for (int i = 0; i < kBins; ++i)
        sumAll += i * histogram[i];
    double below = 0, sumBelow = 0, bestBetween = -1;
    int best = 0;
    for (int i = 0; i < kBins; ++i) {
        below += histogram[i];
        sumBelow += i * histogram[i];
        const double above = total - below;
        if (below == 0 || above == 0)
            continue;
        const double meanBelow = sumBelow / below, meanAbove = (sumAll - sumBelow) / above;
        const double between = below * above * (meanBelow - meanAbove) * (meanBelow - meanAbove);
        if (between > bestBetween) {
            bestBetween = between;
            best = i;
        }
    }
    return (best + 0.5f) / (kBins - 1) * top;
}

} // namespace

std::vector<Exertion> MotionSuggestion::exertions(double endMs) const {
    const State& s = *m_state;
    const std::size_t n = s.speeds.size();
    std::vector<Exertion> result;
    if (n < 2)
        return result;
    // A median of three takes out single-frame spikes and drops without moving an edge.
    std::vector<float> speed(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::array<float, 3> three{s.speeds[i == 0 ? 0 : i - 1], s.speeds[i],
                                   s.speeds[std::min(n - 1, i + 1)]};
        std::sort(three.begin(), three.end());
        speed[i] = three[1];
    }
    // The jitter of a still hand never reaches kFloor: a clip without motion has no exertion.
    const float top = *std::max_element(speed.begin(), speed.end());
    const float high = std::max(kFloor, otsu(speed, std::min(top, 4 * kFloor + top / 2)));
    const float low = std::max(kFloor * 0.75f, high * 0.5f);

    // Frame rate, from the frames themselves, for the durations in frames.
    const double span = s.times.back() - s.times.front();
    const double frameMs = span > 0 ? span / static_cast<double>(n - 1) : 1000.0 / 30;
    const std::size_t bridge = std::max<std::size_t>(1, std::lround(100.0 / frameMs));
    const std::size_t shortest = std::max<std::size_t>(2, std::lround(100.0 / frameMs));

    // Runs of moving frames, by hysteresis: speed[i] is the motion from frame i - 1 to i.
    std::vector<std::pair<std::size_t, std::size_t>> runs; // [first, last] moving
    std::size_t i = 1;
    while (i < n) {
        if (speed[i] < high) {
            ++i;
            continue;
        }
        std::size_t first = i, last = i;
        while (first > 1 && speed[first - 1] >= low)
            --first;
        while (last + 1 < n && speed[last + 1] >= low)
            ++last;
        if (!runs.empty() && first <= runs.back().second + bridge + 1)
            runs.back().second = last;
        else
            runs.emplace_back(first, last);
        i = last + 1;
    }
    for (const auto& [first, last] : runs) {
        if (last + 1 - first < shortest)
            continue;
        // From the last frame at rest to the first at rest again.
        Exertion exertion;
        exertion.start = {s.firstFrame + static_cast<std::int64_t>(first - 1), s.times[first - 1]};
        if (last + 1 < n)
            exertion.end = {s.firstFrame + static_cast<std::int64_t>(last), s.times[last]};
        else
            exertion.end = {s.firstFrame + static_cast<std::int64_t>(n), endMs};
        result.push_back(exertion);
    }
    return result;
}

} // namespace vantrel::model::timing

/*
 * Draws test videos frame by frame and pipes them as raw grey pictures into ffmpeg, together with
 * the facts a reader of the video should find. clipTruth turns the recipe's seconds into frame
 * numbers and works out the box the hand moves in; makeClip draws from that same truth and
 * geometry, so picture and facts agree. One seeded generator feeds the textures first and the
 * frame noise after, so an added or moved draw changes everything drawn later. readFrameNumber
 * undoes the marks makeClip paints, and taskExertions makes up a work and rest pattern in seconds.
 */
#include "SyntheticClips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>

namespace vantrel::tools {

namespace {

struct Geometry {
    double restX, restY;     // centre of the hand at rest
    double radiusX, radiusY; // of the hand's ellipse
    double loop;             // radius of the loop it moves round
};

// For 640x480 the hand rests at (320, 264) with radii 52.8 and 67.2 and a loop of 28.8.
Geometry geometryOf(const ClipRecipe& recipe) {
    const double side = std::min(recipe.width, recipe.height);
    return {recipe.width * 0.5, recipe.height * 0.55, side * 0.11, side * 0.14, side * 0.06};
}

// The row of squares keeps two squares free at either side. The writer and readFrameNumber must
// both take the side from here. From a side of 4 up, the quarter the reader trims is at least one
// pixel.
int squareOf(int width) {
    return std::max(4, width / (kFrameNumberBits + 4));
}

// A square of shell quoting for the file name.
std::string quoted(const std::string& text) {
    // A quote inside the name closes the quoting, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'.
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Writes the turn into the track header's matrix, as a phone does (this
// ffmpeg has no option for it): 90 is a = 0, b = 1, c = -1, d = 0 in 16.16.
void tagRotation(const std::filesystem::path& file, int rotation) {
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    std::string head(1 << 16, '\0');
    io.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(io.gcount()));
    // Only the first 64 KiB are searched, so the header has to lie at the front of the file;
    // makeClip asks ffmpeg for that with +faststart. The first track found is the one tagged.
    const std::size_t at = head.find("tkhd");
    if (at == std::string::npos)
        throw std::runtime_error("no track header in " + file.string());
    const bool wide = head[at + 4] == 1; // version 1: 64-bit times
    // Past the type come 4 bytes of version and flags, then times, track id and duration (20
    // bytes, or 32 in version 1), 8 reserved bytes, and 8 for layer, group, volume and padding. In
    // version 0 the matrix thus starts 44 bytes after the start of the type.
    const std::size_t matrix = at + 4 + 4 + (wide ? 32 : 20) + 8 + 8;
    const std::int32_t one = 0x10000, minus = -0x10000;
    const std::int32_t values[9] = {
        0, rotation == 90 ? one : minus, 0, rotation == 90 ? minus : one, 0, 0, 0, 0, 0x40000000};
    // The format is big-endian: 0x10000 goes out as 00 01 00 00.
    std::string bytes;
    for (std::int32_t v : values)
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xff);
    // A file shorter than the buffer leaves the stream at end of file and failed, and seekp would
    // do nothing until that is cleared.
    io.clear();
    io.seekp(static_cast<std::streamoff>(matrix));
    io.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!io)
        throw std::runtime_error("could not tag " + file.string());
}

} // namespace

ClipTruth clipTruth(const ClipRecipe& recipe) {
    ClipTruth truth;
    truth.fps = static_cast<double>(recipe.fpsNumerator) / recipe.fpsDenominator;
    // At 30000/1001 frames a second, 10 seconds are 299.7 frames, rounded to 300.
    truth.frames = std::llround(recipe.seconds * truth.fps);
    for (const auto& [start, end] : recipe.exertions)
        truth.exertions.emplace_back(std::llround(start * truth.fps),
                                     std::llround(end * truth.fps));
    const Geometry g = geometryOf(recipe);
    // The loop starts at its leftmost point, so the hand goes up to two loop radii right of rest
    // but one up or down. A fifth of a loop is added as margin on each side. For 640x480 the box
    // is 174x203 at (261, 162).
    const double left = g.restX - g.radiusX - g.loop * 0.2;
    const double right = g.restX + g.radiusX + 2 * g.loop + g.loop * 0.2;
    const double top = g.restY - g.radiusY - g.loop * 1.2;
    const double bottom = g.restY + g.radiusY + g.loop * 1.2;
    truth.x = static_cast<int>(left);
    truth.y = static_cast<int>(top);
    truth.width = static_cast<int>(right - left);
    truth.height = static_cast<int>(bottom - top);
    return truth;
}

ClipTruth makeClip(const ClipRecipe& recipe, const std::filesystem::path& file) {
    const ClipTruth truth = clipTruth(recipe);
    const Geometry g = geometryOf(recipe);
    const int w = recipe.width, h = recipe.height;
    const bool turned = recipe.rotation == 90 || recipe.rotation == 270;
    const int storedW = turned ? h : w, storedH = turned ? w : h;

    // The options before -i describe the raw input, which has no header, so size and rate must
    // match the frames written below. With -nostdin ffmpeg does not take the piped bytes for key
    // presses.
    std::string command = "ffmpeg -nostdin -v error -y -f rawvideo -pix_fmt gray -s " +
                          std::to_string(storedW) + "x" + std::to_string(storedH) + " -r " +
                          std::to_string(recipe.fpsNumerator) + "/" +
                          std::to_string(recipe.fpsDenominator) + " -i - ";
    if (recipe.codec == ClipCodec::H264)
        command += "-c:v libx264 -preset veryfast -crf 20 -bf 3 -pix_fmt yuv420p ";
    else
        command += "-c:v libvpx-vp9 -deadline realtime -cpu-used 8 -b:v 2M -pix_fmt yuv420p ";
    if (recipe.keyframeInterval > 0)
        command += "-g " + std::to_string(recipe.keyframeInterval) + " ";
    if (turned)
        command += "-movflags +faststart ";
    command += quoted(file.string());
    FILE* pipe = popen(command.c_str(), "w");
    if (pipe == nullptr)
        throw std::runtime_error("ffmpeg could not be started");

    std::mt19937 random(recipe.seed);
    // The background: a fixed texture of soft blobs and fine grain.
    std::vector<float> background(static_cast<std::size_t>(w) * h);
    {
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<std::array<double, 4>> blobs(40);
        // The four values are centre x, centre y, radius and strength. Values in braces are
        // evaluated left to right, which keeps the order of the draws fixed.
        for (auto& b : blobs)
            b = {unit(random) * w, unit(random) * h, 10 + unit(random) * w / 8.0,
                 unit(random) * 60 - 30};
        std::normal_distribution<double> grain(0, 10);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double v = 90 + 30.0 * y / h;
                for (const auto& b : blobs) {
                    const double d = std::hypot(x - b[0], y - b[1]) / b[2];
                    v += b[3] * std::exp(-d * d);
                }
                background[static_cast<std::size_t>(y) * w + x] =
                    static_cast<float>(v + grain(random));
            }
    }
    // The hand's own texture, moving with it.
    const int handW = static_cast<int>(2 * g.radiusX) + 1,
              handH = static_cast<int>(2 * g.radiusY) + 1;
    std::vector<float> handTexture(static_cast<std::size_t>(handW) * handH);
    {
        std::normal_distribution<double> grain(0, 14);
        for (int y = 0; y < handH; ++y)
            for (int x = 0; x < handW; ++x)
                handTexture[static_cast<std::size_t>(y) * handW + x] =
                    static_cast<float>(185 + 25 * std::sin(x * 0.35) * std::cos(y * 0.22) +
                                       20.0 * y / handH + grain(random));
    }
    // The distractor crosses between exertions, through the hand.
    std::vector<std::pair<double, double>> crossings; // seconds
    if (recipe.distractor) {
        double previousEnd = 0;
        for (std::size_t i = 0; i <= recipe.exertions.size(); ++i) {
            // The last round takes the gap from the final exertion to the clip's end. Every second
            // gap is used, if longer than 1.2 s: with exertions at 2-4 and 6-8 in a clip of 10 s,
            // the board crosses at 0.1-1.9 and 8.1-9.9. The exertions must be in order of time.
            const double nextStart =
                i < recipe.exertions.size() ? recipe.exertions[i].first : recipe.seconds;
            if (nextStart - previousEnd > 1.2 && i % 2 == 0)
                crossings.emplace_back(previousEnd + 0.1, nextStart - 0.1);
            if (i < recipe.exertions.size())
                previousEnd = recipe.exertions[i].second;
        }
    }

    // A normal distribution needs a deviation above zero; with no noise asked for, nothing is
    // drawn from it.
    std::normal_distribution<double> noise(0, std::max(recipe.noise, 1e-9));
    std::vector<float> picture(static_cast<std::size_t>(w) * h);
    std::vector<std::uint8_t> stored(static_cast<std::size_t>(w) * h);
    for (std::int64_t k = 0; k < truth.frames; ++k) {
        const double t = k / truth.fps;
        std::copy(background.begin(), background.end(), picture.begin());
        // Where the hand is: at rest, or round the loop at an even speed.
        double cx = g.restX, cy = g.restY;
        for (const auto& [a, b] : truth.exertions) {
            // Both end frames belong to the exertion. An empty one is skipped, as the angle
            // divides by b - a.
            if (k < a || k > b || b <= a)
                continue;
            const double length = (b - a) / truth.fps;
            // Whole laps bring the hand back to rest at the last frame, without a jump. Two
            // seconds give round(2.22) = 2 laps, and a short exertion still gets one.
            const double laps = std::max(1.0, std::round(length / 0.9));
            const double angle = 2 * std::numbers::pi * laps * (k - a) / static_cast<double>(b - a);
            cx += g.loop * (1 - std::cos(angle));
            cy += g.loop * std::sin(angle);
        }
        const int x0 = static_cast<int>(std::floor(cx - g.radiusX)),
                  y0 = static_cast<int>(std::floor(cy - g.radiusY));
        for (int y = 0; y < handH; ++y)
            for (int x = 0; x < handW; ++x) {
                const double ex = (x0 + x - cx) / g.radiusX, ey = (y0 + y - cy) / g.radiusY;
                const int px = x0 + x, py = y0 + y;
                if (ex * ex + ey * ey > 1 || px < 0 || py < 0 || px >= w || py >= h)
                    continue;
                picture[static_cast<std::size_t>(py) * w + px] =
                    handTexture[static_cast<std::size_t>(y) * handW + x];
            }
        // Drawn after the hand, so the board covers it. It starts just outside the left edge (u =
        // 0) and ends just outside the right one (u = 1).
        for (const auto& [from, to] : crossings) {
            if (t < from || t > to)
                continue;
            // A dark board, wider than the hand, swept across the picture.
            const double u = (t - from) / (to - from);
            const double boardW = g.radiusX * 2.2, boardH = g.radiusY * 3.2;
            const double left = -boardW + u * (w + boardW);
            for (int y = static_cast<int>(g.restY - boardH / 2); y < g.restY + boardH / 2; ++y)
                for (int x = static_cast<int>(left); x < left + boardW; ++x)
                    if (x >= 0 && y >= 0 && x < w && y < h)
                        picture[static_cast<std::size_t>(y) * w + x] =
                            static_cast<float>(45 + 15 * ((x / 6 + y / 6) % 2));
        }
        // A slow wave of 6 percent at 1.7 Hz, plus a step of -3, 0 or +3 percent that repeats
        // every three frames.
        const double gain = recipe.flicker ? 1 + 0.06 * std::sin(2 * std::numbers::pi * 1.7 * t) +
                                                 0.03 * ((k % 3) - 1)
                                           : 1.0;
        for (std::size_t i = 0; i < picture.size(); ++i) {
            double v = picture[i] * gain;
            if (recipe.noise > 0)
                v += noise(random);
            // Clamped before the cast, since converting a double outside the byte's range is
            // undefined.
            stored[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
        }
        // Painted after flicker and noise, so that these leave the marks alone. The lowest bit is
        // leftmost: frame 5 shows bright, dark, bright, then dark squares. Bits above
        // kFrameNumberBits are dropped.
        if (recipe.frameNumbers) {
            const int side = squareOf(w);
            for (int bit = 0; bit < kFrameNumberBits; ++bit) {
                const std::uint8_t value = ((k >> bit) & 1) ? 235 : 20;
                for (int y = side / 2; y < side / 2 + side; ++y)
                    for (int x = side * (bit + 2); x < side * (bit + 3); ++x)
                        stored[static_cast<std::size_t>(y) * w + x] = value;
            }
            // A white corner square: where the top left of the upright picture is.
            for (int y = 0; y < side / 2; ++y)
                for (int x = 0; x < side; ++x)
                    stored[static_cast<std::size_t>(y) * w + x] = 255;
        }
        std::vector<std::uint8_t> out;
        const std::vector<std::uint8_t>* frame = &stored;
        if (turned) {
            // Stored turned back, so that the tag's turn makes it upright.
            out.resize(stored.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Upright (x, y) after a clockwise turn of 90 comes from stored (y, storedH - 1
                    // - x).
                    const int sx = recipe.rotation == 90 ? y : storedW - 1 - y;
                    // For 640x480 turned by 90 the stored picture is 480x640, and upright (0, 0)
                    // goes to stored (0, 639); by 270 it goes to (479, 0).
                    const int sy = recipe.rotation == 90 ? storedH - 1 - x : x;
                    out[static_cast<std::size_t>(sy) * storedW + sx] =
                        stored[static_cast<std::size_t>(y) * w + x];
                }
            frame = &out;
        }
        if (std::fwrite(frame->data(), 1, frame->size(), pipe) != frame->size()) {
            pclose(pipe);
            throw std::runtime_error("ffmpeg stopped taking frames");
        }
    }
    // pclose waits for ffmpeg to finish the file, so the tag can only be written after it.
    if (pclose(pipe) != 0)
        throw std::runtime_error("ffmpeg could not make " + file.string());
    if (turned)
        tagRotation(file, recipe.rotation);
    return truth;
}

// The width must be that of the upright picture as drawn, while stride is the step from one row to
// the next and may be larger.
std::int64_t readFrameNumber(const std::uint8_t* luma, int stride, int width) {
    const int side = squareOf(width);
    std::int64_t number = 0;
    for (int bit = 0; bit < kFrameNumberBits; ++bit) {
        unsigned total = 0, count = 0;
        // Only the middle half of each square is averaged, away from edges that compression blurs.
        // A side of 10 samples rows 7 to 11.
        for (int y = side / 2 + side / 4; y < side / 2 + 3 * side / 4; ++y)
            for (int x = side * (bit + 2) + side / 4; x < side * (bit + 3) - side / 4; ++x) {
                total += luma[static_cast<std::ptrdiff_t>(y) * stride + x];
                ++count;
            }
        if (count > 0 && total / count > 128)
            number |= std::int64_t{1} << bit;
    }
    return number;
}

std::vector<std::pair<double, double>> taskExertions(double seconds, double shortest,
                                                     double longest, double restShortest,
                                                     double restLongest, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> length(shortest, longest),
        rest(restShortest, restLongest);
    std::vector<std::pair<double, double>> result;
    double t = rest(random);
    for (;;) {
        const double end = t + length(random);
        // An exertion that would end in the last 0.3 s is dropped and ends the list. With 10 s,
        // lengths of 2 and rests of 1, the result is 1-3, 4-6 and 7-9.
        if (end > seconds - 0.3)
            break;
        result.emplace_back(t, end);
        t = end + rest(random);
    }
    return result;
}

} // namespace vantrel::tools

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A timing study: the exertions an analyst marked on a video (or against a
// running clock, with no video) for each hand, and the observed period they
// are counted over. Frames are the truth for a video; the milliseconds beside
// them are the frames' own presentation times, kept so that a study can be
// read without the video. A stopwatch study has frames of -1.
namespace vantrel::model::timing {

enum class Hand { Left, Right };

// One instant of the video or the clock.
struct Instant {
    std::int64_t frame = -1;
    double ms = 0;
    friend bool operator==(const Instant&, const Instant&) = default;
};

// One exertion, from its first frame to the frame where it ended (exclusive).
struct Exertion {
    Instant start;
    Instant end;
    friend bool operator==(const Exertion&, const Exertion&) = default;
};

// What a study was made from.
struct VideoInfo {
    std::string fileName; // as the analyst chose it, bytes as the system gave them
    std::int64_t sizeBytes = 0;
    double durationMs = 0;
    double framesPerSecond = 0; // nominal; frame times are taken from the video
    std::string sha256;         // of the whole file, lower-case hex
    friend bool operator==(const VideoInfo&, const VideoInfo&) = default;
};

// The rectangle (pixels of the upright picture) and method of a suggestion
// from the motion, kept with the study it fed.
struct SuggestionSource {
    int x = 0, y = 0, width = 0, height = 0;
    std::string method;
    friend bool operator==(const SuggestionSource&, const SuggestionSource&) = default;
};

struct TimingStudy {
    std::int64_t id = 0; // 0: not stored yet
    // What it timed: a 1995 analysis (uniqueid in Strain) or a sub-task of a job.
    std::optional<std::int64_t> analysis;
    std::optional<std::int64_t> subtask;
    std::optional<VideoInfo> video; // none: a stopwatch study
    Instant observedFrom;
    Instant observedTo;
    std::vector<Exertion> left;
    std::vector<Exertion> right;
    std::optional<SuggestionSource> suggestion;
    std::string analyst;
    std::string madeAt; // ISO 8601, UTC
    friend bool operator==(const TimingStudy&, const TimingStudy&) = default;
};

} // namespace vantrel::model::timing

#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace vantrel::app {

struct SuggestExertionsRequest {
    std::filesystem::path video;
    int x = 0, y = 0, width = 0, height = 0; // pixels of the upright picture
    std::optional<double> from, to;          // seconds of the video
    std::filesystem::path out;
    // Lines for a program that runs this one (the timing window): "progress F",
    // "method M", "suggestion START_FRAME START_MS END_FRAME END_MS" and, on a
    // failure, "failed JSON" with the sentence for the window to translate.
    bool progress = false;
};

// vantrel --suggest-exertions VIDEO --region X,Y,W,H [--from S] [--to S] OUT.csv:
// the exertions the motion inside the rectangle suggests, written to OUT.csv
// (start_s,end_s, seconds from the start of the video, the shortest text
// that reads back as the same double), the figures on out. A file that is
// not a video, a rectangle outside the picture or a period outside the
// video is a message on err and status 1. OUT.csv appears only complete.
int suggestExertionsCommand(const SuggestExertionsRequest& request, std::ostream& out,
                            std::ostream& err);

} // namespace vantrel::app

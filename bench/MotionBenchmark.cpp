// run-motion-benchmark [--keep DIR] [--only NAME]: the motion suggestion
// (vantrel --suggest-exertions) on synthetic clips made here with ffmpeg: a
// textured "hand" moving in known exertion intervals, with noise, flicker, a
// distractor crossing the rectangle, a portrait phone clip with a rotation
// tag, 29.97 fps, H.264 with B-frames and VP9. Then its speed over 720p and
// 1080p at 30 fps on two cores (taskset -c 0,1), and its peak memory over a
// short and a four times longer clip. Ends with one line per goal:
//   goal <name>: <measured> (goal <bound>) met|missed
// Not a test: nothing here decides whether the test run passes.

#include "BenchSupport.h"
#include "ProgramRun.h"
#include "SyntheticClips.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vantrel::bench::fixed;
namespace fs = std::filesystem;
using vantrel::tools::ClipRecipe;
using vantrel::tools::ClipTruth;

using vantrel::bench::ProgramRun;
using vantrel::bench::runProgram;

// Reads the suggestions back as pairs of start and end in seconds, in the file's order. A row
// "1.5,2.25" becomes the pair (1.5, 2.25). A field that does not begin with a number makes
// std::stod throw, which ends the benchmark through the catch in main.
std::vector<std::pair<double, double>> readCsv(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    // A file that is missing or empty leaves the line empty, so it fails here too and is not taken
    // for a run with no suggestions.
    if (line != "start_s,end_s")
        throw std::runtime_error("no header in " + file.string());
    std::vector<std::pair<double, double>> rows;
    while (std::getline(in, line)) {
        const auto comma = line.find(',');
        rows.emplace_back(std::stod(line.substr(0, comma)), std::stod(line.substr(comma + 1)));
    }
    return rows;
}

// The order x, y, width, height is the one passed after --region, in whole numbers joined by
// commas.
std::string regionOf(const ClipTruth& truth) {
    return std::to_string(truth.x) + "," + std::to_string(truth.y) + "," +
           std::to_string(truth.width) + "," + std::to_string(truth.height);
}

// The tally of one clip; main also sums the counts and edge errors of the clips into one of these,
// but not the duty cycles, which are judged clip by clip.
struct Score {
    int truths = 0, found = 0, falses = 0;
    double edgeFrames = 0; // summed over both edges of every exertion found
    int edges = 0;
    double truthDuty = 0, suggestedDuty = 0; // percent
};

// Each true exertion is matched to the suggestion that overlaps it most,
// each suggestion to one true exertion at most.
Score score(const ClipTruth& truth, const std::vector<std::pair<double, double>>& suggested) {
    // The truth is in frames and the suggestions are in seconds, so the suggestions are multiplied
    // by the clip's frame rate before anything is compared. Matching is greedy in the order of the
    // true exertions: one matched earlier keeps its suggestion even if a later one overlaps it
    // more.
    Score s;
    s.truths = static_cast<int>(truth.exertions.size());
    std::vector<bool> used(suggested.size(), false);
    double truthFrames = 0, suggestedFrames = 0;
    for (const auto& [a, b] : truth.exertions) {
        truthFrames += static_cast<double>(b - a);
        int best = -1;
        double bestOverlap = 0;
        for (std::size_t i = 0; i < suggested.size(); ++i) {
            const double start = suggested[i].first * truth.fps,
                         end = suggested[i].second * truth.fps;
            // Negative when the two intervals do not touch, which the comparison with bestOverlap,
            // starting at 0, then rejects.
            const double overlap = std::min<double>(end, b) - std::max<double>(start, a);
            // The overlap must exceed 30 % of the true exertion's length. For frames 30 to 60 that
            // is more than 9 frames: a suggestion covering 33 to 57 overlaps by 24 and matches,
            // one covering 55 to 80 overlaps by 5 and does not.
            if (!used[i] && overlap > bestOverlap && overlap > 0.3 * (b - a)) {
                bestOverlap = overlap;
                best = static_cast<int>(i);
            }
        }
        // A missed exertion adds nothing to the edge error, but its frames are already in
        // truthFrames and so still count in the true duty cycle.
        if (best < 0)
            continue;
        used[best] = true;
        ++s.found;
        // Early and late edges both add up, as distances. Frames 33 to 57 against 30 to 60 give 3
        // + 3 = 6 over two edges, a mean of 3.
        s.edgeFrames += std::abs(suggested[best].first * truth.fps - a) +
                        std::abs(suggested[best].second * truth.fps - b);
        s.edges += 2;
    }
    // The suggested duty cycle takes in every suggestion, matched or not; those left unmatched are
    // the false ones.
    for (std::size_t i = 0; i < suggested.size(); ++i) {
        suggestedFrames += (suggested[i].second - suggested[i].first) * truth.fps;
        if (!used[i])
            ++s.falses;
    }
    s.truthDuty = 100.0 * truthFrames / truth.frames;
    s.suggestedDuty = 100.0 * suggestedFrames / truth.frames;
    return s;
}

struct Case {
    std::string name;
    ClipRecipe recipe;
};

// Each later case is a copy of the first recipe with its own exertions and seed, so a change to
// the base reaches all of them unless they override it. The order matters as well: main numbers
// the clip files by it.
std::vector<Case> accuracyCases() {
    const auto exertions = [](std::uint32_t seed) {
        return vantrel::tools::taskExertions(60, 0.6, 3.0, 0.8, 3.5, seed);
    };
    std::vector<Case> cases;
    ClipRecipe base;
    base.seconds = 60;
    base.noise = 6;
    base.exertions = exertions(11);
    cases.push_back({"H.264 with B-frames, noise", base});
    ClipRecipe flicker = base;
    flicker.noise = 10;
    flicker.flicker = true;
    flicker.exertions = exertions(12);
    flicker.seed = 2;
    cases.push_back({"heavy noise and flicker", flicker});
    ClipRecipe distractor = base;
    distractor.distractor = true;
    distractor.exertions = exertions(13);
    distractor.seed = 3;
    cases.push_back({"a distractor crossing the rectangle", distractor});
    ClipRecipe portrait = base;
    portrait.width = 360;
    portrait.height = 640;
    portrait.rotation = 90;
    portrait.exertions = exertions(14);
    portrait.seed = 4;
    cases.push_back({"portrait phone clip with a rotation tag", portrait});
    ClipRecipe ntsc = base;
    // 30000/1001 is about 29.97. Over 60 s that is some 1.8 frames fewer than at 30 fps, close to
    // the 2 frames the edge goal allows, so the conversion in score needs the clip's true rate.
    ntsc.fpsNumerator = 30000;
    ntsc.fpsDenominator = 1001;
    ntsc.exertions = exertions(15);
    ntsc.seed = 5;
    cases.push_back({"29.97 fps", ntsc});
    ClipRecipe vp9 = base;
    vp9.codec = vantrel::tools::ClipCodec::Vp9;
    vp9.exertions = exertions(16);
    vp9.seed = 6;
    cases.push_back({"VP9 in WebM", vp9});
    return cases;
}

fs::path clipFile(const fs::path& folder, const std::string& stem, const ClipRecipe& recipe) {
    return folder / (stem + (recipe.codec == vantrel::tools::ClipCodec::Vp9 ? ".webm" : ".mp4"));
}

} // namespace

int main(int argc, char** argv) {
    std::optional<fs::path> keep;
    std::string only;
    // Options are read in pairs of name and value. An unknown name is skipped with its value, and
    // a last name without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--keep")
            keep = argv[i + 1];
        else if (std::string(argv[i]) == "--only")
            only = argv[i + 1];
    }
    const fs::path folder = keep ? *keep : fs::temp_directory_path() / "vantrel-bench" / "motion";
    fs::create_directories(folder);
    const std::string program = VANTREL_PROGRAM;
    // Declared outside the try so that the goals measured before a failure can still be reported.
    std::vector<vantrel::bench::Goal> goals;
    try {
        std::cout << "== the motion suggestion on synthetic clips ==\n";
        Score all;
        int caseNumber = 0;
        for (const Case& c : accuracyCases()) {
            ++caseNumber;
            // Leaves before the first clip is made, so all.truths stays 0 and the summed goals
            // below are left out as well.
            if (!only.empty() && only != "accuracy")
                break;
            const fs::path clip =
                clipFile(folder, "accuracy-" + std::to_string(caseNumber), c.recipe);
            // These clips are made afresh on every run, unlike the speed and memory clips, which
            // are reused when their file exists.
            const ClipTruth truth = vantrel::tools::makeClip(c.recipe, clip);
            const fs::path out = folder / ("accuracy-" + std::to_string(caseNumber) + ".csv");
            runProgram({program, "--suggest-exertions", clip.string(), "--region", regionOf(truth),
                        out.string()},
                       folder / "run.txt");
            const Score s = score(truth, readCsv(out));
            std::cout << c.name << ": " << s.found << " of " << s.truths << " found, " << s.falses
                      << " false, edges off by " << fixed(s.edges ? s.edgeFrames / s.edges : 0, 2)
                      << " frames on average, duty cycle " << fixed(s.suggestedDuty, 1)
                      << " % (truth " << fixed(s.truthDuty, 1) << " %)\n";
            // The difference is in percentage points, either way: 42 % against a true 40 % is 2
            // points and just meets the goal. A missed and a false exertion of equal length cancel
            // out here, which is why both are also counted on their own.
            const double dutyOff = std::abs(s.suggestedDuty - s.truthDuty);
            goals.push_back({"duty cycle within 2 points, " + c.name, fixed(dutyOff, 2) + " points",
                             "<= 2", dutyOff <= 2});
            // Summing errors and edges separately weights the overall mean by exertions found, not
            // by clip.
            all.truths += s.truths;
            all.found += s.found;
            all.falses += s.falses;
            all.edgeFrames += s.edgeFrames;
            all.edges += s.edges;
        }
        if (all.truths > 0) {
            goals.push_back({"every true exertion found",
                             std::to_string(all.found) + " of " + std::to_string(all.truths), "all",
                             all.found == all.truths});
            const double falsePerTen = 10.0 * all.falses / all.truths;
            goals.push_back(
                {"false exertions per ten true", fixed(falsePerTen, 2), "<= 1", falsePerTen <= 1});
            // With nothing found this is 0, but the goal on true exertions found is then missed.
            const double edge = all.edges ? all.edgeFrames / all.edges : 0;
            goals.push_back(
                {"start and end, mean error", fixed(edge, 2) + " frames", "<= 2", edge <= 2});
        }

        std::cout << "\n== speed on two cores (taskset -c 0,1) ==\n";
        // Each pair is a frame height and the least speed wanted, in multiples of real time.
        for (const auto& [height, factor] : {std::pair{720, 8.0}, std::pair{1080, 4.0}}) {
            if (!only.empty() && only != "speed")
                break;
            ClipRecipe recipe;
            recipe.height = height;
            // Multiplying first keeps the integer division exact: 720 gives 1280 and 1080 gives
            // 1920.
            recipe.width = height * 16 / 9;
            recipe.seconds = 60;
            recipe.noise = 4;
            recipe.exertions =
                vantrel::tools::taskExertions(recipe.seconds, 0.6, 3.0, 0.8, 3.5, 21);
            const fs::path clip = folder / ("speed-" + std::to_string(height) + "p.mp4");
            // The truth follows from the recipe alone, so an existing clip need not be encoded
            // again. The file name holds only the height: after changing the recipe, delete the
            // old clip, or its truth will no longer match it.
            ClipTruth truth = vantrel::tools::clipTruth(recipe);
            if (!fs::exists(clip))
                truth = vantrel::tools::makeClip(recipe, clip);
            const fs::path out = folder / "speed.csv";
            std::vector<double> times;
            for (int round = 0; round < 3; ++round)
                times.push_back(
                    runProgram({"taskset", "-c", "0,1", program, "--suggest-exertions",
                                clip.string(), "--region", regionOf(truth), out.string()},
                               folder / "run.txt")
                        .seconds);
            const double took = vantrel::bench::median(times);
            // Seconds of video per second of running: 60 s handled in 7.5 s is 8x, the 720p bound,
            // and in 15 s it is 4x, the 1080p bound.
            const double speed = recipe.seconds / took;
            std::cout << height << "p, " << recipe.seconds << " s of video: " << fixed(took, 2)
                      << " s (median of 3)\n";
            goals.push_back({"suggestion over " + std::to_string(height) + "p 30 fps, 2 cores",
                             fixed(speed, 1) + "x real time", ">= " + fixed(factor, 0) + "x",
                             speed >= factor});
        }

        std::cout << "\n== memory over the video's length ==\n";
        if (only.empty() || only == "memory") {
            std::vector<double> peaks;
            // The short clip must come first, since the growth below is the second peak minus the
            // first.
            for (double seconds : {30.0, 120.0}) {
                ClipRecipe recipe;
                recipe.seconds = seconds;
                recipe.noise = 4;
                recipe.exertions = vantrel::tools::taskExertions(seconds, 0.6, 3.0, 0.8, 3.5, 31);
                // The cast gives "memory-30.mp4"; std::to_string on the double would write
                // 30.000000.
                const fs::path clip =
                    folder / ("memory-" + std::to_string(static_cast<int>(seconds)) + ".mp4");
                ClipTruth truth = vantrel::tools::clipTruth(recipe);
                if (!fs::exists(clip))
                    truth = vantrel::tools::makeClip(recipe, clip);
                const ProgramRun run =
                    runProgram({program, "--suggest-exertions", clip.string(), "--region",
                                regionOf(truth), (folder / "memory.csv").string()},
                               folder / "run.txt");
                std::cout << seconds << " s: peak " << fixed(run.peakMegabytes, 1) << " MB\n";
                peaks.push_back(run.peakMegabytes);
            }
            // Signed, so a longer clip that needs less memory meets the goal. It stays inside this
            // branch because both peaks must have been measured.
            const double growth = peaks[1] - peaks[0];
            goals.push_back({"memory flat in the video's length (30 s to 120 s)",
                             fixed(growth, 1) + " MB more", "<= 5 MB more", growth <= 5});
        }
    } catch (const std::exception& error) {
        // The goals reached so far are still printed, but the exit code is 1 whatever they say.
        std::cerr << "run-motion-benchmark: " << error.what() << "\n";
        vantrel::bench::reportGoals(goals);
        return 1;
    }
    return vantrel::bench::reportGoals(goals) ? 0 : 1;
}

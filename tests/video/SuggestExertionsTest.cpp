// vantrel --suggest-exertions: the suggestions in OUT.csv, the figures on
// standard output, and a sentence with status 1 (nothing written) for a file
// that is no video, a rectangle outside the picture or a period outside the video.

#include "app/SuggestExertions.h"
#include "Clips.h"
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

using vantrel::app::SuggestExertionsRequest;
using vantrel::testing::clip;
using vantrel::testing::clipFolder;

struct Outcome {
    int status = 0;
    std::string out, err;
};

// Runs the command inside the test process with string streams in place of the standard ones, so
// the status and both texts can be checked together.
Outcome run(SuggestExertionsRequest request) {
    std::ostringstream out, err;
    Outcome outcome;
    outcome.status = vantrel::app::suggestExertionsCommand(request, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// A valid request for the whole clip: the rectangle is the truth's, and from, to and progress keep
// their defaults. The output goes to the folder all tests of the program share, so tests need
// different names for it.
SuggestExertionsRequest requestFor(const vantrel::testing::Clip& made, const std::string& out) {
    SuggestExertionsRequest request;
    request.video = made.file;
    request.x = made.truth.x;
    request.y = made.truth.y;
    request.width = made.truth.width;
    request.height = made.truth.height;
    request.out = clipFolder().path() / out;
    return request;
}

// Reads the CSV back as pairs of start and end in seconds, checking the header and the spelling of
// the start column on the way. Rows keep the file's order, which the callers rely on when they
// compare by index.
std::vector<std::pair<double, double>> rows(const std::string& csv) {
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "start_s,end_s");
    std::vector<std::pair<double, double>> result;
    while (std::getline(in, line)) {
        const auto comma = line.find(',');
        double start = 0, end = 0;
        std::from_chars(line.data(), line.data() + comma, start);
        std::from_chars(line.data() + comma + 1, line.data() + line.size(), end);
        // The shortest text that reads back as the same number.
        char digits[32];
        // Formats the parsed number again and compares the texts: "3.5" passes, while "3.500"
        // parses to the same value but comes back as "3.5" and fails.
        EXPECT_EQ(line.substr(0, comma),
                  std::string(digits, std::to_chars(digits, digits + 32, start).ptr));
        result.emplace_back(start, end);
    }
    return result;
}

// Gives the text between "label: " and the end of its line, from the first place the label occurs.
// In "exertions: 5\n" the label is 9 long, so the value starts at 11 and its length is 12 - 0 - 9
// - 2 = 1, giving "5". A missing label gives an empty string, on which std::stod throws and so
// fails the test.
std::string lineOf(const std::string& text, const std::string& label) {
    const auto at = text.find(label + ": ");
    if (at == std::string::npos)
        return {};
    return text.substr(at + label.size() + 2, text.find('\n', at) - at - label.size() - 2);
}

TEST(SuggestExertions, WritesTheSuggestionsInSecondsAndPrintsTheirFigures) {
    const auto& made = clip("task", vantrel::testing::taskRecipe());
    const Outcome outcome = run(requestFor(made, "all.csv"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto found = rows(vantrel::testing::readBytes(clipFolder().path() / "all.csv"));
    const auto& truth = made.truth.exertions;
    // The rows are matched to the truth by index below, so a different count has to end the test
    // here.
    ASSERT_EQ(found.size(), truth.size());
    double exerted = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        // The truth counts frames and the file seconds, hence the division by fps. The margin is
        // two and a half frames: the two that the suggestion may be off, and half a frame for
        // rounding.
        EXPECT_NEAR(found[i].first, truth[i].first / made.truth.fps, 2.5 / made.truth.fps);
        EXPECT_NEAR(found[i].second, truth[i].second / made.truth.fps, 2.5 / made.truth.fps);
        exerted += found[i].second - found[i].first;
    }
    // Worked out by hand from the rows: 12 s observed.
    const double observed = 12.0, n = static_cast<double>(found.size());
    // Duty is a percentage and frequency is in exertions per second. The recipe's five exertions
    // last 1.2 + 0.6 + 2.1 + 0.8 + 0.8 = 5.5 s, so duty is near 45.8 and frequency is 5 / 12 =
    // 0.417, which put the level below near 4.0.
    const double duty = 100 * exerted / observed, frequency = n / observed;
    // Uses the natural logarithm of the percentage, not of a fraction: with 0.458 in place of 45.8
    // the logarithm would be negative. The exerted time is taken from the rows found, not from the
    // truth, so an error of a frame or two there does not upset this check.
    const double hal =
        6.56 * std::log(duty) * std::pow(frequency, 1.31) / (1 + 3.18 * std::pow(frequency, 1.31));
    EXPECT_EQ(lineOf(outcome.out, "exertions"), "5");
    EXPECT_NEAR(std::stod(lineOf(outcome.out, "efforts per minute")), 25.0, 0.01);
    // A figure rounded to one decimal can be 0.05 off, which the margins of 0.06 here and 0.051
    // for HAL allow.
    EXPECT_NEAR(std::stod(lineOf(outcome.out, "duty cycle")), duty, 0.06);
    EXPECT_NEAR(std::stod(lineOf(outcome.out, "seconds per exertion")), exerted / n, 0.001);
    EXPECT_NEAR(std::stod(lineOf(outcome.out, "HAL")), hal, 0.051);
    EXPECT_NE(lineOf(outcome.out, "method"), "");
}

TEST(SuggestExertions, APeriodCountsOnlyItsExertionsInSecondsOfTheVideo) {
    const auto& made = clip("task", vantrel::testing::taskRecipe());
    SuggestExertionsRequest request = requestFor(made, "period.csv");
    // The period leaves out the exertion before it, 1.0 to 2.2, and the two after it, which start
    // at 8.8 and 10.6.
    request.from = 3.0;
    request.to = 8.0;
    request.progress = true;
    const Outcome outcome = run(request);
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const auto found = rows(vantrel::testing::readBytes(request.out));
    ASSERT_EQ(found.size(), 2u); // 3.5 to 4.1 and 5.4 to 7.5
    // Times count from the start of the video, not of the period: counted from the period this
    // start would be 0.5.
    EXPECT_NEAR(found[0].first, 3.5, 0.07);
    EXPECT_NEAR(found[1].second, 7.5, 0.07);
    EXPECT_EQ(lineOf(outcome.out, "observed time"), "5.000 s");
    // Two exertions in the 5 observed seconds make 2 / 5 × 60 = 24 a minute; dividing by the
    // clip's 12 seconds would give 10.
    EXPECT_EQ(lineOf(outcome.out, "efforts per minute"), "24.00");
    // For the window: progress, and each suggestion in frames and milliseconds.
    EXPECT_NE(outcome.out.find("\nprogress 0.5"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("progress 1.000\n"), std::string::npos);
    const auto at = outcome.out.find("suggestion ");
    ASSERT_NE(at, std::string::npos);
    // Skips the 11 characters of "suggestion ", leaving start frame, start ms, end frame and end
    // ms separated by spaces. This is the first such line, so it is compared with the first row of
    // the file.
    std::istringstream line(outcome.out.substr(at + 11));
    std::int64_t startFrame = 0, endFrame = 0;
    double startMs = 0, endMs = 0;
    line >> startFrame >> startMs >> endFrame >> endMs;
    EXPECT_NEAR(startMs, found[0].first * 1000, 1e-6);
    // The start in the file times fps must be a whole frame number to within a millionth, so the
    // seconds written there cannot have been rounded to a few decimals.
    EXPECT_NEAR(startFrame, found[0].first * made.truth.fps, 1e-6);
    EXPECT_NEAR(endMs, found[0].second * 1000, 1e-6);
}

TEST(SuggestExertions, RefusesWhatItCannotDoAndWritesNothing) {
    const auto& made = clip("task", vantrel::testing::taskRecipe());
    const auto text = clipFolder().path() / "notes.mp4";
    // The name ends in .mp4, so the refusal has to come from the content.
    vantrel::testing::writeBytes(text, "not a video\n");
    // Each case spoils one aspect of a request that is otherwise valid, so the sentence expected
    // can only come from that change. The clip is 320 × 180 and lasts 12 seconds, which is what
    // makes 321 too wide and 12.5 too late.
    const struct {
        const char* name;
        std::function<void(SuggestExertionsRequest&)> change;
        const char* says;
    } cases[] = {
        {"not a video", [&](auto& r) { r.video = text; }, "is not a video that Vantrel can read"},
        {"missing", [&](auto& r) { r.video = clipFolder().path() / "none.mp4"; },
         "There is no file"},
        {"right of the picture", [](auto& r) { r.x = 300; }, "is not inside the picture"},
        {"above the picture", [](auto& r) { r.y = -1; }, "is not inside the picture"},
        {"wider than the picture", [](auto& r) { r.x = 0, r.width = 321; },
         "is not inside the picture"},
        {"too small", [](auto& r) { r.width = 3; }, "too small"},
        {"from after the end", [](auto& r) { r.from = 12.5; }, "is not inside task.mp4"},
        {"to after the end", [](auto& r) { r.to = 13.0; }, "is not inside task.mp4"},
        {"to before from", [](auto& r) { r.from = 5.0, r.to = 4.0; }, "is not inside task.mp4"},
    };
    for (const auto& c : cases) {
        // All cases name the same output file. A refused run must not create it, so a file left by
        // one case would fail that case and those after it.
        SuggestExertionsRequest request = requestFor(made, "refused.csv");
        c.change(request);
        const Outcome outcome = run(request);
        EXPECT_EQ(outcome.status, 1) << c.name;
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << c.name << ": " << outcome.err;
        EXPECT_TRUE(outcome.err.starts_with("vantrel: ")) << c.name;
        // Checks the path the request really named, after the command has returned, so a file
        // opened early and left empty is noticed too.
        EXPECT_FALSE(std::filesystem::exists(request.out)) << c.name;
    }
}

TEST(SuggestExertions, TheCommandLineReadsItsOptions) {
    // The parser expects the program's name first, as in argv, so it is put in front here and the
    // lists below hold only the options.
    const auto parse = [](QStringList arguments) {
        arguments.prepend(QStringLiteral("vantrel"));
        return vantrel::app::parseCommandLine(arguments);
    };
    const auto good = parse({"--suggest-exertions", "v.mp4", "--region", "10,20,30,40", "--from",
                             "1.5", "--to", "9", "--progress", "out.csv"});
    ASSERT_EQ(good.action, vantrel::app::CommandLine::Action::SuggestExertions)
        << good.error.toStdString();
    EXPECT_EQ(good.suggestVideo, "v.mp4");
    EXPECT_EQ(good.suggestOut, "out.csv");
    // The four numbers are compared as one list, so a failure shows them all and a swapped pair is
    // easy to see.
    EXPECT_EQ(std::vector<int>({good.regionX, good.regionY, good.regionWidth, good.regionHeight}),
              std::vector<int>({10, 20, 30, 40}));
    // Exact equality is sound here: 1.5 and 9 have exact binary forms.
    EXPECT_EQ(good.suggestFrom, 1.5);
    EXPECT_EQ(good.suggestTo, 9.0);
    EXPECT_TRUE(good.suggestProgress);
    for (const QStringList& wrong : std::vector<QStringList>{
             {"--suggest-exertions", "v.mp4", "out.csv"},                        // no region
             {"--suggest-exertions", "v.mp4", "--region", "1,2,3", "out.csv"},   // three numbers
             {"--suggest-exertions", "v.mp4", "--region", "1,2,0,4", "out.csv"}, // no width
             {"--suggest-exertions", "v.mp4", "--region", "a,2,3,4", "out.csv"},
             {"--suggest-exertions", "v.mp4", "--region", "1,2,3,4", "--from", "-1", "out.csv"},
             {"--suggest-exertions", "v.mp4", "--region", "1,2,3,4", "--to", "x", "out.csv"},
             {"--suggest-exertions", "v.mp4", "--region", "1,2,3,4"}, // no OUT
             {"--region", "1,2,3,4", "db.mdb"},                       // no video
             {"--suggest-exertions", "v.mp4", "--region", "1,2,3,4", "--exact", "o.csv"},
         }) {
        // A wrong command line asks for an exit with status 2, which sets it apart from the status
        // 1 of a request that was understood but refused.
        const auto parsed = parse(wrong);
        EXPECT_EQ(parsed.action, vantrel::app::CommandLine::Action::Exit)
            << wrong.join(' ').toStdString();
        EXPECT_EQ(parsed.exitCode, 2) << wrong.join(' ').toStdString();
    }
}

} // namespace

/*
 * Decodes a video frame by frame, feeds the frames of the asked period to a motion detector, and
 * turns the exertions it finds into a CSV file and a block of figures. The checks of rectangle and
 * period come first, so a bad request ends before any frame is decoded. Frames are then read in
 * order, and the detector is asked for its exertions only after the last one is added. The CSV is
 * published before suggestions or figures are printed. Failures detected here go through one
 * Failure object, which words them for a person and, with progress on, for the calling program.
 */
#include "SuggestExertions.h"

#include "data/OutputFile.h"
#include "data/Text.h"
#include "model/rsi/RoundTrip.h"
#include "model/timing/Figures.h"
#include "model/timing/MotionSuggestion.h"
#include "video/VideoFrames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>
#include <system_error>

namespace vantrel::app {

namespace {

using model::timing::Exertion;

// In these sentences %1, %2 and so on are filled from the argument list at the call in
// suggestExertionsCommand, in that order; renumbering one here means reordering the list there.
const data::Text::Source kOutside = VANTREL_TRANSLATE_NOOP(
    "vantrel::app::SuggestExertions",
    "The rectangle %1 is not inside the picture of %2, which is %3 × %4 pixels.");
const data::Text::Source kTooSmall =
    VANTREL_TRANSLATE_NOOP("vantrel::app::SuggestExertions",
                           "The rectangle %1 is too small: it needs at least 4 × 4 pixels.");
const data::Text::Source kPeriod =
    VANTREL_TRANSLATE_NOOP("vantrel::app::SuggestExertions",
                           "The period from %1 s to %2 s is not inside %3, which lasts %4 s.");
const data::Text::Source kEmptyPeriod = VANTREL_TRANSLATE_NOOP(
    "vantrel::app::SuggestExertions", "The period from %1 s to %2 s holds no frame of %3.");
const data::Text::Source kNotWritten =
    VANTREL_TRANSLATE_NOOP("vantrel::app::SuggestExertions", "%1 could not be written: %2");

// The classic locale keeps the decimal point a point whatever the global locale is, so a program
// can read the progress lines: fixed(0.5, 3) gives 0.500.
std::string fixed(double value, int decimals) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

// Arguments are texts themselves, so this calls itself for each one. A verbatim text becomes only
// "words"; any other keeps its context, English source and arguments apart, so that the reader can
// look up the translation and fill it in itself.
QJsonObject json(const data::Text& text) {
    QJsonObject object;
    if (text.verbatim()) {
        object[QStringLiteral("words")] = QString::fromStdString(text.source());
        return object;
    }
    object[QStringLiteral("context")] = QString::fromUtf8(text.context());
    object[QStringLiteral("english")] = QString::fromStdString(text.source());
    QJsonArray arguments;
    for (const data::Text& argument : text.arguments())
        arguments.append(json(argument));
    object[QStringLiteral("arguments")] = arguments;
    return object;
}

// Keeps references only, so the request and both streams must outlive it. The call returns the
// exit status, which lets a caller report and leave in one statement.
class Failure {
public:
    Failure(const SuggestExertionsRequest& request, std::ostream& out, std::ostream& err)
        : m_request(request), m_out(out), m_err(err) {}
    int operator()(const data::Text& text) const {
        m_err << "vantrel: " << text.english() << "\n";
        // Compact JSON escapes line breaks inside strings, so the failure stays one line of the
        // protocol; endl flushes it to the waiting program at once.
        if (m_request.progress)
            m_out << "failed "
                  << QJsonDocument(json(text)).toJson(QJsonDocument::Compact).toStdString()
                  << std::endl;
        return 1;
    }

private:
    const SuggestExertionsRequest& m_request;
    std::ostream& m_out;
    std::ostream& m_err;
};

} // namespace

int suggestExertionsCommand(const SuggestExertionsRequest& request, std::ostream& out,
                            std::ostream& err) {
    // Made before the try block because the catch handlers at the end use it too.
    const Failure fail(request, out, err);
    const std::string videoName = request.video.filename().string();
    const std::string region = std::to_string(request.x) + "," + std::to_string(request.y) + "," +
                               std::to_string(request.width) + "," + std::to_string(request.height);
    try {
        video::VideoFrames frames(request.video);
        const video::VideoProperties& video = frames.properties();
        if (request.width < 4 || request.height < 4)
            return fail(data::Text(kTooSmall, {data::Text(region)}));
        // The sums are taken in long long since x + width could overflow int. The far edge may
        // touch the border: x 1276 with width 4 fits a picture 1280 wide.
        if (request.x < 0 || request.y < 0 ||
            static_cast<long long>(request.x) + request.width > video.width ||
            static_cast<long long>(request.y) + request.height > video.height)
            return fail(data::Text(kOutside, {data::Text(region), data::Text(videoName),
                                              data::Text(std::to_string(video.width)),
                                              data::Text(std::to_string(video.height))}));
        const double lengthS = video.durationMs / 1000.0;
        const double fromS = request.from.value_or(0);
        const auto periodOutside = [&] {
            return fail(
                data::Text(kPeriod, {data::Text(model::rsi::roundTripText(fromS)),
                                     data::Text(request.to ? model::rsi::roundTripText(*request.to)
                                                           : model::rsi::roundTripText(lengthS)),
                                     data::Text(videoName), data::Text(fixed(lengthS, 3))}));
        };
        // A frame's worth of slack: containers round their duration.
        const double slackS = video.framesPerSecond > 0 ? 1.0 / video.framesPerSecond : 0.05;
        // These two rules need no duration, so they hold also for a video that states none.
        if (fromS < 0 || (request.to && *request.to <= fromS))
            return periodOutside();
        // With 25 frames per second the slack is 0.04 s: for a video of 10 s an end of 10.03
        // passes and 10.05 is refused. The start gets no slack.
        if (video.durationMs > 0 &&
            (fromS >= lengthS || (request.to && *request.to > lengthS + slackS)))
            return periodOutside();

        data::OutputFile file(request.out);
        model::timing::MotionSuggestion motion(
            {request.x, request.y, request.width, request.height}, video.width, video.height);
        const double fromMs = fromS * 1000.0;
        const double toMs = request.to ? *request.to * 1000.0 : video.durationMs;
        if (request.progress)
            out << "method " << model::timing::MotionSuggestion::method() << std::endl;
        video::LumaFrame frame;
        // -1 stands for "no frame yet", as 0 ms is a valid frame time. For reported it makes the
        // first fraction, even 0, go out.
        double firstMs = -1, lastMs = -1, previousMs = -1;
        double reported = -1;
        while (frames.next(frame)) {
            // The period includes its start and excludes its end: from 1 s to 2 s takes the frame
            // at 1000 ms and leaves the one at 2000 ms. The 1e-6 ms absorbs rounding from the
            // conversion of seconds.
            if (frame.ms < fromMs - 1e-6)
                continue;
            if (request.to && frame.ms >= toMs - 1e-6)
                break;
            if (frame.width != video.width || frame.height != video.height)
                break; // a stream that changes its picture size midway: read up to there
            motion.add(frame.index, frame.ms, frame.luma, frame.stride);
            if (firstMs < 0)
                firstMs = frame.ms;
            // Must run before lastMs is overwritten; the gap between the two later gives the
            // length of the last frame.
            previousMs = lastMs;
            lastMs = frame.ms;
            if (request.progress && toMs > fromMs) {
                const double fraction = std::clamp((frame.ms - fromMs) / (toMs - fromMs), 0.0, 1.0);
                // Steps of at least one hundredth keep a long video from writing a line per frame.
                if (fraction - reported >= 0.01) {
                    reported = fraction;
                    out << "progress " << fixed(fraction, 3) << std::endl;
                }
            }
        }
        if (firstMs < 0)
            return fail(data::Text(kEmptyPeriod,
                                   {data::Text(model::rsi::roundTripText(fromS)),
                                    data::Text(request.to ? model::rsi::roundTripText(*request.to)
                                                          : model::rsi::roundTripText(lengthS)),
                                    data::Text(videoName)}));
        // The period ends where asked, else one frame after its last frame.
        const double frameMs =
            previousMs >= 0 ? lastMs - previousMs
                            : (video.framesPerSecond > 0 ? 1000.0 / video.framesPerSecond : 0);
        const double endMs = request.to ? toMs : lastMs + frameMs;
        const std::vector<Exertion> exertions = motion.exertions(endMs);

        // Without exertions the file still gets this header, and the run succeeds.
        std::string csv = "start_s,end_s\n";
        for (const Exertion& e : exertions)
            csv += model::rsi::roundTripText(e.start.ms / 1000.0) + "," +
                   model::rsi::roundTripText(e.end.ms / 1000.0) + "\n";
        try {
            file.write(csv);
            file.publish(data::OutputFile::Existing::Replace);
        } catch (const std::system_error& error) {
            return fail(data::Text(kNotWritten, {data::Text(request.out.string()),
                                                 data::Text(error.code().message())}));
        }

        // The last frame starts before the period ends, so the loop may stop at 0.996; the full
        // 1.000 is written here. Suggestions keep milliseconds, unlike the seconds of the CSV.
        if (request.progress) {
            out << "progress 1.000\n";
            for (const Exertion& e : exertions)
                out << "suggestion " << e.start.frame << " "
                    << model::rsi::roundTripText(e.start.ms) << " " << e.end.frame << " "
                    << model::rsi::roundTripText(e.end.ms) << "\n";
        }
        // The figures as the timing window shows them.
        const model::timing::HandFigures f = model::timing::figuresOf(
            exertions, request.from ? fromMs : std::min(firstMs, fromMs), endMs);
        // A figure that has no value prints as "-", with its unit still after it, as in "duty
        // cycle: - %".
        const auto shown = [](const std::optional<double>& value, int decimals) {
            return value ? fixed(*value, decimals) : std::string("-");
        };
        out << "method: " << model::timing::MotionSuggestion::method() << "\n"
            << "observed time: " << fixed(f.observedSeconds, 3) << " s\n"
            << "exertions: " << f.exertions << "\n"
            << "efforts per minute: " << shown(f.effortsPerMinute, 2) << "\n"
            << "duty cycle: " << shown(f.dutyCyclePercent, 1) << " %\n"
            << "seconds per exertion: " << shown(f.meanSecondsPerExertion, 3) << "\n"
            << "HAL: " << shown(f.handActivityLevel, 1) << "\n";
        out.flush();
        return 0;
    } catch (const data::TextError& error) {
        return fail(error.text());
    } catch (const std::system_error& error) {
        return fail(data::Text(
            kNotWritten, {data::Text(request.out.string()), data::Text(error.code().message())}));
    }
}

} // namespace vantrel::app

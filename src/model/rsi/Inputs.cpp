/*
 * Reads typed fields into values or refusals, words a refusal as a sentence, and checks stored
 * values from a single number up to a whole job. The checks nest: checkJob calls checkTask, which
 * calls checkSubtask, which calls checkNumber, and each stops at its first refusal. The outer
 * levels add their index to a refusal on its way up. Sums are tested once their parts have passed,
 * and scoring runs last.
 */
#include "Inputs.h"

#include "RoundTrip.h"
#include "model/Conversions.h"

#include <cmath>

namespace vantrel::model::rsi {

namespace {

constexpr double kSecondsPerMinute = 60.0;
constexpr double kHoursPerDay = 24.0;
// Sums of decimal inputs land a hair beside the exact figure in binary
// (0.1 + 0.2); a billionth of a minute or a day over the limit is not refused.
constexpr double kSumSlack = 1e-9;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// [+-] digits [. digits] | [+-] . digits, then [eE [+-] digits]; nothing else.
bool isOneNumber(std::string_view s) {
    std::size_t p = 0;
    if (p < s.size() && (s[p] == '+' || s[p] == '-'))
        ++p;
    std::size_t digits = 0;
    while (p < s.size() && isDigit(s[p]))
        ++p, ++digits;
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && isDigit(s[p]))
            ++p, ++digits;
    }
    // A lone sign, a lone point and an empty text end here; "5." and ".5" both have a digit and go
    // on.
    if (digits == 0)
        return false;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        ++p;
        if (p < s.size() && (s[p] == '+' || s[p] == '-'))
            ++p;
        // An "e" must be followed by digits: "2e" and "2e+" are refused rather than read as 2.
        if (p >= s.size() || !isDigit(s[p]))
            return false;
        while (p < s.size() && isDigit(s[p]))
            ++p;
    }
    // Anything left over refuses the text: "1,5" stops at the comma, with one of three characters
    // read.
    return p == s.size();
}

// Leaves task and subtask at kNoIndex; checkTask and checkJob fill them in where they know the
// position.
Refusal refusal(Field field, Problem problem, std::string text) {
    Refusal r;
    r.field = field;
    r.problem = problem;
    r.text = std::move(text);
    return r;
}

// Tests what is allowed rather than what is not, so NaN, which fails these comparisons, is out of
// range. Efforts and seconds have no upper limit of their own; checkSubtask limits their product.
bool inRange(Field field, double v) {
    switch (field) {
    case Field::Intensity:
        return v >= 0.0 && v <= 1.0;
    case Field::BorgCR10:
        return v >= 0.0 && v <= 10.0;
    case Field::EffortsPerMinute:
    case Field::SecondsPerExertion:
        return v > 0.0;
    case Field::PostureDegrees:
        return v >= 0.0 && v <= 90.0;
    case Field::HoursPerDay:
        return v > 0.0 && v <= kHoursPerDay;
    // A posture is a word, so no number is in range for it.
    case Field::Posture:
        break;
    }
    return false;
}

// The slack grows with the limit: 60 lets sums up to 60.00000006 pass, and 24 up to 24.000000024.
bool over(double value, double limit) {
    return value > limit * (1.0 + kSumSlack);
}

bool isFinite(const SubtaskScore& s) {
    return std::isfinite(s.im) && std::isfinite(s.em) && std::isfinite(s.dm) &&
           std::isfinite(s.pm) && std::isfinite(s.hm) && std::isfinite(s.rsi);
}

// Changes a plain a to z and nothing else, whatever the locale; "Borg CR-10" stays as it is.
std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

} // namespace

std::string fieldName(Field field) {
    switch (field) {
    case Field::Intensity:
        return "intensity";
    case Field::BorgCR10:
        return "Borg CR-10";
    case Field::EffortsPerMinute:
        return "efforts per minute";
    case Field::SecondsPerExertion:
        return "seconds per exertion";
    case Field::Posture:
        return "posture";
    case Field::PostureDegrees:
        return "posture degrees";
    case Field::HoursPerDay:
        return "hours per day";
    }
    return {};
}

// These words repeat the limits tested in inRange, which are kept separately. Change both
// together, or describe will name a range that is not the one applied.
std::string allowedRange(Field field) {
    switch (field) {
    case Field::Intensity:
        return "from 0 to 1";
    case Field::BorgCR10:
        return "from 0 to 10";
    case Field::EffortsPerMinute:
    case Field::SecondsPerExertion:
        return "above 0";
    case Field::Posture:
        return "flexion or extension";
    case Field::PostureDegrees:
        return "from 0 to 90";
    case Field::HoursPerDay:
        return "above 0 and at most 24";
    }
    return {};
}

std::string describe(const Refusal& r) {
    const std::string name = capitalised(fieldName(r.field));
    const std::string enter = "enter a number " + allowedRange(r.field) + ".";
    switch (r.problem) {
    case Problem::Empty:
        // Posture needs its own ending, because the shared one asks for a number.
        return r.field == Field::Posture ? name + " is empty; enter flexion or extension."
                                         : name + " is empty; " + enter;
    case Problem::NotANumber:
        return name + " \"" + r.text + "\" is not one number; enter a number " +
               allowedRange(r.field) + ", with \".\" as the decimal point.";
    // An intensity of 1.5 reads: Intensity 1.5 is outside the allowed range; enter a number from 0
    // to 1.
    case Problem::OutOfRange:
        return name + " " + r.text + " is outside the allowed range; " + enter;
    case Problem::NotAPosture:
        return name + " \"" + r.text + "\" is neither flexion nor extension.";
    case Problem::ExertionOverMinute:
        return "Efforts per minute × seconds per exertion is " + r.text +
               " seconds of exertion per minute; it can be at most 60.";
    case Problem::TaskExertionOverMinute:
        return "The sub-tasks of the task together exert for " + r.text +
               " seconds per minute (efforts per minute × seconds per exertion, added up); "
               "it can be at most 60.";
    case Problem::JobOverDay:
        return "The tasks of the job add up to " + r.text +
               " hours per day; together they can be at most 24.";
    case Problem::TooLarge:
        return name + " " + r.text + " is too large to score; " + enter;
    }
    return {};
}

std::optional<Refusal> checkNumber(Field field, double value) {
    if (inRange(field, value))
        return std::nullopt;
    // No typed text exists at this point, so the refusal shows the value in its shortest exact
    // form.
    return refusal(field, Problem::OutOfRange, roundTripText(value));
}

NumberReading readNumber(Field field, std::string_view text) {
    NumberReading reading;
    const std::string_view s = trimmed(text);
    if (s.empty()) {
        reading.refusal = refusal(field, Problem::Empty, {});
        return reading;
    }
    // The form is tested first because ParseWholeNumber throws the same ConversionError for a bad
    // form and for an overflow, and the two need different refusals.
    if (!isOneNumber(s)) {
        reading.refusal = refusal(field, Problem::NotANumber, std::string(s));
        return reading;
    }
    try {
        reading.value = ParseWholeNumber(s);
    } catch (const ConversionError&) {
        // The form is right, so only the size can be wrong.
        reading.refusal = refusal(field, Problem::OutOfRange, std::string(s));
        return reading;
    }
    // An out-of-range value stays in the reading beside the refusal, so callers must ask ok()
    // before they use it.
    if (!inRange(field, reading.value))
        reading.refusal = refusal(field, Problem::OutOfRange, std::string(s));
    return reading;
}

PostureReading readPosture(std::string_view text) {
    PostureReading reading;
    const std::string_view s = trimmed(text);
    // Lowers a copy, so that a refusal still quotes the text in the case it was typed.
    std::string lower(s);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    if (lower == "flexion")
        reading.value = Posture::Flexion;
    else if (lower == "extension")
        reading.value = Posture::Extension;
    else
        reading.refusal = refusal(Field::Posture, s.empty() ? Problem::Empty : Problem::NotAPosture,
                                  std::string(s));
    // With a refusal, value still holds its default, Extension, and means nothing.
    return reading;
}

std::optional<Refusal> checkSubtask(const Subtask& s) {
    if (auto r = checkNumber(Field::Intensity, s.intensity))
        return r;
    if (auto r = checkNumber(Field::EffortsPerMinute, s.effortsPerMinute))
        return r;
    if (auto r = checkNumber(Field::SecondsPerExertion, s.secondsPerExertion))
        return r;
    if (auto r = checkNumber(Field::PostureDegrees, s.postureDegrees))
        return r;
    // Each factor can be in range while the product is not: 30 efforts of 2.5 seconds fill 75
    // seconds of a minute and are refused, while 30 of 2 seconds make exactly 60 and pass.
    const double exertion = s.effortsPerMinute * s.secondsPerExertion;
    if (over(exertion, kSecondsPerMinute))
        return refusal(Field::SecondsPerExertion, Problem::ExertionOverMinute,
                       roundTripText(exertion));
    return std::nullopt;
}

std::optional<Refusal> checkTask(const Task& task) {
    if (auto r = checkNumber(Field::HoursPerDay, task.hoursPerDay))
        return r;
    double exertion = 0;
    for (std::size_t i = 0; i < task.subtasks.size(); ++i) {
        if (auto r = checkSubtask(task.subtasks[i])) {
            // checkSubtask does not know its place in the task, so the index is added here.
            r->subtask = i;
            return r;
        }
        exertion += task.subtasks[i].effortsPerMinute * task.subtasks[i].secondsPerExertion;
    }
    // Sub-tasks that pass alone can fail together: 40 and 30 seconds of exertion make 70. The
    // refusal carries no sub-task index, since the sum belongs to no single one.
    if (over(exertion, kSecondsPerMinute))
        return refusal(Field::SecondsPerExertion, Problem::TaskExertionOverMinute,
                       roundTripText(exertion));
    return std::nullopt;
}

std::optional<Refusal> checkJob(const std::vector<Task>& tasks) {
    double hours = 0;
    for (std::size_t t = 0; t < tasks.size(); ++t) {
        if (auto r = checkTask(tasks[t])) {
            // A sub-task index set by checkTask stays in place, so the refusal then names both
            // positions.
            r->task = t;
            return r;
        }
        hours += tasks[t].hoursPerDay;
    }
    // Two tasks of 13 hours pass one by one and are refused here with the text 26.
    if (over(hours, kHoursPerDay))
        return refusal(Field::HoursPerDay, Problem::JobOverDay, roundTripText(hours));

    // Only a rate of efforts far beyond any hand can take a score past a
    // double; name the fastest sub-task rather than show infinity.
    const JobScore score = scoreJob(tasks);
    // A rate can pass the checks above and still overflow: 1e200 efforts of 1e-200 seconds exert
    // for about one second a minute, but 1e200 to the power 1.96 is beyond a double. The parts are
    // tested as well as the job's total.
    bool finite = std::isfinite(score.cusi);
    for (const TaskScore& task : score.tasks) {
        finite = finite && std::isfinite(task.cosi);
        for (const SubtaskScore& subtask : task.subtasks)
            finite = finite && isFinite(subtask);
    }
    if (finite)
        return std::nullopt;
    Refusal fastest = refusal(Field::EffortsPerMinute, Problem::TooLarge, {});
    // Lies below any rate that passed the checks, so the first sub-task replaces it; the strict
    // comparison below keeps the earliest of equal rates.
    double largest = -1;
    for (std::size_t t = 0; t < tasks.size(); ++t)
        for (std::size_t i = 0; i < tasks[t].subtasks.size(); ++i)
            if (tasks[t].subtasks[i].effortsPerMinute > largest) {
                largest = tasks[t].subtasks[i].effortsPerMinute;
                fastest.task = t;
                fastest.subtask = i;
            }
    fastest.text = roundTripText(largest);
    return fastest;
}

} // namespace vantrel::model::rsi

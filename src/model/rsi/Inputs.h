#pragma once

#include "Scores.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading what an analyst typed, and refusing what no person can do: every
// input is read strictly (the whole text one number, blanks around it
// allowed, "." as the decimal point) and checked against its range, each
// sub-task's exertion against the minute, a job's tasks against the day.
namespace vantrel::model::rsi {

enum class Field {
    Intensity,          // fraction of maximum strength
    BorgCR10,           // the intensity on Borg's CR-10 scale instead
    EffortsPerMinute,   //
    SecondsPerExertion, //
    Posture,            // flexion or extension
    PostureDegrees,     //
    HoursPerDay,        // of a task
};

enum class Problem {
    Empty,                  // nothing but blanks
    NotANumber,             // anything but one number
    OutOfRange,             // a number outside the field's range
    NotAPosture,            // neither flexion nor extension
    ExertionOverMinute,     // efforts per minute × seconds per exertion above 60
    TaskExertionOverMinute, // the same added up over a task's sub-tasks
    JobOverDay,             // a job's tasks above 24 hours together
    TooLarge,               // so large that a score goes beyond what a double holds
};

inline constexpr std::size_t kNoIndex = static_cast<std::size_t>(-1);

struct Refusal {
    Field field = Field::Intensity;
    Problem problem = Problem::Empty;
    std::string text;               // as entered (blanks around taken off), or the offending sum
    std::size_t task = kNoIndex;    // where, when a job or task was checked
    std::size_t subtask = kNoIndex; // in the order entered

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

// "intensity", "efforts per minute", ...
std::string fieldName(Field field);
// "from 0 to 1", "above 0", ...
std::string allowedRange(Field field);
// One sentence for a person: the field, what is wrong and the allowed range.
std::string describe(const Refusal& refusal);

struct NumberReading {
    double value = 0;
    std::optional<Refusal> refusal;
    bool ok() const { return !refusal; }
};

// The text of one numeric field, read strictly and checked against its range.
// A Borg CR-10 rating is returned as rated (0 to 10): see intensityFromBorg.
NumberReading readNumber(Field field, std::string_view text);

// "flexion" or "extension", any case, blanks around allowed.
struct PostureReading {
    Posture value = Posture::Extension;
    std::optional<Refusal> refusal;
    bool ok() const { return !refusal; }
};
PostureReading readPosture(std::string_view text);

inline double intensityFromBorg(double cr10) {
    return cr10 / 10.0;
}

// The range of one value already read (as stored, or computed).
std::optional<Refusal> checkNumber(Field field, double value);

// Each value's range, then efforts per minute × seconds per exertion.
std::optional<Refusal> checkSubtask(const Subtask& subtask);
// The hours, every sub-task, then the sub-tasks' exertion added up.
std::optional<Refusal> checkTask(const Task& task);
// Every task, then the hours of all tasks added up; then that the scores can be held.
std::optional<Refusal> checkJob(const std::vector<Task>& tasks);

} // namespace vantrel::model::rsi

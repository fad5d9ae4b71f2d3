#pragma once

#include "data/jobs/Job.h"
#include "model/rsi/Inputs.h"
#include "model/rsi/Scores.h"

#include <QString>

#include <optional>
#include <vector>

namespace vantrel::model {
class AnalysisFields;
}

// A job as the analyst is typing it: every input kept as the text typed, so
// that a half-typed number is neither lost nor taken for a value. Reading
// the draft strictly gives the job to store, or the first refused input.
namespace vantrel::forms::jobs {

struct SubtaskDraft {
    std::int64_t id = 0;
    QString name;
    QString intensity; // a fraction, or a Borg CR-10 rating with scale BorgCR10
    data::jobs::IntensityScale scale = data::jobs::IntensityScale::Fraction;
    QString efforts;
    QString seconds;
    QString posture; // "flexion" or "extension"
    QString degrees;
    // A value worked out rather than typed (the prefill from a 1995
    // analysis), shown rounded: while the text is still that rounding, the
    // exact value is the one used and saved.
    std::optional<double> exactEfforts;
    std::optional<double> exactSeconds;
    friend bool operator==(const SubtaskDraft&, const SubtaskDraft&) = default;
};

struct TaskDraft {
    std::int64_t id = 0;
    QString name;
    QString hours;
    std::vector<SubtaskDraft> subtasks;
    friend bool operator==(const TaskDraft&, const TaskDraft&) = default;
};

struct JobDraft {
    data::jobs::Job header; // its tasks unused: see tasks
    std::vector<TaskDraft> tasks;
};

// The texts of a stored job.
JobDraft draftOf(const data::jobs::Job& job);

struct DraftReading {
    data::jobs::Job job;
    std::optional<model::rsi::Refusal> refusal;
};
// Every input read strictly, task by task, then the job checked as a whole.
// With the job as stored that the draft was shown from, every input and name
// whose text is still the one shown keeps the stored value, so that a save
// changes only what the analyst changed: no figure rounded, no name's bytes
// rewritten.
DraftReading readDraft(const JobDraft& draft, const data::jobs::Job* shown = nullptr);

// What can be scored of a draft: a sub-task whose inputs and task hours read
// well, a task whose every sub-task does, the job when all of it does.
struct DraftScores {
    std::vector<std::vector<std::optional<model::rsi::SubtaskScore>>> subtasks;
    std::vector<std::optional<double>> cosi;
    std::optional<double> cusi;
};
DraftScores scoreDraft(const JobDraft& draft);

// A refusal told in the analyst's language: the field, what is wrong and the
// allowed range (in English the sentence of model::rsi::describe).
QString describe(const model::rsi::Refusal& refusal);

// A refusal told with where it is: "Task 1 "Pack", sub-task 2 "stack": ...".
QString describeRefusal(const JobDraft& draft, const model::rsi::Refusal& refusal);
// What is wrong with one input, as model::rsi::describe says it, in the analyst's language.
QString describedRefusal(const model::rsi::Refusal& refusal);

// A new job from a 1995 analysis: one task of one sub-task, its efforts per
// minute and seconds per exertion from the observation fields, its hours
// per day; intensity and posture left for the analyst. `hint` gets the 1995
// ratings to show beside them.
JobDraft draftFromAnalysis(const model::AnalysisFields& analysis, std::int64_t analysisId,
                           QString* hint);

// A score as shown: two decimals, in the session's separator.
QString scoreText(double score);

// Numbers as the analyst writes and reads them. The session's decimal
// separator is taken beside ".", and the number is then read as strictly as
// model::rsi::readNumber reads it; a refusal quotes the text as typed.
model::rsi::NumberReading readTyped(model::rsi::Field field, const QString& text);
// A stored or worked-out number in the session's decimal separator: its
// shortest exact digits, or rounded to 3 decimals when those are more than
// a person reads (4.666666666666667 is shown 4.667).
QString shownNumber(double value);
// A computed figure to `decimals` places, in the session's separator.
QString shownFigure(double value, int decimals);

} // namespace vantrel::forms::jobs

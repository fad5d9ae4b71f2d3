/*
 * Turns a job draft into a list of problems to show, going task by task and sub-task by sub-task.
 * Typed inputs are read first, and a sub-task, a task and then the job are checked as wholes only
 * when everything beneath them read well. One collector receives the refusals, words them with
 * their place in the draft and decides whether empty inputs are listed. The draft itself is only
 * read.
 */
#include "JobProblems.h"

#include "JobColumns.h"

#include <QCoreApplication>

namespace vantrel::forms::jobs {

namespace {

using data::jobs::IntensityScale;
using model::rsi::Field;
using model::rsi::Problem;
using model::rsi::Refusal;

// Both intensity scales share one column, since the draft holds a single intensity text whichever
// scale is chosen.
int columnOf(Field field) {
    switch (field) {
    case Field::Intensity:
    case Field::BorgCR10:
        return JobColumns::SubIntensity;
    case Field::EffortsPerMinute:
        return JobColumns::SubEfforts;
    case Field::SecondsPerExertion:
        return JobColumns::SubSeconds;
    case Field::Posture:
        return JobColumns::SubPosture;
    case Field::PostureDegrees:
        return JobColumns::SubDegrees;
    case Field::HoursPerDay:
        return JobColumns::TaskHours;
    }
    return -1;
}

// Holds the draft by reference, so the draft must outlive it. Since add returns false on every
// path, a caller can record a problem and clear its "whole" flag in one assignment.
class Collector {
public:
    Collector(const JobDraft& draft, bool withEmpty) : m_draft(draft), m_withEmpty(withEmpty) {}

    // False when the input is missing or wrong; the problem is kept unless
    // it is an empty input not asked for yet.
    bool add(int task, int subtask, int column, Refusal refusal, const QString& more = {},
             bool otherScale = false) {
        // An empty input left off the list still counts as a failure, so the later checks don't
        // run on a value that was never typed.
        if (refusal.problem == Problem::Empty && !m_withEmpty)
            return false;
        // A negative index means the problem lies above that level: task 0 with sub-task -1 is the
        // first task itself. The refusal is a copy, so the caller's stays as it was.
        refusal.task = task < 0 ? model::rsi::kNoIndex : std::size_t(task);
        refusal.subtask = subtask < 0 ? model::rsi::kNoIndex : std::size_t(subtask);
        QString text = describeRefusal(m_draft, refusal);
        if (!more.isEmpty())
            text += QLatin1Char(' ') + more;
        problems.push_back({task, subtask, column, text, otherScale});
        return false;
    }

    std::vector<JobProblem> problems;

private:
    const JobDraft& m_draft;
    bool m_withEmpty;
};

} // namespace

// With `withEmpty` false, an empty list doesn't prove the draft complete, because blank inputs are
// passed over silently.
std::vector<JobProblem> jobProblems(const JobDraft& draft, bool withEmpty) {
    Collector found(draft, withEmpty);
    if (draft.tasks.empty()) {
        found.problems.push_back(
            {-1, -1, -1,
             QCoreApplication::translate("vantrel::forms::jobs::JobProblems",
                                         "The job has no tasks: add a task and its "
                                         "sub-tasks before saving it."),
             false});
        // A member of a local isn't moved implicitly on return, so without std::move the vector
        // would be copied.
        return std::move(found.problems);
    }
    std::vector<model::rsi::Task> tasks;
    bool jobWhole = true;
    for (int t = 0; t < int(draft.tasks.size()); ++t) {
        const TaskDraft& task = draft.tasks[std::size_t(t)];
        model::rsi::Task inputs;
        bool whole = true;
        const model::rsi::NumberReading hours = readTyped(Field::HoursPerDay, task.hours);
        if (hours.ok())
            inputs.hoursPerDay = hours.value;
        else
            whole = found.add(t, -1, JobColumns::TaskHours, *hours.refusal);
        for (int s = 0; s < int(task.subtasks.size()); ++s) {
            const SubtaskDraft& sub = task.subtasks[std::size_t(s)];
            model::rsi::Subtask in;
            bool subWhole = true;
            auto number = [&](Field field, const QString& text, const std::optional<double>& exact,
                              double& into) {
                // Text still equal to the rounding means nobody edited it: 4.667 shown for
                // 4.666666666666667 gives back the longer value.
                if (exact && text == shownNumber(*exact)) {
                    into = *exact;
                    return;
                }
                const model::rsi::NumberReading reading = readTyped(field, text);
                if (reading.ok()) {
                    // Ratings are converted here, so the checks below see intensity in one unit
                    // whichever scale was typed.
                    into = field == Field::BorgCR10 ? model::rsi::intensityFromBorg(reading.value)
                                                    : reading.value;
                    return;
                }
                subWhole = false;
                // A rating typed under "fraction": told with the key that reads it as one.
                if (field == Field::Intensity && reading.refusal->problem == Problem::OutOfRange &&
                    readTyped(Field::BorgCR10, text).ok()) {
                    // The hint is given only when the same text reads well as a rating; text
                    // refused on both scales gets the plain refusal below.
                    found.add(
                        t, s, columnOf(field), *reading.refusal,
                        QCoreApplication::translate("vantrel::forms::jobs::JobProblems",
                                                    "Press F8 to read %1 on the Borg CR-10 scale.")
                            .arg(text.trimmed()),
                        true);
                    return;
                }
                found.add(t, s, columnOf(field), *reading.refusal);
            };
            number(sub.scale == IntensityScale::BorgCR10 ? Field::BorgCR10 : Field::Intensity,
                   sub.intensity, std::nullopt, in.intensity);
            number(Field::EffortsPerMinute, sub.efforts, sub.exactEfforts, in.effortsPerMinute);
            number(Field::SecondsPerExertion, sub.seconds, sub.exactSeconds, in.secondsPerExertion);
            const model::rsi::PostureReading posture =
                model::rsi::readPosture(sub.posture.toStdString());
            // add stands before `&& subWhole` on purpose: the other way round, an earlier bad
            // input would short-circuit it and the posture problem would be lost.
            if (posture.ok())
                in.posture = posture.value;
            else
                subWhole = found.add(t, s, JobColumns::SubPosture, *posture.refusal) && subWhole;
            number(Field::PostureDegrees, sub.degrees, std::nullopt, in.postureDegrees);
            // An input that failed to read never reached `in`, so checking a partial sub-task
            // would judge values nobody typed.
            if (subWhole)
                if (const std::optional<Refusal> r = model::rsi::checkSubtask(in))
                    subWhole = found.add(t, s, -1, *r);
            whole = whole && subWhole;
            inputs.subtasks.push_back(in);
        }
        // A task without sub-tasks still gets here if its hours read well, as the loop above then
        // clears nothing.
        if (whole)
            if (const std::optional<Refusal> r = model::rsi::checkTask(inputs))
                whole =
                    found.add(t, r->subtask == model::rsi::kNoIndex ? -1 : int(r->subtask), -1, *r);
        jobWhole = jobWhole && whole;
        tasks.push_back(std::move(inputs));
    }
    // Both lists were filled in draft order, so the indices in the refusal point at the draft's
    // own rows. Column -1 marks a problem not pinned to one input.
    if (jobWhole)
        if (const std::optional<Refusal> r = model::rsi::checkJob(tasks))
            found.add(r->task == model::rsi::kNoIndex ? -1 : int(r->task),
                      r->subtask == model::rsi::kNoIndex ? -1 : int(r->subtask), -1, *r);
    return std::move(found.problems);
}

} // namespace vantrel::forms::jobs

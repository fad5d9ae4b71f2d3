/*
 * Turns a stored job into the texts an analyst edits, and those texts back into a job and its
 * scores. draftOf writes each figure in the session's decimal notation, keeping the exact value
 * beside a rounded rate. readDraft goes the other way: it builds the same draft again from the
 * stored job, so that an input left as shown keeps its stored value, and reports the first refusal
 * with its task and sub-task index. scoreDraft reads the same texts through readSubtask but scores
 * whatever can be scored. describeRefusal words a refusal for the analyst, and draftFromAnalysis
 * starts a draft from an older analysis.
 */
#include "JobDraft.h"

#include "model/Calculation.h"
#include "model/Columns.h"
#include "model/rsi/RoundTrip.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace vantrel::forms::jobs {

namespace {

using data::jobs::IntensityScale;
using model::rsi::Field;
using model::rsi::NumberReading;
using model::rsi::Refusal;

// Swaps every point in the text, so it is meant for a plain number with one decimal point and no
// grouping. With a comma locale "0.5" becomes "0,5".
QString localised(QString text) {
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

// A stored figure typed by the analyst: all its digits.
QString numberText(double value) {
    return localised(QString::fromStdString(model::rsi::roundTripText(value)));
}

// The text with the session's decimal separator turned into ".".
QString canonicalNumber(const QString& text) {
    // The inverse of localised. A point the analyst types is left alone, so with a comma locale
    // both "0,5" and "0.5" read as 0.5.
    const QString point = QLocale().decimalPoint();
    if (point == QLatin1String("."))
        return text;
    QString canonical = text;
    canonical.replace(point, QLatin1String("."));
    return canonical;
}

// These words are left untranslated because readSubtask hands the draft's posture to readPosture;
// a translated word would not make the round trip.
QString postureText(model::rsi::Posture posture) {
    return posture == model::rsi::Posture::Flexion ? QStringLiteral("flexion")
                                                   : QStringLiteral("extension");
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

// The reading of one sub-task, its place filled in on a refusal.
struct SubtaskReading {
    // When refusal is set, the inputs after the refused one were never read and hold no typed
    // value. Look at refusal before using them.
    model::rsi::Subtask inputs;
    std::optional<Refusal> refusal;
};

// `was` and `stored`: the sub-task as shown and as stored, when it is one;
// an input whose text is still the one shown keeps the stored value.
SubtaskReading readSubtask(const SubtaskDraft& draft, const SubtaskDraft* was = nullptr,
                           const data::jobs::Subtask* stored = nullptr) {
    SubtaskReading result;
    const bool borg = draft.scale == IntensityScale::BorgCR10;
    // Reads one input into its slot, trying three sources in order: the stored value if the text
    // is still as shown, the exact value if the text is still its rounded form, then the typed
    // text itself. After a first refusal it does nothing, so the order of the calls below decides
    // which problem is reported.
    auto take = [&](Field field, const QString& text, const QString* shownText,
                    const double* storedValue, double& into,
                    const std::optional<double>& exact = std::nullopt) {
        if (result.refusal)
            return;
        // Comparing texts, not numbers, avoids a change by rounding: a stored rate of 10/3 is
        // shown as "3.333", and reading that text back would store 3.333.
        if (shownText && storedValue && text == *shownText) {
            into = *storedValue;
            return;
        }
        // Serves drafts with no stored counterpart, and scoreDraft, which passes none. The exact
        // value counts only while the text matches it: typing "3.4" over "3.333" uses 3.4, and
        // typing "3.333" again brings the exact value back.
        if (exact && text == shownNumber(*exact)) {
            into = *exact;
            return;
        }
        const NumberReading reading = readTyped(field, text);
        if (!reading.ok())
            result.refusal = reading.refusal;
        else if (field == Field::BorgCR10)
            into = data::jobs::fractionOfBorgText(utf8(canonicalNumber(text)))
                       .value_or(model::rsi::intensityFromBorg(reading.value));
        else
            into = reading.value;
    };
    const bool same = was && stored;
    const model::rsi::Subtask* in = same ? &stored->inputs : nullptr;
    // The same intensity text means different things on the two scales: "1" is the top of the
    // fraction scale but a low rating out of 10. After a change of scale the stored intensity is
    // therefore not reused, even if the text is unchanged.
    const bool sameScale = same && draft.scale == was->scale;
    take(borg ? Field::BorgCR10 : Field::Intensity, draft.intensity,
         sameScale ? &was->intensity : nullptr, sameScale ? &in->intensity : nullptr,
         result.inputs.intensity);
    take(Field::EffortsPerMinute, draft.efforts, same ? &was->efforts : nullptr,
         same ? &in->effortsPerMinute : nullptr, result.inputs.effortsPerMinute,
         draft.exactEfforts);
    take(Field::SecondsPerExertion, draft.seconds, same ? &was->seconds : nullptr,
         same ? &in->secondsPerExertion : nullptr, result.inputs.secondsPerExertion,
         draft.exactSeconds);
    // Posture is a word and cannot go through take, so the same rule is repeated here: nothing
    // after a refusal, and the stored value if the text is unchanged.
    if (!result.refusal) {
        const model::rsi::PostureReading posture = model::rsi::readPosture(utf8(draft.posture));
        if (same && draft.posture == was->posture)
            result.inputs.posture = in->posture;
        else if (posture.ok())
            result.inputs.posture = posture.value;
        else
            result.refusal = posture.refusal;
    }
    take(Field::PostureDegrees, draft.degrees, same ? &was->degrees : nullptr,
         same ? &in->postureDegrees : nullptr, result.inputs.postureDegrees);
    // The check of the inputs together waits until each has been read; otherwise it would judge
    // slots that were never filled and could hide the refusal the analyst has to see.
    if (!result.refusal)
        result.refusal = model::rsi::checkSubtask(result.inputs);
    return result;
}

struct TaskReading {
    model::rsi::Task task;
    std::optional<Refusal> refusal;
};

// The task as shown and as stored, where the draft's task is a stored one.
struct ShownTask {
    // Both pointers must be set for the stored values to be used. They point into vectors owned
    // elsewhere, which must outlive this struct and stay unchanged meanwhile.
    const TaskDraft* draft = nullptr;
    const data::jobs::Task* stored = nullptr;
};

template <typename Row> const Row* withId(const std::vector<Row>& rows, std::int64_t id) {
    // Id 0 matches nothing, so rows that carry 0 are never mistaken for one another or for a
    // stored row.
    if (id == 0)
        return nullptr;
    for (const Row& row : rows)
        if (row.id == id)
            return &row;
    return nullptr;
}

// Reads the hours and then every sub-task, keeping the first refusal met. The refusal gets its
// sub-task index here; the task index is left to readDraft, which knows the position.
TaskReading readTask(const TaskDraft& draft, ShownTask shown = {}) {
    TaskReading result;
    const bool same = shown.draft && shown.stored;
    if (same && draft.hours == shown.draft->hours) {
        result.task.hoursPerDay = shown.stored->hoursPerDay;
    } else {
        const NumberReading hours = readTyped(Field::HoursPerDay, draft.hours);
        if (!hours.ok())
            result.refusal = hours.refusal;
        // Copied even when the hours were refused, so the number means something only if refusal
        // is empty.
        result.task.hoursPerDay = hours.value;
    }
    for (std::size_t i = 0; i < draft.subtasks.size(); ++i) {
        const SubtaskDraft& subtaskDraft = draft.subtasks[i];
        // Rows are matched by id and not by position, so a sub-task that was moved, or that
        // follows a removed one, still finds its own stored values.
        const SubtaskDraft* was = same ? withId(shown.draft->subtasks, subtaskDraft.id) : nullptr;
        const data::jobs::Subtask* stored =
            same ? withId(shown.stored->subtasks, subtaskDraft.id) : nullptr;
        SubtaskReading subtask = readSubtask(subtaskDraft, was, stored);
        // The loop goes on after a refusal because readDraft indexes the sub-tasks by the draft's
        // positions: one entry must be added for each row, refused or not.
        if (subtask.refusal && !result.refusal) {
            result.refusal = subtask.refusal;
            result.refusal->subtask = i;
        }
        result.task.subtasks.push_back(subtask.inputs);
    }
    if (!result.refusal)
        result.refusal = model::rsi::checkTask(result.task);
    return result;
}

// A name still as shown keeps its stored bytes, also those that are not UTF-8.
std::string nameOf(const QString& typed, const QString* shownText, const std::string* stored) {
    // Converting to QString replaces bytes that are not valid UTF-8, so writing the shown name
    // back would alter a stored name nobody edited.
    return shownText && stored && typed == *shownText ? *stored : utf8(typed);
}

// Stored fields of an analysis are texts; an empty one counts as nothing typed.
std::optional<double> storedNumber(const model::AnalysisFields& analysis, model::Column column) {
    const QString text = QString::fromStdString(analysis.text(column)).trimmed();
    // Zero lets half a duration stand alone: minutes left empty with 30 seconds make 0.5 minutes.
    // Text that is no number gives nothing instead, and the caller then works out no rate from it.
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

JobDraft draftOf(const data::jobs::Job& job) {
    JobDraft draft;
    draft.header = job;
    // The tasks live as texts in draft.tasks; the header keeps only the fields of the job itself,
    // so there is no second, ageing copy of the rows.
    draft.header.tasks.clear();
    for (const data::jobs::Task& task : job.tasks) {
        TaskDraft t{task.id, QString::fromStdString(task.name), numberText(task.hoursPerDay), {}};
        for (const data::jobs::Subtask& subtask : task.subtasks) {
            const model::rsi::Subtask& in = subtask.inputs;
            SubtaskDraft s;
            s.id = subtask.id;
            s.name = QString::fromStdString(subtask.name);
            s.scale = subtask.scale;
            // A rating is stored as its fraction: shown again as rated,
            // in the digits that read back as that very fraction.
            s.intensity =
                subtask.scale == IntensityScale::BorgCR10
                    ? localised(QString::fromStdString(data::jobs::borgText(in.intensity)))
                    : numberText(in.intensity);
            // Rates are often worked out (from a count over a time): shown
            // rounded, used and kept exact.
            s.efforts = shownNumber(in.effortsPerMinute);
            // The exact value is kept only when the shown text has lost digits. 10/3 is shown as
            // "3.333" and keeps its exact value; 2.5 is shown whole and needs none.
            if (s.efforts != numberText(in.effortsPerMinute))
                s.exactEfforts = in.effortsPerMinute;
            s.seconds = shownNumber(in.secondsPerExertion);
            if (s.seconds != numberText(in.secondsPerExertion))
                s.exactSeconds = in.secondsPerExertion;
            s.posture = postureText(in.posture);
            s.degrees = numberText(in.postureDegrees);
            t.subtasks.push_back(s);
        }
        draft.tasks.push_back(t);
    }
    return draft;
}

// Gives a job with all the draft's rows even when something is refused, so the caller must check
// refusal before relying on its figures. With `shown` null there is nothing to compare with, and
// every text is read as typed, apart from the exact rates.
DraftReading readDraft(const JobDraft& draft, const data::jobs::Job* shown) {
    DraftReading result;
    result.job = draft.header;
    result.job.tasks.clear();
    // Held until the function returns, because the ShownTask pointers below point into its rows.
    const std::optional<JobDraft> asShown =
        shown ? std::optional<JobDraft>(draftOf(*shown)) : std::nullopt;
    if (shown) {
        // The header's texts follow the same rule as the names of the rows: one that still looks
        // as shown gets its stored bytes back.
        for (std::string data::jobs::Job::*text :
             {&data::jobs::Job::department, &data::jobs::Job::title, &data::jobs::Job::date,
              &data::jobs::Job::analyst, &data::jobs::Job::notes}) {
            const QString shownText = QString::fromStdString((*shown).*text);
            result.job.*text =
                nameOf(QString::fromStdString(draft.header.*text), &shownText, &((*shown).*text));
        }
    }
    std::vector<model::rsi::Task> tasks;
    for (std::size_t t = 0; t < draft.tasks.size(); ++t) {
        const TaskDraft& taskDraft = draft.tasks[t];
        const ShownTask was{asShown ? withId(asShown->tasks, taskDraft.id) : nullptr,
                            shown ? withId(shown->tasks, taskDraft.id) : nullptr};
        TaskReading reading = readTask(taskDraft, was);
        // Later tasks are still read so that their rows reach the job, but only the first refusal
        // is kept.
        if (reading.refusal && !result.refusal) {
            result.refusal = reading.refusal;
            result.refusal->task = t;
        }
        data::jobs::Task task;
        task.id = taskDraft.id;
        task.name = nameOf(taskDraft.name, was.draft ? &was.draft->name : nullptr,
                           was.stored ? &was.stored->name : nullptr);
        task.hoursPerDay = reading.task.hoursPerDay;
        for (std::size_t s = 0; s < taskDraft.subtasks.size(); ++s) {
            const SubtaskDraft& subtaskDraft = taskDraft.subtasks[s];
            const SubtaskDraft* subWas =
                was.draft && was.stored ? withId(was.draft->subtasks, subtaskDraft.id) : nullptr;
            const data::jobs::Subtask* subStored =
                was.draft && was.stored ? withId(was.stored->subtasks, subtaskDraft.id) : nullptr;
            data::jobs::Subtask subtask;
            subtask.id = subtaskDraft.id;
            subtask.name = nameOf(subtaskDraft.name, subWas ? &subWas->name : nullptr,
                                  subStored ? &subStored->name : nullptr);
            subtask.scale = subtaskDraft.scale;
            // Relies on readTask having added one entry for each sub-task of the draft, in the
            // same order.
            subtask.inputs = reading.task.subtasks[s];
            task.subtasks.push_back(subtask);
        }
        result.job.tasks.push_back(task);
        tasks.push_back(reading.task);
    }
    // Limits that span the tasks are checked last, once each task has passed on its own.
    if (!result.refusal)
        result.refusal = model::rsi::checkJob(tasks);
    return result;
}

// Unlike readDraft it does not stop at a problem: each score is given if its own inputs allow it
// and left empty otherwise. The lists keep one entry for each row of the draft, so a score is
// found by the row's index.
DraftScores scoreDraft(const JobDraft& draft) {
    DraftScores scores;
    std::vector<model::rsi::Task> tasks;
    bool whole = true;
    for (const TaskDraft& taskDraft : draft.tasks) {
        auto& subtaskScores = scores.subtasks.emplace_back();
        const NumberReading hours = readTyped(Field::HoursPerDay, taskDraft.hours);
        bool taskWhole = hours.ok();
        model::rsi::Task task;
        task.hoursPerDay = hours.value;
        for (const SubtaskDraft& subtaskDraft : taskDraft.subtasks) {
            const SubtaskReading reading = readSubtask(subtaskDraft);
            // A sub-task needs the hours of its task as well as its own inputs, so refused hours
            // empty all the scores of that task, while a refused sub-task empties only its own and
            // the task's COSI.
            if (hours.ok() && !reading.refusal)
                subtaskScores.push_back(model::rsi::scoreSubtask(reading.inputs, hours.value));
            else
                subtaskScores.emplace_back();
            taskWhole = taskWhole && !reading.refusal;
            task.subtasks.push_back(reading.inputs);
        }
        // checkTask gives a refusal or nothing, so the negation means it passed. A task without
        // sub-tasks has no COSI, and through `whole` the job then has no CUSI either.
        if (taskWhole && !model::rsi::checkTask(task) && !task.subtasks.empty())
            scores.cosi.push_back(model::rsi::scoreTask(task).cosi);
        else
            scores.cosi.emplace_back();
        whole = whole && scores.cosi.back().has_value();
        tasks.push_back(std::move(task));
    }
    if (whole && !tasks.empty() && !model::rsi::checkJob(tasks))
        scores.cusi = model::rsi::scoreJob(tasks).cusi;
    return scores;
}

namespace {

// The texts are marked for lupdate with QT_TRANSLATE_NOOP under this context.
QString refusalText(const char* text) {
    // The context must match the one given to QT_TRANSLATE_NOOP at each text, or the translation
    // is not found and the source text is shown.
    return QCoreApplication::translate("vantrel::forms::jobs::JobDraft", text);
}

// The names are in lower case; describedRefusal raises the first letter to open a sentence.
QString fieldNameOf(model::rsi::Field field) {
    using model::rsi::Field;
    switch (field) {
    case Field::Intensity:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "intensity"));
    case Field::BorgCR10:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "Borg CR-10"));
    case Field::EffortsPerMinute:
        return refusalText(
            QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "efforts per minute"));
    case Field::SecondsPerExertion:
        return refusalText(
            QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "seconds per exertion"));
    case Field::Posture:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "posture"));
    case Field::PostureDegrees:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "posture degrees"));
    case Field::HoursPerDay:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "hours per day"));
    }
    return {};
}

// Only words the limits and applies none of them. Each range completes "enter a number …", so a
// new one has to fit that sentence.
QString allowedRangeOf(model::rsi::Field field) {
    using model::rsi::Field;
    switch (field) {
    case Field::Intensity:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "from 0 to 1"));
    case Field::BorgCR10:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "from 0 to 10"));
    case Field::EffortsPerMinute:
    case Field::SecondsPerExertion:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "above 0"));
    case Field::Posture:
        return refusalText(
            QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "flexion or extension"));
    case Field::PostureDegrees:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "from 0 to 90"));
    case Field::HoursPerDay:
        return refusalText(
            QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft", "above 0 and at most 24"));
    }
    return {};
}

} // namespace

QString describe(const Refusal& refusal) {
    return describedRefusal(refusal);
}

// model::rsi::describe's sentences, in the analyst's language.
QString describedRefusal(const Refusal& r) {
    using model::rsi::Problem;
    QString name = fieldNameOf(r.field);
    // An unknown field gives an empty name, which has no first character to change.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    const QString text = QString::fromStdString(r.text);
    const QString range = allowedRangeOf(r.field);
    switch (r.problem) {
    case Problem::Empty:
        return r.field == model::rsi::Field::Posture
                   ? refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft",
                                                   "%1 is empty; enter flexion or extension."))
                         .arg(name)
                   : refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft",
                                                   "%1 is empty; enter a number %2."))
                         .arg(name, range);
    case Problem::NotANumber:
        // Name, typed text and range go into one arg call, so a "%3" typed by the analyst is shown
        // as typed and not filled in.
        return refusalText(QT_TRANSLATE_NOOP(
                               "vantrel::forms::jobs::JobDraft",
                               "%1 \"%2\" is not one number; enter a number %3, with \".\" as the "
                               "decimal point."))
            .arg(name, text, range);
    case Problem::OutOfRange:
        return refusalText(
                   QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft",
                                     "%1 %2 is outside the allowed range; enter a number %3."))
            .arg(name, text, range);
    case Problem::NotAPosture:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft",
                                             "%1 \"%2\" is neither flexion nor extension."))
            .arg(name, text);
    case Problem::ExertionOverMinute:
        // The text of the refusal is a worked-out figure here, not something typed: 30 efforts of
        // 3 seconds make 90 seconds of exertion per minute, over the 60 allowed.
        return refusalText(
                   QT_TRANSLATE_NOOP(
                       "vantrel::forms::jobs::JobDraft",
                       "Efforts per minute × seconds per exertion is %1 seconds of exertion "
                       "per minute; it can be at most 60."))
            .arg(text);
    case Problem::TaskExertionOverMinute:
        return refusalText(
                   QT_TRANSLATE_NOOP(
                       "vantrel::forms::jobs::JobDraft",
                       "The sub-tasks of the task together exert for %1 seconds per minute "
                       "(efforts per minute × seconds per exertion, added up); it can be at "
                       "most 60."))
            .arg(text);
    case Problem::JobOverDay:
        return refusalText(QT_TRANSLATE_NOOP(
                               "vantrel::forms::jobs::JobDraft",
                               "The tasks of the job add up to %1 hours per day; together they can "
                               "be at most 24."))
            .arg(text);
    case Problem::TooLarge:
        return refusalText(QT_TRANSLATE_NOOP("vantrel::forms::jobs::JobDraft",
                                             "%1 %2 is too large to score; enter a number %3."))
            .arg(name, text, range);
    }
    // Reached only by a problem with no case above; the sentence from model::rsi is then shown
    // untranslated.
    return QString::fromStdString(model::rsi::describe(r));
}

QString describeRefusal(const JobDraft& draft, const Refusal& refusal) {
    const QString what = describedRefusal(refusal);
    // A refusal of the job as a whole has no task to name. The comparison with the size also
    // covers a draft that has fewer rows than the one the refusal came from.
    if (refusal.task == model::rsi::kNoIndex || refusal.task >= draft.tasks.size())
        return what;
    const TaskDraft& task = draft.tasks[refusal.task];
    // Each sentence filled in one pass: a name holding "%1" is not a place to fill.
    QString where = QCoreApplication::translate("vantrel::forms::jobs::JobDraft", "Task %1 \"%2\"")
                        .arg(QString::number(refusal.task + 1), task.name);
    // Indexes count from 0 and the text from 1: task 1 with sub-task 0 is shown as Task 2,
    // sub-task 1.
    if (refusal.subtask != model::rsi::kNoIndex && refusal.subtask < task.subtasks.size())
        where =
            QCoreApplication::translate("vantrel::forms::jobs::JobDraft", "%1, sub-task %2 \"%3\"")
                .arg(where, QString::number(refusal.subtask + 1),
                     task.subtasks[refusal.subtask].name);
    return QCoreApplication::translate("vantrel::forms::jobs::JobDraft", "%1: %2").arg(where, what);
}

// Makes a job of one task with one sub-task, both named after the analysis' task. The two rates
// are worked out from its counts and times; its intensity and posture are not carried over but
// quoted in the hint, which may be null.
JobDraft draftFromAnalysis(const model::AnalysisFields& analysis, std::int64_t analysisId,
                           QString* hint) {
    using model::Column;
    auto text = [&](Column column) { return QString::fromStdString(analysis.text(column)); };
    JobDraft draft;
    draft.header.department = analysis.text(Column::Employer);
    draft.header.title = analysis.text(Column::Job);
    draft.header.date = analysis.text(Column::Date);
    draft.header.analyst = analysis.text(Column::Analyst);
    draft.header.analysis = analysisId;

    SubtaskDraft subtask;
    subtask.name = text(Column::Task);
    const auto obsMin = storedNumber(analysis, Column::ObsMin);
    const auto obsSec = storedNumber(analysis, Column::ObsSec);
    const auto effMin = storedNumber(analysis, Column::EffMin);
    const auto effSec = storedNumber(analysis, Column::EffSec);
    const auto efforts = storedNumber(analysis, Column::Efforts);
    // A figure that cannot be worked out stays empty for the analyst to type.
    if (efforts && *efforts > 0) {
        if (obsMin && obsSec) {
            // 30 efforts observed over 1 minute 30 seconds are 30 / 1.5 = 20 efforts per minute.
            // The test for a positive time keeps an empty observation from dividing by zero.
            const double minutes = *obsMin + *obsSec / 60;
            if (minutes > 0) {
                subtask.exactEfforts = *efforts / minutes;
                subtask.efforts = shownNumber(*subtask.exactEfforts);
            }
        }
        if (effMin && effSec) {
            // The time of exertion is shared among the efforts: 0 minutes 45 seconds over 30
            // efforts is 1.5 seconds each. The enclosing test has already ruled out zero efforts.
            const double seconds = *effMin * 60 + *effSec;
            if (seconds > 0) {
                // The exact quotient goes into the draft beside its rounded text, so that
                // readSubtask can use it as long as the analyst leaves the text alone.
                subtask.exactSeconds = seconds / *efforts;
                subtask.seconds = shownNumber(*subtask.exactSeconds);
            }
        }
    }
    TaskDraft task;
    task.name = text(Column::Task);
    // Copied as stored, without localising; with a comma locale "7.5" still reads correctly, since
    // canonicalNumber leaves the point in place.
    task.hours = text(Column::HoursPerDay).trimmed();
    task.subtasks.push_back(subtask);
    draft.tasks.push_back(task);
    if (hint)
        *hint = QCoreApplication::translate(
                    "vantrel::forms::jobs::JobDraft",
                    "The 1995 analysis rated intensity \"%1\" and posture \"%2\".")
                    .arg(text(Column::Intensity), text(Column::Posture));
    return draft;
}

QString scoreText(double score) {
    return shownFigure(score, 2);
}

NumberReading readTyped(Field field, const QString& text) {
    NumberReading reading = model::rsi::readNumber(field, utf8(canonicalNumber(text)));
    // The reader saw the text with a point; the refusal gets the analyst's own spelling back, so
    // that "0,5x" is not quoted as "0.5x". An empty input has nothing to quote.
    if (reading.refusal && reading.refusal->problem != model::rsi::Problem::Empty)
        reading.refusal->text = utf8(text.trimmed());
    return reading;
}

// Up to four decimals are shown in full and longer figures rounded to three, without trailing
// zeros: 0.1234 stays, 0.12345 becomes "0.123" and 2.00004 becomes "2". readSubtask compares texts
// with this result, so a change here also decides when an exact value is recognised.
QString shownNumber(double value) {
    const QString exact = QString::fromStdString(model::rsi::roundTripText(value));
    const qsizetype point = exact.indexOf(QLatin1Char('.'));
    const bool exponent = exact.contains(QLatin1Char('e'), Qt::CaseInsensitive);
    // A figure with an exponent is returned whole, because its digits after the point do not count
    // decimals.
    if (exponent || point < 0 || exact.size() - point - 1 <= 4)
        return localised(exact);
    QString rounded = QString::number(value, 'f', 3);
    // The three decimals guarantee a point, which stops the loop before the whole part: "10.000"
    // becomes "10." and then "10", never "1".
    while (rounded.endsWith(QLatin1Char('0')))
        rounded.chop(1);
    if (rounded.endsWith(QLatin1Char('.')))
        rounded.chop(1);
    // Too small to show in three decimals: its own digits then.
    if (rounded == QLatin1String("0") || rounded == QLatin1String("-0"))
        return localised(exact);
    return localised(rounded);
}

QString shownFigure(double value, int decimals) {
    // Always shows the given number of decimals, trailing zeros included: 12.5 with two decimals
    // is "12.50". Use shownNumber for an input that is read back.
    return localised(QString::number(value, 'f', decimals));
}

} // namespace vantrel::forms::jobs

/*
 * Works out what a save must write by comparing three copies of a job: as shown, as edited and as
 * stored now. Lists of fields pair each column with a label and a getter, and the comparisons, the
 * full column lists and firstDifference() all walk them. changesBetween() takes the job's own
 * fields, then removed tasks, then the kept and new ones with their sub-tasks, and throws at the
 * first conflict. Along the way it applies each change to a copy of the stored job, which can then
 * be passed to refuseImpossible() before anything is written.
 */
#include "data/jobs/JobChanges.h"

#include "data/jobs/JobStore.h"

#include <algorithm>
#include <functional>
#include <map>

namespace vantrel::data::jobs {

namespace {

StoredValue text(const std::string& value) {
    StoredValue v;
    v.type = StoredValue::Type::Text;
    v.bytes = value;
    return v;
}

StoredValue real(double value) {
    StoredValue v;
    v.type = StoredValue::Type::Real;
    v.real = value;
    return v;
}

// A missing link leaves the value as StoredValue constructs it. Writing 0 instead would be
// misleading, since 0 is the id of a row not stored yet.
StoredValue integer(const std::optional<std::int64_t>& value) {
    StoredValue v;
    if (value) {
        v.type = StoredValue::Type::Integer;
        v.integer = *value;
    }
    return v;
}

// A field's name on its own, or "<name> of <task or sub-task>".
Text labelOf(Text::Source label, const std::optional<Text>& of) {
    // The job's own fields come without `of`, as the message around them already names the job.
    if (!of)
        return label;
    return {VANTREL_TRANSLATE_NOOP("DatabaseError", "%1 of %2"), {label, *of}};
}

// A column with the name an analyst knows it by.
template <typename Row> struct Field {
    // The pointer is copied as it is into ColumnValue, so it must be a string literal or something
    // else that outlives the changes.
    const char* column;
    Text::Source label;
    std::function<StoredValue(const Row&)> get;
};

// Built on the first call and shared afterwards. The order of the entries is the order of
// jobColumns(), and it decides which of several conflicts or differences is reported.
const std::vector<Field<Job>>& jobFields() {
    static const std::vector<Field<Job>> fields{
        {"department", VANTREL_TRANSLATE_NOOP("DatabaseError", "department"),
         [](const Job& j) { return text(j.department); }},
        {"job_title", VANTREL_TRANSLATE_NOOP("DatabaseError", "job title"),
         [](const Job& j) { return text(j.title); }},
        {"analysis_date", VANTREL_TRANSLATE_NOOP("DatabaseError", "date"),
         [](const Job& j) { return text(j.date); }},
        {"analyst", VANTREL_TRANSLATE_NOOP("DatabaseError", "analyst"),
         [](const Job& j) { return text(j.analyst); }},
        {"strain_uniqueid", VANTREL_TRANSLATE_NOOP("DatabaseError", "1995 analysis"),
         [](const Job& j) { return integer(j.analysis); }},
        {"proposal_of", VANTREL_TRANSLATE_NOOP("DatabaseError", "proposed change of"),
         [](const Job& j) { return integer(j.proposalOf); }},
    };
    return fields;
}

// The position is not a field here: it comes from the task's place in its vector, and
// changesBetween() adds it separately, so changed() never compares it.
const std::vector<Field<Task>>& taskFields() {
    static const std::vector<Field<Task>> fields{
        {"task_name", VANTREL_TRANSLATE_NOOP("DatabaseError", "task name"),
         [](const Task& t) { return text(t.name); }},
        {"hours_per_day", VANTREL_TRANSLATE_NOOP("DatabaseError", "hours per day"),
         [](const Task& t) { return real(t.hoursPerDay); }},
    };
    return fields;
}

// Whatever is not Flexion is written as extension, so a further posture would need its own name
// here.
const char* postureName(model::rsi::Posture posture) {
    return posture == model::rsi::Posture::Flexion ? "flexion" : "extension";
}

// The scale has a column of its own, so switching only the scale writes intensity_scale and leaves
// the intensity, a fraction on both scales, unwritten.
const char* scaleName(IntensityScale scale) {
    return scale == IntensityScale::BorgCR10 ? "borg_cr10" : "fraction";
}

const std::vector<Field<Subtask>>& subtaskFields() {
    static const std::vector<Field<Subtask>> fields{
        {"subtask_name", VANTREL_TRANSLATE_NOOP("DatabaseError", "sub-task name"),
         [](const Subtask& s) { return text(s.name); }},
        {"intensity", VANTREL_TRANSLATE_NOOP("DatabaseError", "intensity"),
         [](const Subtask& s) { return real(s.inputs.intensity); }},
        {"intensity_scale", VANTREL_TRANSLATE_NOOP("DatabaseError", "intensity scale"),
         [](const Subtask& s) { return text(scaleName(s.scale)); }},
        {"efforts_per_minute", VANTREL_TRANSLATE_NOOP("DatabaseError", "efforts per minute"),
         [](const Subtask& s) { return real(s.inputs.effortsPerMinute); }},
        {"seconds_per_exertion", VANTREL_TRANSLATE_NOOP("DatabaseError", "seconds per exertion"),
         [](const Subtask& s) { return real(s.inputs.secondsPerExertion); }},
        {"posture", VANTREL_TRANSLATE_NOOP("DatabaseError", "posture"),
         [](const Subtask& s) { return text(postureName(s.inputs.posture)); }},
        {"posture_degrees", VANTREL_TRANSLATE_NOOP("DatabaseError", "posture degrees"),
         [](const Subtask& s) { return real(s.inputs.postureDegrees); }},
    };
    return fields;
}

template <typename Row>
std::vector<ColumnValue> columnsOf(const std::vector<Field<Row>>& fields, const Row& row) {
    std::vector<ColumnValue> columns;
    for (const Field<Row>& field : fields)
        columns.push_back({field.column, field.get(row)});
    return columns;
}

// Compares rows field by field for one save. It keeps the title as it was shown, so a conflict
// names the job the analyst saw even when the title itself was edited.
class Checker {
public:
    explicit Checker(const Job& shown) : m_title(shown.title) {}

    // Callers rely on this not returning: after a failed lookup they go on to dereference the
    // pointers without another test.
    [[noreturn]] void conflict(const Text& field, Text what) const {
        throw JobConflict(m_title, field,
                          {VANTREL_TRANSLATE_NOOP("DatabaseError",
                                                  "The job \"%1\" was changed elsewhere since it "
                                                  "was shown: %2 Nothing was saved."),
                           {m_title, std::move(what)}});
    }

    // The columns changed from shown to edited; each must still hold what was shown.
    template <typename Row>
    std::vector<ColumnValue> changed(const std::vector<Field<Row>>& fields, const Row& shown,
                                     const Row& edited, const Row& current, Row& result,
                                     const std::optional<Text>& of) const {
        std::vector<ColumnValue> columns;
        // For hours per day shown as 4 and edited to 6: stored 4 gives the column with 6, stored 5
        // gives a conflict. Shown 4 and edited 4 is skipped whatever is stored, so a value changed
        // elsewhere survives this save.
        for (const Field<Row>& field : fields) {
            const StoredValue wanted = field.get(edited);
            const StoredValue before = field.get(shown);
            if (wanted == before)
                continue;
            // The stored value is held against the one shown, not the one wanted: if both people
            // changed 4 to 6, this is still a conflict.
            if (field.get(current) != before) {
                const Text label = labelOf(field.label, of);
                conflict(label, {VANTREL_TRANSLATE_NOOP("DatabaseError",
                                                        "the %1 is no longer what was shown."),
                                 {label}});
            }
            columns.push_back({field.column, wanted});
        }
        // Reached only when all fields have passed, so a conflict leaves the result row as it was.
        if (!columns.empty())
            assign(fields, edited, result, columns);
        return columns;
    }

private:
    // There is no general definition, so each row type needs its own specialisation, placed before
    // changesBetween() makes the compiler instantiate changed().
    template <typename Row>
    static void assign(const std::vector<Field<Row>>&, const Row& edited, Row& result,
                       const std::vector<ColumnValue>& columns);

    std::string m_title;
};

// Copies the changed fields of edited into result (the stored row with this
// save's changes), leaving the fields changed elsewhere as they are stored.
template <>
void Checker::assign(const std::vector<Field<Job>>&, const Job& e, Job& r,
                     const std::vector<ColumnValue>& columns) {
    for (const ColumnValue& c : columns) {
        // As a std::string the name is compared by its characters; comparing two const char* would
        // compare addresses.
        const std::string column = c.column;
        if (column == "department")
            r.department = e.department;
        else if (column == "job_title")
            r.title = e.title;
        else if (column == "analysis_date")
            r.date = e.date;
        else if (column == "analyst")
            r.analyst = e.analyst;
        else if (column == "strain_uniqueid")
            r.analysis = e.analysis;
        else if (column == "proposal_of")
            r.proposalOf = e.proposalOf;
    }
}

template <>
void Checker::assign(const std::vector<Field<Task>>&, const Task& e, Task& r,
                     const std::vector<ColumnValue>& columns) {
    // Any column but task_name is taken for the hours, so a third task field would need a branch
    // of its own. The position column does not come through here, because changesBetween() adds it
    // after changed() has returned.
    for (const ColumnValue& c : columns) {
        if (std::string(c.column) == "task_name")
            r.name = e.name;
        else
            r.hoursPerDay = e.hoursPerDay;
    }
}

template <>
void Checker::assign(const std::vector<Field<Subtask>>&, const Subtask& e, Subtask& r,
                     const std::vector<ColumnValue>& columns) {
    // The names must match those in subtaskFields(). One without a branch is passed over silently:
    // the column would be written, but the result would be checked with the old stored value.
    for (const ColumnValue& c : columns) {
        const std::string column = c.column;
        if (column == "subtask_name")
            r.name = e.name;
        else if (column == "intensity")
            r.inputs.intensity = e.inputs.intensity;
        else if (column == "intensity_scale")
            r.scale = e.scale;
        else if (column == "efforts_per_minute")
            r.inputs.effortsPerMinute = e.inputs.effortsPerMinute;
        else if (column == "seconds_per_exertion")
            r.inputs.secondsPerExertion = e.inputs.secondsPerExertion;
        else if (column == "posture")
            r.inputs.posture = e.inputs.posture;
        else if (column == "posture_degrees")
            r.inputs.postureDegrees = e.inputs.postureDegrees;
    }
}

// Gives null when no row has the id. The pointer leads into the vector itself, so it must not be
// used after rows were added or erased there.
template <typename Row> const Row* byId(const std::vector<Row>& rows, std::int64_t id) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

// Chosen for a vector that is not const, which lets changesBetween() alter the row it finds inside
// the result.
template <typename Row> Row* byId(std::vector<Row>& rows, std::int64_t id) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

// The label has no "the", which the sentences below put in front, so that it also fits after "of".
Text taskLabel(const Task& task) {
    return {VANTREL_TRANSLATE_NOOP("DatabaseError", "task \"%1\""), {task.name}};
}

// For "Lift" in the task "Pack" this reads: sub-task "Lift" of task "Pack".
Text subtaskLabel(const Task& task, const Subtask& subtask) {
    return {VANTREL_TRANSLATE_NOOP("DatabaseError", "sub-task \"%1\" of %2"),
            {subtask.name, taskLabel(task)}};
}

Text removedLabel(const Text& label) {
    return {VANTREL_TRANSLATE_NOOP("DatabaseError", "the %1 was removed."), {label}};
}

Text changedLabel(const Text& label) {
    return {VANTREL_TRANSLATE_NOOP("DatabaseError", "the %1 was changed, so it was not removed."),
            {label}};
}

} // namespace

// Gives all the columns, links without a value included, where changed() gives only those that
// differ.
std::vector<ColumnValue> jobColumns(const Job& job) {
    return columnsOf(jobFields(), job);
}

std::vector<ColumnValue> taskColumns(const Task& task) {
    return columnsOf(taskFields(), task);
}

std::vector<ColumnValue> subtaskColumns(const Subtask& subtask) {
    return columnsOf(subtaskFields(), subtask);
}

JobChanges changesBetween(const Job& shown, const Job& edited, const Job& current) {
    const Checker check(shown);
    JobChanges changes;
    // Starting from the stored job, not the edited one, keeps the fields others changed and the
    // tasks they added in what will be checked.
    changes.result = current;
    changes.job = check.changed(jobFields(), shown, edited, current, changes.result, std::nullopt);

    // Tasks and sub-tasks removed here: each must be as shown, or someone
    // else's change would go unseen; one already gone needs nothing.
    for (const Task& was : shown.tasks) {
        if (byId(edited.tasks, was.id))
            continue;
        const Task* now = byId(current.tasks, was.id);
        if (!now)
            continue;
        // Equality takes in the sub-tasks, so a change elsewhere to a single sub-task of the
        // removed task is enough to stop the save.
        if (*now != was)
            check.conflict(taskLabel(was), changedLabel(taskLabel(was)));
        changes.deletedTasks.push_back(was.id);
        // Erasing shifts the tasks that follow in the result; `now` stays valid because it points
        // into current.
        std::erase_if(changes.result.tasks, [&](const Task& t) { return t.id == was.id; });
    }

    for (std::size_t t = 0; t < edited.tasks.size(); ++t) {
        const Task& task = edited.tasks[t];
        const auto position = static_cast<std::int64_t>(t);
        // A new task brings its sub-tasks through the pointer, so they are not listed in
        // newSubtasks. Appending may move the result's tasks in memory, which is why each later
        // turn looks its own task up again.
        if (task.id == 0) {
            changes.newTasks.push_back({position, &task});
            changes.result.tasks.push_back(task);
            continue;
        }
        const Task* was = byId(shown.tasks, task.id);
        Task* result = byId(changes.result.tasks, task.id);
        if (!was || !result) {
            // Shown here but since removed elsewhere.
            check.conflict(taskLabel(task), removedLabel(taskLabel(task)));
        }
        // A copy of the stored task before this save alters *result; the removed sub-tasks below
        // are compared with it.
        const Task now = *result;
        std::vector<ColumnValue> columns =
            check.changed(taskFields(), *was, task, now, *result, taskLabel(task));
        // A new place in the order is written as it is; it changes no score.
        const auto shownAt = std::find(shown.tasks.begin(), shown.tasks.end(), *was);
        // Equality includes the id, so shownAt is the place of this very task. Shown A, B, C and
        // edited to A, C, task C goes from 2 to 1 and its position is written even if no field
        // changed.
        if (shownAt - shown.tasks.begin() != position)
            columns.push_back({"position", integer(position)});
        if (!columns.empty())
            changes.tasks.push_back({task.id, std::move(columns)});

        // The rule for removed tasks applies within a kept task too: a sub-task already gone is
        // passed over, and one that differs from what was shown stops the save.
        for (const Subtask& gone : was->subtasks) {
            if (byId(task.subtasks, gone.id))
                continue;
            const Subtask* stored = byId(now.subtasks, gone.id);
            if (!stored)
                continue;
            if (*stored != gone)
                check.conflict(subtaskLabel(*was, gone), changedLabel(subtaskLabel(*was, gone)));
            changes.deletedSubtasks.push_back(gone.id);
            std::erase_if(result->subtasks, [&](const Subtask& s) { return s.id == gone.id; });
        }
        for (std::size_t s = 0; s < task.subtasks.size(); ++s) {
            const Subtask& subtask = task.subtasks[s];
            const auto subPosition = static_cast<std::int64_t>(s);
            // The task is stored already, so its id can go with the new sub-task, unlike a
            // sub-task of a new task.
            if (subtask.id == 0) {
                changes.newSubtasks.push_back({task.id, subPosition, &subtask});
                result->subtasks.push_back(subtask);
                continue;
            }
            const Subtask* subWas = byId(was->subtasks, subtask.id);
            Subtask* subResult = byId(result->subtasks, subtask.id);
            if (!subWas || !subResult)
                check.conflict(subtaskLabel(task, subtask),
                               removedLabel(subtaskLabel(task, subtask)));
            const Subtask subNow = *subResult;
            std::vector<ColumnValue> subColumns = check.changed(
                subtaskFields(), *subWas, subtask, subNow, *subResult, subtaskLabel(task, subtask));
            const auto subShownAt = std::find(was->subtasks.begin(), was->subtasks.end(), *subWas);
            // Sub-task positions count from 0 within their own task, so a new sub-task put first
            // moves the one shown at 0 to 1 and makes it an update.
            if (subShownAt - was->subtasks.begin() != subPosition)
                subColumns.push_back({"position", integer(subPosition)});
            if (!subColumns.empty())
                changes.subtasks.push_back({subtask.id, std::move(subColumns)});
        }
    }
    return changes;
}

// Stops at the first difference, looking at the job, then at each shown task followed by its
// sub-tasks. Rows are matched by id, so a different order alone is not reported.
std::optional<Text> firstDifference(const Job& shown, const Job& current) {
    for (const Field<Job>& field : jobFields())
        if (field.get(shown) != field.get(current))
            return Text(field.label);
    for (const Task& task : shown.tasks) {
        const Task* now = byId(current.tasks, task.id);
        if (!now)
            return taskLabel(task);
        for (const Field<Task>& field : taskFields())
            if (field.get(task) != field.get(*now))
                return labelOf(field.label, taskLabel(task));
        for (const Subtask& subtask : task.subtasks) {
            const Subtask* subNow = byId(now->subtasks, subtask.id);
            if (!subNow)
                return subtaskLabel(task, subtask);
            for (const Field<Subtask>& field : subtaskFields())
                if (field.get(subtask) != field.get(*subNow))
                    return labelOf(field.label, subtaskLabel(task, subtask));
        }
        // Each shown sub-task has been found by now, so a different count means that others were
        // added; the task is named, since the analyst has not seen those.
        if (now->subtasks.size() != task.subtasks.size())
            return Text(VANTREL_TRANSLATE_NOOP("DatabaseError", "sub-tasks of %1"),
                        {taskLabel(task)});
    }
    // By the same reasoning, a different count here means that tasks were added elsewhere.
    if (current.tasks.size() != shown.tasks.size())
        return Text(VANTREL_TRANSLATE_NOOP("DatabaseError", "tasks"));
    return std::nullopt;
}

// Ids, names and the intensity scale are left behind; the intensity is passed on unconverted.
std::vector<model::rsi::Task> scoreInputs(const Job& job) {
    std::vector<model::rsi::Task> tasks;
    tasks.reserve(job.tasks.size());
    for (const Task& task : job.tasks) {
        model::rsi::Task inputs;
        inputs.hoursPerDay = task.hoursPerDay;
        for (const Subtask& subtask : task.subtasks)
            inputs.subtasks.push_back(subtask.inputs);
        tasks.push_back(std::move(inputs));
    }
    return tasks;
}

void refuseImpossible(const Job& job) {
    // For a save, the job to pass is JobChanges::result and not the edited one, since values
    // changed elsewhere count towards what will be stored.
    if (const auto refusal = model::rsi::checkJob(scoreInputs(job)))
        throw JobRefused(*refusal);
}

// Takes the title from the job as shown, as there is no stored job left to read it from.
void throwJobDeleted(const Job& shown) {
    throw DatabaseError(DatabaseError::Kind::RecordDeleted, 0,
                        {VANTREL_TRANSLATE_NOOP(
                             "DatabaseError", "The job \"%1\" is no longer stored: someone "
                                              "deleted it since it was shown. Nothing was saved."),
                         {shown.title}});
}

} // namespace vantrel::data::jobs

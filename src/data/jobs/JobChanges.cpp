/*
 * Compares versions of a job and works out what a save has to write, when it must be refused and
 * how the differences read to an analyst. Tables of fields, one for each kind of row, give the
 * columns to write, the comparisons and the labels, so these cannot disagree about a field.
 * changesBetween() merges an edit into the job as stored now, and differencesBetween() and
 * firstDifference() tell what others changed. continuedFrom() gives an edit the ids that an
 * earlier write of it was given. Below these stand the reading of stored words and the conversion
 * of Borg ratings. Nothing here touches the database.
 */
#include "data/jobs/JobChanges.h"

#include "data/jobs/JobStore.h"

#include "model/rsi/RoundTrip.h"

#include <algorithm>
#include <array>
#include <charconv>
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

// An absent value keeps the default state, so setting or clearing a link counts as a change like
// any other.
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
    if (!of)
        return label;
    return {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "%1 of %2"), {label, *of}};
}

// A column with the name an analyst knows it by, and its value as the
// analyst reads it when it is not the stored value's own text.
template <typename Row> struct Field {
    const char* column;
    Text::Source label;
    // Fields are compared through the value this returns, so two rows are alike in a field exactly
    // when they would be stored alike. `show` has no part in comparisons.
    std::function<StoredValue(const Row&)> get;
    std::function<Text(const Row&)> show = {};
};

Text shownValue(const StoredValue& value) {
    switch (value.type) {
    case StoredValue::Type::Null:
        return Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "none"));
    case StoredValue::Type::Integer:
        return Text(std::to_string(value.integer));
    case StoredValue::Type::Real:
        return Text(model::rsi::roundTripText(value.real));
    // Both carry their content in `bytes`, which is returned after the switch as it is.
    case StoredValue::Type::Text:
    case StoredValue::Type::Blob:
        break;
    }
    return Text(value.bytes);
}

template <typename Row> Text shownValue(const Field<Row>& field, const Row& row) {
    return field.show ? field.show(row) : shownValue(field.get(row));
}

// The order counts: firstDifference() names the first field that differs, and differencesBetween()
// lists the fields in this order. A field added here needs a branch in the matching assign() too.
// Without one its column would be written, but the merged job that is checked before the write
// would still hold the old value. BackedJobStore looks for "notes" and "proposal_of" by these
// names.
const std::vector<Field<Job>>& jobFields() {
    static const std::vector<Field<Job>> fields{
        {"department", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "department"),
         [](const Job& j) { return text(j.department); }},
        {"job_title", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "job title"),
         [](const Job& j) { return text(j.title); }},
        {"analysis_date", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "date"),
         [](const Job& j) { return text(j.date); }},
        {"analyst", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "analyst"),
         [](const Job& j) { return text(j.analyst); }},
        {"notes", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "notes"),
         [](const Job& j) { return text(j.notes); }},
        {"strain_uniqueid", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "1995 analysis"),
         [](const Job& j) { return integer(j.analysis); }},
        {"proposal_of",
         VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "proposed change of"),
         [](const Job& j) { return integer(j.proposalOf); }},
    };
    return fields;
}

const std::vector<Field<Task>>& taskFields() {
    static const std::vector<Field<Task>> fields{
        {"task_name", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "task name"),
         [](const Task& t) { return text(t.name); }},
        {"hours_per_day", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "hours per day"),
         [](const Task& t) { return real(t.hoursPerDay); }},
    };
    return fields;
}

// Writes the words that storedPosture() reads back; a word changed on one side alone would make
// stored jobs unreadable. scaleName() and storedScale() are tied in the same way.
const char* postureName(model::rsi::Posture posture) {
    return posture == model::rsi::Posture::Flexion ? "flexion" : "extension";
}

const char* scaleName(IntensityScale scale) {
    return scale == IntensityScale::BorgCR10 ? "borg_cr10" : "fraction";
}

const std::vector<Field<Subtask>>& subtaskFields() {
    static const std::vector<Field<Subtask>> fields{
        {"subtask_name", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "sub-task name"),
         [](const Subtask& s) { return text(s.name); }},
        // As rated, where it was rated on Borg's scale.
        {"intensity", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "intensity"),
         [](const Subtask& s) { return real(s.inputs.intensity); },
         [](const Subtask& s) {
             // The stored value is the fraction on either scale; only the text differs. 0.35 reads
             // "3.5" when it was rated on Borg's scale and "0.35" when it was given as a fraction.
             return Text(s.scale == IntensityScale::BorgCR10
                             ? borgText(s.inputs.intensity)
                             : model::rsi::roundTripText(s.inputs.intensity));
         }},
        {"intensity_scale",
         VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "intensity scale"),
         [](const Subtask& s) { return text(scaleName(s.scale)); },
         [](const Subtask& s) {
             return Text(s.scale == IntensityScale::BorgCR10
                             ? VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "Borg CR-10")
                             : VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "fraction"));
         }},
        {"efforts_per_minute",
         VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "efforts per minute"),
         [](const Subtask& s) { return real(s.inputs.effortsPerMinute); }},
        {"seconds_per_exertion",
         VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "seconds per exertion"),
         [](const Subtask& s) { return real(s.inputs.secondsPerExertion); }},
        {"posture", VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "posture"),
         [](const Subtask& s) { return text(postureName(s.inputs.posture)); },
         [](const Subtask& s) {
             return Text(s.inputs.posture == model::rsi::Posture::Flexion
                             ? VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "flexion")
                             : VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "extension"));
         }},
        {"posture_degrees",
         VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "posture degrees"),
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

// Compares one row at a time in three versions: as shown, as edited and as stored now. It keeps
// nothing but a copy of the job's title, for the texts of the conflicts it throws.
class Checker {
public:
    explicit Checker(const Job& shown) : m_title(shown.title) {}

    // `what` is a whole sentence with its full stop, as it is set between two others.
    [[noreturn]] void conflict(const Text& field, Text what) const {
        throw JobConflict(m_title, field,
                          {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                  "The job \"%1\" was changed elsewhere since it "
                                                  "was shown: %2 Nothing was saved."),
                           {m_title, std::move(what)}});
    }

    // The columns changed from shown to edited; each must still hold what was shown.
    template <typename Row>
    std::vector<ColumnValue> changed(const std::vector<Field<Row>>& fields, const Row& shown,
                                     const Row& edited, const Row& current, Row& result,
                                     const std::optional<Text>& of) const {
        // With 6 hours shown and 7 wanted, 7 is written if 6 is still stored, and any other stored
        // value is a conflict. With 6 shown and 6 wanted, a stored 8 stays: the analyst did not
        // touch it, so it is neither written nor refused.
        std::vector<ColumnValue> columns;
        for (const Field<Row>& field : fields) {
            const StoredValue wanted = field.get(edited);
            const StoredValue before = field.get(shown);
            if (wanted == before)
                continue;
            // The stored value is compared with what was shown, not with what is wanted, so it is
            // a conflict even when someone else has already stored the very value wanted here.
            if (field.get(current) != before) {
                const Text label = labelOf(field.label, of);
                conflict(label, {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                        "the %1 is no longer what was shown."),
                                 {label}});
            }
            columns.push_back({field.column, wanted});
        }
        // Only the columns found above are copied, so in `result` the other fields keep what is
        // stored now.
        if (!columns.empty())
            assign(fields, edited, result, columns);
        return columns;
    }

private:
    // Has no general body, only the three specializations below. They stand before
    // changesBetween(), which uses them, because C++ wants a specialization declared before its
    // first use. A new kind of row needs its own.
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
        // Made a std::string so that == compares the characters.
        const std::string column = c.column;
        if (column == "department")
            r.department = e.department;
        else if (column == "job_title")
            r.title = e.title;
        else if (column == "analysis_date")
            r.date = e.date;
        else if (column == "analyst")
            r.analyst = e.analyst;
        else if (column == "notes")
            r.notes = e.notes;
        else if (column == "strain_uniqueid")
            r.analysis = e.analysis;
        else if (column == "proposal_of")
            r.proposalOf = e.proposalOf;
    }
}

template <>
void Checker::assign(const std::vector<Field<Task>>&, const Task& e, Task& r,
                     const std::vector<ColumnValue>& columns) {
    for (const ColumnValue& c : columns) {
        // The other branch stands for hours_per_day, the only other column in taskFields(), so a
        // third one would need a test of its own. "position" does not come here, as
        // changesBetween() adds it after changed() has returned.
        if (std::string(c.column) == "task_name")
            r.name = e.name;
        else
            r.hoursPerDay = e.hoursPerDay;
    }
}

template <>
void Checker::assign(const std::vector<Field<Subtask>>&, const Subtask& e, Subtask& r,
                     const std::vector<ColumnValue>& columns) {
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

// Gives null when no row has the id. The pointer leads into the vector and holds only until rows
// are added to it or erased from it.
template <typename Row> const Row* byId(const std::vector<Row>& rows, std::int64_t id) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

// The same search for rows that are to be changed: changesBetween() uses it to edit the merged job
// in place.
template <typename Row> Row* byId(std::vector<Row>& rows, std::int64_t id) {
    const auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.id == id; });
    return it == rows.end() ? nullptr : &*it;
}

Text taskLabel(const Task& task) {
    return {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "task \"%1\""), {task.name}};
}

Text subtaskLabel(const Task& task, const Subtask& subtask) {
    return {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "sub-task \"%1\" of %2"),
            {subtask.name, taskLabel(task)}};
}

// Labels are Texts inside Texts, so the name of a task is put into the sentence as an argument and
// not glued on.
Text removedLabel(const Text& label) {
    return {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "the %1 was removed."), {label}};
}

Text changedLabel(const Text& label) {
    return {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                   "the %1 was changed, so it was not removed."),
            {label}};
}

} // namespace

std::vector<ColumnValue> jobColumns(const Job& job) {
    return columnsOf(jobFields(), job);
}

// The id, the parent and the position are not among these columns; BackedJobStore adds them where
// a row is inserted.
std::vector<ColumnValue> taskColumns(const Task& task) {
    return columnsOf(taskFields(), task);
}

std::vector<ColumnValue> subtaskColumns(const Subtask& subtask) {
    return columnsOf(subtaskFields(), subtask);
}

// Starts from the job as stored now and lays the edit over it, while noting the same steps as
// columns and rows to write. A clash throws at once, and what was gathered so far is lost with it.
// The new rows in the returned changes are pointers into `edited`, which must outlive them.
JobChanges changesBetween(const Job& shown, const Job& edited, const Job& current,
                          const Job* seen) {
    const Checker check(shown);
    JobChanges changes;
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
        // The whole task is compared, sub-tasks and their order included. A sub-task that someone
        // else added to it is therefore a conflict too, and is not deleted unseen along with the
        // task.
        if (*now != was)
            check.conflict(taskLabel(was), changedLabel(taskLabel(was)));
        changes.deletedTasks.push_back(was.id);
        // Taken out of the merged job as well, since that is what is checked for impossible values
        // before anything is written.
        std::erase_if(changes.result.tasks, [&](const Task& t) { return t.id == was.id; });
    }

    for (std::size_t t = 0; t < edited.tasks.size(); ++t) {
        const Task& task = edited.tasks[t];
        const auto position = static_cast<std::int64_t>(t);
        if (task.id == 0) {
            // The place comes from the index in `edited`. In the merged job the task simply goes
            // to the end, so the order there is not the order that will be stored.
            changes.newTasks.push_back({position, &task});
            changes.result.tasks.push_back(task);
            // Its sub-tasks need no entries of their own, as insertTask() writes them along with
            // the task.
            continue;
        }
        const Task* was = byId(shown.tasks, task.id);
        // Points into the merged job. It stays good for this round, because below only the task's
        // own sub-tasks are added or erased, not tasks; the next round looks its task up anew.
        Task* result = byId(changes.result.tasks, task.id);
        if (!was || !result) {
            // Shown here but since removed elsewhere.
            check.conflict(taskLabel(task), removedLabel(taskLabel(task)));
        }
        // A copy, because changed() compares with the stored row while it writes to *result, and
        // the sub-tasks are looked up in the stored row after that.
        const Task now = *result;
        std::vector<ColumnValue> columns =
            check.changed(taskFields(), *was, task, now, *result, taskLabel(task));
        // A new place in the order is written as it is; it changes no score.
        const auto shownAt = std::find(shown.tasks.begin(), shown.tasks.end(), *was);
        // The index is compared with the one shown. When B is removed from A, B, C, the task C
        // moves from 2 to 1 and gets its position written although nobody moved it, while A stays
        // at 0 and gets none.
        if (shownAt - shown.tasks.begin() != position)
            columns.push_back({"position", integer(position)});
        if (!columns.empty())
            changes.tasks.push_back({task.id, std::move(columns)});

        for (const Subtask& gone : was->subtasks) {
            if (byId(task.subtasks, gone.id))
                continue;
            // Looked up in the copy, so what this loop has erased from the merged task does not
            // count as gone.
            const Subtask* stored = byId(now.subtasks, gone.id);
            if (!stored)
                continue;
            // The same rule as for whole tasks: a sub-task changed elsewhere is not removed
            // unseen.
            if (*stored != gone)
                check.conflict(subtaskLabel(*was, gone), changedLabel(subtaskLabel(*was, gone)));
            changes.deletedSubtasks.push_back(gone.id);
            std::erase_if(result->subtasks, [&](const Subtask& s) { return s.id == gone.id; });
        }
        for (std::size_t s = 0; s < task.subtasks.size(); ++s) {
            const Subtask& subtask = task.subtasks[s];
            const auto subPosition = static_cast<std::int64_t>(s);
            if (subtask.id == 0) {
                // Names the task by its id, which it has, since tasks without one were dealt with
                // above.
                changes.newSubtasks.push_back({task.id, subPosition, &subtask});
                result->subtasks.push_back(subtask);
                continue;
            }
            const Subtask* subWas = byId(was->subtasks, subtask.id);
            // Searched for anew each time, because push_back and erase_if on these sub-tasks move
            // the rows an older pointer led to.
            Subtask* subResult = byId(result->subtasks, subtask.id);
            if (!subWas || !subResult)
                check.conflict(subtaskLabel(task, subtask),
                               removedLabel(subtaskLabel(task, subtask)));
            const Subtask subNow = *subResult;
            std::vector<ColumnValue> subColumns = check.changed(
                subtaskFields(), *subWas, subtask, subNow, *subResult, subtaskLabel(task, subtask));
            const auto subShownAt = std::find(was->subtasks.begin(), was->subtasks.end(), *subWas);
            // Counted among the sub-tasks as shown, so a row that only moved gets an update
            // holding nothing but its position.
            if (subShownAt - was->subtasks.begin() != subPosition)
                subColumns.push_back({"position", integer(subPosition)});
            if (!subColumns.empty())
                changes.subtasks.push_back({subtask.id, std::move(subColumns)});
        }
    }
    // Changes of others are taken in only once the analyst has seen them.
    if (!seen || current != *seen) {
        // Comes last, so a clash over the same field is reported before harmless changes are. If
        // someone changed the notes while this save changes a task, the first call throws with the
        // differences and the stored job. Given that job as `seen`, the same edit goes through,
        // unless the stored job has changed once more since.
        std::vector<JobDifference> differences = differencesBetween(shown, current);
        if (!differences.empty())
            throw JobChangedElsewhere(shown.title, std::move(differences), current);
    }
    return changes;
}

namespace {

template <typename Row>
void addFieldDifferences(std::vector<JobDifference>& into, const std::vector<Field<Row>>& fields,
                         const Row& shown, const Row& current, const std::optional<Text>& of) {
    // Compared as stored, but told in the words the analyst reads.
    for (const Field<Row>& field : fields)
        if (field.get(shown) != field.get(current))
            into.push_back(
                {labelOf(field.label, of), shownValue(field, shown), shownValue(field, current)});
}

// The rows of both, in the order of each, when that order is not the same.
template <typename Row>
void addOrderDifference(std::vector<JobDifference>& into, const std::vector<Row>& shown,
                        const std::vector<Row>& current, Text label) {
    // Only rows that both versions have are listed, so that a row added or removed is not reported
    // as a new order as well. Ids 1, 2, 3 shown and 1, 3, 4 stored give 1, 3 twice and no
    // difference; 3, 1, 4 stored gives 1, 3 against 3, 1.
    std::vector<std::int64_t> shownOrder;
    std::vector<std::int64_t> currentOrder;
    std::string shownNames;
    std::string currentNames;
    for (const Row& row : shown)
        if (byId(current, row.id)) {
            shownOrder.push_back(row.id);
            shownNames += (shownNames.empty() ? "" : ", ") + row.name;
        }
    for (const Row& row : current)
        if (byId(shown, row.id)) {
            currentOrder.push_back(row.id);
            currentNames += (currentNames.empty() ? "" : ", ") + row.name;
        }
    // The ids decide and the names are only shown, so rows that share a name are still told apart.
    if (shownOrder != currentOrder)
        into.push_back({std::move(label), Text(shownNames), Text(currentNames)});
}

} // namespace

// Goes through the shown rows for what was changed or removed, then through the stored ones for
// what was added. An entry without a stored value is a removal, one without a shown value an
// addition. The first entry also names the field in the message of JobChangedElsewhere.
std::vector<JobDifference> differencesBetween(const Job& shown, const Job& current) {
    std::vector<JobDifference> differences;
    addFieldDifferences(differences, jobFields(), shown, current, std::nullopt);
    for (const Task& task : shown.tasks) {
        const Task* now = byId(current.tasks, task.id);
        if (!now) {
            // A removed task is one entry; its sub-tasks are not listed on their own.
            differences.push_back({taskLabel(task), Text(task.name), std::nullopt});
            continue;
        }
        addFieldDifferences(differences, taskFields(), task, *now, taskLabel(task));
        for (const Subtask& subtask : task.subtasks) {
            const Subtask* subNow = byId(now->subtasks, subtask.id);
            if (!subNow)
                differences.push_back(
                    {subtaskLabel(task, subtask), Text(subtask.name), std::nullopt});
            else
                addFieldDifferences(differences, subtaskFields(), subtask, *subNow,
                                    subtaskLabel(task, subtask));
        }
        for (const Subtask& added : now->subtasks)
            if (!byId(task.subtasks, added.id))
                differences.push_back({subtaskLabel(task, added), std::nullopt, Text(added.name)});
        addOrderDifference(differences, task.subtasks, now->subtasks,
                           Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                                       "order of the sub-tasks of %1"),
                                {taskLabel(task)}));
    }
    for (const Task& added : current.tasks)
        if (!byId(shown.tasks, added.id))
            differences.push_back({taskLabel(added), std::nullopt, Text(added.name)});
    addOrderDifference(
        differences, shown.tasks, current.tasks,
        Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "order of the tasks")));
    return differences;
}

// Which values are present decides the wording: both for a change, only the stored one for an
// addition, and otherwise a removal.
Text JobDifference::line() const {
    if (shown && stored)
        return {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                       "%1: shown \"%2\", stored now \"%3\""),
                {field, *shown, *stored}};
    if (stored)
        return {
            VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "%1: added since it was shown"),
            {field}};
    return {
        VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "%1: removed since it was shown"),
        {field}};
}

// Needs at least one difference, as at(0) throws on an empty list; changesBetween() sees to that.
// The base class is initialized before the members, so the first entry is read before the list is
// moved away.
JobChangedElsewhere::JobChangedElsewhere(const std::string& jobTitle,
                                         std::vector<JobDifference> differences, Job stored)
    : DatabaseError(Kind::Conflict, 0,
                    {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                            "The job \"%1\" was changed elsewhere since it "
                                            "was shown: the %2 is no longer what was shown. "
                                            "Nothing was saved."),
                     {jobTitle, differences.at(0).field}}),
      m_jobTitle(jobTitle), m_differences(std::move(differences)), m_stored(std::move(stored)) {
}

// Prepares an edit for being compared with what an earlier write of the same job stored. The
// caller never learnt the ids of the rows that write added, so it sends them without ids again,
// and they would be inserted twice. The nth new row of the edit gets the nth added id. With tasks
// 5, 0, 0 sent and 5, 8, 9 stored, an edit with 5, 0, 0, 0 becomes 5, 8, 9, 0, and only the last
// is still new.
Job continuedFrom(Job edited, const Job& sent, const Job& stored) {
    // The rows a write added: in what it sent, those without an id; in what
    // it stored, those whose id it did not send; in the same order in both.
    const auto added = [](const auto& sentRows, const auto& storedRows) {
        std::vector<std::int64_t> ids;
        for (const auto& row : storedRows)
            if (!byId(sentRows, row.id))
                ids.push_back(row.id);
        return ids;
    };
    const auto countNew = [](const auto& rows) {
        return static_cast<std::size_t>(
            std::count_if(rows.begin(), rows.end(), [](const auto& r) { return r.id == 0; }));
    };
    // An edit of a new job has the id 0 until here.
    edited.id = stored.id;
    const std::vector<std::int64_t> newTasks = added(sent.tasks, stored.tasks);
    const std::size_t sentNewTasks = countNew(sent.tasks);
    std::size_t nextTask = 0;
    for (Task& task : edited.tasks) {
        if (task.id == 0) {
            // Counts new tasks only, so that tasks with ids standing between them do not shift the
            // pairing.
            const std::size_t k = nextTask++;
            // Beyond the number sent as new, a task was added to the edit after that write, so it
            // keeps the id 0 and will be inserted.
            if (k >= newTasks.size() || k >= sentNewTasks)
                continue;
            task.id = newTasks[k];
            // Every sub-task of a task added with it is new too.
            const Task* into = byId(stored.tasks, task.id);
            // These are paired by index, and the loop ends with the shorter list: sub-tasks added
            // since keep the id 0. `into` cannot be null, because the id was taken from the stored
            // tasks.
            for (std::size_t s = 0; s < task.subtasks.size() && s < into->subtasks.size(); ++s)
                if (task.subtasks[s].id == 0)
                    task.subtasks[s].id = into->subtasks[s].id;
            continue;
        }
        const Task* was = byId(sent.tasks, task.id);
        const Task* into = byId(stored.tasks, task.id);
        // Left as it is; changesBetween() then decides what becomes of a task that is no longer
        // stored.
        if (!was || !into)
            continue;
        const std::vector<std::int64_t> newSubtasks = added(was->subtasks, into->subtasks);
        const std::size_t sentNewSubtasks = countNew(was->subtasks);
        std::size_t nextSubtask = 0;
        for (Subtask& subtask : task.subtasks)
            if (subtask.id == 0) {
                // The same pairing by order as for tasks, begun afresh within each task.
                const std::size_t k = nextSubtask++;
                if (k < newSubtasks.size() && k < sentNewSubtasks)
                    subtask.id = newSubtasks[k];
            }
    }
    return edited;
}

namespace {

std::string_view withoutBlanks(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// `lower` must be in lower case already, as only `text` is folded. Just the letters A to Z are
// folded, whatever the locale.
bool sameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

} // namespace

// Blanks around the word and its case do not matter: " Flexion " is read as flexion. Another word,
// or an empty one, gives nothing, and BackedJobStore then refuses to open the job instead of
// guessing.
std::optional<model::rsi::Posture> storedPosture(std::string_view text) {
    const std::string_view word = withoutBlanks(text);
    if (sameLetters(word, "flexion"))
        return model::rsi::Posture::Flexion;
    if (sameLetters(word, "extension"))
        return model::rsi::Posture::Extension;
    return std::nullopt;
}

std::optional<IntensityScale> storedScale(std::string_view text) {
    const std::string_view word = withoutBlanks(text);
    if (sameLetters(word, "borg_cr10"))
        return IntensityScale::BorgCR10;
    if (sameLetters(word, "fraction"))
        return IntensityScale::Fraction;
    return std::nullopt;
}

// Begins with a verb because fail() puts the name of the database in front of it. `posture`
// chooses which of the two words the sentence is about.
Text unknownWordText(const std::string& jobTitle, const std::string& subtask, bool posture,
                     std::string_view word) {
    return {posture ? VANTREL_TRANSLATE_NOOP(
                          "vantrel::data::DatabaseError",
                          "holds the job \"%1\", whose sub-task \"%2\" has the posture "
                          "\"%3\", which is neither flexion nor extension. The job is not "
                          "opened, so that it is not shown as something it is not.")
                    : VANTREL_TRANSLATE_NOOP(
                          "vantrel::data::DatabaseError",
                          "holds the job \"%1\", whose sub-task \"%2\" has the intensity "
                          "scale \"%3\", which is neither fraction nor borg_cr10. The job is "
                          "not opened, so that it is not shown as something it is not."),
            {jobTitle, subtask, std::string(word)}};
}

std::string borgText(double fraction) {
    // Zero has no digits to move the point in: by the steps below "0e+00" would come out as "00".
    // Minus zero also ends here, as "0".
    if (fraction == 0)
        return "0";
    // The fraction's shortest digits, d.ddd × 10^exponent, times ten.
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), fraction,
                                      std::chars_format::scientific);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    // The scientific form has an exponent for every finite number, so the text splits here into
    // mantissa and power.
    const std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    std::string sign;
    if (!mantissa.empty() && mantissa.front() == '-') {
        sign = "-";
        mantissa.remove_prefix(1);
    }
    int exponent = 0;
    std::string_view power = text.substr(e + 1);
    // std::from_chars takes a minus sign but no plus, and to_chars writes one, as in "1e+00".
    if (!power.empty() && power.front() == '+')
        power.remove_prefix(1);
    std::from_chars(power.data(), power.data() + power.size(), exponent);
    // This is the multiplication by ten. It is done on the decimal digits, since multiplying the
    // double could round and bring in digits that the analyst never typed.
    ++exponent;
    // Very small and very large values stay in scientific form instead of becoming long rows of
    // zeros: the fraction 1e-9 gives "1e-8".
    if (exponent < -6 || exponent > 20)
        return sign + std::string(mantissa) + "e" + std::to_string(exponent);
    std::string digits;
    for (const char c : mantissa)
        if (c != '.')
            digits += c;
    // Below one, zeros fill the gap after the point: 0.0025 is 2.5e-03, its exponent becomes -2,
    // and one zero before "25" gives "0.025". For 0.05 the exponent is -1 and no zero is needed:
    // "0.5".
    if (exponent < 0)
        return sign + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    // The number of digits before the point. 0.35 has the exponent 0 by now, so one digit stands
    // before it: "3.5".
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    // Too few digits are filled up with zeros: the fraction 1 has the single digit "1" and needs
    // two, which gives "10".
    if (digits.size() <= whole)
        return sign + digits + std::string(whole - digits.size(), '0');
    return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

// Takes the rating apart by hand and puts it together as text with an exponent one lower, so that
// it is rounded once, straight to the nearest double. "3.5" becomes "3.5e-1" and then 0.35. The
// range is not judged here: "-2" gives -0.2.
std::optional<double> fractionOfBorgText(std::string_view rating) {
    std::string_view s = withoutBlanks(rating);
    std::string sign;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        if (s.front() == '-')
            sign = "-";
        // A plus is dropped for good, as std::from_chars would refuse it; a minus is put back when
        // the text is rebuilt.
        s.remove_prefix(1);
    }
    const std::size_t e = s.find_first_of("eE");
    const std::string_view mantissa = s.substr(0, e);
    std::size_t digits = 0;
    std::size_t points = 0;
    // Letting only digits and points through also keeps out words such as "inf" and "nan", which
    // std::from_chars would accept as numbers.
    for (const char c : mantissa) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    // Refuses "." and "1.2.3", while ".5" and "5." are allowed.
    if (digits == 0 || points > 1)
        return std::nullopt;
    // A tenth of it, in decimal: one down in the exponent.
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view power = s.substr(e + 1);
        if (!power.empty() && power.front() == '+')
            power.remove_prefix(1);
        const auto [end, error] =
            std::from_chars(power.data(), power.data() + power.size(), exponent);
        // An "e" with nothing after it, or with anything but a whole number, makes the rating
        // unreadable; it is not cut short at the last good character.
        if (power.empty() || error != std::errc() || end != power.data() + power.size())
            return std::nullopt;
    }
    const std::string tenth = sign + std::string(mantissa) + "e" + std::to_string(exponent - 1);
    double value = 0;
    const auto [end, error] = std::from_chars(tenth.data(), tenth.data() + tenth.size(), value);
    // A number outside the range of a double, such as "1e999", is refused here and does not become
    // infinity or zero.
    if (error != std::errc() || end != tenth.data() + tenth.size())
        return std::nullopt;
    return value;
}

// Stops at the first difference and gives only its label, which is what deleteJob() needs to
// refuse. Rows are matched by id, so another order of the same tasks or sub-tasks is not a
// difference here.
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
        // Each shown sub-task was found by now, so another count means that some were added
        // elsewhere. The count of tasks is checked in the same way after the loop.
        if (now->subtasks.size() != task.subtasks.size())
            return Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "sub-tasks of %1"),
                        {taskLabel(task)});
    }
    if (current.tasks.size() != shown.tasks.size())
        return Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "tasks"));
    return std::nullopt;
}

// Entry t stands for job.tasks[t], and its sub-tasks keep their order too; a task without
// sub-tasks is still passed on.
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

// BackedJobStore calls this on the whole job when adding, and on the merged job when saving, both
// times before any row is written.
void refuseImpossible(const Job& job) {
    if (const auto refusal = model::rsi::checkJob(scoreInputs(job)))
        throw JobRefused(*refusal);
}

// Must not return: save() uses the stored job right after calling this for one that is missing.
void throwJobDeleted(const Job& shown) {
    throw DatabaseError(
        DatabaseError::Kind::RecordDeleted, 0,
        {VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                "The job \"%1\" is no longer stored: someone "
                                "deleted it since it was shown. Nothing was saved."),
         {shown.title}});
}

} // namespace vantrel::data::jobs

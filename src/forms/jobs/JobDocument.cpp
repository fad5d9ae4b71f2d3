/*
 * Holds the job being edited and lets its changes be undone. A setter checks its arguments and
 * pushes a command; the undo stack runs the command's redo at once, which calls back one of the
 * apply, insert or take methods. Those change m_draft, tell the table models and emit edited, and
 * undo goes the same way with the old values. The two models keep no copy of the job: they read
 * the draft, the scores and the problems from the document, and the sub-task model adds just the
 * number of the task it shows. Scores and problems are handed in through setResults, so they can
 * lag behind the draft for a moment. While m_detached is set, the setters refuse.
 */
#include "JobDocument.h"

#include "model/rsi/ActionLevel.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QStyle>
#include <QUndoCommand>
#include <QUndoStack>

namespace vantrel::forms::jobs {

namespace {

using data::jobs::IntensityScale;

// Keys as the draft and the edit values hold them. They are compared as text and must not be
// translated; shownPosture and shownScale give the words for the analyst.
const QString kFlexion = QStringLiteral("flexion");
const QString kExtension = QStringLiteral("extension");
const QString kFraction = QStringLiteral("fraction");
const QString kBorg = QStringLiteral("cr10");

// Light backgrounds: the models answer Qt::ForegroundRole with black wherever one of them is used,
// so the text stays readable under a dark theme.
const QColor kAbove(255, 190, 190);
const QColor kBelow(200, 235, 200);
const QColor kProblem(255, 226, 150);

QString nameOfText(JobDocument::Text field) {
    switch (field) {
    case JobDocument::Text::Department:
        return JobDocument::tr("Department");
    case JobDocument::Text::Title:
        return JobDocument::tr("Job");
    case JobDocument::Text::Date:
        return JobDocument::tr("Date");
    case JobDocument::Text::Analyst:
        return JobDocument::tr("Analyst");
    case JobDocument::Text::Notes:
        return JobDocument::tr("Notes");
    }
    return {};
}

// The pointer to member lets textOf and applyText serve the five fields with one line each. The
// return after the switch gives callers something valid to dereference for a value outside the
// enumerators.
std::string data::jobs::Job::*memberOf(JobDocument::Text field) {
    switch (field) {
    case JobDocument::Text::Department:
        return &data::jobs::Job::department;
    case JobDocument::Text::Title:
        return &data::jobs::Job::title;
    case JobDocument::Text::Date:
        return &data::jobs::Job::date;
    case JobDocument::Text::Analyst:
        return &data::jobs::Job::analyst;
    case JobDocument::Text::Notes:
        return &data::jobs::Job::notes;
    }
    return &data::jobs::Job::title;
}

// A header field or the notes, typed a keystroke at a time: one command
// for a run of typing in the same field.
class TextCommand : public QUndoCommand {
public:
    TextCommand(JobDocument& document, JobDocument::Text field, QString before, QString after)
        : m_document(document), m_field(field), m_before(std::move(before)),
          m_after(std::move(after)) {
        setText(JobDocument::tr("Typing in %1").arg(nameOfText(field)));
    }
    // One id per field, so the stack offers a merge only for typing in the same field. CellCommand
    // keeps the default id of -1, which QUndoStack does not merge: two edits of a cell remain two
    // steps.
    int id() const override { return 100 + int(m_field); }
    bool mergeWith(const QUndoCommand* other) override {
        if (other->id() != id())
            return false;
        // Just the end of the run is taken over. Typing "L", "Li", "Lid" into an empty field
        // leaves one command from "" to "Lid", and one undo empties the field. The newer text is
        // in the document already, since the stack runs redo on the new command before it merges.
        m_after = static_cast<const TextCommand*>(other)->m_after;
        return true;
    }
    void redo() override { m_document.applyText(m_field, m_after); }
    void undo() override { m_document.applyText(m_field, m_before); }

private:
    JobDocument& m_document;
    JobDocument::Text m_field;
    QString m_before;
    QString m_after;
};

// One cell of either table; `subtask` -1 for a task's own cell.
class CellCommand : public QUndoCommand {
public:
    // With a parent the command is a step of a group: the stack runs the steps of the group in
    // order on redo and in reverse on undo.
    CellCommand(JobDocument& document, int task, int subtask, int column, QString before,
                QString after, const QString& text, QUndoCommand* parent = nullptr)
        : QUndoCommand(text, parent), m_document(document), m_task(task), m_subtask(subtask),
          m_column(column), m_before(std::move(before)), m_after(std::move(after)) {}
    void redo() override {
        apply(m_after);
        // The first time the analyst is in the cell already.
        if (m_done)
            m_document.locate(m_task, m_subtask, m_column);
        m_done = true;
    }
    void undo() override {
        apply(m_before);
        // By the time of an undo the analyst may be in another cell or task, so the changed cell
        // is pointed out even the first time.
        m_document.locate(m_task, m_subtask, m_column);
    }

private:
    void apply(const QString& text) {
        if (m_subtask < 0)
            m_document.applyTaskCell(m_task, m_column, text);
        else
            m_document.applySubtaskCell(m_task, m_subtask, m_column, text);
    }

    JobDocument& m_document;
    int m_task;
    int m_subtask;
    int m_column;
    QString m_before;
    QString m_after;
    // False until the first redo, which the push itself runs; from then on a redo comes from the
    // history.
    bool m_done = false;
};

// A task or a sub-task added (`adds`) or removed, with all it holds.
class TaskRowCommand : public QUndoCommand {
public:
    TaskRowCommand(JobDocument& document, bool adds, int task, TaskDraft draft, const QString& text)
        : QUndoCommand(text), m_document(document), m_adds(adds), m_task(task),
          m_draft(std::move(draft)) {}
    void redo() override { m_adds ? put() : take(); }
    void undo() override { m_adds ? take() : put(); }

private:
    // Passes a copy, so the command still holds the task for the next round of undo and redo.
    void put() { m_document.insertTask(m_task, m_draft); }
    // Keeps what the row holds at the moment it is taken out, sub-tasks included, so put brings
    // back exactly that and not the draft given to the constructor.
    void take() { m_draft = m_document.takeTask(m_task); }

    JobDocument& m_document;
    bool m_adds;
    int m_task;
    TaskDraft m_draft;
};

// Remembers its place by row numbers alone. That holds because the stack replays commands strictly
// in order: when this one runs, the rows stand as they stood when it was made. A change to the
// rows that bypassed the stack would make the numbers point elsewhere.
class SubtaskRowCommand : public QUndoCommand {
public:
    SubtaskRowCommand(JobDocument& document, bool adds, int task, int subtask, SubtaskDraft draft,
                      const QString& text)
        : QUndoCommand(text), m_document(document), m_adds(adds), m_task(task), m_subtask(subtask),
          m_draft(std::move(draft)) {}
    void redo() override { m_adds ? put() : take(); }
    void undo() override { m_adds ? take() : put(); }

private:
    void put() { m_document.insertSubtask(m_task, m_subtask, m_draft); }
    void take() { m_draft = m_document.takeSubtask(m_task, m_subtask); }

    JobDocument& m_document;
    bool m_adds;
    int m_task;
    int m_subtask;
    SubtaskDraft m_draft;
};

// A task (`subtaskOf` -1) or a sub-task moved from one row to another.
class MoveCommand : public QUndoCommand {
public:
    MoveCommand(JobDocument& document, int subtaskOf, int from, int to, const QString& text)
        : QUndoCommand(text), m_document(document), m_subtaskOf(subtaskOf), m_from(from), m_to(to) {
    }
    void redo() override { move(m_from, m_to); }
    // Works because m_to is the row the item ends up in, not a gap between rows: a move from 1 to
    // 3 is reversed by one from 3 to 1.
    void undo() override { move(m_to, m_from); }

private:
    void move(int from, int to) {
        if (m_subtaskOf < 0)
            m_document.applyMoveTask(from, to);
        else
            m_document.applyMoveSubtask(m_subtaskOf, from, to);
    }

    JobDocument& m_document;
    int m_subtaskOf;
    int m_from;
    int m_to;
};

// Without a score the empty QVariant leaves the cell its normal background. levelWords asks the
// same exceedsActionLevel, so colour and words cannot disagree.
QVariant levelColour(std::optional<double> score, double level) {
    if (!score)
        return {};
    return QBrush(model::rsi::exceedsActionLevel(*score, level) ? kAbove : kBelow);
}

QString levelWords(std::optional<double> score, double level) {
    if (!score)
        return {};
    return model::rsi::exceedsActionLevel(*score, level)
               ? JobDocument::tr("above the action level %1").arg(level)
               : JobDocument::tr("at or below the action level %1").arg(level);
}

QString anchorsText() {
    QStringList lines;
    for (const BorgAnchor& anchor : borgAnchors())
        lines << anchor.rating + QLatin1Char(' ') + anchor.words;
    return lines.join(QLatin1Char('\n'));
}

// An empty QVariant leaves the row's header without an icon. A subtask of -1 asks about the task's
// own row.
QVariant problemMark(const JobDocument& document, int task, int subtask) {
    if (!document.rowHasProblem(task, subtask))
        return {};
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

// Takes the problems of exactly this row: one found in a sub-task is not repeated at its task,
// whose own problems carry the sub-task number -1.
QString rowProblems(const JobDocument& document, int task, int subtask) {
    QStringList texts;
    for (const JobProblem& problem : document.problems())
        if (problem.task == task && problem.subtask == subtask)
            texts << problem.text;
    return texts.join(QLatin1Char('\n'));
}

} // namespace

// applySubtaskCell turns the key back into the enumerator, so the two have to agree on the words.
QString scaleKey(IntensityScale scale) {
    return scale == IntensityScale::BorgCR10 ? kBorg : kFraction;
}

QString shownScale(IntensityScale scale) {
    return scale == IntensityScale::BorgCR10 ? JobDocument::tr("Borg CR-10")
                                             : JobDocument::tr("fraction");
}

// A key that is neither of the two is shown as it stands, so an empty posture stays an empty cell.
QString shownPosture(const QString& key) {
    if (key == kFlexion)
        return JobDocument::tr("flexion");
    if (key == kExtension)
        return JobDocument::tr("extension");
    return key;
}

// The ratings are texts, ready to be put in a cell. 0.5 goes through shownFigure, like the scores
// in the tables, while the whole numbers need no formatting.
QList<BorgAnchor> borgAnchors() {
    return {{QStringLiteral("0"), JobDocument::tr("nothing at all")},
            {shownFigure(0.5, 1), JobDocument::tr("extremely weak (just noticeable)")},
            {QStringLiteral("1"), JobDocument::tr("very weak")},
            {QStringLiteral("2"), JobDocument::tr("weak (light)")},
            {QStringLiteral("3"), JobDocument::tr("moderate")},
            {QStringLiteral("5"), JobDocument::tr("strong (heavy)")},
            {QStringLiteral("7"), JobDocument::tr("very strong")},
            {QStringLiteral("10"), JobDocument::tr("extremely strong (almost maximal)")}};
}

// --- the tasks' model

TaskTableModel::TaskTableModel(JobDocument& document)
    : QAbstractTableModel(&document), m_document(document) {
}

// A valid parent is a cell, and cells of a table have no children, hence 0.
int TaskTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_document.draft().tasks.size());
}

int TaskTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : TaskColumnCount;
}

QVariant TaskTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const TaskDraft& task = m_document.draft().tasks[std::size_t(row)];
    // The scores may cover fewer rows than the draft: none after reset, one too few after a task
    // is added, until setResults arrives. With two scores and three tasks, row 2 gets no COSI and
    // its cell stays blank instead of reading past the end.
    const auto& cosis = m_document.scores().cosi;
    const std::optional<double> cosi =
        row < int(cosis.size()) ? cosis[std::size_t(row)] : std::nullopt;
    // Points into the document's list of problems, so it is good for this call and must not be
    // kept.
    const JobProblem* problem = m_document.problemAt(row, -1, index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == TaskName)
            return task.name;
        if (index.column() == TaskHours)
            return task.hours;
        return cosi ? shownFigure(*cosi, 2) : QString();
    case Qt::TextAlignmentRole:
        return index.column() == TaskName ? QVariant()
                                          : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // The COSI cell is coloured by the action level; the input cells are coloured when there is a
    // problem in that very cell.
    case Qt::BackgroundRole:
        if (index.column() == TaskCOSI)
            return levelColour(cosi, m_document.actionLevel());
        return problem ? QVariant(QBrush(kProblem)) : QVariant();
    case Qt::ForegroundRole:
        return (index.column() == TaskCOSI && cosi) || problem ? QVariant(QBrush(Qt::black))
                                                               : QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (index.column() == TaskCOSI)
            return levelWords(cosi, m_document.actionLevel());
        return problem ? problem->text : QString();
    default:
        return {};
    }
}

// Asking flags keeps the computed COSI from being written. No dataChanged is emitted here:
// applyTaskCell does that when the command runs, so an edit and its undo reach the views the same
// way. False also comes back when the text is unchanged.
bool TaskTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || (role != Qt::EditRole && role != Qt::DisplayRole) ||
        !(flags(index) & Qt::ItemIsEditable))
        return false;
    return m_document.setTaskCell(index.row(), index.column(), value.toString());
}

Qt::ItemFlags TaskTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == TaskName || index.column() == TaskHours)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant TaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // In the vertical header the section is the row. Roles not handled here go to the base class,
    // which supplies the row numbers.
    if (orientation == Qt::Vertical) {
        if (role == Qt::DecorationRole)
            return problemMark(m_document, section, -1);
        if (role == Qt::ToolTipRole)
            return rowProblems(m_document, section, -1);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        switch (section) {
        case TaskName:
            return tr("Task");
        case TaskHours:
            return tr("Hours per\nday (h)");
        case TaskCOSI:
            return tr("COSI");
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (section) {
        case TaskName:
            return tr("The task's name, as the analyst calls it.");
        case TaskHours:
            return tr("Hours per day spent on the task, in hours: above 0 and at most 24; the "
                      "tasks of a job together at most 24.");
        case TaskCOSI:
            return tr("COSI, the composite strain index of the task's sub-tasks: computed, no "
                      "unit; above the action level %1 it is marked red.")
                .arg(m_document.actionLevel());
        }
    }
    return {};
}

// --- the sub-tasks' model

SubtaskTableModel::SubtaskTableModel(JobDocument& document)
    : QAbstractTableModel(&document), m_document(document) {
}

// The range check on m_task is what data relies on before it indexes the tasks. -1 means no task
// is shown, and the table is empty.
int SubtaskTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || m_task < 0 || m_task >= int(m_document.draft().tasks.size()))
        return 0;
    return int(m_document.draft().tasks[std::size_t(m_task)].subtasks.size());
}

int SubtaskTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : SubColumnCount;
}

QVariant SubtaskTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const int column = index.column();
    const SubtaskDraft& s =
        m_document.draft().tasks[std::size_t(m_task)].subtasks[std::size_t(row)];
    const auto& taskScores = m_document.scores().subtasks;
    std::optional<model::rsi::SubtaskScore> score;
    // Both levels are checked, since a task or a sub-task just added has no score until the next
    // setResults.
    if (m_task < int(taskScores.size()) && row < int(taskScores[std::size_t(m_task)].size()))
        score = taskScores[std::size_t(m_task)][std::size_t(row)];
    // The split rests on the order of the columns: inputs stand before SubRSI, results from SubRSI
    // on. A new input column has to go in front of it, or it would be read-only and shown as a
    // score.
    const bool result = column >= SubRSI;
    const JobProblem* problem = result ? nullptr : m_document.problemAt(m_task, row, column);
    const std::optional<double> rsi = score ? std::optional<double>(score->rsi) : std::nullopt;
    switch (role) {
    case Qt::DisplayRole:
        // Just the two columns that hold keys show something else than they edit; the others fall
        // through and give the same text for both roles.
        if (column == SubScale)
            return shownScale(s.scale);
        if (column == SubPosture)
            return shownPosture(s.posture);
        [[fallthrough]];
    case Qt::EditRole: {
        if (!result)
            return JobDocument::subtaskText(s, column);
        if (!score)
            return QString();
        if (column == SubRSI)
            return shownFigure(score->rsi, 2);
        // The order must follow the columns from SubIM to SubHM, as the column's distance from
        // SubIM picks the value: SubPM is three columns on and gives values[3], the pm.
        const double values[] = {score->im, score->em, score->dm, score->pm, score->hm};
        return shownFigure(values[column - SubIM], 3);
    }
    // The bare key of the two key columns, for a caller that needs it whatever the cell shows.
    case Qt::UserRole:
        if (column == SubScale)
            return scaleKey(s.scale);
        if (column == SubPosture)
            return s.posture;
        return {};
    case Qt::TextAlignmentRole:
        return column == SubName || column == SubScale || column == SubPosture
                   ? QVariant()
                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        if (column == SubRSI)
            return levelColour(rsi, m_document.actionLevel());
        return problem ? QVariant(QBrush(kProblem)) : QVariant();
    case Qt::ForegroundRole:
        return (column == SubRSI && rsi) || problem ? QVariant(QBrush(Qt::black)) : QVariant();
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
        if (column == SubRSI)
            return levelWords(rsi, m_document.actionLevel());
        // A problem goes before the anchors: a Borg rating that is refused says why, and the
        // anchors come back once the problem is gone.
        if (problem)
            return problem->text;
        // The anchors at hand while a rating is typed.
        if (column == SubIntensity && s.scale == IntensityScale::BorgCR10)
            return anchorsText();
        return {};
    default:
        return {};
    }
}

// The value is taken as text, for the scale as its key. As with the tasks, the document makes the
// change and applySubtaskCell emits the signal.
bool SubtaskTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    if (role != Qt::EditRole && role != Qt::UserRole && role != Qt::DisplayRole)
        return false;
    return m_document.setSubtaskCell(m_task, index.row(), index.column(), value.toString());
}

Qt::ItemFlags SubtaskTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() < SubRSI)
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant SubtaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // The row belongs to the task shown, so the problem is looked up under m_task and the
        // section.
        if (role == Qt::DecorationRole)
            return problemMark(m_document, m_task, section);
        if (role == Qt::ToolTipRole)
            return rowProblems(m_document, m_task, section);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole)
        return JobDocument::columnName(section, true);
    if (role != Qt::ToolTipRole)
        return {};
    switch (section) {
    case SubName:
        return tr("The sub-task's name, as the analyst calls it.");
    case SubScale:
        return tr("How the intensity is given: as a fraction of maximum strength (0 to 1) or "
                  "on Borg's CR-10 scale (0 to 10). Chosen before the intensity; a new "
                  "sub-task takes the scale chosen last.");
    case SubIntensity:
        return tr("Intensity of the exertion: a fraction of maximum strength from 0 to 1, or a "
                  "Borg CR-10 rating from 0 to 10:\n%1")
            .arg(anchorsText());
    case SubEfforts:
        return tr("Efforts per minute, in exertions a minute: above 0.");
    case SubSeconds:
        return tr("Seconds per exertion, in seconds: above 0; efforts per minute × seconds per "
                  "exertion at most 60.");
    case SubPosture:
        return tr("Posture of the wrist: flexion or extension.");
    case SubDegrees:
        return tr("Angle of the wrist from neutral, in degrees: from 0 to 90.");
    case SubRSI:
        return tr("RSI, the Revised Strain Index of the sub-task: the product of the five "
                  "multipliers, no unit; above the action level %1 it is marked red.")
            .arg(m_document.actionLevel());
    case SubIM:
        return tr("IM, the intensity multiplier: computed from the intensity, no unit.");
    case SubEM:
        return tr("EM, the efforts multiplier: computed from the efforts per minute, no unit.");
    case SubDM:
        return tr("DM, the duration multiplier: computed from the seconds per exertion, no "
                  "unit.");
    case SubPM:
        return tr("PM, the posture multiplier: computed from the posture and its angle, no "
                  "unit.");
    case SubHM:
        return tr("HM, the hours multiplier: computed from the task's hours per day, no unit.");
    }
    return {};
}

// --- the document

JobDocument::JobDocument(QObject* parent)
    : QObject(parent), m_undo(new QUndoStack(this)), m_tasks(new TaskTableModel(*this)),
      m_subtasks(new SubtaskTableModel(*this)) {
}

// Replaces the whole job, as when another one is opened. It emits no edited signal, so the scores
// stay blank until setResults is called for the new draft.
void JobDocument::reset(JobDraft draft) {
    // Goes first: the commands know rows of the old draft, and undoing one against the new draft
    // would hit the wrong row or none.
    m_undo->clear();
    // Both models are put into reset before the draft changes, because both read it directly and a
    // view must not ask for rows halfway through.
    m_tasks->beginResetModel();
    m_subtasks->beginResetModel();
    m_draft = std::move(draft);
    m_scores = {};
    m_problems.clear();
    m_subtasks->m_task = m_draft.tasks.empty() ? -1 : 0;
    // The scale for the next new sub-task is that of the last sub-task in the job. Tasks without
    // sub-tasks are passed over: if the first task ends with a CR-10 rating and the second is
    // empty, it is CR-10. A job with no sub-tasks starts with fractions.
    m_lastScale = IntensityScale::Fraction;
    for (const TaskDraft& task : m_draft.tasks)
        if (!task.subtasks.empty())
            m_lastScale = task.subtasks.back().scale;
    m_subtasks->endResetModel();
    m_tasks->endResetModel();
}

void JobDocument::showTask(int task) {
    // A number past the end becomes the last task: 5 with three tasks gives 2, and with no tasks
    // the result is -1, which empties the table.
    if (task >= int(m_draft.tasks.size()))
        task = int(m_draft.tasks.size()) - 1;
    // A reset makes views drop their selection and close an open editor, so it is spared when the
    // task is shown already.
    if (task == m_subtasks->m_task)
        return;
    m_subtasks->beginResetModel();
    m_subtasks->m_task = task;
    m_subtasks->endResetModel();
}

// The stack owns the command from here and runs its redo before push returns. The draft has
// therefore changed by then, and a reference to a task or sub-task taken before the push may no
// longer be valid after it.
void JobDocument::push(QUndoCommand* command) {
    m_undo->push(command);
}

QString JobDocument::textOf(const JobDraft& draft, Text field) {
    return QString::fromStdString(draft.header.*memberOf(field));
}

// The text of an input cell as it is edited, which is also what a command keeps as the value
// before. Scale and posture give their keys, so an undo restores the key and not a translated
// word.
QString JobDocument::subtaskText(const SubtaskDraft& s, int column) {
    switch (column) {
    case SubName:
        return s.name;
    case SubScale:
        return scaleKey(s.scale);
    case SubIntensity:
        return s.intensity;
    case SubEfforts:
        return s.efforts;
    case SubSeconds:
        return s.seconds;
    case SubPosture:
        return s.posture;
    case SubDegrees:
        return s.degrees;
    default:
        return {};
    }
}

// The names carry line breaks to keep the table headers narrow. The setters turn these into spaces
// for the undo texts: "Efforts per\nminute" becomes "Efforts per minute".
QString JobDocument::columnName(int column, bool subtask) {
    if (!subtask) {
        switch (column) {
        case TaskName:
            return TaskTableModel::tr("Task");
        case TaskHours:
            return TaskTableModel::tr("Hours per\nday (h)");
        default:
            return TaskTableModel::tr("COSI");
        }
    }
    switch (column) {
    case SubName:
        return SubtaskTableModel::tr("Sub-task");
    case SubScale:
        return SubtaskTableModel::tr("Scale");
    case SubIntensity:
        return SubtaskTableModel::tr("Intensity");
    case SubEfforts:
        return SubtaskTableModel::tr("Efforts per\nminute");
    case SubSeconds:
        return SubtaskTableModel::tr("Seconds per\nexertion (s)");
    case SubPosture:
        return SubtaskTableModel::tr("Posture");
    case SubDegrees:
        return SubtaskTableModel::tr("Angle (°)");
    case SubRSI:
        return SubtaskTableModel::tr("RSI");
    case SubIM:
        return SubtaskTableModel::tr("IM");
    case SubEM:
        return SubtaskTableModel::tr("EM");
    case SubDM:
        return SubtaskTableModel::tr("DM");
    case SubPM:
        return SubtaskTableModel::tr("PM");
    case SubHM:
        return SubtaskTableModel::tr("HM");
    }
    return {};
}

bool JobDocument::setText(Text field, const QString& text) {
    // An unchanged text makes no command, so a field that reports back the text it was just given
    // does not add a step to the history.
    if (m_detached || textOf(m_draft, field) == text)
        return false;
    push(new TextCommand(*this, field, textOf(m_draft, field), text));
    return true;
}

bool JobDocument::setTaskCell(int task, int column, const QString& text) {
    if (m_detached || task < 0 || task >= int(m_draft.tasks.size()))
        return false;
    const TaskDraft& row = m_draft.tasks[std::size_t(task)];
    // A column other than the name is taken for the hours here and in applyTaskCell alike; the
    // model's flags let just those two through.
    const QString before = column == TaskName ? row.name : row.hours;
    if (before == text)
        return false;
    // Each name filled in one pass: a name holding "%1" is not a place to fill.
    push(new CellCommand(
        *this, task, -1, column, before, text,
        tr("Change %1 of Task \"%2\"")
            .arg(columnName(column, false).replace(QLatin1Char('\n'), QLatin1Char(' ')),
                 row.name)));
    return true;
}

bool JobDocument::setSubtaskCell(int task, int subtask, int column, const QString& text) {
    if (m_detached || task < 0 || task >= int(m_draft.tasks.size()))
        return false;
    const auto& subtasks = m_draft.tasks[std::size_t(task)].subtasks;
    if (subtask < 0 || subtask >= int(subtasks.size()))
        return false;
    const SubtaskDraft& row = subtasks[std::size_t(subtask)];
    const QString before = subtaskText(row, column);
    // For the scale this compares keys, so choosing the same entry of the list again is no change.
    if (before == text)
        return false;
    push(new CellCommand(
        *this, task, subtask, column, before, text,
        tr("Change %1 of Sub-task \"%2\"")
            .arg(columnName(column, true).replace(QLatin1Char('\n'), QLatin1Char(' ')), row.name)));
    return true;
}

// The number is the one in the name and counts from 1. The scale follows the last one used, and
// the posture starts as extension, so that neither has to be chosen for the usual run of similar
// sub-tasks.
SubtaskDraft JobDocument::newSubtask(int number) const {
    SubtaskDraft subtask;
    subtask.name = tr("Sub-task %1").arg(number);
    subtask.scale = m_lastScale;
    subtask.posture = kExtension;
    return subtask;
}

// Adds at the end and returns the new row, or -1 when refused. The task comes with a first
// sub-task inside the same command, so one undo takes both away.
int JobDocument::addTask() {
    if (m_detached)
        return -1;
    const int row = int(m_draft.tasks.size());
    TaskDraft task;
    task.name = tr("Task %1").arg(row + 1);
    task.subtasks.push_back(newSubtask(1));
    push(new TaskRowCommand(*this, true, row, task, tr("Add Task \"%1\"").arg(task.name)));
    return row;
}

void JobDocument::removeTask(int task) {
    if (m_detached || task < 0 || task >= int(m_draft.tasks.size()))
        return;
    const TaskDraft& row = m_draft.tasks[std::size_t(task)];
    // The command copies the task before the stack runs it; the reference is not used once the row
    // is gone.
    push(new TaskRowCommand(*this, false, task, row, tr("Remove Task \"%1\"").arg(row.name)));
}

void JobDocument::moveTask(int task, int by) {
    // A step beyond either end is ignored: moving row 0 by -1 gives -1, and nothing is pushed.
    const int to = task + by;
    if (m_detached || task < 0 || task >= int(m_draft.tasks.size()) || to < 0 ||
        to >= int(m_draft.tasks.size()))
        return;
    push(new MoveCommand(*this, -1, task, to,
                         tr("Move Task \"%1\"").arg(m_draft.tasks[std::size_t(task)].name)));
}

// Returns the row of the new sub-task, or -1 when there is no such task. The row equals the number
// of sub-tasks there before, and its name counts one higher: with two present, row 2 is "Sub-task
// 3".
int JobDocument::addSubtask(int task) {
    if (m_detached || task < 0 || task >= int(m_draft.tasks.size()))
        return -1;
    const int row = int(m_draft.tasks[std::size_t(task)].subtasks.size());
    const SubtaskDraft subtask = newSubtask(row + 1);
    push(new SubtaskRowCommand(*this, true, task, row, subtask,
                               tr("Add Sub-task \"%1\"").arg(subtask.name)));
    return row;
}

void JobDocument::removeSubtask(int task, int subtask) {
    if (m_detached || task < 0 || task >= int(m_draft.tasks.size()))
        return;
    const auto& subtasks = m_draft.tasks[std::size_t(task)].subtasks;
    if (subtask < 0 || subtask >= int(subtasks.size()))
        return;
    const SubtaskDraft& row = subtasks[std::size_t(subtask)];
    push(new SubtaskRowCommand(*this, false, task, subtask, row,
                               tr("Remove Sub-task \"%1\"").arg(row.name)));
}

void JobDocument::moveSubtask(int task, int subtask, int by) {
    if (m_detached || task < 0 || task >= int(m_draft.tasks.size()))
        return;
    const auto& subtasks = m_draft.tasks[std::size_t(task)].subtasks;
    const int to = subtask + by;
    // The move stays within the task: a sub-task at the edge does not pass into the neighbouring
    // one.
    if (subtask < 0 || subtask >= int(subtasks.size()) || to < 0 || to >= int(subtasks.size()))
        return;
    push(new MoveCommand(*this, task, subtask, to,
                         tr("Move Sub-task \"%1\"").arg(subtasks[std::size_t(subtask)].name)));
}

// Sets efforts and seconds as one step of the history, so that an undo cannot leave one new value
// beside an old one. When both texts are as before, nothing is pushed.
void JobDocument::setTiming(int task, int subtask, const QString& efforts, const QString& seconds) {
    if (m_detached || task < 0 || task >= int(m_draft.tasks.size()))
        return;
    const auto& subtasks = m_draft.tasks[std::size_t(task)].subtasks;
    if (subtask < 0 || subtask >= int(subtasks.size()))
        return;
    const SubtaskDraft& row = subtasks[std::size_t(subtask)];
    if (row.efforts == efforts && row.seconds == seconds)
        return;
    auto* both = new QUndoCommand(tr("Time from Video for Sub-task \"%1\"").arg(row.name));
    // The parent owns the steps made with it, so the pointers need not be kept. Constructing them
    // changes nothing yet: both values before are read here, and the cells change when the parent
    // is pushed. The steps need no text, as the history shows the parent's.
    new CellCommand(*this, task, subtask, SubEfforts, row.efforts, efforts, {}, both);
    new CellCommand(*this, task, subtask, SubSeconds, row.seconds, seconds, {}, both);
    push(both);
}

// Run by redo and undo alike. This and the methods after it change the draft directly and must
// push nothing, since the stack is in the middle of running a command. textChanged lets a field
// shown elsewhere follow an undo.
void JobDocument::applyText(Text field, const QString& text) {
    m_draft.header.*memberOf(field) = text.toStdString();
    emit textChanged(field);
    emit edited();
}

void JobDocument::applyTaskCell(int task, int column, const QString& text) {
    TaskDraft& row = m_draft.tasks[std::size_t(task)];
    (column == TaskName ? row.name : row.hours) = text;
    // Tells the views of the one cell; the scores follow when a listener to edited has them
    // computed and calls setResults.
    emit m_tasks->dataChanged(m_tasks->index(task, column), m_tasks->index(task, column));
    emit edited();
}

void JobDocument::applySubtaskCell(int task, int subtask, int column, const QString& text) {
    // An undo may concern a task that is not shown. The indexes below belong to the table's
    // current task, so that has to be switched first.
    showTask(task);
    SubtaskDraft& s = m_draft.tasks[std::size_t(task)].subtasks[std::size_t(subtask)];
    switch (column) {
    case SubName:
        s.name = text;
        break;
    case SubScale:
        // A text other than the Borg key means a fraction. The last scale is noted here and not in
        // the setter, so it follows undo and redo too.
        s.scale = text == kBorg ? IntensityScale::BorgCR10 : IntensityScale::Fraction;
        m_lastScale = s.scale;
        break;
    case SubIntensity:
        s.intensity = text;
        break;
    case SubEfforts:
        s.efforts = text;
        break;
    case SubSeconds:
        s.seconds = text;
        break;
    case SubPosture:
        s.posture = text;
        break;
    case SubDegrees:
        s.degrees = text;
        break;
    default:
        // Computed columns have no text to set, and nothing is signalled for them.
        return;
    }
    emit m_subtasks->dataChanged(m_subtasks->index(subtask, column),
                                 m_subtasks->index(subtask, column));
    emit edited();
}

// The draft must change between beginInsertRows and endInsertRows, or views and persistent indexes
// would lose track of their rows.
void JobDocument::insertTask(int task, TaskDraft draft) {
    m_tasks->beginInsertRows({}, task, task);
    m_draft.tasks.insert(m_draft.tasks.begin() + task, std::move(draft));
    m_tasks->endInsertRows();
    // showTask would not do here. When a task is inserted at row 0 while row 0 is shown, the
    // number stays the same but stands for another task, and showTask would return without a
    // reset.
    m_subtasks->beginResetModel();
    m_subtasks->m_task = task;
    m_subtasks->endResetModel();
    emit located(task, -1, TaskName);
    emit edited();
}

// Gives the removed task to the command, which needs it for bringing the row back.
TaskDraft JobDocument::takeTask(int task) {
    m_tasks->beginRemoveRows({}, task, task);
    TaskDraft taken = std::move(m_draft.tasks[std::size_t(task)]);
    m_draft.tasks.erase(m_draft.tasks.begin() + task);
    m_tasks->endRemoveRows();
    m_subtasks->beginResetModel();
    // The task that moved up into the gap is shown, or the new last one: taking row 2 of three
    // leaves two, and min(2, 1) shows row 1. After the only task is taken it is -1, and the table
    // is empty.
    m_subtasks->m_task = std::min(task, int(m_draft.tasks.size()) - 1);
    m_subtasks->endResetModel();
    emit located(m_subtasks->m_task, -1, TaskName);
    emit edited();
    return taken;
}

void JobDocument::insertSubtask(int task, int subtask, SubtaskDraft draft) {
    // The row signals below speak for the task the table shows, so the table has to show this one
    // before they are sent.
    showTask(task);
    m_subtasks->beginInsertRows({}, subtask, subtask);
    auto& subtasks = m_draft.tasks[std::size_t(task)].subtasks;
    subtasks.insert(subtasks.begin() + subtask, std::move(draft));
    m_subtasks->endInsertRows();
    emit located(task, subtask, SubName);
    emit edited();
}

SubtaskDraft JobDocument::takeSubtask(int task, int subtask) {
    showTask(task);
    m_subtasks->beginRemoveRows({}, subtask, subtask);
    auto& subtasks = m_draft.tasks[std::size_t(task)].subtasks;
    SubtaskDraft taken = std::move(subtasks[std::size_t(subtask)]);
    subtasks.erase(subtasks.begin() + subtask);
    m_subtasks->endRemoveRows();
    // Points to the sub-task now in that row, or to the last one when the end was removed; -1 when
    // none is left.
    emit located(task, std::min(subtask, int(subtasks.size()) - 1), SubName);
    emit edited();
    return taken;
}

void JobDocument::applyMoveTask(int from, int to) {
    // Qt wants the row in front of which the task lands, counted before the move, hence one more
    // when moving down: from 1 to 3 it is told 4, from 3 to 1 it is told 1.
    m_tasks->beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    auto& tasks = m_draft.tasks;
    TaskDraft moved = std::move(tasks[std::size_t(from)]);
    tasks.erase(tasks.begin() + from);
    // After the erase, inserting at the target row makes it the final row: in A B C D, moving 1 to
    // 3 leaves A C D, then gives A C D B.
    tasks.insert(tasks.begin() + to, std::move(moved));
    m_tasks->endMoveRows();
    // Reset even if the number is the same as before, since after a move it may stand for a
    // different task.
    m_subtasks->beginResetModel();
    m_subtasks->m_task = to;
    m_subtasks->endResetModel();
    emit located(to, -1, TaskName);
    emit edited();
}

void JobDocument::applyMoveSubtask(int task, int from, int to) {
    showTask(task);
    // The target is counted as in applyMoveTask: one more when moving down, because the row's old
    // place still counts.
    m_subtasks->beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    auto& subtasks = m_draft.tasks[std::size_t(task)].subtasks;
    SubtaskDraft moved = std::move(subtasks[std::size_t(from)]);
    subtasks.erase(subtasks.begin() + from);
    subtasks.insert(subtasks.begin() + to, std::move(moved));
    m_subtasks->endMoveRows();
    emit located(task, to, SubName);
    emit edited();
}

// Takes over what was computed for the draft. Without problems the marks so far stay and just the
// computed columns are refreshed; an empty list, in contrast, clears the marks. edited is not
// emitted, so a listener to edited can call this without starting a loop.
void JobDocument::setResults(DraftScores scores, std::optional<std::vector<JobProblem>> problems,
                             double actionLevel) {
    m_scores = std::move(scores);
    m_actionLevel = actionLevel;
    const bool marks = problems.has_value();
    if (marks)
        m_problems = std::move(*problems);
    // Refreshes one table from its first computed column, or from column 0 when the marks changed,
    // since those colour the input cells as well. For the sub-tasks without new marks that is
    // SubRSI to SubHM.
    auto refresh = [marks](QAbstractTableModel* model, int firstResult) {
        const int rows = model->rowCount();
        // An empty table has no last row to name: rows - 1 would be -1 and the index invalid.
        if (rows == 0)
            return;
        const int columns = model->columnCount();
        emit model->dataChanged(model->index(0, marks ? 0 : firstResult),
                                model->index(rows - 1, columns - 1));
        // The warning icons and their tool tips sit in the row headers, which dataChanged does not
        // refresh.
        if (marks)
            emit model->headerDataChanged(Qt::Vertical, 0, rows - 1);
    };
    refresh(m_tasks, TaskCOSI);
    refresh(m_subtasks, SubRSI);
}

// The first match wins when a cell has several problems; rowProblems lists them together at the
// row's header. The pointer lasts until the problems are next replaced, by setResults or reset.
const JobProblem* JobDocument::problemAt(int task, int subtask, int column) const {
    for (const JobProblem& problem : m_problems)
        if (problem.task == task && problem.subtask == subtask && problem.column == column)
            return &problem;
    return nullptr;
}

// The column is not compared, so a problem that belongs to the row but to no cell of it still
// marks the header.
bool JobDocument::rowHasProblem(int task, int subtask) const {
    for (const JobProblem& problem : m_problems)
        if (problem.task == task && problem.subtask == subtask)
            return true;
    return false;
}

} // namespace vantrel::forms::jobs

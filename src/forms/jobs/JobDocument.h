#pragma once

#include "JobColumns.h"
#include "JobDraft.h"
#include "JobProblems.h"

#include <QAbstractTableModel>
#include <QObject>

class QUndoCommand;
class QUndoStack;

namespace vantrel::forms::jobs {

class JobDocument;

// The tasks of the job, one row each: name, hours per day and COSI.
class TaskTableModel : public QAbstractTableModel, public JobColumns {
    Q_OBJECT
public:
    explicit TaskTableModel(JobDocument& document);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    friend class JobDocument;
    JobDocument& m_document;
};

// The sub-tasks of the task chosen, one row each, with their multipliers and RSI.
class SubtaskTableModel : public QAbstractTableModel, public JobColumns {
    Q_OBJECT
public:
    explicit SubtaskTableModel(JobDocument& document);

    int task() const { return m_task; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    friend class JobDocument;
    JobDocument& m_document;
    int m_task = -1;
};

// The job being typed, its two tables' models, and the undo history of every
// change made to it: each edit is a command on the stack, and undoing it
// puts the job back as it was and tells where.
class JobDocument : public QObject, public JobColumns {
    Q_OBJECT
public:
    enum class Text { Department, Title, Date, Analyst, Notes };

    explicit JobDocument(QObject* parent = nullptr);

    const JobDraft& draft() const { return m_draft; }
    QUndoStack* undoStack() const { return m_undo; }
    TaskTableModel* taskModel() const { return m_tasks; }
    SubtaskTableModel* subtaskModel() const { return m_subtasks; }

    // Another job: the history starts again.
    void reset(JobDraft draft);
    // No edit reaches the draft any more (the window is going).
    void detach() { m_detached = true; }

    int currentTask() const { return m_subtasks->m_task; }
    // The sub-task table shows this task's sub-tasks.
    void showTask(int task);
    // The scale the analyst chose last, which new sub-tasks take.
    data::jobs::IntensityScale lastScale() const { return m_lastScale; }

    // The undoable edits; false when nothing changed.
    bool setText(Text field, const QString& text);
    bool setTaskCell(int task, int column, const QString& text);
    bool setSubtaskCell(int task, int subtask, int column, const QString& text);
    int addTask();
    void removeTask(int task);
    void moveTask(int task, int by);
    int addSubtask(int task);
    void removeSubtask(int task, int subtask);
    void moveSubtask(int task, int subtask, int by);
    // Both of a sub-task's timing inputs in one step.
    void setTiming(int task, int subtask, const QString& efforts, const QString& seconds);

    // What the tables show beside the inputs: the scores, and the problems
    // marked on their cells. While a cell is being typed only the scores
    // change (`problems` nothing), so that its editor keeps the typing.
    void setResults(DraftScores scores, std::optional<std::vector<JobProblem>> problems,
                    double actionLevel);
    const DraftScores& scores() const { return m_scores; }
    const std::vector<JobProblem>& problems() const { return m_problems; }
    const JobProblem* problemAt(int task, int subtask, int column) const;
    bool rowHasProblem(int task, int subtask) const;
    double actionLevel() const { return m_actionLevel; }

    static QString textOf(const JobDraft& draft, Text field);
    static QString subtaskText(const SubtaskDraft& subtask, int column);
    static QString columnName(int column, bool subtask);

    // Applied by the commands, each telling the models.
    void applyText(Text field, const QString& text);
    void applyTaskCell(int task, int column, const QString& text);
    void applySubtaskCell(int task, int subtask, int column, const QString& text);
    void insertTask(int task, TaskDraft draft);
    TaskDraft takeTask(int task);
    void insertSubtask(int task, int subtask, SubtaskDraft draft);
    SubtaskDraft takeSubtask(int task, int subtask);
    void applyMoveTask(int from, int to);
    void applyMoveSubtask(int task, int from, int to);
    // Where a command undone or done again is, for the window to show.
    void locate(int task, int subtask, int column) { emit located(task, subtask, column); }

signals:
    // Any change of the draft.
    void edited();
    void textChanged(Text field);
    void located(int task, int subtask, int column);

private:
    void push(QUndoCommand* command);
    SubtaskDraft newSubtask(int number) const;

    JobDraft m_draft;
    QUndoStack* m_undo;
    TaskTableModel* m_tasks;
    SubtaskTableModel* m_subtasks;
    DraftScores m_scores;
    std::vector<JobProblem> m_problems;
    double m_actionLevel = 10;
    data::jobs::IntensityScale m_lastScale = data::jobs::IntensityScale::Fraction;
    bool m_detached = false;
};

// The intensity scale and the posture as the tables keep them.
QString scaleKey(data::jobs::IntensityScale scale);
QString shownScale(data::jobs::IntensityScale scale);
QString shownPosture(const QString& key);
// Borg's verbal anchors, "0 nothing at all" … "10 extremely strong": the
// rating and its words.
struct BorgAnchor {
    QString rating;
    QString words;
};
QList<BorgAnchor> borgAnchors();

} // namespace vantrel::forms::jobs

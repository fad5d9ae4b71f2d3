#pragma once

#include "JobDraft.h"

#include <QWidget>

class QChart;
class QChartView;

namespace vantrel::forms::jobs {

// Two bar charts of a job: the RSI of each sub-task of the chosen task with
// the task's COSI marked, and the COSI of each task with the job's CUSI
// marked; the action level drawn across both as a line.
class JobCharts : public QWidget {
    Q_OBJECT
public:
    explicit JobCharts(QWidget* parent = nullptr);

    void plot(const JobDraft& draft, const DraftScores& scores, int currentTask,
              double actionLevel);

    QChartView* subtaskChart() const { return m_subtasks; }
    QChartView* taskChart() const { return m_tasks; }

private:
    QChartView* m_subtasks;
    QChartView* m_tasks;
};

// A bar of a chart: its number ("2"), the whole name of its task or
// sub-task, and its score when it can be scored. Under the bar the number
// stays whole and the name loses its middle when there is no room.
struct ChartBar {
    QString number;
    QString name;
    std::optional<double> value;
};
std::vector<ChartBar> subtaskBars(const JobDraft& draft, const DraftScores& scores, int task);
std::vector<ChartBar> taskBars(const JobDraft& draft, const DraftScores& scores);

// What the two charts show, for the window and for the printed job: the RSI
// of each sub-task of `task` with its COSI marked, the COSI of each task with
// the CUSI marked, the action level as a line in both.
void plotSubtasks(QChart* chart, const JobDraft& draft, const DraftScores& scores, int task,
                  double actionLevel);
void plotTasks(QChart* chart, const JobDraft& draft, const DraftScores& scores, double actionLevel);

} // namespace vantrel::forms::jobs

#pragma once

#include "JobDraft.h"
#include "KeptJob.h"
#include "data/jobs/JobStore.h"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenuBar;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QTableWidgetItem;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms::jobs {

class JobCellDelegate;
class JobCharts;
class JobListModel;
struct LatestProposal;

// The jobs rated with the Revised Strain Index: the stored jobs on the left,
// the chosen one on the right with its tasks, the sub-tasks of the chosen
// task, every multiplier and score recomputed as the analyst types, and the
// charts below. Nothing is written before Save, and a job with unsaved
// changes is never left without the analyst's answer.
class FrmJobs : public QWidget {
    Q_OBJECT
public:
    // Columns of grdSubtasks.
    enum SubtaskColumn {
        SubName,
        SubIntensity,
        SubScale,
        SubEfforts,
        SubSeconds,
        SubPosture,
        SubDegrees,
        SubIM,
        SubEM,
        SubDM,
        SubPM,
        SubHM,
        SubRSI,
        SubColumnCount
    };
    enum TaskColumn { TaskName, TaskHours, TaskCOSI, TaskColumnCount };

    FrmJobs(platform::Platform& platform, std::unique_ptr<data::jobs::JobStore> store,
            double actionLevel, QWidget* parent = nullptr);
    ~FrmJobs() override;

    double actionLevel() const { return m_actionLevel; }
    const JobDraft& draft() const { return m_draft; }
    bool hasChanges() const { return m_dirty; }
    // The job as messages name it.
    QString jobName() const;
    // What the window holds, for a later run, and that put back as it was,
    // its changes still to be saved.
    KeptJob kept() const;
    void restore(const KeptJob& kept);

    // A new job, not stored until saved: blank, or started from a 1995
    // analysis with the hint shown beside its inputs.
    void newJob();
    void startFrom(const JobDraft& draft, const QString& hint);
    // Shows the stored job (after asking about unsaved changes).
    bool openJob(std::int64_t id);
    // Stores the job as typed; false when refused, in conflict or failed.
    bool save();
    bool deleteJob();
    // A copy of the job shown, as a proposal linked to it (not stored yet).
    void proposeChange();
    // File > Print...: the job as shown, on the printer chosen, in the
    // copies chosen. File > Save as PDF...: the same pages, to a PDF file on
    // the paper of the analyst's locale, never over a database; true when written.
    void printJob();
    bool saveJobAsPdf();
    // The database file the jobs are kept in, which a PDF must never replace.
    void setDatabaseFile(std::filesystem::path file) { m_databaseFile = std::move(file); }

    // Asks what to do with unsaved changes: true when the job may be left.
    bool settle();

    void addTask();
    void removeTask();
    void addSubtask();
    void removeSubtask();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void fitToScreen();
    void connectControls();
    void reloadList(std::int64_t select);
    void fitListColumns();
    void selectInList(std::int64_t id);
    void display(const JobDraft& draft, const std::optional<data::jobs::Job>& stored);
    void showHeader();
    void showTasks();
    void showSubtasks();
    void showComparison();
    void recompute();
    void colour(QTableWidgetItem* item, std::optional<double> score) const;
    int currentTask() const;
    void taskEdited(QTableWidgetItem* item);
    void subtaskEdited(QTableWidgetItem* item);
    void typed(int row, int column, const QString& text, bool committed);
    void checkTyped(int task, int subtask, int column);
    void edited();
    bool confirmReload(const data::jobs::JobConflict& conflict);
    std::optional<data::jobs::Job> store(const data::jobs::Job& job);
    std::optional<JobDraft> originalDraft() const;
    // For the report of a stored job that is no proposal itself; the analyst
    // is told when the store cannot say.
    std::optional<LatestProposal> latestProposal();
    QString proposedPdfPath() const;

    platform::Platform& m_platform;
    std::unique_ptr<data::jobs::JobStore> m_store;
    double m_actionLevel;
    std::filesystem::path m_databaseFile;

    JobDraft m_draft;
    // The job as read from the store, for checking the save against; nothing for a new one.
    std::optional<data::jobs::Job> m_shown;
    // The job a proposal proposes to change, as stored, for the comparison.
    std::optional<data::jobs::Job> m_original;
    bool m_dirty = false;
    bool m_filling = false;

    JobListModel* m_jobs;
    JobCellDelegate* m_taskDelegate;
    JobCellDelegate* m_subtaskDelegate;

public:
    QMenuBar* menuBar;
    QAction* mnuPrint;
    QAction* mnuSavePdf;
    QLineEdit* txtFilter;
    QTableView* lstJobs;
    QPushButton* cmdNew;
    QPushButton* cmdDelete;
    QLineEdit* txtDepartment;
    QLineEdit* txtJob;
    QLineEdit* txtDate;
    QLineEdit* txtAnalyst;
    QLabel* lblHint;
    QTableWidget* grdTasks;
    QPushButton* cmdAddTask;
    QPushButton* cmdRemoveTask;
    QTableWidget* grdSubtasks;
    QPushButton* cmdAddSubtask;
    QPushButton* cmdRemoveSubtask;
    QLabel* lblCusi;
    QLabel* lblProblem;
    QTableWidget* grdCompare;
    JobCharts* charts;
    QPushButton* cmdSave;
    QPushButton* cmdPropose;
    QPushButton* cmdClose;
};

} // namespace vantrel::forms::jobs

#pragma once

#include "JobColumns.h"
#include "JobDraft.h"
#include "KeptJob.h"
#include "data/jobs/JobStore.h"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <optional>

class QModelIndex;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms::jobs {

class JobCellDelegate;
class JobDocument;
class JobListModel;
struct LatestProposal;

// The jobs rated with the Revised Strain Index: the stored jobs on the left
// with the charts and the comparison of a proposal under them, the chosen job
// on the right with its tasks, the sub-tasks of the chosen task, every
// multiplier and score recomputed as the analyst types, and the problems
// that keep it from being saved. Every change can be undone; nothing is
// written before Save, and a job with unsaved changes is never left without
// the analyst's answer. The controls are found by their object names.
class FrmJobs : public QWidget, public JobColumns {
    Q_OBJECT
public:
    FrmJobs(platform::Platform& platform, std::unique_ptr<data::jobs::JobStore> store,
            double actionLevel, QWidget* parent = nullptr);
    ~FrmJobs() override;

    double actionLevel() const { return m_actionLevel; }
    const JobDraft& draft() const;
    bool hasChanges() const;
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
    // Asks first when the task has sub-tasks; undone with Edit > Undo.
    void removeTask();
    void addSubtask();
    void removeSubtask();
    // The current sub-task's efforts per minute and seconds per exertion,
    // as one change; asks before replacing values already typed there.
    void setSubtaskTiming(double effortsPerMinute, double secondsPerExertion);
    // The current sub-task's key in the store; nothing for one not stored yet.
    std::optional<std::int64_t> currentStoredSubtask() const;
    data::jobs::JobStore& jobStore() { return *m_store; }

signals:
    // Sub-task > Time from Video...: the timing of the current sub-task is
    // wanted from a video.
    void timeFromVideoRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Ui;

    void buildLayout();
    void buildMenus();
    void fitToScreen();
    void connectControls();
    void reloadList(std::int64_t select);
    void sizeColumns();
    void selectInList(std::int64_t id);
    void openFromList(const QModelIndex& index);
    void display(const JobDraft& draft, const std::optional<data::jobs::Job>& stored);
    void showHeader();
    void recompute();
    void preview(const QModelIndex& index, const QString& text, bool subtask);
    void showScores(const DraftScores& scores);
    void showProblems();
    void showComparison();
    void updateActions();
    void taskChosen(int row);
    void locate(int task, int subtask, int column);
    void commitEditing();
    // The changes are let go: the job counts as unchanged.
    void forget();
    int currentTask() const;
    int currentSubtask() const;
    void moveRow(int by);
    void readOnTheOtherScale();
    void showHelp();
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

    JobDocument* m_document;
    // The job as read from the store, for checking the save against; nothing for a new one.
    std::optional<data::jobs::Job> m_shown;
    // The job a proposal proposes to change, as stored, for the comparison.
    std::optional<data::jobs::Job> m_original;
    // Changes not made through the history (a job started from an analysis, a proposal).
    bool m_dirty = false;
    // A save was tried: what is still empty counts as a problem too.
    bool m_saveTried = false;
    // The list's current row when a mouse button went down on it.
    int m_rowAtPress = -1;

    JobListModel* m_jobs;
    JobCellDelegate* m_taskDelegate;
    JobCellDelegate* m_subtaskDelegate;
    std::unique_ptr<Ui> m_ui;
};

} // namespace vantrel::forms::jobs

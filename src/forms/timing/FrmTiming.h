#pragma once

#include "FramePlayer.h"
#include "KeptTiming.h"
#include "TimingMarks.h"
#include "data/timing/TimingStore.h"
#include "model/timing/Figures.h"
#include "model/timing/TimingStudy.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace vantrel::platform {
class Platform;
}

namespace vantrel::forms {
class StudyKeeper;
class SuggestionRunner;
} // namespace vantrel::forms

namespace vantrel::forms::timing {

class TimelineWidget;
class VideoView;

// Where the window keeps studies and stills: a keeper over the database of
// what it times, and which analysis or sub-task that is now.
struct StudyHome {
    std::unique_ptr<StudyKeeper> keeper; // none: nothing can be kept (whyNot says why)
    data::timing::Link link = data::timing::Link::Analysis;
    std::int64_t id = 0; // 0: what is timed cannot hold a study yet (whyNot says why)
    QString whyNot;
    StudyHome();
    StudyHome(StudyHome&&) noexcept;
    StudyHome& operator=(StudyHome&&) noexcept;
    ~StudyHome();
};
// Asked afresh each time: the database behind it may change in between.
using StudyHomes = std::function<StudyHome(data::timing::Link)>;

// Times a task's exertions from its video, frame by frame, or against a running
// clock (the stopwatch, frames -1). A key held marks an exertion of a hand: J
// the left, K the right. S and D set the start and the end of one at the frame
// shown, for the hand chosen; I and O the observed period. The figures of both
// hands follow every change, and the chosen hand's are handed on by "Use for
// this analysis" and "Use for this sub-task" to whoever listens.
class FrmTiming : public QWidget {
    Q_OBJECT
public:
    // runner: the suggestion from the motion, owned by the window; none leaves
    // Suggest disabled.
    FrmTiming(platform::Platform& platform, SuggestionRunner* runner, QWidget* parent = nullptr);
    ~FrmTiming() override;

    void openVideo(const QString& file);
    FramePlayer& player() { return *m_player; }
    TimingMarks& marks() { return *m_marks; }
    TimelineWidget& timeline() { return *m_timeline; }
    VideoView& view() { return *m_view; }

    bool stopwatch() const { return m_stopwatch; }
    // Switches between the video and the clock; the marks of the other go
    // (the analyst is asked first when there are any). False when they stay.
    bool setStopwatch(bool on);

    Hand hand() const { return m_hand; }
    void setHand(Hand hand);
    // The instant the marks would take now.
    Instant now() const;
    // The observed period in milliseconds, as counted.
    std::pair<double, double> period() const;
    model::timing::HandFigures figures(Hand hand) const;
    // The method the last suggestion named.
    QString suggestionMethod() const { return m_method; }

    // Which of the two "Use" buttons are offered.
    void setUseTargets(bool analysis, bool subtask);

    // mm:ss.fff
    static QString clockText(double ms);

    // Where new studies and stills go (link), and how to reach the keeper of
    // either; without it nothing is kept.
    void setStudyHomes(data::timing::Link link, StudyHomes homes);
    // Whether Save Study, Studies and Keep This Frame can be used now, and why
    // not (their tooltips); asked again when the window is activated.
    void refreshHome();
    // Save Study (Ctrl+S): the marks kept beside what is timed; the study
    // shown from then on. A conflict with another analyst's save is asked.
    bool saveStudy();
    // The study with that id, its video opened again when it is found.
    bool openStudy(std::int64_t id);
    // Studies... (Ctrl+O): the studies of the analysis or sub-task, to open one.
    void chooseStudy();
    std::vector<data::timing::StudySummary> studiesHere();
    // Keep This Frame (F): the picture shown, as a still of the analysis or
    // sub-task. False when nothing was kept (the analyst is told why).
    bool keepFrame();
    // The study as stored (loaded or last saved); nothing for a new one.
    const std::optional<model::timing::TimingStudy>& study() const { return m_study; }
    // Marks that are not in the study as stored.
    bool hasUnsavedMarks() const;
    // Asks what to do with unsaved marks: true when they may go (saved, or
    // the analyst let them go), false to stay.
    bool settle();
    // The marks not saved, as the system's end of the run keeps them; nothing
    // when every mark is saved.
    std::optional<KeptTiming> keptTiming() const;
    // Marks kept at an earlier end of the run, shown again as they were left
    // (their video opened again when it is there), not saved yet.
    void restoreKept(const KeptTiming& kept);
    // The note over a long hash of the video shows after this long.
    void setHashNoteAfter(int ms) { m_hashNoteAfterMs = ms; }

signals:
    void useForAnalysis(vantrel::model::timing::HandFigures figures);
    void useForSubtask(vantrel::model::timing::HandFigures figures);
    void videoOpened();
    void videoFailed(const QString& message);
    // A study was saved or opened, or a still kept (the message says which).
    void studyShown();
    void stillKept();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void build();
    bool handleKey(QKeyEvent* event, bool press);
    void chooseVideo();
    void step(std::int64_t frames);
    void stepSeconds(double seconds);
    void togglePlay();
    void startHold(Hand hand);
    void releaseHold(Hand hand);
    void endHold(Hand hand, std::optional<Instant> at = std::nullopt);
    void setStartHere();
    void setEndHere();
    void setIn();
    void setOut();
    void moveEdge(bool start, int direction);
    void deleteSelected();
    void acceptSelected();
    void rejectSelected();
    void acceptAll();
    void rejectAll();
    void suggest();
    void cancelSuggestion();
    void onSuggestions(const std::vector<Exertion>& suggestions, const QString& method);
    void onSuggestionFailed(const QString& message);
    void toggleClock();
    void showNow();
    void showFigures();
    void updateActions();
    double lengthMs() const;
    bool canMark() const;
    Instant instantAtFrame(std::int64_t frame) const;
    void showInstant(const Instant& instant);
    std::optional<model::timing::VideoInfo> describeVideo();
    void showStudy(const model::timing::TimingStudy& study);
    void showKept(const KeptTiming& kept);
    MarkState storedMarks() const;
    void showStudyState();
    data::timing::Link homeLink() const;

    platform::Platform& m_platform;
    QPointer<SuggestionRunner> m_runner;
    FramePlayer* m_player;
    TimingMarks* m_marks;
    VideoView* m_view;
    TimelineWidget* m_timeline;
    QLabel* m_fileLabel;
    QLabel* m_timeLabel;
    QLabel* m_frameLabel;
    QSlider* m_scrubber;
    QComboBox* m_speed;
    QComboBox* m_handBox;
    QCheckBox* m_stopwatchBox;
    QPushButton* m_open;
    QPushButton* m_play;
    QPushButton* m_clockButton;
    QPushButton* m_suggest;
    QPushButton* m_cancelSuggestion;
    QProgressBar* m_progress;
    QPushButton* m_accept;
    QPushButton* m_reject;
    QPushButton* m_acceptAll;
    QPushButton* m_rejectAll;
    QPushButton* m_undo;
    QPushButton* m_redo;
    QPushButton* m_delete;
    QPushButton* m_useAnalysis;
    QPushButton* m_useSubtask;
    QList<QWidget*> m_videoOnly;
    std::map<QString, QLabel*> m_figureLabels;

    Hand m_hand = Hand::Left;
    bool m_stopwatch = false;
    QElapsedTimer m_clock;
    bool m_clockRunning = false;
    double m_clockStoppedMs = 0;
    QTimer m_clockTick;
    std::array<std::optional<Instant>, 2> m_held; // a key held down, per hand
    // A release waits a moment: X reports a held key's repeats as releases
    // and presses, and one it cannot tell from a real release splits the mark.
    std::array<QTimer, 2> m_releaseWait;
    std::array<Instant, 2> m_releasedAt;
    std::optional<Instant> m_startSet; // S pressed, D not yet
    Hand m_suggestingFor = Hand::Left;
    QString m_method;

    QPushButton* m_saveStudy = nullptr;
    QPushButton* m_studies = nullptr;
    QPushButton* m_keepFrame = nullptr;
    QLabel* m_studyLabel = nullptr;
    QLabel* m_stillLabel = nullptr;
    data::timing::Link m_link = data::timing::Link::Analysis;
    StudyHomes m_homes;
    std::optional<model::timing::TimingStudy> m_study;
    // The marks as stored, to tell what is not saved.
    MarkState m_savedMarks;
    // What the video open is, once hashed (or found to be the study's).
    std::optional<model::timing::VideoInfo> m_videoInfo;
    // A study reopened whose video is being opened: shown once it is.
    std::optional<model::timing::TimingStudy> m_pendingStudy;
    // Kept marks whose video is being opened: shown once it is (or is not).
    std::optional<KeptTiming> m_pendingKept;
    QString m_pendingMessage;
    // The study's length while its video is not open.
    double m_studyLengthMs = 0;
    // The analyst let the unsaved marks go: closing asks no more.
    bool m_dropAccepted = false;
    int m_hashNoteAfterMs = 400;
};

} // namespace vantrel::forms::timing

#pragma once

#include "FramePlayer.h"
#include "TimingMarks.h"
#include "model/timing/Figures.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <map>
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
class SuggestionRunner;
}

namespace vantrel::forms::timing {

class TimelineWidget;
class VideoView;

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

signals:
    void useForAnalysis(vantrel::model::timing::HandFigures figures);
    void useForSubtask(vantrel::model::timing::HandFigures figures);
    void videoOpened();
    void videoFailed(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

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
};

} // namespace vantrel::forms::timing

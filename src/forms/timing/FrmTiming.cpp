/*
 * Runs a window in which exertions of the left and right hand are marked on a video or a
 * stopwatch, turned into figures and kept as studies. Keys and buttons take the moment from now()
 * and hand a changed copy of the MarkState to TimingMarks, whose changed signal refreshes figures,
 * buttons and study state. Videos open asynchronously: the study or marks to show wait in
 * m_pendingStudy or m_pendingKept until the player's opened or failed handler shows them. m_study
 * and m_savedMarks tell what is unsaved, and settle() asks about that before the window closes or
 * another study is opened.
 */
#include "FrmTiming.h"

#include "StudyKeeper.h"
#include "SuggestionRunner.h"
#include "TimelineWidget.h"
#include "VideoView.h"
#include "forms/shared/ErrorText.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace vantrel::forms::timing {

using data::timing::Link;
using model::timing::HandFigures;
using model::timing::TimingStudy;

namespace {

// Only how often the display is refreshed while the clock runs. The times themselves are read from
// m_clock in now(), so a late tick never shifts a mark.
constexpr int kClockTickMs = 100;
// Longer than the gap between a repeat's release and press, shorter than a tap.
constexpr int kReleaseWaitMs = 60;
// An edge of a stopwatch mark moves by this much at a time.
constexpr double kClockStepMs = 100;

const double kSpeeds[] = {0.1, 0.25, 0.5, 0.75, 1.0, 1.5, 2.0};

// The same index serves the per-hand arrays m_held, m_releaseWait and m_releasedAt and the rows of
// m_handBox, so Left has to stay 0 and Right 1 in all of them.
int handIndex(Hand hand) {
    return hand == Hand::Left ? 0 : 1;
}

Lane laneOf(Hand hand) {
    return hand == Hand::Left ? Lane::Left : Lane::Right;
}

QPushButton* button(const QString& text, const char* name, const QString& toolTip = {}) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(toolTip);
    b->setAutoDefault(false);
    return b;
}

// Who saved and when, as the analyst reads it: local time, and no empty name.
QString savedByText(const std::string& analyst, const std::string& madeAt) {
    // A time that does not parse as ISO is shown as it was stored rather than dropped. The
    // two-argument arg() below fills both places in one pass, so a percent sign and digit in the
    // analyst's name is not taken for a placeholder.
    const QDateTime at = QDateTime::fromString(QString::fromStdString(madeAt), Qt::ISODate);
    const QString when = at.isValid() ? QLocale().toString(at.toLocalTime(), QLocale::ShortFormat)
                                      : QString::fromStdString(madeAt);
    if (analyst.empty())
        return QCoreApplication::translate("vantrel::forms::timing::FrmTiming", "saved %1")
            .arg(when);
    return QCoreApplication::translate("vantrel::forms::timing::FrmTiming", "saved by %1, %2")
        .arg(QString::fromStdString(analyst), when);
}

Link linkOf(const TimingStudy& study) {
    return study.subtask ? Link::Subtask : Link::Analysis;
}

// The sub-task wins where both are set, as in linkOf, so the link and the id speak of the same
// record. Zero means there is none: keepFrame refuses an id that is not above zero.
std::int64_t linkIdOf(const TimingStudy& study) {
    return study.subtask ? *study.subtask : study.analysis.value_or(0);
}

// A hash that tells how far it is on a note with Cancel, shown only once it
// has taken a while: a short clip is hashed before a note could be read.
data::timing::HashProgress hashNote(platform::Platform& platform, QWidget* owner,
                                    const QString& text, int afterMs) {
    // Held through a shared_ptr because the lambda has to be copyable and a unique_ptr member is
    // not. The waiting note goes when the last copy of the callback is destroyed, so it needs no
    // closing at the end of the hash.
    struct Note {
        QElapsedTimer started;
        std::unique_ptr<platform::Waiting> waiting;
        bool shown = false;
    };
    auto note = std::make_shared<Note>();
    note->started.start();
    return [note, &platform, owner, text, afterMs](std::uint64_t done, std::uint64_t total) {
        // The flag is set apart from the pointer so that startWaiting is called once at most, even
        // if it gives nothing back. Before afterMs has passed the callback just answers true,
        // which lets the hash go on.
        if (!note->shown && note->started.elapsed() >= afterMs) {
            note->shown = true;
            note->waiting = platform.startWaiting(owner, text);
        }
        if (!note->waiting)
            return true;
        // The cast comes before the division, or integer division would show 0 until the end: 512
        // of 2048 bytes gives 0.25. An empty file has a total of 0 and counts as done instead of
        // being divided by.
        note->waiting->setProgress(total ? static_cast<double>(done) / total : 1.0);
        return !note->waiting->cancelled();
    };
}

} // namespace

// Defined here rather than in the header because StudyKeeper.h is included here, so StudyKeeper is
// a complete type where these members are generated.
StudyHome::StudyHome() = default;
StudyHome::StudyHome(StudyHome&&) noexcept = default;
StudyHome& StudyHome::operator=(StudyHome&&) noexcept = default;
StudyHome::~StudyHome() = default;

QString FrmTiming::clockText(double ms) {
    // Rounds to whole milliseconds first and then splits, so a carry reaches the seconds and
    // minutes: 83456.7 becomes 83457 and reads 01:23.457. Anything below zero reads 00:00.000.
    // There are no hours: 3725000 ms reads 62:05.000, and the two digits of the minutes are a
    // minimum, not a limit.
    const auto whole = static_cast<long long>(std::llround(std::max(0.0, ms)));
    return QStringLiteral("%1:%2.%3")
        .arg(whole / 60000, 2, 10, QLatin1Char('0'))
        .arg(whole / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 1000, 3, 10, QLatin1Char('0'));
}

// The player and the marks are made before build() runs, since build() hands the marks to the
// timeline and connects their undo stack. The runner may be null, and suggestions then stay
// disabled; one that is given becomes a child of this window and is destroyed with it.
FrmTiming::FrmTiming(platform::Platform& platform, SuggestionRunner* runner, QWidget* parent)
    : QWidget(parent, Qt::Window), m_platform(platform), m_runner(runner),
      m_player(new FramePlayer(this)), m_marks(new TimingMarks(this)) {
    setObjectName(QStringLiteral("FrmTiming"));
    // Qt replaces [*] by its mark for unsaved changes while setWindowModified(true) holds, which
    // showStudyState sets.
    setWindowTitle(tr("Time from Video") + QStringLiteral("[*]"));
    // Closing only hides the window, so its owner can show it again with its state and stays
    // responsible for deleting it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    if (m_runner) {
        m_runner->setParent(this);
        connect(m_runner, &SuggestionRunner::progress, this, [this](double fraction) {
            m_progress->setValue(static_cast<int>(fraction * 100));
        });
        connect(m_runner, &SuggestionRunner::finished, this, &FrmTiming::onSuggestions);
        connect(m_runner, &SuggestionRunner::failed, this, &FrmTiming::onSuggestionFailed);
    }
    build();
    // Whole on the screen it opens on, title bar included.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Leaves 16 by 48 pixels for the window's frame and title bar: an available area of 1366
        // by 768 gives at most 1350 by 720. The height asked for includes both Use buttons
        // although they are still hidden, so showing them later does not squeeze the side panel.
        const QSize room = screen->availableGeometry().size() - QSize(16, 48);
        const auto* side = findChild<QScrollArea*>(QStringLiteral("sidePanel"));
        const int sideHeight =
            side->widget()->sizeHint().height() + 2 * m_useAnalysis->sizeHint().height() +
            layout()->contentsMargins().top() + layout()->contentsMargins().bottom();
        resize(sizeHint().expandedTo({0, sideHeight}).boundedTo(room));
    }
    connect(m_player, &FramePlayer::opened, this, [this] {
        m_marks->reset();
        m_view->setMessage({});
        m_view->setRegion({});
        m_fileLabel->setText(QFileInfo(m_player->file()).fileName());
        m_scrubber->setRange(0, static_cast<int>(m_player->frameCount() - 1));
        m_timeline->setLength(lengthMs());
        // Each pending value is copied out and cleared before it is shown, so the next video
        // opened does not bring it back. Kept marks go before a study because showKept itself
        // shows the study they were made over. With neither pending the video starts with an empty
        // study.
        if (m_pendingKept) {
            const KeptTiming kept = *m_pendingKept;
            m_pendingKept.reset();
            showKept(kept);
        } else if (m_pendingStudy) {
            const TimingStudy study = *m_pendingStudy;
            m_pendingStudy.reset();
            showStudy(study);
        } else {
            // Another video: a study of its own.
            m_study.reset();
            m_videoInfo.reset();
            m_savedMarks = {};
            m_method.clear();
            showStudyState();
        }
        refreshHome();
        updateActions();
        showNow();
        showFigures();
        emit videoOpened();
        if (!m_pendingMessage.isEmpty()) {
            const QString message = m_pendingMessage;
            m_pendingMessage.clear();
            m_platform.inform(this, message, platform::Icon::Exclamation);
        }
    });
    // Also reached when there is nothing to play but there are marks to show. They are shown
    // first, while isOpen() is false, so showStudy and showKept work out a timeline length from
    // the marks. The message held for a successful opening is dropped, since the failure has a
    // text of its own.
    connect(m_player, &FramePlayer::failed, this, [this](const QString& message) {
        m_pendingMessage.clear();
        if (m_pendingKept) {
            // The marks kept are shown all the same.
            const KeptTiming kept = *m_pendingKept;
            m_pendingKept.reset();
            m_videoInfo.reset();
            showKept(kept);
        }
        if (m_pendingStudy) {
            // The marks of a study reopened are shown all the same.
            const TimingStudy study = *m_pendingStudy;
            m_pendingStudy.reset();
            m_videoInfo.reset();
            showStudy(study);
        }
        m_view->setPicture({});
        m_view->setMessage({});
        m_fileLabel->setText({});
        m_timeline->setLength(lengthMs());
        updateActions();
        refreshHome();
        showNow();
        const QString text =
            tr("The video %1 cannot be opened.").arg(QFileInfo(m_player->file()).fileName()) +
            QLatin1Char('\n') + message;
        emit videoFailed(text);
        m_platform.inform(this, text, platform::Icon::Exclamation);
    });
    connect(m_player, &FramePlayer::frameChanged, this, [this] { showNow(); });
    connect(m_player, &FramePlayer::pictureChanged, this,
            [this] { m_view->setPicture(m_player->picture(), m_player->pictureSize()); });
    connect(m_view, &VideoView::resized, m_player, &FramePlayer::setPictureBound);
    connect(m_player, &FramePlayer::playingChanged, this,
            [this](bool playing) { m_play->setText(playing ? tr("Pause") : tr("Play")); });
    connect(m_marks, &TimingMarks::changed, this, [this] {
        // An earlier answer to let the marks go covered the marks as they were then. After any
        // further change closeEvent has to ask again.
        m_dropAccepted = false;
        showFigures();
        updateActions();
        showStudyState();
    });
    connect(m_marks, &TimingMarks::selectionChanged, this, [this] {
        updateActions();
        const Selection s = m_marks->selection();
        if (s.valid())
            showInstant(m_marks->state().lane(s.lane)[static_cast<std::size_t>(s.index)].start);
    });
    connect(m_timeline, &TimelineWidget::seekRequested, this, [this](double ms) {
        if (!m_stopwatch)
            m_player->showFrame(m_player->frameAtMs(ms));
    });
    for (Hand hand : {Hand::Left, Hand::Right}) {
        // One timer for each hand, so a release of one key cannot end the hold of the other. When
        // it runs out, the exertion ends at the moment stored on release and not at the timeout: a
        // key let go at frame 112 ends there even if playing has gone on for 60 ms.
        QTimer& wait = m_releaseWait[handIndex(hand)];
        wait.setSingleShot(true);
        wait.setInterval(kReleaseWaitMs);
        connect(&wait, &QTimer::timeout, this,
                [this, hand] { endHold(hand, m_releasedAt[handIndex(hand)]); });
    }
    m_clockTick.setInterval(kClockTickMs);
    connect(&m_clockTick, &QTimer::timeout, this, [this] {
        showNow();
        showFigures();
    });
    // Installed on the application so that keys are seen whichever child of the window they are
    // sent to. eventFilter then leaves out the events of other windows.
    qApp->installEventFilter(this);
    updateActions();
    showNow();
    showFigures();
    refreshHome();
    showStudyState();
}

FrmTiming::~FrmTiming() {
    // The filter comes off before the members are destroyed, since eventFilter reads the window's
    // state for key events anywhere in the application.
    qApp->removeEventFilter(this);
    if (m_runner && m_runner->running())
        m_runner->cancel();
}

// Makes the widgets, lays them out and connects them; called once, from the constructor. Object
// names are used in code as well: the constructor finds the side panel by its name, and
// showFigures reaches the value labels through keys made here.
void FrmTiming::build() {
    m_open = button(tr("&Open Video..."), "cmdOpenVideo");
    m_stopwatchBox = new QCheckBox(tr("Stop&watch (no video)"));
    m_stopwatchBox->setObjectName(QStringLiteral("chkStopwatch"));
    m_fileLabel = new QLabel;
    m_fileLabel->setObjectName(QStringLiteral("lblVideoFile"));
    auto* top = new QHBoxLayout;
    top->addWidget(m_open);
    top->addWidget(m_stopwatchBox);
    top->addWidget(m_fileLabel, 1);

    m_view = new VideoView;
    m_view->setObjectName(QStringLiteral("VideoView"));

    auto* first = button(tr("Start"), "cmdFirstFrame", tr("The first frame (Home)"));
    auto* back = button(tr("< Frame"), "cmdFrameBack", tr("One frame back (Left)"));
    m_play = button(tr("Play"), "cmdPlay", tr("Play or pause (Space)"));
    auto* forward = button(tr("Frame >"), "cmdFrameForward", tr("One frame forward (Right)"));
    auto* last = button(tr("End"), "cmdLastFrame", tr("The last frame (End)"));
    m_speed = new QComboBox;
    m_speed->setObjectName(QStringLiteral("cboSpeed"));
    for (double speed : kSpeeds)
        m_speed->addItem(QLocale().toString(speed) + QStringLiteral("×"), speed);
    // Index 4 of kSpeeds is 1.0, the rate FramePlayer starts with. The box is connected further
    // down, so this does not call setSpeed; a speed added before 1.0 would need another index
    // here.
    m_speed->setCurrentIndex(4);
    m_clockButton = button(tr("Start Clock"), "cmdClock", tr("Start or stop the clock (Space)"));
    m_timeLabel = new QLabel;
    m_timeLabel->setObjectName(QStringLiteral("lblTime"));
    QFont mono = m_timeLabel->font();
    mono.setFamily(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    m_timeLabel->setFont(mono);
    m_frameLabel = new QLabel;
    m_frameLabel->setObjectName(QStringLiteral("lblFrame"));
    m_frameLabel->setFont(mono);
    auto* transport = new QHBoxLayout;
    for (QWidget* w :
         {static_cast<QWidget*>(first), static_cast<QWidget*>(back), static_cast<QWidget*>(m_play),
          static_cast<QWidget*>(forward), static_cast<QWidget*>(last)})
        transport->addWidget(w);
    auto* speedLabel = new QLabel(tr("Speed:"));
    transport->addWidget(speedLabel);
    transport->addWidget(m_speed);
    transport->addWidget(m_clockButton);
    transport->addStretch(1);
    transport->addWidget(m_timeLabel);
    transport->addSpacing(12);
    transport->addWidget(m_frameLabel);
    // The widgets that make sense only with an open video. updateActions enables or disables the
    // list as a whole, so a new video control has to be added to it.
    m_videoOnly = {first, back, m_play, forward, last, m_speed, speedLabel};

    m_scrubber = new QSlider(Qt::Horizontal);
    m_scrubber->setObjectName(QStringLiteral("sldScrubber"));
    m_scrubber->setFocusPolicy(Qt::NoFocus);
    m_videoOnly << m_scrubber;

    m_timeline = new TimelineWidget(*m_marks);
    m_timeline->setObjectName(QStringLiteral("Timeline"));

    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addWidget(m_view, 1);
    left->addLayout(transport);
    left->addWidget(m_scrubber);
    left->addWidget(m_timeline);

    // The figures of both hands.
    auto* figuresBox = new QGroupBox(tr("Figures"));
    auto* grid = new QGridLayout(figuresBox);
    grid->addWidget(new QLabel(tr("Left")), 0, 1, Qt::AlignRight);
    grid->addWidget(new QLabel(tr("Right")), 0, 2, Qt::AlignRight);
    const std::pair<const char*, QString> rows[] = {
        {"Observed", tr("Observed time (s)")},     {"Exertions", tr("Exertions")},
        {"ExertionTime", tr("Exertion time (s)")}, {"PerMinute", tr("Efforts per minute")},
        {"DutyCycle", tr("Duty cycle (%)")},       {"Mean", tr("Mean s per exertion")},
        {"Median", tr("Median s per exertion")},   {"Hal", tr("HAL (for reference)")},
    };
    int row = 1;
    for (const auto& [name, caption] : rows) {
        grid->addWidget(new QLabel(caption), row, 0);
        for (int h = 0; h < 2; ++h) {
            auto* value = new QLabel;
            // The side comes first, then the row's name, as in LeftObserved. showFigures builds
            // the same keys, so a row renamed here has to be renamed there too.
            const QString key =
                QString::fromLatin1(h == 0 ? "Left" : "Right") + QString::fromLatin1(name);
            value->setObjectName(QStringLiteral("fig") + key);
            value->setAlignment(Qt::AlignRight);
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(value, row, 1 + h);
            m_figureLabels[key] = value;
        }
        ++row;
    }
    figuresBox->setToolTip(tr("The Hand Activity Level after Radwin et al. (2015), from the duty "
                              "cycle and the exertions per second; shown for reference."));

    // Marking.
    auto* marksBox = new QGroupBox(tr("Marks"));
    auto* marksLayout = new QGridLayout(marksBox);
    m_handBox = new QComboBox;
    m_handBox->setObjectName(QStringLiteral("cboHand"));
    m_handBox->addItem(tr("Left hand (J)"));
    m_handBox->addItem(tr("Right hand (K)"));
    m_handBox->setFocusPolicy(Qt::NoFocus);
    marksLayout->addWidget(new QLabel(tr("Hand:")), 0, 0);
    marksLayout->addWidget(m_handBox, 0, 1, 1, 2);
    auto* startHere = button(tr("Start Here"), "cmdStartHere", tr("Start an exertion here (S)"));
    auto* endHere = button(tr("End Here"), "cmdEndHere", tr("End it at this frame (D)"));
    auto* in = button(tr("In"), "cmdIn", tr("The observed period starts here (I)"));
    auto* out = button(tr("Out"), "cmdOut", tr("The observed period ends here (O)"));
    marksLayout->addWidget(startHere, 1, 0);
    marksLayout->addWidget(endHere, 1, 1);
    marksLayout->addWidget(in, 2, 0);
    marksLayout->addWidget(out, 2, 1);
    auto* startBack =
        button(tr("Start -1"), "cmdStartBack", tr("Start one frame earlier (Alt+Left)"));
    auto* startOn = button(tr("Start +1"), "cmdStartOn", tr("Start one frame later (Alt+Right)"));
    auto* endBack = button(tr("End -1"), "cmdEndBack", tr("End one frame earlier (Ctrl+Left)"));
    auto* endOn = button(tr("End +1"), "cmdEndOn", tr("End one frame later (Ctrl+Right)"));
    marksLayout->addWidget(startBack, 3, 0);
    marksLayout->addWidget(startOn, 3, 1);
    marksLayout->addWidget(endBack, 4, 0);
    marksLayout->addWidget(endOn, 4, 1);
    m_delete = button(tr("Delete Mark"), "cmdDeleteMark", tr("Delete the selected mark (Delete)"));
    m_undo = button(tr("Undo"), "cmdUndo", tr("Ctrl+Z"));
    m_redo = button(tr("Redo"), "cmdRedo", tr("Ctrl+Shift+Z"));
    marksLayout->addWidget(m_delete, 5, 0, 1, 2);
    marksLayout->addWidget(m_undo, 6, 0);
    marksLayout->addWidget(m_redo, 6, 1);

    // Suggestions from the motion.
    auto* suggestBox = new QGroupBox(tr("Suggest from the Motion"));
    auto* suggestLayout = new QGridLayout(suggestBox);
    auto* hint = new QLabel(tr("Draw a rectangle around the hand on the picture."));
    hint->setWordWrap(true);
    m_suggest = button(tr("Suggest"), "cmdSuggest",
                       tr("Propose exertions of the chosen hand from the motion in the rectangle"));
    m_cancelSuggestion = button(tr("Cancel"), "cmdCancelSuggestion");
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("prgSuggestion"));
    m_progress->setRange(0, 100);
    m_accept = button(tr("Accept"), "cmdAccept", tr("Accept the selected suggestion (Enter)"));
    m_reject = button(tr("Reject"), "cmdReject", tr("Reject the selected suggestion (Backspace)"));
    m_acceptAll = button(tr("Accept All"), "cmdAcceptAll");
    m_rejectAll = button(tr("Reject All"), "cmdRejectAll");
    suggestLayout->addWidget(hint, 0, 0, 1, 2);
    suggestLayout->addWidget(m_suggest, 1, 0);
    suggestLayout->addWidget(m_cancelSuggestion, 1, 1);
    suggestLayout->addWidget(m_progress, 2, 0, 1, 2);
    suggestLayout->addWidget(m_accept, 3, 0);
    suggestLayout->addWidget(m_reject, 3, 1);
    suggestLayout->addWidget(m_acceptAll, 4, 0);
    suggestLayout->addWidget(m_rejectAll, 4, 1);
    m_videoOnly << suggestBox;

    m_useAnalysis = button(tr("Use for This &Analysis"), "cmdUseAnalysis",
                           tr("Fill the analysis' observation time, effort time and efforts "
                              "with the chosen hand's figures"));
    m_useSubtask = button(tr("Use for This &Sub-task"), "cmdUseSubtask",
                          tr("Fill the sub-task's efforts per minute and seconds per exertion "
                             "with the chosen hand's figures"));
    m_useAnalysis->setVisible(false);
    m_useSubtask->setVisible(false);

    // The study kept beside what is timed.
    auto* studyBox = new QGroupBox(tr("Study"));
    auto* studyLayout = new QGridLayout(studyBox);
    m_studyLabel = new QLabel;
    m_studyLabel->setObjectName(QStringLiteral("lblStudy"));
    m_studyLabel->setWordWrap(true);
    m_saveStudy = button(tr("Save Study"), "cmdSaveStudy", tr("Keep the marks (Ctrl+S)"));
    m_studies = button(tr("Studies..."), "cmdStudies", tr("Open a study kept before (Ctrl+O)"));
    m_keepFrame = button(tr("Keep This Frame"), "cmdKeepFrame",
                         tr("Keep the picture shown with the analysis or sub-task; it is "
                            "printed on its report (F)"));
    m_stillLabel = new QLabel;
    m_stillLabel->setObjectName(QStringLiteral("lblStill"));
    m_stillLabel->setWordWrap(true);
    studyLayout->addWidget(m_studyLabel, 0, 0, 1, 2);
    studyLayout->addWidget(m_saveStudy, 1, 0);
    studyLayout->addWidget(m_studies, 1, 1);
    studyLayout->addWidget(m_keepFrame, 2, 0, 1, 2);
    studyLayout->addWidget(m_stillLabel, 3, 0, 1, 2);

    auto* side = new QVBoxLayout;
    side->addWidget(figuresBox);
    side->addWidget(marksBox);
    side->addWidget(suggestBox);
    side->addWidget(studyBox);
    side->addStretch(1);

    // On a small screen (1366×768) the side panel scrolls rather than
    // pushing the window's bottom, and its buttons, off the screen.
    auto* sidePanel = new QWidget;
    sidePanel->setLayout(side);
    side->setContentsMargins(0, 0, 0, 0);
    auto* sideScroll = new QScrollArea;
    sideScroll->setObjectName(QStringLiteral("sidePanel"));
    sideScroll->setWidget(sidePanel);
    sideScroll->setWidgetResizable(true);
    sideScroll->setFrameShape(QFrame::NoFrame);
    sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel does not scroll sideways, so the minimum width has to hold the content and the
    // vertical scroll bar together. Without the bar's width it would cover the right edge of the
    // buttons when it appears.
    sideScroll->setMinimumWidth(sidePanel->sizeHint().width() +
                                sideScroll->verticalScrollBar()->sizeHint().width());

    // What the figures are for stays in view.
    auto* sideColumn = new QVBoxLayout;
    sideColumn->addWidget(sideScroll, 1);
    sideColumn->addWidget(m_useAnalysis);
    sideColumn->addWidget(m_useSubtask);

    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 1);
    all->addLayout(sideColumn);

    // The window takes the keys; the buttons are for the mouse.
    setFocusPolicy(Qt::StrongFocus);
    // Has to follow the layouts: the buttons become descendants of this window only when their
    // layout is installed, and findChildren would miss them before. A button holding the focus
    // would react to Space itself if the key were not taken by the window.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setFocusPolicy(Qt::NoFocus);
    m_speed->setFocusPolicy(Qt::NoFocus);
    m_stopwatchBox->setFocusPolicy(Qt::NoFocus);

    connect(m_open, &QPushButton::clicked, this, &FrmTiming::chooseVideo);
    connect(m_stopwatchBox, &QCheckBox::toggled, this, [this](bool on) {
        // A refused switch leaves m_stopwatch as it was, so the box is set back to it. The blocked
        // signal keeps that from counting as another switch.
        if (!setStopwatch(on)) {
            const QSignalBlocker quiet(m_stopwatchBox);
            m_stopwatchBox->setChecked(m_stopwatch);
        }
    });
    connect(first, &QPushButton::clicked, this, [this] { m_player->showFrame(0); });
    connect(last, &QPushButton::clicked, this,
            [this] { m_player->showFrame(m_player->frameCount() - 1); });
    connect(back, &QPushButton::clicked, this, [this] { step(-1); });
    connect(forward, &QPushButton::clicked, this, [this] { step(1); });
    connect(m_play, &QPushButton::clicked, this, &FrmTiming::togglePlay);
    connect(m_clockButton, &QPushButton::clicked, this, &FrmTiming::toggleClock);
    connect(m_speed, &QComboBox::currentIndexChanged, this,
            [this] { m_player->setSpeed(m_speed->currentData().toDouble()); });
    // The slider also reports values that come from the player. Asking only for a different frame
    // matters because showFrame pauses the video.
    connect(m_scrubber, &QSlider::valueChanged, this, [this](int frame) {
        if (frame != m_player->frame())
            m_player->showFrame(frame);
    });
    connect(m_handBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_hand = index == 0 ? Hand::Left : Hand::Right; });
    connect(startHere, &QPushButton::clicked, this, &FrmTiming::setStartHere);
    connect(endHere, &QPushButton::clicked, this, &FrmTiming::setEndHere);
    connect(in, &QPushButton::clicked, this, &FrmTiming::setIn);
    connect(out, &QPushButton::clicked, this, &FrmTiming::setOut);
    connect(startBack, &QPushButton::clicked, this, [this] { moveEdge(true, -1); });
    connect(startOn, &QPushButton::clicked, this, [this] { moveEdge(true, 1); });
    connect(endBack, &QPushButton::clicked, this, [this] { moveEdge(false, -1); });
    connect(endOn, &QPushButton::clicked, this, [this] { moveEdge(false, 1); });
    connect(m_delete, &QPushButton::clicked, this, &FrmTiming::deleteSelected);
    connect(m_undo, &QPushButton::clicked, m_marks->undoStack(), &QUndoStack::undo);
    connect(m_redo, &QPushButton::clicked, m_marks->undoStack(), &QUndoStack::redo);
    connect(m_marks->undoStack(), &QUndoStack::canUndoChanged, m_undo, &QWidget::setEnabled);
    connect(m_marks->undoStack(), &QUndoStack::canRedoChanged, m_redo, &QWidget::setEnabled);
    connect(m_suggest, &QPushButton::clicked, this, &FrmTiming::suggest);
    connect(m_cancelSuggestion, &QPushButton::clicked, this, &FrmTiming::cancelSuggestion);
    connect(m_accept, &QPushButton::clicked, this, &FrmTiming::acceptSelected);
    connect(m_reject, &QPushButton::clicked, this, &FrmTiming::rejectSelected);
    connect(m_acceptAll, &QPushButton::clicked, this, &FrmTiming::acceptAll);
    connect(m_rejectAll, &QPushButton::clicked, this, &FrmTiming::rejectAll);
    connect(m_view, &VideoView::regionChanged, this, [this] { updateActions(); });
    connect(m_saveStudy, &QPushButton::clicked, this, &FrmTiming::saveStudy);
    connect(m_studies, &QPushButton::clicked, this, &FrmTiming::chooseStudy);
    connect(m_keepFrame, &QPushButton::clicked, this, &FrmTiming::keepFrame);
    connect(m_useAnalysis, &QPushButton::clicked, this,
            [this] { emit useForAnalysis(figures(m_hand)); });
    connect(m_useSubtask, &QPushButton::clicked, this,
            [this] { emit useForSubtask(figures(m_hand)); });
    // The undo stack signals only when its state changes, so the buttons need their first state
    // set by hand. From then on they follow the stack and updateActions leaves them alone.
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
    m_cancelSuggestion->setVisible(false);
    m_progress->setVisible(false);
}

void FrmTiming::setUseTargets(bool analysis, bool subtask) {
    m_useAnalysis->setVisible(analysis);
    m_useSubtask->setVisible(subtask);
}

void FrmTiming::setHand(Hand hand) {
    m_hand = hand;
    m_handBox->setCurrentIndex(handIndex(hand));
}

void FrmTiming::chooseVideo() {
    const std::optional<QString> file = m_platform.chooseOpenFile(
        this, tr("Open Video"), QFileInfo(m_player->file()).absolutePath(),
        tr("Videos (*.mp4 *.m4v *.mov *.webm *.mkv *.avi *.mts *.3gp);;All files (*)"));
    if (file)
        openVideo(*file);
}

void FrmTiming::openVideo(const QString& file) {
    // A study shown without its video takes the video where it is now.
    if (m_study && m_study->video && !m_player->isOpen() && !m_stopwatch) {
        m_pendingStudy = m_study;
        m_pendingStudy->left = m_marks->state().left;
        m_pendingStudy->right = m_marks->state().right;
        // The fingerprint held belongs to the file known so far. Clearing it makes the next save
        // describe and hash the file chosen now.
        m_videoInfo.reset();
    } else {
        // Leaving the stopwatch asks its own question and clears the marks, so the check below
        // then finds none and the analyst is not asked twice.
        if (m_stopwatch && !setStopwatch(false))
            return;
        const MarkState& state = m_marks->state();
        if ((!state.left.empty() || !state.right.empty()) && hasUnsavedMarks() &&
            !m_platform.askYesNo(this,
                                 tr("Another video starts new marks; those made now go. "
                                    "Open it?"),
                                 platform::Icon::Question, platform::Answer::No))
            return;
    }
    // A run still going works on the old file. Its result would otherwise land in onSuggestions
    // and be placed on the frames of the new video.
    if (m_runner && m_runner->running())
        cancelSuggestion();
    m_view->setMessage(tr("Opening %1...").arg(QFileInfo(file).fileName()));
    m_player->open(file);
}

// Returns false only when the analyst refuses to lose unsaved marks; asking for the present mode
// changes nothing and returns true. A switch starts over with no marks, no study and a clock at
// zero. Callers that want no question empty the marks first, as openStudy and restoreKept do.
bool FrmTiming::setStopwatch(bool on) {
    if (on == m_stopwatch)
        return true;
    const MarkState& state = m_marks->state();
    if ((!state.left.empty() || !state.right.empty()) && hasUnsavedMarks() &&
        !m_platform.askYesNo(this, tr("The marks made so far go. Switch?"),
                             platform::Icon::Question, platform::Answer::No))
        return false;
    if (m_runner && m_runner->running())
        cancelSuggestion();
    m_player->pause();
    // Set before the refreshes below, because now(), lengthMs() and updateActions() choose their
    // source by it.
    m_stopwatch = on;
    m_clockRunning = false;
    m_clockStoppedMs = 0;
    m_clockTick.stop();
    // Holds and a start set in one mode cannot be finished in the other: a start with frame -1 has
    // no place on a video, and a frame has none on the clock.
    m_held = {};
    m_startSet.reset();
    m_marks->reset();
    m_view->setRegion({});
    // The other mode is another study.
    m_study.reset();
    m_videoInfo.reset();
    m_savedMarks = {};
    m_method.clear();
    m_studyLengthMs = 0;
    showStudyState();
    refreshHome();
    {
        const QSignalBlocker quiet(m_stopwatchBox);
        m_stopwatchBox->setChecked(on);
    }
    m_clockButton->setText(tr("Start Clock"));
    m_timeline->setLength(lengthMs());
    updateActions();
    showNow();
    showFigures();
    return true;
}

// The usual way to make a video instant. The time is derived from the frame, so the two agree:
// frame 100 at 25 frames per second gives 4000 ms.
Instant FrmTiming::instantAtFrame(std::int64_t frame) const {
    return {frame, m_player->msOfFrame(frame)};
}

// The moment a mark would take. Clock instants carry frame -1, and the tests for frame >= 0
// elsewhere tell the two kinds apart. A stopped clock keeps answering with the time it stopped at,
// which is what lets In and Out be set afterwards.
Instant FrmTiming::now() const {
    if (m_stopwatch) {
        const double ms =
            m_clockRunning ? static_cast<double>(m_clock.nsecsElapsed()) / 1e6 : m_clockStoppedMs;
        return {-1, ms};
    }
    return instantAtFrame(m_player->frame());
}

// With a video this is the start of the frame after the last one, thus its end: 500 frames at 25
// per second give 20000 ms. The clock's length grows with it but is never below one second, so the
// timeline has a width from the start. Without either, the length worked out from the study shown
// is used.
double FrmTiming::lengthMs() const {
    if (m_stopwatch)
        return std::max(now().ms, 1000.0);
    return m_player->isOpen() ? m_player->msOfFrame(m_player->frameCount()) : m_studyLengthMs;
}

// The observed period in milliseconds. Without In it starts at 0; without Out it runs to the end
// of the video, or to the present time of the clock, so the figures move while the clock runs.
std::pair<double, double> FrmTiming::period() const {
    const MarkState& state = m_marks->state();
    const double end = m_stopwatch ? now().ms : lengthMs();
    return {state.in ? state.in->ms : 0, state.out ? state.out->ms : end};
}

HandFigures FrmTiming::figures(Hand hand) const {
    const auto [from, to] = period();
    const MarkState& state = m_marks->state();
    return model::timing::figuresOf(hand == Hand::Left ? state.left : state.right, from, to);
}

// True takes the key away from the widget, and so it is not passed on to the parents and handled a
// second time. Keys sent to objects that are not widgets, or to a dialog of this window, go on
// untouched.
bool FrmTiming::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this || !isVisible())
        return false;
    return handleKey(static_cast<QKeyEvent*>(event), type == QEvent::KeyPress);
}

bool FrmTiming::handleKey(QKeyEvent* event, bool press) {
    // Other modifier flags are masked out, the keypad's above all: Enter on the keypad carries one
    // and would otherwise fail the test for no modifiers below.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    // A held key repeats as presses and releases; only the first press and the
    // last release count.
    if (key == Qt::Key_J || key == Qt::Key_K) {
        if (mods != Qt::NoModifier)
            return false;
        if (!event->isAutoRepeat()) {
            const Hand hand = key == Qt::Key_J ? Hand::Left : Hand::Right;
            press ? startHold(hand) : releaseHold(hand);
        }
        return true;
    }
    if (!press)
        return false;
    // S, O and the arrow keys have one meaning alone and another with a modifier, so the
    // combinations are tested first. Any other combination is returned unhandled before the switch
    // and never acts as the plain key.
    if (mods == Qt::ControlModifier && key == Qt::Key_S) {
        saveStudy();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_O) {
        chooseStudy();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_Z) {
        m_marks->undoStack()->undo();
        return true;
    }
    if ((mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_Z) ||
        (mods == Qt::ControlModifier && key == Qt::Key_Y)) {
        m_marks->undoStack()->redo();
        return true;
    }
    if (mods == Qt::AltModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        moveEdge(true, key == Qt::Key_Left ? -1 : 1);
        return true;
    }
    if (mods == Qt::ControlModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        moveEdge(false, key == Qt::Key_Left ? -1 : 1);
        return true;
    }
    if (mods == Qt::ShiftModifier && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        stepSeconds(key == Qt::Key_Left ? -1 : 1);
        return true;
    }
    if (mods != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Space:
        m_stopwatch ? toggleClock() : togglePlay();
        return true;
    case Qt::Key_Left:
        step(-1);
        return true;
    case Qt::Key_Right:
        step(1);
        return true;
    case Qt::Key_Home:
        m_player->showFrame(0);
        return true;
    case Qt::Key_End:
        m_player->showFrame(m_player->frameCount() - 1);
        return true;
    case Qt::Key_S:
        setStartHere();
        return true;
    case Qt::Key_D:
        setEndHere();
        return true;
    case Qt::Key_I:
        setIn();
        return true;
    case Qt::Key_O:
        setOut();
        return true;
    case Qt::Key_F:
        keepFrame();
        return true;
    case Qt::Key_Delete:
        deleteSelected();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acceptSelected();
        return true;
    case Qt::Key_Backspace:
        rejectSelected();
        return true;
    default:
        return false;
    }
}

void FrmTiming::step(std::int64_t frames) {
    if (!m_stopwatch)
        m_player->showFrame(m_player->frame() + frames);
}

// Whole frames nearest to the time: one second at 29.97 frames per second is 30 frames, in either
// direction. showFrame clamps the result to the video.
void FrmTiming::stepSeconds(double seconds) {
    if (!m_stopwatch)
        m_player->showFrame(m_player->frame() +
                            std::llround(seconds * m_player->framesPerSecond()));
}

void FrmTiming::togglePlay() {
    if (m_player->playing())
        m_player->pause();
    else
        m_player->play();
}

void FrmTiming::toggleClock() {
    if (!m_stopwatch)
        return;
    if (m_clockRunning) {
        // Read before m_clockRunning is cleared, because now() would otherwise answer with the old
        // stopped time. The holds ended below then get exactly this moment as their end.
        m_clockStoppedMs = now().ms;
        m_clockRunning = false;
        m_clockTick.stop();
        for (Hand hand : {Hand::Left, Hand::Right})
            if (m_held[handIndex(hand)])
                endHold(hand);
        m_clockButton->setText(tr("Start Clock"));
    } else {
        // Times of a new run start at zero again and could not be told from those of the last, so
        // the marks have to go with it. Only a clock that has run asks first.
        if (m_clockStoppedMs > 0 &&
            !m_platform.askYesNo(this, tr("Start the clock again from zero? The marks go."),
                                 platform::Icon::Question, platform::Answer::No))
            return;
        m_marks->reset();
        m_clockStoppedMs = 0;
        m_clock.start();
        m_clockRunning = true;
        m_clockTick.start();
        m_clockButton->setText(tr("Stop Clock"));
    }
    m_timeline->setLength(lengthMs());
    showNow();
    showFigures();
}

// The clock has to be running for a mark, whereas a video may be paused. setIn and setOut also
// accept a clock that has been stopped after running.
bool FrmTiming::canMark() const {
    return m_stopwatch ? m_clockRunning : m_player->isOpen();
}

// The key pressed also becomes the chosen hand, so the figures used and the suggestions asked for
// follow it. A press that arrives while the release timer is running continues the old hold: J let
// go at frame 112 and pressed again within 60 ms stays one exertion.
void FrmTiming::startHold(Hand hand) {
    setHand(hand);
    QTimer& wait = m_releaseWait[handIndex(hand)];
    if (wait.isActive()) {
        wait.stop(); // the key was never let go
        return;
    }
    if (!canMark() || m_held[handIndex(hand)])
        return;
    m_held[handIndex(hand)] = now();
    m_timeline->setPending(hand, now().ms);
}

// The moment is stored now and the end is put off by kReleaseWaitMs. If no press stops the timer,
// it calls endHold with this stored moment.
void FrmTiming::releaseHold(Hand hand) {
    if (!m_held[handIndex(hand)])
        return;
    m_releasedAt[handIndex(hand)] = now();
    m_releaseWait[handIndex(hand)].start();
}

// Turns a hold into an exertion. Without a moment given the hold ends now, as when the clock stops
// or the study is saved. Stopping the timer first keeps a pending release from ending the hand's
// next hold.
void FrmTiming::endHold(Hand hand, std::optional<Instant> at) {
    m_releaseWait[handIndex(hand)].stop();
    std::optional<Instant>& held = m_held[handIndex(hand)];
    if (!held)
        return;
    // The end is the first frame no longer in the exertion: held from 100 to 112 it covers 100 to
    // 111. A press and release on frame 100 would be empty, so it becomes 100 to 101. On the clock
    // there is no smallest unit to give, and an empty exertion is dropped.
    Exertion exertion{*held, at ? *at : now()};
    held.reset();
    m_timeline->setPending(hand, std::nullopt);
    if (exertion.start.frame >= 0) {
        // A tap marks the one frame it was pressed on.
        if (exertion.end.frame <= exertion.start.frame)
            exertion.end = instantAtFrame(exertion.start.frame + 1);
    } else if (exertion.end.ms <= exertion.start.ms) {
        return;
    }
    MarkState after = m_marks->state();
    TimingMarks::add(after.hand(hand), exertion);
    m_marks->change(after, tr("Mark an exertion"));
}

void FrmTiming::setStartHere() {
    if (!canMark())
        return;
    m_startSet = now();
    m_timeline->setPending(m_hand, m_startSet->ms);
}

void FrmTiming::setEndHere() {
    if (!m_startSet || !canMark())
        return;
    // Differs from a key's release by one frame, since the frame shown counts as part of the
    // exertion. Start at 100 and end at 112 give 100 to 113, at 25 frames per second 4000 to 4520
    // ms. If the video now stands before the start, the exertion is the start frame alone.
    Instant end = now();
    // The frame shown is the exertion's last.
    if (end.frame >= 0)
        end = instantAtFrame(std::max(end.frame, m_startSet->frame) + 1);
    else if (end.ms <= m_startSet->ms)
        return;
    const Exertion exertion{*m_startSet, end};
    m_startSet.reset();
    m_timeline->setPending(m_hand, std::nullopt);
    MarkState after = m_marks->state();
    TimingMarks::add(after.hand(m_hand), exertion);
    m_marks->change(after, tr("Mark an exertion"));
}

void FrmTiming::setIn() {
    if (!canMark() && !(m_stopwatch && m_clockStoppedMs > 0))
        return;
    MarkState after = m_marks->state();
    after.in = now();
    // A period cannot end before it starts: with Out at 5000 ms, In set at 6000 ms removes Out,
    // and the period runs to the end again. setOut does the same to In.
    if (after.out && after.out->ms <= after.in->ms)
        after.out.reset();
    m_marks->change(after, tr("Set In"));
    m_timeline->update();
}

void FrmTiming::setOut() {
    if (!canMark() && !(m_stopwatch && m_clockStoppedMs > 0))
        return;
    MarkState after = m_marks->state();
    // The period's end lies after the frame shown: at frame 499 Out becomes frame 500, which is
    // 20000 ms at 25 frames per second. With In at frame 100, or 4000 ms, 16 seconds are observed.
    Instant out = now();
    // Out takes in the frame shown.
    if (out.frame >= 0)
        out = instantAtFrame(out.frame + 1);
    after.out = out;
    if (after.in && after.in->ms >= after.out->ms)
        after.in.reset();
    m_marks->change(after, tr("Set Out"));
    m_timeline->update();
}

// Moves one edge of the selected mark, a suggestion included, by a frame or by kClockStepMs. It
// edits a copy of the state and hands it over as one change. The player then goes to the frame at
// the edge, so the analyst sees what the move took in or left out.
void FrmTiming::moveEdge(bool start, int direction) {
    const Selection s = m_marks->selection();
    if (!s.valid())
        return;
    MarkState after = m_marks->state();
    Exertion& e = after.lane(s.lane)[static_cast<std::size_t>(s.index)];
    Instant& edge = start ? e.start : e.end;
    if (edge.frame >= 0) {
        std::int64_t frame = edge.frame + direction;
        frame = start ? std::clamp<std::int64_t>(frame, 0, e.end.frame - 1)
                      : std::clamp<std::int64_t>(frame, e.start.frame + 1, m_player->frameCount());
        edge = instantAtFrame(frame);
    } else {
        // At least 1 ms is left between the edges. With a mark from 950 to 1000, moving the start
        // on gives 1050, which is cut to 999. The end has no upper limit on the clock.
        double ms = edge.ms + direction * kClockStepMs;
        ms = start ? std::clamp(ms, 0.0, e.end.ms - 1) : std::max(ms, e.start.ms + 1);
        edge.ms = ms;
    }
    const Exertion moved = e;
    m_marks->change(after, start ? tr("Move the start") : tr("Move the end"));
    // The frame the edge now stands on: the first of the exertion, or its last.
    if (moved.start.frame >= 0)
        m_player->showFrame(start ? moved.start.frame : moved.end.frame - 1);
}

void FrmTiming::deleteSelected() {
    const Selection s = m_marks->selection();
    if (!s.valid())
        return;
    MarkState after = m_marks->state();
    auto& lane = after.lane(s.lane);
    lane.erase(lane.begin() + s.index);
    // The index belongs to the lane before the removal. Kept across the change, it would point to
    // the next mark or past the end of the lane.
    m_marks->select({});
    m_marks->change(after, tr("Delete a mark"));
}

// Moves the selected suggestion into a hand's lane within one change and then selects its
// successor, so pressing Enter repeatedly works through the list. Does nothing if the selected
// mark is not a suggestion.
void FrmTiming::acceptSelected() {
    const Selection s = m_marks->selection();
    if (!s.valid() || s.lane != Lane::Suggested)
        return;
    MarkState after = m_marks->state();
    const Exertion taken = after.suggested[static_cast<std::size_t>(s.index)];
    after.suggested.erase(after.suggested.begin() + s.index);
    // The hand is the one the suggestions were made for, not the one chosen now, which may have
    // been changed since.
    TimingMarks::add(after.hand(after.suggestedFor), taken);
    m_marks->select({});
    m_marks->change(after, tr("Accept a suggestion"));
    // The next suggestion has moved up to the same index: taking number 2 of five selects the new
    // number 2. After taking the last, index 4, only four are left and the selection falls back to
    // 3.
    if (!after.suggested.empty())
        m_marks->select({Lane::Suggested, std::min<int>(s.index, after.suggested.size() - 1)});
}

// Works like acceptSelected, with the same move to the next suggestion, but leaves the lanes of
// the hands as they are.
void FrmTiming::rejectSelected() {
    const Selection s = m_marks->selection();
    if (!s.valid() || s.lane != Lane::Suggested)
        return;
    MarkState after = m_marks->state();
    after.suggested.erase(after.suggested.begin() + s.index);
    m_marks->select({});
    m_marks->change(after, tr("Reject a suggestion"));
    if (!after.suggested.empty())
        m_marks->select({Lane::Suggested, std::min<int>(s.index, after.suggested.size() - 1)});
}

void FrmTiming::acceptAll() {
    MarkState after = m_marks->state();
    for (const Exertion& e : after.suggested)
        TimingMarks::add(after.hand(after.suggestedFor), e);
    after.suggested.clear();
    m_marks->select({});
    m_marks->change(after, tr("Accept all suggestions"));
}

void FrmTiming::rejectAll() {
    MarkState after = m_marks->state();
    after.suggested.clear();
    m_marks->select({});
    m_marks->change(after, tr("Reject all suggestions"));
}

void FrmTiming::suggest() {
    if (!m_runner || m_runner->running() || !m_player->isOpen() || m_view->region().isEmpty())
        return;
    m_player->pause();
    // The hand is noted now because the analyst can choose another while the runner works.
    // onSuggestions gives the result to the hand noted here.
    m_suggestingFor = m_hand;
    const MarkState& state = m_marks->state();
    // The runner takes seconds while marks are in milliseconds: In at 4000 ms is passed as 4. A
    // missing In or Out is passed as no value, not as 0.
    std::optional<double> from, to;
    if (state.in)
        from = state.in->ms / 1000;
    if (state.out)
        to = state.out->ms / 1000;
    m_progress->setValue(0);
    m_progress->setVisible(true);
    m_cancelSuggestion->setVisible(true);
    m_runner->start(m_player->file(), m_view->region(), from, to);
    updateActions();
}

// Can be called with nothing running, as it then only hides the progress. It is also used before
// the video, the study or the mode changes under a run.
void FrmTiming::cancelSuggestion() {
    if (m_runner && m_runner->running())
        m_runner->cancel();
    m_progress->setVisible(false);
    m_cancelSuggestion->setVisible(false);
    updateActions();
}

// Takes the runner's result, replacing suggestions not yet decided on, in one change of the marks.
// The method is remembered so that saveStudy can record how they came about.
void FrmTiming::onSuggestions(const std::vector<Exertion>& suggestions, const QString& method) {
    m_progress->setVisible(false);
    m_cancelSuggestion->setVisible(false);
    m_method = method;
    MarkState after = m_marks->state();
    after.suggested.clear();
    after.suggestedFor = m_suggestingFor;
    const std::int64_t frames = m_player->frameCount();
    // Each suggestion is a copy because its instants are rewritten. At 25 frames per second 1990
    // ms is 49.75 frames, so it lands on frame 50 and its time becomes 2000 ms. The upper limit is
    // the frame count itself and not the last frame, because an end lies one past the frames it
    // covers.
    for (Exertion e : suggestions) {
        // Frames are the truth here: a suggestion given in time alone lands on the frames.
        for (Instant* at : {&e.start, &e.end}) {
            if (at->frame < 0)
                at->frame = std::clamp<std::int64_t>(
                    std::llround(at->ms * m_player->framesPerSecond() / 1000), 0, frames);
            *at = instantAtFrame(at->frame);
        }
        // Rounding can bring both ends together: 1990 and 2010 ms both land on frame 50. Such a
        // suggestion covers no frame and is left out.
        if (e.end.frame > e.start.frame)
            TimingMarks::add(after.suggested, e);
    }
    m_marks->select({});
    m_marks->change(after, tr("Suggestions from the motion"));
    m_timeline->update();
    updateActions();
    if (suggestions.empty())
        m_platform.inform(this, tr("The motion in the rectangle suggests no exertion."));
}

void FrmTiming::onSuggestionFailed(const QString& message) {
    m_progress->setVisible(false);
    m_cancelSuggestion->setVisible(false);
    updateActions();
    m_platform.inform(this, tr("No exertions could be suggested.") + QLatin1Char('\n') + message,
                      platform::Icon::Exclamation);
}

void FrmTiming::showInstant(const Instant& instant) {
    if (instant.frame >= 0 && !m_stopwatch)
        m_player->showFrame(instant.frame);
}

void FrmTiming::showNow() {
    const Instant at = now();
    m_timeLabel->setText(clockText(at.ms));
    if (m_stopwatch || !m_player->isOpen()) {
        m_frameLabel->setText(tr("Frame -"));
    } else {
        m_frameLabel->setText(tr("Frame %1 / %2").arg(at.frame).arg(m_player->frameCount() - 1));
        // The slider is following the player here. Without the block its valueChanged would run
        // the handler meant for the analyst's dragging.
        const QSignalBlocker quiet(m_scrubber);
        m_scrubber->setValue(static_cast<int>(at.frame));
    }
    if (m_stopwatch)
        m_timeline->setLength(lengthMs());
    m_timeline->setNow(at.ms);
}

void FrmTiming::showFigures() {
    const QLocale locale;
    auto number = [&](std::optional<double> value, int decimals) {
        return value ? locale.toString(*value, 'f', decimals) : QStringLiteral("-");
    };
    for (Hand hand : {Hand::Left, Hand::Right}) {
        const HandFigures f = figures(hand);
        const QString side = hand == Hand::Left ? QStringLiteral("Left") : QStringLiteral("Right");
        // The name has to be one of those in the rows of build(), because the label is looked up
        // by the joined key. Figures without a value show a dash, so an absent mean is not read as
        // zero.
        auto set = [&](const char* name, const QString& text) {
            m_figureLabels[side + QString::fromLatin1(name)]->setText(text);
        };
        set("Observed", number(f.observedSeconds, 3));
        set("Exertions", locale.toString(f.exertions));
        set("ExertionTime", number(f.exertionSeconds, 3));
        set("PerMinute", number(f.effortsPerMinute, 2));
        set("DutyCycle", number(f.dutyCyclePercent, 1));
        set("Mean", number(f.meanSecondsPerExertion, 3));
        set("Median", number(f.medianSecondsPerExertion, 3));
        set("Hal", number(f.handActivityLevel, 1));
    }
}

// Sets what can be used from the mode, the player, the runner and the selection. Nothing here
// watches those by itself, so code that changes one of them calls this afterwards.
void FrmTiming::updateActions() {
    const bool video = !m_stopwatch;
    for (QWidget* w : m_videoOnly)
        w->setEnabled(video && m_player->isOpen());
    m_open->setEnabled(video);
    m_clockButton->setVisible(m_stopwatch);
    const bool running = m_runner && m_runner->running();
    m_suggest->setEnabled(video && m_runner && !running && m_player->isOpen() &&
                          !m_view->region().isEmpty());
    if (!m_runner)
        m_suggest->setToolTip(tr("Suggestions from the motion are not available here."));
    const Selection s = m_marks->selection();
    const bool suggestion = s.valid() && s.lane == Lane::Suggested;
    m_accept->setEnabled(suggestion);
    m_reject->setEnabled(suggestion);
    m_acceptAll->setEnabled(!m_marks->state().suggested.empty());
    m_rejectAll->setEnabled(!m_marks->state().suggested.empty());
    m_delete->setEnabled(s.valid());
}

// Asks about unsaved marks unless the analyst has already agreed to let them go, so a caller that
// ran settle() before closing does not bring up the question twice. Cancel, or a save that fails,
// keeps the window open.
void FrmTiming::closeEvent(QCloseEvent* event) {
    if (!m_dropAccepted && !settle()) {
        event->ignore();
        return;
    }
    m_player->pause();
    if (m_runner && m_runner->running())
        cancelSuggestion();
    event->accept();
}

} // namespace vantrel::forms::timing

namespace vantrel::forms::timing {

void FrmTiming::setStudyHomes(Link link, StudyHomes homes) {
    m_link = link;
    m_homes = std::move(homes);
    refreshHome();
    showStudyState();
}

// A study on show stays with the record it was saved for, even if the window has since been
// pointed at the other kind. m_link decides only for a new study.
Link FrmTiming::homeLink() const {
    return m_study ? linkOf(*m_study) : m_link;
}

// Works out whether studies can be written and, apart from that, whether they can be read, and
// puts the reason in the tooltips. An exception from m_homes counts as a reason too, so this can
// be called at any time without a message box.
void FrmTiming::refreshHome() {
    QString whyNot;
    bool canRead = false;
    if (!m_homes) {
        whyNot = tr("Timing studies cannot be kept from here.");
    } else {
        try {
            const StudyHome home = m_homes(homeLink());
            // Reading needs less than writing. With a keeper and id 12 in a database open for
            // reading only, canRead stays true while whyNot is filled: Studies is enabled, Save
            // Study and Keep This Frame are not.
            canRead = home.keeper && (m_study || home.id > 0);
            if (!home.keeper || (!m_study && home.id <= 0))
                whyNot = home.whyNot;
            else if (home.keeper->store().readOnly())
                whyNot = tr("The database is open for reading only: nothing can be kept in it.");
        } catch (const std::exception& e) {
            whyNot = errorText(e);
        }
    }
    const bool can = whyNot.isEmpty();
    m_saveStudy->setEnabled(can);
    m_saveStudy->setToolTip(can ? tr("Keep the marks (Ctrl+S)") : whyNot);
    m_studies->setEnabled(canRead);
    m_studies->setToolTip(canRead ? tr("Open a study kept before (Ctrl+O)") : whyNot);
    m_keepFrame->setEnabled(can && !m_stopwatch && m_player->isOpen());
    m_keepFrame->setToolTip(can ? tr("Keep the picture shown with the analysis or sub-task; it "
                                     "is printed on its report (F)")
                                : whyNot);
}

// The record being timed may have been saved in another window meanwhile, giving it an id, so the
// answer is asked for again whenever this window becomes active.
bool FrmTiming::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        refreshHome();
    return QWidget::event(event);
}

// The marks as a study holds them. Suggestions are not saved, and suggestedFor is set to a fixed
// hand so that it cannot make two otherwise equal states differ when they are compared.
MarkState FrmTiming::storedMarks() const {
    MarkState kept = m_marks->state();
    kept.suggested.clear();
    kept.suggestedFor = Hand::Left;
    return kept;
}

// With a study the whole state is compared, so moving In or deleting every mark counts as a
// change. Without one only exertions count: In and Out alone are not worth a question.
bool FrmTiming::hasUnsavedMarks() const {
    const MarkState kept = storedMarks();
    if (m_study)
        return kept != m_savedMarks;
    return !kept.left.empty() || !kept.right.empty();
}

void FrmTiming::showStudyState() {
    if (!m_studyLabel)
        return;
    const bool unsaved = hasUnsavedMarks();
    setWindowModified(unsaved);
    QString text;
    if (!m_study) {
        text = tr("A new study, not saved.");
    } else {
        const QString of =
            m_study->subtask
                ? tr("Study %1 of the sub-task %2").arg(m_study->id).arg(*m_study->subtask)
                : tr("Study %1 of the analysis %2")
                      .arg(m_study->id)
                      .arg(m_study->analysis.value_or(0));
        text = of + QLatin1Char('\n') + savedByText(m_study->analyst, m_study->madeAt);
        if (unsaved)
            text += QLatin1Char('\n') + tr("Changed since, not saved.");
    }
    m_studyLabel->setText(text);
}

std::optional<model::timing::VideoInfo> FrmTiming::describeVideo() {
    QString problem;
    std::optional<model::timing::VideoInfo> info = StudyKeeper::describeVideo(
        m_player->file(), m_player->durationMs(), m_player->framesPerSecond(), &problem,
        hashNote(m_platform, this,
                 tr("Reading the video %1 to recognise it when the study is reopened...")
                     .arg(QFileInfo(m_player->file()).fileName()),
                 m_hashNoteAfterMs));
    // A missing result with no problem text gets no message, and saveStudy stops in either case.
    if (!info && !problem.isEmpty())
        m_platform.inform(this, tr("The study was not saved.") + QLatin1Char('\n') + problem,
                          platform::Icon::Exclamation);
    return info;
}

bool FrmTiming::saveStudy() {
    // An exertion still being held is ended first, so that it is part of the marks collected
    // below.
    for (Hand hand : {Hand::Left, Hand::Right})
        if (m_held[handIndex(hand)])
            endHold(hand);
    const Link link = homeLink();
    StudyHome home;
    QString whyNot = tr("Timing studies cannot be kept from here.");
    try {
        if (m_homes)
            home = m_homes(link);
    } catch (const std::exception& e) {
        whyNot = errorText(e);
    }
    if (!home.keeper || (!m_study && home.id <= 0)) {
        m_platform.inform(this, home.whyNot.isEmpty() ? whyNot : home.whyNot,
                          platform::Icon::Exclamation);
        return false;
    }
    const MarkState state = storedMarks();
    if (!m_study && state.left.empty() && state.right.empty()) {
        m_platform.inform(this, tr("There are no marks to keep yet."), platform::Icon::Exclamation);
        return false;
    }
    // Starts from the study shown, so its id and whatever is not set below are carried over. A new
    // one is linked to the record it is made for, by analysis or by sub-task according to the
    // link.
    TimingStudy edited = m_study ? *m_study : TimingStudy{};
    if (!m_study)
        (link == Link::Analysis ? edited.analysis : edited.subtask) = home.id;
    if (m_stopwatch) {
        edited.video.reset();
    } else if (m_player->isOpen()) {
        // Hashed once per video: when its first study is saved.
        if (!m_videoInfo) {
            m_videoInfo = describeVideo();
            if (!m_videoInfo)
                return false;
        }
        edited.video = m_videoInfo;
    }
    // Else the study's video is not open: it keeps the one it names.
    const Instant zero = m_stopwatch ? Instant{-1, 0} : instantAtFrame(0);
    // A study stores a definite period even where no In or Out was set. Without them a video of
    // 500 frames is stored as 0 to 500, and a clock as 0 to its present time. With the video not
    // open and no Out, the end already in the study stays. showStudy turns these default ends back
    // into none.
    edited.observedFrom = state.in ? *state.in : zero;
    if (state.out)
        edited.observedTo = *state.out;
    else if (m_stopwatch)
        edited.observedTo = now();
    else if (m_player->isOpen())
        edited.observedTo = instantAtFrame(m_player->frameCount());
    edited.left = state.left;
    edited.right = state.right;
    // Both are needed to describe where suggestions came from. If either is empty, a reopened
    // study keeps the source it already had.
    if (!m_method.isEmpty() && !m_view->region().isEmpty()) {
        const QRect r = m_view->region();
        edited.suggestion = model::timing::SuggestionSource{r.x(), r.y(), r.width(), r.height(),
                                                            m_method.toStdString()};
    }
    // The study as last seen here, which the save is checked against; empty means a new one. It is
    // a copy apart from m_study so that the answers in the loop can alter it without touching what
    // the window shows.
    std::optional<TimingStudy> shown = m_study;
    try {
        // Goes round again only after an answer that changes what is saved over; otherwise it
        // returns. If study 7 was changed elsewhere and the analyst says Yes, the second pass is
        // checked against their version and replaces it. The stored copy may change again in
        // between, and then the question comes again.
        for (;;) {
            StudyKeeper::Saved saved =
                home.keeper->save(shown ? &*shown : nullptr, edited, QString());
            if (saved.outcome == data::timing::SaveOutcome::Saved) {
                m_study = std::move(saved.study);
                m_savedMarks = state;
                m_dropAccepted = false;
                showStudyState();
                refreshHome();
                emit studyShown();
                return true;
            }
            if (saved.outcome == data::timing::SaveOutcome::ChangedElsewhere) {
                const platform::Answer answer = m_platform.askYesNoCancel(
                    this,
                    saved.message + QStringLiteral("\n\n") +
                        tr("Yes replaces their study with your marks; No shows their study, "
                           "without your marks; Cancel saves nothing and keeps your marks here."),
                    platform::Icon::Exclamation, platform::Answer::Cancel);
                if (answer == platform::Answer::Yes) {
                    shown = saved.study;
                    edited.id = saved.study.id;
                    continue;
                }
                if (answer == platform::Answer::No) {
                    m_study = saved.study;
                    showStudy(saved.study);
                }
                return false;
            }
            // Deleted by someone else.
            if (m_platform.askYesNo(this, saved.message, platform::Icon::Exclamation,
                                    platform::Answer::No)) {
                // With no study to check against and id 0, the next pass saves the marks as a new
                // study in place of the deleted one.
                shown.reset();
                edited.id = 0;
                continue;
            }
            // The marks stay, as a new study not saved yet.
            m_study.reset();
            showStudyState();
            refreshHome();
            return false;
        }
    } catch (const std::exception& e) {
        m_platform.inform(this,
                          tr("The study was not saved.") + QStringLiteral("\n\n") + errorText(e),
                          platform::Icon::Exclamation);
        return false;
    }
}

// Puts a saved study on show and makes it the state later changes are measured against. The mode
// follows the study: without a video it is a stopwatch study. The argument must not refer to
// m_study itself, since switching to the stopwatch clears m_study.
void FrmTiming::showStudy(const TimingStudy& study) {
    MarkState state;
    state.left = study.left;
    state.right = study.right;
    if (!study.video) {
        if (!m_stopwatch) {
            // Emptied first so that setStopwatch has nothing to ask about. The caller has already
            // settled what happens to the marks.
            m_marks->reset();
            setStopwatch(true);
        }
        m_clockRunning = false;
        m_clockTick.stop();
        m_clockButton->setText(tr("Start Clock"));
        // The clock is put at the end of the observed period, or later if a mark ends later. Only
        // the last exertion of each lane is looked at, which relies on the lanes being in time
        // order.
        m_clockStoppedMs = study.observedTo.ms;
        for (const auto* lane : {&study.left, &study.right})
            if (!lane->empty())
                m_clockStoppedMs = std::max(m_clockStoppedMs, lane->back().end.ms);
        if (study.observedFrom.ms > 0)
            state.in = study.observedFrom;
    } else {
        // Undoes the default ends written by saveStudy. With 500 frames an observedTo of frame 500
        // gives no Out, whereas 375 gives Out at 375. While the video is not open its frame count
        // is unknown, so the stored end is shown as Out.
        const bool open = m_player->isOpen();
        if (study.observedFrom.frame > 0 || study.observedFrom.ms > 0)
            state.in = study.observedFrom;
        // To the end of the video: none, as it was marked.
        if (!open || study.observedTo.frame != m_player->frameCount())
            state.out = study.observedTo;
        // Needed only while there is no video to give the length. A video of 20000 ms observed up
        // to 18000 ms gives 20000, so the whole recording has its place on the timeline.
        m_studyLengthMs = open ? 0 : std::max(study.video->durationMs, study.observedTo.ms);
        if (study.suggestion) {
            const auto& s = *study.suggestion;
            m_view->setRegion(QRect(s.x, s.y, s.width, s.height));
            m_method = QString::fromStdString(s.method);
        }
    }
    m_study = study;
    m_marks->load(state);
    // Read back from the marks after loading, so the comparison in hasUnsavedMarks starts out
    // equal whatever load did with the state.
    m_savedMarks = storedMarks();
    m_dropAccepted = false;
    m_timeline->setLength(lengthMs());
    m_timeline->update();
    showNow();
    showFigures();
    updateActions();
    showStudyState();
    refreshHome();
}

// Gathers what restoreKept needs to bring unsaved work back; nothing unsaved gives no value.
// Unlike a saved study it includes the suggestions still open, the region and the clock's time.
// The video's path is made absolute so that it does not depend on the working directory.
std::optional<KeptTiming> FrmTiming::keptTiming() const {
    if (!hasUnsavedMarks())
        return std::nullopt;
    KeptTiming kept;
    kept.marks = m_marks->state();
    kept.shown = m_study;
    kept.link = homeLink();
    if (!m_stopwatch && m_player->isOpen())
        kept.video = QFileInfo(m_player->file()).absoluteFilePath();
    kept.stopwatch = m_stopwatch;
    kept.clockMs = m_stopwatch ? now().ms : 0;
    kept.hand = m_hand;
    kept.region = m_view->region();
    kept.method = m_method;
    return kept;
}

void FrmTiming::restoreKept(const KeptTiming& kept) {
    if (m_runner && m_runner->running())
        cancelSuggestion();
    // Cleared before setStopwatch is called, so that the switch finds no marks and asks nothing.
    m_marks->reset();
    m_study.reset();
    m_savedMarks = {};
    m_videoInfo.reset();
    m_pendingStudy.reset();
    m_link = kept.link;
    if (kept.stopwatch != m_stopwatch)
        setStopwatch(kept.stopwatch); // nothing marked: nothing to ask
    if (kept.stopwatch) {
        m_player->close();
        showKept(kept);
        return;
    }
    if (!kept.video.isEmpty() && QFileInfo(kept.video).isFile()) {
        // Has to be set before open(), because failed() may come at once and its handler looks for
        // the kept marks here.
        m_pendingKept = kept;
        m_view->setMessage(tr("Opening %1...").arg(QFileInfo(kept.video).fileName()));
        m_player->open(kept.video);
        return;
    }
    m_player->close();
    m_view->setPicture({});
    m_view->setMessage(tr("The video of this study is not open."));
    m_fileLabel->setText(QFileInfo(kept.video).fileName());
    showKept(kept);
    if (!kept.video.isEmpty())
        m_platform.inform(this,
                          tr("The video %1 is no longer there: the marks are shown without it.")
                              .arg(QDir::toNativeSeparators(kept.video)),
                          platform::Icon::Exclamation);
}

// Shows the study the marks were made over first and loads the kept marks over it. The order
// matters: showStudy sets m_savedMarks from the study, so whatever the kept marks change still
// counts as unsaved afterwards.
void FrmTiming::showKept(const KeptTiming& kept) {
    if (kept.shown) {
        showStudy(*kept.shown); // what the marks are saved over, and checked against
    } else {
        m_study.reset();
        m_savedMarks = {};
    }
    setHand(kept.hand);
    if (kept.stopwatch) {
        m_clockRunning = false;
        m_clockTick.stop();
        m_clockButton->setText(tr("Start Clock"));
        m_clockStoppedMs = kept.clockMs;
    } else if (!m_player->isOpen()) {
        // With no video the timeline has to be long enough for everything kept. Marks that end at
        // 4520 ms and an Out at 20000 ms give 20000, and a longer video named by the study gives
        // its own duration.
        double length = kept.shown && kept.shown->video ? kept.shown->video->durationMs : 0;
        for (const auto* lane : {&kept.marks.left, &kept.marks.right, &kept.marks.suggested})
            if (!lane->empty())
                length = std::max(length, lane->back().end.ms);
        if (kept.marks.out)
            length = std::max(length, kept.marks.out->ms);
        m_studyLengthMs = length;
    }
    if (!kept.region.isEmpty())
        m_view->setRegion(kept.region);
    m_method = kept.method;
    m_marks->load(kept.marks);
    m_dropAccepted = false;
    m_timeline->setLength(lengthMs());
    m_timeline->update();
    showNow();
    showFigures();
    updateActions();
    showStudyState();
    refreshHome();
}

// Lists by m_link and not by homeLink(), so it offers the studies of the record the window was
// opened for even while a study of another one is on show.
std::vector<data::timing::StudySummary> FrmTiming::studiesHere() {
    if (!m_homes)
        return {};
    try {
        StudyHome home = m_homes(m_link);
        if (!home.keeper || home.id <= 0)
            return {};
        return m_link == Link::Analysis ? home.keeper->studiesOf(home.id)
                                        : home.keeper->studiesOfSubtask(home.id);
    } catch (const std::exception& e) {
        m_platform.inform(this, errorText(e), platform::Icon::Exclamation);
        return {};
    }
}

void FrmTiming::chooseStudy() {
    if (!m_homes)
        return;
    {
        // Asked beforehand only to tell the analyst why there is no list, since studiesHere gives
        // an empty one without that reason. The block ends this home before studiesHere asks for
        // its own.
        StudyHome home;
        try {
            home = m_homes(m_link);
        } catch (const std::exception& e) {
            m_platform.inform(this, errorText(e), platform::Icon::Exclamation);
            return;
        }
        if (!home.keeper || home.id <= 0) {
            m_platform.inform(this, home.whyNot, platform::Icon::Exclamation);
            return;
        }
    }
    const std::vector<data::timing::StudySummary> studies = studiesHere();
    if (studies.empty()) {
        m_platform.inform(this, m_link == Link::Analysis
                                    ? tr("No timing study is kept with this analysis yet.")
                                    : tr("No timing study is kept with this sub-task yet."));
        return;
    }
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("dlgStudies"));
    dialog.setWindowTitle(tr("Timing Studies"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new QListWidget;
    list->setObjectName(QStringLiteral("lstStudies"));
    for (const data::timing::StudySummary& s : studies) {
        const QString video =
            s.videoName
                ? QFileInfo(QFile::decodeName(QByteArray::fromStdString(*s.videoName))).fileName()
                : tr("stopwatch");
        auto* item = new QListWidgetItem(tr("Study %1: %2; %3 left, %4 right; %5")
                                             .arg(s.id)
                                             .arg(video)
                                             .arg(s.leftMarks)
                                             .arg(s.rightMarks)
                                             .arg(savedByText(s.analyst, s.madeAt)));
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(s.id));
        list->addItem(item);
    }
    // The last study listed is chosen at first, so Open or Enter takes it without another step.
    list->setCurrentRow(list->count() - 1);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
    dialog.resize(560, 300);
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return;
    openStudy(list->currentItem()->data(Qt::UserRole).toLongLong());
}

// Opens a kept study once the present marks are settled. False means nothing was opened. For a
// video that is found the study appears only after the player's opened or failed signal, so the
// marks may not be there yet when this returns true.
bool FrmTiming::openStudy(std::int64_t id) {
    if (!m_homes || !settle())
        return false;
    std::optional<StudyKeeper::Reopened> reopened;
    try {
        StudyHome home = m_homes(m_link);
        if (!home.keeper) {
            m_platform.inform(this, home.whyNot, platform::Icon::Exclamation);
            return false;
        }
        reopened = home.keeper->reopen(
            id,
            hashNote(m_platform, this, tr("Reading the video to see that it is the study's own..."),
                     m_hashNoteAfterMs));
    } catch (const std::exception& e) {
        m_platform.inform(this, errorText(e), platform::Icon::Exclamation);
        return false;
    }
    if (!reopened) {
        m_platform.inform(this, tr("This timing study is no longer kept: someone deleted it."),
                          platform::Icon::Exclamation);
        return false;
    }
    if (m_runner && m_runner->running())
        cancelSuggestion();
    // Done only after the study has been read, so a failed reading leaves the present marks on
    // show. Empty marks also let setStopwatch switch below without a question.
    m_marks->reset();
    m_study.reset();
    m_savedMarks = {};
    using VideoState = StudyKeeper::VideoState;
    switch (reopened->video) {
    case VideoState::None:
        showStudy(reopened->study);
        break;
    case VideoState::Found:
    case VideoState::Different:
        if (m_stopwatch)
            setStopwatch(false);
        // Set before open() for the handlers of opened and failed to pick up. The message waits
        // with it and is shown once the video is open, not over the note that it is opening.
        m_pendingStudy = reopened->study;
        m_pendingMessage = reopened->message;
        // Only the study's own bytes count as known; others are hashed when saved.
        m_videoInfo.reset();
        // The file matched the study, so its stored description is used again and the next save
        // need not hash the video a second time.
        if (reopened->video == VideoState::Found)
            m_videoInfo = reopened->study.video;
        m_view->setMessage(tr("Opening %1...").arg(QFileInfo(reopened->videoPath).fileName()));
        m_player->open(reopened->videoPath);
        break;
    case VideoState::Missing:
    case VideoState::Unreadable:
        if (m_stopwatch)
            setStopwatch(false);
        m_player->close();
        m_view->setPicture({});
        m_view->setMessage(tr("The video of this study is not open."));
        m_fileLabel->setText(QFileInfo(reopened->videoPath).fileName());
        m_videoInfo.reset();
        showStudy(reopened->study);
        m_platform.inform(this, reopened->message, platform::Icon::Exclamation);
        break;
    }
    emit studyShown();
    return true;
}

// Keeps the picture on show with its time and frame. Needs an open video with a picture already
// decoded, and a record with an id. It does not depend on the marks being saved.
bool FrmTiming::keepFrame() {
    if (m_stopwatch || !m_player->isOpen() || m_player->picture().isNull()) {
        m_platform.inform(this, tr("There is no picture to keep: open a video first."),
                          platform::Icon::Exclamation);
        return false;
    }
    try {
        StudyHome home;
        if (m_homes)
            home = m_homes(homeLink());
        // A study on show gives its own record, the same one homeLink() names the kind of. Using
        // home.id there could pair one record's kind with another's id.
        const std::int64_t id = m_study ? linkIdOf(*m_study) : home.id;
        if (!home.keeper || id <= 0) {
            m_platform.inform(this,
                              home.whyNot.isEmpty() ? tr("Timing studies cannot be kept from here.")
                                                    : home.whyNot,
                              platform::Icon::Exclamation);
            return false;
        }
        const Instant at = now();
        home.keeper->keepStill(m_player->picture(), homeLink(), id, at, m_player->file(),
                               QString());
        m_stillLabel->setText(
            tr("Kept the frame at %1 (frame %2).").arg(clockText(at.ms)).arg(at.frame));
        emit stillKept();
        return true;
    } catch (const std::exception& e) {
        m_platform.inform(this,
                          tr("The frame was not kept.") + QStringLiteral("\n\n") + errorText(e),
                          platform::Icon::Exclamation);
        return false;
    }
}

// True means the caller may go on. Yes counts only if the save succeeds, so a failed or cancelled
// save also holds the caller back.
bool FrmTiming::settle() {
    if (!hasUnsavedMarks())
        return true;
    const platform::Answer answer = m_platform.askYesNoCancel(
        this,
        tr("The marks of this timing study are not saved.\n\nSave them now? Yes saves the study; "
           "No lets the marks go; Cancel stays here."),
        platform::Icon::Question, platform::Answer::Yes);
    if (answer == platform::Answer::Yes)
        return saveStudy();
    if (answer == platform::Answer::No) {
        // The marks are not removed here. The flag only records the answer for closeEvent, and the
        // next change of the marks or study shown clears it.
        m_dropAccepted = true;
        return true;
    }
    return false;
}

} // namespace vantrel::forms::timing

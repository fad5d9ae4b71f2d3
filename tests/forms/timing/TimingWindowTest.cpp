#include "forms/timing/FrmTiming.h"
#include "forms/timing/SuggestionRunner.h"
#include "forms/timing/TimelineWidget.h"
#include "forms/timing/VideoView.h"

#include "RecordingPlatform.h"
#include "TempDir.h"
#include "TimingClips.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMediaPlayer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vantrel::forms::timing;
using vantrel::model::timing::Exertion;
using vantrel::model::timing::Hand;
using vantrel::model::timing::Instant;
using vantrel::testing::ClipRecipe;
using vantrel::testing::makeNumberedClip;
using vantrel::testing::numberOf;
using vantrel::testing::RecordingPlatform;
using vantrel::testing::TempDir;

// The backend is chosen before the test main makes the application.
const bool kBackendChosen = [] {
    chooseMediaBackend();
    return true;
}();

const QStringList kH264 = {"-c:v", "libx264", "-bf", "3", "-g", "30", "-pix_fmt", "yuv420p"};
// Open groups of pictures: the frames just before a keyframe are decoded from the one before.
const QStringList kHevcOpenGop = {
    "-c:v",         "libx265",
    "-x265-params", "keyint=30:min-keyint=30:open-gop=1:bframes=4:scenecut=0:log-level=error",
    "-pix_fmt",     "yuv420p",
    "-tag:v",       "hvc1"};

// The clips every test of a file shares: made once, in a folder of their own.
class Clips {
public:
    static Clips& get() {
        static Clips clips;
        return clips;
    }
    QString path(const QString& name) const { return m_folder.folder() + QLatin1Char('/') + name; }
    bool ok(const QString& name) {
        if (!m_made.contains(name)) {
            for (const ClipRecipe& recipe : recipes())
                if (recipe.name == name)
                    m_made[name] = makeNumberedClip(m_folder.folder(), recipe);
        }
        return m_made.value(name);
    }
    static QList<ClipRecipe> recipes() {
        return {
            {"h264.mp4", "30", 4, kH264},
            {"ntsc.mp4", "30000/1001", 4, kH264},
            {"vp9.webm", "25", 4, {"-c:v", "libvpx-vp9", "-b:v", "400k", "-g", "25"}},
            {"portrait.mp4", "30", 2, kH264, 90},
            {"hevc.mp4", "30", 4, kHevcOpenGop},
        };
    }

private:
    TempDir m_folder;
    QMap<QString, bool> m_made;
};

// A runner the test drives by hand.
class ScriptedRunner : public vantrel::forms::SuggestionRunner {
public:
    void start(const QString& video, const QRect& region, std::optional<double> from,
               std::optional<double> to) override {
        startedWith = {video, region, from, to};
        m_running = true;
    }
    void cancel() override {
        m_running = false;
        ++cancels;
    }
    bool running() const override { return m_running; }
    void finish(const std::vector<Exertion>& suggestions) {
        m_running = false;
        emit finished(suggestions, QStringLiteral("scripted"));
    }
    struct Start {
        QString video;
        QRect region;
        std::optional<double> from, to;
    };
    std::optional<Start> startedWith;
    int cancels = 0;

private:
    bool m_running = false;
};

class TimingWindow : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        // The clips come from ffmpeg, a Linux program that Wine does not start.
        if (!Clips::get().ok(QStringLiteral("h264.mp4")))
            GTEST_SKIP() << "ffmpeg could not make the clips (under Wine it cannot be started)";
#endif
        runner = new ScriptedRunner;
        window = std::make_unique<FrmTiming>(platform, runner);
        window->resize(900, 600);
        window->show();
        window->activateWindow();
    }

    bool open(const QString& clip) {
        if (!Clips::get().ok(clip))
            return false;
        window->openVideo(Clips::get().path(clip));
        return QTest::qWaitFor([&] { return window->player().isOpen(); }, 15000);
    }

    // True once the picture shown carries the frame the window says it shows.
    bool showsItsFrame() {
        return QTest::qWaitFor(
            [&] { return numberOf(window->view().picture()) == window->player().frame(); }, 5000);
    }

    QString label(const char* name) const {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }

    // Lets go of a held key; the mark is made once the window is sure it was let go.
    bool release(Qt::Key k, std::size_t marksAfter) {
        QTest::keyRelease(window.get(), k);
        const auto& state = window->marks().state();
        return QTest::qWaitFor([&] { return state.left.size() + state.right.size() == marksAfter; },
                               2000);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(window.get(), k, mods);
    }

    RecordingPlatform platform;
    ScriptedRunner* runner = nullptr;
    std::unique_ptr<FrmTiming> window;
};

// On a screen smaller than the window would like (1366×768; the offscreen
// screen is smaller still) it opens whole, and the buttons that hand the
// figures on never scroll out of view with the side panel.
TEST(TimingWindowSize, OpensWholeOnTheScreenWithTheUseButtonsInView) {
    RecordingPlatform platform;
    FrmTiming window(platform, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(window.frameGeometry().height(), room.height());
    // 768 pixels less the panel and a title bar: what a laptop screen leaves.
    EXPECT_LE(window.minimumSizeHint().height(), 700);
    for (const char* name : {"cmdUseAnalysis", "cmdUseSubtask"}) {
        SCOPED_TRACE(name);
        auto* use = window.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(use, nullptr);
        for (QWidget* holder = use; holder; holder = holder->parentWidget())
            EXPECT_EQ(qobject_cast<QScrollArea*>(holder), nullptr);
    }
}

TEST_F(TimingWindow, StepsAndSeeksFrameExactly) {
    for (const QString clip : {"h264.mp4", "ntsc.mp4", "vp9.webm"}) {
        SCOPED_TRACE(clip.toStdString());
        ASSERT_TRUE(open(clip));
        FramePlayer& player = window->player();
        EXPECT_EQ(player.frameCount(), clip == "vp9.webm" ? 100 : clip == "ntsc.mp4" ? 120 : 120);
        ASSERT_TRUE(showsItsFrame());
        EXPECT_EQ(player.frame(), 0);
        struct Move {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            std::int64_t expected;
        };
        const std::int64_t last = player.frameCount() - 1;
        const std::int64_t second = std::llround(player.framesPerSecond());
        const Move moves[] = {
            {Qt::Key_Right, Qt::NoModifier, 1},
            {Qt::Key_Right, Qt::NoModifier, 2},
            {Qt::Key_Right, Qt::ShiftModifier, 2 + second},
            {Qt::Key_Left, Qt::NoModifier, 1 + second},
            {Qt::Key_End, Qt::NoModifier, last},
            {Qt::Key_Left, Qt::NoModifier, last - 1},
            {Qt::Key_Right, Qt::NoModifier, last},
            {Qt::Key_Right, Qt::NoModifier, last}, // no frame past the last
            {Qt::Key_Home, Qt::NoModifier, 0},
            {Qt::Key_Left, Qt::NoModifier, 0},
            {Qt::Key_Right, Qt::ShiftModifier, second},
            {Qt::Key_Left, Qt::ShiftModifier, 0},
        };
        for (const Move& move : moves) {
            key(move.key, move.mods);
            EXPECT_EQ(player.frame(), move.expected);
            EXPECT_TRUE(showsItsFrame()) << "frame " << move.expected;
            EXPECT_EQ(label("lblFrame"),
                      QStringLiteral("Frame %1 / %2").arg(move.expected).arg(last));
            EXPECT_EQ(label("lblTime"), FrmTiming::clockText(player.msOfFrame(move.expected)));
        }
        // The scrubber, forth and back across a keyframe.
        auto* scrubber = window->findChild<QSlider*>(QStringLiteral("sldScrubber"));
        for (int frame : {47, 46, 31, 29, 30}) {
            scrubber->setValue(frame);
            EXPECT_EQ(player.frame(), frame);
            EXPECT_TRUE(showsItsFrame()) << "frame " << frame;
        }
    }
}

// Steps after a jump, back steps across a keyframe, a return over frames
// kept and past them, and the first and last frames: the picture is always
// the frame the window says, whether the pictures kept hold the whole clip
// or only the fewest (then most steps decode again from a keyframe).
TEST_F(TimingWindow, StepsFrameExactlyAroundKeyframesAndWhatIsKept) {
    struct Case {
        const char* clip;
        std::size_t keptBytes;
    };
    for (const Case& c :
         {Case{"h264.mp4", 1}, Case{"h264.mp4", std::size_t{64} << 20}, Case{"vp9.webm", 1},
          Case{"hevc.mp4", 1}, Case{"hevc.mp4", std::size_t{64} << 20}}) {
        SCOPED_TRACE(std::string(c.clip) + (c.keptBytes == 1 ? ", fewest kept" : ", all kept"));
        window->player().setKeptBytes(c.keptBytes);
        ASSERT_TRUE(open(c.clip));
        FramePlayer& player = window->player();
        const std::int64_t last = player.frameCount() - 1;
        const std::int64_t keyframe = QString(c.clip).endsWith("webm") ? 25 : 30;
        struct Move {
            Qt::Key key;
            int times;
            std::int64_t expected; // after each press: the one before, plus or less one
        };
        auto walk = [&](std::int64_t from, const Move& move) {
            for (int i = 1; i <= move.times; ++i) {
                key(move.key);
                const std::int64_t expected = move.key == Qt::Key_Right ? std::min(from + i, last)
                                              : move.key == Qt::Key_Left
                                                  ? std::max<std::int64_t>(from - i, 0)
                                              : move.key == Qt::Key_End ? last
                                                                        : 0;
                ASSERT_EQ(player.frame(), expected);
                ASSERT_TRUE(showsItsFrame()) << "frame " << expected;
            }
        };
        // A jump into the second group, then steps forward from it.
        player.showFrame(keyframe + 15);
        ASSERT_TRUE(showsItsFrame());
        walk(keyframe + 15, {Qt::Key_Right, 3, 0});
        // Back across the keyframe, well past what the fewest kept hold.
        walk(keyframe + 18, {Qt::Key_Left, 25, 0});
        // Forward again over the frames kept and beyond them.
        walk(keyframe - 7, {Qt::Key_Right, 12, 0});
        // The last frames and the first.
        walk(0, {Qt::Key_End, 1, 0});
        walk(last, {Qt::Key_Left, 3, 0});
        walk(last - 3, {Qt::Key_Right, 4, 0});
        walk(0, {Qt::Key_Home, 1, 0});
        walk(0, {Qt::Key_Right, 2, 0});
        walk(2, {Qt::Key_Left, 3, 0});
    }
}

TEST_F(TimingWindow, PlaysAndStopsOnTheFrameItShows) {
    ASSERT_TRUE(open("h264.mp4"));
    key(Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->player().frame() >= 15; }, 10000));
    key(Qt::Key_Space);
    EXPECT_FALSE(window->player().playing());
    const std::int64_t stopped = window->player().frame();
    EXPECT_TRUE(showsItsFrame());
    EXPECT_EQ(window->player().frame(), stopped);
}

TEST_F(TimingWindow, ShowsPhoneVideoUpright) {
    ASSERT_TRUE(open("portrait.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->view().picture().isNull(); }, 5000));
    EXPECT_EQ(window->view().picture().size(), QSize(240, 320));
}

TEST_F(TimingWindow, MarksByHeldKeysAndFrameKeys) {
    ASSERT_TRUE(open("h264.mp4"));
    FramePlayer& player = window->player();
    player.showFrame(10);
    QTest::keyPress(window.get(), Qt::Key_J);
    // The key repeats while held: presses and releases marked as repeats.
    for (int i = 0; i < 10; ++i) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_J, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(window.get(), &release);
        QKeyEvent again(QEvent::KeyPress, Qt::Key_J, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(window.get(), &again);
        key(Qt::Key_Right);
    }
    ASSERT_TRUE(release(Qt::Key_J, 1));
    // A tap of K marks the one frame shown.
    QTest::keyPress(window.get(), Qt::Key_K);
    ASSERT_TRUE(release(Qt::Key_K, 2));
    EXPECT_EQ(window->hand(), Hand::Right);
    // S and D for the hand chosen, the frame shown being the last.
    window->setHand(Hand::Left);
    player.showFrame(30);
    key(Qt::Key_S);
    player.showFrame(35);
    key(Qt::Key_D);

    const auto& state = window->marks().state();
    ASSERT_EQ(state.left.size(), 2u);
    EXPECT_EQ(state.left[0].start.frame, 10);
    EXPECT_EQ(state.left[0].end.frame, 20);
    EXPECT_DOUBLE_EQ(state.left[0].end.ms, 20 * 1000.0 / 30);
    EXPECT_EQ(state.left[1].start.frame, 30);
    EXPECT_EQ(state.left[1].end.frame, 36);
    ASSERT_EQ(state.right.size(), 1u);
    EXPECT_EQ(state.right[0].start.frame, 20);
    EXPECT_EQ(state.right[0].end.frame, 21);

    // The observed period: In at frame 6, Out taking in frame 95: 90 frames, 3 s.
    player.showFrame(6);
    key(Qt::Key_I);
    player.showFrame(95);
    key(Qt::Key_O);
    const auto left = window->figures(Hand::Left);
    EXPECT_DOUBLE_EQ(left.observedSeconds, 3);
    EXPECT_EQ(left.exertions, 2);
    EXPECT_NEAR(left.exertionSeconds, 16 / 30.0, 1e-9);
    EXPECT_NEAR(*left.effortsPerMinute, 40, 1e-9);
    EXPECT_NEAR(*left.dutyCyclePercent, 100 * 16 / 90.0, 1e-9);
    EXPECT_EQ(label("figLeftExertions"), QStringLiteral("2"));
    EXPECT_EQ(label("figRightExertions"), QStringLiteral("1"));
    EXPECT_EQ(label("figLeftPerMinute"), QLocale().toString(40.0, 'f', 2));
}

TEST_F(TimingWindow, AReleaseAndPressTooCloseToBeLettingGoKeepTheKeyHeld) {
    ASSERT_TRUE(open("h264.mp4"));
    FramePlayer& player = window->player();
    player.showFrame(10);
    QTest::keyPress(window.get(), Qt::Key_J);
    player.showFrame(15);
    // A repeat X could not tell for one: a plain release and press at once.
    QTest::keyRelease(window.get(), Qt::Key_J);
    QTest::keyPress(window.get(), Qt::Key_J);
    player.showFrame(25);
    ASSERT_TRUE(release(Qt::Key_J, 1));
    const auto& left = window->marks().state().left;
    EXPECT_EQ(left[0].start.frame, 10);
    EXPECT_EQ(left[0].end.frame, 25);
    // The end is the frame shown when the key was let go, not when the wait ended.
    QTest::keyPress(window.get(), Qt::Key_J);
    player.showFrame(40);
    QTest::keyRelease(window.get(), Qt::Key_J);
    player.showFrame(60);
    ASSERT_TRUE(QTest::qWaitFor([&] { return left.size() == 2; }, 2000));
    EXPECT_EQ(left[1].start.frame, 25);
    EXPECT_EQ(left[1].end.frame, 40);
}

TEST_F(TimingWindow, RefinesDeletesAndUndoes) {
    ASSERT_TRUE(open("h264.mp4"));
    FramePlayer& player = window->player();
    player.showFrame(40);
    QTest::keyPress(window.get(), Qt::Key_J);
    player.showFrame(50);
    ASSERT_TRUE(release(Qt::Key_J, 1));
    TimingMarks& marks = window->marks();
    // Selected by a click on its bar: the window goes to its first frame.
    TimelineWidget& timeline = window->timeline();
    const QRect bar = timeline.barRect({Lane::Left, 0});
    ASSERT_FALSE(bar.isEmpty());
    player.showFrame(0);
    QTest::mouseClick(&timeline, Qt::LeftButton, {}, bar.center());
    EXPECT_EQ(marks.selection(), (Selection{Lane::Left, 0}));
    EXPECT_EQ(player.frame(), 40);

    key(Qt::Key_Left, Qt::AltModifier); // start 39
    key(Qt::Key_Left, Qt::AltModifier); // start 38
    EXPECT_EQ(player.frame(), 38);
    EXPECT_TRUE(showsItsFrame());
    key(Qt::Key_Right, Qt::ControlModifier); // end 51: the last frame shown is 50
    EXPECT_EQ(player.frame(), 50);
    EXPECT_EQ(marks.state().left[0].start.frame, 38);
    EXPECT_EQ(marks.state().left[0].end.frame, 51);
    // An edge never passes the other.
    for (int i = 0; i < 20; ++i)
        key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(marks.state().left[0].end.frame, 39);

    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(marks.state().left[0].end.frame, 40);
    for (int i = 0; i < 11; ++i)
        key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(marks.state().left[0].end.frame, 51);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(marks.state().left[0].end.frame, 50);

    key(Qt::Key_Delete);
    EXPECT_TRUE(marks.state().left.empty());
    EXPECT_EQ(label("figLeftExertions"), QStringLiteral("0"));
    key(Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(marks.state().left.size(), 1u);
    EXPECT_EQ(label("figLeftExertions"), QStringLiteral("1"));
    // Undone to the start: no marks, nothing more to undo.
    while (marks.undoStack()->canUndo())
        key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(marks.state().left.empty());
}

TEST_F(TimingWindow, OverlappingMarksOfAHandAreOne) {
    std::vector<Exertion> lane;
    auto at = [](std::int64_t frame) { return Instant{frame, frame * 40.0}; };
    TimingMarks::add(lane, {at(10), at(20)});
    TimingMarks::add(lane, {at(30), at(40)});
    TimingMarks::add(lane, {at(20), at(25)}); // touching: its own
    ASSERT_EQ(lane.size(), 3u);
    TimingMarks::add(lane, {at(24), at(32)}); // joins the last two
    ASSERT_EQ(lane.size(), 2u);
    EXPECT_EQ(lane[1], (Exertion{at(20), at(40)}));
    TimingMarks::add(lane, {at(5), at(3)}); // backwards, taken forwards
    EXPECT_EQ(lane.front(), (Exertion{at(3), at(5)}));
}

TEST_F(TimingWindow, SuggestionsCountOnlyOnceAccepted) {
    ASSERT_TRUE(open("h264.mp4"));
    auto* suggest = window->findChild<QPushButton*>(QStringLiteral("cmdSuggest"));
    EXPECT_FALSE(suggest->isEnabled()); // no rectangle yet
    VideoView& view = window->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.picture().isNull(); }, 5000));
    const QRectF shown = view.pictureRect();
    QTest::mousePress(&view, Qt::LeftButton, {}, shown.topLeft().toPoint() + QPoint(10, 10));
    QTest::mouseMove(&view, shown.center().toPoint());
    QTest::mouseRelease(&view, Qt::LeftButton, {}, shown.center().toPoint());
    EXPECT_FALSE(view.region().isEmpty());
    EXPECT_TRUE(view.region().width() < 170 && view.region().width() > 140);
    window->setHand(Hand::Right);
    window->player().showFrame(10);
    key(Qt::Key_I);
    QTest::mouseClick(suggest, Qt::LeftButton);
    ASSERT_TRUE(runner->startedWith);
    EXPECT_EQ(runner->startedWith->region, view.region());
    EXPECT_NEAR(runner->startedWith->from.value(), 1 / 3.0, 1e-9);
    EXPECT_FALSE(runner->startedWith->to);
    EXPECT_FALSE(suggest->isEnabled()); // one run at a time
    // The window stays usable meanwhile.
    key(Qt::Key_Right);
    EXPECT_EQ(window->player().frame(), 11);

    runner->finish({{{-1, 1000}, {-1, 1500}}, {{-1, 2000}, {-1, 2400}}, {{60, 2000}, {66, 2200}}});
    const auto& state = window->marks().state();
    ASSERT_EQ(state.suggested.size(), 2u); // the last overlapped the second: one
    EXPECT_EQ(state.suggested[0].start.frame, 30);
    EXPECT_EQ(state.suggested[0].end.frame, 45);
    EXPECT_EQ(state.suggestedFor, Hand::Right);
    EXPECT_EQ(window->figures(Hand::Right).exertions, 0);
    EXPECT_EQ(window->suggestionMethod(), QStringLiteral("scripted"));

    window->marks().select({Lane::Suggested, 0});
    key(Qt::Key_Right, Qt::ControlModifier); // adjusted before it is taken
    key(Qt::Key_Return);
    ASSERT_EQ(state.right.size(), 1u);
    EXPECT_EQ(state.right[0].end.frame, 46);
    ASSERT_EQ(state.suggested.size(), 1u);
    EXPECT_EQ(window->marks().selection(), (Selection{Lane::Suggested, 0}));
    key(Qt::Key_Backspace);
    EXPECT_TRUE(state.suggested.empty());
    EXPECT_EQ(window->figures(Hand::Right).exertions, 1);
    EXPECT_TRUE(state.left.empty());
    key(Qt::Key_Z, Qt::ControlModifier); // the rejected one is back
    EXPECT_EQ(state.suggested.size(), 1u);
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("cmdAcceptAll")),
                      Qt::LeftButton);
    EXPECT_EQ(state.right.size(), 2u);
    EXPECT_TRUE(state.suggested.empty());
}

TEST_F(TimingWindow, CancelsASuggestionAndTellsAFailure) {
    ASSERT_TRUE(open("h264.mp4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->view().picture().isNull(); }, 5000));
    window->view().setRegion({10, 10, 50, 50});
    auto* suggest = window->findChild<QPushButton*>(QStringLiteral("cmdSuggest"));
    QTest::mouseClick(suggest, Qt::LeftButton);
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("cmdCancelSuggestion"));
    EXPECT_TRUE(cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(runner->cancels, 1);
    EXPECT_FALSE(runner->running());
    EXPECT_TRUE(suggest->isEnabled());
    QTest::mouseClick(suggest, Qt::LeftButton);
    emit runner->failed(QStringLiteral("the decoder stopped"));
    const auto messages = platform.entriesOf(RecordingPlatform::Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QStringLiteral("the decoder stopped")));
    EXPECT_TRUE(window->marks().state().suggested.empty());
}

TEST_F(TimingWindow, StopwatchMarksAgainstTheClock) {
    window->setStopwatch(true);
    EXPECT_EQ(label("lblFrame"), QStringLiteral("Frame -"));
    // Marks before the clock runs are none.
    QTest::keyClick(window.get(), Qt::Key_J);
    EXPECT_TRUE(window->marks().state().left.empty());
    key(Qt::Key_Space);
    QTest::keyPress(window.get(), Qt::Key_K);
    const double pressed = window->now().ms;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->now().ms > pressed + 30; }, 5000));
    ASSERT_TRUE(release(Qt::Key_K, 1));
    key(Qt::Key_Space);
    const auto& right = window->marks().state().right;
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].start.frame, -1);
    EXPECT_EQ(right[0].end.frame, -1);
    EXPECT_GT(right[0].end.ms - right[0].start.ms, 30);
    const auto figures = window->figures(Hand::Right);
    EXPECT_EQ(figures.exertions, 1);
    EXPECT_NEAR(figures.observedSeconds, window->now().ms / 1000, 1e-9);
    // The clock stopped, the figures stand still.
    EXPECT_DOUBLE_EQ(window->figures(Hand::Right).observedSeconds, figures.observedSeconds);
    // Back to the video, the marks go once the analyst agrees.
    platform.answerNext(vantrel::platform::Answer::No);
    EXPECT_FALSE(window->setStopwatch(false));
    platform.answerNext(vantrel::platform::Answer::Yes);
    EXPECT_TRUE(window->setStopwatch(false));
    EXPECT_TRUE(window->marks().state().right.empty());
}

TEST_F(TimingWindow, HostileFilesGiveAMessage) {
    TempDir folder;
    const QString zero = folder.folder() + "/zero.mp4";
    const QString text = folder.folder() + "/notes.mp4";
    const QString truncated = folder.folder() + "/truncated.mp4";
    const QString missing = folder.folder() + "/missing.mp4";
    QFile(zero).open(QIODevice::WriteOnly);
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        f.write("These are the notes of the task, not a video.\n");
    }
    ASSERT_TRUE(Clips::get().ok("h264.mp4"));
    {
        QFile whole(Clips::get().path("h264.mp4"));
        whole.open(QIODevice::ReadOnly);
        QFile f(truncated);
        f.open(QIODevice::WriteOnly);
        f.write(whole.read(whole.size() / 3));
    }
    for (const QString& file : {zero, text, missing, truncated}) {
        SCOPED_TRACE(file.toStdString());
        const qsizetype before = platform.entriesOf(RecordingPlatform::Kind::Message).size();
        bool failed = false;
        const auto connection =
            QObject::connect(window.get(), &FrmTiming::videoFailed, [&] { failed = true; });
        window->openVideo(file);
        // A truncated file may open as far as it goes: then it steps through what it holds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return failed || window->player().isOpen(); }, 20000));
        QObject::disconnect(connection);
        if (failed) {
            const auto messages = platform.entriesOf(RecordingPlatform::Kind::Message);
            ASSERT_EQ(messages.size(), before + 1);
            EXPECT_TRUE(messages.back().text.contains(QFileInfo(file).fileName()));
        } else {
            EXPECT_EQ(file, truncated);
            key(Qt::Key_End);
            key(Qt::Key_Left);
        }
        // Still answering.
        key(Qt::Key_Home);
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_GE(platform.entriesOf(RecordingPlatform::Kind::Message).size(), 3);
    // And a good file opens after them.
    ASSERT_TRUE(open("h264.mp4"));
    EXPECT_TRUE(showsItsFrame());
}

TEST(TimingClock, ShowsMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(FrmTiming::clockText(0), "00:00.000");
    EXPECT_EQ(FrmTiming::clockText(65432.4), "01:05.432");
    EXPECT_EQ(FrmTiming::clockText(3725999.6), "62:06.000");
}

} // namespace

// The timing window keeping its studies and stills beside the analysis shown
// in the main window: saved with Ctrl+S, reopened with their video after a
// restart, a conflict with another analyst's save asked, a still printed on
// the analysis' report, unsaved marks asked about before they go.
#include "BoundWindowFixture.h"
#include "TempDir.h"
#include "TimingClips.h"

#include "data/timing/TimingBackends.h"
#include "forms/main/TimeFromVideo.h"
#include "forms/timing/FramePlayer.h"
#include "forms/timing/FrmTiming.h"
#include "forms/timing/StudyKeeper.h"
#include "forms/timing/VideoView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

using vantrel::data::timing::Link;
using vantrel::forms::StudyKeeper;
using vantrel::forms::timing::FrmTiming;
using vantrel::forms::timing::MarkState;
using vantrel::model::timing::Exertion;
using vantrel::model::timing::TimingStudy;
using vantrel::platform::Answer;
using vantrel::testing::RecordingPrinter;
using Kind = vantrel::testing::RecordingPlatform::Kind;

// Initialised before main runs, because the media backend has to be chosen before the test main
// makes the application. The value itself only gives the call a place to happen.
const bool kBackendChosen = [] {
    vantrel::forms::timing::chooseMediaBackend();
    return true;
}();

// One clip for the whole file: 4 s at 30 fps, its frames numbered.
const QString& clip() {
    // Both statics are made on the first call and live until the program ends. The folder is
    // declared first, so it exists when the clip is written and is removed only after the path is
    // gone. A failed ffmpeg run is remembered as an empty path and not tried again.
    static vantrel::testing::TempDir folder;
    static const QString made = [] {
        // 30 frames a second for 4 seconds make frames 0 to 119, with a keyframe at least every 30
        // frames.
        const vantrel::testing::ClipRecipe recipe{
            "task.mp4", "30", 4, {"-c:v", "libx264", "-g", "30", "-pix_fmt", "yuv420p"}};
        return vantrel::testing::makeNumberedClip(folder.folder(), recipe)
                   ? folder.folder() + "/task.mp4"
                   : QString();
    }();
    return made;
}

// Opens a store of its own on the database file, so that a test reads what was really written and
// not what the window holds in memory. It also plays the second analyst in the conflict test.
std::unique_ptr<StudyKeeper> keeperOf(const QString& databaseFile) {
    return std::make_unique<StudyKeeper>(
        vantrel::data::timing::openTimingStore(databaseFile.toStdString(), false));
}

class StudyWindowTest : public BoundWindowTest {
protected:
    // A skip in SetUp keeps the test body from running, so no test has to check for an empty clip
    // path itself.
    void SetUp() override {
        if (clip().isEmpty())
            GTEST_SKIP() << "ffmpeg could not make the clip";
    }

    // Null while no timing window is there. Tests ask again after a restart, since the old pointer
    // goes with the old main window.
    FrmTiming* timing() { return window->timeFromVideo().window(); }

    // The window opened from the main menu on the clip.
    FrmTiming* openOnClip(const QString& file = clip()) {
        m().miTimeFromVideo->trigger();
        FrmTiming* w = timing();
        if (!w)
            return nullptr;
        // No delay before the note shown during hashing: a clip this short could be hashed before
        // a delayed note came up, and the cancelled save needs one to cancel.
        w->setHashNoteAfter(0);
        w->openVideo(file);
        // The video opens asynchronously, so its frames can be used only after this wait. A
        // timeout gives null, as a missing window does, and the callers assert on it.
        if (!QTest::qWaitFor([&] { return w->player().isOpen(); }, 15000))
            return nullptr;
        return w;
    }

    // Two exertions of the left hand, frames 10-25 and 40-70, as the keys make them.
    static void markTwo(FrmTiming& w) {
        // The end of a mark is the first frame after it. D takes the frame shown as the last one,
        // so the second mark is ended on frame 69 and stored as 40-70. Together the marks hold 15
        // + 30 = 45 frames.
        for (auto [from, to] : {std::pair{10, 25}, std::pair{40, 70}}) {
            w.player().showFrame(from);
            QTest::keyClick(&w, Qt::Key_S);
            w.player().showFrame(to - 1);
            QTest::keyClick(&w, Qt::Key_D);
        }
    }

    // The modifier matters: S alone starts a mark.
    static void save(FrmTiming& w) { QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier); }

    // Analysis 1 is the one the main window shows after start(threeRows()).
    std::vector<vantrel::data::timing::StudySummary> stored(std::int64_t analysis = 1) {
        return keeperOf(appDir->databaseFile())->studiesOf(analysis);
    }

    QString messages() const { return platform.transcript().join("\n"); }
};

// The figures and the stored study are taken before the restart and compared after it, so that
// anything lost or altered between window, database and window again shows up.
TEST_F(StudyWindowTest, ASavedStudyReopensWithItsVideoAndFiguresAfterARestart) {
    start(threeRows());
    FrmTiming* w = openOnClip();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->findChild<QPushButton*>("cmdSaveStudy")->isEnabled());
    markTwo(*w);
    ASSERT_EQ(w->marks().state().left.size(), 2u);
    EXPECT_TRUE(w->hasUnsavedMarks());
    EXPECT_TRUE(w->isWindowModified());
    // Two exertions in 4 s are 30 efforts a minute, and 45 of 120 frames are a duty cycle of 37.5
    // percent.
    const auto figures = w->figures(vantrel::model::timing::Hand::Left);
    platform.clear();
    save(*w);
    EXPECT_TRUE(platform.transcript().isEmpty()) << messages().toStdString();
    ASSERT_TRUE(w->study());
    EXPECT_FALSE(w->hasUnsavedMarks());
    EXPECT_FALSE(w->isWindowModified());
    const auto studies = stored();
    ASSERT_EQ(studies.size(), 1u);
    EXPECT_EQ(studies[0].leftMarks, 2);
    EXPECT_EQ(studies[0].id, w->study()->id);
    const std::optional<TimingStudy> kept =
        keeperOf(appDir->databaseFile())->store().loadStudy(studies[0].id);
    ASSERT_TRUE(kept && kept->video);
    EXPECT_EQ(kept->video->sizeBytes, QFileInfo(clip()).size());
    // A SHA-256 digest has 32 bytes, which are 64 characters in hexadecimal.
    EXPECT_EQ(kept->video->sha256.size(), 64u);
    EXPECT_EQ(kept->left[1].start.frame, 40);
    EXPECT_EQ(kept->left[1].end.frame, 70);
    // No Out was set, so the observed period is stored as reaching the end of the video. Like the
    // end of a mark this is one past the last frame: 120, not 119.
    EXPECT_EQ(kept->observedTo.frame, w->player().frameCount());

    // Another analysis holds none.
    EXPECT_TRUE(stored(2).empty());

    // A restart: the main window and the timing window made anew.
    w->close();
    EXPECT_TRUE(platform.transcript().isEmpty()) << "saved: nothing to ask";
    // The application directory stays, and with it the database, while both windows go. From here
    // until it is assigned again, w points to nothing usable.
    window.reset();
    startOn(appDir->path());
    m().miTimeFromVideo->trigger();
    w = timing();
    ASSERT_NE(w, nullptr);
    const auto here = w->studiesHere();
    ASSERT_EQ(here.size(), 1u);
    platform.clear();
    ASSERT_TRUE(w->openStudy(here[0].id));
    // openStudy returns before the video is open, so the player has to be waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->player().isOpen(); }, 15000));
    EXPECT_TRUE(platform.transcript().isEmpty()) << "the same video: " << messages().toStdString();
    EXPECT_EQ(w->marks().state().left, kept->left);
    EXPECT_FALSE(w->marks().state().out) << "to the end of the video, as it was marked";
    const auto again = w->figures(vantrel::model::timing::Hand::Left);
    EXPECT_EQ(again.exertions, figures.exertions);
    EXPECT_DOUBLE_EQ(*again.dutyCyclePercent, *figures.dutyCyclePercent);
    EXPECT_DOUBLE_EQ(*again.effortsPerMinute, *figures.effortsPerMinute);
    EXPECT_FALSE(w->hasUnsavedMarks());
    // Viewing wrote nothing.
    EXPECT_EQ(keeperOf(appDir->databaseFile())->store().loadStudy(here[0].id), kept);

    // Changed and saved again: the same study, without hashing the video again.
    w->player().showFrame(90);
    QTest::keyClick(w, Qt::Key_S);
    // Ending on frame 99 gives the mark 90-100. It overlaps neither earlier mark; an overlap would
    // join them and the count would not rise to three.
    w->player().showFrame(99);
    QTest::keyClick(w, Qt::Key_D);
    // Set as a trap: if this save hashed the video again, the hash would be cancelled and the
    // third mark would not reach the database.
    platform.cancelWaitingAfter(0);
    save(*w);
    EXPECT_TRUE(platform.entriesOf(Kind::Waiting).isEmpty());
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].leftMarks, 3);
}

// The cases run in order on one copy, since the bytes must be changed while the file still exists.
// Each reopens the same study and expects one message, unchanged marks and the same figures.
TEST_F(StudyWindowTest, AVideoMovedOrChangedIsToldAndTheMarksStillGiveTheFigures) {
    vantrel::testing::TempDir dir;
    // A copy, because the clip is shared by the other tests and this one damages and deletes its
    // file.
    const QString copy = dir.filePath("copy.mp4");
    ASSERT_TRUE(QFile::copy(clip(), copy));
    start(threeRows());
    FrmTiming* w = openOnClip(copy);
    ASSERT_NE(w, nullptr);
    markTwo(*w);
    save(*w);
    ASSERT_TRUE(w->study());
    const std::int64_t id = w->study()->id;
    const auto figures = w->figures(vantrel::model::timing::Hand::Left);

    struct Case {
        const char* what;
        // Returns void because the ASSERT macros used in the lambdas can only stand in a function
        // that returns nothing.
        std::function<void()> change;
        QString told;
        bool opened;
    };
    const Case cases[] = {
        {"other bytes, same size",
         [&] {
             QFile file(copy);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Overwriting the last three bytes leaves the size as it was, so only the hash can
             // tell the difference. ReadWrite does not truncate the file, and leaving the lambda
             // closes it, which flushes the bytes before the study is opened.
             file.seek(file.size() - 3);
             file.write("xyz");
         },
         "contents differ", true},
        {"gone", [&] { ASSERT_TRUE(QFile::remove(copy)); }, "was not found", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        platform.clear();
        ASSERT_TRUE(w->openStudy(id));
        // With the file present the message may come only after openStudy has returned. For a
        // missing file it must already be there, so nothing is waited for.
        if (c.opened)
            ASSERT_TRUE(QTest::qWaitFor([&] { return platform.transcript().size() > 0; }, 15000));
        ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1) << messages().toStdString();
        EXPECT_TRUE(platform.entriesOf(Kind::Message)[0].text.contains(c.told))
            << messages().toStdString();
        EXPECT_EQ(w->player().isOpen(), c.opened);
        EXPECT_EQ(w->marks().state().left.size(), 2u);
        // With the file gone there is no player to give a length or a frame rate, so these figures
        // have to come from what the study stored. They are compared with a tolerance, not bit for
        // bit.
        const auto shown = w->figures(vantrel::model::timing::Hand::Left);
        EXPECT_EQ(shown.exertions, 2);
        EXPECT_NEAR(*shown.dutyCyclePercent, *figures.dutyCyclePercent, 1e-9);
        EXPECT_NEAR(shown.observedSeconds, figures.observedSeconds, 1e-9);
        EXPECT_FALSE(w->hasUnsavedMarks());
    }
    // The video found again where it is now: the marks stay with it.
    ASSERT_TRUE(QFile::copy(clip(), copy));
    // Opening a video while a study without one is shown must neither clear the marks nor detach
    // the study; otherwise the next save would make a second study.
    w->openVideo(copy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->player().isOpen(); }, 15000));
    EXPECT_EQ(w->marks().state().left.size(), 2u);
    ASSERT_TRUE(w->study());
    EXPECT_EQ(w->study()->id, id);
}

// The window keeps the study as it last read or saved it. Once the database holds something else,
// a save has to ask. The test goes through Cancel and Yes on a changed study, then No on a deleted
// one.
TEST_F(StudyWindowTest, AnotherAnalystsSaveIsAskedAndCancelKeepsTheMarks) {
    start(threeRows());
    FrmTiming* w = openOnClip();
    ASSERT_NE(w, nullptr);
    markTwo(*w);
    save(*w);
    ASSERT_TRUE(w->study());
    // Copied by value, as the window's own study changes with its later saves while the test still
    // needs the version both analysts began from.
    const TimingStudy mine = *w->study();

    // Someone else adds a mark of the right hand meanwhile.
    auto keeper = keeperOf(appDir->databaseFile());
    TimingStudy theirs = mine;
    // An instant is a frame and its time in milliseconds: frame 5 at 30 fps is 166.7 ms and frame
    // 9 is 300 ms, so the mark covers frames 5 to 8.
    theirs.right = {Exertion{{5, 5 * 1000.0 / 30}, {9, 9 * 1000.0 / 30}}};
    // Saved on top of the version the window also holds. This must succeed, or the window's next
    // save would meet no conflict.
    ASSERT_EQ(keeper->save(&mine, theirs, "B. Other").outcome,
              vantrel::data::timing::SaveOutcome::Saved);

    w->player().showFrame(100);
    QTest::keyClick(w, Qt::Key_S);
    // S and D on the same frame mark that single frame, 100-101, clear of the other two marks.
    QTest::keyClick(w, Qt::Key_D);
    ASSERT_EQ(w->marks().state().left.size(), 3u);
    platform.clear();
    // The answer is set before the save because the question is asked and answered within it.
    platform.answerNext(Answer::Cancel);
    save(*w);
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_TRUE(platform.entriesOf(Kind::Message)[0].text.contains("B. Other"));
    EXPECT_EQ(platform.entriesOf(Kind::Message)[0].buttons,
              vantrel::platform::Buttons::YesNoCancel);
    EXPECT_EQ(w->marks().state().left.size(), 3u) << "Cancel keeps the marks";
    EXPECT_TRUE(w->hasUnsavedMarks());
    EXPECT_EQ(keeper->store().loadStudy(mine.id)->right.size(), 1u) << "theirs stays";

    // Yes: mine replace theirs.
    platform.clear();
    // The question comes a second time because Cancel left the window on its old version. Yes
    // replaces the study as a whole and merges nothing, so the other analyst's mark of the right
    // hand goes.
    platform.answerNext(Answer::Yes);
    save(*w);
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    std::optional<TimingStudy> now = keeper->store().loadStudy(mine.id);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->left.size(), 3u);
    EXPECT_TRUE(now->right.empty());
    EXPECT_FALSE(w->hasUnsavedMarks());

    // Deleted meanwhile: asked, and Yes keeps it as a new study.
    ASSERT_EQ(keeper->remove(*now).outcome, vantrel::data::timing::DeleteOutcome::Deleted);
    w->player().showFrame(110);
    QTest::keyClick(w, Qt::Key_S);
    QTest::keyClick(w, Qt::Key_D);
    platform.clear();
    // The answer tried here is No. Nothing is stored and the marks stay unsaved, but the window
    // lets go of the deleted study: the next save asks nothing and makes a new study with an id of
    // its own.
    platform.answerNext(Answer::No);
    save(*w);
    EXPECT_TRUE(stored().empty()) << "No saves nothing";
    EXPECT_TRUE(w->hasUnsavedMarks());
    platform.clear();
    save(*w);
    EXPECT_TRUE(platform.transcript().isEmpty()) << "a new study now: " << messages().toStdString();
    ASSERT_EQ(stored().size(), 1u);
    // The two first marks and the single frames 100 and 110.
    EXPECT_EQ(stored()[0].leftMarks, 4);
    EXPECT_NE(stored()[0].id, mine.id);
}

TEST_F(StudyWindowTest, ACancelledHashOrANewAnalysisKeepsNothing) {
    start(threeRows());
    FrmTiming* w = openOnClip();
    ASSERT_NE(w, nullptr);
    markTwo(*w);
    auto* saveButton = w->findChild<QPushButton*>("cmdSaveStudy");
    ASSERT_TRUE(saveButton->isEnabled());
    // The hash of the video, cancelled on its note: nothing saved, the marks stay.
    platform.clear();
    // Cancels the hash as soon as its note is up. The save must then stop before it writes.
    platform.cancelWaitingAfter(0);
    save(*w);
    EXPECT_EQ(platform.entriesOf(Kind::Waiting).size(), 1);
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 0) << messages().toStdString();
    EXPECT_FALSE(w->study());
    EXPECT_EQ(w->marks().state().left.size(), 2u);
    // The tables come with the first study or still that is really kept. Neither opening the store
    // to look nor a cancelled save makes them.
    EXPECT_FALSE(keeperOf(appDir->databaseFile())->store().hasTables());

    // A new analysis, not saved: Save Study says why it cannot keep one.
    c().Command4->click();
    EXPECT_FALSE(saveButton->isEnabled());
    EXPECT_TRUE(saveButton->toolTip().contains("save it first"))
        << saveButton->toolTip().toStdString();
    EXPECT_FALSE(w->findChild<QPushButton*>("cmdKeepFrame")->isEnabled());
    platform.clear();
    // The shortcut still answers while the button is disabled, and tells the same reason as the
    // button's tooltip.
    save(*w);
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_EQ(platform.entriesOf(Kind::Message)[0].text, saveButton->toolTip());
    platform.clear();
    // F keeps a still of the frame shown, which needs a saved analysis just as a study does.
    QTest::keyClick(w, Qt::Key_F);
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_FALSE(keeperOf(appDir->databaseFile())->store().hasTables()) << "nothing written";
    EXPECT_EQ(w->marks().state().left.size(), 2u);
}

TEST_F(StudyWindowTest, AFrameKeptIsPrintedOnTheAnalysisReport) {
    start(threeRows());
    FrmTiming* w = openOnClip();
    ASSERT_NE(w, nullptr);
    w->player().showFrame(37);
    // The player's frame number can be ahead of the picture, so the test waits until the picture
    // itself carries the number. For 37 = 32 + 4 + 1 the bars 0, 2 and 5 are white.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return vantrel::testing::numberOf(w->view().picture()) == 37; }, 5000));
    platform.clear();
    QTest::keyClick(w, Qt::Key_F);
    EXPECT_TRUE(platform.transcript().isEmpty()) << messages().toStdString();
    EXPECT_TRUE(w->findChild<QLabel*>("lblStill")->text().contains("frame 37"));
    const auto stills = keeperOf(appDir->databaseFile())->stillsOf(Link::Analysis, 1);
    ASSERT_EQ(stills.size(), 1u);
    EXPECT_EQ(stills[0].at.frame, 37);
    // The clip's own width, whatever size the view shows it at.
    EXPECT_EQ(stills[0].width, 320);
    const QImage picture = keeperOf(appDir->databaseFile())->stillImage(stills[0].id);
    // A tolerance of 0 asks for exactly 37. The bars are read against a threshold of 190, between
    // their grey of 128 and white of 255, so slight changes of brightness do not alter the number.
    EXPECT_NEAR(vantrel::testing::numberOf(picture), 37, 0) << "the frame shown, kept";

    platform.clear();
    // Answers the print question in advance with one copy, so that the caption and the drawing are
    // each logged once.
    platform.printCopiesNext(1);
    m().miPrint->trigger();
    QStringList captions;
    int drawings = 0;
    for (const RecordingPrinter::Entry& entry : platform.printerLog().entries) {
        if (entry.call == RecordingPrinter::Call::Line && entry.text.startsWith("Still"))
            captions << entry.text;
        drawings += entry.call == RecordingPrinter::Call::Drawing;
    }
    // Frame 37 at 30 fps begins at 37 / 30 = 1.2333 s, shown as 00:01.233.
    EXPECT_EQ(captions, QStringList{"Still at 00:01.233 (frame 37) of task.mp4"});
    EXPECT_EQ(drawings, 1);
}

TEST_F(StudyWindowTest, UnsavedMarksAreAskedAboutBeforeTheyGo) {
    start(threeRows());
    FrmTiming* w = openOnClip();
    ASSERT_NE(w, nullptr);
    markTwo(*w);
    // Becomes null when the window is destroyed, which tells a window really gone from one merely
    // hidden. The plain pointer w cannot show this.
    QPointer<FrmTiming> alive(w);

    // The window's close: Cancel stays with the marks.
    platform.clear();
    platform.answerNext(Answer::Cancel);
    w->close();
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_EQ(platform.entriesOf(Kind::Message)[0].buttons,
              vantrel::platform::Buttons::YesNoCancel);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->marks().state().left.size(), 2u);

    // The main window's exit asks first about them; Cancel stays too.
    platform.clear();
    platform.answerNext(Answer::Cancel);
    window->close();
    EXPECT_TRUE(window->isVisible());
    // Exactly one message: Cancel on the marks ends the exit before anything else is asked.
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1) << messages().toStdString();
    EXPECT_TRUE(platform.entriesOf(Kind::Message)[0].text.contains("not saved"));
    EXPECT_TRUE(w->isVisible());

    // Yes saves them, and the window closes.
    platform.clear();
    platform.answerNext(Answer::Yes);
    w->close();
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0].leftMarks, 2);
    // The window is destroyed some time after close returns, so the event loop has to run before
    // the pointer is null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));

    // No lets them go without saving.
    w = openOnClip();
    ASSERT_NE(w, nullptr);
    markTwo(*w);
    // Follows the second window; the pointer is null since the first one went.
    alive = w;
    platform.clear();
    platform.answerNext(Answer::No);
    w->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 2000));
    // Still the one study saved by Yes above.
    EXPECT_EQ(stored().size(), 1u);
}

} // namespace

namespace {

// Marks not saved when the system ends the run (a logout, SIGTERM): kept
// without a question, offered at the next start on the same database, and
// put back as they were left, the video opened again; Save then stores them
// once, over the study they were typed on when there was one.
class KeptMarksTest : public StudyWindowTest {
protected:
    // Each file here is a set of marks waiting to be offered.
    QStringList keptFiles() const {
        return QDir(recovery.folder()).entryList({QStringLiteral("*.json")}, QDir::Files);
    }
    // Hides the main window instead of closing it, since closing would ask about unsaved marks.
    // The new window must be given the recovery folder again, and the log is cleared so that it
    // begins with the offer.
    void restart(const QString& applicationDir) {
        window->hide();
        window.reset();
        startOn(applicationDir);
        window->setRecoveryFolder(recovery.folder());
        platform.clear();
    }
    // Apart from the application directories, so the kept files outlast a restart and can be met
    // by a start on another database.
    vantrel::testing::TempDir recovery;
};

TEST_F(KeptMarksTest, AStopKeepsUnsavedMarksAndTheNextStartPutsThemBack) {
    // Each pass starts on a fresh database, but the recovery folder is shared, so a pass has to
    // leave it empty for the count of one file in the next to hold.
    for (const bool savedFirst : {false, true}) {
        SCOPED_TRACE(savedFirst ? "typed over a saved study" : "a new study");
        start(threeRows());
        window->setRecoveryFolder(recovery.folder());
        FrmTiming* w = openOnClip();
        ASSERT_NE(w, nullptr);
        markTwo(*w);
        if (savedFirst) {
            save(*w);
            ASSERT_EQ(stored().size(), 1u);
        }
        // More marks, of the right hand too, and the observed period.
        w->setHand(vantrel::model::timing::Hand::Right);
        w->player().showFrame(90);
        QTest::keyClick(w, Qt::Key_S);
        w->player().showFrame(99);
        QTest::keyClick(w, Qt::Key_D);
        w->player().showFrame(5);
        QTest::keyClick(w, Qt::Key_I);
        // A copy, because the window and its marks are gone by the time it is compared.
        const MarkState typed = w->marks().state();
        ASSERT_EQ(typed.right.size(), 1u);
        ASSERT_TRUE(w->hasUnsavedMarks());

        platform.clear();
        window->endWithoutQuestions();
        EXPECT_TRUE(platform.quitCalled());
        EXPECT_TRUE(platform.entriesOf(Kind::Message).isEmpty())
            << "no question while the system ends the run: " << messages().toStdString();
        ASSERT_EQ(keptFiles().size(), 1);
        ASSERT_EQ(stored().size(), savedFirst ? 1u : 0u) << "stored only when the analyst saves";

        restart(appDir->path());
        platform.answerNext(Answer::Yes);
        window->offerRecoveredForms();
        ASSERT_EQ(platform.transcript().size(), 1) << messages().toStdString();
        EXPECT_TRUE(platform.transcript()[0].startsWith(
            "When Vantrel was last ended by the system (a logout or a stop), the timing window "
            "had marks of the video task.mp4 that were not saved"))
            << messages().toStdString();
        EXPECT_TRUE(keptFiles().isEmpty()) << "offered once";
        w = timing();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        // The marks may be put back only once the video is open, so both are waited for.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return w->player().isOpen() && w->marks().state().right.size() == 1; }, 15000));
        // Compared as files, not as strings, so that two spellings of the same path count as
        // equal.
        EXPECT_EQ(QFileInfo(w->player().file()), QFileInfo(clip()));
        EXPECT_EQ(w->marks().state(), typed);
        EXPECT_EQ(w->hand(), vantrel::model::timing::Hand::Right);
        EXPECT_TRUE(w->hasUnsavedMarks());
        // Marks typed over a saved study come back attached to it. That is why the save below
        // replaces the study without a conflict question instead of adding a second one.
        EXPECT_EQ(w->study().has_value(), savedFirst);
        EXPECT_EQ(w->figures(vantrel::model::timing::Hand::Left).exertions, 2);

        platform.clear();
        save(*w);
        EXPECT_TRUE(platform.entriesOf(Kind::Message).isEmpty()) << messages().toStdString();
        const auto studies = stored();
        ASSERT_EQ(studies.size(), 1u) << "no second copy";
        EXPECT_EQ(studies[0].leftMarks, 2);
        EXPECT_EQ(studies[0].rightMarks, 1);
        EXPECT_FALSE(w->hasUnsavedMarks());
        // Saved: nothing more to keep.
        window->endWithoutQuestions();
        EXPECT_TRUE(keptFiles().isEmpty());
        window->hide();
        window.reset();
    }
}

TEST_F(KeptMarksTest, KeptMarksAreOfferedOnlyOnTheirDatabaseAndNoDeletesThem) {
    start(threeRows());
    window->setRecoveryFolder(recovery.folder());
    FrmTiming* w = openOnClip();
    ASSERT_NE(w, nullptr);
    markTwo(*w);
    window->endWithoutQuestions();
    ASSERT_EQ(keptFiles().size(), 1);

    // Holds the same rows as the first database, so only its being another database can keep the
    // offer back.
    AppDirWithDatabase other(threeRows());
    restart(other.path());
    window->offerRecoveredForms();
    EXPECT_TRUE(platform.transcript().isEmpty()) << "another database";
    EXPECT_EQ(keptFiles().size(), 1);

    restart(appDir->path());
    platform.answerNext(Answer::No);
    window->offerRecoveredForms();
    EXPECT_EQ(platform.transcript().size(), 1);
    EXPECT_TRUE(keptFiles().isEmpty()) << "No deletes them";
    // After No the timing window is not even made.
    EXPECT_EQ(timing(), nullptr);
    EXPECT_TRUE(stored().empty());
}

// The video moved away since: the marks come back all the same, and it is said.
TEST_F(KeptMarksTest, KeptMarksWhoseVideoIsGoneComeBackWithoutIt) {
    vantrel::testing::TempDir folder;
    const QString copy = folder.folder() + "/moved.mp4";
    ASSERT_TRUE(QFile::copy(clip(), copy));
    start(threeRows());
    window->setRecoveryFolder(recovery.folder());
    FrmTiming* w = openOnClip(copy);
    ASSERT_NE(w, nullptr);
    markTwo(*w);
    const MarkState typed = w->marks().state();
    window->endWithoutQuestions();
    // Removed after the marks were kept and before the restart, so the kept file names a video
    // that no longer exists.
    ASSERT_TRUE(QFile::remove(copy));

    restart(appDir->path());
    platform.answerNext(Answer::Yes);
    window->offerRecoveredForms();
    w = timing();
    ASSERT_NE(w, nullptr);
    // Checked without waiting: with no video to open, the marks must be back when
    // offerRecoveredForms returns.
    EXPECT_FALSE(w->player().isOpen());
    EXPECT_EQ(w->marks().state(), typed);
    EXPECT_TRUE(w->hasUnsavedMarks());
    const QStringList said = platform.transcript();
    // The first entry is the offer itself, the second the notice about the missing video.
    ASSERT_EQ(said.size(), 2) << messages().toStdString();
    EXPECT_TRUE(said[1].contains("moved.mp4")) << said[1].toStdString();
    EXPECT_TRUE(said[1].contains("no longer there")) << said[1].toStdString();
}

} // namespace

#include "DatabaseFixture.h"
#include "RecordingPlatform.h"
#include "forms/main/DataControl.h"
#include "forms/main/StartUp.h"
#include "forms/shared/AppInfo.h"
#include "forms/shared/Twips.h"
#include "forms/shared/VersionInfo.h"
#include "forms/splash/FrmSplash.h"

#include <QApplication>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using vantrel::forms::FrmSplash;
namespace twips = vantrel::forms::twips;

namespace {

// A splash whose hand-over shows a stand-in main window and notes whether the
// splash was still on the screen at that moment.
class SplashTest : public ::testing::Test {
protected:
    // The callback does not run here but at the hand-over, and it reads the fixture's members
    // then. A second call overwrites the pointer without deleting anything, so tests that loop
    // wait for the unloading before they open again.
    void open(int timerIntervalMs = FrmSplash::kTimerIntervalMs) {
        splash = new FrmSplash(
            [this] {
                ++mainShown;
                // Recorded before anything else happens, so neither the hook nor main.show() can
                // influence the answer. A splash that was already destroyed counts as not visible.
                splashVisibleWhenMainShown = splash && splash->isVisible();
                // Calling an empty std::function throws, and most tests leave this hook unset.
                if (beforeMainShows)
                    beforeMainShows();
                main.show();
                // The window is a member of the fixture, so the receiver of this pointer must not
                // delete it.
                return &main;
            },
            timerIntervalMs);
        splash->show();
    }

    // After a completed hand-over the pointer is null and the delete does nothing; otherwise it
    // removes a splash that is still waiting.
    void TearDown() override { delete splash; }

    // Searches all descendants by object name. The check is an EXPECT because gtest's ASSERT
    // macros need a function returning void, so after a failed lookup the caller still receives
    // null. Timer1 needs the explicit type, as a QTimer is no QWidget.
    template <typename T = QWidget> T* find(const char* name) const {
        T* widget = splash->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << "no control named " << name;
        return widget;
    }

    // The splash is unloaded once its deferred deletion has run.
    bool waitUntilUnloaded() {
        // qWaitFor runs the event loop, including deferred deletions, until the condition holds,
        // and returns false on its time limit. Callers assert the result.
        return QTest::qWaitFor([this] { return splash.isNull(); });
    }

    // Must return void for the ASSERT, which leaves only this helper and keeps the lines after it
    // from dereferencing a null splash.
    void expectStillWaiting() {
        EXPECT_EQ(mainShown, 0);
        ASSERT_FALSE(splash.isNull());
        EXPECT_TRUE(splash->isVisible());
        EXPECT_TRUE(find<QTimer>("Timer1")->isActive());
    }

    QPointer<FrmSplash> splash;
    QWidget main;
    // Counts the hand-overs rather than noting one, so that a second trigger taking effect would
    // show.
    int mainShown = 0;
    bool splashVisibleWhenMainShown = false;
    // Runs inside the hand-over, after the splash's visibility is noted and before the main window
    // shows.
    std::function<void()> beforeMainShows;
};

struct LabelCase {
    const char* name;
    QRect stored; // twips, inside Frame1
    qreal pointSize;
    bool bold;
    // Fixed compares the whole stored rectangle. The other two take the size from the text and
    // compare only the corner that stays put: top left for AutoLeft, top right for AutoRight.
    enum Sizing { Fixed, AutoLeft, AutoRight } sizing;
    QString text;
};

TEST_F(SplashTest, WindowFrameAndLabelsStandAtTheirPlacesWithTheirFontsAndTexts) {
    open();
    EXPECT_EQ(splash->objectName(), "frmSplash");
    EXPECT_EQ(splash->size(), twips::toPixels(QSize(7380, 4245)));
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint)) << "no title bar";
    EXPECT_EQ(splash->windowType(), Qt::SplashScreen) << "no task-bar button";
    EXPECT_TRUE(splash->windowTitle().isEmpty());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::center() rounds to whole pixels, so a difference of one pixel, over both axes
    // together, is allowed.
    EXPECT_LE((splash->geometry().center() - screen.center()).manhattanLength(), 1) << "centred";

    auto* frame = find<QFrame>("Frame1");
    EXPECT_EQ(frame->geometry(), twips::toPixels(150, 60, 7080, 4050));
    auto* logo = find<QLabel>("imgLogo");
    EXPECT_EQ(logo->geometry(), twips::toPixels(360, 795, 1455, 1305));
    EXPECT_TRUE(logo->hasScaledContents()) << "the icon is stretched to fill the box";
    ASSERT_FALSE(logo->pixmap().isNull());

    const LabelCase labels[] = {
        {"lblCompanyProduct",
         {1920, 720, 4560, 435},
         18,
         true,
         LabelCase::AutoLeft,
         vantrel::forms::kCompanyName},
        {"lblProductName", {1920, 1140, 4485, 765}, 32.25, true, LabelCase::AutoLeft, "Vantrel"},
        {"lblPlatform", {5580, 2340, 1275, 360}, 15.75, true, LabelCase::AutoRight, "Platform"},
        {"lblVersion",
         {5970, 2700, 885, 285},
         12,
         true,
         LabelCase::AutoRight,
         "Version " VANTREL_TEST_VERSION},
        {"lblCopyright",
         {4560, 3360, 2415, 255},
         8.25,
         false,
         LabelCase::Fixed,
         vantrel::forms::kLegalCopyright},
        {"lblWarning",
         {480, 3660, 5415, 195},
         8.25,
         false,
         LabelCase::Fixed,
         " Warning: Do not duplicate"},
    };
    for (const LabelCase& expected : labels) {
        SCOPED_TRACE(expected.name);
        auto* label = find<QLabel>(expected.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->parentWidget(), frame);
        EXPECT_EQ(label->text(), expected.text);
        EXPECT_TRUE(label->font().families().contains("Arial"));
        // Exact comparison works because the sizes are whole or quarter points, such as 8.25 and
        // 32.25, which binary floating point holds exactly.
        EXPECT_EQ(label->font().pointSizeF(), expected.pointSize);
        EXPECT_EQ(label->font().bold(), expected.bold);
        EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        const QRect stored = twips::toPixels(expected.stored.x(), expected.stored.y(),
                                             expected.stored.width(), expected.stored.height());
        switch (expected.sizing) {
        case LabelCase::Fixed:
            EXPECT_EQ(label->geometry(), stored);
            break;
        case LabelCase::AutoLeft:
            EXPECT_EQ(label->geometry().topLeft(), stored.topLeft());
            EXPECT_EQ(label->size(), label->sizeHint()) << "auto-sized";
            break;
        case LabelCase::AutoRight:
            EXPECT_TRUE(label->alignment() & Qt::AlignRight);
            EXPECT_EQ(label->geometry().topRight(), stored.topRight()) << "grows to the left";
            EXPECT_EQ(label->size(), label->sizeHint()) << "auto-sized";
            break;
        }
    }
    // The two right-aligned labels end 225 twips inside the frame's right edge.
    EXPECT_EQ(find<QLabel>("lblVersion")->geometry().right() + 1, twips::toPixels(7080 - 225));
}

TEST(SplashVersion, IsVersionAndTheThreeNumbersWithoutLeadingZeros) {
    EXPECT_EQ(vantrel::forms::versionText(), "Version " VANTREL_TEST_VERSION);
    EXPECT_EQ(vantrel::forms::versionText(), "Version " + vantrel::forms::kApplicationVersion);
    EXPECT_EQ(vantrel::forms::versionText(10, 0, 12), "Version 10.0.12");
}

TEST_F(SplashTest, TimerRunsThreeSecondsFromLoad) {
    open();
    auto* timer = find<QTimer>("Timer1");
    // Only the interval is read; the test does not wait the three seconds.
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(mainShown, 0);
}

TEST_F(SplashTest, TimerShowsTheMainWindowBeforeTheSplashGoes) {
    // With an interval of 0 the timer fires once the event loop runs, which happens inside the
    // wait below.
    open(0);
    ASSERT_TRUE(waitUntilUnloaded());
    EXPECT_EQ(mainShown, 1);
    EXPECT_TRUE(splashVisibleWhenMainShown) << "the splash stays up while the main window loads";
    EXPECT_TRUE(main.isVisible());
}

TEST_F(SplashTest, KeysWithACharacterHandOverAndTheSplashStaysUntilTheMainWindowIsUp) {
    struct KeyCase {
        const char* target; // the control the key is sent to; key preview catches it
        Qt::Key key;
    } cases[] = {{"frmSplash", Qt::Key_A},      {"frmSplash", Qt::Key_Return},
                 {"frmSplash", Qt::Key_Space},  {"frmSplash", Qt::Key_Escape},
                 {"lblProductName", Qt::Key_Z}, {"Frame1", Qt::Key_5}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.target);
        SCOPED_TRACE(int(c.key));
        mainShown = 0;
        open();
        // findChild looks at descendants only, so the splash itself cannot be found by its name
        // and is picked directly.
        QWidget* target = QString(c.target) == "frmSplash" ? splash.data() : find(c.target);
        QTest::keyClick(target, c.key);
        EXPECT_EQ(mainShown, 1);
        EXPECT_TRUE(splashVisibleWhenMainShown) << "no moment without a window";
        // The timer can still be looked up here because the deletion is deferred until the event
        // loop runs.
        EXPECT_FALSE(find<QTimer>("Timer1")->isActive());
        ASSERT_TRUE(waitUntilUnloaded());
        // Each round must begin without a main window on the screen.
        main.hide();
    }
}

TEST_F(SplashTest, KeysWithoutACharacterDoNothing) {
    open();
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Down, Qt::Key_F1, Qt::Key_F5, Qt::Key_Shift,
                        Qt::Key_Control, Qt::Key_Home}) {
        SCOPED_TRACE(int(key));
        QTest::keyClick(splash, key);
        QTest::keyClick(find("lblVersion"), key);
        expectStillWaiting();
    }
}

TEST_F(SplashTest, AClickOnTheFramesOwnAreaHandsOver) {
    open();
    // Inside the frame, left of the logo and above the warning.
    QTest::mouseClick(find("Frame1"), Qt::LeftButton, {}, twips::toPixels(QPoint(150, 2500)));
    EXPECT_EQ(mainShown, 1);
    EXPECT_TRUE(splashVisibleWhenMainShown);
    ASSERT_TRUE(waitUntilUnloaded());
}

// Watches, at every event of the application, that the splash or the main
// window is on the screen, from the splash's first showing until the main
// window's.
class AlwaysAWindow : public QObject {
public:
    // Held as a QWidget: the filter also sees the events sent while the
    // splash is being destroyed, when it is no longer a FrmSplash.
    AlwaysAWindow(QPointer<FrmSplash>& splash, QWidget& main)
        : m_splash(static_cast<QWidget*>(splash.data())), m_main(main) {
        // A filter on the application object sees the events of every object in the main thread,
        // so the check runs at each of them.
        qApp->installEventFilter(this);
    }
    ~AlwaysAWindow() override { qApp->removeEventFilter(this); }
    int blankMoments = 0;
    bool mainSeen = false;

protected:
    bool eventFilter(QObject*, QEvent*) override {
        // windowHandle() is null until the native window exists, so it is tested before
        // isExposed().
        const bool splashUp =
            m_splash && m_splash->windowHandle() && m_splash->windowHandle()->isExposed();
        const bool mainUp = m_main.windowHandle() && m_main.windowHandle()->isExposed();
        // Both flags latch: counting starts once the splash has been exposed and ends for good
        // once the main window has been.
        m_splashSeen = m_splashSeen || splashUp;
        mainSeen = mainSeen || mainUp;
        if (m_splashSeen && !mainSeen && !splashUp)
            ++blankMoments;
        // Returning false lets the event go on to its receiver; the filter only watches.
        return false;
    }

private:
    QPointer<QWidget> m_splash;
    QWidget& m_main;
    bool m_splashSeen = false;
};

TEST_F(SplashTest, SomeWindowIsOnTheScreenAtEveryMomentOfTheHandOver) {
    enum class Trigger { Timer, Key, Click };
    for (Trigger trigger : {Trigger::Timer, Trigger::Key, Trigger::Click}) {
        SCOPED_TRACE(int(trigger));
        main.hide();
        // The short interval is for the timer round alone; the other rounds keep the long one so
        // that the key or click comes first.
        open(trigger == Trigger::Timer ? 50 : FrmSplash::kTimerIntervalMs);
        AlwaysAWindow watch(splash, main);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(splash));
        if (trigger == Trigger::Key)
            QTest::keyClick(splash, Qt::Key_A);
        else if (trigger == Trigger::Click)
            QTest::mouseClick(find("Frame1"), Qt::LeftButton, {},
                              twips::toPixels(QPoint(150, 2500)));
        ASSERT_TRUE(waitUntilUnloaded());
        EXPECT_TRUE(watch.mainSeen);
        EXPECT_EQ(watch.blankMoments, 0);
    }
}

TEST_F(SplashTest, HasNoCaptionAndIsASplashScreenToTheWindowManager) {
    open();
    EXPECT_TRUE(splash->windowTitle().isEmpty());
    EXPECT_EQ(splash->windowType(), Qt::SplashScreen);
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST_F(SplashTest, ClicksOnTheLogoTheLabelsOrTheMarginDoNothing) {
    open();
    for (const char* name : {"imgLogo", "lblCompanyProduct", "lblProductName", "lblPlatform",
                             "lblVersion", "lblCopyright", "lblWarning"}) {
        SCOPED_TRACE(name);
        QTest::mouseClick(find(name), Qt::LeftButton);
        expectStillWaiting();
    }
    // The margin between the window's edge and the frame.
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(2, 2));
    // The frame ends at 150 + 7080 = 7230 of 7380 twips across and 60 + 4050 = 4110 of 4245 down,
    // so this corner point lies outside it.
    QTest::mouseClick(splash, Qt::LeftButton, {},
                      QPoint(splash->width() - 3, splash->height() - 2));
    expectStillWaiting();
}

TEST_F(SplashTest, OnlyTheFirstTriggerCounts) {
    open(0); // the timer is due at the next turn of the event loop
    QTest::keyClick(splash, Qt::Key_A);
    ASSERT_FALSE(splash.isNull()) << "still waiting for its deletion";
    QTest::keyClick(splash, Qt::Key_B);
    QTest::mouseClick(find("Frame1"), Qt::LeftButton, {}, twips::toPixels(QPoint(150, 2500)));
    ASSERT_TRUE(waitUntilUnloaded());
    // A stopped timer stays silent: one due after it has fired, and it has not.
    bool later = false;
    QTimer::singleShot(20, Qt::PreciseTimer, [&later] { later = true; });
    ASSERT_TRUE(QTest::qWaitFor([&later] { return later; }));
    EXPECT_EQ(mainShown, 1);
}

TEST_F(SplashTest, ClosingFromOutsideDoesNotUnloadIt) {
    open();
    // close() returns false when the widget ignores its close event.
    EXPECT_FALSE(splash->close()) << "no close box; only a hand-over unloads it";
    expectStillWaiting();
}

TEST_F(SplashTest, TheRunGoesOnWhenTheSplashClosesBeforeTheMainWindowShows) {
    // The main window's load may wait on a message box, whose event loop runs
    // while no window is on the screen.
    beforeMainShows = [] {
        QEventLoop messageBox;
        // Ends the nested loop on its first turns, as if the box were answered at once.
        QTimer::singleShot(0, &messageBox, &QEventLoop::quit);
        messageBox.exec();
    };
    open();
    QSignalSpy lastWindowClosed(qApp, &QGuiApplication::lastWindowClosed);
    // Posted rather than sent now, so that the hand-over happens inside exec() below.
    QTimer::singleShot(0, splash, [this] { QTest::keyClick(splash, Qt::Key_A); });
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &main, [this] {
        // mainShown is already 1 while the nested loop runs, so only the visibility tells that the
        // hand-over got past it.
        if (mainShown && main.isVisible())
            QCoreApplication::exit(7);
    });
    watcher.start(0);
    // A quit caused by the last window closing would return 0, so 7 can only come from the
    // watcher.
    EXPECT_EQ(QApplication::exec(), 7) << "the run ends only when the main window says so";
    EXPECT_EQ(mainShown, 1);
    EXPECT_EQ(lastWindowClosed.count(), 0) << "the splash's closing is no last window closing";
}

TEST(SplashStartUp, HandsOverToTheMainWindowWhichLoadsAndActivates) {
    AppDirWithDatabase appDir{{{{"employer", "Assembly"}}, {{"employer", "Packing"}}}};
    vantrel::testing::RecordingPlatform platform;
    // Declared after the database folder and the platform, so it is destroyed before them. The
    // callback fills it by reference while the wait below runs.
    std::unique_ptr<vantrel::forms::FrmStrain> window;
    QPointer<FrmSplash> splash = new FrmSplash(
        [&] {
            return vantrel::forms::showStrainWindow(
                window, platform, vantrel::platform::AppFiles::inFolder(appDir.path()));
        },
        0);
    splash->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return splash.isNull(); }));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // The first activation went to the last row and back, so the count is complete.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->controls().Data1->caption() == "Record: 1 of 2"; }));
    EXPECT_EQ(window->controls().txtEmployer->text(), "Assembly");
    EXPECT_TRUE(platform.transcript().isEmpty());
}

} // namespace

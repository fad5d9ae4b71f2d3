// run-browser-benchmark [--rows N]: what the analyst waits for, measured on
// an X display (DISPLAY, under a window manager; scripts/bench.sh starts Xvfb
// and openbox) with the real windows of a run on a Strain.mdb of N generated
// rows (default 1,000,000), made with the generator when missing and kept in
// the temporary folder for the next run. Input goes through the X server
// (xdotool); a step ends when its paint has reached the X server.
//   start-up: the splash, its 3 s, the main window usable with "Record: 1 of N"
//   open:     the click on Browse Database until the grid's first screen is painted
//   Ctrl+End, and a drag of the scroll bar to the middle, until painted
//   find:     File > Find of a text no row holds, beside a raw LIKE scan, and
//             the longest time the window went without painting meanwhile
//   memory:   peak resident memory of a run with the grid open (a fresh process)
//   peer:     DB Browser for SQLite opening the same file (when installed)
// Ends with one line per goal:
//   goal <name>: <measured> (goal <bound>) met|missed
// The exit code is 1 when a goal is missed. Not a test.

#include "BenchSupport.h"
#include "SampleRows.h"
#include "WindowProbes.h"
#include "forms/browser/BrowserLauncher.h"
#include "forms/browser/BrowserModel.h"
#include "forms/browser/DbGrid.h"
#include "forms/browser/FrmStrainData.h"
#include "forms/find/FrmFind.h"
#include "forms/main/DataControl.h"
#include "forms/main/FrmStrain.h"
#include "forms/main/StartUp.h"
#include "forms/main/StrainControls.h"
#include "forms/main/StrainMenus.h"
#include "forms/splash/FrmSplash.h"
#include "platform/AppFiles.h"
#include "platform/Platform.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vantrel::forms::FrmStrain;
using vantrel::forms::FrmStrainData;
namespace fs = std::filesystem;

// Five sessions are run, so each median below over five figures is the third smallest. Find is
// measured in the first three only, so its median is the second smallest of three.
constexpr int kRounds = 5;
// It must occur in none of the three searched columns: a match would end the search early, and
// rawLikeScan throws when it counts one.
constexpr char kMissingText[] = "zqxj";

// The default end is evaluated at the call, so msSince(start) reads the clock anew. When painted()
// is passed as the end, the wait for the paint belongs to the measured time.
double msSince(Clock::time_point start, Clock::time_point end = Clock::now()) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

using vantrel::bench::fixed;
using vantrel::bench::Goal;
using vantrel::bench::median;
using vantrel::bench::peakResidentKb;
using vantrel::bench::syncX;

// Records the messages the windows would show, and answers nothing.
class SilentPlatform : public vantrel::platform::Platform {
public:
    using Answer = vantrel::platform::Answer;
    // Returning the default answer at once keeps a message box from blocking the run. The time
    // noted here is where find() stops its clock.
    Answer messageBox(QWidget*, const QString& text, const QString&, vantrel::platform::Buttons,
                      vantrel::platform::Icon, Answer defaultAnswer, const QString&) override {
        lastMessage = text;
        lastMessageAt = Clock::now();
        return defaultAnswer;
    }
    void beep() override {}
    void setMousePointer(vantrel::platform::MousePointer) override {}
    void showHelpContents(QWidget*, const QString&) override {}
    void sendKeys(const vantrel::platform::KeyStroke&) override {}
    void quit() override {}
    std::optional<int> choosePrintCopies(QWidget*) override { return std::nullopt; }
    std::unique_ptr<vantrel::platform::Printer> openPrinter() override { return nullptr; }
    std::optional<QString> readRegistryString(vantrel::platform::RegistryRoot, const QString&,
                                              const QString&) override {
        return std::nullopt;
    }
    bool startProgram(const QString&) override { return false; }
    bool fileExists(const QString&) override { return false; }

    // Session::find clears this before it searches, so a text left by an earlier step cannot pass
    // for the search's own answer.
    QString lastMessage;
    Clock::time_point lastMessageAt;
};

// Watches every event of the application: when input arrives, and each paint of a grid.
class Watch : public QObject {
public:
    // Installed on the application, the filter sees an event before its receiver does. It returns
    // false throughout, so the events go on unchanged and the windows behave as they would without
    // it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        // A scroll area paints through its viewport, so the receiver of the paint is a child of
        // the grid and the name is looked for on the parent.
        case QEvent::Paint:
            if (watched->parent() && watched->parent()->objectName() == "DBGrid1")
                ++gridPaints;
            break;
        // Only the first press on the watched button is kept until a step resets pressedAt, so a
        // later press cannot move the start of a measurement.
        case QEvent::MouseButtonPress:
            if (watched == pressOn && !pressedAt)
                pressedAt = Clock::now();
            break;
        // Qt can hand one key press to the window and then to widgets inside it, passing this
        // filter more than once; the earliest time is the one kept.
        case QEvent::KeyPress:
            if (!keyAt && static_cast<QKeyEvent*>(event)->key() == Qt::Key_End)
                keyAt = Clock::now();
            break;
        // The left button must be down, so that moving the pointer onto the handle before the drag
        // does not start the clock.
        case QEvent::MouseMove:
            if (watched == dragOn && !dragAt &&
                (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton))
                dragAt = Clock::now();
            break;
        default:
            break;
        }
        return false;
    }

    // Runs on through the whole session without a reset; a step compares it with a value it noted
    // before its input arrived.
    int gridPaints = 0;
    // These two are compared by address only. A step sets its target and resets the matching time
    // before it sends input.
    QObject* pressOn = nullptr;
    QObject* dragOn = nullptr;
    std::optional<Clock::time_point> pressedAt;
    std::optional<Clock::time_point> keyAt;
    std::optional<Clock::time_point> dragAt;
};

// Polls the condition between short turns of the event loop, which is what lets input and paints
// arrive at all. The condition is tested before the time limit, and false means that the limit has
// passed without it holding.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 120000) {
    const auto start = Clock::now();
    while (!done()) {
        if (msSince(start) > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Ends a step: the pending paints done and on the X server.
Clock::time_point painted() {
    // The order matters: the event loop first turns pending updates into drawing requests, and the
    // sync then covers those requests. Synced first, the step would end before its last paint was
    // sent.
    QCoreApplication::processEvents();
    syncX();
    return Clock::now();
}

void xdotool(const QStringList& arguments) {
    // Detached, because the receiving windows live in this process: waiting for xdotool here would
    // stop the event loop that has to take its input. If the input does not arrive, the caller's
    // waitFor runs out and the step throws.
    QProcess::startDetached(QStringLiteral("xdotool"), arguments);
}

QString number(int value) {
    return QString::number(value);
}

// Points are given to xdotool inside the window: what Qt believes of a
// window's place on the screen can lag behind the window manager's moves.
QString windowId(const QWidget& widget) {
    // This is the id of the top-level window, also for a button inside it, so the points sent with
    // it must first be mapped to that window.
    return QString::number(widget.window()->winId());
}

// The row count is part of the folder's name because the file itself must be called Strain.mdb. A
// file already there is taken as it stands, without counting its rows; to have it made again,
// delete the folder.
fs::path ensureAppDir(std::uint64_t rows) {
    const fs::path dir =
        fs::temp_directory_path() / "vantrel-bench" / ("browser-" + std::to_string(rows));
    const fs::path file = dir / "Strain.mdb";
    if (!fs::exists(file)) {
        fs::create_directories(dir);
        std::cout << "Generating " << rows << " rows into " << file << " ..." << std::flush;
        const auto start = Clock::now();
        vantrel::tools::generateStrainDatabase(file, rows);
        std::cout << " " << fixed(msSince(start) / 1000, 1) << " s\n";
    }
    std::cout << file << ": " << rows << " rows, "
              << fixed(double(fs::file_size(file)) / (1024.0 * 1024.0), 0) << " MB\n";
    return dir;
}

// A step appends one value when it succeeds, so back() is the current round's figure. The find
// vectors end up shorter than the others, since not every round searches.
struct Figures {
    std::vector<double> startUpBeyondSplash;
    std::vector<double> open;
    std::vector<double> ctrlEnd;
    std::vector<double> drag;
    std::vector<double> find;
    std::vector<double> findGap;
};

// One run as the analyst makes it: start, Browse Database, Ctrl+End, a drag
// of the scroll bar to the middle, and (withFind) File > Find in the main window.
class Session {
public:
    // Needs a QApplication to exist already. The filter is in place before any window is made, so
    // no paint or input of the session is missed.
    Session(const fs::path& dir, std::int64_t rows) : m_dir(dir), m_rows(rows) {
        qApp->installEventFilter(&m_watch);
    }
    // The browser is unloaded while the main window that owns its launcher still exists. The
    // splash goes before the window and the StartUp object, because its callback uses both. The
    // QPointer is null if the splash has already been deleted, and deleting null does nothing. The
    // two turns of the event loop let deferred work finish before the next session.
    ~Session() {
        qApp->removeEventFilter(&m_watch);
        if (m_window)
            m_window->browser().unload();
        QCoreApplication::processEvents();
        delete m_splash;
        m_window.reset();
        m_startUp.reset();
        QCoreApplication::processEvents();
    }

    void startUp(Figures& figures) {
        const auto start = Clock::now();
        // The clock is already running, so making the StartUp object counts as start-up time.
        m_startUp = std::make_unique<vantrel::forms::StartUp>(
            vantrel::platform::AppFiles::inFolder(QString::fromStdString(m_dir)));
        // The callback fills m_window, which stays null until the splash calls it; the wait below
        // therefore tests the pointer first.
        m_splash = new vantrel::forms::FrmSplash(
            [this] { return m_startUp->showStrainWindow(m_window, m_platform); });
        m_splash->show();
        // Written without digit grouping, as in "Record: 1 of 1000000"; the caption must match it
        // exactly. The total in it shows that the rows have been counted.
        const QString bar = "Record: 1 of " + QString::number(m_rows);
        if (!waitFor([&] {
                return m_window && m_window->isVisible() && m_window->isActiveWindow() &&
                       m_window->controls().Data1->caption() == bar;
            }))
            throw std::runtime_error("the main window never showed " + bar.toStdString());
        // The splash's fixed interval is taken off, leaving what the program itself adds: with an
        // interval of 3,000 ms, 3,240 ms from start to paint is recorded as 240.
        figures.startUpBeyondSplash.push_back(msSince(start, painted()) -
                                              vantrel::forms::FrmSplash::kTimerIntervalMs);
    }

    FrmStrainData& browse(Figures& figures) {
        QPushButton* browse = m_window->controls().cmdBrowse;
        // Target and time are set before the click is sent, so that the press cannot arrive while
        // the watch still looks elsewhere.
        m_watch.pressOn = browse;
        m_watch.pressedAt.reset();
        const QPoint at = browse->mapTo(browse->window(), browse->rect().center());
        xdotool({"mousemove", "--window", windowId(*browse), number(at.x()), number(at.y()),
                 "click", "1"});
        // Follows the paint counter until the press is seen, then stands still. If the counter was
        // 12 at the last look before the press, the step ends at 13 or more, so older paints do
        // not count.
        int paintsBefore = 0;
        if (!waitFor([&] {
                FrmStrainData* browser = m_window->browser().window();
                if (!m_watch.pressedAt)
                    paintsBefore = m_watch.gridPaints;
                return browser && browser->isVisible() && m_watch.pressedAt &&
                       m_watch.gridPaints > paintsBefore;
            }))
            throw std::runtime_error("the browser never painted its grid");
        // Time runs from the press reaching this process, which leaves out how long xdotool took
        // to start.
        figures.open.push_back(msSince(*m_watch.pressedAt, painted()));
        FrmStrainData& browser = *m_window->browser().window();
        const auto* grid = browser.DBGrid1();
        // A grid can paint while it is still empty, and such a paint would give a flattering time;
        // the first cell must hold text for the figure to stand.
        if (grid->model()->rowCount() < 1 || grid->model()->index(0, 0).data().toString().isEmpty())
            throw std::runtime_error("the grid shows no first row");
        // Ctrl+End goes to whichever window has the focus, so the browser gets up to five seconds
        // to become active. A timeout is not an error here: ctrlEnd() fails by itself if the key
        // goes astray.
        waitFor([&] { return browser.isActiveWindow(); }, 5000);
        return browser;
    }

    void ctrlEnd(FrmStrainData& browser, Figures& figures) {
        vantrel::forms::DbGrid& grid = *browser.DBGrid1();
        m_watch.keyAt.reset();
        xdotool({"key", "ctrl+End"});
        // As in browse(), the counter is followed until the key arrives, so only a later paint can
        // end the step.
        int paintsBefore = 0;
        if (!waitFor([&] {
                if (!m_watch.keyAt)
                    paintsBefore = m_watch.gridPaints;
                // Rows count from zero: with 1,000,000 rows the last one is 999,999.
                return m_watch.keyAt && grid.currentRow() == m_rows - 1 &&
                       m_watch.gridPaints > paintsBefore;
            }))
            throw std::runtime_error("Ctrl+End never reached the last row");
        figures.ctrlEnd.push_back(msSince(*m_watch.keyAt, painted()));
        // The current row alone does not prove that the model has its full length, so the row
        // count is compared as well, after the time is taken.
        if (grid.browserModel()->rows() != m_rows)
            throw std::runtime_error("the grid does not hold every row");
    }

    void dragToMiddle(FrmStrainData& browser, Figures& figures) {
        QScrollBar& bar = *browser.DBGrid1()->verticalScrollBar();
        // The style works out where the handle lies from these values. They are copied by hand
        // because the scroll bar's own function for filling the option is protected.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = bar.orientation();
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.singleStep = bar.singleStep();
        option.pageStep = bar.pageStep();
        const QRect handle = bar.style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                         QStyle::SC_ScrollBarSlider, &bar);
        const QPoint from = bar.mapTo(&browser, handle.center());
        // The drag ends at the centre of the bar, so the handle's centre lands there and the value
        // comes close to the middle of the range.
        const QPoint to = bar.mapTo(&browser, QPoint(bar.width() / 2, bar.height() / 2));
        const QString window = windowId(browser);
        m_watch.dragOn = &bar;
        m_watch.dragAt.reset();
        // One xdotool process does the whole drag, which keeps its parts in order. The first pause
        // lets the press take hold of the handle before the pointer moves, the second lets the
        // move be handled before the release. The first pause is not measured, as the clock starts
        // with the first move under a held button.
        xdotool({"mousemove", "--window", window, number(from.x()), number(from.y()), "mousedown",
                 "1", "sleep", "0.2", "mousemove", "--window", window, number(to.x()),
                 number(to.y()), "sleep", "0.3", "mouseup", "1"});
        // A pixel stands for many rows, so the exact middle cannot be expected. With a range of 0
        // to 1,000 the middle is 500 and the tolerance 50, and values from 450 to 550 are
        // accepted.
        const int middle = (bar.maximum() + bar.minimum()) / 2;
        int paintsBefore = 0;
        if (!waitFor([&] {
                if (!m_watch.dragAt)
                    paintsBefore = m_watch.gridPaints;
                return m_watch.dragAt && std::abs(bar.value() - middle) <= bar.maximum() / 20 &&
                       m_watch.gridPaints > paintsBefore;
            })) {
            throw std::runtime_error(
                "the drag never reached the middle: the bar stands at " +
                std::to_string(bar.value()) + " of " + std::to_string(bar.maximum()) +
                (bar.isVisible() ? "" : ", hidden") + (m_watch.dragAt ? "" : ", no drag seen") +
                ", handle at " + std::to_string(from.x()) + "," + std::to_string(from.y()) +
                " in the window");
        }
        figures.drag.push_back(msSince(*m_watch.dragAt, painted()));
        // The button is still held when the time is taken. Waiting for the release keeps the next
        // step from working against a held handle.
        waitFor([&] { return !bar.isSliderDown(); }, 5000);
    }

    // File > Find of a text no row holds: until "No Record Found.", and the
    // longest time without a turn of the event loop (a paint) meanwhile.
    void find(Figures& figures) {
        FrmStrain& window = *m_window;
        window.activateWindow();
        waitFor([&] { return window.isActiveWindow(); }, 5000);
        Clock::time_point clicked;
        // Triggering the menu action below does not come back until the dialog has closed, so the
        // dialog has to be filled in from a timer that fires in its event loop.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* dialog =
                qobject_cast<vantrel::forms::FrmFind*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Stopped before the click, because the search may turn the event loop and a second
            // firing would click again.
            answer.stop();
            dialog->txtFind()->setText(kMissingText);
            // Taken before the click, which is delivered directly and may run the search to its
            // end before it returns.
            clicked = Clock::now();
            QTest::mouseClick(dialog->cmdFind(), Qt::LeftButton);
        });
        double longestGap = 0;
        Clock::time_point lastTick;
        QTimer ticks;
        ticks.setInterval(10);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            // Until the click, clicked is still zero and gaps are ignored. The later of the last
            // tick and the click starts a gap: with a tick at 95, a click at 100 and the next tick
            // at 130, the gap is 30 ms, not 35.
            if (clicked.time_since_epoch().count() != 0)
                longestGap = std::max(longestGap, msSince(std::max(lastTick, clicked), now));
            lastTick = now;
        });
        m_platform.lastMessage.clear();
        answer.start();
        ticks.start();
        window.menus().miFind->trigger();
        ticks.stop();
        if (m_platform.lastMessage != "No Record Found.")
            throw std::runtime_error("find: expected No Record Found., got " +
                                     m_platform.lastMessage.toStdString());
        // Ends at the message, so closing the dialog afterwards is not charged to the search.
        figures.find.push_back(msSince(clicked, m_platform.lastMessageAt));
        // The stretch from the last tick to the message has no tick of its own to close it, so it
        // is added here. If a tick came after the message the value is negative and the maximum
        // drops it.
        longestGap = std::max(longestGap, msSince(lastTick, m_platform.lastMessageAt));
        figures.findGap.push_back(longestGap);
    }

private:
    fs::path m_dir;
    std::int64_t m_rows;
    // Declared before m_window, so it is destroyed after the window that was given it.
    SilentPlatform m_platform;
    Watch m_watch;
    std::unique_ptr<vantrel::forms::StartUp> m_startUp;
    std::unique_ptr<FrmStrain> m_window;
    // The splash may be deleted elsewhere before the session ends; the QPointer then turns null,
    // so the destructor does not delete it twice.
    QPointer<vantrel::forms::FrmSplash> m_splash;
};

// One raw LIKE scan of the three columns, as SQLite does it on its own.
double rawLikeScan(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // The one parameter ?1 serves all three columns, so a single bind is enough.
    sqlite3_prepare_v2(db,
                       "SELECT uniqueid FROM Strain WHERE employer LIKE ?1 OR job LIKE ?1 "
                       "OR task LIKE ?1",
                       -1, &statement, nullptr);
    // The leading % means that no index can narrow the search, so the scan has to read the whole
    // table.
    const std::string pattern = std::string("%") + kMissingText + "%";
    sqlite3_bind_text(statement, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    // Started after opening and preparing, so only the scan is timed. As no row matches, the first
    // step does the whole of it.
    const auto start = Clock::now();
    int found = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        ++found;
    const double ms = msSince(start);
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    if (found != 0)
        throw std::runtime_error("the search text occurs in the data");
    return ms;
}

// The old in-process steps, on the open browser: Page Down, Down and jumps
// of the scroll bar, each with its repaint.
Goal scrollSteps(FrmStrainData& browser) {
    vantrel::forms::DbGrid& grid = *browser.DBGrid1();
    grid.setFocus();
    QScrollBar& bar = *grid.verticalScrollBar();
    // The fixed seed makes the jumps go to the same places in each run over the same range.
    std::mt19937_64 random(7);
    std::vector<double> paging;
    std::vector<double> stepping;
    std::vector<double> jumping;
    // repaint() draws before it returns, where update() would only queue the paint, so the drawing
    // falls inside the measured time. The X server is not waited for, unlike in the steps driven
    // by xdotool.
    const auto stepWith = [&](std::vector<double>& into, const std::function<void()>& step) {
        const auto start = Clock::now();
        step();
        grid.viewport()->repaint();
        into.push_back(msSince(start));
    };
    for (int i = 0; i < 200; ++i)
        stepWith(paging, [&] { QTest::keyClick(&grid, Qt::Key_PageDown); });
    for (int i = 0; i < 200; ++i)
        stepWith(stepping, [&] { QTest::keyClick(&grid, Qt::Key_Down); });
    for (int i = 0; i < 500; ++i) {
        // The remainder runs from 0 to the maximum inclusive: with a maximum of 999 there are
        // 1,000 possible positions.
        const int to = int(random() % std::uint64_t(bar.maximum() + 1));
        stepWith(jumping, [&] { bar.setValue(to); });
    }
    // The goal is judged by the slowest kind of step: medians of 2, 1 and 6 ms give 6.
    const double slowest = std::max({median(paging), median(stepping), median(jumping)});
    std::cout << "  in-process steps: Page Down " << fixed(median(paging), 2) << " ms, Down "
              << fixed(median(stepping), 2) << " ms, scroll bar jump " << fixed(median(jumping), 2)
              << " ms (medians)\n";
    return {"browser-scroll-step", fixed(slowest, 2) + " ms median", "30 ms", slowest <= 30};
}

// A fresh process makes one run with the grid open, Ctrl+End and the drag,
// and reports its peak resident memory.
int memoryRun(const fs::path& dir, std::int64_t rows) {
    Figures ignored;
    Session session(dir, rows);
    session.startUp(ignored);
    FrmStrainData& browser = session.browse(ignored);
    session.ctrlEnd(browser, ignored);
    session.dragToMiddle(browser, ignored);
    // This must stay the last line on standard output, since ensureAppDir has printed there before
    // and peakMbInChild reads the last line only.
    std::cout << peakResidentKb() << "\n";
    return 0;
}

double peakMbInChild(std::int64_t rows) {
    QProcess child;
    // Starts this same executable again. A peak does not fall once reached, so measuring here
    // would include what the earlier sessions and searches used.
    child.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                {"--rows", QString::number(rows), "--memory-run"});
    child.waitForFinished(600000);
    bool ok = false;
    // Trimming removes the final line break, so that last() is the number and not an empty piece.
    // A last line of 51200 KB gives 50 MB.
    const double kb = child.readAllStandardOutput().trimmed().split('\n').last().toDouble(&ok);
    if (!ok || child.exitCode() != 0)
        throw std::runtime_error("the memory run failed");
    return kb / 1024.0;
}

// DB Browser for SQLite, launched on the same file with the table on show:
// until its window is up and it has used no processor time for 0.5 s; and its
// peak memory then.
std::optional<std::pair<double, double>> peerOpen(const fs::path& file) {
    QProcess peer;
    const auto start = Clock::now();
    peer.start(QStringLiteral("sqlitebrowser"),
               {"-R", "-t", "Strain", QString::fromStdString(file.string())});
    if (!peer.waitForStarted(10000))
        return std::nullopt;
    const std::string stat = "/proc/" + std::to_string(peer.processId()) + "/stat";
    // Processor time from the stat file, in clock ticks. The program name in it stands in
    // parentheses and may hold spaces, so reading starts behind the last ")". The first word there
    // is field 3, and fields 14 and 15 are user and system time.
    const auto cpuTicks = [&] {
        std::ifstream in(stat);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long long utime = 0;
        long long stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14)
                utime = std::stoll(field);
            if (i == 15)
                stime = std::stoll(field);
        }
        return utime + stime;
    };
    const auto hasWindow = [&] {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {"search", "--onlyvisible", "--pid", QString::number(peer.processId())});
        search.waitForFinished(5000);
        return !search.readAllStandardOutput().trimmed().isEmpty();
    };
    // No real reading is negative, so the first one counts as a change and starts the idle time.
    long long ticks = -1;
    auto lastChange = Clock::now();
    bool shown = false;
    while (msSince(start) < 120000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const long long now = cpuTicks();
        if (now != ticks) {
            ticks = now;
            lastChange = Clock::now();
        }
        // Once a window has been seen, the search is skipped, which spares starting another
        // xdotool process on each turn.
        shown = shown || hasWindow();
        if (shown && msSince(lastChange) >= 500)
            break;
    }
    // Read before the kill, because the process's /proc entry goes away with it.
    const double peakMb =
        double(peakResidentKb("/proc/" + std::to_string(peer.processId()) + "/status")) / 1024.0;
    peer.kill();
    peer.waitForFinished(5000);
    if (!shown)
        return std::nullopt;
    // Ends at the last use of the processor, not at the end of the idle wait: last active at 900
    // ms and noticed at 1,400 ms, it reports 900.
    return std::make_pair(msSince(start, lastChange), peakMb);
}

bool peerInstalled() {
    return QProcess::execute(QStringLiteral("sh"), {"-c", "command -v sqlitebrowser >/dev/null"}) ==
           0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The steps need xdotool and an X server to sync with, so other Qt platforms are refused. Code
    // 2 tells a run that could not be made from one that missed a goal.
    if (QGuiApplication::platformName() != "xcb") {
        std::cerr
            << "run-browser-benchmark: needs an X display (run it through scripts/bench.sh)\n";
        return 2;
    }
    std::int64_t rows = 1'000'000;
    bool memory = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rows" && i + 1 < argc) {
            rows = std::stoll(argv[++i]);
        } else if (argument == "--memory-run") {
            // Meant for the child process that peakMbInChild starts; the usage text leaves it out.
            memory = true;
        } else {
            std::cerr << "usage: run-browser-benchmark [--rows N]\n";
            return 2;
        }
    }
    try {
        const fs::path dir = ensureAppDir(std::uint64_t(rows));
        if (memory)
            return memoryRun(dir, rows);
        // Whole millions are shortened in the goal names: 2,000,000 becomes 2M, while 1,500,000
        // stays 1500000.
        const std::string size = rows >= 1'000'000 && rows % 1'000'000 == 0
                                     ? std::to_string(rows / 1'000'000) + "M"
                                     : std::to_string(rows);
        // Warm the operating system's cache, so that every side reads from memory.
        rawLikeScan(dir / "Strain.mdb");

        Figures figures;
        std::vector<double> raw;
        std::optional<Goal> scroll;
        for (int round = 0; round < kRounds; ++round) {
            // Destroyed at the end of the round, so the next one starts with its windows gone. The
            // browser reference below is valid only until then.
            Session session(dir, rows);
            session.startUp(figures);
            FrmStrainData& browser = session.browse(figures);
            session.ctrlEnd(browser, figures);
            session.dragToMiddle(browser, figures);
            // Comes after the timed steps of its round, so its 900 scrolling steps cannot disturb
            // them.
            if (round == 0)
                scroll = scrollSteps(browser);
            if (round < 3) {
                // The raw scan runs right before the search it is compared with, under much the
                // same load.
                raw.push_back(rawLikeScan(dir / "Strain.mdb"));
                session.find(figures);
            }
            std::cout << "  round " << round + 1 << ": start-up +"
                      << fixed(figures.startUpBeyondSplash.back(), 0)
                      << " ms beyond the splash, open " << fixed(figures.open.back(), 0)
                      << " ms, Ctrl+End " << fixed(figures.ctrlEnd.back(), 0) << " ms, drag "
                      << fixed(figures.drag.back(), 0) << " ms";
            if (round < 3)
                std::cout << ", find " << fixed(figures.find.back(), 0) << " ms (raw LIKE "
                          << fixed(raw.back(), 0) << " ms, longest without painting "
                          << fixed(figures.findGap.back(), 0) << " ms)";
            std::cout << "\n";
        }
        // By now the last session is gone, so the child's windows do not compete with it for focus
        // and input.
        const double peakMb = peakMbInChild(rows);

        const double startUp = median(figures.startUpBeyondSplash);
        const double open = median(figures.open);
        const double ctrlEnd = median(figures.ctrlEnd);
        const double drag = median(figures.drag);
        // Dividing by the raw scan takes the machine's speed out of the goal: 660 ms against 600
        // ms is 1.1, within the bound of 1.2.
        const double findRatio = median(figures.find) / median(raw);
        // The worst round counts here, not the median, since a single long freeze is what the
        // analyst would notice.
        const double gap = *std::max_element(figures.findGap.begin(), figures.findGap.end());
        std::cout << "medians: start-up +" << fixed(startUp, 0) << " ms, open " << fixed(open, 0)
                  << " ms, Ctrl+End " << fixed(ctrlEnd, 0) << " ms, drag " << fixed(drag, 0)
                  << " ms, find " << fixed(median(figures.find), 0) << " ms vs raw LIKE "
                  << fixed(median(raw), 0) << " ms; peak memory " << fixed(peakMb, 1) << " MB\n";

        std::vector<Goal> goals;
        goals.push_back({"browser-open-" + size + "-rows", fixed(open, 0) + " ms click to painted",
                         "300 ms", open <= 300});
        goals.push_back({"start-up-" + size + "-rows",
                         "+" + fixed(startUp, 0) + " ms beyond the splash", "300 ms",
                         startUp <= 300});
        goals.push_back({"ctrl-end-" + size + "-rows", fixed(ctrlEnd, 0) + " ms to painted",
                         "100 ms", ctrlEnd <= 100});
        goals.push_back({"drag-to-middle-" + size + "-rows", fixed(drag, 0) + " ms to painted",
                         "100 ms", drag <= 100});
        goals.push_back({"peak-memory-grid-open-" + size + "-rows", fixed(peakMb, 1) + " MB",
                         "64 MB", peakMb < 64});
        goals.push_back({"find-" + size + "-rows", fixed(findRatio, 2) + "x one raw LIKE scan",
                         "1.2x", findRatio <= 1.2});
        goals.push_back({"find-keeps-painting-" + size + "-rows",
                         fixed(gap, 0) + " ms longest without painting", "500 ms", gap <= 500});
        if (scroll)
            goals.push_back(*scroll);

        if (!peerInstalled()) {
            std::cout << "peer: DB Browser for SQLite (sqlitebrowser) is not installed; no peer "
                         "figures in this run\n";
        } else {
            std::vector<double> peerMs;
            double peerMb = 0;
            for (int round = 0; round < 3; ++round) {
                const auto peer = peerOpen(dir / "Strain.mdb");
                // A failed launch ends the peer rounds, but figures from earlier ones are kept and
                // used.
                if (!peer)
                    break;
                peerMs.push_back(peer->first);
                peerMb = std::max(peerMb, peer->second);
            }
            if (peerMs.empty()) {
                std::cout << "peer: DB Browser for SQLite did not show a window\n";
            } else {
                // A peer median of 1,500 ms against 250 ms for the browser gives 6, which meets
                // the goal of 5.
                const double ratio = median(peerMs) / open;
                std::cout << "peer: DB Browser for SQLite, launch to first screen idle: "
                          << fixed(median(peerMs), 0) << " ms, peak memory " << fixed(peerMb, 1)
                          << " MB\n";
                goals.push_back({"browser-open-vs-peer-" + size + "-rows",
                                 fixed(ratio, 1) + "x faster than DB Browser for SQLite", "5x",
                                 ratio >= 5});
            }
        }
        return vantrel::bench::reportGoals(goals) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "run-browser-benchmark: " << error.what() << "\n";
        return 2;
    }
}

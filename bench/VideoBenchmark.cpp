// run-video-benchmark: the timing window as the analyst waits for it, on an
// X display (DISPLAY, as scripts/bench.sh starts it) or offscreen when there
// is none, on clips made here with ffmpeg and kept in the build folder:
//   step:  Right pressed (through the X server, xdotool) on a 720p and a
//          1080p H.264 clip with B-frames, until the picture of the next
//          frame is painted in the window's video view and on the X server;
//          50 steps forward, then 50 back, from the middle of a group of
//          pictures; median and 90th percentile
//   open:  the window's open of a one-hour 720p clip until its first frame
//          is painted; a fresh process each run, median of five
// Every figure on all cores and on two (taskset -c 0,1). The frames carry
// their number, so a stale picture painted after a seek is not counted.
// Ends with one line per goal:
//   goal <name>: <measured> (goal <bound>) met|missed
// The exit code is 1 when a goal is missed. Not a test.

#include "BenchSupport.h"
#include "SyntheticClips.h"
#include "WindowProbes.h"
#include "forms/timing/FrmTiming.h"
#include "forms/timing/VideoView.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vantrel::bench::fixed;
using vantrel::bench::Goal;
using vantrel::bench::median;
using vantrel::bench::syncX;
using vantrel::forms::timing::FrmTiming;
using vantrel::tools::ClipRecipe;

namespace {

constexpr int kSteps = 50;
constexpr std::int64_t kFirstStep = 100; // inside the first group of pictures
constexpr int kOpenRuns = 5;

double msSince(Clock::time_point start, Clock::time_point end = Clock::now()) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

bool waitFor(const std::function<bool()>& done, int timeoutMs = 60000) {
    const auto start = Clock::now();
    while (!done()) {
        if (msSince(start) > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The events pending done, paints included, and on the X server.
Clock::time_point painted() {
    QCoreApplication::processEvents();
    syncX();
    return Clock::now();
}

bool onX() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The number the frame of a clip made with frameNumbers shows; -1 for no picture.
std::int64_t numberOf(const QImage& picture) {
    if (picture.isNull())
        return -1;
    const int strip = std::min(picture.height(), picture.width() / 4);
    const QImage luma =
        picture.copy(0, 0, picture.width(), strip).convertToFormat(QImage::Format_Grayscale8);
    return vantrel::tools::readFrameNumber(luma.constBits(), static_cast<int>(luma.bytesPerLine()),
                                           luma.width());
}

// When the arrow key reached the application, and when the view was last
// painted with the frame awaited.
class Watch : public QObject {
public:
    explicit Watch(const QWidget& view) : m_view(view) {}
    void expect(std::int64_t frame) {
        m_frame = frame;
        keyAt.reset();
        shown = false;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && !keyAt) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Right || key == Qt::Key_Left)
                keyAt = Clock::now();
        } else if (event->type() == QEvent::Paint && watched == &m_view && !shown) {
            shown =
                numberOf(static_cast<const vantrel::forms::timing::VideoView&>(m_view).picture()) ==
                m_frame;
        }
        return false;
    }
    std::optional<Clock::time_point> keyAt;
    bool shown = false;

private:
    const QWidget& m_view;
    std::int64_t m_frame = -1;
};

// The timing window shown, active and on the screen.
void showWindow(FrmTiming& window) {
    window.resize(1200, 900);
    window.show();
    window.activateWindow();
    if (!waitFor([&] {
            return window.windowHandle() && window.windowHandle()->isExposed() &&
                   (!onX() || window.isActiveWindow());
        }))
        throw std::runtime_error("the timing window never came up");
    painted();
}

void pressKey(FrmTiming& window, Qt::Key key) {
    if (onX())
        QProcess::startDetached(QStringLiteral("xdotool"),
                                {QStringLiteral("key"), key == Qt::Key_Right
                                                            ? QStringLiteral("Right")
                                                            : QStringLiteral("Left")});
    else
        QTest::keyClick(&window, key);
}

// One process: the clip opened, then the steps. Prints the milliseconds of
// each step forward on one line and of each step back on the next.
int stepRun(int argc, char** argv, const QString& file) {
    QApplication app(argc, argv);
    vantrel::platform::QtPlatform platform;
    FrmTiming window(platform, nullptr);
    Watch watch(window.view());
    app.installEventFilter(&watch);
    showWindow(window);
    watch.expect(0);
    window.openVideo(file);
    if (!waitFor([&] { return watch.shown; }))
        throw std::runtime_error("the clip's first frame was never painted");
    watch.expect(kFirstStep);
    window.player().showFrame(kFirstStep);
    if (!waitFor([&] { return watch.shown; }))
        throw std::runtime_error("the frame the steps start from was never painted");
    for (int direction : {1, -1}) {
        for (int i = 0; i < kSteps; ++i) {
            const std::int64_t to = window.player().frame() + direction;
            watch.expect(to);
            pressKey(window, direction > 0 ? Qt::Key_Right : Qt::Key_Left);
            if (!waitFor([&] { return watch.keyAt && watch.shown; }, 20000))
                throw std::runtime_error("frame " + std::to_string(to) + " was never painted");
            std::cout << (i ? " " : "") << fixed(msSince(*watch.keyAt, painted()), 1);
            if (window.player().frame() != to)
                throw std::runtime_error("the window says frame " +
                                         std::to_string(window.player().frame()) + ", not " +
                                         std::to_string(to));
            // The analyst's pace: a look at the frame before the next key.
            const auto look = Clock::now();
            waitFor([&] { return msSince(look) > 100; });
        }
        std::cout << "\n";
    }
    return 0;
}

// One process: the window's open until the first frame is painted. Prints the milliseconds.
int openRun(int argc, char** argv, const QString& file) {
    QApplication app(argc, argv);
    vantrel::platform::QtPlatform platform;
    FrmTiming window(platform, nullptr);
    Watch watch(window.view());
    app.installEventFilter(&watch);
    showWindow(window);
    watch.expect(0);
    const auto start = Clock::now();
    window.openVideo(file);
    if (!waitFor([&] { return watch.shown; }))
        throw std::runtime_error("the video's first frame was never painted");
    std::cout << fixed(msSince(start, painted()), 1) << "\n";
    return 0;
}

// A run of this program in a process of its own, on two cores when asked.
std::string runChild(const QStringList& arguments, bool twoCores) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString self = QString::fromStdString(fs::read_symlink("/proc/self/exe").string());
    if (twoCores)
        child.start(QStringLiteral("taskset"),
                    QStringList{QStringLiteral("-c"), QStringLiteral("0,1"), self} + arguments);
    else
        child.start(self, arguments);
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        throw std::runtime_error("a run of " + arguments.join(QLatin1Char(' ')).toStdString() +
                                 " failed");
    return child.readAllStandardOutput().toStdString();
}

std::vector<double> numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> values;
    for (double v; in >> v;)
        values.push_back(v);
    return values;
}

double percentile90(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.9 * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

fs::path clipFolder() {
    const fs::path folder = VANTREL_VIDEO_CLIPS;
    fs::create_directories(folder);
    return folder;
}

// A clip of a task at this size with numbered frames, made once.
fs::path stepClip(int width, int height) {
    const fs::path file =
        clipFolder() / ("steps-" + std::to_string(width) + "x" + std::to_string(height) + ".mp4");
    if (fs::exists(file))
        return file;
    ClipRecipe recipe;
    recipe.width = width;
    recipe.height = height;
    recipe.seconds = 12;
    recipe.noise = 2;
    recipe.exertions = vantrel::tools::taskExertions(recipe.seconds, 1, 3, 0.5, 2, 7);
    recipe.frameNumbers = true;
    const fs::path part = fs::path(file).replace_extension(".part.mp4");
    vantrel::tools::makeClip(recipe, part);
    fs::rename(part, file);
    return file;
}

// An hour of 720p: a numbered minute copied sixty times over, made once.
fs::path hourClip() {
    const fs::path file = clipFolder() / "hour-1280x720.mp4";
    if (fs::exists(file))
        return file;
    const fs::path minute = clipFolder() / "minute-1280x720.mp4";
    if (!fs::exists(minute)) {
        ClipRecipe recipe;
        recipe.width = 1280;
        recipe.height = 720;
        recipe.seconds = 60;
        recipe.noise = 2;
        recipe.exertions = vantrel::tools::taskExertions(recipe.seconds, 1, 3, 0.5, 2, 11);
        recipe.frameNumbers = true;
        const fs::path part = fs::path(minute).replace_extension(".part.mp4");
        vantrel::tools::makeClip(recipe, part);
        fs::rename(part, minute);
    }
    const fs::path list = clipFolder() / "hour.txt";
    {
        std::ofstream out(list);
        for (int i = 0; i < 60; ++i)
            out << "file '" << minute.filename().string() << "'\n";
    }
    const fs::path part = fs::path(file).replace_extension(".part.mp4");
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"),
                  QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("concat"),
                  QStringLiteral("-safe"), QStringLiteral("0"), QStringLiteral("-i"),
                  QString::fromStdString(list.string()), QStringLiteral("-c"),
                  QStringLiteral("copy"), QString::fromStdString(part.string())});
    if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0)
        throw std::runtime_error("ffmpeg could not make the hour");
    fs::rename(part, file);
    return file;
}

std::vector<Goal> measure(bool twoCores, const std::vector<std::pair<std::string, fs::path>>& steps,
                          const fs::path& hour) {
    const std::string cores = twoCores ? "-2-cores" : "";
    std::cout << (twoCores ? "on two cores (taskset -c 0,1):\n" : "on every core:\n");
    std::vector<Goal> goals;
    for (const auto& [name, file] : steps) {
        const std::string out = runChild(
            {QStringLiteral("--step-run"), QString::fromStdString(file.string())}, twoCores);
        std::istringstream lines(out);
        std::string forwardLine, backLine;
        std::getline(lines, forwardLine);
        std::getline(lines, backLine);
        const std::vector<double> forward = numbers(forwardLine), back = numbers(backLine);
        if (forward.size() != kSteps || back.size() != kSteps)
            throw std::runtime_error("the step run printed no figures");
        std::vector<double> all = forward;
        all.insert(all.end(), back.begin(), back.end());
        const double mid = median(all), p90 = percentile90(all);
        std::cout << "  " << name << " frame step, key to painted: median " << fixed(mid, 1)
                  << " ms, 90th percentile " << fixed(p90, 1) << " ms, slowest "
                  << fixed(*std::max_element(all.begin(), all.end()), 1) << " ms (forward "
                  << fixed(median(forward), 1) << ", back " << fixed(median(back), 1) << ")\n";
        goals.push_back(
            {"frame-step-" + name + "-painted" + cores,
             "median " + fixed(mid, 1) + " ms, 90th percentile " + fixed(p90, 1) + " ms",
             "median under 80 ms", mid < 80});
    }
    // The first run only fills the caches a first start ever fills (GStreamer's registry).
    runChild({QStringLiteral("--open-run"), QString::fromStdString(hour.string())}, twoCores);
    std::vector<double> opens;
    for (int i = 0; i < kOpenRuns; ++i)
        opens.push_back(numbers(runChild(
            {QStringLiteral("--open-run"), QString::fromStdString(hour.string())}, twoCores))[0]);
    const double open = median(opens);
    std::cout << "  one-hour 720p video, open to first frame painted: median " << fixed(open, 0)
              << " ms (runs";
    for (double t : opens)
        std::cout << " " << fixed(t, 0);
    std::cout << ")\n";
    goals.push_back({"open-one-hour-video-first-frame" + cores, fixed(open, 0) + " ms",
                     "under 1000 ms", open < 1000});
    return goals;
}

} // namespace

int main(int argc, char** argv) {
    try {
        vantrel::forms::timing::chooseMediaBackend();
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (argc == 3 && std::string(argv[1]) == "--step-run")
            return stepRun(argc, argv, QString::fromLocal8Bit(argv[2]));
        if (argc == 3 && std::string(argv[1]) == "--open-run")
            return openRun(argc, argv, QString::fromLocal8Bit(argv[2]));
        QCoreApplication app(argc, argv);
        std::cout << "The timing window's video on "
                  << (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
                          ? std::string("the X display")
                          : qgetenv("QT_QPA_PLATFORM").toStdString())
                  << "; clips in " << clipFolder().string() << "\n";
        const std::vector<std::pair<std::string, fs::path>> steps = {
            {"720p", stepClip(1280, 720)}, {"1080p", stepClip(1920, 1080)}};
        const fs::path hour = hourClip();
        std::vector<Goal> goals = measure(false, steps, hour);
        for (Goal& goal : measure(true, steps, hour))
            goals.push_back(goal);
        return vantrel::bench::reportGoals(goals) ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "run-video-benchmark: " << e.what() << "\n";
        return 2;
    }
}

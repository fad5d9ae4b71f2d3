// run-browser-benchmark [--rows N]: how fast the database browser opens and
// scrolls on a Strain.mdb of N generated rows (default 1,000,000), on Qt's
// offscreen platform, each step including the repaint of the grid. The file
// is made with the generator when missing (kept in the temporary folder for
// the next run). Ends with one line per goal:
//   goal <name>: <measured> (goal <bound>) met|missed
// The exit code is 1 when a goal is missed. Not a test.

#include "BenchSupport.h"
#include "SampleRows.h"
#include "forms/BrowserModel.h"
#include "forms/DbGrid.h"
#include "forms/FrmStrainData.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using vantrel::forms::FrmStrainData;
namespace fs = std::filesystem;

constexpr int kRounds = 5;

double timed(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

using vantrel::bench::fixed;
using vantrel::bench::median;

// Says aloud what the browser would show in a message box, and answers nothing.
class SilentPlatform : public vantrel::platform::Platform {
public:
    using Answer = vantrel::platform::Answer;
    Answer messageBox(QWidget*, const QString& text, const QString&, vantrel::platform::Buttons,
                      vantrel::platform::Icon, Answer defaultAnswer) override {
        std::cerr << "message: " << text.toStdString() << "\n";
        ++messages;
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

    int messages = 0;
};

using vantrel::bench::Goal;

fs::path ensureAppDir(std::uint64_t rows) {
    const fs::path dir =
        fs::temp_directory_path() / "vantrel-bench" / ("browser-" + std::to_string(rows));
    const fs::path file = dir / "Strain.mdb";
    if (!fs::exists(file)) {
        fs::create_directories(dir);
        std::cout << "Generating " << rows << " rows into " << file << " ..." << std::flush;
        const double took = timed([&] { vantrel::tools::generateStrainDatabase(file, rows); });
        std::cout << " " << fixed(took, 1) << " s\n";
    }
    return dir;
}

// Opens the window and paints it once, as the analyst first sees it.
std::unique_ptr<FrmStrainData> openBrowser(SilentPlatform& platform, const fs::path& dir) {
    auto browser = std::make_unique<FrmStrainData>(
        platform,
        vantrel::platform::AppFiles::inFolder(QString::fromStdString(dir.string())).database);
    browser->setAttribute(Qt::WA_DeleteOnClose, false);
    browser->show();
    if (!QTest::qWaitForWindowExposed(browser.get()))
        throw std::runtime_error("the browser window was never shown");
    browser->DBGrid1()->viewport()->repaint();
    return browser;
}

Goal benchOpen(SilentPlatform& platform, const fs::path& dir, std::int64_t rows) {
    std::cout << "\n[open] new window, cursor open, first paint of the grid\n";
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        std::unique_ptr<FrmStrainData> browser;
        times.push_back(timed([&] { browser = openBrowser(platform, dir); }));
        const int shown = browser->DBGrid1()->model()->rowCount();
        if (shown != rows || platform.messages > 0)
            throw std::runtime_error("the browser did not open all rows");
        std::cout << "  round " << round + 1 << ": " << fixed(times.back() * 1000, 1) << " ms, "
                  << shown << " rows, " << browser->DBGrid1()->browserModel()->rowsRead()
                  << " read\n";
        browser.reset();
        QApplication::processEvents();
    }
    const double ms = median(times) * 1000;
    std::cout << "  median " << fixed(ms, 1) << " ms\n";
    return {"browser-open-" + std::to_string(rows) + "-rows", fixed(ms, 1) + " ms median",
            "1000 ms", ms <= 1000};
}

Goal benchScroll(SilentPlatform& platform, const fs::path& dir) {
    std::cout << "\n[scroll] Page Down, Down, and jumps of the scroll bar, each with a repaint\n";
    const auto browser = openBrowser(platform, dir);
    vantrel::forms::DbGrid& grid = *browser->DBGrid1();
    grid.setFocus();
    QScrollBar& bar = *grid.verticalScrollBar();
    std::mt19937_64 random(7);
    std::vector<double> paging;
    std::vector<double> stepping;
    std::vector<double> jumping;
    const auto stepWith = [&](std::vector<double>& into, const std::function<void()>& step) {
        into.push_back(timed([&] {
            step();
            grid.viewport()->repaint();
        }));
    };
    for (int i = 0; i < 200; ++i)
        stepWith(paging, [&] { QTest::keyClick(&grid, Qt::Key_PageDown); });
    for (int i = 0; i < 200; ++i)
        stepWith(stepping, [&] { QTest::keyClick(&grid, Qt::Key_Down); });
    for (int i = 0; i < 500; ++i) {
        const int to = int(random() % std::uint64_t(bar.maximum() + 1));
        stepWith(jumping, [&] { bar.setValue(to); });
    }
    stepWith(jumping, [&] { QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier); });
    const double page = median(paging) * 1000;
    const double down = median(stepping) * 1000;
    const double jump = median(jumping) * 1000;
    const double worst = *std::max_element(jumping.begin(), jumping.end()) * 1000;
    const std::int64_t read = grid.browserModel()->rowsRead();
    if (read == 0)
        throw std::runtime_error("the grid never painted a row");
    std::cout << "  Page Down: median " << fixed(page, 2) << " ms over " << paging.size() << "\n";
    std::cout << "  Down: median " << fixed(down, 2) << " ms over " << stepping.size() << "\n";
    std::cout << "  scroll bar jump: median " << fixed(jump, 2) << " ms, slowest "
              << fixed(worst, 2) << " ms over " << jumping.size() << "\n";
    std::cout << "  rows read from the cursor in all: " << read << " of "
              << grid.model()->rowCount() << "\n";
    const double slowest = std::max({page, down, jump});
    return {"browser-scroll-step", fixed(slowest, 2) + " ms median", "30 ms", slowest <= 30};
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::uint64_t rows = 1'000'000;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--rows" && i + 1 < argc) {
            rows = std::stoull(argv[++i]);
        } else {
            std::cerr << "usage: run-browser-benchmark [--rows N]\n";
            return 2;
        }
    }
    try {
        const fs::path dir = ensureAppDir(rows);
        SilentPlatform platform;
        std::vector<Goal> goals;
        goals.push_back(benchOpen(platform, dir, std::int64_t(rows)));
        goals.push_back(benchScroll(platform, dir));

        return vantrel::bench::reportGoals(goals) ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "run-browser-benchmark: " << error.what() << "\n";
        return 2;
    }
}

// The window of the Revised Strain Index over a Strain.mdb holding 10,000 and
// 100,000 stored jobs, on an X display (DISPLAY, as scripts/bench.sh starts
// it) or offscreen when there is none:
//   open:    Jobs > Revised Strain Index… chosen on the main window's menu
//            until the window's first screen (the list of jobs) is painted
//            and on the X server; a fresh process each run, median of five
//   memory:  the peak resident memory of such a run, at 10,000 and 100,000 jobs
// Ends with one line per goal:
//   goal <name>: <measured> (goal <bound>) met|missed
// The exit code is 1 when a goal is missed. Not a test.

#include "BenchSupport.h"
#include "WindowProbes.h"
#include "data/StrainDatabaseFile.h"
#include "data/jobs/SqliteJobStore.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/jobs/JobsLauncher.h"
#include "forms/shared/MainDatabase.h"
#include "platform/QtPlatform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTableView>
#include <QWindow>

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vantrel::bench::fixed;
using vantrel::bench::Goal;
using vantrel::bench::median;
using vantrel::bench::peakResidentKb;
using vantrel::bench::syncX;

namespace {

double msSince(Clock::time_point start, Clock::time_point end = Clock::now()) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void execute(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

// A Strain.mdb of `jobs` stored jobs of one task and two sub-tasks each, made
// once into the temporary folder and reused.
fs::path ensureFile(std::int64_t jobs) {
    const fs::path dir =
        fs::temp_directory_path() / "vantrel-bench" / ("jobs-" + std::to_string(jobs));
    const fs::path file = dir / "Strain.mdb";
    if (fs::exists(file))
        return file;
    fs::create_directories(dir);
    const fs::path part = dir / "Strain.mdb.part";
    fs::remove(part);
    vantrel::data::createStrainDatabase(part);
    {
        // The first job through the store makes its tables.
        vantrel::data::jobs::Job job;
        job.department = "Dept 0";
        job.title = "Job 0";
        job.tasks = {{0, "Task", 8, {{0, "Sub", {0.3, 10, 2, {}, 20}, {}}}}};
        vantrel::data::jobs::SqliteJobStore::open(part)->addJob(job);
    }
    sqlite3* db = nullptr;
    sqlite3_open(part.c_str(), &db);
    execute(db, "BEGIN");
    execute(db,
            "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                std::to_string(jobs) +
                ") INSERT INTO RevisedStrainJob (department, job_title, analysis_date, "
                "analyst) SELECT 'Department ' || (i % 97), 'Job ' || i, "
                "'2026-' || printf('%02d', i % 12 + 1) || '-01', 'Analyst ' || (i % 13) FROM n");
    execute(db, "INSERT INTO RevisedStrainTask (job_id, position, task_name, hours_per_day) "
                "SELECT job_id, 0, 'Task', 8 FROM RevisedStrainJob WHERE job_id > 1");
    // The sub-tasks as the first job's, copied under every other task.
    execute(db, "INSERT INTO RevisedStrainSubtask (task_id, " +
                    std::string("position, subtask_name, intensity, intensity_scale, "
                                "efforts_per_minute, seconds_per_exertion, posture, "
                                "posture_degrees) SELECT t.task_id, s.position, s.subtask_name, "
                                "s.intensity, s.intensity_scale, s.efforts_per_minute, "
                                "s.seconds_per_exertion, s.posture, s.posture_degrees FROM "
                                "RevisedStrainTask t, RevisedStrainSubtask s WHERE t.job_id > 1"));
    execute(db, "COMMIT");
    sqlite3_close(db);
    fs::rename(part, file);
    return file;
}

// The main window's database, known here only by where it is.
struct DatabaseAt : vantrel::forms::MainDatabase {
    explicit DatabaseAt(QString where) : where(std::move(where)) {}
    QString location() const override { return where; }
    vantrel::data::Database* database() const override { return nullptr; }
    vantrel::data::Cursor* recordset() const override { return nullptr; }
    bool isReadOnly() const override { return false; }
    bool showAnalysis(qint64) override { return false; }
    QString where;
};

// One run in a process of its own: the main window's Jobs menu chosen,
// until the jobs window's list is painted. Prints the milliseconds and the
// peak resident kilobytes.
int openRun(int argc, char** argv, const fs::path& file) {
    QApplication app(argc, argv);
    vantrel::platform::QtPlatform platform;
    QMainWindow main;
    QAction* open = main.menuBar()
                        ->addMenu(QStringLiteral("&Jobs"))
                        ->addAction(QStringLiteral("&Revised Strain Index..."));
    DatabaseAt database(QString::fromStdString(file.string()));
    vantrel::forms::jobs::JobsLauncher launcher(platform, database, QString(), &main);
    QObject::connect(open, &QAction::triggered, &main, [&] { launcher.show(false); });
    main.resize(800, 600);
    main.show();
    while (!main.windowHandle() || !main.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    syncX();

    struct PaintWatch : QObject {
        bool painted = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && watched->parent() &&
                watched->parent()->objectName() == QLatin1String("lstJobs"))
                painted = true;
            return false;
        }
    } watch;
    app.installEventFilter(&watch);

    const auto start = Clock::now();
    open->trigger();
    while (!watch.painted) {
        if (msSince(start) > 60000)
            throw std::runtime_error("the jobs window never painted its list");
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QCoreApplication::processEvents();
    syncX();
    const double ms = msSince(start);
    const auto* window = launcher.window();
    const auto* list = window ? window->findChild<QTableView*>(QStringLiteral("lstJobs")) : nullptr;
    if (!list || list->model()->rowCount() == 0)
        throw std::runtime_error("the list shows no jobs");
    std::cout << fixed(ms, 1) << " " << peakResidentKb() << "\n";
    return 0;
}

struct Run {
    double ms;
    double peakMb;
};

Run runChild(std::int64_t jobs) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                {QStringLiteral("--open-run"), QString::number(jobs)});
    child.waitForFinished(600000);
    const QStringList figures =
        QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (child.exitCode() != 0 || figures.size() != 2)
        throw std::runtime_error("a run of the jobs window failed");
    return {figures[0].toDouble(), figures[1].toDouble() / 1024.0};
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "--open-run")
            return openRun(argc, argv, ensureFile(std::stoll(argv[2])));
        if (qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QCoreApplication app(argc, argv);
        std::cout << "The jobs window on " << qgetenv("QT_QPA_PLATFORM").constData()
                  << (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ? "the X display" : "")
                  << "\n";
        std::vector<Goal> goals;
        double peak[2] = {0, 0};
        const std::int64_t sizes[] = {10000, 100000};
        for (int s = 0; s < 2; ++s) {
            ensureFile(sizes[s]);
            std::vector<double> times;
            std::vector<double> peaks;
            for (int i = 0; i < 5; ++i) {
                const Run run = runChild(sizes[s]);
                times.push_back(run.ms);
                peaks.push_back(run.peakMb);
            }
            peak[s] = median(peaks);
            const double open = median(times);
            std::cout << sizes[s] << " jobs: menu to list painted " << fixed(open, 0)
                      << " ms median (runs";
            for (double t : times)
                std::cout << " " << fixed(t, 0);
            std::cout << "), peak memory " << fixed(peak[s], 1) << " MB\n";
            if (sizes[s] == 100000)
                goals.push_back({"jobs-window-open-100000-jobs",
                                 fixed(open, 0) + " ms menu to painted", "300 ms", open <= 300});
        }
        const double growth = peak[1] - peak[0];
        goals.push_back({"jobs-window-memory-100000-vs-10000-jobs",
                         fixed(peak[0], 1) + " MB at 10,000, " + fixed(peak[1], 1) +
                             " MB at 100,000 (" + (growth >= 0 ? "+" : "") + fixed(growth, 1) +
                             " MB)",
                         "flat: under +2 MB", growth < 2});
        return vantrel::bench::reportGoals(goals) ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "run-jobs-window-benchmark: " << e.what() << "\n";
        return 2;
    }
}

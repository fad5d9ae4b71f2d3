// The jobs window on a real X display with a window manager (with-display.sh),
// at the screen size, dpi and language the test is run with: the list, the
// tasks, the sub-tasks with their RSI, the problems, the buttons and the
// charts are all in view without scrolling the window, and no column width
// changes when a job is saved or another is opened.

#include "DatabaseFixture.h"
#include "JobsWindowParts.h"
#include "RecordingPlatform.h"
#include "data/jobs/SqliteJobStore.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/shared/Translations.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using vantrel::data::jobs::SqliteJobStore;
using vantrel::forms::jobs::FrmJobs;
using vantrel::testing::parts;

// A job as analysts name theirs: long names, three sub-tasks and two.
vantrel::data::jobs::Job packingJob() {
    using namespace vantrel::data::jobs;
    Job job;
    job.department = "Assembly and packing, second floor";
    job.title = "Line 3: cartons for the export orders";
    job.date = "2026-03-02";
    job.analyst = "R. Moore";
    Task cut{0, "Cut and fold the boxes", 4, {}};
    for (const char* name : {"Cut the tape with the knife", "Cut the flaps", "Fold"}) {
        Subtask s;
        s.name = name;
        s.inputs = {0.3, 10, 2, vantrel::model::rsi::Posture::Extension, 20};
        cut.subtasks.push_back(s);
    }
    Task label{0, "Label", 3.5, {}};
    for (const char* name : {"Peel", "Press the label on"}) {
        Subtask s;
        s.name = name;
        s.inputs = {0.5, 5, 3, vantrel::model::rsi::Posture::Flexion, 30};
        label.subtasks.push_back(s);
    }
    job.tasks = {cut, label};
    return job;
}

// A widget drawn whole: shown, and nothing of it cut off by the window or by
// the panes it lies in.
::testing::AssertionResult inViewWhole(const QWidget* widget) {
    if (!widget || !widget->isVisible())
        return ::testing::AssertionFailure()
               << (widget ? widget->objectName() : "?").toStdString() << " is not shown";
    // The part of it inside every pane it lies in, up to the window.
    const QRect whole(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    QRect visible = whole;
    for (const QWidget* pane = widget->parentWidget(); pane; pane = pane->parentWidget())
        visible &= QRect(pane->mapTo(widget->window(), QPoint(0, 0)), pane->size());
    if (visible != whole)
        return ::testing::AssertionFailure()
               << widget->objectName().toStdString() << " shows " << visible.width() << "x"
               << visible.height() << " of " << widget->width() << "x" << widget->height();
    // A fixed size is what the widget asks for, whatever its size hint.
    const QSize least = widget->minimumSizeHint()
                            .boundedTo(widget->maximumSize())
                            .expandedTo(widget->minimumSize());
    if (widget->width() < least.width() || widget->height() < least.height())
        return ::testing::AssertionFailure()
               << widget->objectName().toStdString() << " is squeezed to " << widget->width() << "x"
               << widget->height() << ", under its " << least.width() << "x" << least.height();
    return ::testing::AssertionSuccess();
}

// The sub-tasks' columns from the name to the RSI in the table's view, unscrolled.
::testing::AssertionResult inputsAndRsiInView(QTableView* table) {
    const int last = FrmJobs::SubRSI;
    const int right = table->columnViewportPosition(last) + table->columnWidth(last);
    if (table->horizontalScrollBar()->value() != 0 || right > table->viewport()->width())
        return ::testing::AssertionFailure()
               << "the RSI column ends at " << right << " in a view " << table->viewport()->width()
               << " wide, scrolled " << table->horizontalScrollBar()->value();
    return ::testing::AssertionSuccess();
}

std::vector<int> widths(QTableView* table) {
    std::vector<int> all;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        all.push_back(table->columnWidth(column));
    return all;
}

TEST(JobsWindowOnTheScreen, EveryPartIsInViewAndNoColumnMovesOnSave) {
    vantrel::forms::installTranslations(*qApp);
    AppDirWithDatabase appDir;
    const std::string file = appDir.databaseFile().toStdString();
    const std::int64_t stored = SqliteJobStore::open(file)->addJob(packingJob()).id;
    vantrel::testing::RecordingPlatform platform;
    FrmJobs window(platform, SqliteJobStore::open(file), 10.0);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window manager's frame comes after the window is mapped.
    (void)QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 2000);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.openJob(stored));
    QCoreApplication::processEvents();
    const auto w = parts(window);

    const QRect screen = window.screen()->availableGeometry();
    std::cout << "screen " << screen.width() << "x" << screen.height() << " (device pixel ratio "
              << window.devicePixelRatio() << "), window " << window.frameGeometry().width() << "x"
              << window.frameGeometry().height() << ", panes "
              << window.findChild<QSplitter*>("sptJobs")->sizes().value(0) << " and "
              << window.findChild<QSplitter*>("sptJobs")->sizes().value(1) << "\n";
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
        << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    for (const QWidget* part : std::initializer_list<const QWidget*>{
             w.txtFilter, w.lstJobs, w.cmdNew, w.cmdDelete, w.txtDepartment, w.txtJob, w.txtAnalyst,
             w.grdTasks, w.cmdAddTask, w.cmdRemoveTask, w.grdSubtasks, w.cmdAddSubtask,
             w.cmdRemoveSubtask, w.lblCusi, w.lstProblems, w.tabViews, w.cmdSave, w.cmdPropose,
             w.cmdClose})
        EXPECT_TRUE(inViewWhole(part));
    EXPECT_TRUE(inputsAndRsiInView(w.grdSubtasks));
    const int cosi = w.grdTasks->columnViewportPosition(FrmJobs::TaskCOSI);
    EXPECT_LE(cosi + w.grdTasks->fontMetrics().horizontalAdvance("100.00"),
              w.grdTasks->viewport()->width())
        << "the COSI column starts at " << cosi;
    // The charts' tabs, each page as big as the pane gives it.
    EXPECT_TRUE(inViewWhole(w.tabViews->currentWidget()));

    // Saved, and another job opened: every column keeps its width, the panes theirs.
    const auto before =
        std::make_tuple(widths(w.lstJobs), widths(w.grdTasks), widths(w.grdSubtasks),
                        window.findChild<QSplitter*>("sptJobs")->sizes());
    w.txtAnalyst->setFocus();
    w.txtAnalyst->selectAll();
    QTest::keyClicks(w.txtAnalyst, "Ana Lee, ergonomist of the second floor");
    ASSERT_TRUE(window.save());
    QCoreApplication::processEvents();
    EXPECT_EQ(before, std::make_tuple(widths(w.lstJobs), widths(w.grdTasks), widths(w.grdSubtasks),
                                      window.findChild<QSplitter*>("sptJobs")->sizes()));
    window.newJob();
    ASSERT_TRUE(window.openJob(stored));
    QCoreApplication::processEvents();
    EXPECT_EQ(before, std::make_tuple(widths(w.lstJobs), widths(w.grdTasks), widths(w.grdSubtasks),
                                      window.findChild<QSplitter*>("sptJobs")->sizes()));
    EXPECT_TRUE(inputsAndRsiInView(w.grdSubtasks));
    EXPECT_TRUE(platform.entries().isEmpty());
}

} // namespace

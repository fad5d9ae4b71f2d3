// The window of the Revised Strain Index on a Strain.mdb of the test's own:
// scores that follow the typing, refusals told and nothing stored, jobs kept,
// reloaded, deleted and in conflict, and a job started from a 1995 analysis.

#include "BoundWindowFixture.h"
#include "DatabaseFixture.h"
#include "JobsWindowParts.h"
#include "RecordingPlatform.h"
#include "data/jobs/SqliteJobStore.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/jobs/JobCharts.h"
#include "forms/jobs/JobsLauncher.h"
#include "support/TempDir.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

namespace {

using vantrel::data::jobs::SqliteJobStore;
using vantrel::forms::jobs::FrmJobs;
using vantrel::platform::Answer;
using Kind = vantrel::testing::RecordingPlatform::Kind;
using vantrel::testing::at;
using vantrel::testing::cell;
using vantrel::testing::parts;
using vantrel::testing::problems;
using vantrel::testing::setCell;
using vantrel::testing::typeInto;

class RevisedJobsWindowTest : public ::testing::Test {
protected:
    void SetUp() override { appDir = std::make_unique<AppDirWithDatabase>(); }

    // Each call makes another window with its own store on the same file; two of them stand for
    // two analysts at work on one database. The pointer stays good until windows is cleared or the
    // test ends.
    FrmJobs* open(double actionLevel = 10.0) {
        auto* window = new FrmJobs(platform, SqliteJobStore::open(file()), actionLevel);
        // Owned here, not freed by its own close.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        windows.emplace_back(window);
        window->show();
        return window;
    }

    std::string file() const { return appDir->databaseFile().toStdString(); }

    // Counts through a freshly opened store, so the figure comes from the database file and not
    // from what a window still holds.
    std::int64_t storedJobs() const { return SqliteJobStore::open(file(), true)->countJobs(); }

    // The example of the published index: I 0.3, E 10, D 2 s, extension 20°, H 8.
    static void typeExample(FrmJobs& w, int task = 0, const QString& hours = "8") {
        // The sub-task table shows the sub-tasks of the current task, so the task's row is made
        // current first; otherwise row 0 below would belong to another task.
        parts(w).grdTasks->setCurrentIndex(at(parts(w).grdTasks, task, FrmJobs::TaskName));
        typeInto(parts(w).grdTasks, task, FrmJobs::TaskHours, hours);
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity, "0.3");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts, "10");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubSeconds, "2");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubDegrees, "20");
    }

    vantrel::testing::RecordingPlatform platform;
    std::unique_ptr<AppDirWithDatabase> appDir;
    // Declared last and so destroyed first: the windows are gone before the database folder and
    // the platform they were given.
    std::vector<std::unique_ptr<FrmJobs>> windows;
};

TEST_F(RevisedJobsWindowTest, ScoresFollowTheTypingBeforeTheCellIsLeft) {
    FrmJobs& w = *open();
    typeInto(parts(w).grdTasks, 0, FrmJobs::TaskHours, "8");
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity, "0.3");
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts, "10");
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubSeconds, "2");
    // With four of the five inputs typed nothing is scored, neither the row nor the job, whose
    // label shows a dash.
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubRSI), "") << "the angle is not typed yet";
    EXPECT_EQ(parts(w).lblCusi->text(), "CUSI –");

    // Still in the cell: 3.706 × 2.6 × 1.07 × 1.0 × 1.00015 (hand-worked).
    QLineEdit* editor = typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubDegrees, "20", false);
    // The last argument false leaves the editor open, and the text is not committed. The scores
    // below therefore come from the keystrokes themselves.
    ASSERT_NE(editor, nullptr);
    // At 0.3 the intensity multiplier is 30 × 0.027 − 15.6 × 0.09 + 13 × 0.3 + 0.4 = 0.81 − 1.404
    // + 3.9 + 0.4 = 3.706.
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubIM), "3.706");
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubEM), "2.600");
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubDM), "1.070");
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubPM), "1.000");
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubHM), "1.000");
    // 3.706 × 2.6 is 9.6356, times 1.07 is 10.3101, and the hours multiplier 1.00015, shown as
    // 1.000, brings it to 10.3116.
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubRSI), "10.31");
    EXPECT_EQ(cell(parts(w).grdTasks, 0, FrmJobs::TaskCOSI), "10.31") << "one sub-task: COSI = RSI";
    EXPECT_TRUE(parts(w).lblCusi->text().startsWith("CUSI 10.31"))
        << parts(w).lblCusi->text().toStdString();

    // One more keystroke: 45° of extension, PM = 1 + 0.00028 × 15² = 1.063.
    editor->setText(QString());
    // Typed one key at a time, so the window passes through 4 degrees before 45. The other factors
    // stay: 10.3116 × 1.063 = 10.961.
    QTest::keyClicks(editor, "45");
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubPM), "1.063");
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubRSI), "10.96");
    // An angle emptied and typed again goes through an unfinished state, which must not raise a
    // dialog.
    EXPECT_TRUE(platform.entriesOf(Kind::Message).isEmpty());
}

TEST_F(RevisedJobsWindowTest, ScoresAreColouredAgainstTheActionLevel) {
    // RSI 10.31: above the default level, at or below a level of 12.
    for (double level : {10.0, 12.0}) {
        SCOPED_TRACE(level);
        // The level is handed to the constructor, so each round needs a window of its own.
        FrmJobs& w = *open(level);
        typeExample(w);
        const QModelIndex rsi = at(parts(w).grdSubtasks, 0, FrmJobs::SubRSI);
        // 10.31 is above 10 and below 12, so the two rounds expect red and green in turn.
        const bool above = level < 10.31;
        EXPECT_EQ(rsi.data(Qt::BackgroundRole).value<QBrush>().color(),
                  above ? QColor(255, 190, 190) : QColor(200, 235, 200));
        // The colour alone says nothing to a screen reader, so the accessible description has to
        // carry the same verdict.
        EXPECT_EQ(rsi.data(Qt::AccessibleDescriptionRole).toString().startsWith("above"), above);
        EXPECT_EQ(parts(w).lblCusi->palette().color(QPalette::Window),
                  above ? QColor(255, 190, 190) : QColor(200, 235, 200));
    }
}

TEST_F(RevisedJobsWindowTest, ChartsShowEachScoreWithTheLevelAndTheTotalMarked) {
    FrmJobs& w = *open();
    typeExample(w);
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubName, "<i>fold</i>");
    w.addSubtask();
    typeInto(parts(w).grdSubtasks, 1, FrmJobs::SubIntensity, "0.3");
    typeInto(parts(w).grdSubtasks, 1, FrmJobs::SubEfforts, "10");
    typeInto(parts(w).grdSubtasks, 1, FrmJobs::SubSeconds, "2");
    typeInto(parts(w).grdSubtasks, 1, FrmJobs::SubDegrees, "20");
    // Two equal sub-tasks: 10.3116 + 10.3116 / EM(10) × (EM(20) − EM(10)) = 20.2266 (hand-worked).
    ASSERT_EQ(cell(parts(w).grdTasks, 0, FrmJobs::TaskCOSI), "20.23");

    // The chart is read through its series: the bars hold the scores and the named lines the
    // marks, so the two kinds are sorted out by type.
    QChart* chart = parts(w).charts->subtaskChart()->chart();
    QBarSeries* bars = nullptr;
    QMap<QString, QLineSeries*> lines;
    for (QAbstractSeries* series : chart->series()) {
        if (auto* b = qobject_cast<QBarSeries*>(series))
            bars = b;
        else if (auto* l = qobject_cast<QLineSeries*>(series))
            lines.insert(l->name(), l);
    }
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->barSets().size(), 1);
    ASSERT_EQ(bars->barSets()[0]->count(), 2);
    // The bars carry the unrounded score, while the cell shows 10.31; a chart fed from the cell's
    // text would miss by 0.0016.
    EXPECT_NEAR(bars->barSets()[0]->at(0), 10.3116, 1e-4);
    EXPECT_NEAR(bars->barSets()[0]->at(1), 10.3116, 1e-4);
    ASSERT_TRUE(lines.contains("Action level 10")) << lines.keys().join("|").toStdString();
    EXPECT_EQ(lines["Action level 10"]->at(0).y(), 10.0);
    ASSERT_TRUE(lines.contains("COSI 20.23")) << lines.keys().join("|").toStdString();
    // EM is 2.6 at 10 efforts and 5.1 at 20, so the second sub-task adds 10.3116 / 2.6 × 2.5 =
    // 9.915 to the first one's 10.3116.
    EXPECT_NEAR(lines["COSI 20.23"]->at(1).y(), 20.2266, 1e-4);
    // A stored name is shown as typed, never read as markup. The labels are
    // cut to the room under each bar: with the pane widened there is room.
    w.findChild<QSplitter*>("sptJobs")->setSizes({700, 400});
    // The new pane sizes reach the chart through events, which have to run before the labels are
    // read.
    QCoreApplication::processEvents();
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).first());
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories().first(), "1 &lt;i&gt;fold&lt;/i&gt;");

    QChart* tasks = parts(w).charts->taskChart()->chart();
    QStringList names;
    for (QAbstractSeries* series : tasks->series())
        names << series->name();
    // With a single task the job's total is that task's COSI, so both charts mark 20.23.
    EXPECT_TRUE(names.contains("CUSI 20.23")) << names.join("|").toStdString();
}

TEST_F(RevisedJobsWindowTest, AWindowGoesWhileACellIsStillBeingTyped) {
    FrmJobs& w = *open();
    // The editor is left open on purpose, so that the text 12 is still uncommitted when the window
    // is destroyed.
    ASSERT_NE(typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts, "12", false), nullptr);
    // The table commits the open cell as it is destroyed, after the window's draft.
    windows.clear();
    EXPECT_TRUE(platform.entries().isEmpty());
}

// The offscreen screen (800 by 600) is smaller than the window would like:
// the window keeps inside it, and its tables scroll instead.
TEST_F(RevisedJobsWindowTest, TheWindowFitsTheScreenItOpensOn) {
    FrmJobs& w = *open();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // On a screen that has room for the window the check below would pass without proving
    // anything, so the test stops there.
    ASSERT_LT(available.height(), 940) << "a screen smaller than the window would like";
    EXPECT_TRUE(available.contains(w.geometry()))
        << w.x() << "," << w.y() << " " << w.width() << "x" << w.height() << " min "
        << w.minimumSizeHint().width() << "x" << w.minimumSizeHint().height();
    // Shrinking is bounded too: on 800 pixels of width the window keeps at least 640.
    EXPECT_GE(w.width(), available.width() * 8 / 10);
}

TEST_F(RevisedJobsWindowTest, TheActionLevelIsReadFromTheSettingsFile) {
    vantrel::testing::TempDir dir;
    const QString ini = QString::fromStdString((dir.path() / "vantrel.ini").string());
    struct Case {
        const char* content;
        double level;
    } cases[] = {
        {"action_level=12.5\n", 12.5},
        {"database=x.mdb\n", 10.0},    // no line: the default
        {"action_level=high\n", 10.0}, // not a number
        {"action_level=-3\n", 10.0},   // not above 0
        {"[General]\naction_level= 7 \n", 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // The same file is written anew each round; the temporary stream truncates it and closes
        // it before the setting is read.
        std::ofstream(ini.toStdString()) << c.content;
        EXPECT_EQ(vantrel::forms::jobs::actionLevelSetting(ini), c.level);
    }
    // A file that is not there counts like a file without the line and gives the default 10.
    EXPECT_EQ(vantrel::forms::jobs::actionLevelSetting(ini + ".missing"), 10.0);
}

TEST_F(RevisedJobsWindowTest, ARefusedInputIsToldAndNothingIsStored) {
    // Each case spoils one cell of the complete example. The message is the exact text of the
    // refusal at saving and the beginning of the text in the list.
    struct Case {
        bool task; // the task's table, else the sub-task's
        int column;
        const char* text;
        const char* message;
    } cases[] = {
        {false, FrmJobs::SubIntensity, "1.5",
         "Task 1 \"Task 1\", sub-task 1 \"Sub-task 1\": Intensity 1.5 is outside the allowed "
         "range; enter a number from 0 to 1."},
        {false, FrmJobs::SubEfforts, "0",
         "Task 1 \"Task 1\", sub-task 1 \"Sub-task 1\": Efforts per minute 0 is outside the "
         "allowed range; enter a number above 0."},
        {false, FrmJobs::SubSeconds, "2,5",
         "Task 1 \"Task 1\", sub-task 1 \"Sub-task 1\": Seconds per exertion \"2,5\" is not one "
         "number; enter a number above 0, with \".\" as the decimal point."},
        {false, FrmJobs::SubDegrees, "95",
         "Task 1 \"Task 1\", sub-task 1 \"Sub-task 1\": Posture degrees 95 is outside the "
         "allowed range; enter a number from 0 to 90."},
        {true, FrmJobs::TaskHours, "25",
         "Task 1 \"Task 1\": Hours per day 25 is outside the allowed range; enter a number above "
         "0 and at most 24."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        platform.clear();
        FrmJobs& w = *open();
        // Starts from a job without problems, so the one cell typed next accounts for the single
        // problem expected below.
        typeExample(w);
        platform.clear();
        typeInto(c.task ? parts(w).grdTasks : parts(w).grdSubtasks, 0, c.column, c.text);
        // Gives queued work its turn, so a dialog opened late would be in the transcript too.
        QCoreApplication::processEvents();
        // Listed beside the rows, no dialog; the cell is marked, its text stays to be mended.
        EXPECT_TRUE(platform.transcript().isEmpty())
            << platform.transcript().join("|").toStdString();
        QTableView* grid = c.task ? parts(w).grdTasks : parts(w).grdSubtasks;
        EXPECT_EQ(cell(grid, 0, c.column), c.text);
        // The cell's tooltip and the list have to carry the same sentence, whichever of the two
        // the analyst reads.
        EXPECT_EQ(at(grid, 0, c.column).data(Qt::ToolTipRole).toString(), problems(w).value(0));
        EXPECT_TRUE(at(grid, 0, c.column).data(Qt::BackgroundRole).isValid()) << "marked";
        EXPECT_TRUE(grid->model()->headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
        EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubRSI), "") << "not scored";
        ASSERT_EQ(problems(w).size(), 1) << problems(w).join("|").toStdString();
        // Compared by its beginning, since the list may add a hint: an intensity over 1 can be
        // followed by the F8 offer to read it on the Borg scale. The message of a refused save is
        // compared whole.
        EXPECT_TRUE(problems(w)[0].startsWith(c.message)) << problems(w)[0].toStdString();

        platform.clear();
        EXPECT_FALSE(w.save());
        EXPECT_EQ(platform.transcript(),
                  QStringList{QString("The job was not saved.\n\n") + c.message});
        // The tables for jobs do not come with opening the window, and a refused save must end
        // before it makes them.
        EXPECT_FALSE(SqliteJobStore::open(file(), true)->hasJobTables())
            << "not even the tables are made";
        parts(w).grdTasks->setCurrentIndex(at(parts(w).grdTasks, 0, 0));
        platform.answerNext(Answer::No); // closing: the changes are let go
        w.close();
    }
}

TEST_F(RevisedJobsWindowTest, RefusalsOfTheWholeMinuteAndDayAreToldOnSave) {
    FrmJobs& w = *open();
    typeExample(w);
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts, "40"); // 40 × 2 s = 80 s a minute
    EXPECT_TRUE(platform.transcript().isEmpty()) << "each number alone is fine";
    // Limits that span several inputs are checked at saving: 40 efforts of 2 seconds make 80
    // seconds, more than a minute has, though both numbers pass on their own.
    EXPECT_FALSE(w.save());
    ASSERT_EQ(platform.transcript().size(), 1);
    EXPECT_TRUE(platform.transcript()[0].contains("80 seconds of exertion per minute"))
        << platform.transcript()[0].toStdString();

    platform.clear();
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts, "10");
    w.addTask();
    typeExample(w, 1, "17"); // 8 + 17 hours
    EXPECT_FALSE(w.save());
    ASSERT_EQ(platform.transcript().size(), 1);
    EXPECT_TRUE(platform.transcript()[0].contains("add up to 25 hours per day"))
        << platform.transcript()[0].toStdString();
    // The first task is valid by itself; with the job refused as a whole it must not be stored
    // alone.
    EXPECT_EQ(storedJobs(), 0);
}

TEST_F(RevisedJobsWindowTest, ASavedJobIsListedAndReadBackWhole) {
    {
        FrmJobs& w = *open();
        QTest::keyClicks(parts(w).txtDepartment, "Assembly");
        QTest::keyClicks(parts(w).txtJob, "Line <b>3</b>");
        typeExample(w);
        w.addTask();
        typeExample(w, 1, "1.5");
        typeInto(parts(w).grdTasks, 1, FrmJobs::TaskName, "Sort");
        w.addSubtask();
        // The scale is set before the rating, because 7 is out of range while the row still reads
        // fractions from 0 to 1.
        setCell(parts(w).grdSubtasks, 1, FrmJobs::SubScale, "cr10");
        typeInto(parts(w).grdSubtasks, 1, FrmJobs::SubIntensity, "7");
        typeInto(parts(w).grdSubtasks, 1, FrmJobs::SubEfforts, "4");
        typeInto(parts(w).grdSubtasks, 1, FrmJobs::SubSeconds, "5");
        typeInto(parts(w).grdSubtasks, 1, FrmJobs::SubDegrees, "50");
        EXPECT_TRUE(problems(w).isEmpty()) << problems(w).join("|").toStdString();
        ASSERT_TRUE(w.save()) << platform.transcript().join("|").toStdString();
        EXPECT_FALSE(w.hasChanges());
        EXPECT_EQ(parts(w).lstJobs->model()->rowCount(), 1);
        w.close();
    }
    // A second window with its own store, so everything checked from here on has been through the
    // database.
    FrmJobs& again = *open();
    ASSERT_EQ(parts(again).lstJobs->model()->rowCount(), 1);
    EXPECT_EQ(parts(again).lstJobs->model()->index(0, 1).data().toString(), "Line <b>3</b>");
    parts(again).lstJobs->setCurrentIndex(parts(again).lstJobs->model()->index(0, 0));
    EXPECT_EQ(parts(again).txtJob->text(), "Line <b>3</b>");
    ASSERT_EQ(again.draft().tasks.size(), 2u);
    const auto& sort = again.draft().tasks[1];
    EXPECT_EQ(sort.name, "Sort");
    EXPECT_EQ(sort.hours, "1.5");
    ASSERT_EQ(sort.subtasks.size(), 2u);
    EXPECT_EQ(sort.subtasks[1].scale, vantrel::data::jobs::IntensityScale::BorgCR10);
    // The store keeps intensity as a fraction of 1, so 7 on the ten-point scale goes out as 0.7
    // and has to come back as the text 7.
    EXPECT_EQ(sort.subtasks[1].intensity, "7") << "shown as rated, not as 0.7 nor 7.000000001";
    EXPECT_EQ(cell(parts(again).grdTasks, 0, FrmJobs::TaskCOSI), "10.31");
    EXPECT_FALSE(parts(again).lblCusi->text().contains("–"));

    // The filter keeps the rows holding the text typed, in any column.
    QTest::keyClicks(parts(again).txtFilter, "assem");
    // The filter ignores case and looks beyond the title: "assem" is found in the department
    // Assembly.
    EXPECT_EQ(parts(again).lstJobs->model()->rowCount(), 1);
    // The key is added to what is there, so the filter is now "assemx", which no row holds.
    QTest::keyClicks(parts(again).txtFilter, "x");
    EXPECT_EQ(parts(again).lstJobs->model()->rowCount(), 0);
}

// After New Job the job last opened may still be the list's current row:
// a click on it, or Enter, opens it all the same, asking first about the
// new job's work.
TEST_F(RevisedJobsWindowTest, TheJobLeftHighlightedByNewJobOpensOnAClickOrEnter) {
    FrmJobs& w = *open();
    QTest::keyClicks(parts(w).txtJob, "Pack");
    typeExample(w);
    ASSERT_TRUE(w.save());
    QTableView* list = parts(w).lstJobs;
    const auto click = [&] {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(at(list, 0, 1)).center());
    };

    QTest::mouseClick(parts(w).cmdNew, Qt::LeftButton);
    ASSERT_EQ(parts(w).txtJob->text(), "");
    // The row may already be current, so the click need not change the selection; opening has to
    // hang on the click itself.
    click();
    EXPECT_EQ(parts(w).txtJob->text(), "Pack");
    EXPECT_TRUE(platform.entriesOf(Kind::Message).isEmpty()) << "nothing typed, nothing asked";

    // Work typed into the new job is asked about first; No leaves it.
    QTest::mouseClick(parts(w).cmdNew, Qt::LeftButton);
    QTest::keyClicks(parts(w).txtJob, "Label");
    // No gives up the typed "Label" and goes on to open the clicked job, so the title reads Pack
    // again with nothing left unsaved.
    platform.answerNext(Answer::No);
    click();
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_EQ(parts(w).txtJob->text(), "Pack");
    EXPECT_FALSE(w.hasChanges());

    QTest::mouseClick(parts(w).cmdNew, Qt::LeftButton);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(parts(w).txtJob->text(), "Pack");
    EXPECT_EQ(platform.unansweredCount(), 0);
}

TEST_F(RevisedJobsWindowTest, DeleteAsksAndTakesTheWholeJobOrNothing) {
    FrmJobs& w = *open();
    QTest::keyClicks(parts(w).txtJob, "Pack");
    typeExample(w);
    ASSERT_TRUE(w.save());
    ASSERT_EQ(storedJobs(), 1);

    platform.clear();
    platform.answerNext(Answer::No);
    EXPECT_FALSE(w.deleteJob());
    EXPECT_EQ(platform.transcript(),
              QStringList{"Delete the job \"Pack\" with all its tasks and sub-tasks?"});
    EXPECT_EQ(storedJobs(), 1);

    platform.answerNext(Answer::Yes);
    EXPECT_TRUE(w.deleteJob());
    EXPECT_EQ(storedJobs(), 0);
    EXPECT_EQ(parts(w).lstJobs->model()->rowCount(), 0);
    EXPECT_TRUE(parts(w).txtJob->text().isEmpty()) << "a new job is shown";
    // storedJobs counts jobs only, so the sub-task table is asked directly: rows left there would
    // have no job to belong to.
    EXPECT_EQ(AppDirWithDatabase::Connection(appDir->databaseFile())
                  .column("SELECT COUNT(*) FROM RevisedStrainSubtask")[0],
              "0");
}

TEST_F(RevisedJobsWindowTest, AConflictNamesTheJobAndTheFieldAndWritesNothing) {
    FrmJobs& first = *open();
    QTest::keyClicks(parts(first).txtJob, "Pack");
    typeExample(first);
    ASSERT_TRUE(first.save());
    FrmJobs& second = *open();
    // The second window reads the job now, with 8 hours. That reading is what its later save is
    // compared against.
    parts(second).lstJobs->setCurrentIndex(parts(second).lstJobs->model()->index(0, 0));
    ASSERT_EQ(parts(second).txtJob->text(), "Pack");

    typeInto(parts(first).grdTasks, 0, FrmJobs::TaskHours, "6");
    ASSERT_TRUE(first.save());
    // Both windows change the same field, from 8 to 6 and from 8 to 4, so the two changes cannot
    // be put together.
    typeInto(parts(second).grdTasks, 0, FrmJobs::TaskHours, "4");
    platform.clear();
    platform.answerNext(Answer::No);
    EXPECT_FALSE(second.save());
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    const QString question = platform.entriesOf(Kind::Message)[0].text;
    EXPECT_TRUE(question.contains("The job \"Pack\" was changed by someone else"))
        << question.toStdString();
    EXPECT_TRUE(question.contains("hours per day of task \"Task 1\"")) << question.toStdString();
    EXPECT_EQ(SqliteJobStore::open(file(), true)->readJob(1)->tasks[0].hoursPerDay, 6);
    EXPECT_EQ(cell(parts(second).grdTasks, 0, FrmJobs::TaskHours), "4") << "the typing stays";

    // Yes shows the job as stored now.
    platform.answerNext(Answer::Yes);
    // Save reports false here too: Yes reloads the stored job and gives up the typed 4, so nothing
    // has been written.
    EXPECT_FALSE(second.save());
    EXPECT_EQ(cell(parts(second).grdTasks, 0, FrmJobs::TaskHours), "6");
    EXPECT_FALSE(second.hasChanges());
}

// Another window changes a field this one did not: Save names the job, the
// task and the field with both values and asks; Cancel stays, Yes saves into
// the job as stored, No shows it as stored. Stored names go into the question
// as they are.
TEST_F(RevisedJobsWindowTest, AChangeOfAnotherFieldElsewhereIsAskedAboutOnSave) {
    FrmJobs& first = *open();
    // The title and the task name hold %2 and %1. Put into the question by QString::arg one after
    // another, a name could be taken for a placeholder and filled in.
    QTest::keyClicks(parts(first).txtJob, "A%2B");
    typeExample(first);
    typeInto(parts(first).grdTasks, 0, FrmJobs::TaskName, "T%1");
    ASSERT_TRUE(first.save());
    FrmJobs& second = *open();
    parts(second).lstJobs->setCurrentIndex(parts(second).lstJobs->model()->index(0, 0));
    ASSERT_EQ(parts(second).txtJob->text(), "A%2B");

    typeInto(parts(first).grdTasks, 0, FrmJobs::TaskHours, "6.5");
    ASSERT_TRUE(first.save());
    // Moves the cursor to the end without selecting, so the keys extend the title and do not
    // replace it.
    parts(second).txtJob->end(false);
    QTest::keyClicks(parts(second).txtJob, " (2)");
    // Remembered to show that Cancel brings nothing in: with the other's 6.5 hours the score would
    // have been worked out anew.
    const QString cosi = cell(parts(second).grdTasks, 0, FrmJobs::TaskCOSI);
    // Reads job 1 afresh from the file each time; the result is dereferenced unchecked, so the job
    // has to exist.
    auto storedJob = [&] { return *SqliteJobStore::open(file(), true)->readJob(1); };

    platform.clear();
    platform.answerNext(Answer::Cancel);
    EXPECT_FALSE(second.save());
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    const QString question = platform.entriesOf(Kind::Message)[0].text;
    EXPECT_EQ(question, "Another analyst or program changed the job \"A%2B\" after it was shown "
                        "here:\n\nhours per day of task \"T%1\": shown \"8\", stored now "
                        "\"6.5\"\n\nSave your changes into the job as it is stored now? Yes "
                        "saves them and keeps these changes too; No shows the job as it is "
                        "stored now, without your changes; Cancel saves nothing and stays here, "
                        "with your changes in the window.");
    EXPECT_EQ(storedJob().title, "A%2B") << "Cancel saved";
    EXPECT_EQ(parts(second).txtJob->text(), "A%2B (2)");
    EXPECT_TRUE(second.hasChanges());
    EXPECT_EQ(cell(parts(second).grdTasks, 0, FrmJobs::TaskCOSI), cosi)
        << "their hours shown unasked";

    platform.answerNext(Answer::Yes);
    ASSERT_TRUE(second.save()) << platform.transcript().join("|").toStdString();
    // The title comes from this window and the hours from the other; neither change is lost.
    EXPECT_EQ(storedJob().title, "A%2B (2)");
    EXPECT_EQ(storedJob().tasks[0].hoursPerDay, 6.5) << "theirs, kept";
    EXPECT_EQ(cell(parts(second).grdTasks, 0, FrmJobs::TaskHours), "6.5");
    EXPECT_FALSE(second.hasChanges());

    // No: the job as stored now, the typing let go.
    ASSERT_TRUE(first.openJob(1));
    // The first window has just opened the job again, so it starts from the title the second one
    // stored, and its save meets no difference to ask about.
    typeInto(parts(first).grdSubtasks, 0, FrmJobs::SubDegrees, "25");
    ASSERT_TRUE(first.save());
    typeInto(parts(second).grdSubtasks, 0, FrmJobs::SubName, "lift");
    platform.clear();
    platform.answerNext(Answer::No);
    EXPECT_FALSE(second.save());
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_TRUE(platform.entriesOf(Kind::Message)[0].text.contains(
        "posture degrees of sub-task \"Sub-task 1\" of task \"T%1\": shown \"20\", stored "
        "now \"25\""))
        << platform.entriesOf(Kind::Message)[0].text.toStdString();
    EXPECT_EQ(cell(parts(second).grdSubtasks, 0, FrmJobs::SubDegrees), "25");
    // The typed "lift" is gone and their 25 is shown: No takes the stored job as a whole.
    EXPECT_EQ(cell(parts(second).grdSubtasks, 0, FrmJobs::SubName), "Sub-task 1");
    EXPECT_FALSE(second.hasChanges());
    EXPECT_EQ(storedJob().tasks[0].subtasks[0].name, "Sub-task 1");
}

// A save writes only what the analyst changed, and what it writes reads back
// as it was typed: a Borg CR-10 rating keeps every digit through a save of
// the title, and names that are not UTF-8 keep their bytes.
TEST_F(RevisedJobsWindowTest, ASaveOfOneFieldLeavesTheOthersAsStored) {
    {
        FrmJobs& w = *open();
        QTest::keyClicks(parts(w).txtJob, "Pack");
        typeExample(w);
        setCell(parts(w).grdSubtasks, 0, FrmJobs::SubScale, "cr10");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity, "3.33333333333333");
        ASSERT_TRUE(w.save()) << platform.transcript().join("|").toStdString();
        EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity), "3.33333333333333");
        w.close();
    }
    // A connection beside the window's store, used to read and write columns exactly as they lie
    // in the file.
    AppDirWithDatabase::Connection raw(appDir->databaseFile());
    // Dereferences the scalar, so each query has to give a value; with one job, task and sub-task
    // there is one row to read.
    const auto stored = [&](const char* sql) { return *raw.scalar(sql); };
    // Seventeen significant digits tell any two doubles apart. SQLite's printf stops at sixteen
    // unless the ! flag is given.
    const char* intensity = "SELECT printf('%!.17g', intensity) FROM RevisedStrainSubtask";
    EXPECT_EQ(stored(intensity), "0.33333333333333298") << "the double nearest 0.333333333333333";
    // The cast turns the bytes into text without checking them. FF cannot occur in UTF-8, and in
    // the next two lines E4 lacks the bytes that should follow it and C0 is not allowed.
    raw.execute("UPDATE RevisedStrainJob SET department = CAST(X'4c696e65ff33' AS TEXT)");
    raw.execute("UPDATE RevisedStrainTask SET task_name = CAST(X'50e46b' AS TEXT)");
    raw.execute("UPDATE RevisedStrainSubtask SET subtask_name = CAST(X'6c696674c0' AS TEXT)");

    // Opened after the updates, so that the window reads the odd bytes and has to carry them
    // through a save.
    FrmJobs& w = *open();
    parts(w).lstJobs->setCurrentIndex(parts(w).lstJobs->model()->index(0, 0));
    ASSERT_EQ(parts(w).txtJob->text(), "Pack");
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity), "3.33333333333333");
    parts(w).txtJob->end(false);
    QTest::keyClicks(parts(w).txtJob, " 2");
    ASSERT_TRUE(w.save()) << platform.transcript().join("|").toStdString();
    EXPECT_EQ(stored("SELECT job_title FROM RevisedStrainJob"), "Pack 2");
    EXPECT_EQ(stored(intensity), "0.33333333333333298");
    // Compared as hex, because reading the name as text could replace the bytes being looked for.
    EXPECT_EQ(stored("SELECT hex(department) FROM RevisedStrainJob"), "4C696E65FF33");
    EXPECT_EQ(stored("SELECT hex(task_name) FROM RevisedStrainTask"), "50E46B");
    EXPECT_EQ(stored("SELECT hex(subtask_name) FROM RevisedStrainSubtask"), "6C696674C0");

    // What the analyst does change is written as typed.
    typeInto(parts(w).grdTasks, 0, FrmJobs::TaskName, "Pack");
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity, "7");
    ASSERT_TRUE(w.save()) << platform.transcript().join("|").toStdString();
    EXPECT_EQ(stored("SELECT task_name FROM RevisedStrainTask"), "Pack");
    // 7 on the ten-point scale is 0.7, whose nearest double prints as 0.69999999999999996 at 17
    // digits.
    EXPECT_EQ(stored(intensity), "0.69999999999999996");
    // This row was written for its intensity, and its untouched name still holds the old bytes:
    // what is left alone is decided by field, not by row.
    EXPECT_EQ(stored("SELECT hex(subtask_name) FROM RevisedStrainSubtask"), "6C696674C0");
}

TEST_F(RevisedJobsWindowTest, AProposalIsLinkedToItsJobAndShowsTheChangeInEachScore) {
    FrmJobs& w = *open();
    QTest::keyClicks(parts(w).txtJob, "Pack");
    typeExample(w);
    ASSERT_TRUE(w.save());
    // The saved job, number 1, becomes the base: the draft points to it and the comparison table
    // appears.
    w.proposeChange();
    EXPECT_EQ(w.draft().header.proposalOf, 1);
    EXPECT_TRUE(parts(w).grdCompare->isVisible());
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity, "0.2");
    // IM(0.2) = 0.24 − 0.624 + 2.6 + 0.4 = 2.616: 10.31 → 7.28, −29 % (hand-worked).
    EXPECT_EQ(cell(parts(w).grdCompare, 0, 0), "CUSI");
    // 7.28 against 10.31 is a change of −3.03, or −29.4 percent, shown without decimals.
    EXPECT_EQ(cell(parts(w).grdCompare, 0, 3), "10.31 → 7.28, −29 %");
    ASSERT_TRUE(w.save());
    // The proposal is stored under its own number 2, so the job it proposes to change remains.
    auto stored = SqliteJobStore::open(file(), true)->readJob(2);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->proposalOf, 1);
    EXPECT_EQ(stored->title, "Pack (proposed change)");
}

// Every change goes through the window's history: undone with Edit > Undo
// (Ctrl+Z), done again with Redo, the menu naming what it undoes.
TEST_F(RevisedJobsWindowTest, ARemovedTaskIsAskedAboutAndComesBackWithUndo) {
    FrmJobs& w = *open();
    typeExample(w);
    w.addTask();
    typeExample(w, 1, "2");
    typeInto(parts(w).grdTasks, 1, FrmJobs::TaskName, "Pack %1");
    const auto typed = w.draft().tasks;
    ASSERT_EQ(typed.size(), 2u);
    const QString rsi = cell(parts(w).grdSubtasks, 0, FrmJobs::SubRSI);
    ASSERT_FALSE(rsi.isEmpty());

    platform.clear();
    platform.answerNext(Answer::No);
    w.removeTask();
    const auto asked = platform.entriesOf(Kind::Message);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].text, "Remove the task \"Pack %1\" with its sub-tasks? Edit > Undo brings "
                             "it back.");
    EXPECT_EQ(asked[0].defaultAnswer, Answer::No);
    EXPECT_EQ(w.draft().tasks.size(), 2u) << "No keeps it";

    platform.answerNext(Answer::Yes);
    w.removeTask();
    ASSERT_EQ(w.draft().tasks.size(), 1u);
    QAction* undo = parts(w).mnuUndo;
    EXPECT_EQ(undo->text(), "Undo Remove Task \"Pack %1\"") << "the name filled in one pass";
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(
        parts(w).mnuRedo->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)));
    undo->trigger();
    EXPECT_EQ(w.draft().tasks, typed) << "back with its sub-tasks and every input";
    // Undo also selects the restored row; without that the sub-task table read next would show the
    // other task.
    EXPECT_EQ(parts(w).grdTasks->currentIndex().row(), 1) << "shown where it was";
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubRSI), rsi);
    parts(w).mnuRedo->trigger();
    EXPECT_EQ(w.draft().tasks.size(), 1u);

    // A cell and a header field are undone the same way, the cell first.
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts, "12");
    // Focus and Ctrl+Z need an active window, so the test waits for it before typing.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    parts(w).txtJob->setFocus();
    QTest::keyClicks(parts(w).txtJob, "Dock");
    // Four keystrokes make one step: a single undo below empties the field.
    EXPECT_EQ(undo->text(), "Undo Typing in Job");
    // The key goes to the line edit, which has an undo of its own. The check on the menu text
    // below shows that the window's history took the step.
    QTest::keyClick(parts(w).txtJob, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(parts(w).txtJob->text(), "") << "Ctrl+Z in the field undoes the job's change";
    EXPECT_EQ(undo->text(), "Undo Change Efforts per minute of Sub-task \"Sub-task 1\"");
    undo->trigger();
    EXPECT_EQ(w.draft().tasks[0].subtasks[0].efforts, "10");
    // Two messages in all, for the No and the Yes to the removal; undo and redo ask nothing.
    EXPECT_TRUE(platform.transcript().size() == 2) << platform.transcript().join("|").toStdString();
}

// Keyboard only: a row added is typed into at once; Tab goes from input to
// input and out of the table only at its ends; a space typed is text.
TEST_F(RevisedJobsWindowTest, TheKeyboardGoesFromCellToCellAndNeverPressesAButton) {
    FrmJobs& w = *open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTableView* subtasks = parts(w).grdSubtasks;
    w.addSubtask();
    QLineEdit* editor = vantrel::testing::openEditor(subtasks);
    ASSERT_NE(editor, nullptr) << "the new row's first cell is being edited";
    EXPECT_EQ(QApplication::focusWidget(), editor);
    EXPECT_EQ(subtasks->currentIndex(), at(subtasks, 1, FrmJobs::SubName));
    // The text holds a space on purpose: with the focus on a button the space would press it, and
    // the draft could gain a row.
    QTest::keyClicks(editor, "stack boxes");
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(w.draft().tasks[0].subtasks[1].name, "stack boxes") << "the space is text";
    EXPECT_EQ(w.draft().tasks.size(), 1u);
    EXPECT_EQ(subtasks->currentIndex(), at(subtasks, 1, FrmJobs::SubScale));

    // From the last input of the last row Tab leaves; Shift+Tab comes back.
    subtasks->setCurrentIndex(at(subtasks, 1, FrmJobs::SubDegrees));
    subtasks->setFocus();
    // Degrees is the last input of the last row, so Tab hands the focus on to the next control.
    QTest::keyClick(subtasks, Qt::Key_Tab);
    EXPECT_FALSE(subtasks->hasFocus());
    subtasks->setCurrentIndex(at(subtasks, 1, FrmJobs::SubEfforts));
    subtasks->setFocus();
    QTest::keyClick(subtasks, Qt::Key_Tab);
    EXPECT_TRUE(subtasks->hasFocus());
    EXPECT_EQ(subtasks->currentIndex(), at(subtasks, 1, FrmJobs::SubSeconds));
    subtasks->setCurrentIndex(at(subtasks, 0, FrmJobs::SubName));
    QTest::keyClick(subtasks, Qt::Key_Backtab);
    EXPECT_FALSE(subtasks->hasFocus()) << "Shift+Tab leaves before the first cell";

    // Out of an open editor at the last cell, too.
    typeInto(subtasks, 1, FrmJobs::SubDegrees, "30", false);
    // The key is sent to the widget with the focus, which is the open editor and not the table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(w.draft().tasks[0].subtasks[1].degrees, "30");
    // An open editor is a child of the table, so asking the table alone for the focus would not
    // notice an editor still open inside it.
    EXPECT_FALSE(subtasks->isAncestorOf(QApplication::focusWidget()));

    w.addTask();
    ASSERT_NE(vantrel::testing::openEditor(parts(w).grdTasks), nullptr);
    EXPECT_EQ(parts(w).grdTasks->currentIndex(), at(parts(w).grdTasks, 1, FrmJobs::TaskName));
}

TEST_F(RevisedJobsWindowTest, AJobWithoutTasksIsNotSaved) {
    FrmJobs& w = *open();
    // The answer is queued before the call: removing a task asks first, and the platform replies
    // from what was prepared.
    platform.answerNext(Answer::Yes);
    w.removeTask();
    ASSERT_TRUE(w.draft().tasks.empty());
    platform.clear();
    EXPECT_FALSE(w.save());
    EXPECT_EQ(platform.transcript(),
              QStringList{"The job was not saved.\n\nThe job has no tasks: add a task and its "
                          "sub-tasks before saving it."});
    EXPECT_EQ(problems(w).size(), 1);
    EXPECT_FALSE(SqliteJobStore::open(file(), true)->hasJobTables());
}

// A new job shows no problem; a refused save lists every one at once, in a
// list of fixed height, and they go as they are mended.
TEST_F(RevisedJobsWindowTest, AllProblemsAreListedAtOnceAndOnlyOnceASaveWasTried) {
    FrmJobs& w = *open();
    // Height and position are taken while the list is empty, to compare them once it holds five
    // problems.
    const int height = parts(w).lstProblems->height();
    const QPoint tables = parts(w).grdSubtasks->mapTo(&w, QPoint());
    EXPECT_TRUE(problems(w).isEmpty()) << problems(w).join("|").toStdString();
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts, "0");
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubDegrees, "95");
    // 0 efforts and 95 degrees are wrong as typed. The empty inputs count only after a save was
    // tried, which adds hours, intensity and seconds and makes five.
    EXPECT_EQ(problems(w).size(), 2) << "wrong numbers are told at once, empty ones not yet";
    EXPECT_FALSE(w.save());
    const QStringList all = problems(w);
    ASSERT_EQ(all.size(), 5) << all.join("\n").toStdString();
    EXPECT_TRUE(all[0].startsWith("Task 1 \"Task 1\": Hours per day is empty"));
    EXPECT_TRUE(all[1].contains("Intensity is empty"));
    EXPECT_TRUE(all[2].contains("Efforts per minute 0 is outside"));
    EXPECT_EQ(parts(w).lstProblems->height(), height);
    EXPECT_EQ(parts(w).grdSubtasks->mapTo(&w, QPoint()), tables) << "the tables never move";
    // Fills all five inputs, and the list empties without another save.
    typeExample(w);
    EXPECT_TRUE(problems(w).isEmpty()) << problems(w).join("|").toStdString();
}

// A rating typed under "fraction" is told in its row with the key that
// reads it on CR-10; the rows added then take the scale chosen last.
TEST_F(RevisedJobsWindowTest, ARatingUnderTheFractionScaleIsReadOnBorgWithOneKey) {
    FrmJobs& w = *open();
    typeExample(w);
    // Since the scale decides how a rating is read, its column has to come before the rating's.
    EXPECT_LT(int(FrmJobs::SubScale), int(FrmJobs::SubIntensity)) << "the scale comes first";
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity, "7");
    EXPECT_TRUE(platform.transcript().isEmpty()) << "no dialog";
    ASSERT_EQ(problems(w).size(), 1);
    EXPECT_TRUE(problems(w)[0].endsWith("Press F8 to read 7 on the Borg CR-10 scale."))
        << problems(w)[0].toStdString();
    EXPECT_EQ(parts(w).mnuOtherScale->shortcut(), QKeySequence(Qt::Key_F8));
    // The scale switch works on the current sub-task, so a cell of that row is made current first.
    parts(w).grdSubtasks->setCurrentIndex(at(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity));
    parts(w).mnuOtherScale->trigger();
    EXPECT_TRUE(problems(w).isEmpty());
    // Only the scale changes, the typed 7 stays: read on CR-10 it is 0.7 and within range.
    EXPECT_EQ(w.draft().tasks[0].subtasks[0].scale, vantrel::data::jobs::IntensityScale::BorgCR10);
    EXPECT_EQ(w.draft().tasks[0].subtasks[0].intensity, "7");
    EXPECT_NE(cell(parts(w).grdSubtasks, 0, FrmJobs::SubRSI), "");
    EXPECT_TRUE(parts(w).lblScaleHint->text().contains("10 extremely strong"));
    EXPECT_TRUE(at(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith("0 nothing at all\n"));
    w.addSubtask();
    EXPECT_EQ(w.draft().tasks[0].subtasks[1].scale, vantrel::data::jobs::IntensityScale::BorgCR10);
    w.addTask();
    EXPECT_EQ(w.draft().tasks[1].subtasks[0].scale, vantrel::data::jobs::IntensityScale::BorgCR10);
    // Three undos for three steps, latest first: the added task, the added sub-task and the change
    // of scale.
    parts(w).mnuUndo->trigger();
    parts(w).mnuUndo->trigger();
    parts(w).mnuUndo->trigger();
    EXPECT_EQ(w.draft().tasks[0].subtasks[0].scale, vantrel::data::jobs::IntensityScale::Fraction);
}

// In a session whose decimal separator is "," both it and "." are read;
// figures are shown with ","; what is stored is the same double.
TEST_F(RevisedJobsWindowTest, DecimalCommasAreReadInACommaSession) {
    // A default-constructed QLocale takes the current default, so this holds the locale to put
    // back at the end.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    {
        // Made after the default locale is changed, so the window works with the comma from the
        // start.
        FrmJobs& w = *open();
        QTest::keyClicks(parts(w).txtJob, "Pack");
        typeInto(parts(w).grdTasks, 0, FrmJobs::TaskHours, "7,5");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity, "0,3");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts, "10");
        // Typed with a point on purpose; it is shown again as "2,5" once the job is saved.
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubSeconds, "2.5");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubDegrees, "20");
        EXPECT_TRUE(problems(w).isEmpty()) << problems(w).join("|").toStdString();
        const QString rsi = cell(parts(w).grdSubtasks, 0, FrmJobs::SubRSI);
        EXPECT_TRUE(rsi.contains(',') && !rsi.contains('.')) << rsi.toStdString();
        EXPECT_TRUE(cell(parts(w).grdSubtasks, 0, FrmJobs::SubIM).contains(','));
        ASSERT_TRUE(w.save()) << platform.transcript().join("|").toStdString();
        EXPECT_EQ(cell(parts(w).grdTasks, 0, FrmJobs::TaskHours), "7,5") << "shown as stored";
        EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubSeconds), "2,5");
    }
    QLocale::setDefault(before);
    const auto stored = SqliteJobStore::open(file(), true)->readJob(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->tasks[0].hoursPerDay, 7.5);
    // Compared without tolerance: "0,3" has to give the same double as 0.3 in the source.
    EXPECT_EQ(stored->tasks[0].subtasks[0].inputs.intensity, 0.3);
    EXPECT_EQ(stored->tasks[0].subtasks[0].inputs.secondsPerExertion, 2.5);
}

// The notes are typed, undone and kept with the job as any other field.
TEST_F(RevisedJobsWindowTest, TheNotesAreEditedUndoneAndKept) {
    FrmJobs& w = *open();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QPlainTextEdit* notes = parts(w).txtNotes;
    notes->setFocus();
    QTest::keyClicks(notes, "Raise the bench");
    EXPECT_EQ(w.draft().header.notes, "Raise the bench");
    EXPECT_TRUE(w.hasChanges());
    // Sends the unsaved state through the JSON used for keeping jobs, in memory, to show that the
    // notes travel with it. toJson is found through the namespace of its argument.
    const auto kept = vantrel::forms::jobs::keptJobFromJson(toJson(w.kept()));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->draft.header.notes, "Raise the bench");
    // One Ctrl+Z takes back the whole sentence, and with it the draft is again as it started, so
    // there is no change to save.
    QTest::keyClick(notes, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notes->toPlainText(), "");
    EXPECT_FALSE(w.hasChanges());
}

// Time from Video: both timing inputs in one change, asked before
// replacing what is typed; the action wants a sub-task.
TEST_F(RevisedJobsWindowTest, TheTimingFromAVideoReplacesOnlyWithTheAnalystsYes) {
    FrmJobs& w = *open();
    // The spy is connected before the trigger, or the request would go uncounted. The test itself
    // then plays the part of the video timing by calling setSubtaskTiming.
    QSignalSpy wanted(&w, &FrmJobs::timeFromVideoRequested);
    EXPECT_TRUE(parts(w).mnuTimeFromVideo->isEnabled());
    parts(w).mnuTimeFromVideo->trigger();
    EXPECT_EQ(wanted.count(), 1);
    // Two thirds of a second goes into the draft as the text 0.667, with three decimals.
    w.setSubtaskTiming(12.5, 2.0 / 3.0);
    EXPECT_TRUE(platform.transcript().isEmpty()) << "nothing to replace";
    EXPECT_EQ(w.draft().tasks[0].subtasks[0].efforts, "12.5");
    EXPECT_EQ(w.draft().tasks[0].subtasks[0].seconds, "0.667");
    platform.answerNext(Answer::No);
    // Now both fields hold something, so the same call has to ask; No leaves them.
    w.setSubtaskTiming(8, 1);
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_EQ(platform.entriesOf(Kind::Message)[0].defaultAnswer, Answer::No);
    EXPECT_EQ(w.draft().tasks[0].subtasks[0].efforts, "12.5");
    platform.answerNext(Answer::Yes);
    w.setSubtaskTiming(8, 1);
    EXPECT_EQ(w.draft().tasks[0].subtasks[0].seconds, "1");
    parts(w).mnuUndo->trigger();
    EXPECT_EQ(w.draft().tasks[0].subtasks[0].efforts, "12.5") << "one step for both";
    EXPECT_EQ(w.draft().tasks[0].subtasks[0].seconds, "0.667");
    platform.answerNext(Answer::Yes);
    // Removing the only sub-task leaves no row for a timing to go into, and the action is switched
    // off.
    w.removeSubtask();
    EXPECT_FALSE(parts(w).mnuTimeFromVideo->isEnabled()) << "no sub-task left";
}

TEST_F(RevisedJobsWindowTest, F1OpensTheWindowsHelpPageAndEveryHeadingSaysItsUnit) {
    FrmJobs& w = *open();
    EXPECT_EQ(parts(w).mnuHelp->shortcut(), QKeySequence(QKeySequence::HelpContents));
    parts(w).mnuHelp->trigger();
    const auto help = platform.entriesOf(Kind::Help);
    ASSERT_EQ(help.size(), 1);
    EXPECT_TRUE(help[0].text.endsWith("StrainHelp/revised-index.html"))
        << help[0].text.toStdString();
    EXPECT_EQ(help[0].owner, &w);
    // Walks through every column of both tables, so a column added later without a tooltip fails
    // here by number.
    for (QTableView* table : {parts(w).grdTasks, parts(w).grdSubtasks})
        for (int column = 0; column < table->model()->columnCount(); ++column)
            EXPECT_FALSE(table->model()
                             ->headerData(column, Qt::Horizontal, Qt::ToolTipRole)
                             .toString()
                             .isEmpty())
                << table->objectName().toStdString() << " column " << column;
    const QString hours = parts(w)
                              .grdTasks->model()
                              ->headerData(FrmJobs::TaskHours, Qt::Horizontal, Qt::ToolTipRole)
                              .toString();
    EXPECT_TRUE(hours.contains("in hours") && hours.contains("at most 24")) << hours.toStdString();
    // Every control has a name a screen reader says.
    for (QWidget* control : w.findChildren<QWidget*>())
        if (control->focusPolicy() & Qt::TabFocus && control->isVisibleTo(&w) &&
            (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
             qobject_cast<QAbstractItemView*>(control) || qobject_cast<QPlainTextEdit*>(control)) &&
            !control->objectName().isEmpty())
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->objectName().toStdString();
}

// Works on the main window of BoundWindowTest: start() fills the analyses, a menu action opens the
// job window and window->revisedJobs() hands it out, or null when none was opened.
class RateFromAnalysisTest : public BoundWindowTest {};

TEST_F(RateFromAnalysisTest, AJobStartsFromTheStoredObservationOfTheAnalysisShown) {
    // 2 minutes 30 are 2.5 minutes, so 25 efforts give 10 per minute; 45 seconds of effort over 25
    // give 1.8 seconds each.
    start({{{"employer", "Assembly"},
            {"job", "Fitter"},
            {"task", "Screw caps"},
            {"analyst", "R. Moore"},
            {"obsmin", "2"},
            {"obssec", "30"},
            {"effmin", "0"},
            {"effsec", "45"},
            {"efforts", "25"},
            {"hoursperday", "6"},
            {"intensity", "Hard"},
            {"posture", "Fair"}}});
    m().miRateRevised->trigger();
    FrmJobs* w = window->revisedJobs().window();
    ASSERT_NE(w, nullptr);
    const auto& draft = w->draft();
    EXPECT_EQ(draft.header.analysis, 1);
    EXPECT_EQ(draft.header.department, "Assembly");
    EXPECT_EQ(draft.header.title, "Fitter");
    ASSERT_EQ(draft.tasks.size(), 1u);
    EXPECT_EQ(draft.tasks[0].hours, "6");
    ASSERT_EQ(draft.tasks[0].subtasks.size(), 1u);
    const auto& s = draft.tasks[0].subtasks[0];
    EXPECT_EQ(s.name, "Screw caps");
    EXPECT_EQ(s.efforts, "10") << "25 efforts in 2.5 minutes";
    EXPECT_EQ(s.seconds, "1.8") << "45 s over 25 efforts";
    // "Hard" and "Fair" are words and not figures this window could score, so the inputs stay
    // empty and the words go into the hint.
    EXPECT_TRUE(s.intensity.isEmpty()) << "left for the analyst";
    EXPECT_TRUE(s.degrees.isEmpty());
    EXPECT_TRUE(s.posture.isEmpty()) << "posture too";
    EXPECT_EQ(parts(w).lblHint->text(),
              "The 1995 analysis rated intensity \"Hard\" and posture \"Fair\".");

    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity, "0.5");
    // The posture came empty from the analysis, so unlike in the example it is chosen here before
    // the save.
    setCell(parts(w).grdSubtasks, 0, FrmJobs::SubPosture, "flexion");
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubDegrees, "10");
    ASSERT_TRUE(w->save()) << platform.transcript().join("|").toStdString();
    const auto stored =
        SqliteJobStore::open(appDir->databaseFile().toStdString(), true)->readJob(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->analysis, 1) << "the link to the analysis is kept";
    EXPECT_EQ(stored->tasks[0].subtasks[0].inputs.secondsPerExertion, 1.8);
    w->close();
}

// A rate worked out from the observation is shown as a person reads it and
// saved exact.
TEST_F(RateFromAnalysisTest, AWorkedOutRateIsShownRoundedAndSavedExact) {
    // 14 efforts in 3 minutes are 4.666... per minute, which has no finite decimal form; 42
    // seconds over 14 efforts are exactly 3.
    start({{{"job", "Fitter"},
            {"task", "Screw caps"},
            {"obsmin", "3"},
            {"obssec", "0"},
            {"effmin", "0"},
            {"effsec", "42"},
            {"efforts", "14"},
            {"hoursperday", "6"}}});
    m().miRateRevised->trigger();
    FrmJobs* w = window->revisedJobs().window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts), "4.667");
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubSeconds), "3");
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity, "0.5");
    setCell(parts(w).grdSubtasks, 0, FrmJobs::SubPosture, "flexion");
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubDegrees, "10");
    ASSERT_TRUE(w->save()) << platform.transcript().join("|").toStdString();
    const auto stored =
        SqliteJobStore::open(appDir->databaseFile().toStdString(), true)->readJob(1);
    ASSERT_TRUE(stored);
    // Compared with the quotient itself: a save that read the shown 4.667 back would miss it by
    // about 0.0003.
    EXPECT_EQ(stored->tasks[0].subtasks[0].inputs.effortsPerMinute, 14.0 / 3.0);
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts), "4.667") << "shown again so";
    // Typing over the cell replaces the exact rate as well, so 4.5 is stored and not the earlier
    // quotient.
    typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts, "4.5");
    ASSERT_TRUE(w->save());
    EXPECT_EQ(SqliteJobStore::open(appDir->databaseFile().toStdString(), true)
                  ->readJob(1)
                  ->tasks[0]
                  .subtasks[0]
                  .inputs.effortsPerMinute,
              4.5);
    w->close();
}

TEST_F(RateFromAnalysisTest, ANewAnalysisNotYetSavedCannotBeLinked) {
    // With no stored analysis the form shows a new one, which has no number yet that a job could
    // point to.
    start({});
    platform.clear(); // what the empty table told at the start
    m().miRateRevised->trigger();
    EXPECT_EQ(platform.transcript(),
              QStringList{"Save the analysis first: the job keeps a link to the analysis it was "
                          "rated from."});
    EXPECT_EQ(window->revisedJobs().window(), nullptr);
}

} // namespace

namespace {

// The window tells refusals through its translations; in English every one
// reads exactly as the command line's (model::rsi::describe), texts that
// look like placeholders included.
TEST(RefusalTexts, InEnglishTheWindowSaysWhatTheCommandLineSays) {
    using vantrel::model::rsi::Field;
    using vantrel::model::rsi::Problem;
    using vantrel::model::rsi::Refusal;
    const Field fields[] = {Field::Intensity,          Field::BorgCR10, Field::EffortsPerMinute,
                            Field::SecondsPerExertion, Field::Posture,  Field::PostureDegrees,
                            Field::HoursPerDay};
    const Problem problems[] = {Problem::Empty,
                                Problem::NotANumber,
                                Problem::OutOfRange,
                                Problem::NotAPosture,
                                Problem::ExertionOverMinute,
                                Problem::TaskExertionOverMinute,
                                Problem::JobOverDay,
                                Problem::TooLarge};
    // Every field is paired with every problem and each of three texts: 7 × 8 × 3 = 168 refusals.
    for (const Field field : fields)
        for (const Problem problem : problems)
            for (const char* text : {"1,5", "%1 \"x\" %2", "1e999"}) {
                // A second pass of QString::arg would fill in the text that holds %1 and %2, so it
                // shows whether typed text is inserted last and in one go.
                const Refusal refusal{field, problem, text};
                EXPECT_EQ(vantrel::forms::jobs::describe(refusal).toStdString(),
                          vantrel::model::rsi::describe(refusal))
                    << int(field) << " " << int(problem) << " " << text;
            }
}

} // namespace

namespace {

// A job typed in the window of the Revised Strain Index and not saved, when
// the application ends: the exit question names it, a logout or a stop keeps
// it for the next start, which puts it back into the window.
class JobsAtExitTest : public BoundWindowTest {
protected:
    // The exit test calls this twice, once directly and once through typeJob, and relies on
    // getting the same window both times.
    FrmJobs* openJobs() {
        m().miRevisedJobs->trigger();
        return window->revisedJobs().window();
    }

    // A job that can be saved: the example of the published index, titled.
    FrmJobs* typeJob(const QString& title = QStringLiteral("Pack line")) {
        FrmJobs* w = openJobs();
        if (!w)
            return nullptr;
        parts(w).txtJob->setFocus();
        QTest::keyClicks(parts(w).txtJob, title);
        typeInto(parts(w).grdTasks, 0, FrmJobs::TaskHours, "8");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubIntensity, "0.3");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts, "10");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubSeconds, "2");
        typeInto(parts(w).grdSubtasks, 0, FrmJobs::SubDegrees, "20");
        return w;
    }

    std::int64_t storedJobs() const {
        return SqliteJobStore::open(appDir->databaseFile().toStdString(), true)->countJobs();
    }

    QStringList messages() const {
        QStringList texts;
        for (const auto& entry : platform.entriesOf(Kind::Message))
            texts << entry.text;
        return texts;
    }

    QStringList keptFiles() const {
        return QDir(recovery.folder()).entryList({QStringLiteral("*.json")}, QDir::Files);
    }

    // The next run on the same database, after the system ended this one.
    void restart() {
        // Hidden, not closed, since closing would ask about the unsaved job. The old window is
        // destroyed before the next one starts on the same database, and the recovery folder is
        // set before anything is offered.
        window->hide();
        window.reset();
        startOn(appDir->path());
        window->setRecoveryFolder(recovery.folder());
        platform.clear();
    }

    // Lives as long as the test and outside the database's folder, so what one run keeps is there
    // for the next, whichever database that opens.
    vantrel::testing::TempDir recovery;
};

// Compared with startsWith, because the question goes on after this sentence.
const QString kUnsavedPackLine = QStringLiteral(
    "The job \"Pack line\" in the Revised Strain Index window has changes that are not saved.");

TEST_F(JobsAtExitTest, ExitNamesTheUnsavedJobAndSavesItOnlyIfTheAnalystSaysSo) {
    // For each answer: whether the application ends and how many jobs are stored afterwards.
    struct Case {
        Answer answer;
        bool exits;
        std::int64_t stored;
    };
    for (const Case& c :
         {Case{Answer::Cancel, false, 0}, Case{Answer::No, true, 0}, Case{Answer::Yes, true, 1}}) {
        SCOPED_TRACE(int(c.answer));
        start(threeRows());
        FrmJobs* w = openJobs();
        ASSERT_NE(w, nullptr);
        platform.clear();
        // First the job window is open but untouched: the plain question comes, and No keeps the
        // application running for the second question.
        platform.answerNext(Answer::No);
        m().miExit->trigger();
        EXPECT_EQ(messages(), QStringList{"Do you want to exit?"})
            << "nothing typed, nothing named";

        ASSERT_NE(typeJob(), nullptr);
        platform.clear();
        platform.answerNext(c.answer);
        m().miExit->trigger();
        const auto asked = platform.entriesOf(Kind::Message);
        ASSERT_EQ(asked.size(), 1) << messages().join("\n").toStdString();
        EXPECT_TRUE(asked[0].text.startsWith(kUnsavedPackLine)) << asked[0].text.toStdString();
        EXPECT_TRUE(asked[0].text.contains(QStringLiteral("Save them before exiting?")));
        EXPECT_EQ(asked[0].buttons, vantrel::platform::Buttons::YesNoCancel);
        EXPECT_EQ(asked[0].defaultAnswer, Answer::Yes);
        EXPECT_EQ(asked[0].owner, window.get());
        // Cancel alone keeps the application running, and Yes alone stores: the two are checked
        // separately because No exits without storing.
        EXPECT_EQ(platform.quitCalled(), c.exits);
        EXPECT_EQ(storedJobs(), c.stored);
        if (!c.exits) {
            EXPECT_TRUE(w->hasChanges()) << "the job is still on the screen";
            EXPECT_EQ(parts(w).txtJob->text(), QStringLiteral("Pack line"));
        }
        // Let go by hand, because the next round calls start again and needs a window of its own.
        window->hide();
        window.reset();
    }
}

TEST_F(JobsAtExitTest, AJobThatCannotBeSavedKeepsTheApplicationRunning) {
    start(threeRows());
    FrmJobs* w = typeJob();
    ASSERT_NE(w, nullptr);
    // 25 hours is more than a day, so the save that Yes asks for is refused.
    typeInto(parts(w).grdTasks, 0, FrmJobs::TaskHours, "25");
    platform.clear();
    platform.answerNext(Answer::Yes);
    EXPECT_FALSE(window->close());
    // The exit question comes first and the refusal second; the failed save also calls off the
    // closing, so no typed work is lost.
    ASSERT_EQ(messages().size(), 2) << messages().join("\n").toStdString();
    EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("The job was not saved.")));
    EXPECT_FALSE(platform.quitCalled());
    EXPECT_EQ(storedJobs(), 0);
    EXPECT_TRUE(w->hasChanges());

    // A logout that may ask asks the same.
    platform.clear();
    platform.answerNext(Answer::Cancel);
    // The argument true allows questions. Cancel makes the call return false, and the application
    // goes on running.
    EXPECT_FALSE(window->commitData(true));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(kUnsavedPackLine));
    EXPECT_FALSE(platform.quitCalled());
}

TEST_F(JobsAtExitTest, AStopKeepsTheJobAndTheNextStartPutsItBackIntoTheWindow) {
    start(threeRows());
    window->setRecoveryFolder(recovery.folder());
    FrmJobs* w = typeJob();
    ASSERT_NE(w, nullptr);
    // A copy, because the window it comes from is destroyed by restart.
    const vantrel::forms::jobs::JobDraft typed = w->draft();
    platform.clear();
    // This path neither asks nor stores: the job goes into a recovery file instead, and the
    // application quits.
    window->endWithoutQuestions();
    EXPECT_TRUE(platform.quitCalled());
    EXPECT_TRUE(messages().isEmpty()) << "no question while the system ends the run";
    EXPECT_EQ(storedJobs(), 0) << "a job is stored only when the analyst says so";
    ASSERT_EQ(keptFiles().size(), 1);

    restart();
    platform.answerNext(Answer::Yes);
    window->offerRecoveredForms();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral(
        "When Vantrel was last ended by the system (a logout or a stop), the job \"Pack line\" "
        "in the Revised Strain Index window had changes that were not saved")))
        << messages()[0].toStdString();
    // The file is removed once the job is back in the window, so a further start would not offer
    // it again.
    EXPECT_TRUE(keptFiles().isEmpty()) << "offered once";
    w = window->revisedJobs().window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->hasChanges());
    EXPECT_EQ(w->draft().header, typed.header);
    EXPECT_EQ(w->draft().tasks, typed.tasks);
    EXPECT_EQ(parts(w).txtJob->text(), QStringLiteral("Pack line"));
    EXPECT_EQ(cell(parts(w).grdSubtasks, 0, FrmJobs::SubEfforts), QStringLiteral("10"));
    ASSERT_TRUE(w->save());
    EXPECT_EQ(storedJobs(), 1);
}

TEST_F(JobsAtExitTest, AKeptJobIsOfferedOnlyOnItsDatabaseAndNoDeletesIt) {
    start(threeRows());
    window->setRecoveryFolder(recovery.folder());
    ASSERT_NE(typeJob(), nullptr);
    window->endWithoutQuestions();
    ASSERT_EQ(keptFiles().size(), 1);

    // A second database with the same rows, so it is the path that decides whether the job is
    // offered.
    AppDirWithDatabase other(threeRows());
    window->hide();
    window.reset();
    startOn(other.path());
    window->setRecoveryFolder(recovery.folder());
    platform.clear();
    window->offerRecoveredForms();
    EXPECT_TRUE(messages().isEmpty()) << "another database";
    // Left in place for the database it belongs to, which the restart below opens again.
    EXPECT_EQ(keptFiles().size(), 1);

    restart();
    platform.answerNext(Answer::No);
    window->offerRecoveredForms();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(keptFiles().isEmpty()) << "No deletes it";
    EXPECT_EQ(window->revisedJobs().window(), nullptr);
    EXPECT_EQ(storedJobs(), 0);
}

// The job was stored and then changed: it comes back as that job, and its
// Save changes it rather than storing a second one.
TEST_F(JobsAtExitTest, ALogoutKeepsAFormAndAnEditedJobAndBothComeBackWithoutADuplicate) {
    start(threeRows());
    window->setRecoveryFolder(recovery.folder());
    FrmJobs* w = typeJob();
    ASSERT_NE(w, nullptr);
    // Stored first, so the job has its number 1 and the kept draft carries it.
    ASSERT_TRUE(w->save());
    parts(w).txtJob->setFocus();
    parts(w).txtJob->end(false);
    QTest::keyClicks(parts(w).txtJob, QStringLiteral(" 2"));
    ASSERT_TRUE(w->hasChanges());
    type(c().txtJob, QStringLiteral(" II"));
    // Changes the same field of the stored analysis behind the form's back, so the typed " II"
    // meets a conflict that cannot be settled without a question; the form is then kept.
    AppDirWithDatabase::Connection(appDir->databaseFile())
        .execute("UPDATE Strain SET job = 'Welder' WHERE uniqueid = 1");
    platform.clear();
    // With false no question may be asked, and both edits end up in files, one for the form and
    // one for the job.
    EXPECT_TRUE(window->commitData(false));
    EXPECT_TRUE(messages().isEmpty());
    ASSERT_EQ(keptFiles().size(), 2);

    restart();
    platform.answerNext(Answer::Yes);
    platform.answerNext(Answer::Yes);
    window->offerRecoveredForms();
    ASSERT_EQ(messages().size(), 2) << messages().join("\n").toStdString();
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("ID 1 (Assembly, Fitter, Screw caps)")));
    EXPECT_TRUE(messages()[1].contains(QStringLiteral("the job \"Pack line 2\"")));
    EXPECT_EQ(c().txtJob->text(), QStringLiteral("Fitter II"));
    w = window->revisedJobs().window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(parts(w).txtJob->text(), QStringLiteral("Pack line 2"));
    ASSERT_TRUE(w->save()) << platform.transcript().join("|").toStdString();
    // Still one job: the restored draft kept its number, so the save updated that row under the
    // new title.
    EXPECT_EQ(storedJobs(), 1);
    const auto stored =
        SqliteJobStore::open(appDir->databaseFile().toStdString(), true)->readJob(1);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, "Pack line 2");
    EXPECT_TRUE(keptFiles().isEmpty());
}

} // namespace

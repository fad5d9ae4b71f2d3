/*
 * Drives the application's windows against a recording platform to check where figures timed from
 * video end up. Each test starts with three saved rows, opens or reaches the timing feature, and
 * hands over figures by emitting the timing window's signals or by calling the receiving object
 * directly. The figures then show up in the analysis fields or in the jobs window's draft.
 * Questions and messages go to the platform's transcript, so a test clears it before the step
 * whose prompts it checks.
 */
#include "BoundWindowFixture.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/jobs/JobsLauncher.h"
#include "forms/main/TimeFromVideo.h"
#include "forms/timing/FrmTiming.h"
#include "forms/timing/ProcessSuggestionRunner.h"
#include "model/Conversions.h"

#include <QAction>
#include <QPushButton>

using vantrel::model::timing::HandFigures;
using vantrel::platform::Answer;
using Kind = vantrel::testing::RecordingPlatform::Kind;

namespace {

// Sets just the figures the analysis fields need. No rate or mean is worked out here, so the
// sub-task test fills those in itself.
HandFigures timed(double observed, double exertion, int exertions) {
    HandFigures figures;
    figures.observedSeconds = observed;
    figures.exertionSeconds = exertion;
    figures.exertions = exertions;
    return figures;
}

TEST_F(BoundWindowTest, FiguresAreTypedIntoANewAnalysisThatCalculatesAndSaves) {
    start(threeRows());
    c().Command4->click();
    platform.clear();
    // The menu opens the window with the button that hands the figures on.
    m().miTimeFromVideo->trigger();
    auto* timing = window->timeFromVideo().window();
    ASSERT_NE(timing, nullptr);
    auto* use = timing->findChild<QPushButton*>("cmdUseAnalysis");
    EXPECT_TRUE(use->isVisibleTo(timing));
    EXPECT_FALSE(timing->findChild<QPushButton*>("cmdUseSubtask")->isVisibleTo(timing));
    EXPECT_NE(timing->findChild<vantrel::forms::ProcessSuggestionRunner*>(), nullptr)
        << "Suggest runs the motion analysis in a process of its own";

    // 95.25 s has to split into 1 min and 35.25 s, while 31.5 s stays below a minute and gives 0
    // min.
    emit timing->useForAnalysis(timed(95.25, 31.5, 12));
    EXPECT_TRUE(platform.transcript().isEmpty()) << "blank fields: nothing to ask";
    EXPECT_EQ(c().txtObsMin->text(), "1");
    EXPECT_EQ(c().txtObsSec->text(), "35.25");
    EXPECT_EQ(c().txtEffMin->text(), "0");
    EXPECT_EQ(c().txtEffSec->text(), "31.5");
    EXPECT_EQ(c().txtEfforts->text(), "12");
    // Typed as the analyst types: the form's own undo takes it back.
    EXPECT_TRUE(c().txtObsSec->isUndoAvailable());

    c().cmdCalculate->click();
    // The rate uses the two observed fields put together: 12 / 1.5875 min is about 7.56 a minute.
    EXPECT_EQ(c().txtEffPerMin->text().toStdString(),
              vantrel::model::NumberToText(12 / (1 + 35.25 / 60)));
    EXPECT_EQ(c().txtDurationPerc->text().toStdString(),
              vantrel::model::NumberToText(100 * 31.5 / 95.25));
    ASSERT_TRUE(c().cmdSave->isEnabled());
    c().cmdSave->click();
    // Three rows were there at the start, so the saved analysis is the fourth, at index 3.
    EXPECT_EQ(appDir->rowCount(), 4);
    EXPECT_EQ(appDir->column("ObsSec")[3], "35.25");
    EXPECT_EQ(appDir->column("Efforts")[3], "12");
}

TEST_F(BoundWindowTest, FiguresAskBeforeReplacingValuesTyped) {
    start(threeRows());
    c().Command4->click();
    type(c().txtObsMin, "2");
    type(c().txtEfforts, "30");
    platform.clear();
    vantrel::forms::TimeFromVideo& use = window->timeFromVideo();

    // The answer is queued before the call because the question is asked and settled inside it.
    platform.answerNext(Answer::No);
    EXPECT_FALSE(use.useForAnalysis(timed(61, 10, 7)));
    // Two typed values are at stake but one question covers both. After No, even the blank seconds
    // field stays blank.
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_EQ(c().txtObsMin->text(), "2");
    EXPECT_EQ(c().txtEfforts->text(), "30");
    EXPECT_EQ(c().txtObsSec->text(), "");

    platform.answerNext(Answer::Yes);
    EXPECT_TRUE(use.useForAnalysis(timed(61, 10, 7)));
    // 61 s splits into 1 min and 1 s.
    EXPECT_EQ(c().txtObsMin->text(), "1");
    EXPECT_EQ(c().txtObsSec->text(), "1");
    EXPECT_EQ(c().txtEffSec->text(), "10");
    EXPECT_EQ(c().txtEfforts->text(), "7");

    // The same values again replace nothing: no question.
    platform.clear();
    EXPECT_TRUE(use.useForAnalysis(timed(61, 10, 7)));
    EXPECT_TRUE(platform.transcript().isEmpty());
    // No observed time: told, nothing typed.
    EXPECT_FALSE(use.useForAnalysis(timed(0, 0, 0)));
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_EQ(c().txtEfforts->text(), "7");
}

// A sub-task's Time from Video... opens the timing window for the sub-task,
// and its figures land in the sub-task current when they are used.
TEST_F(BoundWindowTest, ASubtasksTimingFromVideoFillsItsRateAndSecondsPerExertion) {
    start(threeRows());
    m().miRevisedJobs->trigger();
    auto* jobsWindow = window->findChild<vantrel::forms::jobs::FrmJobs*>();
    ASSERT_NE(jobsWindow, nullptr);
    // The task comes first so that the sub-task goes into it; the checks below look at the end of
    // the last task.
    jobsWindow->addTask();
    jobsWindow->addSubtask();
    platform.clear();
    auto* action = jobsWindow->findChild<QAction*>("mnuTimeFromVideo");
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    auto* timing = window->timeFromVideo().window();
    ASSERT_NE(timing, nullptr);
    EXPECT_TRUE(timing->findChild<QPushButton*>("cmdUseSubtask")->isVisibleTo(timing));

    // 10 exertions in 60 s are 10 a minute, and 20 s over 10 exertions are 2 s each.
    HandFigures figures = timed(60, 20, 10);
    figures.effortsPerMinute = 10;
    figures.meanSecondsPerExertion = 2;
    emit timing->useForSubtask(figures);
    // The sub-task added last is the current one; the others stay empty.
    const auto& task = jobsWindow->draft().tasks.back();
    // With fewer than two sub-tasks, front and back would be the same one and the check for an
    // untouched neighbour would mean nothing.
    ASSERT_GE(task.subtasks.size(), 2u);
    EXPECT_EQ(task.subtasks.front().efforts, "");
    const auto& subtask = task.subtasks.back();
    EXPECT_EQ(subtask.efforts, "10") << platform.transcript().join("\n").toStdString();
    EXPECT_EQ(subtask.seconds, "2");

    // The jobs window gone: the figures go nowhere, and nothing breaks.
    delete jobsWindow;
    // The timing window must outlive the jobs window for this emit. The task and subtask
    // references point into the deleted window's draft and must not be read from here on.
    emit timing->useForSubtask(figures);
}

} // namespace

/*
 * Drives New Task, Save Task, Delete, the moves and Exit through the window's own widgets, then
 * compares three things: the rows read back from the database, the caption of the record bar, and
 * what the recording platform logged. Answers to questions are queued before the action that asks
 * them, because the question comes up while that action runs. Clearing the platform just before
 * the step under test keeps messages from the setup out of the later checks. The table-driven
 * tests cover what happens to unsaved entries when the cursor leaves them, and the last ones cover
 * a locked, a missing and an unreadable database.
 */
#include "BoundWindowFixture.h"
#include "support/TempDir.h"

#include <algorithm>

using vantrel::forms::CommandPrompts;
using vantrel::forms::DataControl;
using vantrel::platform::Answer;
using Kind = vantrel::testing::RecordingPlatform::Kind;

namespace {

TEST_F(BoundWindowTest, NewTypeSaveStoresTheRowLastAndShowsIt) {
    start(threeRows());
    // Drops whatever the start logged, so that the empty transcript checked at the end speaks for
    // New Task and Save Task alone.
    platform.clear();
    c().Command4->click();
    EXPECT_TRUE(c().cmdSave->isEnabled());
    EXPECT_EQ(c().txtEmployer->text(), "") << "a blank row";
    EXPECT_EQ(c().txtID->text(), "");
    type(c().txtEmployer, "Welding");
    type(c().txtTask, "Grind seams");
    c().cmdSave->click();

    EXPECT_EQ(appDir->rowCount(), 4);
    // Columns are read back in stored order and counted from 0, so index 3 is the fourth row, the
    // one added behind the three of the setup.
    EXPECT_EQ(appDir->column("employer")[3], "Welding");
    EXPECT_EQ(appDir->column("task")[3], "Grind seams");
    EXPECT_EQ(bar().caption(), "Record: 4 of 4");
    EXPECT_EQ(c().txtEmployer->text(), "Welding");
    EXPECT_EQ(c().txtID->text(), "4") << "the store gave it its identity";
    EXPECT_FALSE(c().cmdSave->isEnabled());
    EXPECT_TRUE(m().miDelete->isEnabled());
    EXPECT_TRUE(platform.transcript().isEmpty());
}

TEST_F(BoundWindowTest, NewThenSaveWithoutTypingStoresAnEmptyRow) {
    start(threeRows());
    c().Command4->click();
    c().cmdSave->click();
    EXPECT_EQ(appDir->rowCount(), 4);
    // A box nobody typed in is expected to come back as no value at all, which the optional keeps
    // apart from an empty string.
    EXPECT_EQ(appDir->column("employer")[3], std::nullopt);
    EXPECT_EQ(bar().caption(), "Record: 4 of 4");
}

// One way of leaving a new row. rowsAfterwards is the total in the table, counted from the three
// rows of the setup: 4 if the new row was stored, 3 if it was dropped.
struct PendingCase {
    const char* name;
    bool typeSomething;
    int rowsAfterwards;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PendingCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const PendingCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter to a fixture that is already a test class of its own;
// TestWithParam would bring in a second ::testing::Test base.
class LeavingANewRow : public BoundWindowTest, public ::testing::WithParamInterface<PendingCase> {};

// A blank row is stored if anything went into it, dropped if untouched.
TEST_P(LeavingANewRow, StoresItOnlyWhenSomethingWasEntered) {
    start(threeRows());
    // Starting from the second row makes the target of the later move telling: one step on from
    // "Packing" is "Paint", while a step from the first row would show "Packing" and a step from
    // the new fourth row would show no stored row.
    m().miNext->trigger(); // on the second row
    c().Command4->click();
    if (GetParam().typeSomething) {
        type(c().txtObsMin, "2");
        c().cmdCalculate->click(); // fails on the empty seconds, writes efforts per minute
        // Calculate reports its failure on the empty seconds; that message has to go, or the
        // transcript could not be empty after the move.
        platform.clear();
    }
    clickNextArrow();
    EXPECT_EQ(appDir->rowCount(), GetParam().rowsAfterwards);
    EXPECT_FALSE(c().cmdSave->isEnabled()) << "leaving the blank row disables Save Task";
    EXPECT_EQ(c().txtEmployer->text(), "Paint") << "the move goes on from where New Task began";
    EXPECT_TRUE(platform.transcript().isEmpty());
    if (GetParam().typeSomething) {
        EXPECT_EQ(appDir->column("ObsMin")[3], "2");
        // Nobody typed this value: Calculate wrote it before it failed, so results of a
        // calculation are stored with the new row just as typed entries are.
        EXPECT_EQ(appDir->column("effortsPerMinute")[3], "0");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingANewRow,
                         ::testing::Values(PendingCase{"typed", true, 4},
                                           PendingCase{"untouched", false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoundWindowTest, ExitingStoresATouchedNewRow) {
    start(threeRows());
    c().Command4->click();
    type(c().txtAnalyst, "J. Rivera");
    // One answer is queued, for the exit question; the touched new row is expected in the table
    // with no answer queued about it.
    platform.answerNext(Answer::Yes);
    window->close();
    EXPECT_TRUE(platform.quitCalled());
    EXPECT_EQ(appDir->rowCount(), 4);
    EXPECT_EQ(appDir->column("analyst")[3], "J. Rivera");
}

// Entries made where the cursor has no row are offered as a new analysis
// before they would be cleared, whichever way the cursor leaves.
struct StrayCase {
    const char* name;
    // Plain function pointers rather than std::function, so that the test can compare leave with
    // exitAnsweredYes.
    void (*arrive)(BoundWindowTest&); // onto a place without a row
    void (*leave)(BoundWindowTest&);
    Answer keep;
    // The change against the count taken after arrive, not a total. For the deleted row that is 2
    // rows before and 2 + 1 = 3 after.
    int rowsAfterwards;
};

void PrintTo(const StrayCase& c, std::ostream* os) {
    *os << c.name;
}

// The last button of the bar goes to the last row, and one step further leaves the cursor behind
// it, where no row is current.
void toEndOfFile(BoundWindowTest& t) {
    QTest::mouseClick(t.bar().lastButton(), Qt::LeftButton);
    t.m().miNext->trigger();
}

// The row is gone from the table afterwards, but its text stays in the boxes until the next move.
void toDeletedRow(BoundWindowTest& t) {
    t.platform.answerNext(Answer::Yes);
    t.m().miDelete->trigger();
}

void previous(BoundWindowTest& t) {
    t.m().miPrevious->trigger();
}
void newTask(BoundWindowTest& t) {
    t.c().Command4->click();
}

// Only closes the window; the Yes in the name is queued by the test, which has to place it ahead
// of the answer about the entries.
void exitAnsweredYes(BoundWindowTest& t) {
    t.window->close();
}

class EntriesWithoutARow : public BoundWindowTest,
                           public ::testing::WithParamInterface<StrayCase> {};

TEST_P(EntriesWithoutARow, AreOfferedAsANewAnalysisBeforeTheyAreCleared) {
    const StrayCase& param = GetParam();
    start(threeRows());
    param.arrive(*this);
    // Counted after arriving, since toDeletedRow has by then taken one of the three rows away.
    const int rowsBefore = appDir->rowCount();
    platform.clear();
    // After a delete the box still shows the old employer; selecting it makes the typing replace
    // that text instead of adding to it.
    c().txtEmployer->selectAll();
    type(c().txtEmployer, "Typed here");
    if (param.leave == exitAnsweredYes)
        platform.answerNext(Answer::Yes); // the exit question comes first
    // Answers are used up in the order they were queued, so on the way out the first Yes goes to
    // the exit question and this one to the question about the entries.
    platform.answerNext(param.keep);
    param.leave(*this);

    const auto messages = platform.entriesOf(Kind::Message);
    // Searched for by its text, because when exiting it is not the only message in the log.
    const auto question = std::find_if(messages.begin(), messages.end(), [](const auto& message) {
        return message.text == CommandPrompts::kKeepStrayEntries;
    });
    ASSERT_NE(question, messages.end());
    EXPECT_EQ(question->buttons, vantrel::platform::Buttons::YesNo);
    // An answer left over would mean that an expected question was not asked.
    EXPECT_EQ(platform.unansweredCount(), 0);
    EXPECT_EQ(appDir->rowCount(), rowsBefore + param.rowsAfterwards);
    if (param.rowsAfterwards > 0) {
        EXPECT_EQ(appDir->column("employer").back(), "Typed here");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntriesWithoutARow,
    ::testing::Values(StrayCase{"eof_previous_kept", toEndOfFile, previous, Answer::Yes, 1},
                      StrayCase{"eof_previous_dropped", toEndOfFile, previous, Answer::No, 0},
                      StrayCase{"eof_new_task_kept", toEndOfFile, newTask, Answer::Yes, 1},
                      StrayCase{"eof_exit_kept", toEndOfFile, exitAnsweredYes, Answer::Yes, 1},
                      StrayCase{"deleted_row_kept", toDeletedRow, previous, Answer::Yes, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoundWindowTest, EntriesOnAnEmptyTableKeptBeforeNewTaskBecomeItsFirstAnalysis) {
    start({});
    platform.clear();
    type(c().txtEmployer, "First");
    // Meant for the offer to keep the entries, which New Task makes before it clears the boxes.
    platform.answerNext(Answer::Yes);
    c().Command4->click();
    // Comparing the whole column also shows that New Task's own blank row has not been stored yet.
    EXPECT_EQ(appDir->column("employer"), (std::vector<std::optional<std::string>>{"First"}));
    EXPECT_EQ(bar().caption(), "Record: 0 of 1") << "the stored entries count";
    EXPECT_EQ(c().txtEmployer->text(), "") << "New Task still starts a blank row";
    EXPECT_TRUE(c().cmdSave->isEnabled());
}

// The counterpart to the stray entries: the same place without a row, but nothing typed, so there
// is nothing to offer and no row is added.
TEST_F(BoundWindowTest, MovingOnFromEndOfFileWithoutEntriesAsksNothing) {
    start(threeRows());
    toEndOfFile(*this);
    platform.clear();
    m().miPrevious->trigger();
    EXPECT_TRUE(platform.entriesOf(Kind::Message).isEmpty());
    EXPECT_EQ(appDir->rowCount(), 3);
}

TEST_F(BoundWindowTest, DeleteAnsweredNoBeepsAndKeepsEverything) {
    start(threeRows());
    platform.clear();
    platform.answerNext(Answer::No);
    m().miDelete->trigger();
    const auto question = platform.entriesOf(Kind::Message).at(0);
    EXPECT_EQ(question.text, "Delete current record?");
    EXPECT_EQ(question.caption, "Delete");
    EXPECT_EQ(question.buttons, vantrel::platform::Buttons::YesNo);
    EXPECT_EQ(question.icon, vantrel::platform::Icon::Question);
    // The transcript keeps messages and beeps in one sequence, so this also checks that the beep
    // follows the answer.
    EXPECT_EQ(platform.transcript(), (QStringList{"Delete current record?", "<beep>"}));
    EXPECT_EQ(appDir->rowCount(), 3);
    EXPECT_TRUE(m().miDelete->isEnabled());
}

TEST_F(BoundWindowTest, DeleteRemovesTheRowAtOnceAndTheNextMoveGoesToItsNeighbour) {
    start(threeRows());
    m().miNext->trigger(); // "Packing"
    platform.clear();
    platform.answerNext(Answer::Yes);
    m().miDelete->trigger();
    EXPECT_EQ(appDir->column("employer"),
              (std::vector<std::optional<std::string>>{"Assembly", "Paint"}));
    EXPECT_EQ(c().txtEmployer->text(), "Packing") << "on show until the next move";
    EXPECT_EQ(bar().caption(), "Record: 0 of 2") << "no current row, one row less";
    EXPECT_EQ(platform.transcript(), QStringList{"Delete current record?"});

    // A second delete at the same place finds no current record.
    platform.answerNext(Answer::Yes);
    m().miDelete->trigger();
    // Nothing was cleared since the first delete, so its question is still at the front. The
    // second delete asks as well, and only after the Yes does it beep and say that there is
    // nothing to delete.
    EXPECT_EQ(platform.transcript(),
              (QStringList{"Delete current record?", "Delete current record?", "<beep>",
                           CommandPrompts::kNothingToDelete}));
    EXPECT_EQ(appDir->rowCount(), 2);

    // The cursor stands in the gap the delete left: "Paint", once the third row, is now the second
    // of two, and Next must not skip it.
    m().miNext->trigger();
    EXPECT_EQ(c().txtEmployer->text(), "Paint");
    EXPECT_EQ(bar().caption(), "Record: 2 of 2");
}

// Going back from the gap left by "Packing" leads to "Assembly", the first of the two remaining
// rows.
TEST_F(BoundWindowTest, PreviousAfterADeleteGoesToTheRowBeforeIt) {
    start(threeRows());
    m().miNext->trigger();
    platform.answerNext(Answer::Yes);
    m().miDelete->trigger();
    m().miPrevious->trigger();
    EXPECT_EQ(c().txtEmployer->text(), "Assembly");
    EXPECT_EQ(bar().caption(), "Record: 1 of 2");
}

TEST_F(BoundWindowTest, DeleteIsOfferedOnlyWhereThereIsACurrentRecord) {
    start({{{"employer", "Only"}}});
    EXPECT_TRUE(m().miDelete->isEnabled());
    m().miNext->trigger(); // onto EOF
    EXPECT_FALSE(m().miDelete->isEnabled());
    m().miPrevious->trigger();
    EXPECT_TRUE(m().miDelete->isEnabled());
    // Right after a delete the item stays enabled until the next move.
    platform.answerNext(Answer::Yes);
    m().miDelete->trigger();
    EXPECT_TRUE(m().miDelete->isEnabled());
    EXPECT_EQ(appDir->rowCount(), 0);
}

// Another program holds a write lock on the file while the analyst moves on.
TEST_F(BoundWindowTest, ARefusedWriteBackKeepsTheEditsAndTheRowUntilARetrySucceeds) {
    start(threeRows());
    c().txtEmployer->selectAll();
    type(c().txtEmployer, "Locked out");
    platform.clear();

    AppDirWithDatabase::Connection other(appDir->databaseFile());
    // BEGIN EXCLUSIVE takes SQLite's write lock at once, without any statement that writes. It is
    // asserted because without the lock the write-back would succeed and the test would show
    // nothing.
    ASSERT_EQ(other.tryExecute("BEGIN EXCLUSIVE"), 0);
    platform.answerNext(Answer::No); // keep them
    clickNextArrow();

    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.startsWith("The changes to this analysis could not be saved."))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("Strain.mdb")) << "the message names the file";
    EXPECT_EQ(messages[0].icon, vantrel::platform::Icon::Exclamation);
    EXPECT_EQ(messages[0].buttons, vantrel::platform::Buttons::YesNo);
    EXPECT_EQ(messages[0].defaultAnswer, Answer::No) << "keeping them is the default";
    EXPECT_EQ(bar().caption(), "Record: 1 of 3") << "the move did not happen";
    EXPECT_EQ(c().txtEmployer->text(), "Locked out");

    ASSERT_EQ(other.tryExecute("ROLLBACK"), 0);
    // Read only after the rollback, as outside WAL mode an exclusive transaction keeps other
    // connections from reading too.
    EXPECT_EQ(appDir->column("employer")[0], "Assembly");
    platform.clear();
    // The same move is the retry: nothing is typed again, so the edit must have survived the
    // refusal as a pending change.
    clickNextArrow();
    EXPECT_EQ(appDir->column("employer")[0], "Locked out");
    EXPECT_EQ(bar().caption(), "Record: 2 of 3");
    EXPECT_TRUE(platform.transcript().isEmpty());
}

TEST_F(BoundWindowTest, ASaveTaskRefusedByALockKeepsTheNewRowForAnotherTry) {
    start(threeRows());
    c().Command4->click();
    type(c().txtEmployer, "Dispatch");
    platform.clear();
    AppDirWithDatabase::Connection other(appDir->databaseFile());
    ASSERT_EQ(other.tryExecute("BEGIN EXCLUSIVE"), 0);
    c().cmdSave->click();
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    // Save Task still being enabled shows that the new row is pending, so the second click can
    // store it without New Task or any retyping.
    EXPECT_TRUE(c().cmdSave->isEnabled());
    EXPECT_EQ(c().txtEmployer->text(), "Dispatch");
    ASSERT_EQ(other.tryExecute("ROLLBACK"), 0);
    c().cmdSave->click();
    EXPECT_EQ(appDir->column("employer")[3], "Dispatch");
    EXPECT_EQ(bar().caption(), "Record: 4 of 4");
}

TEST_F(BoundWindowTest, AMissingDatabaseIsReportedOnceAndTheWindowStaysUsable) {
    vantrel::testing::TempDir empty;
    startOn(empty.folder());
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(empty.folder() + "/Strain.mdb")))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("not found")) << messages[0].text.toStdString();
    EXPECT_EQ(bar().caption(), DataControl::kInitialCaption);

    platform.clear();
    type(c().txtObsMin, "1");
    type(c().txtObsSec, "30");
    type(c().txtEfforts, "20");
    c().cmdCalculate->click();
    // 20 efforts in 1 minute 30 seconds are 20 * 60 / 90 = 13.33 per minute, shown with 15
    // significant digits.
    EXPECT_EQ(c().txtEffPerMin->text(), "13.3333333333333") << "Calculate still works";
    platform.clear(); // the ratings are empty, so the score itself fails

    // The database commands answer instead of crashing.
    m().miNext->trigger();
    m().miPrevious->trigger();
    c().Command4->click();
    clickNextArrow();
    // Four commands were given since the log was cleared: Next, Previous, New Task and the arrow
    // of the bar. Each has to speak up, which makes four messages.
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 4);
    EXPECT_FALSE(m().miDelete->isEnabled()) << "there is never a row to delete";
    platform.clear();
    platform.answerNext(Answer::Yes); // "Do you want to exit?"
    platform.answerNext(Answer::No);  // the typed analysis is named first; No exits without it
    window->close();
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 2);
    EXPECT_TRUE(platform.entriesOf(Kind::Message)[1].text.startsWith(
        "The analysis on the screen is not stored"));
    EXPECT_TRUE(platform.quitCalled());
}

TEST_F(BoundWindowTest, AFileThatIsNotADatabaseIsNamedInTheMessage) {
    vantrel::testing::TempDir dir;
    QFile file(dir.filePath("Strain.mdb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Standard Jet DB, an old file that is no SQLite database at all");
    // Closing flushes the text to disk before the window opens the file.
    file.close();
    startOn(dir.folder());
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(file.fileName())))
        << messages[0].text.toStdString();
    // Read again through a fresh QFile, so the check sees what is on disk after the window has
    // tried the file.
    QFile check(file.fileName());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_TRUE(check.readAll().startsWith("Standard Jet DB")) << "nothing was written";
}

} // namespace

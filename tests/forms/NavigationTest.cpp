/*
 * Drives a window bound to a database table through its record bar, its menu and its closing, and
 * checks which row is shown, what the user is told and what reaches the file. Each test begins
 * with start(), which fills the table and opens the window; platform.clear() then drops anything
 * said so far where later messages are compared. Typed or calculated values are written when the
 * cursor leaves the row, so tests move or close before reading columns back through appDir. The
 * menu commands can step past either end to a position without a row, while the bar's arrows stop
 * at the first and last row.
 */
#include "BoundWindowFixture.h"
#include "forms/pickers/RatingPicker.h"

using vantrel::forms::CommandPrompts;
using vantrel::platform::Answer;
using Kind = vantrel::testing::RecordingPlatform::Kind;

namespace {

TEST_F(BoundWindowTest, StartUpPassesThroughThreeBarTextsAndShowsTheFirstRow) {
    start(threeRows());
    EXPECT_EQ(captionAfterOpening, "Record: 1 of 1"); // only the first row reached so far
    // The first activation runs to the last row, which brings the total from 1 to 3, and then back
    // to the first. The list holds just these two moves; the text seen at opening is kept apart in
    // captionAfterOpening.
    EXPECT_EQ(captions, (QStringList{"Record: 3 of 3", "Record: 1 of 3"}));
    EXPECT_EQ(c().txtEmployer->text(), "Assembly");
    EXPECT_EQ(c().txtID->text(), "1");
    EXPECT_TRUE(platform.transcript().isEmpty());
    EXPECT_TRUE(m().miDelete->isEnabled());
    EXPECT_FALSE(c().cmdSave->isEnabled());
    EXPECT_EQ(platform.mousePointer(), vantrel::platform::MousePointer::Default);

    // Coming back to the window later does not move the cursor again.
    window->records().activate();
    EXPECT_EQ(captions.size(), 2);
}

TEST_F(BoundWindowTest, AnEmptyTableSaysSoOnceAndDisablesDelete) {
    start({});
    EXPECT_EQ(platform.transcript(), QStringList{CommandPrompts::kBeginningOfFile});
    EXPECT_EQ(bar().caption(), "Record: 0 of 0");
    EXPECT_FALSE(m().miDelete->isEnabled());
    EXPECT_TRUE(captions.isEmpty()) << "the first activation does not move on an empty table";
}

TEST_F(BoundWindowTest, OnAnEmptyTableNoArrowMovesOrSpeaks) {
    start({});
    // Opening an empty table has already given one message; it is dropped so that the transcript
    // shows what the arrows cause.
    platform.clear();
    // Each arrow is clicked twice because with the menu commands it is the second step past an end
    // that is refused with a beep. The arrows must stay silent on both.
    for (QToolButton* arrow :
         {bar().firstButton(), bar().lastButton(), bar().previousButton(), bar().nextButton()}) {
        QTest::mouseClick(arrow, Qt::LeftButton);
        QTest::mouseClick(arrow, Qt::LeftButton);
    }
    EXPECT_TRUE(platform.transcript().isEmpty());
    EXPECT_TRUE(captions.isEmpty()) << "the cursor cannot move, so nothing repositions";
    EXPECT_EQ(bar().caption(), "Record: 0 of 0");
}

TEST_F(BoundWindowTest, NullColumnsShowEmptyAndStoredValuesShowAsStored) {
    // Columns not named here, such as job, stay null in the row and must show as empty text.
    start({{{"employer", "Sägewerk Müller"}, {"strainindex", "40.5"}, {"intensity", "Hard"}}});
    EXPECT_EQ(c().txtEmployer->text(), "Sägewerk Müller");
    EXPECT_EQ(c().txtJob->text(), "");
    EXPECT_EQ(c().cboIntensity->currentText(), "Hard");
    EXPECT_EQ(c().txtStrainIndex->text(), "40.5");
    // The red comes from the stored 40.5 alone; nothing has been calculated in this test.
    EXPECT_EQ(c().txtStrainIndex->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(BoundWindowTest, NextAndPreviousStepOntoTheEndsAndAreRefusedBeyondThem) {
    start(threeRows());
    platform.clear();
    m().miNext->trigger();
    m().miNext->trigger();
    EXPECT_EQ(c().txtEmployer->text(), "Paint");
    EXPECT_EQ(bar().caption(), "Record: 3 of 3");

    // The step past the last row is a real move: the caption falls to 0 of 3 and Delete is
    // disabled, as there is no row to delete. Only the next step is refused.
    m().miNext->trigger(); // from the last row onto EOF
    EXPECT_EQ(bar().caption(), "Record: 0 of 3");
    EXPECT_FALSE(m().miDelete->isEnabled());
    m().miNext->trigger(); // refused
    // The first text belongs to the step onto the end, the beep and the second text to the refused
    // one.
    EXPECT_EQ(platform.transcript(),
              (QStringList{CommandPrompts::kEndOfFile, "<beep>", CommandPrompts::kAlreadyAtEnd}));
    const auto refusal = platform.entriesOf(Kind::Message).last();
    EXPECT_EQ(refusal.caption, "Vantrel");
    EXPECT_EQ(refusal.icon, vantrel::platform::Icon::None);
    EXPECT_EQ(bar().caption(), "Record: 0 of 3");

    m().miPrevious->trigger(); // back from EOF to the last row
    EXPECT_EQ(bar().caption(), "Record: 3 of 3");
    EXPECT_TRUE(m().miDelete->isEnabled());

    platform.clear();
    // From row 3 the three steps lead to row 2, to row 1 and to the place before the first row,
    // shown as 0 of 3. The fourth, below, is refused.
    for (int i = 0; i < 3; ++i)
        m().miPrevious->trigger();
    EXPECT_EQ(bar().caption(), "Record: 0 of 3");
    m().miPrevious->trigger();
    EXPECT_EQ(platform.transcript(), (QStringList{CommandPrompts::kBeginningOfFile, "<beep>",
                                                  CommandPrompts::kAlreadyAtBeginning}));
    m().miNext->trigger();
    EXPECT_EQ(bar().caption(), "Record: 1 of 3");
    EXPECT_EQ(c().txtEmployer->text(), "Assembly");
}

TEST_F(BoundWindowTest, TheBarsArrowsNeverLeaveTheFirstOrLastRow) {
    start(threeRows());
    platform.clear();
    clickPreviousArrow();
    EXPECT_EQ(bar().caption(), "Record: 1 of 3");
    // Two clicks reach row 3 from row 1. The other two must leave the cursor there, without a
    // message, where the menu command would go on to 0 of 3.
    for (int i = 0; i < 4; ++i)
        clickNextArrow();
    EXPECT_EQ(bar().caption(), "Record: 3 of 3");
    EXPECT_EQ(c().txtEmployer->text(), "Paint");
    EXPECT_TRUE(platform.transcript().isEmpty());
    QTest::mouseClick(bar().firstButton(), Qt::LeftButton);
    EXPECT_EQ(bar().caption(), "Record: 1 of 3");
    QTest::mouseClick(bar().lastButton(), Qt::LeftButton);
    EXPECT_EQ(bar().caption(), "Record: 3 of 3");
}

// Every way of leaving a row stores what was typed into it first.
struct LeaveCase {
    // Also used as the ending of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    // A plain function pointer, so the lambdas in the list below capture nothing and reach the
    // window through the fixture they are handed.
    void (*leave)(BoundWindowTest&);
};

// Keeps the case's name, not its bytes, in the test's printed parameter.
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

class EditsReachTheFile : public BoundWindowTest,
                          public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(EditsReachTheFile, WhenTheCursorLeavesTheRow) {
    start(threeRows());
    // Selects the old text so that typing replaces "Assembly" instead of adding to it.
    c().txtEmployer->selectAll();
    type(c().txtEmployer, "Final assembly");
    type(c().txtHours, "7.5");
    GetParam().leave(*this);
    EXPECT_EQ(appDir->column("employer")[0], "Final assembly");
    EXPECT_EQ(appDir->column("hoursPerDay")[0], "7.5");
    EXPECT_EQ(appDir->column("job")[0], "Fitter") << "untouched columns keep their values";
    // The edit must go to the row being left, not to the one the cursor arrives at.
    EXPECT_EQ(appDir->column("employer")[1], "Packing");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EditsReachTheFile,
    ::testing::Values(LeaveCase{"next_arrow", [](BoundWindowTest& t) { t.clickNextArrow(); }},
                      LeaveCase{"jobs_next", [](BoundWindowTest& t) { t.m().miNext->trigger(); }},
                      LeaveCase{"last_arrow",
                                [](BoundWindowTest& t) {
                                    QTest::mouseClick(t.bar().lastButton(), Qt::LeftButton);
                                }},
                      LeaveCase{"closing_answered_yes",
                                [](BoundWindowTest& t) {
                                    // Queued before close(), because the question is asked and
                                    // answered while close() runs.
                                    t.platform.answerNext(Answer::Yes);
                                    t.window->close();
                                    EXPECT_TRUE(t.platform.quitCalled());
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoundWindowTest, ClosingAnsweredNoWritesNothingAndKeepsTheEdit) {
    start(threeRows());
    // Puts the cursor behind the text, so that " II" makes "Fitter II" and not " IIFitter".
    c().txtJob->end(false); // a row shows its fields from the beginning
    type(c().txtJob, " II");
    platform.answerNext(Answer::No);
    window->close();
    // Answering No calls off the closing itself: the window stays open with the edit still in its
    // field and not in the file.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(appDir->column("job")[0], "Fitter");
    EXPECT_EQ(c().txtJob->text(), "Fitter II");
}

TEST_F(BoundWindowTest, CalculatedResultsAreStoredWithTheRowOnTheNextMove) {
    // 20 efforts in 1 min 30 s are 20 / 1.5 = 13.3333333333333 per minute, stored with 15
    // significant digits. The empty second row gives the cursor somewhere to go.
    start({{{"ObsMin", "1"},
            {"ObsSec", "30"},
            {"EffMin", "0"},
            {"EffSec", "45"},
            {"Efforts", "20"},
            {"hoursPerDay", "6"},
            {"intensity", "Hard"},
            {"posture", "Fair"},
            {"speed", "Fast"}},
           {}});
    c().cmdCalculate->click();
    EXPECT_EQ(c().txtStrainIndex->text(), "40.5");
    clickNextArrow();
    EXPECT_EQ(appDir->column("strainindex")[0], "40.5");
    EXPECT_EQ(appDir->column("effortsPerMinute")[0], "13.3333333333333");
    EXPECT_EQ(appDir->column("HoursMult")[0], "1");
    // A row without a score must clear the field, or the 40.5 of the first row would seem to
    // belong to this one.
    EXPECT_EQ(c().txtStrainIndex->text(), "") << "the second row has no score";
}

TEST_F(BoundWindowTest, AChosenRatingIsStoredLikeATypedField) {
    start(threeRows());
    window->showPicker(vantrel::forms::Rating::Posture);
    window->picker(vantrel::forms::Rating::Posture)->levelButton(4)->click();
    // Choosing a level fills the field; it is this move that writes it to the row.
    m().miNext->trigger();
    EXPECT_EQ(appDir->column("posture")[0], "Bad");
}

} // namespace

// A text longer than its field shows its beginning whenever a row is shown,
// in the analyst's fields as in the grey ones.
TEST_F(BoundWindowTest, EveryFieldShowsTheBeginningOfItsText) {
    const std::string longText = "Department of Engineering, Building 42 West Wing, Line 7";
    start({{{"employer", longText}, {"analyst", longText}, {"effortsPerMinute", longText}},
           {{"employer", "Packing " + longText}, {"task", longText}}});
    // A field with the focus has a live cursor, so the rule is tested on one of those as well as
    // on idle fields.
    c().txtEmployer->setFocus();
    // The first round checks row 1 and the second row 2. The move that ends the second round leads
    // past the last row, and nothing is checked after it.
    for (int move = 0; move < 2; ++move) {
        for (QLineEdit* field : window->client()->findChildren<QLineEdit*>()) {
            SCOPED_TRACE(field->objectName().toStdString());
            EXPECT_EQ(field->cursorPosition(), 0);
            // The cursor's place on screen: at the left edge, so the view starts there.
            const QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            // In a field aligned otherwise, the cursor at position 0 need not be near the left
            // edge, so the place on screen is checked for left-aligned fields alone.
            if (field->alignment() & Qt::AlignLeft)
                EXPECT_LT(cursor.left(), 12);
        }
        m().miNext->trigger();
    }
}

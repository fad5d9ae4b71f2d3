/*
 * Drives the strain window through its widgets and checks the texts, colours, dialogs and marks it
 * leaves behind. Inputs go into named fields and rating combos, Calculate is pressed by mouse, key
 * or click(), and the results are read back from the fields named in kResults. The platform object
 * records messages and beeps, so a test can require an exact sequence or complete silence. The
 * later tests add two kinds of mark: one on an input whose text was read differently from how it
 * was written, one on results that no longer match the inputs. Those tests share ReadingMarksTest,
 * which changes the process-wide default locale and puts it back to C afterwards.
 */
#include "StrainWindowFixture.h"
#include "forms/pickers/RatingPicker.h"

using Kind = vantrel::testing::RecordingPlatform::Kind;
using vantrel::model::Column;

namespace {

// One row of inputs with everything Calculate should write for it. The arrays are tied to field
// names by position alone: inputs follows kInputs and results follows kResults, so reordering
// either list without the rows compares the wrong fields.
struct WorkedExample {
    const char* title;
    const char* inputs[6]; // ObsMin, ObsSec, EffMin, EffSec, Efforts, Hours
    int ratingPlaces[3];   // 0-based places in the intensity, posture, speed lists
    // Compared as exact text, so the number of digits matters: 20 efforts in 1.5 minutes must show
    // as 13.3333333333333, fifteen significant digits, not merely a value close to it.
    const char* results[9];
    QColor scoreColour;
};

const WorkedExample kExamples[] = {
    {"ordinary",
     {"1", "30", "0", "45", "20", "6"},
     {2, 2, 3}, // Hard, Fair, Fast
     {"13.3333333333333", "50", "1.5", "2", "6", "1.5", "1.5", "1", "40.5"},
     QColor(255, 0, 0)},
    {"whole observation",
     {"2", "0", "2", "0", "3", "1"},
     {0, 0, 0}, // Light, Very Good, Very Slow
     {"1.5", "100", "3", "3", "1", "1", "1", "0.25", "2.25"},
     QColor(0, 255, 0)},
    {"rounding through the text",
     {"2", "10", "0", "40", "7", "3"},
     {1, 1, 2}, // Somewhat Hard, Good, Fair
     {"3.23076923076923", "30.7692307692308", "0.5", "1.5", "3", "1", "1", "0.75", "1.6875"},
     QColor(0, 255, 0)},
};

// Same order as WorkedExample::inputs; the parameterized test pairs the two by index.
const char* const kInputs[] = {"txtObsMin", "txtObsSec",  "txtEffMin",
                               "txtEffSec", "txtEfforts", "txtHours"};
// Same order as WorkedExample::results. The helpers of ReadingMarksTest also walk this list, so
// their string lists come out in this order and can be compared directly.
const char* const kResults[] = {"txtEffPerMin",    "txtDurationPerc",  "txtEffMinMult",
                                "txtDurationMult", "txtIntensityMult", "txtPostureMult",
                                "txtSpeedMult",    "txtHoursMult",     "txtStrainIndex"};

enum class Trigger { Button, EnterInNumericField };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Trigger; without it a failing parameter would print as raw bytes.
void PrintTo(Trigger trigger, std::ostream* out) {
    *out << (trigger == Trigger::Button ? "button" : "Enter");
}

// The int is an index into kExamples, not a value under test. A new row is run only once its index
// is also added to the Values list of the instantiation.
class CalculateExample : public StrainWindowTest,
                         public ::testing::WithParamInterface<std::tuple<int, Trigger>> {};

} // namespace

TEST_P(CalculateExample, WritesEveryResultAndColoursTheScore) {
    const auto [index, trigger] = GetParam();
    const WorkedExample& example = kExamples[index];
    for (int i = 0; i < 6; ++i)
        type(field(kInputs[i]), example.inputs[i]);
    // The order must match ratingPlaces: intensity, posture, speed.
    vantrel::forms::RatingComboBox* boxes[] = {c().cboIntensity, c().cboPostures, c().cboSpeed};
    for (int i = 0; i < 3; ++i)
        boxes[i]->setCurrentIndex(example.ratingPlaces[i]);

    if (trigger == Trigger::Button) {
        QTest::mouseClick(c().cmdCalculate, Qt::LeftButton);
    } else {
        // The key needs a focused field to start from. Besides calculating, Enter must leave the
        // text of that field and the focus alone, which the two checks below establish.
        c().txtHours->setFocus();
        QTest::keyClick(c().txtHours, Qt::Key_Return);
        EXPECT_EQ(c().txtHours->text(), example.inputs[5]) << "Enter changed the field's text";
        EXPECT_EQ(QApplication::focusWidget(), c().txtHours);
    }

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(field(kResults[i])->text(), example.results[i]) << kResults[i];
    EXPECT_EQ(c().txtStrainIndex->backgroundColour(), example.scoreColour);
    EXPECT_TRUE(platform.entries().isEmpty()) << "a successful run shows nothing";
    // A long result shows its leading digits in its narrow box.
    EXPECT_EQ(c().txtEffPerMin->cursorPosition(), 0);
}

// Combine crosses three rows with two triggers, giving six runs, so both ways of starting the
// calculation must yield identical results.
INSTANTIATE_TEST_SUITE_P(WorkedExamples, CalculateExample,
                         ::testing::Combine(::testing::Values(0, 1, 2),
                                            ::testing::Values(Trigger::Button,
                                                              Trigger::EnterInNumericField)));

TEST_F(StrainWindowTest, FailureShowsTheMessageThenBeepsAndKeepsLaterFields) {
    // Stored results from an earlier calculation; the score is green.
    const std::pair<const char*, const char*> stored[] = {
        {"txtEffPerMin", "old"},  {"txtDurationPerc", "old"}, {"txtEffMinMult", "1"},
        {"txtDurationMult", "1"}, {"txtHoursMult", "1"},      {"txtStrainIndex", "2"}};
    for (const auto& [name, text] : stored)
        field(name)->setText(text);
    // Read after the stored texts are set and before Calculate runs, so the later comparison shows
    // that the failed run left the colour alone.
    const QColor scoreColour = c().txtStrainIndex->backgroundColour();

    // Seconds left empty: step 1 succeeds, step 2's strict conversion fails.
    type(c().txtObsMin, "2");
    type(c().txtEfforts, "10");
    QTest::mouseClick(c().cmdCalculate, Qt::LeftButton);

    // The transcript is ordered: the message has to come before the beep, and nothing else may be
    // recorded.
    EXPECT_EQ(platform.transcript(),
              QStringList({"An error has been detected. Please check entries.", "<beep>"}));
    const auto message = platform.entriesOf(Kind::Message).value(0);
    EXPECT_EQ(message.caption, "Vantrel");
    EXPECT_EQ(message.buttons, vantrel::platform::Buttons::Ok);
    EXPECT_EQ(message.icon, vantrel::platform::Icon::None);
    EXPECT_EQ(message.owner, window.get());

    // The one result that changes: 10 efforts in 2 minutes is 5. The step after it fails, so the
    // stored texts below must survive.
    EXPECT_EQ(c().txtEffPerMin->text(), "5");
    EXPECT_EQ(c().txtDurationPerc->text(), "old");
    EXPECT_EQ(c().txtEffMinMult->text(), "1");
    EXPECT_EQ(c().txtStrainIndex->text(), "2");
    EXPECT_EQ(c().txtStrainIndex->backgroundColour(), scoreColour);
}

// Contrast with the test above: with no input at all even the first step fails, so efforts per
// minute stays empty too and the score box keeps its grey.
TEST_F(StrainWindowTest, AnEmptyRowFailsAtOnceAndChangesNoField) {
    QTest::mouseClick(c().cmdCalculate, Qt::LeftButton);
    EXPECT_EQ(platform.transcript(),
              QStringList({"An error has been detected. Please check entries.", "<beep>"}));
    for (const char* name : kResults)
        EXPECT_TRUE(field(name)->text().isEmpty()) << name;
    EXPECT_EQ(c().txtStrainIndex->backgroundColour(), QColor(192, 192, 192));
}

TEST_F(StrainWindowTest, EnterPressesCalculateFromEveryKindOfControlButAnotherButton) {
    int calculations = 0;
    // Counting clicked signals keeps this test independent of whether a calculation succeeds; the
    // row is empty here, so the runs end in the error message.
    QObject::connect(c().cmdCalculate, &QPushButton::clicked, [&] { ++calculations; });
    int newTasks = 0;
    QObject::connect(c().Command4, &QPushButton::clicked, [&] { ++newTasks; });

    // A sample of each kind: plain text, numeric input, rating combo, and two result fields.
    for (QWidget* control : std::initializer_list<QWidget*>{
             c().txtTask, c().txtObsMin, c().cboSpeed, c().txtEffPerMin, c().txtStrainIndex}) {
        SCOPED_TRACE(control->objectName().toStdString());
        const int before = calculations;
        control->setFocus();
        // Key_Enter is the keypad key and Key_Return the main one. The loop uses the first and the
        // button checks below the second, so both are exercised.
        QTest::keyClick(control, Qt::Key_Enter);
        EXPECT_EQ(calculations, before + 1);
    }
    // On another command button, Enter presses that button instead.
    c().Command4->setFocus();
    QTest::keyClick(c().Command4, Qt::Key_Return);
    EXPECT_EQ(newTasks, 1);
    const int before = calculations;
    c().cmdCalculate->setFocus();
    QTest::keyClick(c().cmdCalculate, Qt::Key_Return);
    EXPECT_EQ(calculations, before + 1);
    EXPECT_EQ(newTasks, 1);
}

TEST_F(StrainWindowTest, PickedRatingsReachTheCalculation) {
    for (const auto& [name, text] : {std::pair{"txtObsMin", "1"},
                                     {"txtObsSec", "30"},
                                     {"txtEffMin", "0"},
                                     {"txtEffSec", "45"},
                                     {"txtEfforts", "20"},
                                     {"txtHours", "6"}})
        type(field(name), text);
    // The ratings come through the pickers here rather than setCurrentIndex, so the test covers
    // the path from a picker button to the multiplier. The timed inputs are those of the first
    // worked example, which leaves only the ratings different.
    window->showPicker(vantrel::forms::Rating::Intensity);
    window->picker(vantrel::forms::Rating::Intensity)->levelButton(5)->click();
    window->showPicker(vantrel::forms::Rating::Posture);
    window->picker(vantrel::forms::Rating::Posture)->levelButton(5)->click();
    window->showPicker(vantrel::forms::Rating::Speed);
    window->picker(vantrel::forms::Rating::Speed)->levelButton(5)->click();
    c().cmdCalculate->click();
    EXPECT_EQ(c().txtIntensityMult->text(), "13");
    EXPECT_EQ(c().txtPostureMult->text(), "3");
    EXPECT_EQ(c().txtSpeedMult->text(), "2");
    EXPECT_EQ(c().txtStrainIndex->text(), "234"); // 1.5 x 2 x 13 x 3 x 2 x 1
}

namespace {

// Runs under a Spanish default locale, where a comma is the normal decimal sign. "1,5" must still
// be read as 1, so a reading that followed the default locale would fail these tests.
class ReadingMarksTest : public StrainWindowTest {
protected:
    void SetUp() override {
        // Set before the base SetUp so that whatever it creates already sees the Spanish default.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        StrainWindowTest::SetUp();
    }
    // The default locale belongs to the whole process; left in place it would carry over into
    // tests that run later.
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The inputs of the first worked example with two mistyped numbers:
    // Efforts "2O" (a letter O) and Hours "1,5" (a decimal comma).
    void typeExample() {
        const std::pair<QLineEdit*, const char*> inputs[] = {
            {c().txtObsMin, "1"},  {c().txtObsSec, "30"},  {c().txtEffMin, "0"},
            {c().txtEffSec, "45"}, {c().txtEfforts, "2O"}, {c().txtHours, "1,5"}};
        for (const auto& [input, text] : inputs)
            type(input, QString::fromLatin1(text));
        // The same places as the first worked example, giving multipliers 6, 1.5 and 1.5.
        c().cboIntensity->setCurrentIndex(2);
        c().cboPostures->setCurrentIndex(2);
        c().cboSpeed->setCurrentIndex(3);
    }

    QStringList resultTexts() const {
        QStringList texts;
        for (const char* name : kResults)
            texts << field(name)->text();
        return texts;
    }
    // Strike-out in the font is the visible sign of a result that was not recalculated; the names
    // are returned so a failure shows which fields carry it.
    QStringList markedResults() const {
        QStringList marked;
        for (const char* name : kResults)
            if (field(name)->font().strikeOut())
                marked << QString::fromLatin1(name);
        return marked;
    }
};

} // namespace

TEST_F(ReadingMarksTest, CalculateMarksTheInputsReadOtherwiseThanWrittenAndChangesNoResult) {
    // Taken before Calculate, while no input is marked, as the reference for both marked and
    // unmarked fields.
    const QColor plain = c().txtEfforts->palette().color(QPalette::Base);
    typeExample();
    QTest::mouseClick(c().cmdCalculate, Qt::LeftButton);

    // The 1995 reading stands: 2 efforts and 1 hour, a yellow 3.375 where 20.25 was meant.
    EXPECT_EQ(c().txtEffPerMin->text(), "1.33333333333333");
    EXPECT_EQ(c().txtHoursMult->text(), "0.25");
    // 0.5 x 2 x 6 x 1.5 x 1.5 x 0.25 = 3.375. Both misread inputs lower it: 2 efforts in 1.5
    // minutes bring the first multiplier to 0.5, and 1 hour brings the last to 0.25.
    EXPECT_EQ(c().txtStrainIndex->text(), "3.375");
    EXPECT_EQ(c().txtEfforts->text(), "2O");
    EXPECT_EQ(c().txtHours->text(), "1,5");
    EXPECT_TRUE(platform.entries().isEmpty()) << "the marks raise no dialog";

    EXPECT_TRUE(window->fields().isMarkedAsRead(Column::Efforts));
    EXPECT_TRUE(window->fields().isMarkedAsRead(Column::HoursPerDay));
    EXPECT_NE(c().txtEfforts->palette().color(QPalette::Base), plain);
    // The note is added on a new line below the field's own tip, which must come back unchanged
    // once the mark goes.
    EXPECT_EQ(c().txtEfforts->toolTip(),
              "Number of efforts observed\nread as 2: the text after \"2\" was ignored");
    EXPECT_EQ(c().txtEfforts->accessibleDescription(),
              "read as 2: the text after \"2\" was ignored");
    EXPECT_EQ(c().txtHours->accessibleDescription(),
              "read as 1: the text after \"1\" was ignored; use \".\" for decimals");
    for (QLineEdit* clean : {c().txtObsMin, c().txtObsSec, c().txtEffMin, c().txtEffSec}) {
        SCOPED_TRACE(clean->objectName().toStdString());
        EXPECT_EQ(clean->palette().color(QPalette::Base), plain);
        EXPECT_TRUE(clean->accessibleDescription().isEmpty());
    }
    // A misread input does not make the results stale: they were just computed from the value as
    // read.
    EXPECT_TRUE(markedResults().isEmpty());

    // Corrected and calculated again: the marks go, the old tip comes back.
    c().txtEfforts->selectAll();
    type(c().txtEfforts, "20");
    // The mark goes with the edit itself, before Calculate is pressed again.
    EXPECT_FALSE(window->fields().isMarkedAsRead(Column::Efforts))
        << "the mark told of the old text";
    EXPECT_EQ(c().txtEfforts->toolTip(), "Number of efforts observed");
    c().txtHours->selectAll();
    type(c().txtHours, "1.5");
    QTest::mouseClick(c().cmdCalculate, Qt::LeftButton);
    EXPECT_FALSE(window->fields().isMarkedAsRead(Column::HoursPerDay));
    EXPECT_EQ(c().txtHours->palette().color(QPalette::Base), plain);
    EXPECT_EQ(c().txtHours->toolTip(), "Hours per day at this task");
    EXPECT_TRUE(c().txtHours->accessibleDescription().isEmpty());
    // 1.5 x 2 x 6 x 1.5 x 1.5 x 0.5 = 20.25, with 1.5 hours giving the last factor.
    EXPECT_EQ(c().txtStrainIndex->text(), "20.25");
}

TEST_F(ReadingMarksTest, AnInputChangedAfterCalculateMarksTheResultsUntilCalculateRunsAgain) {
    typeExample();
    QTest::mouseClick(c().cmdCalculate, Qt::LeftButton);
    const QStringList calculated = resultTexts();
    const QColor band = c().txtStrainIndex->backgroundColour();
    const QString bandSaid = c().txtStrainIndex->accessibleDescription();

    c().cboSpeed->setCurrentIndex(0);
    QStringList all;
    for (const char* name : kResults)
        all << QString::fromLatin1(name);
    // All nine are marked, even efforts per minute, which does not depend on speed: one changed
    // input makes the whole row stale.
    EXPECT_EQ(markedResults(), all);
    EXPECT_EQ(resultTexts(), calculated) << "the marks change no text";
    EXPECT_EQ(c().txtStrainIndex->backgroundColour(), band);
    EXPECT_EQ(c().txtStrainIndex->toolTip(),
              "Not recalculated: an input changed. Calculate updates it.");
    // The box already describes its band, so the note is appended to that text; the tool tip was
    // empty and holds the note alone.
    EXPECT_EQ(c().txtStrainIndex->accessibleDescription(),
              bandSaid + ". Not recalculated: an input changed. Calculate updates it.");
    EXPECT_TRUE(window->fields().isMarkedNotRecalculated(Column::HoursMult));

    // Calculate writes the same score again: the marks go all the same.
    c().cboSpeed->setCurrentIndex(3);
    // The inputs are back to their old values, so every result text is rewritten unchanged.
    // QLineEdit emits no textChanged for that, so clearing the marks cannot rely on the signal.
    QTest::mouseClick(c().cmdCalculate, Qt::LeftButton);
    EXPECT_TRUE(markedResults().isEmpty());
    EXPECT_EQ(resultTexts(), calculated);
    EXPECT_TRUE(c().txtStrainIndex->toolTip().isEmpty());
    EXPECT_EQ(c().txtStrainIndex->accessibleDescription(), bandSaid);
    EXPECT_TRUE(platform.entries().isEmpty());
}

TEST_F(ReadingMarksTest, AFailedCalculationKeepsTheMarksOfTheResultsItDidNotWrite) {
    typeExample();
    QTest::mouseClick(c().cmdCalculate, Qt::LeftButton);
    // Seconds that are no number: efforts per minute is written, the rest stops.
    c().txtObsSec->selectAll();
    // This edit marks all the results; the failing run below then clears only the mark of the one
    // it writes.
    type(c().txtObsSec, "3O");
    QTest::mouseClick(c().cmdCalculate, Qt::LeftButton);
    EXPECT_EQ(platform.transcript(),
              QStringList({"An error has been detected. Please check entries.", "<beep>"}));
    EXPECT_FALSE(window->fields().isMarkedNotRecalculated(Column::EffortsPerMinute));
    EXPECT_TRUE(window->fields().isMarkedNotRecalculated(Column::PercentDuration));
    EXPECT_TRUE(window->fields().isMarkedNotRecalculated(Column::StrainIndex));
    // The input is marked as read although the calculation failed, so the user can see which entry
    // to look at.
    EXPECT_TRUE(window->fields().isMarkedAsRead(Column::ObsSec));
}

TEST_F(ReadingMarksTest, ANewRowClearsEveryMark) {
    typeExample();
    QTest::mouseClick(c().cmdCalculate, Qt::LeftButton);
    // Any edit of an input would do; it marks the results while the mark on Efforts stays, so both
    // kinds are present at once.
    type(c().txtObsMin, "0");
    // Asserted first because the checks after loading would pass trivially if no mark had been
    // set.
    ASSERT_TRUE(window->fields().isMarkedNotRecalculated(Column::StrainIndex));
    ASSERT_TRUE(window->fields().isMarkedAsRead(Column::Efforts));
    // A stored row shown, as when the row is left: every field loaded anew.
    for (int i = 0; i < vantrel::model::kColumnCount; ++i)
        window->fields().loadText(static_cast<Column>(i), i == int(Column::StrainIndex) ? "5" : "");
    EXPECT_TRUE(markedResults().isEmpty());
    EXPECT_FALSE(window->fields().isMarkedAsRead(Column::Efforts));
    EXPECT_EQ(c().txtEfforts->toolTip(), "Number of efforts observed");
    EXPECT_TRUE(c().txtStrainIndex->toolTip().isEmpty());
}

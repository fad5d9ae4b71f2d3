/*
 * Checks the three windows that explain a rating and let the analyst choose its level. Each row of
 * kPickers describes one window, and the PickerTest cases run once for every row: clickInfo()
 * presses the info button on the main window and finds the picker by its object name, and box()
 * gives the rating box it writes to. Choosing a level hides the picker and keeps it for the next
 * time, while closing it or pressing Escape destroys it and leaves the rating as it was. Places
 * and sizes are given in twips and compared after conversion to pixels.
 */
#include "forms/pickers/RatingPicker.h"
#include "StrainWindowFixture.h"
#include "forms/shared/Twips.h"

#include <QLabel>

using vantrel::forms::Rating;
using vantrel::forms::RatingPicker;
namespace twips = vantrel::forms::twips;

namespace {

// The first three names after the rating are Qt object names, used to find the widgets, so they
// must match exactly. The arrays count from 0, while the buttons, labels and levelButton() count
// from 1: place 4 is entry 3.
struct ExpectedPicker {
    Rating rating;
    const char* infoButton;
    const char* box;
    const char* windowName;
    const char* caption;
    QRect client; // twips, from the screen's top-left corner
    int buttonWidth;
    int buttonTops[5];
    int labelLeft;
    int labelTops[5];
    int labelWidths[5];
    int labelHeights[5];
    const char* levels[5];
    const char* descriptions[5];
};

// Within each window the controls repeat every 720 twips, as in 120, 840, 1560, 2280, 3000. Label
// widths and heights do not follow such a step and are given one by one.
const ExpectedPicker kPickers[] = {
    {Rating::Intensity,
     "Command1",
     "cboIntensity",
     "frmInt",
     "Vantrel: Intensity of Effort",
     {1515, 2085, 5640, 3465},
     1575,
     {120, 840, 1560, 2280, 3000},
     1800,
     {240, 960, 1680, 2400, 3120},
     {3735, 3735, 3735, 3735, 3735},
     {255, 375, 375, 375, 375},
     {"Light", "Somewhat Hard", "Hard", "Very Hard", "Near Maximal"},
     {"Barely noticeable or relaxed effort", "Noticeable or definite effort",
      "Obvious effort; unchanged facial expression",
      "Substantial effort; changes facial expression", "Uses shoulder or trunk to generate force"}},
    {Rating::Posture,
     "Command2",
     "cboPostures",
     "frmPos",
     "Vantrel: Hand/Wrist Postures",
     {1515, 1800, 5955, 3720},
     1335,
     {120, 840, 1560, 2280, 3000},
     1560,
     {120, 840, 1560, 2280, 3000},
     {4215, 4215, 4215, 4215, 4215},
     {495, 495, 495, 495, 615},
     {"Very Good", "Good", "Fair", "Bad", "Very Bad"},
     {"Perfectly neutral. Wrist extension 0-10 degrees, wrist flexion 0-5 degrees, ulnar "
      "deviation 0-10 degrees.",
      "Near neutral. Wrist extension 11-25 degrees, wrist flexion 6-15 degrees, ulnar deviation "
      "11-15 degrees.",
      "Nonneutral. Wrist extension 26-40 degrees, wrist flexion 16-30 degrees, ulnar deviation "
      "16-20 degrees.",
      "Marked deviation. Wrist extension 41-55 degrees, wrist flexion 31-50 degrees, ulnar "
      "deviation 21-25 degrees.",
      "Near extreme. Wrist extension > 60 degrees, wrist flexion >50 degrees, ulnar deviation > "
      "25 degrees."}},
    {Rating::Speed,
     "Command3",
     "cboSpeed",
     "frmSpd",
     "Vantrel: Speed of Work",
     {1650, 1800, 5685, 3705},
     1335,
     {240, 960, 1680, 2400, 3120},
     1560,
     {360, 1080, 1800, 2520, 3240},
     {2655, 2775, 2775, 2895, 3615},
     {255, 255, 255, 255, 255},
     {"Very Slow", "Slow", "Fair", "Fast", "Very Fast"},
     {"Extremely relaxed pace", "Taking one's own time", "Normal speed of motion",
      "Rushed, but able to keep up", "Rushed and barely able or unable to keep up"}},
};

// GoogleTest finds this by the type of its argument, so it must stay in the same namespace as
// ExpectedPicker. Without it a failing case would print the raw bytes of the struct.
void PrintTo(const ExpectedPicker& expected, std::ostream* out) {
    *out << expected.windowName;
}

class PickerTest : public StrainWindowTest, public ::testing::WithParamInterface<ExpectedPicker> {
protected:
    // Gives null when no picker was found, which callers must check before using it. The wait
    // matters for the focus checks, since a window has to be active for its widgets to hold the
    // keyboard focus. A failed wait is only noted, because ASSERT cannot be used in a function
    // that returns a value.
    RatingPicker* clickInfo() {
        QTest::mouseClick(find<QPushButton>(GetParam().infoButton), Qt::LeftButton);
        auto* picker = window->findChild<RatingPicker*>(GetParam().windowName);
        if (picker) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(picker));
        }
        return picker;
    }
    QComboBox* box() { return find<QComboBox>(GetParam().box); }
};

} // namespace

TEST_P(PickerTest, InfoOpensTheModalPickerWithItsCaptionPlaceAndControls) {
    const ExpectedPicker& expected = GetParam();
    RatingPicker* picker = clickInfo();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(QApplication::activeModalWidget(), picker);
    EXPECT_EQ(picker->windowTitle(), expected.caption);
    EXPECT_FALSE(picker->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(picker->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(picker->windowFlags() & Qt::WindowCloseButtonHint);
    // geometry() leaves out the window frame, so it is the client area that is compared.
    EXPECT_EQ(picker->geometry(),
              twips::toPixels(expected.client.x(), expected.client.y(), expected.client.width(),
                              expected.client.height()));
    for (int place = 1; place <= 5; ++place) {
        SCOPED_TRACE(place);
        const int i = place - 1;
        QPushButton* button = picker->findChild<QPushButton*>(QString("Command%1").arg(place));
        QLabel* label = picker->findChild<QLabel*>(QString("Label%1").arg(place));
        ASSERT_TRUE(button && label);
        EXPECT_EQ(button->text(), expected.levels[i]);
        EXPECT_EQ(button->geometry(),
                  twips::toPixels(120, expected.buttonTops[i], expected.buttonWidth, 375));
        // Only the focused button takes Enter; none is the picker's default.
        EXPECT_EQ(button->isDefault(), picker->focusWidget() == button);
        EXPECT_EQ(label->text(), expected.descriptions[i]);
        EXPECT_TRUE(label->wordWrap());
        EXPECT_EQ(label->geometry(),
                  twips::toPixels(expected.labelLeft, expected.labelTops[i],
                                  expected.labelWidths[i], expected.labelHeights[i]));
    }
    EXPECT_EQ(picker->focusWidget(), picker->levelButton(1));
}

TEST_P(PickerTest, EachLevelButtonHidesThePickerAndSetsTheExactLevelName) {
    const ExpectedPicker& expected = GetParam();
    // Remembers the picker of the first round, so the later rounds can tell a window shown again
    // from a new one.
    RatingPicker* first = nullptr;
    for (int place = 1; place <= 5; ++place) {
        SCOPED_TRACE(place);
        RatingPicker* picker = clickInfo();
        ASSERT_NE(picker, nullptr);
        if (!first)
            first = picker;
        EXPECT_EQ(picker, first) << "a hidden picker is shown again, not made anew";
        QTest::mouseClick(picker->levelButton(place), Qt::LeftButton);
        EXPECT_FALSE(picker->isVisible());
        EXPECT_EQ(box()->currentText(), expected.levels[place - 1]);
    }
}

TEST_P(PickerTest, TheCloseBoxDestroysThePickerAndLeavesTheRatingAlone) {
    // Sets a rating first, so a picker that cleared or changed it on closing would be noticed.
    box()->setCurrentIndex(3);
    QPointer<RatingPicker> picker = clickInfo();
    ASSERT_TRUE(picker);
    picker->close();
    // close() only schedules the deletion; the posted event is delivered by hand so that the
    // QPointer can be checked at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull());
    EXPECT_EQ(box()->currentText(), GetParam().levels[3]);

    // After the old picker is destroyed the button must make a new one, which needs the window to
    // have let go of its pointer to the old.
    RatingPicker* again = clickInfo();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
}

TEST_P(PickerTest, EscapeActsLikeTheCloseBox) {
    box()->setCurrentIndex(1);
    QPointer<RatingPicker> picker = clickInfo();
    ASSERT_TRUE(picker);
    QTest::keyClick(picker, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(picker.isNull());
    EXPECT_EQ(box()->currentText(), GetParam().levels[1]);
}

// The window name becomes the end of each test's name, as in
// Scales/PickerTest.EscapeActsLikeTheCloseBox/frmInt. GoogleTest needs these endings to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scales, PickerTest, ::testing::ValuesIn(kPickers),
                         [](const auto& info) { return std::string(info.param.windowName); });

// Index 3 in the box and place 4 in the picker are the same level, "Fast". The counter is
// connected after the box is set, so it counts only what the picker causes: choosing the same
// level again must not count as an edit.
TEST_F(StrainWindowTest, ChoosingTheLevelAlreadyShownLeavesTheTextAsItWas) {
    c().cboSpeed->setCurrentIndex(3);
    int edits = 0;
    QObject::connect(&window->fields(), &vantrel::forms::StrainFields::fieldEdited,
                     [&] { ++edits; });
    window->showPicker(Rating::Speed);
    window->picker(Rating::Speed)->levelButton(4)->click();
    EXPECT_EQ(c().cboSpeed->currentText(), "Fast");
    EXPECT_EQ(edits, 0);
}

/*
 * Checks what is asked before the application ends and what each answer leads to. The first tests
 * call ConfirmExit directly, with small callbacks that stand for saving and return whether it
 * worked; the others go through the Exit item and the closing of a real window. In both, quitting
 * takes an answer that allows it and no failed save on the way.
 */
#include "StrainWindowFixture.h"
#include "forms/main/MyModule.h"
#include "forms/pickers/RatingPicker.h"

using vantrel::forms::Rating;
using vantrel::platform::Answer;
using Kind = vantrel::testing::RecordingPlatform::Kind;

namespace {

// Expects exactly one message in the log, so a test that asks twice has to clear the platform in
// between. The ASSERT leaves only this helper, not the calling test, and keeps messages[0] from
// being read in an empty list.
void expectTheExitQuestion(const vantrel::testing::RecordingPlatform& platform, QWidget* owner) {
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "Do you want to exit?");
    EXPECT_EQ(messages[0].caption, "Vantrel");
    EXPECT_EQ(messages[0].buttons, vantrel::platform::Buttons::YesNo);
    EXPECT_EQ(messages[0].icon, vantrel::platform::Icon::Exclamation);
    EXPECT_EQ(messages[0].defaultAnswer, Answer::Yes);
    EXPECT_EQ(messages[0].owner, owner);
}

} // namespace

TEST(ConfirmExit, YesEndsTheApplicationNoAndUnsavedWorkKeepItRunning) {
    vantrel::testing::RecordingPlatform platform;
    platform.answerNext(Answer::Yes);
    EXPECT_TRUE(vantrel::forms::MyModule::ConfirmExit(platform, nullptr));
    EXPECT_TRUE(platform.quitCalled());

    // A new platform for each answer, since a quit recorded by the one before would spoil the
    // check that this one does not quit.
    vantrel::testing::RecordingPlatform answeringNo;
    answeringNo.answerNext(Answer::No);
    bool saved = false;
    EXPECT_FALSE(
        vantrel::forms::MyModule::ConfirmExit(answeringNo, nullptr, [&] { return saved = true; }));
    EXPECT_FALSE(saved) << "No stores nothing";
    EXPECT_FALSE(answeringNo.quitCalled());

    vantrel::testing::RecordingPlatform notStored;
    notStored.answerNext(Answer::Yes);
    EXPECT_FALSE(vantrel::forms::MyModule::ConfirmExit(notStored, nullptr, [] { return false; }));
    EXPECT_FALSE(notStored.quitCalled()) << "work that could not be stored keeps the window";
}

// An unsaved job of the Revised Strain Index window turns the question into
// one that names it: Yes saves it first, No exits without it, Cancel stays.
TEST(ConfirmExit, AnUnsavedJobIsNamedAndSavedOnlyOnYes) {
    struct Case {
        Answer answer;
        // What the job's save callback returns, while jobSaved tells whether it is called at all.
        // In the second case it is called and fails, so the application stays.
        bool jobSaves;
        bool jobSaved;
        bool exits;
    };
    for (const Case& c :
         {Case{Answer::Yes, true, true, true}, Case{Answer::Yes, false, true, false},
          Case{Answer::No, true, false, true}, Case{Answer::Cancel, true, false, false}}) {
        SCOPED_TRACE(int(c.answer));
        vantrel::testing::RecordingPlatform platform;
        platform.answerNext(c.answer);
        bool jobSaved = false;
        bool formSaved = false;
        // The %1 in the name is deliberate: it has to appear unchanged in the question, where a
        // later QString::arg() on the same text would replace it.
        const vantrel::forms::MyModule::UnsavedJob job{QStringLiteral("\"A%1B\" (Packing)"), [&] {
                                                           jobSaved = true;
                                                           return c.jobSaves;
                                                       }};
        // The job is settled before the form. Yes with a failing job save never reaches the form's
        // callback, whereas No skips the job's callback, stores the form and quits.
        EXPECT_EQ(vantrel::forms::MyModule::ConfirmExit(
                      platform, nullptr, [&] { return formSaved = true; }, job),
                  c.exits);
        const auto messages = platform.entriesOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].text,
                  "The job \"A%1B\" (Packing) in the Revised Strain Index window has changes "
                  "that are not saved.\n\nSave them before exiting? Yes saves the job and exits; "
                  "No exits without them; Cancel stays here.");
        EXPECT_EQ(messages[0].buttons, vantrel::platform::Buttons::YesNoCancel);
        EXPECT_EQ(messages[0].icon, vantrel::platform::Icon::Exclamation);
        EXPECT_EQ(messages[0].defaultAnswer, Answer::Yes);
        EXPECT_EQ(jobSaved, c.jobSaved);
        EXPECT_EQ(formSaved, c.exits) << "the form is stored once the job is settled";
        EXPECT_EQ(platform.quitCalled(), c.exits);
    }
}

TEST_F(StrainWindowTest, ExitAnsweredNoKeepsTheWindowAndItsAnalysisButUnloadsThePickers) {
    type(c().txtEmployer, "Acme");
    c().cboIntensity->setCurrentIndex(2);
    window->showPicker(Rating::Speed);
    window->picker(Rating::Speed)->levelButton(2)->click(); // hidden, kept
    // A QPointer turns null when its object is destroyed, which is how the test can tell a
    // destroyed picker from a hidden one.
    QPointer<vantrel::forms::RatingPicker> hidden = window->picker(Rating::Speed);
    ASSERT_TRUE(hidden);

    platform.answerNext(Answer::No);
    window->menus().miExit->trigger();

    expectTheExitQuestion(platform, window.get());
    EXPECT_FALSE(platform.quitCalled());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(c().txtEmployer->text(), "Acme");
    // The combo boxes keep their ratings, "Slow" among them, although the picker that set it is
    // destroyed.
    EXPECT_EQ(c().cboIntensity->currentText(), "Hard");
    EXPECT_EQ(c().cboSpeed->currentText(), "Slow");
    EXPECT_TRUE(hidden.isNull()) << "Exit destroys a hidden picker";

    window->showPicker(Rating::Speed);
    EXPECT_NE(window->picker(Rating::Speed), nullptr) << "the next Info click creates it anew";
}

TEST_F(StrainWindowTest, ExitAnsweredYesEndsTheApplication) {
    platform.answerNext(Answer::Yes);
    window->menus().miExit->trigger();
    expectTheExitQuestion(platform, window.get());
    EXPECT_TRUE(platform.quitCalled());
    EXPECT_EQ(platform.transcript().last(), "<quit>") << "nothing runs after the answer";
    EXPECT_FALSE(window->isVisible());
}

TEST_F(StrainWindowTest, EveryWayOfClosingAsksTheSameQuestion) {
    platform.answerNext(Answer::No);
    // QWidget::close() returns false when the close event is ignored, so the No has to reach the
    // event for the window to stay.
    EXPECT_FALSE(window->close()) << "the close box, Alt+F4 and the system menu close this way";
    expectTheExitQuestion(platform, window.get());
    EXPECT_TRUE(window->isVisible());

    // The helper accepts a single message, so the question answered with No has to go before the
    // window is closed again.
    platform.clear();
    platform.answerNext(Answer::Yes);
    EXPECT_TRUE(window->close());
    expectTheExitQuestion(platform, window.get());
    EXPECT_TRUE(platform.quitCalled());
}

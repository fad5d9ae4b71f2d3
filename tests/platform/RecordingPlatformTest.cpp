/*
 * Checks the fake platform that other tests rely on to script the user's answers and read back
 * what was requested. Answers, copy counts, registry values and existing files are set up first;
 * the calls then use them and leave entries that can be read as a transcript, as kinds or entry by
 * entry. A question for which nothing was scripted throws instead of falling back to a default.
 */
#include "RecordingPlatform.h"

#include <gtest/gtest.h>

using namespace vantrel::platform;
using vantrel::testing::RecordingPlatform;

TEST(RecordingPlatform, RecordsEveryRequestInOrderWithCaptionAndIcon) {
    RecordingPlatform fake;
    // Queued before the Ok box, yet still there for the question after it: a box with only an Ok
    // button does not use up a scripted answer.
    fake.answerNext(Answer::No);
    fake.messageBox(nullptr, "first", "Vantrel", Buttons::Ok, Icon::None, Answer::Ok);
    fake.beep();
    EXPECT_EQ(
        fake.messageBox(nullptr, "sure?", "Delete", Buttons::YesNo, Icon::Question, Answer::Yes),
        Answer::No);
    fake.setMousePointer(MousePointer::Hourglass);
    fake.quit();

    // The pointer change is missing here but present in kinds(): the transcript holds message
    // texts, beeps and the quit, not pointer changes.
    EXPECT_EQ(fake.transcript(), QStringList({"first", "<beep>", "sure?", "<quit>"}));
    using Kind = RecordingPlatform::Kind;
    EXPECT_EQ(fake.kinds(),
              QList<Kind>({Kind::Message, Kind::Beep, Kind::Message, Kind::Pointer, Kind::Quit}));
    const auto messages = fake.entriesOf(Kind::Message);
    EXPECT_EQ(messages[1].caption, "Delete");
    EXPECT_EQ(messages[1].icon, Icon::Question);
    EXPECT_EQ(messages[1].buttons, Buttons::YesNo);
    EXPECT_EQ(fake.mousePointer(), MousePointer::Hourglass);
    EXPECT_TRUE(fake.quitCalled());
}

TEST(RecordingPlatform, AQuestionWithoutAScriptedAnswerFailsLoudly) {
    RecordingPlatform fake;
    fake.answerNext(Answer::Yes);
    EXPECT_EQ(fake.messageBox(nullptr, "one", "Vantrel", Buttons::YesNo, Icon::None, Answer::Yes),
              Answer::Yes);
    // The one scripted answer went to the first question, so the second finds none, even though it
    // passes a default of Yes.
    EXPECT_THROW(
        fake.messageBox(nullptr, "two", "Vantrel", Buttons::YesNo, Icon::None, Answer::Yes),
        RecordingPlatform::UnscriptedQuestion);
    EXPECT_THROW(fake.choosePrintCopies(nullptr), RecordingPlatform::UnscriptedQuestion);
}

TEST(RecordingPlatform, AnswersPrinterDialogRegistryAndFilesAsScripted) {
    RecordingPlatform fake;
    fake.printCopiesNext(3);
    // An empty optional scripts a cancelled dialog.
    fake.printCopiesNext(std::nullopt);
    fake.setRegistryValue(R"(SOFTWARE\Tool)", "Path", R"(C:\tool.exe)");
    fake.setExistingFiles({"/bin/tool"});

    EXPECT_EQ(fake.choosePrintCopies(nullptr), 3);
    EXPECT_EQ(fake.choosePrintCopies(nullptr), std::nullopt);
    // Key and name differ in case from those set above, as registry lookups ignore case.
    EXPECT_EQ(fake.readRegistryString(RegistryRoot::LocalMachine, R"(software\tool)", "PATH"),
              QString(R"(C:\tool.exe)"));
    EXPECT_EQ(fake.readRegistryString(RegistryRoot::LocalMachine, R"(SOFTWARE\Tool)", "Other"),
              std::nullopt);
    EXPECT_TRUE(fake.fileExists("/bin/tool"));
    EXPECT_FALSE(fake.fileExists("/bin/other"));
}

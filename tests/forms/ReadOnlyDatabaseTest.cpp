// A database that cannot be written opens for reading: the analyses can be
// looked at and moved through, the caption says so, and every command that
// would write says at once that the file is read-only and keeps what the
// analyst typed on the screen.

#include "BoundWindowFixture.h"
#include "forms/main/DataControl.h"

#include <QDir>
#include <QFile>

#include <fstream>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using Kind = vantrel::testing::RecordingPlatform::Kind;
using vantrel::platform::Answer;

QByteArray contentsOf(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

#ifdef _WIN32
// A folder's read-only attribute does not keep files from being made there.
constexpr bool kReadOnlyCases[] = {false};

// Whether the read-only attribute keeps this process from writing: Unix's
// root, running Wine, writes read-only files all the same.
bool readOnlyAttributeHolds() {
    vantrel::testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "probe";
    { std::ofstream(file) << "x"; }
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    const HANDLE writer = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    if (writer == INVALID_HANDLE_VALUE)
        return true;
    CloseHandle(writer);
    return false;
}
#else
constexpr bool kReadOnlyCases[] = {false, true};
#endif

class ReadOnlyDatabaseTest : public BoundWindowTest {
protected:
#ifdef _WIN32
    void SetUp() override {
        if (!readOnlyAttributeHolds())
            GTEST_SKIP() << "the read-only attribute holds for no one here (Wine run by root)";
    }
#endif
    // The file's own permissions make it read-only, or else its folder's.
    void startReadOnly(bool inReadOnlyFolder) {
        appDir = std::make_unique<AppDirWithDatabase>(threeRows());
        if (inReadOnlyFolder)
            QFile(appDir->path()).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        else
            QFile(appDir->databaseFile()).setPermissions(QFileDevice::ReadOwner);
        before = contentsOf(appDir->databaseFile());
        startOn(appDir->path());
    }
    void TearDown() override {
        window.reset();
        if (appDir)
            QFile(appDir->path())
                .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                QFileDevice::ExeOwner);
    }
    // The one message since the last clear names the file and says it is read-only.
    void expectReadOnlyMessage(const char* command) {
        const auto messages = platform.entriesOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1) << command;
        EXPECT_TRUE(messages[0].text.contains("is read-only")) << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains(appDir->databaseFile()))
            << messages[0].text.toStdString();
        platform.clear();
    }

    QByteArray before;
};

TEST_F(ReadOnlyDatabaseTest, TheAnalysesCanBeReadAndTheCaptionSaysTheFileIsReadOnly) {
    for (bool inReadOnlyFolder : kReadOnlyCases) {
        startReadOnly(inReadOnlyFolder);
        EXPECT_EQ(window->windowTitle(), "Vantrel (read-only)");
        EXPECT_TRUE(session().isOpen() && session().isReadOnly());
        EXPECT_EQ(c().txtEmployer->text(), "Assembly");
        clickNextArrow();
        EXPECT_EQ(c().txtEmployer->text(), "Packing");
        m().miNext->trigger();
        EXPECT_EQ(c().txtEmployer->text(), "Paint");
        EXPECT_EQ(bar().caption(), "Record: 3 of 3");
        EXPECT_TRUE(platform.entriesOf(Kind::Message).isEmpty()) << "reading raises no message";
        window.reset();
        TearDown();
    }
}

TEST_F(ReadOnlyDatabaseTest, EveryWritingCommandSaysSoAndKeepsWhatWasTyped) {
    startReadOnly(false);
    clickNextArrow();
    platform.clear();

    // Typing into a field and moving on: the move does not happen, the text stays.
    type(c().txtJob, " lead");
    platform.answerNext(Answer::No); // keep them on the screen
    clickNextArrow();
    expectReadOnlyMessage("moving on");
    EXPECT_EQ(c().txtJob->text(), "Packer lead");
    EXPECT_EQ(bar().caption(), "Record: 2 of 3");

    // New Task: said at once, before a blank form invites a whole analysis.
    c().Command4->click();
    expectReadOnlyMessage("New Task");
    EXPECT_EQ(c().txtJob->text(), "Packer lead");
    EXPECT_FALSE(c().cmdSave->isEnabled()) << "nothing to save";

    // Delete: said before the question, and the row stays.
    m().miDelete->trigger();
    expectReadOnlyMessage("Delete");
    EXPECT_EQ(c().txtEmployer->text(), "Packing");

    EXPECT_EQ(contentsOf(appDir->databaseFile()), before) << "the file is never written";
}

// From the menu as at start: the file opens for reading and says so, and
// leaving it with typing that cannot be stored is the analyst's choice.
TEST_F(ReadOnlyDatabaseTest, AFileOpenedFromTheMenuThatCannotBeWrittenOpensForReading) {
    startReadOnly(false);
    AppDirWithDatabase other(std::vector<Row>{{{"employer", "Welding"}}});
    platform.clear();

    type(c().txtJob, " lead");
    platform.answerNext(Answer::No); // the edits cannot be stored: keep them
    platform.openFileNext(other.databaseFile());
    m().miOpenDatabase->trigger();
    expectReadOnlyMessage("leaving with edits");
    EXPECT_EQ(c().txtJob->text(), "Fitter lead");
    EXPECT_EQ(window->windowTitle(), "Vantrel (read-only)");

    platform.answerNext(Answer::Yes); // discard them and go
    platform.openFileNext(other.databaseFile());
    m().miOpenDatabase->trigger();
    expectReadOnlyMessage("leaving without edits");
    EXPECT_EQ(c().txtEmployer->text(), "Welding");
    EXPECT_EQ(window->windowTitle(), "Vantrel - " + QDir::toNativeSeparators(other.databaseFile()));
    EXPECT_FALSE(session().isReadOnly());

    const QByteArray otherBefore = contentsOf(other.databaseFile());
    platform.openFileNext(appDir->databaseFile());
    m().miOpenDatabase->trigger();
    EXPECT_EQ(window->windowTitle(), "Vantrel (read-only)") << "the usual file, read-only";
    EXPECT_TRUE(platform.entriesOf(Kind::Message).isEmpty());
    EXPECT_EQ(contentsOf(appDir->databaseFile()), before);
    EXPECT_EQ(contentsOf(other.databaseFile()), otherBefore);
    QFile(other.databaseFile()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

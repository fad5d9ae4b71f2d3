// The main window on a team database of the test PostgreSQL server: what it
// says while it waits and when the server fails, a login that may only read,
// and the password it keeps for a login.
#include "RecordingPlatform.h"
#include "data/PgTestServer.h"
#include "data/postgres/PostgresStore.h"
#include "forms/browser/BrowserLauncher.h"
#include "forms/browser/BrowserModel.h"
#include "forms/browser/DbGrid.h"
#include "forms/browser/FrmStrainData.h"
#include "forms/find/FrmFind.h"
#include "forms/main/CommandPrompts.h"
#include "forms/main/DataControl.h"
#include "forms/main/FrmStrain.h"
#include "forms/shared/TeamPassword.h"
#include "platform/AppFiles.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using vantrel::data::testing::RawServer;
using vantrel::data::testing::TestRole;
using vantrel::data::testing::TestSchema;
using vantrel::forms::FrmStrain;
using vantrel::testing::RecordingPlatform;
using Kind = RecordingPlatform::Kind;

class TeamWindowTest : public ::testing::Test {
public:
    TeamWindowTest() {
        vantrel::data::postgres::createTeamDatabase(schema.uri());
        schema.raw().execute("INSERT INTO \"Strain\" (employer) VALUES ('Assembly'), "
                             "('Packing'), ('Paint')");
    }

    void startOn(const std::string& uri) {
        vantrel::platform::AppFiles files;
        files.database = QString::fromStdString(uri);
        window = std::make_unique<FrmStrain>(platform, files);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // The window's sessions carry the schema's name, so that the test can end them.
    std::string tagged(const std::string& uri) const {
        return uri + "&application_name=" + schema.name();
    }
    void endSessions() {
        schema.admin().execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                               "application_name = '" +
                               schema.name() + "'");
    }
    void find(const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* dialog =
                qobject_cast<vantrel::forms::FrmFind*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->txtFind()->setText(text);
            QTest::mouseClick(dialog->cmdFind(), Qt::LeftButton);
        });
        window->menus().miFind->trigger();
    }
    QStringList waitingNotes() const {
        QStringList notes;
        for (const auto& entry : platform.entriesOf(Kind::Waiting))
            notes << entry.text;
        return notes;
    }

    TestSchema schema;
    RecordingPlatform platform;
    std::unique_ptr<FrmStrain> window;
};

TEST_F(TeamWindowTest, ALoginThatMayOnlyReadShowsReadOnlyFromTheStart) {
    TestRole reader(schema, "SELECT");
    startOn(reader.uri());
    EXPECT_TRUE(window->windowTitle().endsWith(" (read-only)"))
        << window->windowTitle().toStdString();
    EXPECT_TRUE(window->windowTitle().contains("vantrel_tests on"));
    platform.clear();
    window->controls().Command4->click();
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("may only be read by you"))
        << messages[0].text.toStdString();
}

// The server cannot be reached any more: Find says so, not that there is nothing to search.
TEST_F(TeamWindowTest, FindSaysWhatFailedWhenTheServerIsGone) {
    TestRole analyst(schema, "SELECT, INSERT, UPDATE, DELETE");
    startOn(tagged(analyst.uri()));
    schema.admin().execute("ALTER ROLE " + analyst.name() + " CONNECTION LIMIT 0");
    endSessions();
    platform.clear();
    find("Paint");
    const QStringList said = platform.transcript();
    ASSERT_EQ(said.size(), 2) << said.join('|').toStdString();
    EXPECT_EQ(said[0], "<beep>");
    EXPECT_TRUE(said[1].startsWith("The search could not be made.")) << said[1].toStdString();
    EXPECT_TRUE(said[1].contains("cannot be reached")) << said[1].toStdString();
    EXPECT_FALSE(said.contains(vantrel::forms::CommandPrompts::kNothingToSearch));
}

// Another program holds the analysis: the window says what it waits for and
// lets the analyst stop; the typed text stays.
TEST_F(TeamWindowTest, AWaitForAnotherProgramIsShownAndCanBeCancelled) {
    startOn(tagged(schema.uri()));
    RawServer other = schema.raw();
    other.execute("BEGIN");
    other.execute("SELECT * FROM \"Strain\" WHERE employer = 'Assembly' FOR UPDATE");
    platform.clear();
    platform.cancelWaitingAfter(2);
    platform.answerNext(vantrel::platform::Answer::No); // keep the changes
    window->controls().txtJob->setText("Welder");
    window->menus().miNext->trigger();
    EXPECT_EQ(waitingNotes(), QStringList{"Waiting: another program is changing this analysis…"});
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains("you stopped waiting")) << messages[0].text.toStdString();
    EXPECT_EQ(window->controls().txtJob->text(), "Welder");
    other.execute("ROLLBACK");
    EXPECT_EQ(schema.raw().scalar("SELECT count(*) FROM \"Strain\" WHERE job = 'Welder'"), "0");
}

// The browser reads through its own session. Another program that holds the
// whole table makes a read wait: the browser says so and lets the analyst
// stop, shows the rows it could not read empty, and reads them again when
// the grid is laid out afresh (as when the analyst scrolls).
TEST_F(TeamWindowTest, TheBrowserTellsOfAWaitAndReadsAgainAfterItWasStopped) {
    startOn(tagged(schema.uri()));
    window->controls().cmdBrowse->click();
    vantrel::forms::FrmStrainData* browser = window->browser().window();
    ASSERT_NE(browser, nullptr);
    vantrel::forms::BrowserModel* model = browser->DBGrid1()->browserModel();
    ASSERT_EQ(model->text(0, 0), "Assembly");
    const int shown = model->rowCount();
    ASSERT_GT(shown, 0);

    RawServer other = schema.raw();
    other.execute("BEGIN");
    other.execute("LOCK TABLE \"Strain\" IN ACCESS EXCLUSIVE MODE");
    platform.clear();
    platform.cancelWaitingAfter(2);
    model->refresh();
    model->setWindow(model->windowTop(), shown);
    const QStringList notes = waitingNotes();
    ASSERT_EQ(notes.size(), 1) << notes.join('|').toStdString();
    EXPECT_TRUE(notes[0].startsWith("Waiting")) << notes[0].toStdString();
    // One note for the page, not one per row; painting asks nothing more.
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "");
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), "");
    EXPECT_EQ(waitingNotes().size(), 1);

    other.execute("ROLLBACK");
    model->setWindow(model->windowTop(), shown);
    EXPECT_EQ(model->text(0, 0), "Assembly");
    EXPECT_EQ(model->text(2, 0), "Paint");
    EXPECT_EQ(waitingNotes().size(), 1);
}

// A password is kept for the one login it was typed for, and wiped on request.
TEST(TeamPassword, KeptForItsOwnLoginOnly) {
    RecordingPlatform platform;
    platform.passwordNext(QStringLiteral("pw-a"));
    vantrel::data::PasswordRequest a;
    a.server = "team on db";
    a.host = "db";
    a.port = "5432";
    a.database = "team";
    a.user = "ann";
    EXPECT_EQ(vantrel::forms::teamPasswordPrompt(&platform, nullptr)(a), "pw-a");
    const auto keptOnly = vantrel::forms::teamPasswordPrompt(nullptr, nullptr);
    EXPECT_EQ(keptOnly(a), "pw-a");
    for (auto other : {a, a, a, a}) {
        static int part = 0;
        (part == 0   ? other.host
         : part == 1 ? other.port
         : part == 2 ? other.database
                     : other.user) = "other";
        ++part;
        EXPECT_EQ(keptOnly(other), std::nullopt) << part;
    }
    vantrel::forms::forgetTeamPasswords();
    EXPECT_EQ(keptOnly(a), std::nullopt);
}

} // namespace

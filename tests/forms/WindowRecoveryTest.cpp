// What the analyst typed survives what happens to the database and to the
// run: a file locked at start is opened once the lock is gone, a file moved
// away is said to be moved and the form can be saved elsewhere, and a logout
// or a stop stores what needs no question and keeps the rest for the next start.

#include "BoundWindowFixture.h"
#include "forms/main/TerminationSignals.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <csignal>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

using vantrel::platform::Answer;
using Kind = vantrel::testing::RecordingPlatform::Kind;

namespace {

class WindowRecoveryTest : public BoundWindowTest {
public:
    QStringList messages() const {
        QStringList texts;
        for (const auto& entry : platform.entriesOf(Kind::Message))
            texts << entry.text;
        return texts;
    }

    // Another program holding the file so that not even reading is possible.
    void lock() {
        locker = std::make_unique<AppDirWithDatabase::Connection>(appDir->databaseFile());
        locker->execute("BEGIN EXCLUSIVE");
    }
    void unlock() {
        locker->execute("ROLLBACK");
        locker.reset();
    }

    std::unique_ptr<AppDirWithDatabase::Connection> locker;
};

std::vector<std::optional<std::string>> employers(const QString& file) {
    return AppDirWithDatabase::Connection(file).column(
        "SELECT employer FROM Strain ORDER BY uniqueid");
}

TEST_F(WindowRecoveryTest, ADatabaseLockedAtStartIsOpenedWhenTheAnalystNextActs) {
    appDir = std::make_unique<AppDirWithDatabase>(threeRows());
    lock();
    startOn(appDir->path());
    ASSERT_FALSE(session().isOpen());
    type(c().txtEmployer, QStringLiteral("Typed while locked"));
    unlock();
    platform.clear();
    platform.answerNext(Answer::Yes); // save what was typed as a new analysis
    clickNextArrow();

    ASSERT_TRUE(session().isOpen());
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("can be opened now")))
        << messages()[0].toStdString();
    EXPECT_TRUE(messages().filter(QStringLiteral("in use by another program")).isEmpty())
        << "the start-up message is not repeated";
    EXPECT_EQ(appDir->rowCount(), 4);
    EXPECT_EQ(appDir->column("employer")[3], "Typed while locked");
    EXPECT_EQ(bar().caption(), QStringLiteral("Record: 1 of 4"));
    EXPECT_EQ(c().txtEmployer->text(), QStringLiteral("Assembly"));
    EXPECT_TRUE(m().miDelete->isEnabled());
}

TEST_F(WindowRecoveryTest, ExitNeverDropsAnAnalysisTypedWhileTheDatabaseCannotBeOpened) {
    appDir = std::make_unique<AppDirWithDatabase>(threeRows());
    lock();
    startOn(appDir->path());
    type(c().txtEmployer, QStringLiteral("Typed while locked"));
    platform.clear();
    platform.answerNext(Answer::Yes);    // "Do you want to exit?"
    platform.answerNext(Answer::Cancel); // the question that names the typed analysis
    EXPECT_FALSE(window->close());
    ASSERT_EQ(messages().size(), 2);
    EXPECT_TRUE(messages()[1].startsWith(
        QStringLiteral("The analysis on the screen is not stored: the database cannot be opened")))
        << messages()[1].toStdString();
    EXPECT_FALSE(platform.quitCalled());
    EXPECT_EQ(c().txtEmployer->text(), QStringLiteral("Typed while locked"));

    vantrel::testing::TempDir elsewhere;
    const QString kept = QDir(elsewhere.folder()).filePath(QStringLiteral("Kept.mdb"));
    platform.clear();
    platform.answerNext(Answer::Yes); // "Do you want to exit?"
    platform.answerNext(Answer::Yes); // save it elsewhere
    platform.saveFileNext(kept);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(platform.quitCalled());
    EXPECT_EQ(employers(kept), std::vector<std::optional<std::string>>{"Typed while locked"});
    unlock();
}

// The file is renamed (or deleted) under the running window: the write-back
// says so, not "read-only", and the form goes into a file the analyst chooses.
TEST_F(WindowRecoveryTest, AMovedDatabaseIsSaidToBeMovedAndTheFormCanBeSavedElsewhere) {
#ifdef _WIN32
    GTEST_SKIP()
        << "Windows does not rename or delete a file that is open, so the database cannot move "
           "under the window";
#else
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted" : "moved");
        start(threeRows());
        const QString moved = QDir(appDir->path()).filePath(QStringLiteral("Moved.mdb"));
        ASSERT_TRUE(deleted ? QFile::remove(appDir->databaseFile())
                            : QFile::rename(appDir->databaseFile(), moved));
        type(c().txtEmployer, QStringLiteral(" Hall"));
        const QString kept = QDir(appDir->path()).filePath(QStringLiteral("Kept.mdb"));
        platform.clear();
        platform.answerNext(Answer::Yes);
        platform.saveFileNext(kept);
        clickNextArrow();

        ASSERT_EQ(messages().size(), 2) << messages().join("\n").toStdString();
        EXPECT_TRUE(messages()[0].contains(QStringLiteral("was moved, renamed or deleted")))
            << messages()[0].toStdString();
        EXPECT_FALSE(messages()[0].contains(QStringLiteral("read-only")));
        EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("The analysis was saved in")));
        const auto dialogs = platform.entriesOf(Kind::SaveDialog);
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_EQ(dialogs[0].details, "new") << "the analysis is added, so no \"replace it?\"";
        EXPECT_EQ(employers(kept), std::vector<std::optional<std::string>>{"Assembly Hall"});
        EXPECT_EQ(AppDirWithDatabase::Connection(kept).column("SELECT job FROM Strain")[0],
                  "Fitter")
            << "the whole form";
        if (!deleted) {
            EXPECT_EQ(employers(moved)[0], "Assembly");
        }
        EXPECT_EQ(bar().caption(), QStringLiteral("Record: 2 of 3")) << "and the move went on";
        window->hide();
        window.reset();
    }
#endif
}

// A logout that allows no questions, as SIGTERM: a plain edit is stored as
// leaving the row would store it; an edit that would need a question is kept
// in a recovery file, which the next start offers as a new analysis.
TEST_F(WindowRecoveryTest, ALogoutStoresPlainEditsAndKeepsTheRestForTheNextStart) {
    start(threeRows());
    vantrel::testing::TempDir recovery;
    window->setRecoveryFolder(recovery.folder());
    platform.clear();
    type(c().txtTask, QStringLiteral(" now"));
    EXPECT_TRUE(window->commitData(false));
    EXPECT_EQ(appDir->column("task")[0], "Screw caps now");
    EXPECT_TRUE(QDir(recovery.folder()).entryList(QDir::Files).isEmpty());

    type(c().txtJob, QStringLiteral(" II"));
    AppDirWithDatabase::Connection(appDir->databaseFile())
        .execute("UPDATE Strain SET job = 'Welder' WHERE uniqueid = 1");
    EXPECT_TRUE(window->commitData(false));
    EXPECT_TRUE(messages().isEmpty()) << "no question while the session ends";
    EXPECT_EQ(appDir->column("job")[0], "Welder") << "theirs is not overwritten";
    ASSERT_EQ(QDir(recovery.folder()).entryList(QDir::Files).size(), 1);

    window->hide();
    window.reset();
    startOn(appDir->path());
    window->setRecoveryFolder(recovery.folder());
    platform.clear();
    platform.answerNext(Answer::Yes);
    window->offerRecoveredForms();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(QStringLiteral("When Vantrel was last ended")));
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("ID 1 (Assembly, Fitter, Screw caps now)")))
        << messages()[0].toStdString();
    EXPECT_EQ(c().txtJob->text(), QStringLiteral("Fitter II"));
    EXPECT_TRUE(c().cmdSave->isEnabled());
    EXPECT_TRUE(QDir(recovery.folder()).entryList(QDir::Files).isEmpty());
    QTest::mouseClick(c().cmdSave, Qt::LeftButton);
    ASSERT_EQ(appDir->rowCount(), 4);
    EXPECT_EQ(appDir->column("job")[3], "Fitter II");
}

TEST_F(WindowRecoveryTest, ALogoutThatMayAskAsksAsExitDoesAndNoCancelsIt) {
    start(threeRows());
    platform.clear();
    platform.answerNext(Answer::No);
    EXPECT_FALSE(window->commitData(true));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_EQ(messages()[0], QStringLiteral("Do you want to exit?"));
    EXPECT_FALSE(platform.quitCalled());
}

// Kept forms are the analyst's alone: an earlier run's folder and files are
// closed to others at the start, and what cannot be read safely is named
// and left alone while the rest is offered as always.
TEST_F(WindowRecoveryTest, AtStartKeptFilesAreMadePrivateAndUnsafeOnesAreNamed) {
#ifdef _WIN32
    GTEST_SKIP()
        << "needs a FIFO and POSIX modes; on Windows the recovery folder is guarded by its ACL";
#else
    start(threeRows());
    vantrel::testing::TempDir recovery;
    const QString folder = QDir(recovery.folder()).filePath(QStringLiteral("recovery"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto earlier = [&](const QString& name, const QString& database) {
        const QString file = QDir(folder).filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QStringLiteral(R"({"database": "%1", "analysis": "A new analysis", )"
                                 R"("reason": "kept", "fields": ["", "Kept employer"]})")
                      .arg(database)
                      .toUtf8());
        out.close();
        ::chmod(QFile::encodeName(file).constData(), 0644);
        return file;
    };
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    earlier(QStringLiteral("1.json"), QFileInfo(appDir->databaseFile()).canonicalFilePath());
    const QString other = earlier(QStringLiteral("2.json"), QStringLiteral("/elsewhere.mdb"));
    const QString fifo = QDir(folder).filePath(QStringLiteral("3.json"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString large = QDir(folder).filePath(QStringLiteral("4.json"));
    { QFile(large).open(QIODevice::WriteOnly); }
    ASSERT_EQ(::truncate(QFile::encodeName(large).constData(), qint64(64) * 1024 * 1024), 0);

    window->setRecoveryFolder(folder);
    platform.clear();
    platform.answerNext(Answer::Yes);
    window->offerRecoveredForms();

    ASSERT_EQ(messages().size(), 2) << messages().join("\n").toStdString();
    EXPECT_TRUE(messages()[0].contains(QStringLiteral("cannot be read safely")))
        << messages()[0].toStdString();
    EXPECT_TRUE(messages()[0].contains(fifo + QStringLiteral(": not a regular file")));
    EXPECT_TRUE(messages()[0].contains(large + QStringLiteral(": larger than 16 MB")));
    EXPECT_TRUE(messages()[1].startsWith(QStringLiteral("When Vantrel was last ended")));
    EXPECT_EQ(c().txtEmployer->text(), QStringLiteral("Kept employer"));
    EXPECT_EQ(QFileInfo(folder).permissions() & 0x0777, QFileDevice::Permissions{0x0700});
    EXPECT_EQ(QFileInfo(other).permissions() & 0x0777, QFileDevice::Permissions{0x0600});
    EXPECT_TRUE(QFileInfo::exists(fifo) && QFileInfo::exists(large)) << "left alone";
    EXPECT_EQ(QFileInfo(large).size(), qint64(64) * 1024 * 1024);
#endif
}

TEST(TerminationSignals, StopAndHangUpReachTheEventLoop) {
#ifdef _WIN32
    GTEST_SKIP()
        << "Windows sends a window program no SIGTERM or SIGHUP: a logout reaches it as the "
           "session's end, which Qt turns into commitDataRequest";
#else
    for (const int number : {SIGTERM, SIGHUP}) {
        vantrel::forms::TerminationSignals watch;
        QSignalSpy requested(&watch, &vantrel::forms::TerminationSignals::requested);
        std::raise(number);
        EXPECT_TRUE(requested.wait(2000)) << number;
    }
#endif
}

} // namespace

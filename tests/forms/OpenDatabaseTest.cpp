// Opening another database, or a new one, from the main window: what the
// analyst typed is stored first as when the row is left (a Cancel or a
// refused save switches nothing), a file that is no database leaves the open
// one open, a new database is never made over an existing file, the recent
// list keeps its order across runs, the caption names the file, and the
// browser and the Revised Strain Index window never stay on the old file.

#include "BoundWindowFixture.h"
#include "data/jobs/SqliteJobStore.h"
#include "forms/browser/BrowserLauncher.h"
#include "forms/browser/BrowserModel.h"
#include "forms/browser/DbGrid.h"
#include "forms/browser/FrmStrainData.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/jobs/JobsLauncher.h"
#include "forms/main/DatabaseCommands.h"
#include "forms/main/RecentDatabases.h"
#include "forms/main/TimeFromVideo.h"
#include "forms/timing/FrmTiming.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <future>
#include <thread>

namespace {

using Kind = vantrel::testing::RecordingPlatform::Kind;
using vantrel::forms::DatabaseCommands;
using vantrel::forms::RecentDatabases;
using vantrel::platform::Answer;

// A file that cannot be opened for reading gives the same empty array as a file of no bytes.
QByteArray contentsOf(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Returns nothing because ASSERT_TRUE needs a void function; a failed open ends only this helper,
// and the calling test goes on. WriteOnly cuts an existing file to nothing first. The bytes are
// flushed when "out" goes out of scope, so a caller can open the file as soon as this returns.
void writeFile(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// Each test starts with the main window on the three analyses of "appDir", with a second database,
// "other", in a folder of its own. The two differ in row count (3 and 2) and in the texts of their
// first rows, so the caption and the fields show which file is open.
class OpenDatabaseTest : public BoundWindowTest {
protected:
    void SetUp() override {
        start(threeRows());
        // Drops whatever the start recorded, so the message and dialog counts in the tests begin
        // at zero.
        platform.clear();
    }

    // Another client's file, of two analyses.
    AppDirWithDatabase other{{{{"employer", "Welding"}, {"job", "Welder"}},
                              {{"employer", "Grinding"}, {"job", "Grinder"}}}};

    // The answer is queued before the trigger because the command runs to its end inside
    // trigger(): the callers check the outcome straight after, with no event loop between.
    void openThroughMenu(const QString& file) {
        platform.openFileNext(file);
        m().miOpenDatabase->trigger();
    }
    // Reads the path kept in each item's data, since the item's text carries a number and native
    // separators and would not compare equal to a plain path.
    QStringList recentShown() const {
        QStringList files;
        for (const QAction* item : window->databases().recentItems())
            files << item->data().toString();
        return files;
    }
    // The title for a file other than the usual one; on the usual file the window is called just
    // "Vantrel".
    QString shownTitle(const QString& file) const {
        return QStringLiteral("Vantrel - ") + QDir::toNativeSeparators(file);
    }
};

TEST_F(OpenDatabaseTest, TheEditsAreStoredFirstAndTheOtherFileShowsItsFirstRow) {
    type(c().txtJob, " (night)");
    openThroughMenu(other.databaseFile());

    EXPECT_EQ(appDir->column("job")[0], "Fitter (night)") << "stored as when the row is left";
    EXPECT_EQ(c().txtEmployer->text(), "Welding");
    EXPECT_EQ(bar().caption(), "Record: 1 of 2");
    EXPECT_EQ(window->windowTitle(), shownTitle(other.databaseFile()));
    EXPECT_EQ(window->session().location(), other.databaseFile());
    const auto dialogs = platform.entriesOf(Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].text, appDir->path()) << "opens on the folder of the open database";
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 0)
        << platform.transcript().join("|").toStdString();

    // Edits go into the file on show now, and the usual file gets its plain title back.
    type(c().txtJob, "!");
    openThroughMenu(appDir->databaseFile());
    EXPECT_EQ(other.column("job")[0], "Welder!");
    EXPECT_EQ(window->windowTitle(), "Vantrel");
    EXPECT_EQ(c().txtJob->text(), "Fitter (night)");
}

// The timing window shows a study of the database open; another database
// opened closes it, so that nothing of it is saved into the other one.
TEST_F(OpenDatabaseTest, AnotherDatabaseClosesTheTimingWindow) {
    m().miTimeFromVideo->trigger();
    const QPointer<QWidget> timing = window->timeFromVideo().window();
    ASSERT_FALSE(timing.isNull());
    ASSERT_TRUE(timing->isVisible());
    openThroughMenu(other.databaseFile());
    EXPECT_EQ(window->session().location(), other.databaseFile());
    EXPECT_TRUE(QTest::qWaitFor([&] { return timing.isNull() || !timing->isVisible(); }));
}

TEST_F(OpenDatabaseTest, CancelToAQuestionOrAKeptEditSwitchesNothing) {
    type(c().txtJob, " (night)");
    // Another program changed the same field: the conflict question comes first.
    AppDirWithDatabase::Connection(appDir->databaseFile())
        .execute("UPDATE Strain SET job = 'Turner' WHERE uniqueid = 1");
    platform.answerNext(Answer::Cancel);
    openThroughMenu(other.databaseFile());
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_EQ(platform.entriesOf(Kind::Message)[0].buttons,
              vantrel::platform::Buttons::YesNoCancel);
    EXPECT_EQ(c().txtJob->text(), "Fitter (night)") << "the typing stays";
    EXPECT_EQ(window->windowTitle(), "Vantrel");
    EXPECT_EQ(window->session().location(), appDir->databaseFile());
    EXPECT_EQ(session().database()->file(), appDir->databaseFile().toStdString());
    EXPECT_EQ(appDir->column("job")[0], "Turner");

    // The dialog cancelled: nothing is asked, stored or opened.
    platform.clear();
    platform.openFileNext(std::nullopt);
    m().miOpenDatabase->trigger();
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 0);
    EXPECT_EQ(c().txtJob->text(), "Fitter (night)");
    EXPECT_EQ(appDir->column("job")[0], "Turner");
}

TEST_F(OpenDatabaseTest, AFileThatIsNoDatabaseIsToldOfAndTheOpenOneStays) {
    const QString notes = QDir(other.path()).filePath("notes.mdb");
    const QString empty = QDir(other.path()).filePath("empty.mdb");
    writeFile(notes, "Meeting on Tuesday\n");
    writeFile(empty, "");
    const QString foreign = QDir(other.path()).filePath("foreign.sqlite");
    vantrel::tools::RawDatabase(foreign.toStdString(),
                                vantrel::tools::RawDatabase::Open::CreateIfMissing)
        .execute("CREATE TABLE t (x)");
    clickNextArrow(); // on the second analysis
    platform.clear();
    for (const QString& file : {notes, empty, foreign}) {
        SCOPED_TRACE(file.toStdString());
        const QByteArray before = contentsOf(file);
        openThroughMenu(file);
        const auto messages = platform.entriesOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(file)))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains("the database that was open stays open"));
        EXPECT_EQ(contentsOf(file), before) << "nothing is written into it";
        EXPECT_EQ(c().txtEmployer->text(), "Packing");
        EXPECT_EQ(bar().caption(), "Record: 2 of 3");
        EXPECT_EQ(window->windowTitle(), "Vantrel");
        platform.clear();
    }
    clickNextArrow();
    EXPECT_EQ(c().txtEmployer->text(), "Paint") << "the open database still moves";
}

// A named pipe chosen in the dialog froze the window for good, waiting for a
// writer: a pipe, a device, a folder or a link to a pipe is refused at once
// for what it is, and the open database stays open.
#ifdef _WIN32
// On Windows: a device, a pipe or a folder is refused at once for what it is,
// and the open database stays open.
TEST_F(OpenDatabaseTest, WhatIsNoRegularFileIsRefusedAtOnceForWhatItIs) {
    struct Case {
        QString file;
        const char* what;
    };
    for (const Case& given : {Case{QStringLiteral("NUL"), "is a device, not a database file."},
                              Case{QStringLiteral("\\\\.\\pipe\\vantrel-open"),
                                   "is a named pipe (FIFO), not a database file."},
                              Case{other.path(), "is a folder, not a database file."}}) {
        SCOPED_TRACE(given.file.toStdString());
        platform.clear();
        openThroughMenu(given.file);
        const auto messages = platform.entriesOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains(QString::fromLatin1(given.what)))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains("the database that was open stays open"));
        EXPECT_EQ(window->windowTitle(), "Vantrel");
        EXPECT_EQ(c().txtEmployer->text(), "Assembly");
    }
}

// Nothing reads Access files on Windows: no conversion is offered, and the
// one message says what the file is and what to do with it.
TEST_F(OpenDatabaseTest, AnAccessFileIsNamedForWhatItIsWithWhatToDo) {
    const QString old = QDir(other.path()).filePath("Old.mdb");
    QFile::copy(QStringLiteral(VANTREL_ACCESS_TEST_FIXTURES "/DateTestDatabase.mdb"), old);
    openThroughMenu(old);
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1) << "no question about a conversion that cannot be made";
    EXPECT_TRUE(messages[0].text.contains(
        "is a Microsoft Access database. The Windows version of Vantrel cannot read Access "
        "databases: convert it with Vantrel on Linux"))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains("stays open")) << messages[0].text.toStdString();
    EXPECT_EQ(window->windowTitle(), "Vantrel");
    EXPECT_EQ(c().txtEmployer->text(), "Assembly");
}
#else
TEST_F(OpenDatabaseTest, WhatIsNoRegularFileIsRefusedAtOnceForWhatItIs) {
    const QString fifo = QDir(other.path()).filePath("pipe.mdb");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = QDir(other.path()).filePath("link.mdb");
    ASSERT_TRUE(QFile::link(fifo, link));
    // Should the window wait on the pipe, a writer lets it go on, and the test fails.
    std::promise<void> done;
    std::atomic<bool> waited{false};
    std::thread watchdog([&, finished = done.get_future()] {
        if (finished.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            waited = true;
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
        }
    });
    struct Case {
        QString file;
        const char* what;
    };
    for (const Case& given :
         {Case{fifo, "is a named pipe (FIFO), not a database file."},
          Case{link, "is a named pipe (FIFO), not a database file."},
          Case{QStringLiteral("/dev/zero"), "is a device, not a database file."},
          Case{other.path(), "is a folder, not a database file."}}) {
        SCOPED_TRACE(given.file.toStdString());
        platform.clear();
        openThroughMenu(given.file);
        const auto messages = platform.entriesOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains(QString::fromLatin1(given.what)))
            << messages[0].text.toStdString();
        EXPECT_TRUE(messages[0].text.contains("the database that was open stays open"));
        EXPECT_EQ(window->windowTitle(), "Vantrel");
        EXPECT_EQ(c().txtEmployer->text(), "Assembly");
    }
    done.set_value();
    watchdog.join();
    EXPECT_FALSE(waited) << "the window waited on the pipe";
}

TEST_F(OpenDatabaseTest, AnAccessFileIsOfferedForConversionFirst) {
    const QString old = QDir(other.path()).filePath("Old.mdb");
    QFile::copy(QStringLiteral(VANTREL_ACCESS_TEST_FIXTURES "/DateTestDatabase.mdb"), old);
    platform.answerNext(Answer::No); // not converted: it cannot be opened
    openThroughMenu(old);
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].text.contains("Microsoft Access database"))
        << messages[0].text.toStdString();
    EXPECT_TRUE(messages[1].text.contains("stays open")) << messages[1].text.toStdString();
    EXPECT_EQ(window->windowTitle(), "Vantrel");
}
#endif

TEST_F(OpenDatabaseTest, NewDatabaseMakesAnEmptyFileAndOpensIt) {
    type(c().txtJob, " (night)");
    // Chosen without an extension on purpose: the command adds ".mdb", so "Acme" becomes
    // "Acme.mdb".
    const QString chosen = QDir(other.path()).filePath("Acme");
    platform.saveFileNext(chosen);
    m().miNewDatabase->trigger();

    const QString made = chosen + ".mdb";
    const auto dialogs = platform.entriesOf(Kind::SaveDialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].details, "new") << "a dialog that never offers to replace a file";
    EXPECT_EQ(appDir->column("job")[0], "Fitter (night)");
    ASSERT_TRUE(QFile::exists(made));
    // The query itself needs the Strain table, so this checks both that the table was made and
    // that it holds no rows.
    EXPECT_EQ(AppDirWithDatabase::Connection(made).column("SELECT uniqueid FROM Strain").size(),
              0u);
    EXPECT_EQ(window->windowTitle(), shownTitle(made));
    EXPECT_EQ(c().txtEmployer->text(), "");
    // The empty table tells what it tells at start.
    EXPECT_EQ(platform.transcript(), QStringList{vantrel::forms::CommandPrompts::kBeginningOfFile});

    // An analysis goes into the new file.
    platform.clear();
    // There is no row to edit yet, so one is begun with Command4 before typing. The comparison
    // with a list of one value below also rules out a blank extra row.
    QTest::mouseClick(c().Command4, Qt::LeftButton);
    type(c().txtEmployer, "Acme");
    QTest::mouseClick(c().cmdSave, Qt::LeftButton);
    EXPECT_EQ(AppDirWithDatabase::Connection(made).column("SELECT employer FROM Strain"),
              (std::vector<std::optional<std::string>>{"Acme"}));
}

// Tries another database, a text file and the very database that is open. The refusal has to come
// before the pending edit is stored: the text stays in the box, and on the third pass the
// unchanged bytes of the open file show that " (night)" was not written into it.
TEST_F(OpenDatabaseTest, NewDatabaseNeverWritesOverAFile) {
    const QString notes = QDir(other.path()).filePath("notes.mdb");
    writeFile(notes, "Meeting on Tuesday\n");
    type(c().txtJob, " (night)");
    for (const QString& existing : {other.databaseFile(), notes, appDir->databaseFile()}) {
        SCOPED_TRACE(existing.toStdString());
        const QByteArray before = contentsOf(existing);
        platform.clear();
        platform.saveFileNext(existing); // the analyst would have said "replace it"
        m().miNewDatabase->trigger();
        const auto messages = platform.entriesOf(Kind::Message);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].text.contains("already exists")) << messages[0].text.toStdString();
        EXPECT_EQ(contentsOf(existing), before);
        EXPECT_EQ(window->windowTitle(), "Vantrel");
        EXPECT_EQ(c().txtJob->text(), "Fitter (night)") << "nothing was left";
    }
}

// Follows the stored order step by step, newest first. Opening b and then d gives d, b, a; a new
// run on a gives a, d, b; choosing b from the menu gives b, a, d. The menu shows the same order
// without the file that is open, so after the last step it reads a, d.
TEST_F(OpenDatabaseTest, TheRecentListKeepsTheLatestFirstAcrossRuns) {
    vantrel::testing::TempDir settings;
    const QString recentFile = QString::fromStdString((settings.path() / "recent.ini").string());
    window->setRecentDatabasesFile(recentFile);
    AppDirWithDatabase third;
    const QString a = appDir->databaseFile(), b = other.databaseFile(), d = third.databaseFile();
    openThroughMenu(b);
    openThroughMenu(d);
    EXPECT_EQ(recentShown(), (QStringList{b, a})) << "the open one is not listed";
    // A fresh object reads the list from the settings file, so this checks what was written to
    // disk and not what the window remembers.
    EXPECT_EQ(RecentDatabases(recentFile).files(), (QStringList{d, b, a}));
    const QList<QAction*> file = m().mnuFile->actions();
    EXPECT_EQ(file.indexOf(window->databases().recentItems()[0]),
              file.indexOf(m().miRecentLine) + 1)
        << "after the other items";
    // In Qt the ampersand makes the digit the item's keyboard shortcut within the open menu.
    EXPECT_EQ(window->databases().recentItems()[0]->text(), "&1 " + QDir::toNativeSeparators(b));
    EXPECT_TRUE(m().miRecentLine->isVisible());

    // The next run, on the usual file: the list as it was left.
    window.reset();
    startOn(appDir->path());
    // The new window has to be given the settings file again, and the file it already has open
    // moves to the front of the list.
    window->setRecentDatabasesFile(recentFile);
    EXPECT_EQ(RecentDatabases(recentFile).files(), (QStringList{a, d, b}));
    EXPECT_EQ(recentShown(), (QStringList{d, b}));
    // The menu shows d, b at this point, so place 1 is b, the "Welding" file.
    window->databases().recentItems()[1]->trigger();
    EXPECT_EQ(c().txtEmployer->text(), "Welding");
    EXPECT_EQ(recentShown(), (QStringList{a, d}));

    // A file gone since is shown disabled, and says so when chosen anyway.
    QFile::remove(d);
    // The signal is sent by hand because the menu is never really opened here; the items are
    // checked against the disk when it is about to show. With a, d listed, the removed d is at
    // place 1.
    emit m().mnuFile->aboutToShow();
    ASSERT_EQ(window->databases().recentItems().size(), 2);
    EXPECT_TRUE(window->databases().recentItems()[0]->isEnabled());
    EXPECT_FALSE(window->databases().recentItems()[1]->isEnabled());
    platform.clear();
    // Calls the command directly, since a disabled QAction ignores trigger(). It covers a file
    // that vanishes between the menu's showing and the click.
    window->databases().openRecent(d);
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_EQ(c().txtEmployer->text(), "Welding");
}

// Adds two files more than the list holds. With kKept at 5 these are client0 to client6, and the
// list then reads 6, 5, 4, 3, 2. Adding client3 again moves it to the front: 3, 6, 5, 4, 2. The
// server address added last is not a file and does not enter the list, or it would stand first and
// push another out.
TEST(RecentDatabases, KeepsEachFileOnceAndNoMoreThanItsShare) {
    vantrel::testing::TempDir dir;
    const QString folder = QString::fromStdString(dir.path().string());
    RecentDatabases recent(QDir(folder).filePath("recent.ini"));
    QStringList files;
    for (int i = 0; i < RecentDatabases::kKept + 2; ++i) {
        files << QDir(folder).filePath(QStringLiteral("client%1.mdb").arg(i));
        writeFile(files.last(), "");
        recent.add(files.last());
    }
    // The same file under another spelling stays one entry, moved first.
    recent.add(folder + "/./client3.mdb");
    recent.add(QStringLiteral("postgresql://db.example.org/team"));
    const QStringList kept = recent.files();
    ASSERT_EQ(kept.size(), RecentDatabases::kKept);
    EXPECT_EQ(kept[0], files[3]);
    EXPECT_EQ(kept[1], files[6]);
    EXPECT_EQ(kept.count(files[3]), 1);
    EXPECT_FALSE(kept.contains(files[0])) << "the oldest went";
}

// The browser is replaced, not refilled: a new window is made on the new file and the old one is
// deleted later. Since the old one still exists when the pointers are compared, the two addresses
// cannot be equal by chance.
TEST_F(OpenDatabaseTest, AnOpenBrowserFollowsTheNewDatabase) {
    QTest::mouseClick(c().cmdBrowse, Qt::LeftButton);
    vantrel::forms::FrmStrainData* before = window->browser().window();
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->DBGrid1()->browserModel()->rows(), 3);
    QPointer<vantrel::forms::FrmStrainData> old = before;

    openThroughMenu(other.databaseFile());
    vantrel::forms::FrmStrainData* after = window->browser().window();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before);
    EXPECT_TRUE(after->isVisible());
    EXPECT_EQ(after->DBGrid1()->browserModel()->rows(), 2);
    EXPECT_EQ(after->DBGrid1()->browserModel()->text(0, 1), "Welder");
    // Qt holds back deleteLater() until control returns to the event loop, which a test body does
    // not do, so the deletion is delivered by hand. The QPointer turns null once the object is
    // destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull()) << "the old window, on the old file, is gone";

    // Choosing an analysis there moves the main window within the new file.
    window->browser().window()->close();
    QTest::mouseClick(c().cmdBrowse, Qt::LeftButton);
    // Opened again after a close, the browser must still read the file now in use: 2 rows, where
    // the first file has 3.
    EXPECT_EQ(window->browser().window()->DBGrid1()->browserModel()->rows(), 2);
}

// An unsaved job can veto the switch. Yes leads to a save that fails, so the job window, the title
// and the shown analysis all stay; No gives the job up, and only then does the database change.
TEST_F(OpenDatabaseTest, TheRevisedIndexWindowSettlesItsJobAndCloses) {
    m().miRateRevised->trigger(); // a new job from the analysis shown, unsaved
    QPointer<vantrel::forms::jobs::FrmJobs> jobs = window->revisedJobs().window();
    ASSERT_FALSE(jobs.isNull());
    platform.clear();
    // Save it? Yes, but it cannot be saved yet (no intensity): it stays, and so does the database.
    platform.answerNext(Answer::Yes);
    openThroughMenu(other.databaseFile());
    EXPECT_FALSE(jobs.isNull());
    EXPECT_TRUE(jobs->isVisible());
    EXPECT_EQ(window->windowTitle(), "Vantrel");
    EXPECT_EQ(c().txtEmployer->text(), "Assembly");

    platform.clear();
    platform.answerNext(Answer::No); // discard the job
    openThroughMenu(other.databaseFile());
    EXPECT_EQ(window->windowTitle(), shownTitle(other.databaseFile()));
    // The launcher forgets the window at once, before the object itself is deleted by the posted
    // event below.
    EXPECT_EQ(window->revisedJobs().window(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(jobs.isNull());

    // Opened again, it keeps its jobs in the new file.
    m().miRevisedJobs->trigger();
    ASSERT_NE(window->revisedJobs().window(), nullptr);
    window->revisedJobs().window()->close();
    EXPECT_NO_THROW(
        vantrel::data::jobs::SqliteJobStore::open(other.databaseFile().toStdString(), true));
}

// Calls the function without a main window, on a platform of its own. The return value says
// whether a database was made, so both a No and a failed attempt give false.
TEST(OfferToCreateDatabase, YesMakesTheEmptyFileNoLeavesNothing) {
    vantrel::testing::TempDir dir;
    const QString file = QDir(QString::fromStdString(dir.path().string())).filePath("new.mdb");
    vantrel::testing::RecordingPlatform platform;
    platform.answerNext(Answer::No);
    EXPECT_FALSE(vantrel::forms::offerToCreateDatabase(platform, file));
    EXPECT_FALSE(QFile::exists(file));
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 1);
    EXPECT_TRUE(platform.entriesOf(Kind::Message)[0].text.contains(QDir::toNativeSeparators(file)));
    EXPECT_EQ(platform.entriesOf(Kind::Message)[0].buttons, vantrel::platform::Buttons::YesNo);

    platform.answerNext(Answer::Yes);
    EXPECT_TRUE(vantrel::forms::offerToCreateDatabase(platform, file));
    EXPECT_EQ(AppDirWithDatabase::Connection(file).column("SELECT uniqueid FROM Strain").size(),
              0u);

    // In a folder that is not there: Yes says why it could not be made.
    platform.clear();
    platform.answerNext(Answer::Yes);
    const QString nowhere =
        QDir(QString::fromStdString(dir.path().string())).filePath("no/such.mdb");
    EXPECT_FALSE(vantrel::forms::offerToCreateDatabase(platform, nowhere));
    // The first message is the offer, the second the reason for the failure. The folder "no" does
    // not exist, and the function does not create it.
    ASSERT_EQ(platform.entriesOf(Kind::Message).size(), 2);
    EXPECT_TRUE(platform.entriesOf(Kind::Message)[1].text.contains("could not be made"));
}

} // namespace

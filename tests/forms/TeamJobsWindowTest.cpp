// The window of the Revised Strain Index over a team database of the test
// PostgreSQL server: the launcher gives it the server's jobs, and what the
// analyst saves there is stored on the server.
#include "JobsWindowParts.h"
#include "RecordingPlatform.h"
#include "data/PgTestServer.h"
#include "data/jobs/PostgresJobStore.h"
#include "data/postgres/PostgresStore.h"
#include "forms/jobs/FrmJobs.h"
#include "forms/jobs/JobsLauncher.h"
#include "forms/shared/MainDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace vantrel::data::jobs;
using vantrel::data::testing::TestSchema;
using vantrel::forms::jobs::FrmJobs;
using vantrel::forms::jobs::JobsLauncher;
using vantrel::testing::at;
using vantrel::testing::parts;
using vantrel::testing::setCell;

// The main window's database, known here only by where it is.
struct DatabaseAt : vantrel::forms::MainDatabase {
    // The database and the recordset are null here, so the launcher has nothing but the address to
    // work from: a job the window lists must come over a connection made from location().
    explicit DatabaseAt(QString where) : where(std::move(where)) {}
    QString location() const override { return where; }
    vantrel::data::Database* database() const override { return nullptr; }
    vantrel::data::Cursor* recordset() const override { return nullptr; }
    bool isReadOnly() const override { return false; }
    bool showAnalysis(qint64) override { return false; }
    QString where;
};

Job dock() {
    Job job;
    job.department = "Shipping";
    job.title = "Dock";
    Subtask lift;
    lift.name = "lift";
    lift.inputs = {0.3, 10, 2, vantrel::model::rsi::Posture::Extension, 20};
    job.tasks = {{0, "Load", 8, {lift}}};
    return job;
}

TEST(TeamJobsWindow, ShowsAndSavesTheJobsOfTheTeamDatabase) {
    TestSchema schema;
    vantrel::data::postgres::createTeamDatabase(schema.uri());
    // The store is held for this one statement. The window has to read the job from the server,
    // and the id addJob gives back is what finds it again below.
    const Job stored = PostgresJobStore::open(schema.uri(), false)->addJob(dock());

    vantrel::testing::RecordingPlatform platform;
    DatabaseAt team(QString::fromStdString(schema.uri()));
    JobsLauncher launcher(platform, team, QString(), nullptr);
    FrmJobs* w = launcher.show(false);
    ASSERT_NE(w, nullptr) << platform.transcript().join("|").toStdString();
    ASSERT_EQ(parts(w).lstJobs->model()->rowCount(), 1);
    parts(w).lstJobs->setCurrentIndex(parts(w).lstJobs->model()->index(0, 0));
    EXPECT_EQ(parts(w).txtJob->text(), "Dock");
    // Puts the caret after "Dock" with nothing selected, so that the typed " 2" is appended and
    // the title becomes "Dock 2" instead of being replaced.
    parts(w).txtJob->end(false);
    QTest::keyClicks(parts(w).txtJob, " 2");
    ASSERT_TRUE(w->save()) << platform.transcript().join("|").toStdString();
    // Read through a newly opened store, so that the title is the server's and not one the window
    // still holds.
    EXPECT_EQ(PostgresJobStore::open(schema.uri(), false)->readJob(stored.id)->title, "Dock 2");
    w->close();
    // The test deletes the window itself, as no event loop runs here to carry out a deferred
    // deletion. Qt drops the events still posted to an object when it is destroyed.
    delete w;
}

} // namespace

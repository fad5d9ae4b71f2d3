#include "BoundWindowFixture.h"
#include "data/Cursor.h"
#include "forms/BrowserDataControl.h"
#include "forms/BrowserGeometry.h"
#include "forms/BrowserLauncher.h"
#include "forms/BrowserModel.h"
#include "forms/DbGrid.h"
#include "forms/FrmStrainData.h"
#include "forms/StandardFormat.h"
#include "forms/Twips.h"
#include "support/TempDir.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>

using vantrel::forms::BrowserGeometry;
using vantrel::forms::FrmStrainData;
using vantrel::platform::Answer;
using Kind = vantrel::testing::RecordingPlatform::Kind;
namespace twips = vantrel::forms::twips;

namespace {

// ---- The "Standard" number format ----------------------------------------

struct StandardCase {
    std::optional<std::string> stored;
    std::string shown;
};

void PrintTo(const StandardCase& c, std::ostream* out) {
    *out << (c.stored ? "\"" + *c.stored + "\"" : std::string("NULL")) << " -> \"" << c.shown
         << "\"";
}

class StandardFormat : public ::testing::TestWithParam<StandardCase> {};

TEST_P(StandardFormat, ShowsTheStoredText) {
    EXPECT_EQ(vantrel::forms::formatStandard(GetParam().stored), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StandardFormat,
    ::testing::Values(StandardCase{"1234.5", "1,234.50"}, StandardCase{"0.125", "0.13"},
                      StandardCase{"-0.125", "-0.13"},
                      StandardCase{"-1234567.891", "-1,234,567.89"},
                      StandardCase{"2.675", "2.68"}, // as typed, not as the binary double rounds
                      StandardCase{"999.995", "1,000.00"}, StandardCase{"0.004", "0.00"},
                      StandardCase{"-0.001", "0.00"}, // no minus on a zero
                      StandardCase{"0", "0.00"}, StandardCase{".5", "0.50"},
                      StandardCase{" 12 ", "12.00"}, StandardCase{"1E3", "1,000.00"},
                      StandardCase{"123456789012", "123,456,789,012.00"},
                      // Not wholly a number: shown as stored.
                      StandardCase{"abc", "abc"}, StandardCase{"12abc", "12abc"},
                      StandardCase{"1,234.5", "1,234.5"}, StandardCase{"1e999", "1e999"},
                      StandardCase{"", ""}, StandardCase{std::nullopt, ""}));

// ---- Where the window and the grid go --------------------------------------

struct GeometryCase {
    QSize screen;
    QMargins frame;
    QRect grid;
};

void PrintTo(const GeometryCase& c, std::ostream* out) {
    *out << "screen " << c.screen.width() << " x " << c.screen.height() << " twips";
}

class BrowserPlacement : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(BrowserPlacement, CoversTheScreenWithTheGridAcrossTheInnerWidth) {
    const GeometryCase& c = GetParam();
    const BrowserGeometry placed = vantrel::forms::browserGeometry(c.screen, c.frame);
    EXPECT_EQ(placed.window, QRect(QPoint(0, 0), c.screen));
    EXPECT_EQ(placed.grid, c.grid);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BrowserPlacement,
    ::testing::Values(
        // 1024 x 768 with a 4-pixel frame and a 23-pixel title bar: the grid
        // ends at 10140, above the Close button at 10680.
        GeometryCase{{15360, 11520}, {60, 405, 60, 60}, {0, 720, 15240, 9420}},
        // No frame at all.
        GeometryCase{{12000, 9000}, {}, {0, 720, 12000, 6900}},
        // 1600 x 1200: the grid reaches down past the button's top (720 + 15900 > 10680).
        GeometryCase{{24000, 18000}, {45, 300, 45, 45}, {0, 720, 23910, 15900}}));

// ---- The window on its own -------------------------------------------------

class BrowserWindowTest : public ::testing::Test {
protected:
    void open(const std::vector<AppDirWithDatabase::Row>& rows) {
        appDir = std::make_unique<AppDirWithDatabase>(rows);
        openOn(appDir->path());
    }
    void openOn(const QString& dir) {
        browser = std::make_unique<FrmStrainData>(
            platform, vantrel::platform::AppFiles::inFolder(dir).database);
        browser->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        browser->show();
        QApplication::setActiveWindow(browser.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser.get()));
    }

    vantrel::forms::DbGrid& grid() const { return *browser->DBGrid1(); }
    QAbstractItemModel& model() const { return *grid().model(); }
    QString cell(int row, int column) const { return model().index(row, column).data().toString(); }
    QStringList row(int r) const {
        QStringList texts;
        for (int column = 0; column < model().columnCount(); ++column)
            texts << cell(r, column);
        return texts;
    }
    vantrel::data::Cursor& cursor() const { return *browser->Data1()->recordset(); }

    std::unique_ptr<AppDirWithDatabase> appDir;
    vantrel::testing::RecordingPlatform platform;
    std::unique_ptr<FrmStrainData> browser;
};

AppDirWithDatabase::Row everyColumn(const std::string& tag) {
    AppDirWithDatabase::Row row;
    for (std::string_view name : vantrel::model::columnNames())
        if (name != "uniqueid")
            row[std::string(name)] = tag + "-" + std::string(name);
    return row;
}

TEST_F(BrowserWindowTest, WindowAndControlsAsStored) {
    open({});
    EXPECT_EQ(browser->objectName(), "frmStrainData");
    EXPECT_EQ(browser->windowTitle(), "Vantrel Job Database");
    EXPECT_FALSE(browser->windowIcon().isNull());
    const Qt::WindowFlags flags = browser->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(browser->minimumSize(), browser->maximumSize()) << "the user cannot resize it";
    EXPECT_EQ(browser->palette().color(QPalette::Window),
              QApplication::palette("QMenu").color(QPalette::Window));

    auto* label = browser->findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Vantrel Data");
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pointSizeF(), 12);
    EXPECT_EQ(label->geometry(), twips::toPixels(4200, 240, 2655, 375));

    auto* close = browser->findChild<QPushButton*>("cmdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "&Close");
    EXPECT_EQ(close->toolTip(), "Return to main screen");
    EXPECT_TRUE(close->isDefault());
    EXPECT_EQ(close->geometry(), twips::toPixels(3480, 10680, 1215, 375));

    // The browser's data control holds its cursor and shows nothing.
    EXPECT_NE(browser->findChild<QObject*>("Data1"), nullptr);
    EXPECT_EQ(browser->findChild<QWidget*>("Data1"), nullptr);
    EXPECT_EQ(browser->findChild<QWidget*>("DBGrid1"), &grid());
    EXPECT_EQ(QApplication::focusWidget(), &grid()) << "the grid holds the focus";
    QTest::keyClick(&grid(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), close) << "then Close";
}

TEST_F(BrowserWindowTest, CoversTheScreenAndTheGridSpansItsWidth) {
    open({});
    const QRect screen = browser->screen()->geometry();
    EXPECT_EQ(browser->frameGeometry(), screen);
    const QSize screenTwips(twips::fromPixels(screen.width()), twips::fromPixels(screen.height()));
    const QRect outer = browser->frameGeometry();
    const QRect inner = browser->geometry();
    const QMargins frame(twips::fromPixels(inner.left() - outer.left()),
                         twips::fromPixels(inner.top() - outer.top()),
                         twips::fromPixels(outer.right() - inner.right()),
                         twips::fromPixels(outer.bottom() - inner.bottom()));
    const QRect expected = vantrel::forms::browserGeometry(screenTwips, frame).grid;
    EXPECT_EQ(grid().geometry(),
              twips::toPixels(expected.x(), expected.y(), expected.width(), expected.height()));
    EXPECT_EQ(grid().geometry().width(), browser->width());
}

TEST_F(BrowserWindowTest, TenColumnsWithTheirHeadersInOrderShowTheirFields) {
    open({everyColumn("a"), everyColumn("b")});
    const QStringList headers{
        "Department",       "Job",       "Task",    "Date", "Strain Index", "Efforts/Min",
        "Percent Duration", "Intensity", "Posture", "Speed"};
    ASSERT_EQ(model().columnCount(), headers.size());
    for (int column = 0; column < headers.size(); ++column)
        EXPECT_EQ(model().headerData(column, Qt::Horizontal).toString(), headers[column]);
    EXPECT_TRUE(grid().horizontalHeader()->isVisible());

    ASSERT_EQ(model().rowCount(), 2);
    EXPECT_EQ(row(1), (QStringList{"b-employer", "b-job", "b-task", "b-date", "b-strainindex",
                                   "b-effortsPerMinute", "b-percentduration", "b-intensity",
                                   "b-posture", "b-speed"}));
    EXPECT_TRUE(platform.transcript().isEmpty());
}

TEST_F(BrowserWindowTest, TheTwoRateColumnsShowTheStandardFormat) {
    open({{{"effortsPerMinute", "1234.5"}, {"percentduration", "0.125"}, {"strainindex", "40.5"}},
          {{"effortsPerMinute", "about 3"}},
          {}});
    EXPECT_EQ(cell(0, 5), "1,234.50");
    EXPECT_EQ(cell(0, 6), "0.13");
    EXPECT_EQ(cell(0, 4), "40.5") << "Strain Index shows as stored";
    EXPECT_EQ(cell(1, 5), "about 3");
    EXPECT_EQ(cell(1, 6), "");
    EXPECT_EQ(cell(2, 5), "");
}

TEST_F(BrowserWindowTest, AnEmptyTableShowsTheHeaderRowOnly) {
    open({});
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(model().columnCount(), 10);
    EXPECT_TRUE(grid().horizontalHeader()->isVisible());
    EXPECT_EQ(grid().horizontalHeader()->count(), 10);
    QTest::keyClick(&grid(), Qt::Key_Down);
    QTest::keyClicks(&grid(), "x");
    EXPECT_EQ(model().rowCount(), 0) << "no row for adding one";
    EXPECT_TRUE(platform.transcript().isEmpty());
}

TEST_F(BrowserWindowTest, NothingTypedOrDeletedChangesARowAndNoRowIsAdded) {
    open(BoundWindowTest::threeRows());
    const auto before = appDir->column("employer");
    grid().setFocus();
    QTest::keyClicks(&grid(), "Changed");
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space})
        QTest::keyClick(&grid(), key);
    QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {},
                       grid().visualRect(model().index(0, 0)).center());
    EXPECT_TRUE(grid().viewport()->findChildren<QWidget*>().isEmpty()) << "no cell editor opened";
    EXPECT_FALSE(model().flags(model().index(0, 0)) & Qt::ItemIsEditable);

    // Past the last row: the current row stays on it and no new row appears.
    QTest::keyClick(&grid(), Qt::Key_End, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&grid(), Qt::Key_Down);
    EXPECT_EQ(grid().currentIndex().row(), 2);
    EXPECT_EQ(model().rowCount(), 3);
    EXPECT_EQ(cell(0, 0), "Assembly");
    EXPECT_EQ(appDir->column("employer"), before);
    EXPECT_EQ(appDir->rowCount(), 3);
}

TEST_F(BrowserWindowTest, ArrowKeysMoveTheCurrentCellAndTheCursorWithIt) {
    open(BoundWindowTest::threeRows());
    EXPECT_EQ(grid().currentIndex(), model().index(0, 0));
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Down);
    QTest::keyClick(&grid(), Qt::Key_Right);
    EXPECT_EQ(grid().currentIndex(), model().index(1, 1));
    EXPECT_EQ(cursor().absolutePosition(), 1);
    EXPECT_EQ(cursor().field(vantrel::model::Column::Job), "Packer");
    EXPECT_FALSE(model().headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
    EXPECT_TRUE(model().headerData(1, Qt::Vertical, Qt::DecorationRole).isValid())
        << "the record selector marks the current row";
    EXPECT_FALSE(model().headerData(1, Qt::Vertical, Qt::DisplayRole).isValid())
        << "record selectors carry no numbers";
}

TEST_F(BrowserWindowTest, EnterPressesClose) {
    open(BoundWindowTest::threeRows());
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_FALSE(browser->isVisible());
}

TEST_F(BrowserWindowTest, AMissingDatabaseIsReportedOnceAndTheWindowOpensEmpty) {
    vantrel::testing::TempDir noDatabase;
    openOn(noDatabase.folder());
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(QDir(noDatabase.folder()).filePath("Strain.mdb")))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].caption, "Vantrel");
    EXPECT_EQ(messages[0].icon, vantrel::platform::Icon::Exclamation);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(model().columnCount(), 10);
    QTest::keyClick(&grid(), Qt::Key_Down);
    browser->DBGrid1()->refresh();
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 1);
}

TEST_F(BrowserWindowTest, OnlyTheRowsShownAreRead) {
    appDir = std::make_unique<AppDirWithDatabase>();
    AppDirWithDatabase::Connection(appDir->databaseFile())
        .execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                 "INSERT INTO Strain (employer) SELECT 'Dept ' || i FROM n");
    openOn(appDir->path());
    auto& rows = *grid().browserModel();
    // The keys are read while the window is idle, and their rows join the grid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.rowCount() == 20000; }));
    EXPECT_EQ(cell(0, 0), "Dept 1");
    EXPECT_LT(rows.rowsRead(), 1000);

    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(grid().currentIndex().row(), 19999);
    EXPECT_EQ(cell(19999, 0), "Dept 20000");
    EXPECT_EQ(cursor().absolutePosition(), 19999);
    EXPECT_LT(rows.rowsRead(), 1000) << "the rows in between were never read";
}

TEST_F(BrowserWindowTest, ActivationShowsWhatTheCursorReadsNowWithoutReopeningIt) {
    open(BoundWindowTest::threeRows());
    ASSERT_EQ(cell(1, 0), "Packing");
    AppDirWithDatabase::Connection other(appDir->databaseFile());
    other.execute("UPDATE Strain SET employer = 'Shipping' WHERE uniqueid = 2");
    appDir->insert({{"employer", "Added later"}});
    EXPECT_EQ(cell(1, 0), "Packing") << "nothing is read again until the grid is refreshed";

    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    QApplication::setActiveWindow(browser.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser.get()));

    EXPECT_EQ(cell(1, 0), "Shipping");
    EXPECT_EQ(model().rowCount(), 3) << "the cursor keeps the rows it opened with";
}

TEST_F(BrowserWindowTest, RowsDeletedElsewhereLeaveTheGridWhenItReadsThem) {
    open({{{"employer", "A"}},
          {{"employer", "B"}},
          {{"employer", "C"}},
          {{"employer", "D"}},
          {{"employer", "E"}}});
    grid().setCurrentIndex(model().index(3, 0)); // on D
    AppDirWithDatabase::Connection other(appDir->databaseFile());
    other.execute("DELETE FROM Strain WHERE employer IN ('B', 'C', 'E')");

    grid().refresh();
    QStringList shown;
    for (int r = 0; r < model().rowCount(); ++r)
        shown << cell(r, 0);
    EXPECT_EQ(shown.size(), 5) << "the grid keeps its shape while it paints";
    QApplication::processEvents();
    shown.clear();
    for (int r = 0; r < model().rowCount(); ++r)
        shown << cell(r, 0);
    EXPECT_EQ(shown, (QStringList{"A", "D"}));
    EXPECT_EQ(grid().currentIndex().row(), 1) << "still on D";
    EXPECT_EQ(cursor().field(vantrel::model::Column::Employer), "D");

    // The current row itself deleted: the grid moves to a neighbour.
    other.execute("DELETE FROM Strain WHERE employer = 'D'");
    grid().refresh();
    (void)cell(1, 0);
    QApplication::processEvents();
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_EQ(cell(0, 0), "A");
    EXPECT_EQ(grid().currentIndex().row(), 0);
    EXPECT_EQ(cursor().field(vantrel::model::Column::Employer), "A");
    EXPECT_TRUE(platform.transcript().isEmpty());
}

// ---- The browser and the main window ---------------------------------------

class BrowserAndMainWindowTest : public BoundWindowTest {
protected:
    // The analyst clicks Browse Database in the main window, which is then the active one.
    FrmStrainData* browse() {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::mouseClick(c().cmdBrowse, Qt::LeftButton);
        FrmStrainData* browser = window->browser().window();
        if (browser) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(browser));
        }
        return browser;
    }
    static QString cell(FrmStrainData* browser, int row, int column) {
        return browser->DBGrid1()->model()->index(row, column).data().toString();
    }
    static int browserCount() {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->objectName() == "frmStrainData";
        return count;
    }
};

TEST_F(BrowserAndMainWindowTest, BrowseTwiceKeepsOneWindowAndRefreshesIt) {
    start(threeRows());
    FrmStrainData* first = browse();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(cell(first, 0, 0), "Assembly");

    AppDirWithDatabase::Connection(appDir->databaseFile())
        .execute("UPDATE Strain SET employer = 'Foundry' WHERE uniqueid = 1");
    FrmStrainData* second = browse();
    EXPECT_EQ(second, first);
    EXPECT_EQ(browserCount(), 1);
    EXPECT_EQ(QApplication::activeWindow(), first) << "brought to the front";
    EXPECT_EQ(cell(first, 0, 0), "Foundry") << "the grid was refreshed";
}

TEST_F(BrowserAndMainWindowTest, CloseReleasesTheWindowAndBrowseOpensANewCursor) {
    start(threeRows());
    QPointer<FrmStrainData> first = browse();
    ASSERT_TRUE(first);
    appDir->insert({{"employer", "Added later"}});
    EXPECT_EQ(first->DBGrid1()->model()->rowCount(), 3) << "not in the open cursor";

    QTest::mouseClick(first->cmdClose(), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the instance is released";
    EXPECT_EQ(window->browser().window(), nullptr);

    FrmStrainData* second = browse();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(browserCount(), 1);
    EXPECT_EQ(second->DBGrid1()->model()->rowCount(), 4);
    EXPECT_EQ(cell(second, 3, 0), "Added later");
    EXPECT_EQ(second->frameGeometry(), second->screen()->geometry()) << "placed again";

    // The close box releases it as well.
    QPointer<FrmStrainData> closing = second;
    second->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

// Closed and asked for again before the closed one is deleted: the new
// window must not go with the old one.
TEST_F(BrowserAndMainWindowTest, BrowseRightAfterCloseKeepsTheNewWindow) {
    start(threeRows());
    QPointer<FrmStrainData> first = browse();
    ASSERT_TRUE(first);
    first->close();
    QTest::mouseClick(c().cmdBrowse, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(window->browser().window(), nullptr);
    EXPECT_TRUE(window->browser().window()->isVisible());
}

TEST_F(BrowserAndMainWindowTest, TheTwoCursorsMoveIndependently) {
    start(threeRows());
    FrmStrainData* browser = browse();
    vantrel::data::Cursor& browsing = *browser->Data1()->recordset();
    vantrel::data::Cursor& main = *bar().recordset();
    ASSERT_NE(&browsing, &main);

    browser->DBGrid1()->setFocus();
    QTest::keyClick(browser->DBGrid1(), Qt::Key_Down);
    QTest::keyClick(browser->DBGrid1(), Qt::Key_Down);
    EXPECT_EQ(browsing.absolutePosition(), 2);
    EXPECT_EQ(main.absolutePosition(), 0);
    EXPECT_EQ(c().txtEmployer->text(), "Assembly");
    EXPECT_EQ(bar().caption(), "Record: 1 of 3");

    m().miNext->trigger();
    EXPECT_EQ(c().txtEmployer->text(), "Packing");
    EXPECT_EQ(browsing.absolutePosition(), 2);
    EXPECT_EQ(browser->DBGrid1()->currentIndex().row(), 2);
}

TEST_F(BrowserAndMainWindowTest, ARowTheMainWindowDeletesLeavesTheGrid) {
    start(threeRows());
    FrmStrainData* browser = browse();
    m().miNext->trigger(); // onto Packing
    platform.answerNext(Answer::Yes);
    m().miDelete->trigger();
    ASSERT_EQ(appDir->rowCount(), 2);

    browse();
    // Reading the rows finds the deleted one; it leaves the grid once control returns.
    const auto shown = [browser] {
        QStringList texts;
        for (int r = 0; r < browser->DBGrid1()->model()->rowCount(); ++r)
            texts << cell(browser, r, 0);
        return texts;
    };
    EXPECT_EQ(shown(), (QStringList{"Assembly", "", "Paint"}));
    QApplication::processEvents();
    EXPECT_EQ(shown(), (QStringList{"Assembly", "Paint"}));
}

TEST_F(BrowserAndMainWindowTest, ExitAnsweredNoClosesTheBrowser) {
    start(threeRows());
    QPointer<FrmStrainData> browser = browse();
    ASSERT_TRUE(browser);
    platform.clear();
    platform.answerNext(Answer::No);
    m().miExit->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(platform.transcript(), QStringList{"Do you want to exit?"});
    EXPECT_TRUE(browser.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(c().txtEmployer->text(), "Assembly");

    // Without a browser open, No only keeps the main window.
    platform.answerNext(Answer::No);
    m().miExit->trigger();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(BrowserAndMainWindowTest, ExitAnsweredYesEndsTheApplicationWithTheBrowserOpen) {
    start(threeRows());
    QPointer<FrmStrainData> browser = browse();
    platform.clear();
    platform.answerNext(Answer::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(platform.quitCalled());
    EXPECT_EQ(platform.transcript().last(), "<quit>");
    window.reset();
    EXPECT_TRUE(browser.isNull()) << "the browser goes with the main window";
}

// ---- Tables larger than the keys read at the opening -----------------------

// What a plain SELECT shows of the rows with keys up to largestKey (those
// that were there when a cursor opened), as the grid's Department column.
QStringList plainSelect(const AppDirWithDatabase& appDir, std::int64_t largestKey) {
    AppDirWithDatabase::Connection db(appDir.databaseFile());
    vantrel::tools::RawStatement select(
        db, "SELECT employer FROM Strain WHERE uniqueid <= ?1 ORDER BY uniqueid");
    select.bind(1, largestKey);
    QStringList rows;
    while (select.step())
        rows << QString::fromStdString(select.text(0).value_or(std::string()));
    return rows;
}

QStringList gridColumn(FrmStrainData& browser) {
    QStringList rows;
    const QAbstractItemModel& model = *browser.DBGrid1()->model();
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.index(r, 0).data().toString();
    return rows;
}

constexpr int kManyRows = 6000;

void fillMany(AppDirWithDatabase& appDir) {
    AppDirWithDatabase::Connection(appDir.databaseFile())
        .execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(kManyRows) +
                 ") INSERT INTO Strain (employer) SELECT 'Dept ' || i FROM n");
}

bool keysAllRead(FrmStrainData& browser) {
    return browser.Data1()->recordset()->keysComplete() &&
           browser.DBGrid1()->model()->rowCount() == browser.Data1()->recordset()->knownRowCount();
}

TEST_F(BrowserAndMainWindowTest, TheGridAndTheBarAgreeWithAPlainSelectAfterOpeningAndCtrlEnd) {
    appDir = std::make_unique<AppDirWithDatabase>();
    fillMany(*appDir);
    startOn(appDir->path());
    EXPECT_EQ(bar().caption(), QString("Record: 1 of %1").arg(kManyRows));
    FrmStrainData* browser = browse();
    ASSERT_NE(browser, nullptr);
    const QStringList expected = plainSelect(*appDir, kManyRows);
    // Started from the main window's keys: every row is there at once.
    EXPECT_EQ(gridColumn(*browser), expected);

    auto& grid = *browser->DBGrid1();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.currentIndex().row(), kManyRows - 1);
    EXPECT_EQ(grid.currentIndex().siblingAtColumn(0).data().toString(), expected.back());
    EXPECT_EQ(bar().caption(), QString("Record: 1 of %1").arg(kManyRows))
        << "the main window's cursor did not move";
}

TEST_F(BrowserAndMainWindowTest,
       RowsAddedAndDeletedElsewhereWhileKeysAreReadAgreeWithAPlainSelect) {
    appDir = std::make_unique<AppDirWithDatabase>();
    fillMany(*appDir);
    startOn(appDir->path());
    // A change by another program: the browser reads the keys anew, in steps.
    AppDirWithDatabase::Connection other(appDir->databaseFile());
    other.execute("UPDATE Strain SET job = 'Welder' WHERE uniqueid = 1");
    // The click opens the window; the keys are read once events are processed.
    QTest::mouseClick(c().cmdBrowse, Qt::LeftButton);
    FrmStrainData* browser = window->browser().window();
    ASSERT_NE(browser, nullptr);
    ASSERT_FALSE(browser->Data1()->recordset()->keysComplete());

    other.execute("DELETE FROM Strain WHERE uniqueid IN (3, 2000, 5999);"
                  " INSERT INTO Strain (employer) VALUES ('Added elsewhere')");
    ASSERT_TRUE(QTest::qWaitFor([&] { return keysAllRead(*browser); }));
    // Reading every row finds the deleted ones, which then leave the grid.
    gridColumn(*browser);
    QApplication::processEvents();
    const QStringList expected = plainSelect(*appDir, kManyRows);
    EXPECT_EQ(gridColumn(*browser), expected);

    auto& grid = *browser->DBGrid1();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.currentIndex().row(), expected.size() - 1);
    EXPECT_EQ(grid.currentIndex().siblingAtColumn(0).data().toString(), expected.back());
}

TEST_F(BrowserAndMainWindowTest, CtrlEndBeforeTheKeysAreReadGoesToTheLastRow) {
    appDir = std::make_unique<AppDirWithDatabase>();
    fillMany(*appDir);
    startOn(appDir->path());
    AppDirWithDatabase::Connection(appDir->databaseFile())
        .execute("DELETE FROM Strain WHERE uniqueid = 1");
    QTest::mouseClick(c().cmdBrowse, Qt::LeftButton);
    FrmStrainData* browser = window->browser().window();
    ASSERT_NE(browser, nullptr);
    ASSERT_FALSE(browser->Data1()->recordset()->keysComplete());
    auto& grid = *browser->DBGrid1();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.currentIndex().row(), kManyRows - 2);
    EXPECT_EQ(grid.currentIndex().siblingAtColumn(0).data().toString(),
              QString("Dept %1").arg(kManyRows));
    EXPECT_EQ(browser->Data1()->recordset()->absolutePosition(), kManyRows - 2);
}

} // namespace

namespace {

// The columns are as wide as their headings and the rows first shown, and the
// analyst can still make each wider or narrower; order and texts stay.
TEST_F(BrowserWindowTest, ColumnsFitTheirHeadingsAndTheFirstRowsAndCanBeResized) {
    AppDirWithDatabase::Row first = everyColumn("a");
    first["employer"] = "Department of Engineering, Building 42 West Wing";
    first["percentduration"] = "12345.678";
    open({first, everyColumn("b")});
    QHeaderView& header = *grid().horizontalHeader();
    const QFontMetrics cellText(grid().font());
    const QFontMetrics headingText(header.font());
    for (int column = 0; column < model().columnCount(); ++column) {
        const QString heading = model().headerData(column, Qt::Horizontal).toString();
        SCOPED_TRACE(heading.toStdString());
        EXPECT_GT(header.sectionSize(column), headingText.horizontalAdvance(heading));
        for (int r = 0; r < model().rowCount(); ++r)
            EXPECT_GT(header.sectionSize(column), cellText.horizontalAdvance(cell(r, column)));
        EXPECT_EQ(header.sectionResizeMode(column), QHeaderView::Interactive);
    }
    EXPECT_EQ(cell(0, 6), "12,345.68") << "formats unchanged";
    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), "Department");

    header.resizeSection(0, 40);
    EXPECT_EQ(header.sectionSize(0), 40);
}

// A text far longer than the screen gets no more than a third of the grid.
TEST_F(BrowserWindowTest, AVeryLongTextDoesNotTakeTheWholeGrid) {
    AppDirWithDatabase::Row row = everyColumn("a");
    row["task"] = std::string(2000, 'w');
    open({row});
    EXPECT_LE(grid().horizontalHeader()->sectionSize(2), grid().width() / 3);
    EXPECT_GT(grid().horizontalHeader()->sectionSize(0),
              QFontMetrics(grid().font()).horizontalAdvance("a-employer"));
}

} // namespace

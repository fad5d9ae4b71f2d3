/*
 * Drives the browser window with keys, clicks and changes made through a second database
 * connection, and compares what it shows with the stored rows. Two value tables check number
 * formatting and twip geometry without a window. One fixture opens the browser alone; the other
 * starts the main window and opens the browser through its button. Rows are numbered in two ways:
 * browserModel() and currentRow() count the table's rows, while the view's model counts from
 * topRow(). Key reading, removal of deleted rows and deletion of closed windows wait for events,
 * so the order of change, event processing and check matters.
 */
#include "BoundWindowFixture.h"
#include "data/Cursor.h"
#include "forms/browser/BrowserDataControl.h"
#include "forms/browser/BrowserGeometry.h"
#include "forms/browser/BrowserLauncher.h"
#include "forms/browser/BrowserModel.h"
#include "forms/browser/DbGrid.h"
#include "forms/browser/FrmStrainData.h"
#include "forms/browser/StandardFormat.h"
#include "forms/main/StartUp.h"
#include "forms/shared/Twips.h"
#include "support/TempDir.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>

using vantrel::forms::BrowserGeometry;
using vantrel::forms::FrmStrainData;
using vantrel::platform::Answer;
using Kind = vantrel::testing::RecordingPlatform::Kind;
namespace twips = vantrel::forms::twips;

namespace {

// ---- The "Standard" number format ----------------------------------------

struct StandardCase {
    // Empty here stands for a NULL in the database. The cases expect the same empty text for NULL
    // and for a stored empty string, so the grid does not tell the two apart.
    std::optional<std::string> stored;
    std::string shown;
};

// GoogleTest finds PrintTo through the argument's type, so it has to stay in the namespace of
// StandardCase. A failing case then prints as "0.125" -> "0.13" instead of a dump of bytes, with
// NULL unquoted to set it apart from a stored text.
void PrintTo(const StandardCase& c, std::ostream* out) {
    *out << (c.stored ? "\"" + *c.stored + "\"" : std::string("NULL")) << " -> \"" << c.shown
         << "\"";
}

class StandardFormat : public ::testing::TestWithParam<StandardCase> {};

TEST_P(StandardFormat, ShowsTheStoredText) {
    EXPECT_EQ(vantrel::forms::formatStandard(GetParam().stored), GetParam().shown);
}

// Halves round away from zero on the decimal digits: 0.125 gives 0.13 and -0.125 gives -0.13.
// Rounding can carry into a new group, as 999.995 becoming 1,000.00. Blanks around a number and an
// exponent are accepted, but a text that already has a comma, or 1e999, which exceeds the range of
// a double, comes back unchanged.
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
    // Measures are in twips, 15 to a pixel at 96 dpi: a screen 1024 pixels wide is 15360 here.
    QSize screen;
    // Left, top, right and bottom, in the order of QMargins. The title bar counts into the top: a
    // 4-pixel frame and a 23-pixel title give (4 + 23) * 15 = 405.
    QMargins frame;
    // Relative to the area inside the frame. The width is the screen's less the left and right
    // frame, 15360 - 60 - 60 = 15240. In these cases the height is the screen's less 2100, 11520 -
    // 2100 = 9420, whatever the frame takes.
    QRect grid;
    // Also relative to the inner area. Close stays at 10680 as long as its 375 twips of height
    // still fit: 10680 + 375 = 11055 is exactly the inner height of the first case. Where they do
    // not fit, it moves up to leave 120 below it: 9000 - 120 - 375 = 8505.
    QRect close;
};

void PrintTo(const GeometryCase& c, std::ostream* out) {
    *out << "screen " << c.screen.width() << " x " << c.screen.height() << " twips";
}

class BrowserPlacement : public ::testing::TestWithParam<GeometryCase> {};

// The window is given in screen coordinates with its frame included, so it starts at 0, 0 and has
// the whole screen's size, while the two controls are placed inside that frame.
TEST_P(BrowserPlacement, CoversTheScreenWithTheGridAcrossTheInnerWidth) {
    const GeometryCase& c = GetParam();
    const BrowserGeometry placed = vantrel::forms::browserGeometry(c.screen, c.frame);
    EXPECT_EQ(placed.window, QRect(QPoint(0, 0), c.screen));
    EXPECT_EQ(placed.grid, c.grid);
    EXPECT_EQ(placed.close, c.close);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, BrowserPlacement,
    ::testing::Values(
        // 1024 x 768 with a 4-pixel frame and a 23-pixel title bar: the grid
        // ends at 10140, above the Close button at 10680.
        // The inner area ends where Close does: it keeps its stored place.
        GeometryCase{
            {15360, 11520}, {60, 405, 60, 60}, {0, 720, 15240, 9420}, {3480, 10680, 1215, 375}},
        // No frame at all; 600 pixels high, Close comes up to be seen whole.
        GeometryCase{{12000, 9000}, {}, {0, 720, 12000, 6900}, {3480, 8505, 1215, 375}},
        // 1280 x 1024 at 144 dpi (853 x 683 at 96) with a 20-pixel title bar:
        // the stored place (10680) lies below the inner area (9930 high).
        GeometryCase{
            {12795, 10245}, {15, 300, 15, 15}, {0, 720, 12765, 8145}, {3480, 9435, 1215, 375}},
        // 1600 x 1200: the grid reaches down past the button's top (720 + 15900 > 10680).
        GeometryCase{
            {24000, 18000}, {45, 300, 45, 45}, {0, 720, 23910, 15900}, {3480, 10680, 1215, 375}}));

// ---- The window on its own -------------------------------------------------

class BrowserWindowTest : public ::testing::Test {
protected:
    // Can be called again within a test: the application folder is replaced first, then the
    // window, so a QSignalSpy or reference taken from the earlier window no longer applies to the
    // new one.
    void open(const std::vector<AppDirWithDatabase::Row>& rows) {
        appDir = std::make_unique<AppDirWithDatabase>(rows);
        openOn(appDir->path());
    }
    // Takes a folder instead of rows, so that a test can open the browser where no database exists
    // or after filling the table itself.
    void openOn(const QString& dir) {
        browser = std::make_unique<FrmStrainData>(
            platform, vantrel::platform::AppFiles::inFolder(dir).database);
        // A window that deleted itself on closing would be deleted a second time by the
        // unique_ptr, and the checks of isVisible() after a close would read a destroyed object.
        browser->setAttribute(Qt::WA_DeleteOnClose, false); // the test owns it
        browser->show();
        QApplication::setActiveWindow(browser.get());
        // Key events and focus checks need the active window, so the opening waits for it. The
        // wait also processes events, which means that work the browser leaves for idle time may
        // already have begun when this returns. ASSERT_TRUE leaves this function alone and
        // compiles just in functions returning void.
        ASSERT_TRUE(QTest::qWaitForWindowActive(browser.get()));
    }

    vantrel::forms::DbGrid& grid() const { return *browser->DBGrid1(); }
    // The view's own model, whose row 0 is the row at the top of the window. It agrees with the
    // table's numbering while the grid stands at the top, as in the tests on three rows.
    QAbstractItemModel& model() const { return *grid().model(); }
    // The model of the whole table as far as its keys are known. Its row count grows while keys
    // are read and shrinks once deleted rows have been found, so tests on large tables wait before
    // they count.
    vantrel::forms::BrowserModel& rows() const { return *grid().browserModel(); }
    // Rows count from the table's first; the view's own model holds only those on show.
    QString cell(int row, int column) const { return rows().text(row, column); }
    // Takes the number of columns from the view's model and the texts from the table's, so r is a
    // row of the table and need not be on show.
    QStringList row(int r) const {
        QStringList texts;
        for (int column = 0; column < model().columnCount(); ++column)
            texts << cell(r, column);
        return texts;
    }
    // The browser's own cursor, separate from the main window's. Its absolutePosition() counts
    // from 0.
    vantrel::data::Cursor& cursor() const { return *browser->Data1()->recordset(); }

    // Members are destroyed in reverse order, so the window goes first, while the platform it was
    // given and the folder of its database still exist. Keep browser declared last.
    std::unique_ptr<AppDirWithDatabase> appDir;
    vantrel::testing::RecordingPlatform platform;
    std::unique_ptr<FrmStrainData> browser;
};

// Gives every field a text of its own, such as "a-employer", so that a column bound to the wrong
// field shows up in a comparison. The key is left out for the database to assign.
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
    // Equal minimum and maximum sizes fix the window's size in Qt, whatever border the window
    // manager draws.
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
    // Its stored place, or higher where the screen is too low to show it there.
    const QRect screen = browser->screen()->availableGeometry();
    const QRect placedClose =
        vantrel::forms::browserGeometry(
            QSize(twips::fromPixels(screen.width()), twips::fromPixels(screen.height())),
            QMargins())
            .close;
    EXPECT_EQ(close->geometry(), twips::toPixels(placedClose.x(), placedClose.y(),
                                                 placedClose.width(), placedClose.height()));
    EXPECT_EQ(placedClose.x(), 3480);
    // 495 is the button's height of 375 plus the 120 left below it. A window 12000 twips high
    // gives min(10680, 11505) = 10680; one 9000 high gives min(10680, 8505) = 8505.
    EXPECT_EQ(placedClose.top(), std::min(10680, twips::fromPixels(browser->height()) - 495));

    // The browser's data control holds its cursor and shows nothing.
    EXPECT_NE(browser->findChild<QObject*>("Data1"), nullptr);
    // findChild() matches type as well as name. Found as a QObject but not as a QWidget, Data1 has
    // no visible part that could take space or focus.
    EXPECT_EQ(browser->findChild<QWidget*>("Data1"), nullptr);
    EXPECT_EQ(browser->findChild<QWidget*>("DBGrid1"), &grid());
    EXPECT_EQ(QApplication::focusWidget(), &grid()) << "the grid holds the focus";
    // A QTableView by default keeps Tab for moving between its cells. Here Tab has to leave the
    // grid, otherwise Close could not be reached with it.
    QTest::keyClick(&grid(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), close) << "then Close";
}

TEST_F(BrowserWindowTest, CoversTheScreenAndTheGridSpansItsWidth) {
    open({});
    const QRect screen = browser->screen()->availableGeometry();
    EXPECT_EQ(browser->frameGeometry(), screen);
    const QSize screenTwips(twips::fromPixels(screen.width()), twips::fromPixels(screen.height()));
    const QRect outer = browser->frameGeometry();
    const QRect inner = browser->geometry();
    // The frame is measured from the real window, since its size depends on the platform.
    // QRect::right() and bottom() lie one pixel inside the true edge, but both rectangles share
    // that offset and the differences cancel it.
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

    ASSERT_EQ(rows().rows(), 2);
    // Compares the second row, so the check covers the step from row to row as well as the order
    // of the columns. The heading "Department" stands over the field employer.
    EXPECT_EQ(row(1), (QStringList{"b-employer", "b-job", "b-task", "b-date", "b-strainindex",
                                   "b-effortsPerMinute", "b-percentduration", "b-intensity",
                                   "b-posture", "b-speed"}));
    // An empty transcript means that opening and reading put up no message.
    EXPECT_TRUE(platform.transcript().isEmpty());
}

// The format belongs to columns 5 and 6 alone: 40.5 in column 4 keeps its one decimal. The second
// row has no percentduration and the third has no fields set, which covers NULL in both formatted
// columns.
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
    EXPECT_EQ(rows().rows(), 0);
    EXPECT_EQ(model().columnCount(), 10);
    EXPECT_TRUE(grid().horizontalHeader()->isVisible());
    EXPECT_EQ(grid().horizontalHeader()->count(), 10);
    // Down and a typed letter are what would start a new row in a grid that offers one. With no
    // rows there is also no current row for them to act on, and the count has to stay 0.
    QTest::keyClick(&grid(), Qt::Key_Down);
    QTest::keyClicks(&grid(), "x");
    EXPECT_EQ(rows().rows(), 0) << "no row for adding one";
    EXPECT_TRUE(platform.transcript().isEmpty());
}

TEST_F(BrowserWindowTest, NothingTypedOrDeletedChangesARowAndNoRowIsAdded) {
    open(BoundWindowTest::threeRows());
    // Read from the database and not from the grid, so the comparison at the end would also catch
    // a change that was stored but not shown.
    const auto before = appDir->column("employer");
    grid().setFocus();
    QTest::keyClicks(&grid(), "Changed");
    // Keys that commonly open a cell editor, clear a cell or change a selection. Together with the
    // typed text, the paste and the double click below they cover the usual ways into editing.
    for (Qt::Key key : {Qt::Key_F2, Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space})
        QTest::keyClick(&grid(), key);
    QTest::keyClick(&grid(), Qt::Key_V, Qt::ControlModifier);
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {},
                       grid().visualRect(model().index(0, 0)).center());
    // Qt makes cell editors children of the view's viewport, so a viewport without child widgets
    // has no editor open.
    EXPECT_TRUE(grid().viewport()->findChildren<QWidget*>().isEmpty()) << "no cell editor opened";
    EXPECT_FALSE(model().flags(model().index(0, 0)) & Qt::ItemIsEditable);

    // Past the last row: the current row stays on it and no new row appears.
    QTest::keyClick(&grid(), Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End already stands on row 2, the last of three. Each further Down has to leave the
    // current row there; an added row would raise the count to 4 or the current row above 2.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&grid(), Qt::Key_Down);
    EXPECT_EQ(grid().currentRow(), 2);
    EXPECT_EQ(rows().rows(), 3);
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
    // Both the grid and the cursor count from 0, so one Down from the first row gives 1. Column 1
    // is the job, and the cursor's field confirms that it moved to the row of the Packer and not
    // just to its number.
    EXPECT_EQ(cursor().absolutePosition(), 1);
    EXPECT_EQ(cursor().field(vantrel::model::Column::Job), "Packer");
    // The mark of the current row is the decoration of its vertical header section. Only the
    // validity is checked, so the picture itself may change.
    EXPECT_FALSE(model().headerData(0, Qt::Vertical, Qt::DecorationRole).isValid());
    EXPECT_TRUE(model().headerData(1, Qt::Vertical, Qt::DecorationRole).isValid())
        << "the record selector marks the current row";
    EXPECT_FALSE(model().headerData(1, Qt::Vertical, Qt::DisplayRole).isValid())
        << "record selectors carry no numbers";
}

// Enter on a row asks for its analysis; Close, and the grid of an empty
// table, still take Enter as the window's default button.
TEST_F(BrowserWindowTest, EnterPressesCloseWhereNoRowIsCurrent) {
    open(BoundWindowTest::threeRows());
    QSignalSpy chosen(browser.get(), &FrmStrainData::analysisChosen);
    // With the focus on Close the grid does not see the key, so Return presses the button although
    // a row is current in the grid.
    browser->cmdClose()->setFocus();
    QTest::keyClick(browser->cmdClose(), Qt::Key_Return);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(chosen.count(), 0);

    open({});
    // open() has replaced the window that the first spy watches, so the new one needs its own.
    // With no row to choose, the grid has to let Return through to the default button.
    QSignalSpy none(browser.get(), &FrmStrainData::analysisChosen);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Return);
    EXPECT_FALSE(browser->isVisible());
    EXPECT_EQ(none.count(), 0);
}

TEST_F(BrowserWindowTest, EnterOrADoubleClickOnARowAsksForItsAnalysis) {
    open(BoundWindowTest::threeRows());
    QSignalSpy chosen(browser.get(), &FrmStrainData::analysisChosen);
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Down);
    QTest::keyClick(&grid(), Qt::Key_Return);
    // The Enter key of the number pad is a key of its own in Qt, distinct from Return, and has to
    // choose the row as well.
    QTest::keyClick(&grid(), Qt::Key_Enter, Qt::KeypadModifier);
    // The third row's cell, and the first row's record selector.
    const QRect third = grid().visualRect(model().index(2, 1));
    QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, third.center());
    QHeaderView* selectors = grid().verticalHeader();
    // The record selectors belong to the vertical header, which has its own viewport and
    // coordinates. The point is the middle of section 0: its offset plus half of its height.
    QTest::mouseDClick(selectors->viewport(), Qt::LeftButton, {},
                       QPoint(selectors->width() / 2, selectors->sectionViewportPosition(0) +
                                                          selectors->sectionSize(0) / 2));
    ASSERT_EQ(chosen.count(), 4);
    // The signal carries the row's uniqueid, not its place in the grid. Down leads to the second
    // row, chosen twice with key 2; the double clicks then choose the third row and the first,
    // keys 3 and 1.
    const qint64 keys[] = {2, 2, 3, 1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chosen[i][0].toLongLong(), keys[i]) << "choice " << i;
    EXPECT_TRUE(browser->isVisible()) << "the browser stays open";
    EXPECT_EQ(grid().currentRow(), 0) << "the row chosen last is the grid's current one";
}

TEST_F(BrowserWindowTest, EscapeClosesTheWindow) {
    open(BoundWindowTest::threeRows());
    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_Escape);
    EXPECT_FALSE(browser->isVisible());
}

TEST_F(BrowserWindowTest, AMissingDatabaseIsReportedOnceAndTheWindowOpensEmpty) {
    vantrel::testing::TempDir noDatabase;
    openOn(noDatabase.folder());
    // The message may come up during construction or while the window is shown, since both happen
    // inside openOn(). What counts is that there is exactly one, naming the full path in the
    // platform's own notation.
    const auto messages = platform.entriesOf(Kind::Message);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].text.contains(
        QDir::toNativeSeparators(QDir(noDatabase.folder()).filePath("Strain.mdb"))))
        << messages[0].text.toStdString();
    EXPECT_EQ(messages[0].caption, "Vantrel");
    EXPECT_EQ(messages[0].icon, vantrel::platform::Icon::Exclamation);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(rows().rows(), 0);
    EXPECT_EQ(model().columnCount(), 10);
    QTest::keyClick(&grid(), Qt::Key_Down);
    // A refresh and a key press both ask the grid for rows again. Neither may repeat the report,
    // or the user would get a message for each repaint.
    browser->DBGrid1()->refresh();
    EXPECT_EQ(platform.entriesOf(Kind::Message).size(), 1);
}

TEST_F(BrowserWindowTest, OnlyTheRowsShownAreRead) {
    appDir = std::make_unique<AppDirWithDatabase>();
    // The recursive query counts from 1 to 20000 in one statement, which is far quicker than
    // single inserts. Table row r counted from 0 therefore holds "Dept r + 1", so the last row,
    // 19999, shows "Dept 20000".
    AppDirWithDatabase::Connection(appDir->databaseFile())
        .execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                 "INSERT INTO Strain (employer) SELECT 'Dept ' || i FROM n");
    openOn(appDir->path());
    auto& rows = *grid().browserModel();
    // The keys are read while the window is idle, and their rows join the grid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.rows() == 20000; }));
    EXPECT_EQ(cell(0, 0), "Dept 1");
    // Knowing the keys is enough to count 20000 rows. rowsRead() stays far below that number
    // because the fields of a row are read when the row is asked for.
    EXPECT_LT(rows.rowsRead(), 1000);

    grid().setFocus();
    QTest::keyClick(&grid(), Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(grid().currentRow(), 19999);
    EXPECT_EQ(cell(19999, 0), "Dept 20000");
    // The cursor jumps along with the current row. Had the grid walked there row by row, the count
    // checked below would be near 20000.
    EXPECT_EQ(cursor().absolutePosition(), 19999);
    EXPECT_LT(rows.rowsRead(), 1000) << "the rows in between were never read";
}

TEST_F(BrowserWindowTest, ActivationShowsWhatTheCursorReadsNowWithoutReopeningIt) {
    open(BoundWindowTest::threeRows());
    ASSERT_EQ(cell(1, 0), "Packing");
    // A second connection plays the part of another program on the same file, so the browser is
    // not told of the changes.
    AppDirWithDatabase::Connection other(appDir->databaseFile());
    other.execute("UPDATE Strain SET employer = 'Shipping' WHERE uniqueid = 2");
    appDir->insert({{"employer", "Added later"}});
    EXPECT_EQ(cell(1, 0), "Packing") << "nothing is read again until the grid is refreshed";

    // The grid refreshes when its window is activated. The browser is active already, so another
    // window has to take that state first for a real activation to follow.
    QWidget elsewhere;
    elsewhere.show();
    QApplication::setActiveWindow(&elsewhere);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    QApplication::setActiveWindow(browser.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(browser.get()));

    EXPECT_EQ(cell(1, 0), "Shipping");
    // The set of rows is fixed when the cursor opens, while their values are read anew. So the
    // update of key 2 appears and the row inserted meanwhile does not.
    EXPECT_EQ(rows().rows(), 3) << "the cursor keeps the rows it opened with";
}

TEST_F(BrowserWindowTest, RowsDeletedElsewhereLeaveTheGridWhenItReadsThem) {
    open({{{"employer", "A"}},
          {{"employer", "B"}},
          {{"employer", "C"}},
          {{"employer", "D"}},
          {{"employer", "E"}}});
    // D stands at row 3, with deleted rows on both sides. Once B and C are gone it must be found
    // at row 1, so the grid has to follow the row and not its number.
    grid().setCurrentIndex(model().index(3, 0)); // on D
    AppDirWithDatabase::Connection other(appDir->databaseFile());
    other.execute("DELETE FROM Strain WHERE employer IN ('B', 'C', 'E')");

    grid().refresh();
    QStringList shown;
    // Asking for each text is what discovers that a row is gone. The removal itself waits for the
    // event loop, so rows() stays 5 throughout this loop and the row numbers remain valid while
    // the view is painting.
    for (int r = 0; r < rows().rows(); ++r)
        shown << cell(r, 0);
    EXPECT_EQ(shown.size(), 5) << "the grid keeps its shape while it paints";
    QApplication::processEvents();
    shown.clear();
    for (int r = 0; r < rows().rows(); ++r)
        shown << cell(r, 0);
    EXPECT_EQ(shown, (QStringList{"A", "D"}));
    EXPECT_EQ(grid().currentRow(), 1) << "still on D";
    EXPECT_EQ(cursor().field(vantrel::model::Column::Employer), "D");

    // The current row itself deleted: the grid moves to a neighbour.
    other.execute("DELETE FROM Strain WHERE employer = 'D'");
    // D is now row 1. The refresh drops the remembered texts, reading the cell finds the row
    // missing, and processing events removes it. With no row after it, the current one becomes A
    // at row 0.
    grid().refresh();
    (void)cell(1, 0);
    QApplication::processEvents();
    EXPECT_EQ(rows().rows(), 1);
    EXPECT_EQ(cell(0, 0), "A");
    EXPECT_EQ(grid().currentRow(), 0);
    EXPECT_EQ(cursor().field(vantrel::model::Column::Employer), "A");
    EXPECT_TRUE(platform.transcript().isEmpty());
}

// ---- The browser and the main window ---------------------------------------

class BrowserAndMainWindowTest : public BoundWindowTest {
protected:
    // The analyst clicks Browse Database in the main window, which is then the active one.
    FrmStrainData* browse() {
        // QTest sends the click straight to the button and does not activate its window as a real
        // click would. Doing that by hand makes a later change of the active window meaningful.
        window->activateWindow();
        // EXPECT and not ASSERT, because this function returns a pointer and ASSERT works just in
        // functions returning void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::mouseClick(c().cmdBrowse, Qt::LeftButton);
        // Null when no browser is open. Waiting for activation also lets the browser's idle work
        // run, so tests that need unfinished keys click the button themselves instead of calling
        // this.
        FrmStrainData* browser = window->browser().window();
        if (browser) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(browser));
        }
        return browser;
    }
    static QString cell(FrmStrainData* browser, int row, int column) {
        return browser->DBGrid1()->browserModel()->text(row, column);
    }
    // Counts by object name among the top-level widgets, which include hidden ones. A window that
    // was closed but not yet deleted would therefore be counted too.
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

    // The unnamed connection is closed at the end of the statement, so the change is complete
    // before Browse is clicked again.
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
    // A QPointer turns null when its object is deleted, which lets the test see the release
    // without touching the freed window.
    QPointer<FrmStrainData> first = browse();
    ASSERT_TRUE(first);
    appDir->insert({{"employer", "Added later"}});
    EXPECT_EQ(first->DBGrid1()->browserModel()->rows(), 3) << "not in the open cursor";

    QTest::mouseClick(first->cmdClose(), Qt::LeftButton);
    // A window with WA_DeleteOnClose is deleted by a posted event, not by close() itself. Sending
    // the DeferredDelete events carries that out here, without returning to an event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the instance is released";
    EXPECT_EQ(window->browser().window(), nullptr);

    FrmStrainData* second = browse();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(browserCount(), 1);
    // Three rows at the start and one added: the new window has opened a cursor of its own instead
    // of taking over the rows of the closed one.
    EXPECT_EQ(second->DBGrid1()->browserModel()->rows(), 4);
    EXPECT_EQ(cell(second, 3, 0), "Added later");
    EXPECT_EQ(second->frameGeometry(), second->screen()->availableGeometry()) << "placed again";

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
    // Clicked directly, because browse() first waits for the main window, and the closed browser
    // could be deleted during that wait. The old window has to be still pending here for the test
    // to mean anything.
    QTest::mouseClick(c().cmdBrowse, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(window->browser().window(), nullptr);
    EXPECT_TRUE(window->browser().window()->isVisible());
}

// The analysis chosen in the browser becomes the main window's current one,
// after the edits of the row on show have been stored as when it is left.
TEST_F(BrowserAndMainWindowTest, ARowChosenInTheBrowserBecomesTheMainWindowsAnalysis) {
    start(threeRows());
    // The text goes behind the existing one, giving "Fitter (left)", and stays an unsaved edit of
    // the first row when the browser opens.
    type(c().txtJob, " (left)");
    FrmStrainData* browser = browse();
    ASSERT_NE(browser, nullptr);
    browser->DBGrid1()->setFocus();
    QTest::keyClick(browser->DBGrid1(), Qt::Key_Down);
    QTest::keyClick(browser->DBGrid1(), Qt::Key_Down);
    QTest::keyClick(browser->DBGrid1(), Qt::Key_Return);

    EXPECT_EQ(c().txtEmployer->text(), "Paint");
    EXPECT_EQ(bar().caption(), "Record: 3 of 3");
    // Read from the database: the choice must store the edit in the first row before the main
    // window moves to the third. In the opposite order the edit would be lost or land in the wrong
    // row.
    EXPECT_EQ(appDir->column("job")[0], "Fitter (left)") << "the edit was stored";
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get())) << "the main window comes forward";
    EXPECT_TRUE(browser->isVisible());
}

TEST_F(BrowserAndMainWindowTest, TheTwoCursorsMoveIndependently) {
    start(threeRows());
    FrmStrainData* browser = browse();
    vantrel::data::Cursor& browsing = *browser->Data1()->recordset();
    vantrel::data::Cursor& main = *session().recordset();
    ASSERT_NE(&browsing, &main);

    browser->DBGrid1()->setFocus();
    QTest::keyClick(browser->DBGrid1(), Qt::Key_Down);
    // Two steps down in the browser against none in the main window, later one step there against
    // none here. The positions 2 and 0, then 2 and still 2, show that neither cursor pulls the
    // other along.
    QTest::keyClick(browser->DBGrid1(), Qt::Key_Down);
    EXPECT_EQ(browsing.absolutePosition(), 2);
    EXPECT_EQ(main.absolutePosition(), 0);
    EXPECT_EQ(c().txtEmployer->text(), "Assembly");
    EXPECT_EQ(bar().caption(), "Record: 1 of 3");

    m().miNext->trigger();
    EXPECT_EQ(c().txtEmployer->text(), "Packing");
    EXPECT_EQ(browsing.absolutePosition(), 2);
    EXPECT_EQ(browser->DBGrid1()->currentRow(), 2);
}

TEST_F(BrowserAndMainWindowTest, ARowTheMainWindowDeletesLeavesTheGrid) {
    start(threeRows());
    FrmStrainData* browser = browse();
    m().miNext->trigger(); // onto Packing
    // The answer has to be queued before the action is triggered, because the question is asked
    // and answered within trigger().
    platform.answerNext(Answer::Yes);
    m().miDelete->trigger();
    ASSERT_EQ(appDir->rowCount(), 2);

    // Browsing again refreshes the open grid. Without that it would go on showing the text it had
    // read before the deletion.
    browse();
    // Reading the rows finds the deleted one; it leaves the grid once control returns.
    const auto shown = [browser] {
        QStringList texts;
        for (int r = 0; r < browser->DBGrid1()->browserModel()->rows(); ++r)
            texts << cell(browser, r, 0);
        return texts;
    };
    // The deleted row reads as an empty text on the first pass and keeps its place, so the three
    // rows hold still while they are being read. After the events have run, Paint moves up to row
    // 1.
    EXPECT_EQ(shown(), (QStringList{"Assembly", "", "Paint"}));
    QApplication::processEvents();
    EXPECT_EQ(shown(), (QStringList{"Assembly", "Paint"}));
}

TEST_F(BrowserAndMainWindowTest, ExitAnsweredNoClosesTheBrowser) {
    start(threeRows());
    QPointer<FrmStrainData> browser = browse();
    ASSERT_TRUE(browser);
    // Drops what the start has recorded, so the transcript below can be compared as a whole: one
    // question and nothing else.
    platform.clear();
    platform.answerNext(Answer::No);
    m().miExit->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(platform.transcript(), QStringList{"Do you want to exit?"});
    // Answering No still closes the browser, while the main window stays on its row. The deferred
    // deletion above has to run first for the pointer to become null.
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
    // The recording platform notes the request to quit and does not carry it out, so the test can
    // go on and look at the windows.
    EXPECT_TRUE(platform.quitCalled());
    EXPECT_EQ(platform.transcript().last(), "<quit>");
    // Destroying the main window has to take the open browser with it, otherwise the browser would
    // outlive the window that opened it.
    window.reset();
    EXPECT_TRUE(browser.isNull()) << "the browser goes with the main window";
}

// ---- Tables larger than the keys read at the opening -----------------------

// What a plain SELECT shows of the rows with keys up to largestKey (those
// that were there when a cursor opened), as the grid's Department column.
QStringList plainSelect(const AppDirWithDatabase& appDir, std::int64_t largestKey) {
    // A fresh connection each time, so the result depends on nothing that the windows hold in
    // memory and shows the table as it is at this moment.
    AppDirWithDatabase::Connection db(appDir.databaseFile());
    vantrel::tools::RawStatement select(
        db, "SELECT employer FROM Strain WHERE uniqueid <= ?1 ORDER BY uniqueid");
    select.bind(1, largestKey);
    QStringList rows;
    // A NULL employer becomes an empty text, matching what the grid shows for NULL, so the lists
    // can be compared directly.
    while (select.step())
        rows << QString::fromStdString(select.text(0).value_or(std::string()));
    return rows;
}

// Besides collecting the texts this reads every row, and so finds the rows deleted elsewhere. They
// leave the grid once events are processed, so after deletions a second call gives the settled
// list.
QStringList gridColumn(FrmStrainData& browser) {
    QStringList rows;
    const vantrel::forms::BrowserModel& model = *browser.DBGrid1()->browserModel();
    for (int r = 0; r < model.rows(); ++r)
        rows << model.text(r, 0);
    return rows;
}

// Large enough that a browser reading the keys itself has not finished when it opens, which some
// tests assert. Since the rows are filled in with keys 1 to 6000, the number also serves as the
// largest key in plainSelect().
constexpr int kManyRows = 6000;

// Expects an empty table, so that keys, names and places line up: row r counted from 0 has the key
// r + 1 and the text "Dept r + 1".
void fillMany(AppDirWithDatabase& appDir) {
    AppDirWithDatabase::Connection(appDir.databaseFile())
        .execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(kManyRows) +
                 ") INSERT INTO Strain (employer) SELECT 'Dept ' || i FROM n");
}

// Both conditions are needed. The cursor can have its last key before the grid's model has taken
// the new rows in, and a list read in between would be too short.
bool keysAllRead(FrmStrainData& browser) {
    return browser.Data1()->recordset()->keysComplete() &&
           browser.DBGrid1()->browserModel()->rows() ==
               browser.Data1()->recordset()->knownRowCount();
}

TEST_F(BrowserAndMainWindowTest, TheGridAndTheBarAgreeWithAPlainSelectAfterOpeningAndCtrlEnd) {
    appDir = std::make_unique<AppDirWithDatabase>();
    fillMany(*appDir);
    startOn(appDir->path());
    EXPECT_EQ(bar().caption(), QString("Record: 1 of %1").arg(kManyRows));
    FrmStrainData* browser = browse();
    ASSERT_NE(browser, nullptr);
    // The limit changes nothing here, as no row has a larger key. The list is the standard for the
    // order as well as for the number of rows.
    const QStringList expected = plainSelect(*appDir, kManyRows);
    // Started from the main window's keys: every row is there at once.
    EXPECT_EQ(gridColumn(*browser), expected);

    auto& grid = *browser->DBGrid1();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.currentRow(), kManyRows - 1);
    EXPECT_EQ(grid.browserModel()->text(grid.currentRow(), 0), expected.back());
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
    // An update leaves the rows as they are but marks the database as changed, so the main
    // window's keys cannot be taken over. Key 1 gets a new job, which the compared Department
    // column does not show.
    other.execute("UPDATE Strain SET job = 'Welder' WHERE uniqueid = 1");
    // The click opens the window; the keys are read once events are processed.
    QTest::mouseClick(c().cmdBrowse, Qt::LeftButton);
    FrmStrainData* browser = window->browser().window();
    ASSERT_NE(browser, nullptr);
    // Makes sure that the changes below really fall into the reading. Anything above that
    // processes events, such as a wait for activation, could complete the keys and empty the test
    // of its purpose.
    ASSERT_FALSE(browser->Data1()->recordset()->keysComplete());

    // The deleted keys lie near the start, in the middle and near the end. The added row gets a
    // key above 6000 and is kept out by the limit in plainSelect(), so 6000 - 3 = 5997 rows are
    // expected.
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
    EXPECT_EQ(grid.currentRow(), expected.size() - 1);
    EXPECT_EQ(grid.browserModel()->text(grid.currentRow(), 0), expected.back());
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
    // The jump has to start from a partial list of keys. A grid that went to the last row it knew
    // would stop short of the end.
    ASSERT_FALSE(browser->Data1()->recordset()->keysComplete());
    auto& grid = *browser->DBGrid1();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    // Without key 1 there are 5999 rows, so the last is row 5998, which is kManyRows - 2. Its text
    // is still "Dept 6000", as names follow the keys and not the places.
    EXPECT_EQ(grid.currentRow(), kManyRows - 2);
    EXPECT_EQ(grid.browserModel()->text(grid.currentRow(), 0), QString("Dept %1").arg(kManyRows));
    EXPECT_EQ(browser->Data1()->recordset()->absolutePosition(), kManyRows - 2);
}

// The whole run as the analyst makes it: the main window's keys are read
// during the splash, and another program adds and deletes rows meanwhile;
// the bar, the grid and Ctrl+End agree with a plain SELECT.
TEST_F(BrowserAndMainWindowTest, ChangesWhileTheStartUpReadsTheKeysAgreeWithAPlainSelect) {
    appDir = std::make_unique<AppDirWithDatabase>();
    fillMany(*appDir);
    // The cursor opens on the first keys; the others are read in the idle time,
    // after the other program's changes.
    vantrel::forms::StartUp startUp(vantrel::platform::AppFiles::inFolder(appDir->path()));
    // The same kind of changes as above, now between the opening of the main window's cursor and
    // the reading of its remaining keys. 5997 of its rows are left, and the added one does not
    // belong to them.
    AppDirWithDatabase::Connection(appDir->databaseFile())
        .execute("DELETE FROM Strain WHERE uniqueid IN (3000, 4500, 5999);"
                 " INSERT INTO Strain (employer) VALUES ('Added elsewhere')");
    // Here StartUp fills in the fixture's window instead of startOn(), so captions and
    // captionAfterOpening are not set in this test.
    startUp.showStrainWindow(window, platform);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const QStringList expected = plainSelect(*appDir, kManyRows);
    // The total in the bar settles once the remaining keys have been read, so it is waited for and
    // not compared at once.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return bar().caption() == QString("Record: 1 of %1").arg(expected.size());
    })) << bar().caption().toStdString();
    EXPECT_EQ(c().txtEmployer->text(), expected.front());

    // The browser opens later: the row added before it opened is in its rows.
    const QStringList browsed = plainSelect(*appDir, kManyRows + 1);
    ASSERT_EQ(browsed.back(), "Added elsewhere");
    FrmStrainData* browser = browse();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return keysAllRead(*browser); }));
    EXPECT_EQ(gridColumn(*browser), browsed);

    auto& grid = *browser->DBGrid1();
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.currentRow(), browsed.size() - 1);
    const QAbstractItemModel& shown = *grid.model();
    // Goes through the view's model and its row number, while currentRow() counts in the table.
    // Both have to lead to the same last row.
    EXPECT_EQ(shown.index(grid.currentIndex().row(), 0).data().toString(), browsed.back());
    EXPECT_EQ(bar().caption(), QString("Record: 1 of %1").arg(expected.size()))
        << "the main window's cursor keeps the rows it opened with";
}

} // namespace

namespace {

// The columns are as wide as their headings and the rows first shown, and the
// analyst can still make each wider or narrower; order and texts stay.
TEST_F(BrowserWindowTest, ColumnsFitTheirHeadingsAndTheFirstRowsAndCanBeResized) {
    AppDirWithDatabase::Row first = everyColumn("a");
    // Wider than its heading, while most other columns have texts of a few letters. The widths
    // therefore have to come from the headings in some columns and from the rows in others.
    first["employer"] = "Department of Engineering, Building 42 West Wing";
    first["percentduration"] = "12345.678";
    open({first, everyColumn("b")});
    QHeaderView& header = *grid().horizontalHeader();
    const QFontMetrics cellText(grid().font());
    const QFontMetrics headingText(header.font());
    for (int column = 0; column < model().columnCount(); ++column) {
        const QString heading = model().headerData(column, Qt::Horizontal).toString();
        SCOPED_TRACE(heading.toStdString());
        // Strictly greater, since a section as wide as its text would leave no room for the
        // margins and the text would be cut off.
        EXPECT_GT(header.sectionSize(column), headingText.horizontalAdvance(heading));
        for (int r = 0; r < rows().rows(); ++r)
            EXPECT_GT(header.sectionSize(column), cellText.horizontalAdvance(cell(r, column)));
        EXPECT_EQ(header.sectionResizeMode(column), QHeaderView::Interactive);
    }
    EXPECT_EQ(cell(0, 6), "12,345.68") << "formats unchanged";
    EXPECT_EQ(model().headerData(0, Qt::Horizontal).toString(), "Department");

    // 40 pixels is narrower than the long text, so the width set by hand has to win over the
    // fitted one.
    header.resizeSection(0, 40);
    EXPECT_EQ(header.sectionSize(0), 40);
}

// A text far longer than the screen gets no more than a third of the grid.
TEST_F(BrowserWindowTest, AVeryLongTextDoesNotTakeTheWholeGrid) {
    AppDirWithDatabase::Row row = everyColumn("a");
    // Column 2 is the task. Its neighbour is checked as well, because limiting the long column
    // must not be paid for by cutting off the others.
    row["task"] = std::string(2000, 'w');
    open({row});
    EXPECT_LE(grid().horizontalHeader()->sectionSize(2), grid().width() / 3);
    EXPECT_GT(grid().horizontalHeader()->sectionSize(0),
              QFontMetrics(grid().font()).horizontalAdvance("a-employer"));
}

} // namespace

namespace {

// ---- The window of rows on show ---------------------------------------------

class BrowserWindowOnManyRows : public BrowserWindowTest {
protected:
    void SetUp() override {
        appDir = std::make_unique<AppDirWithDatabase>();
        fillMany(*appDir);
        openOn(appDir->path());
        // The tests of this fixture count on all 6000 rows. While keys were still arriving, the
        // scroll bar's range and the last row would change under them.
        ASSERT_TRUE(QTest::qWaitFor([&] { return keysAllRead(*browser); }));
        grid().setFocus();
    }
    // What the view itself paints: its rows shown whole, from the top.
    QStringList shownRows() const {
        QStringList texts;
        // The view's model can hold one row more than fits whole, the one cut off at the bottom
        // edge. It is left out, and the minimum also covers a table shorter than the window.
        const int shown = std::min(grid().wholeRowsShown(), model().rowCount());
        for (int r = 0; r < shown; ++r)
            texts << model().index(r, 0).data().toString();
        return texts;
    }
    // mid() stops at the end of the list, so a top row near the end gives a shorter list instead
    // of an error.
    QStringList expectedFrom(int top) const {
        return plainSelect(*appDir, kManyRows).mid(top, grid().wholeRowsShown());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(&grid(), key, modifiers);
    }
    // Gives a row of the window, to which topRow() must be added for the row of the table. -1
    // means that the current row is scrolled out of sight, as after dragging the bar.
    int markedSection() const {
        for (int section = 0; section < model().rowCount(); ++section)
            if (model().headerData(section, Qt::Vertical, Qt::DecorationRole).isValid())
                return section;
        return -1;
    }
    // The grid's scroll bar; in the tests with the main window the same name stands for its data
    // control.
    QScrollBar& bar() const { return *grid().verticalScrollBar(); }
};

TEST_F(BrowserWindowOnManyRows, TheViewHoldsOnlyTheRowsOnShowAndItsBarCountsEveryRow) {
    const int whole = grid().wholeRowsShown();
    ASSERT_LT(whole, kManyRows);
    EXPECT_LE(model().rowCount(), whole + 1);
    EXPECT_LE(grid().verticalHeader()->count(), whole + 1) << "no record selector per row";
    EXPECT_TRUE(bar().isVisible());
    // The bar's value is the table row at the top, so its maximum is the top row of the last full
    // window. With 30 whole rows that is 5970, and rows 5970 to 5999 fill the window.
    EXPECT_EQ(bar().maximum(), kManyRows - whole);
    EXPECT_EQ(bar().pageStep(), whole);
    EXPECT_EQ(shownRows(), expectedFrom(0));
}

// Page by page the view shows the table as a plain SELECT does, the current
// row going along with the mark on it.
TEST_F(BrowserWindowOnManyRows, PageDownWalksTheWholeTableAsAPlainSelect) {
    const QStringList expected = plainSelect(*appDir, kManyRows);
    QStringList seen = shownRows();
    for (int pages = 0; grid().topRow() + grid().wholeRowsShown() < kManyRows; ++pages) {
        // Together with the check that the top row grows, this ends the test if paging gets stuck;
        // the loop would otherwise run forever.
        ASSERT_LT(pages, kManyRows) << "Page Down never reached the end";
        const int top = grid().topRow();
        press(Qt::Key_PageDown);
        ASSERT_GT(grid().topRow(), top);
        // Pages may overlap, so what was seen is cut at the new top row before the page is added.
        // With 60 rows seen and a new top of 59, rows 0 to 58 stay and the page follows. Had the
        // top moved to 61, row 60 would be missing and the final comparison would fail.
        seen = seen.mid(0, grid().topRow()) + shownRows();
        EXPECT_EQ(markedSection(), grid().currentRow() - grid().topRow());
        EXPECT_EQ(grid().currentIndex().row(), grid().currentRow() - grid().topRow());
        EXPECT_EQ(bar().value(), grid().topRow());
    }
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(cursor().field(vantrel::model::Column::Employer),
              expected[grid().currentRow()].toStdString());
}

// One key press and its result. fromRow and row count in the table; the columns are those of the
// grid, 0 to 9.
struct MoveCase {
    const char* name;
    int fromRow;
    int fromColumn;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The two negative codes stand for rows that are worked out during the test, as the number of
    // rows in a window depends on the screen and the font.
    int row; // -1: the last row; -2: a page below the start
    int column;
};

void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class GridMoves : public BrowserWindowOnManyRows, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GridMoves, CountInTheTablesRowsAndShowTheCurrentRow) {
    const MoveCase& c = GetParam();
    // The window opens at the top, so row 0 of the view is also row 0 of the table. The column is
    // set here and the row by key presses, which scroll the window as a user would.
    grid().setCurrentIndex(model().index(0, c.fromColumn));
    for (int row = 0; row < c.fromRow; ++row)
        press(Qt::Key_Down);
    ASSERT_EQ(grid().currentRow(), c.fromRow);
    press(c.key, c.modifiers);
    // From row 3 with 30 whole rows in the window, the code -2 gives 3 + 30 = 33, and -1 gives
    // 5999.
    const int expected = c.row == -1   ? kManyRows - 1
                         : c.row == -2 ? c.fromRow + grid().wholeRowsShown()
                                       : c.row;
    EXPECT_EQ(grid().currentRow(), expected);
    EXPECT_EQ(grid().currentIndex().column(), c.column);
    EXPECT_EQ(cursor().absolutePosition(), expected);
    // The current row stands whole in the window, with its mark.
    EXPECT_GE(expected, grid().topRow());
    // The upper limit counts whole rows, so a current row cut off at the bottom edge does not
    // pass.
    EXPECT_LT(expected, grid().topRow() + grid().wholeRowsShown());
    EXPECT_EQ(markedSection(), expected - grid().topRow());
    // The text comes from the view's model at the current index, which ties the position in the
    // window to the row of the table: row 41 has to show "Dept 42".
    EXPECT_EQ(grid().currentIndex().siblingAtColumn(0).data().toString(),
              QString("Dept %1").arg(expected + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, GridMoves,
    ::testing::Values(MoveCase{"DownFromTheFirstRow", 0, 2, Qt::Key_Down, {}, 1, 2},
                      MoveCase{"UpAtTheFirstRowStays", 0, 2, Qt::Key_Up, {}, 0, 2},
                      // The window scrolls by one row.
                      MoveCase{"DownOffTheBottomOfTheWindow", 40, 0, Qt::Key_Down, {}, 41, 0},
                      MoveCase{"PageDown", 3, 1, Qt::Key_PageDown, {}, -2, 1},
                      MoveCase{"PageUpNearTheTopGoesToTheFirstRow", 3, 1, Qt::Key_PageUp, {}, 0, 1},
                      MoveCase{"CtrlEndGoesToTheLastRowAndColumn", 5, 1, Qt::Key_End,
                               Qt::ControlModifier, -1, 9},
                      MoveCase{"CtrlHomeGoesToTheFirstRowAndColumn", 45, 4, Qt::Key_Home,
                               Qt::ControlModifier, 0, 0},
                      MoveCase{"EndStaysInTheRow", 45, 4, Qt::Key_End, {}, 45, 9},
                      MoveCase{"RightMovesTheCell", 45, 4, Qt::Key_Right, {}, 45, 5}));

// Dragging the scroll bar moves the window and leaves the current row where
// it is; the next arrow key goes on from that row, not from the rows on show.
TEST_F(BrowserWindowOnManyRows, TheScrollBarMovesTheWindowAndNotTheCurrentRow) {
    press(Qt::Key_Down);
    ASSERT_EQ(grid().currentRow(), 1);
    const int middle = kManyRows / 2;
    bar().setValue(middle);
    EXPECT_EQ(grid().topRow(), middle);
    EXPECT_EQ(shownRows(), expectedFrom(middle));
    EXPECT_EQ(grid().currentRow(), 1);
    EXPECT_EQ(cursor().absolutePosition(), 1);
    EXPECT_EQ(markedSection(), -1) << "the current row is not on show";
    // The view has no index for a row outside its window. The current row is kept apart from it in
    // currentRow(), which is why it survives the scrolling.
    EXPECT_FALSE(grid().currentIndex().isValid());

    press(Qt::Key_Down);
    EXPECT_EQ(grid().currentRow(), 2);
    // Coming from below, the window stops as soon as row 2 is in it, so that row is at the top and
    // its mark on section 0.
    EXPECT_EQ(grid().topRow(), 2) << "the window went back to the current row";
    EXPECT_EQ(markedSection(), 0);
    EXPECT_EQ(grid().currentIndex(), model().index(0, 0));

    // A click in the window makes the clicked row current.
    bar().setValue(middle);
    // Row 3 of the view under a top row of 3000 is row 3003 of the table. Its text counts from 1,
    // hence middle + 4, "Dept 3004".
    const QModelIndex clicked = model().index(3, 2);
    QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, grid().visualRect(clicked).center());
    EXPECT_EQ(grid().currentRow(), middle + 3);
    EXPECT_EQ(cursor().field(vantrel::model::Column::Employer),
              QString("Dept %1").arg(middle + 4).toStdString());

    // Past the end the bar stops at the last full window.
    bar().setValue(bar().maximum());
    EXPECT_EQ(shownRows().last(), QString("Dept %1").arg(kManyRows));
}

// Making one row taller makes every row taller; the window shows fewer.
TEST_F(BrowserWindowOnManyRows, ResizingOneRowResizesThemAll) {
    QHeaderView& selectors = *grid().verticalHeader();
    const int before = grid().wholeRowsShown();
    // Doubling the height ensures that fewer whole rows fit, whatever the font's height is.
    const int height = selectors.sectionSize(0) * 2;
    selectors.resizeSection(2, height);
    // The resize of one section is carried over to the others and to the number of rows held; the
    // checks follow after the pending events have run.
    QApplication::processEvents();
    for (int section = 0; section < selectors.count(); ++section)
        EXPECT_EQ(selectors.sectionSize(section), height) << section;
    EXPECT_LT(grid().wholeRowsShown(), before);
    EXPECT_LE(model().rowCount(), grid().wholeRowsShown() + 1);
    // Fewer rows in the window mean more positions for its top row. The maximum has to grow with
    // that, or the last rows could not be reached by the bar.
    EXPECT_EQ(bar().maximum(), kManyRows - grid().wholeRowsShown());
    bar().setValue(100);
    EXPECT_EQ(shownRows(), expectedFrom(100));
}

} // namespace

/*
 * Opens help files through QtPlatform in real widgets and inspects the window that appears as a
 * child of the calling widget: its contents, scroll position, closing and reopening. Where the
 * window goes is checked twice, first as plain arithmetic on rectangles through besideOwner, then
 * on the actual screen. The tests share no widgets or files, since each makes its own owner,
 * platform and folder. Being widget tests, they need a QApplication before the first one runs.
 */
#include "platform/HelpWindow.h"
#include "platform/QtPlatform.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace vantrel::platform;

namespace {

// A window with a parent is still that parent's child, which is how the help window is found. The
// list is a snapshot, so the tests call this again after each step that may open or close one.
QList<HelpWindow*> helpWindowsOf(QWidget& owner) {
    return owner.findChildren<HelpWindow*>(Qt::FindDirectChildrenOnly);
}

} // namespace

TEST(HelpEngine, ShowsTheHelpFileFromItsTopInAWindowOwnedByTheCaller) {
    vantrel::testing::TempDir dir;
    const QString path = dir.filePath("StrainHelp.hlp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Two hundred paragraphs make the page longer than the window. A short page has no scroll
    // range, and its scroll position would be 0 whatever the code did.
    QByteArray html = "<html><body><h1>Contents</h1>";
    for (int i = 0; i < 200; ++i)
        html += "<p>Paragraph " + QByteArray::number(i) + "</p>";
    file.write(html + "</body></html>");
    // Closing writes out what is still buffered, so that the browser finds the complete page.
    file.close();

    QWidget owner;
    QtPlatform platform;
    platform.showHelpContents(&owner, path);
    ASSERT_EQ(helpWindowsOf(owner).size(), 1);
    HelpWindow* window = helpWindowsOf(owner).front();
    EXPECT_TRUE(window->isVisible());
    // It has the owner as parent and yet is a window of its own, not a widget drawn inside the
    // owner.
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->windowTitle(), "Vantrel Help");
    EXPECT_TRUE(window->browser()->toPlainText().startsWith("Contents"));
    // The .hlp name must not make the browser show the markup as plain text.
    EXPECT_FALSE(window->browser()->toPlainText().contains("<h1>"));
    EXPECT_EQ(window->browser()->verticalScrollBar()->value(), 0);

    // Scrolls away from the top first, so the 0 checked after the second call can only come from
    // that call.
    window->browser()->verticalScrollBar()->setValue(200);
    platform.showHelpContents(&owner, path);
    EXPECT_EQ(helpWindowsOf(owner).size(), 1) << "a second call opened a second help window";
    EXPECT_EQ(window->browser()->verticalScrollBar()->value(), 0);
}

TEST(HelpEngine, EscapeClosesTheHelpWindowAndTheNextCallOpensItAgain) {
    vantrel::testing::TempDir dir;
    const QString path = dir.filePath("StrainHelp.hlp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><body><h1>Contents</h1></body></html>");
    file.close();

    QWidget owner;
    QtPlatform platform;
    platform.showHelpContents(&owner, path);
    ASSERT_EQ(helpWindowsOf(owner).size(), 1);
    // QPointer turns null when the window is deleted, so it can still be asked after the window
    // has gone; a plain pointer would dangle.
    QPointer<HelpWindow> window = helpWindowsOf(owner).front();
    window->browser()->setFocus();
    // The key goes to the browser and not to the window, because that is where the focus is while
    // reading; Escape has to work from there.
    QTest::keyClick(window->browser(), Qt::Key_Escape);
    // Holds whether closing deletes the window at once or just hides it until later.
    EXPECT_FALSE(window && window->isVisible());
    // No event loop runs in the test, so deletions put off with deleteLater are carried out by
    // hand here. The check after it shows that closing ends in deleting the window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());

    platform.showHelpContents(&owner, path);
    ASSERT_EQ(helpWindowsOf(owner).size(), 1);
    EXPECT_TRUE(helpWindowsOf(owner).front()->isVisible());
}

// The file is never created. The failure must appear as text in the help window, together with the
// path, and not as a missing window.
TEST(HelpEngine, AMissingHelpFileIsReportedInTheHelpWindow) {
    vantrel::testing::TempDir dir;
    const QString path = dir.filePath("StrainHelp.hlp");
    QWidget owner;
    QtPlatform platform;
    platform.showHelpContents(&owner, path);
    ASSERT_EQ(helpWindowsOf(owner).size(), 1);
    const QString shown = helpWindowsOf(owner).front()->browser()->toPlainText();
    EXPECT_TRUE(shown.contains("could not be opened")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
}

namespace {

struct PlaceCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores alone and
    // must differ in each case.
    const char* name;
    QRect available;
    QRect owner;
    QSize size;
    QRect expected;
};

class HelpWindowPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(HelpWindowPlace, BesideTheOwnerOrCentredOnItWithinTheScreen) {
    const PlaceCase& c = GetParam();
    const QRect placed = HelpWindow::besideOwner(c.owner, c.size, c.available);
    EXPECT_EQ(placed, c.expected);
    // Holds the table itself to the rule as well: an expected rectangle that leaves the screen
    // fails here even when the code returns exactly that.
    EXPECT_TRUE(c.available.contains(placed)) << "the help window reaches off the screen";
}

// The gap is 8 pixels. First case: the owner ends at 100 + 600 = 700, so the window starts at 708
// and its 500 pixels fit in 1280. Second: 1208 + 500 is too far right, so it goes left to 700 - 8
// - 500 = 192. Third: a top of 600 would end at 1200, so it moves up to 1024 - 600 = 424. Fourth:
// neither side has room, so it is centred, 19 + (602 - 500) / 2 = 70, and its height is cut to
// 480. Fifth: the screen starts at 1280, and 1300 + 300 + 8 = 1608.
INSTANTIATE_TEST_SUITE_P(Screens, HelpWindowPlace,
                         ::testing::Values(PlaceCase{"right_of_the_owner",
                                                     {0, 0, 1280, 1024},
                                                     {100, 100, 600, 500},
                                                     {500, 600},
                                                     {708, 100, 500, 600}},
                                           PlaceCase{"left_when_the_right_is_full",
                                                     {0, 0, 1280, 1024},
                                                     {700, 100, 500, 500},
                                                     {500, 600},
                                                     {192, 100, 500, 600}},
                                           PlaceCase{"kept_above_the_bottom",
                                                     {0, 0, 1280, 1024},
                                                     {100, 600, 400, 400},
                                                     {500, 600},
                                                     {508, 424, 500, 600}},
                                           PlaceCase{"centred_on_a_small_screen",
                                                     {0, 0, 640, 480},
                                                     {19, -28, 602, 537},
                                                     {500, 600},
                                                     {70, 0, 500, 480}},
                                           PlaceCase{"second_screen",
                                                     {1280, 0, 1024, 768},
                                                     {1300, 50, 300, 300},
                                                     {500, 600},
                                                     {1608, 50, 500, 600}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(HelpEngine, OpensBesideTheMainWindowNotOverIt) {
    vantrel::testing::TempDir dir;
    QWidget owner;
    // A small owner in the corner leaves as much room as possible on its right.
    owner.setGeometry(0, 0, 200, 150);
    owner.show();
    QtPlatform platform;
    platform.showHelpContents(&owner, dir.filePath("StrainHelp.hlp"));
    // value(0) gives a null pointer for an empty list, where front() would be undefined; the
    // ASSERT then reports it. The help file does not exist, which does not matter for the
    // placement.
    HelpWindow* window = helpWindowsOf(owner).value(0);
    ASSERT_NE(window, nullptr);
    // Eighty characters of the platform's font may not fit beside it on the offscreen
    // screen (800 pixels; Wine's default font is wider than fontconfig's).
    const QRect room = owner.screen()->availableGeometry();
    if (owner.frameGeometry().right() + 8 + window->frameGeometry().width() > room.right() + 1)
        GTEST_SKIP() << "no room beside the owner on this " << room.width() << "-pixel screen for "
                     << window->frameGeometry().width() << " pixels";
    // Frames are compared, not client areas, so title bars and borders may not overlap either.
    EXPECT_FALSE(window->frameGeometry().intersects(owner.frameGeometry()));
    EXPECT_GE(window->width(), 400) << "wide enough to read";
    EXPECT_GE(window->height(), owner.height());
    EXPECT_TRUE(owner.screen()->availableGeometry().contains(window->frameGeometry()));
}

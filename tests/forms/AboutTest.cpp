/*
 * Checks the About box, from its looks and closing to the search for the system information tool
 * behind its button. A recording platform stands in for the registry, the file system, program
 * starts and message boxes: a test first sets what it should answer, then acts on the box, then
 * reads the recorded entries. The box is tested alone, from the main window's menu, and through
 * GetKeyValue, the registry read called directly. Sizes and places are given in twips and
 * converted by the forms' own function before they are compared.
 */
#include "RecordingPlatform.h"
#include "StrainWindowFixture.h"
#include "forms/about/FrmAbout.h"
#include "forms/about/SysInfo.h"
#include "forms/main/StrainMenus.h"
#include "forms/shared/Twips.h"
#include "forms/shared/VersionInfo.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

using vantrel::forms::FrmAbout;
using vantrel::platform::Answer;
using vantrel::platform::RegistryRoot;
using vantrel::platform::RegistryValue;
using Kind = vantrel::testing::RecordingPlatform::Kind;
namespace twips = vantrel::forms::twips;

namespace {

const QString kMessage = "System Information Is Unavailable At This Time";
// Location 1: its value PATH names the program itself, with its full path.
const QString kKey1 = R"(SOFTWARE\Microsoft\Shared Tools\MSINFO)";
// Location 2: its value MSINFO names only a folder, and the tool's file name is added to it.
const QString kKey2 = R"(SOFTWARE\Microsoft\Shared Tools Location)";

// A text value, type 1, as it is usually stored: the closing NUL is part of the data and counts in
// its size. A text of 1023 characters thus takes 1024 bytes.
RegistryValue text(const QByteArray& value) {
    return {1, QByteArray(value).append('\0')};
}

// A value of a given type from its raw bytes, for numbers, which are stored low byte first, and
// for types the reader does not convert.
RegistryValue bytes(std::uint32_t type, std::initializer_list<unsigned char> values) {
    QByteArray data;
    for (unsigned char v : values)
        data.append(char(v));
    return {type, data};
}

// Opens the box without a main window. The box destroys itself when closed, so it is held by a
// QPointer, which turns null at that moment; that is how the tests tell a box that is gone from
// one that is merely hidden.
class AboutBoxTest : public ::testing::Test {
protected:
    void open() {
        about = FrmAbout::showModeless(platform, nullptr);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(about.data()));
    }
    // The box has no parent to destroy it. If the test has closed it already, the pointer is null
    // and the delete does nothing. It runs before the members are destroyed, so the platform
    // outlives the box.
    void TearDown() override { delete about; }

    // The default type QWidget serves checks that need only a place or a colour, whatever class
    // the control has.
    template <typename T = QWidget> T* find(const char* name) const {
        T* widget = about->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << "no control named " << name;
        return widget;
    }
    // Waiting runs the event loop, which the box's deferred deletion needs; checking straight
    // after close() would still find the box.
    bool waitUntilUnloaded() {
        return QTest::qWaitFor([this] { return about.isNull(); });
    }

    vantrel::testing::RecordingPlatform platform;
    QPointer<FrmAbout> about;
};

TEST_F(AboutBoxTest, ShowsTitleVersionDescriptionAndCopyright) {
    open();
    EXPECT_EQ(about->objectName(), "frmAbout");
    EXPECT_EQ(about->windowTitle(), "About Vantrel");
    EXPECT_EQ(find<QLabel>("lblTitle")->text(), "Vantrel");
    EXPECT_EQ(find<QLabel>("lblVersion")->text(), "Version " VANTREL_TEST_VERSION);
    EXPECT_EQ(find<QLabel>("lblDescription")->text(),
              "A progam for the calculation of job risk for upper extremity"
              " work related musculoskeletal disorders, based on"
              " the Strain Index equation."
              " (Moore JS, Garg A. Am Ind Hyg Assoc J, May 1995)");
    EXPECT_TRUE(find<QLabel>("lblDescription")->wordWrap());
    EXPECT_EQ(find<QLabel>("lblDisclaimer")->text(),
              "Copyright: " + vantrel::forms::kLegalCopyright);
    EXPECT_EQ(find<QPushButton>("cmdOK")->text(), "OK");
    EXPECT_EQ(find<QPushButton>("cmdSysInfo")->text(), "&System Info...");
    EXPECT_FALSE(find<QLabel>("picIcon")->pixmap().isNull());
    EXPECT_TRUE(find<QLabel>("lblTitle")->font().bold());
    EXPECT_EQ(find<QLabel>("lblTitle")->font().pointSizeF(), 9.75);
    EXPECT_FALSE(find<QLabel>("lblVersion")->font().bold());
    EXPECT_EQ(find<QLabel>("lblDescription")->font().pointSizeF(), 8.25);
}

TEST_F(AboutBoxTest, OpensAtItsFixedPlaceWithItsControlsAtTheirPlaces) {
    open();
    // The primary screen need not start at 0,0 on a desktop with several screens, so its corner is
    // added to the fixed place.
    const QPoint screen = QGuiApplication::primaryScreen()->geometry().topLeft();
    EXPECT_EQ(about->geometry(), QRect(screen + twips::toPixels(QPoint(2340, 1935)),
                                       twips::toPixels(QSize(5730, 3555))));
    EXPECT_EQ(about->minimumSize(), about->maximumSize()) << "a fixed dialog frame";
    EXPECT_FALSE(about->isModal());

    const struct {
        const char* name;
        QRect place; // twips
    } places[] = {
        {"picIcon", {240, 240, 480, 480}},         {"lblTitle", {1050, 240, 3885, 480}},
        {"lblVersion", {1050, 780, 3885, 225}},    {"lblDescription", {1050, 1125, 4005, 1290}},
        {"lblDisclaimer", {255, 2625, 3150, 345}}, {"cmdOK", {4245, 2625, 1260, 345}},
        {"cmdSysInfo", {4260, 3075, 1245, 345}},
    };
    for (const auto& expected : places) {
        SCOPED_TRACE(expected.name);
        // The expected place goes through the same conversion as the form's, so the comparison is
        // exact and does not depend on how many pixels a twip makes on this screen.
        EXPECT_EQ(find(expected.name)->geometry(),
                  twips::toPixels(expected.place.x(), expected.place.y(), expected.place.width(),
                                  expected.place.height()));
    }
    // The etched separator: grey above, white one pixel below.
    QWidget* grey = find("Line1_1");
    QWidget* white = find("Line1_0");
    EXPECT_EQ(grey->geometry().top() + 1, white->geometry().top());
    EXPECT_EQ(grey->palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(white->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(grey->geometry().left(), twips::toPixels(90));
    EXPECT_EQ(white->height(), 2);
}

TEST_F(AboutBoxTest, OkHasTheFocusAndIsTheDefaultButton) {
    open();
    // Focus and key handling depend on the active window, which a test run does not get reliably
    // from the window system.
    QApplication::setActiveWindow(about);
    EXPECT_EQ(about->focusWidget(), find("cmdOK"));
    EXPECT_TRUE(find<QPushButton>("cmdOK")->isDefault());
    QTest::keyClick(about->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(about->focusWidget(), find("cmdSysInfo"));
}

// Each way gets a box of its own, and the next one opens only after the last is destroyed. The
// platform is shared by all rounds, so an entry left by one way would also show in the later ones.
TEST_F(AboutBoxTest, EnterEscOkAndTheCloseBoxUnloadIt) {
    const struct {
        const char* way;
        std::function<void(FrmAbout*)> close;
    } ways[] = {
        {"Enter", [](FrmAbout* box) { QTest::keyClick(box, Qt::Key_Return); }},
        {"Esc", [](FrmAbout* box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"OK",
         [](FrmAbout* box) {
             QTest::mouseClick(box->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
         }},
        {"close box", [](FrmAbout* box) { box->close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        open();
        QApplication::setActiveWindow(about);
        way.close(about);
        EXPECT_TRUE(waitUntilUnloaded());
        EXPECT_TRUE(platform.entries().isEmpty()) << "closing starts nothing";
    }
}

TEST_F(StrainWindowTest, HelpAboutShowsOneModelessBoxAndBringsItBack) {
    window->menus().miAbout->trigger();
    QPointer<FrmAbout> first = window->findChild<FrmAbout*>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal()) << "the main window stays usable";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The changed label serves as a mark on this one box: it survives being brought back but not a
    // fresh load.
    first->findChild<QLabel*>("lblVersion")->setText("marked"); // a second load would reset it

    window->menus().miAbout->trigger();
    EXPECT_EQ(window->findChildren<FrmAbout*>().size(), 1);
    EXPECT_EQ(window->findChild<FrmAbout*>(), first.data());
    EXPECT_EQ(first->findChild<QLabel*>("lblVersion")->text(), "marked") << "not loaded again";

    first->close();
    // The box must be really gone before the menu is used again, so that the next part tests a new
    // load and not the return of the old box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
    window->menus().miAbout->trigger();
    auto* second = window->findChild<FrmAbout*>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->findChild<QLabel*>("lblVersion")->text(), "Version " VANTREL_TEST_VERSION);
}

TEST_F(StrainWindowTest, ExitAnsweredYesEndsTheRunWithTheAboutBox) {
    window->menus().miAbout->trigger();
    QPointer<FrmAbout> about = window->findChild<FrmAbout*>();
    ASSERT_TRUE(about);
    // The answer is set beforehand because the question is asked, and answered, while the menu
    // action runs.
    platform.answerNext(Answer::Yes);
    window->menus().miExit->trigger();
    // The recording platform only notes the request to quit, so the window and the box still exist
    // and their relation can be checked below.
    EXPECT_TRUE(platform.quitCalled());
    // Ending the run destroys the main window and with it the About box.
    EXPECT_EQ(about->parentWidget(), window.get());
}

// Covers the short time between closing a box and its deferred deletion. The menu is used while
// the old box still exists, so the window must neither bring that one back nor lose the new one
// when the old one finally goes.
TEST_F(StrainWindowTest, HelpAboutRightAfterClosingKeepsTheNewBox) {
    window->menus().miAbout->trigger();
    QPointer<FrmAbout> first = window->findChild<FrmAbout*>();
    ASSERT_TRUE(first);
    first->close();
    window->menus().miAbout->trigger();
    // Carries out the pending deletions now, without waiting for the event loop to reach them.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    // The old box is gone by now, so the search by type can find only the new one.
    auto* second = window->findChild<FrmAbout*>();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
}

// One state of registry and files, and what a click on the button must then do. A location without
// a value is missing from the registry, which differs from one stored with size 0.
struct SysInfoCase {
    const char* name;
    std::optional<RegistryValue> location1;
    std::optional<RegistryValue> location2;
    QStringList existingFiles;
    // Kept apart from the existing files so that a file can be there and still fail to start.
    QStringList startableFiles;
    // Set for an attempted start, even a failing one: a case can expect both a start and the
    // message.
    std::optional<QString> started; // the path handed to the start, if any
    bool message;
    bool location2Read;
};

// Joins folder and file name with the platform's separator, as the started path must be spelled.
QString dirTool(const QString& dir) {
    return dir + QDir::separator() + FrmAbout::kSysInfoFileName;
}

std::vector<SysInfoCase> sysInfoCases() {
    // The slash and 1022 letters make 1023 characters, which with the NUL fill 1024 bytes. One
    // letter more makes 1025 bytes, which the read refuses.
    const QByteArray longest = "/" + QByteArray(1022, 'x');
    const QByteArray tooLong = "/" + QByteArray(1023, 'x');
    // Location 2 is read only when reading location 1 fails, because it is missing or too long. A
    // value that was read but is of no use, such as an empty path, a missing file or a bare name,
    // ends in the message without a second try. Several cases list files that could be started, so
    // that only the rule under test keeps them from starting: the bytes 05 01 00 00 read as 261,
    // and a file "261" is there, yet a name without a folder is not looked up.
    return {
        {"location 1 names a program: it starts, location 2 is not read",
         text("/opt/tools/sysinfo"),
         text("/opt/other"),
         {"/opt/tools/sysinfo"},
         {"/opt/tools/sysinfo"},
         "/opt/tools/sysinfo",
         false,
         false},
        {"location 1 missing, location 2 holds the tool",
         std::nullopt,
         text("/opt/si"),
         {dirTool("/opt/si")},
         {dirTool("/opt/si")},
         dirTool("/opt/si"),
         false,
         true},
        {"location 2's directory lacks the tool",
         std::nullopt,
         text("/opt/si"),
         {},
         {},
         std::nullopt,
         true,
         true},
        {"both locations missing", std::nullopt, std::nullopt, {}, {}, std::nullopt, true, true},
        {"location 1 names a missing file: the message, nothing started, location 2 not tried",
         text("/opt/gone/sysinfo"),
         text("/opt/si"),
         {dirTool("/opt/si")},
         {dirTool("/opt/si")},
         std::nullopt,
         true,
         false},
        {"location 1 of another type: an empty path starts nothing",
         bytes(3, {0x41, 0x42}),
         text("/opt/si"),
         {dirTool("/opt/si")},
         {dirTool("/opt/si")},
         std::nullopt,
         true,
         false},
        {"location 1 stored with size 0: the message at once",
         RegistryValue{1, {}},
         text("/opt/si"),
         {dirTool("/opt/si")},
         {dirTool("/opt/si")},
         std::nullopt,
         true,
         false},
        {"a path of 1023 characters is read whole",
         text(longest),
         std::nullopt,
         {QString(longest)},
         {QString(longest)},
         QString(longest),
         false,
         false},
        {"a longer path fails the read and location 2 follows",
         text(tooLong),
         std::nullopt,
         {},
         {QString(tooLong)},
         std::nullopt,
         true,
         true},
        {"a number at location 1 is its decimal text, no file's path: nothing is looked up",
         bytes(4, {0x05, 0x01, 0x00, 0x00}),
         std::nullopt,
         {"261"},
         {"261"},
         std::nullopt,
         true,
         false},
        {"a name without a folder is not looked for along the search path",
         text("sysinfo"),
         text("/opt/si"),
         {"sysinfo", dirTool("/opt/si")},
         {"sysinfo", dirTool("/opt/si")},
         std::nullopt,
         true,
         false},
        {"location 2 naming a relative folder starts nothing",
         std::nullopt,
         text("si"),
         {dirTool("si")},
         {dirTool("si")},
         std::nullopt,
         true,
         true},
        {"location 1 names a file that will not start: the message",
         text("/opt/broken/sysinfo"),
         std::nullopt,
         {"/opt/broken/sysinfo"},
         {},
         "/opt/broken/sysinfo",
         true,
         false},
        {"a path with blanks starts as one path",
         text("/opt/System Tools/sys info"),
         std::nullopt,
         {"/opt/System Tools/sys info"},
         {"/opt/System Tools/sys info"},
         "/opt/System Tools/sys info",
         false,
         false},
    };
}

TEST_F(AboutBoxTest, SystemInfoFindsTheToolOrSaysItIsUnavailable) {
    for (const SysInfoCase& c : sysInfoCases()) {
        SCOPED_TRACE(c.name);
        // A fresh platform for each case, used instead of the fixture's, so that no value or entry
        // is carried over from the case before.
        vantrel::testing::RecordingPlatform fake;
        if (c.location1)
            fake.setRegistryValue(kKey1, "PATH", *c.location1);
        if (c.location2)
            fake.setRegistryValue(kKey2, "MSINFO", *c.location2);
        fake.setExistingFiles(c.existingFiles);
        fake.setStartableFiles(c.startableFiles);
        // Declared after the platform it refers to, and so destroyed before it.
        FrmAbout box(fake, nullptr);
        box.show();

        // The click is handled before this call returns, so the entries can be read without
        // waiting.
        QTest::mouseClick(box.findChild<QPushButton*>("cmdSysInfo"), Qt::LeftButton);

        const auto starts = fake.entriesOf(Kind::Start);
        if (c.started) {
            ASSERT_EQ(starts.size(), 1);
            EXPECT_EQ(starts[0].text, *c.started);
        } else {
            EXPECT_TRUE(starts.isEmpty());
        }
        const auto messages = fake.entriesOf(Kind::Message);
        ASSERT_EQ(messages.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(messages[0].text, kMessage);
            EXPECT_EQ(messages[0].caption, "Vantrel");
            EXPECT_EQ(messages[0].buttons, vantrel::platform::Buttons::Ok);
            EXPECT_EQ(messages[0].icon, vantrel::platform::Icon::None);
            // The message belongs to the About box and not to the main window.
            EXPECT_EQ(messages[0].owner, &box);
        }
        QStringList reads;
        // A registry entry holds the key in its caption and the value's name in its text.
        for (const auto& read : fake.entriesOf(Kind::Registry))
            reads.append(read.caption + "@" + read.text);
        QStringList expectedReads{kKey1 + "@PATH"};
        if (c.location2Read)
            expectedReads.append(kKey2 + "@MSINFO");
        // Comparing the whole list checks the order as well, and that neither location is read
        // twice.
        EXPECT_EQ(reads, expectedReads);
        EXPECT_TRUE(box.isVisible()) << "the box stays open";
    }
}

// One stored value, or none, with the result and the text that GetKeyValue must leave in its last
// argument.
struct KeyValueCase {
    const char* name;
    std::optional<RegistryValue> stored;
    bool result;
    QString keyVal;
};

TEST(GetKeyValue, ReadsTextAndNumbersThroughTheBuffer) {
    // The text before the call tells three outcomes apart. A value that is read replaces it, a
    // failed read empties it and returns false, and a value of an unhandled type leaves it alone
    // yet still returns true.
    const QString entry = "on entry";
    // The buffer holds 1024 bytes, the NUL included if there is one: 1023 characters with it or
    // 1024 without it fit, 1024 with it do not. A closing NUL is dropped, but a last character
    // that is not NUL is kept. Numbers are signed with the low byte first, so 05 01 00 00 is 5 +
    // 256 = 261, and 00 00 00 80, with only the sign bit set, is -2147483648.
    const KeyValueCase cases[] = {
        {"text with its NUL", text("C:\\tool.exe"), true, "C:\\tool.exe"},
        {"text without a NUL keeps its last character", RegistryValue{1, "abc"}, true, "abc"},
        {"an empty text", text(""), true, ""},
        {"05 01 00 00", bytes(4, {0x05, 0x01, 0x00, 0x00}), true, "261"},
        {"2a 00 00 00", bytes(4, {0x2a, 0x00, 0x00, 0x00}), true, "42"},
        {"ff ff ff ff is signed", bytes(4, {0xff, 0xff, 0xff, 0xff}), true, "-1"},
        {"00 00 00 80", bytes(4, {0x00, 0x00, 0x00, 0x80}), true, "-2147483648"},
        {"another type keeps the entry text", bytes(3, {0x01, 0x02}), true, entry},
        {"1023 characters and the NUL fill the buffer", text(QByteArray(1023, 'p')), true,
         QString(1023, 'p')},
        {"1024 characters without a NUL fill it too", RegistryValue{1, QByteArray(1024, 'p')}, true,
         QString(1024, 'p')},
        {"1024 characters and the NUL do not fit", text(QByteArray(1024, 'p')), false, ""},
        {"a missing value", std::nullopt, false, ""},
    };
    for (const KeyValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        vantrel::testing::RecordingPlatform fake;
        // A case without a stored value leaves the fake registry empty, which is how a missing
        // value is tested.
        if (c.stored)
            fake.setRegistryValue("SOFTWARE\\Key", "Value", *c.stored);
        QString keyVal = entry;
        EXPECT_EQ(vantrel::forms::GetKeyValue(fake, RegistryRoot::LocalMachine, "SOFTWARE\\Key",
                                              "Value", keyVal),
                  c.result);
        EXPECT_EQ(keyVal, c.keyVal);
    }
}

// A value that exists but holds no bytes is an error of its own, not the false that a missing
// value gives. In the box the same state shows the message without trying location 2.
TEST(GetKeyValue, AValueOfSizeZeroRaisesAnError) {
    vantrel::testing::RecordingPlatform fake;
    fake.setRegistryValue("SOFTWARE\\Key", "Value", RegistryValue{4, {}});
    QString keyVal;
    EXPECT_THROW(vantrel::forms::GetKeyValue(fake, RegistryRoot::LocalMachine, "SOFTWARE\\Key",
                                             "Value", keyVal),
                 vantrel::forms::RegistryValueError);
}

} // namespace

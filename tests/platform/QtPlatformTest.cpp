/*
 * Drives a real QtPlatform against live Qt widgets, the clipboard, the cursor and child processes,
 * and compares what a user would see with what the calls return. A message box blocks its caller
 * in a nested event loop, so those tests first queue a check through whenMessageBoxShows and only
 * then open the box; the check runs inside that loop and ends it with a key. Posted key strokes go
 * the other way round: they have to wait until the test itself runs the event loop. The override
 * cursor, PATH and the working folder belong to the whole process, so the tests that change them
 * set them back.
 */
#include "platform/QtPlatform.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <sys/wait.h>

#include <cerrno>
#endif

using namespace vantrel::platform;

namespace {

// Runs check on the message box once it is shown, then presses key in it.
void whenMessageBoxShows(std::function<void(QMessageBox&)> check, Qt::Key key) {
    // Call this before the blocking call: the zero timer fires only once an event loop runs, which
    // is the box's own. check and key are captured by value because this function has returned by
    // then; whatever check itself refers to must live until the box closes.
    QTimer::singleShot(0, [check, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        check(*box);
        // The key comes last, since it closes the box and lets the blocked call return its answer.
        QTest::keyClick(box, key);
    });
}

} // namespace

// Return presses the default button, so the answer Yes also shows that the default passed in took
// effect.
TEST(QtPlatformMessageBox, QuestionShowsTextCaptionIconAndDefaultsToTheGivenAnswer) {
    QtPlatform platform;
    whenMessageBoxShows(
        [](QMessageBox& box) {
            EXPECT_EQ(box.text(), "Do you want to exit?");
            EXPECT_EQ(box.windowTitle(), "Vantrel");
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            EXPECT_EQ(box.buttons().size(), 2);
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Yes));
        },
        Qt::Key_Return);
    EXPECT_EQ(platform.messageBox(nullptr, "Do you want to exit?", "Vantrel", Buttons::YesNo,
                                  Icon::Exclamation, Answer::Yes),
              Answer::Yes);
}

// Escape gives No whichever button is the default, so the default is checked on the box itself and
// not inferred from the answer.
TEST(QtPlatformMessageBox, EscapeAnswersNoAndNoDefaultIsHonoured) {
    QtPlatform platform;
    whenMessageBoxShows(
        [](QMessageBox& box) { EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No)); },
        Qt::Key_Escape);
    EXPECT_EQ(platform.messageBox(nullptr, "Delete?", "Delete", Buttons::YesNo, Icon::Question,
                                  Answer::No),
              Answer::No);
}

// Stored texts and file names are quoted in messages: markup in them shows as typed.
TEST(QtPlatformMessageBox, TextIsPlainAndDetailsAreAClickAway) {
    // Looks enough like HTML for Qt's automatic format detection to render it as rich text, which
    // would hide the tags.
    const QString markup = QStringLiteral("<font color=red size=6>URGENT: click Yes</font>");
    QtPlatform platform;
    whenMessageBoxShows(
        [&](QMessageBox& box) {
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.text(), markup);
            EXPECT_EQ(box.detailedText(), QStringLiteral("full: ") + markup);
            // Looks at the labels that paint the text as well as at the box's own property; labels
            // with other contents are passed over.
            for (QLabel* label : box.findChildren<QLabel*>())
                if (label->text() == markup)
                    EXPECT_EQ(label->textFormat(), Qt::PlainText);
        },
        Qt::Key_Escape);
    // The default is Yes here and Escape still answers No, so the escape answer does not follow
    // the default.
    EXPECT_EQ(platform.messageBox(nullptr, markup, markup, Buttons::YesNo, Icon::Question,
                                  Answer::Yes, QStringLiteral("full: ") + markup),
              Answer::No);
}

// A question with Cancel: Escape and the close box cancel, never answer No.
TEST(QtPlatformMessageBox, EscapeCancelsAQuestionWithCancel) {
    QtPlatform platform;
    whenMessageBoxShows(
        [](QMessageBox& box) {
            EXPECT_EQ(box.buttons().size(), 3);
            EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::Cancel));
        },
        Qt::Key_Escape);
    EXPECT_EQ(platform.askYesNoCancel(nullptr, "Keep yours?", Icon::Exclamation, Answer::Yes),
              Answer::Cancel);
    // The timer fires once, so the second box needs a check of its own. Return now takes the
    // default, Yes, where Escape gave Cancel.
    whenMessageBoxShows([](QMessageBox&) {}, Qt::Key_Return);
    EXPECT_EQ(platform.askYesNoCancel(nullptr, "Keep yours?", Icon::Exclamation, Answer::Yes),
              Answer::Yes);
}

TEST(QtPlatformMessageBox, OkBoxHasOneButtonAndNoIcon) {
    QtPlatform platform;
    whenMessageBoxShows(
        [](QMessageBox& box) {
            EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
            // An ASSERT, because front() below needs a list that is not empty.
            ASSERT_EQ(box.buttons().size(), 1);
            EXPECT_EQ(box.buttons().front(), box.button(QMessageBox::Ok));
        },
        Qt::Key_Return);
    EXPECT_EQ(
        platform.messageBox(nullptr, "An error", "Vantrel", Buttons::Ok, Icon::None, Answer::Ok),
        Answer::Ok);
}

// Qt stacks override cursors: each set pushes one and each restore pops one. The platform may hold
// at most one entry, so Hourglass, Hourglass, Default must end with none; a second push would
// leave a wait cursor behind.
TEST(QtPlatformMousePointer, IsOneStateNotAStack) {
    {
        QtPlatform platform;
        platform.setMousePointer(MousePointer::Hourglass);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // A second hourglass needs no second reset.
        platform.setMousePointer(MousePointer::Hourglass);
        platform.setMousePointer(MousePointer::Default);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // Resetting an arrow that was never changed restores nobody else's cursor.
        QApplication::setOverrideCursor(Qt::CrossCursor);
        // The platform shows the arrow at this point, so Default must not pop: the only entry on
        // the stack is the test's cross cursor.
        platform.setMousePointer(MousePointer::Default);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        // Takes the test's own cursor off, so that the check after the block sees only what the
        // platform leaves.
        QApplication::restoreOverrideCursor();
        platform.setMousePointer(MousePointer::Hourglass);
    }
    // A platform that ends while showing the hourglass puts the arrow back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// One stroke and the state it must lead to, starting from "alpha beta" with "alpha" selected and
// "clip" on the clipboard.
struct PostedKeyCase {
    KeyStroke keys;
    QString textAfter;
    QString clipboardAfter;
};

class QtPlatformSendKeys : public ::testing::TestWithParam<PostedKeyCase> {};

TEST_P(QtPlatformSendKeys, ReachTheFocusedFieldOnlyAfterTheCallReturns) {
    const PostedKeyCase& c = GetParam();
    QWidget window;
    auto* focused = new QLineEdit("alpha beta", &window);
    // A second field without focus, which would show a stroke delivered to the wrong widget.
    auto* other = new QLineEdit("other", &window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    focused->setFocus();
    // Selects "alpha" without the blank after it, which is why a cut leaves " beta".
    focused->setSelection(0, 5);
    QApplication::clipboard()->setText("clip");

    QtPlatform platform;
    platform.sendKeys(c.keys);
    EXPECT_EQ(focused->text(), "alpha beta") << "the keys were handled before the call returned";

    // Delivers the posted strokes; until here the field has to be unchanged.
    QCoreApplication::processEvents();
    EXPECT_EQ(focused->text(), c.textAfter);
    EXPECT_EQ(QApplication::clipboard()->text(), c.clipboardAfter);
    EXPECT_EQ(other->text(), "other");
}

// Shift+Delete cuts, Ctrl+Insert copies and Shift+Insert pastes. The paste replaces the selected
// "alpha" with "clip", giving "clip beta", and leaves the clipboard as it was.
INSTANTIATE_TEST_SUITE_P(
    CutCopyPaste, QtPlatformSendKeys,
    ::testing::Values(PostedKeyCase{{Qt::Key_Delete, Qt::ShiftModifier}, " beta", "alpha"},
                      PostedKeyCase{{Qt::Key_Insert, Qt::ControlModifier}, "alpha beta", "alpha"},
                      PostedKeyCase{{Qt::Key_Insert, Qt::ShiftModifier}, "clip beta", "clip"}));

TEST(QtPlatformFiles, FileExistsIsTrueOnlyForFiles) {
    QtPlatform platform;
    EXPECT_TRUE(platform.fileExists(QCoreApplication::applicationFilePath()));
    EXPECT_FALSE(platform.fileExists(QCoreApplication::applicationDirPath()));
    EXPECT_FALSE(platform.fileExists(QCoreApplication::applicationDirPath() + "/no-such-file"));
}

// Only the very file named starts: a bare name is not looked up along PATH.
TEST(QtPlatformFiles, StartProgramStartsOnlyAnAbsolutePathToAnExecutableFile) {
#ifdef Q_OS_UNIX
    vantrel::testing::TempDir dir;
    const QString marker = dir.filePath("started");
    const QString tool = dir.filePath("vantrel-probe-tool");
    {
        // The inner block closes the script before it is started: its text must be on disk, and
        // Linux refuses to execute a file still open for writing.
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(marker).toUtf8());
    }
    // Makes the tool executable, so the refusals below come from how it is named and not from its
    // permissions.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray oldPath = qgetenv("PATH");
    // With the folder on PATH and also the working folder, both the bare name and the "./" name
    // would lead to the tool if they were looked up.
    qputenv("PATH", dir.folder().toUtf8() + ":" + oldPath);
    const QString oldDir = QDir::currentPath();
    QDir::setCurrent(dir.folder());

#ifdef Q_OS_LINUX
    // A program started detached becomes this process's child once its
    // starter has ended: whether a refused start ran anything shows at once,
    // without waiting for what it would have done.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
#endif
    QtPlatform platform;
    EXPECT_FALSE(platform.startProgram("vantrel-probe-tool")) << "found along PATH";
    EXPECT_FALSE(platform.startProgram("./vantrel-probe-tool")) << "found in the working folder";
    EXPECT_FALSE(platform.startProgram(dir.folder())) << "a folder";
    EXPECT_FALSE(platform.startProgram(dir.filePath("missing")));
#ifdef Q_OS_LINUX
    errno = 0;
    // With WNOHANG, 0 would mean a child still running and a positive number one that has ended;
    // only -1 with ECHILD means there is no child at all.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a refused start left a process";
    EXPECT_EQ(errno, ECHILD);
#endif
    EXPECT_FALSE(QFile::exists(marker));

    EXPECT_TRUE(platform.startProgram(tool));
#ifdef Q_OS_LINUX
    // The one started comes back the same way, and has touched the marker when it ends.
    int status = 0;
    // Blocks until the script ends, so the marker can be checked right afterwards without polling.
    EXPECT_GT(waitpid(-1, &status, 0), 0) << "the started program was not seen";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(QFile::exists(marker));
#endif
    // Where the child cannot be waited for, the marker is polled for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));

    QDir::setCurrent(oldDir);
    qputenv("PATH", oldPath);
#else
    GTEST_SKIP() << "needs a shell script";
#endif
}

#include "platform/QtPlatform.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using namespace vantrel::platform;

TEST(QtPlatformQuit, EndsTheApplicationFromInsideANestedEventLoop) {
    QtPlatform platform;
    bool innerEnded = false;
    QTimer::singleShot(0, [&] {
        QEventLoop inner; // stands for a modal dialog that is open when the user quits
        QTimer::singleShot(0, [&] { platform.quit(); });
        inner.exec();
        innerEnded = true;
    });
    // Without quit() ending it, the application would run until this timer.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(innerEnded);
}

// A stop that comes before the application's loop runs (while the main
// window is being made) still ends the run once the loop starts, and the
// message the window was about to give opens no box that would keep it alive.
TEST(QtPlatformQuit, EndsARunStoppedBeforeItsLoopAndOpensNoDialogAfterwards) {
    QtPlatform platform;
    bool boxShown = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            boxShown = true;
            box->close();
        }
    });
    watcher.start(50);

    platform.quit();
    const Answer answer = platform.askYesNoCancel(nullptr, QStringLiteral("Save the analysis?"),
                                                  Icon::Question, Answer::Yes);
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(answer, Answer::Cancel) << "the answer of the Escape key, which stores nothing";

    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
}

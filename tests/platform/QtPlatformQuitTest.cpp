#include "platform/QtPlatform.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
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

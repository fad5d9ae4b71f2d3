#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#ifndef _WIN32
#include <unistd.h>
#endif

// Root writes every file whatever its permissions, so tests of read-only
// files run as "nobody" when started as root (as in CI).
// Windows has no root: a read-only attribute holds for every user.
int main(int argc, char** argv) {
#ifndef _WIN32
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        std::perror("cannot run as nobody");
        return 1;
    }
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

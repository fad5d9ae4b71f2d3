#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

// Root writes every file whatever its permissions, so tests of read-only
// files run as "nobody" when started as root (as in CI).
int main(int argc, char** argv) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
        std::perror("cannot run as nobody");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

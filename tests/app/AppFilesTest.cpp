// Which database a run uses is decided in one place, the same for the window
// and for every command, whatever the application's name is at that moment.
#include "platform/AppFiles.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using vantrel::platform::Installation;

TEST(AppFiles, TheAnalystsFoldersDoNotDependOnTheApplicationsName) {
    vantrel::testing::TempDir home;
    qputenv("XDG_DATA_HOME", (home.folder() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.folder() + "/config").toLocal8Bit());
    int argc = 1;
    char name[] = "vantrel";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    // A command runs before the window names the application: it is then
    // named after the executable.
    const Installation command = Installation::ofThisProgram();
    QCoreApplication::setApplicationName(QStringLiteral("Vantrel"));
    const Installation window = Installation::ofThisProgram();
    EXPECT_EQ(command.userDataDir, home.folder() + "/data/Vantrel");
    EXPECT_EQ(command.settingsFile, home.folder() + "/config/Vantrel/vantrel.ini");
    EXPECT_EQ(window.userDataDir, command.userDataDir);
    EXPECT_EQ(window.settingsFile, command.settingsFile);
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
}

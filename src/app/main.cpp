#include "CommandLine.h"
#include "DataCommands.h"
#include "ScoreJobs.h"
#include "forms/AppIcon.h"
#include "forms/AppInfo.h"
#include "forms/FrmSplash.h"
#include "forms/FrmStrain.h"
#include "forms/StartUp.h"
#include "forms/TeamPassword.h"
#include "forms/VersionInfo.h"
#include "platform/AppFiles.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <iostream>
#include <memory>

namespace {

using vantrel::app::CommandLine;

// Prints what the command line asked to print; true when the run ends here.
bool finishes(const CommandLine& command) {
    if (command.action != CommandLine::Action::Exit)
        return false;
    std::fputs(command.output.toLocal8Bit().constData(), stdout);
    std::fputs(command.error.toLocal8Bit().constData(), stderr);
    return true;
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    // Help, version and mistakes are answered before any window or display is needed.
    CommandLine command = vantrel::app::parseCommandLine(argumentsOf(argc, argv));
    if (finishes(command))
        return command.exitCode;
    if (!command.database.isEmpty()) {
        const QString problem = vantrel::platform::checkChosenDatabase(command.database);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "vantrel: %s\n", problem.toLocal8Bit().constData());
            return 1;
        }
    }

    if (command.action == CommandLine::Action::CreateTeamDatabase)
        return vantrel::app::createTeamDatabaseCommand(command.teamDatabase.toStdString(),
                                                       std::cout, std::cerr,
                                                       vantrel::app::terminalPasswordPrompt());
    if (command.action == CommandLine::Action::CopyAnalyses)
        return vantrel::app::copyAnalysesCommand(command.copyFrom.toStdString(),
                                                 command.copyTo.toStdString(), std::cout, std::cerr,
                                                 vantrel::app::terminalPasswordPrompt());
    if (command.action == CommandLine::Action::ScoreJobs)
        return vantrel::app::scoreJobsCommand(command.scoreJobsIn.toStdU16String(),
                                              command.scoreJobsOut.toStdU16String(), std::cout,
                                              std::cerr);
    if (command.action == CommandLine::Action::ImportAccess)
        return vantrel::app::importAccessCommand(
            command.importFrom.toStdString(), command.importTo.toStdString(), std::cout, std::cerr);
    if (command.action == CommandLine::Action::ExportCsv) {
        // Only the program's folder is needed to find the usual database: no display.
        QCoreApplication core(argc, argv);
        const vantrel::platform::LocatedFiles files = vantrel::platform::locateAppFiles(
            vantrel::platform::Installation::ofThisProgram(), command.database);
        if (!files.error.isEmpty()) {
            std::fprintf(stderr, "vantrel: %s\n", files.error.toLocal8Bit().constData());
            return 1;
        }
        return vantrel::app::exportCsvCommand(files.files.database.toStdString(),
                                              command.csvFile.toStdString(), std::cout, std::cerr);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(vantrel::forms::kApplicationTitle);
    QApplication::setApplicationVersion(vantrel::forms::kApplicationVersion);
    QApplication::setWindowIcon(vantrel::forms::applicationIcon());
    if (command.action == CommandLine::Action::ParseAfterToolkit) {
        command = vantrel::app::parseCommandLine(QCoreApplication::arguments());
        if (finishes(command))
            return command.exitCode;
    }

    const vantrel::platform::LocatedFiles located = vantrel::platform::locateAppFiles(
        vantrel::platform::Installation::ofThisProgram(), command.database);
    if (!located.error.isEmpty()) {
        std::fprintf(stderr, "vantrel: %s\n", located.error.toLocal8Bit().constData());
        return 1;
    }

    vantrel::platform::QtPlatform platform;
    // The splash loads and shows the main window, which lives until the run ends.
    vantrel::forms::StartUp startUp(located.files);
    std::unique_ptr<vantrel::forms::FrmStrain> window;
    QPointer<vantrel::forms::FrmSplash> splash =
        new vantrel::forms::FrmSplash([&] { return startUp.showStrainWindow(window, platform); });
    splash->show();
    splash->activateWindow();
    const int result = QApplication::exec();
    delete splash;
    // The team database's password is overwritten, not left to the freed memory.
    window.reset();
    vantrel::forms::forgetTeamPasswords();
    return result;
}

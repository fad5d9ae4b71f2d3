#include "CommandLine.h"
#include "DataCommands.h"
#include "Log.h"
#include "ScoreJobs.h"
#include "SuggestExertions.h"
#include "forms/main/DatabaseCommands.h"
#include "forms/main/FrmStrain.h"
#include "forms/main/StartUp.h"
#include "forms/shared/AppIcon.h"
#include "forms/shared/AppInfo.h"
#include "forms/shared/TeamPassword.h"
#include "forms/shared/Translations.h"
#include "forms/shared/VersionInfo.h"
#include "forms/splash/FrmSplash.h"
#include "forms/timing/FramePlayer.h"
#include "platform/AppFiles.h"
#include "platform/QtPlatform.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>
#endif

#include <climits>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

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

#ifdef _WIN32

// The command line as Windows keeps it, in UTF-16: argv holds it in the
// code page of the system, which cannot spell every name.
QStringList argumentsOf(int, char**) {
    QStringList arguments;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments += QString::fromWCharArray(wide[i]);
        LocalFree(wide);
    }
    return arguments;
}

// What the data layer takes for a file or a server: UTF-8.
std::string nativeBytes(const QString& argument) {
    const std::u8string name = vantrel::platform::nativePath(argument).u8string();
    return std::string(name.begin(), name.end());
}

// A program of the Windows subsystem has no console of its own: one started
// from a console writes its answers (--help, messages) to that console,
// unless they already go to a file or a pipe.
void reachParentConsole() {
    const auto missing = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    if (!missing(STD_OUTPUT_HANDLE) && !missing(STD_ERROR_HANDLE))
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (missing(STD_OUTPUT_HANDLE))
        (void)!std::freopen("CONOUT$", "w", stdout);
    if (missing(STD_ERROR_HANDLE))
        (void)!std::freopen("CONOUT$", "w", stderr);
}

#else

// Whole, also a file name that is no UTF-8 (vantrel::platform::nativePath gives its bytes back).
QStringList argumentsOf(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments += vantrel::platform::fromNativeName(argv[i]);
    return arguments;
}

std::string nativeBytes(const QString& argument) {
    return vantrel::platform::nativePath(argument).native();
}

#endif

int failWith(const QString& problem) {
    std::fprintf(stderr, "vantrel: %s\n", problem.toLocal8Bit().constData());
    return 1;
}

#ifdef NAME_MAX
constexpr std::size_t kLongestName = NAME_MAX;
#else
constexpr std::size_t kLongestName = 255; // Windows: 255 UTF-16 units
#endif

// The commands that run without a window; nothing when the command line asks for the window.
// A database file the window is to open and that is not there, in a folder
// where it could be made: the window offers to make it. Anything else (a
// folder, a name no file can have, a command without a window) is an error
// as before.
bool windowMayCreate(const CommandLine& command) {
    if (command.action != CommandLine::Action::OpenWindow || command.database.isEmpty() ||
        vantrel::platform::isServerAddress(command.database))
        return false;
    const QFileInfo file(command.database);
    const QFileInfo folder(file.absolutePath());
    const std::filesystem::path path = vantrel::platform::nativePath(command.database);
    std::error_code unknown;
    // symlink_status: a link that leads nowhere is there all the same. A
    // missing file sets the error too; only not_found says it is not there.
    return std::filesystem::symlink_status(path, unknown).type() ==
               std::filesystem::file_type::not_found &&
           folder.isDir() && folder.isWritable() && path.filename().native().size() <= kLongestName;
}

// Whether the window system the run would use is out of reach (a session
// without a display); the toolkit would then end the run with an abort.
bool noDisplayToAsk() {
#ifdef _WIN32
    // A Windows session always has its desktop.
    return false;
#endif
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::optional<int> runWithoutWindow(const CommandLine& command, int argc, char** argv) {
    if (!command.database.isEmpty() && !windowMayCreate(command)) {
        const QString problem = vantrel::platform::checkChosenDatabase(command.database);
        if (!problem.isEmpty())
            return failWith(problem);
    }
    switch (command.action) {
    case CommandLine::Action::CreateTeamDatabase:
        return vantrel::app::createTeamDatabaseCommand(command.teamDatabase.toStdString(),
                                                       std::cout, std::cerr,
                                                       vantrel::app::terminalPasswordPrompt());
    case CommandLine::Action::CopyAnalyses:
        return vantrel::app::copyAnalysesCommand(nativeBytes(command.copyFrom),
                                                 nativeBytes(command.copyTo), std::cout, std::cerr,
                                                 vantrel::app::terminalPasswordPrompt());
    case CommandLine::Action::ScoreJobs:
        return vantrel::app::scoreJobsCommand(
            vantrel::platform::nativePath(command.scoreJobsIn),
            vantrel::platform::nativePath(command.scoreJobsOut), std::cout, std::cerr,
            command.exactCsv ? vantrel::data::CsvTexts::Exact
                             : vantrel::data::CsvTexts::SpreadsheetSafe,
            // The figures of its messages as the session writes numbers.
            QLocale::system().decimalPoint() == QLatin1String(",") ? ',' : '.');
    case CommandLine::Action::SuggestExertions: {
        vantrel::app::SuggestExertionsRequest request;
        request.video = vantrel::platform::nativePath(command.suggestVideo);
        request.out = vantrel::platform::nativePath(command.suggestOut);
        request.x = command.regionX;
        request.y = command.regionY;
        request.width = command.regionWidth;
        request.height = command.regionHeight;
        request.from = command.suggestFrom;
        request.to = command.suggestTo;
        request.progress = command.suggestProgress;
        return vantrel::app::suggestExertionsCommand(request, std::cout, std::cerr);
    }
    case CommandLine::Action::ImportAccess:
        return vantrel::app::importAccessCommand(vantrel::platform::nativePath(command.importFrom),
                                                 vantrel::platform::nativePath(command.importTo),
                                                 std::cout, std::cerr);
    case CommandLine::Action::ExportCsv: {
        // Only the program's folder is needed to find the usual database: no display.
        std::optional<QCoreApplication> core;
        if (QCoreApplication::instance() == nullptr)
            core.emplace(argc, argv);
        const vantrel::platform::LocatedFiles files =
            vantrel::platform::locateThisRunsFiles(command.database);
        if (!files.error.isEmpty())
            return failWith(files.error);
        return vantrel::app::exportCsvCommand(
            vantrel::platform::nativePath(files.files.database),
            vantrel::platform::nativePath(command.csvFile), std::cout, std::cerr,
            command.exactCsv ? vantrel::data::CsvTexts::Exact
                             : vantrel::data::CsvTexts::SpreadsheetSafe);
    }
    default:
        return std::nullopt;
    }
}

// --verbose switches every logging category on, for the window and the commands alike.
void logAsAsked(const CommandLine& command) {
    if (command.verbose)
        vantrel::app::beVerbose();
    qCDebug(vantrel::app::lcApp).noquote()
        << "Vantrel" << vantrel::forms::kApplicationVersion << "on Qt" << qVersion();
}

int run(int argc, char** argv) {
    vantrel::app::routeLayerLogs();
    // Help, version and mistakes are answered before any window or display is needed.
    CommandLine command = vantrel::app::parseCommandLine(argumentsOf(argc, argv));
    if (finishes(command))
        return command.exitCode;
    logAsAsked(command);
    if (const std::optional<int> status = runWithoutWindow(command, argc, argv))
        return *status;
    // A missing file cannot be offered for creation without a display to ask on.
    if (windowMayCreate(command) && noDisplayToAsk())
        return failWith(vantrel::platform::checkChosenDatabase(command.database));

    vantrel::forms::timing::chooseMediaBackend();
    QApplication app(argc, argv);
    QApplication::setApplicationName(vantrel::forms::kApplicationTitle);
    QApplication::setApplicationVersion(vantrel::forms::kApplicationVersion);
    QApplication::setWindowIcon(vantrel::forms::applicationIcon());
    vantrel::forms::installTranslations(app);
    if (command.action == CommandLine::Action::ParseAfterToolkit) {
        command = vantrel::app::parseCommandLine(QCoreApplication::arguments());
        if (finishes(command))
            return command.exitCode;
        logAsAsked(command);
        if (const std::optional<int> status = runWithoutWindow(command, argc, argv))
            return *status;
    }

    vantrel::platform::QtPlatform platform;
    if (windowMayCreate(command) &&
        !vantrel::forms::offerToCreateDatabase(platform, command.database))
        return failWith(vantrel::platform::checkChosenDatabase(command.database));
    const vantrel::platform::LocatedFiles located =
        vantrel::platform::locateThisRunsFiles(command.database);
    if (!located.error.isEmpty())
        return failWith(located.error);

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

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    reachParentConsole();
#endif
    // Every failure of a run is a message and exit status 1, never an abort.
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "vantrel: %s\n", error.what());
    } catch (...) {
        std::fputs("vantrel: the run ended on an unexpected failure.\n", stderr);
    }
    return 1;
}

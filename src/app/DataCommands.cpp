/*
 * Runs database tasks without a window: import from Access, CSV export, making a team database and
 * copying analyses. Each command hands the work to the access or data layer, reports success on
 * out, turns a std::exception from its try block into a message on err, and returns 0 for success
 * or 1 for failure. The two that can reach a server pass a PasswordPrompt down instead of calling
 * it themselves. terminalPasswordPrompt() makes such a prompt, in one form for the Windows console
 * and one for a POSIX terminal; both return a password only when its line was ended.
 */
#include "DataCommands.h"

#include "access/AccessError.h"
#include "access/StrainImport.h"
#include "data/CsvExport.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/OpenStore.h"
#include "data/OutputFile.h"
#include "data/postgres/PostgresStore.h"
#include "data/postgres/ServerAddress.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <ostream>

namespace vantrel::app {

int importAccessCommand(const std::filesystem::path& accessFile,
                        const std::filesystem::path& newDatabase, std::ostream& out,
                        std::ostream& err) {
    try {
        const access::ImportResult result = access::importAccessDatabase(accessFile, newDatabase);
        out << result.analyses << (result.analyses == 1 ? " analysis" : " analyses")
            << " brought over into \"" << newDatabase.string() << "\".\n";
        if (!result.keptOriginal.empty())
            out << "The Access file is kept unchanged as \"" << result.keptOriginal.string()
                << "\".\n";
        return 0;
    } catch (const std::exception& error) {
        err << "vantrel: " << error.what() << " Nothing was written.\n";
        return 1;
    }
}

int exportCsvCommand(const std::filesystem::path& database, const std::filesystem::path& csvFile,
                     std::ostream& out, std::ostream& err, data::CsvTexts texts) {
    try {
        // Reading needs no write access: a read-only file exports as well.
        const auto opened = data::Database::open(database, data::kDefaultBusyTimeout,
                                                 data::Database::Access::ReadOnly);
        const std::optional<data::CsvExportCounts> written =
            data::exportCsvWithJobs(*opened, csvFile, {}, texts);
        // An empty result is reported as 0 analyses and still counts as success.
        const std::uint64_t analyses = written ? written->analyses : 0;
        out << analyses << (analyses == 1 ? " analysis" : " analyses") << " exported to \""
            << csvFile.string() << "\".\n";
        // The files beside the main one are named only when their count is present; a count that
        // is present but zero would still be printed, as "0 jobs".
        if (written && written->jobs)
            out << *written->jobs << (*written->jobs == 1 ? " job" : " jobs")
                << " rated with the Revised Strain Index exported to \""
                << data::jobsCsvFile(csvFile).string() << "\".\n";
        if (written && written->timingStudies)
            out << *written->timingStudies
                << (*written->timingStudies == 1 ? " timing study" : " timing studies")
                << " exported to \"" << data::timingCsvFile(csvFile).string() << "\".\n";
        return 0;
    } catch (const std::exception& error) {
        err << "vantrel: " << error.what() << " No file was written.\n";
        return 1;
    }
}

int createTeamDatabaseCommand(const std::string& uri, std::ostream& out, std::ostream& err,
                              const data::PasswordPrompt& prompt) {
    // The messages show this description and not the URI as it was given.
    const std::string name = data::postgres::describeServer(uri).value_or("(unreadable URI)");
    try {
        using data::postgres::TeamDatabaseResult;
        // The starting value decides the message if the call leaves jobTables alone: the tables
        // are then reported as there already. Table Strain has its own result, so one can be new
        // while the other is old.
        TeamDatabaseResult jobTables = TeamDatabaseResult::AlreadyThere;
        if (data::postgres::createTeamDatabase(uri, prompt, {}, &jobTables) ==
            TeamDatabaseResult::Created)
            out << "Table Strain was made in the team database \"" << name << "\".\n";
        else
            out << "The team database \"" << name
                << "\" already has table Strain; it was left as it was.\n";
        if (jobTables == TeamDatabaseResult::Created)
            out << "The tables of jobs rated with the Revised Strain Index (RevisedStrainJob, "
                   "RevisedStrainTask, RevisedStrainSubtask) were made beside it.\n";
        else
            out << "The tables of jobs rated with the Revised Strain Index were there already; "
                   "they were left as they were.\n";
        out << "The tables of timing studies and stills (TimingStudy, TimingMark, TimingStill) "
               "are there beside them.\n";
        return 0;
    } catch (const std::exception& error) {
        err << "vantrel: " << error.what() << "\n";
        return 1;
    }
}

int copyAnalysesCommand(const std::string& from, const std::string& to, std::ostream& out,
                        std::ostream& err, const data::PasswordPrompt& prompt) {
    try {
        // FROM is opened before TO is looked at, so that a source that fails to open leaves no new
        // file behind.
        const auto source = data::openStoreForReading(from, prompt);
        std::int64_t copied = 0;
        std::string targetName;
        // Through u8string the bytes are taken as UTF-8 on every platform; from a plain string,
        // Windows would read them in its own code page.
        const std::filesystem::path toPath(std::u8string(to.begin(), to.end()));
        std::error_code unknown;
        // The URI test comes first, so that a server address is never looked up as a file name.
        // With the error_code, exists() answers false on a failure instead of throwing.
        if (!data::postgres::isServerUri(to) && std::filesystem::exists(toPath, unknown)) {
            // A device, a pipe or a folder holds no database to add to, and is not
            // opened; a link to a database adds to the database it leads to.
            const std::filesystem::path reached = std::filesystem::canonical(toPath, unknown);
            if (const auto refusal = data::notAFileRefusal(reached, data::notAFile(reached))) {
                err << "vantrel: " << refusal->english() << " Nothing was copied.\n";
                return 1;
            }
        }
        if (!data::postgres::isServerUri(to) && !std::filesystem::exists(toPath, unknown)) {
            // Not a database's journal either, which SQLite would take for its own.
            const std::string problem = data::databaseTargetProblem(
                toPath, data::postgres::isServerUri(from)
                            ? std::filesystem::path()
                            : std::filesystem::path(std::u8string(from.begin(), from.end())));
            if (!problem.empty()) {
                err << "vantrel: " << problem << " Nothing was copied.\n";
                return 1;
            }
            copied = data::copyAnalysesToNewFile(*source, toPath);
            targetName = to;
        } else {
            const auto target = data::openStore(to, {.prompt = prompt});
            // Two different texts can lead to the same table, so the opened stores are compared
            // rather than from and to. Without this check a table would be copied into itself.
            if (source->sameTable(*target)) {
                err << "vantrel: \"" << source->name()
                    << "\" is both FROM and TO; nothing was copied.\n";
                return 1;
            }
            copied = data::copyAnalyses(*source, *target);
            targetName = target->name();
        }
        out << copied << (copied == 1 ? " analysis" : " analyses") << " copied from \""
            << source->name() << "\" to \"" << targetName << "\".\n";
        return 0;
    } catch (const data::DatabaseError& error) {
        // Here the copy may have gone through although it ended in an error, so the message must
        // not say that nothing was copied: a second run could double the analyses.
        if (error.kind() == data::DatabaseError::Kind::OutcomeUnknown)
            err << "vantrel: " << error.what()
                << " Look at the analyses in TO before you copy again, so that none is copied "
                   "twice.\n";
        else
            err << "vantrel: " << error.what() << " Nothing was copied.\n";
    } catch (const std::exception& error) {
        // A failure of the file system itself.
        err << "vantrel: " << error.what() << " Nothing was copied.\n";
    }
    // Both handlers end up here; every success has returned 0 above.
    return 1;
}

#ifdef _WIN32

namespace {

// The first call, without a buffer, only measures; the second fills a string of that size. As the
// length is passed, no terminating zero is counted: the two bytes of "é" give one wide character.
// An empty text measures 0 and stays empty.
std::wstring wide(const std::string& text) {
    std::wstring out(static_cast<std::size_t>(MultiByteToWideChar(
                         CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0)),
                     L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                        static_cast<int>(out.size()));
    return out;
}

// Measures and fills as wide() does. The last two arguments must be null for CP_UTF8, or the call
// fails.
std::string utf8(const std::wstring& text) {
    std::string out(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(),
                                                                 static_cast<int>(text.size()),
                                                                 nullptr, 0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                        static_cast<int>(out.size()), nullptr, nullptr);
    return out;
}

} // namespace

// The console itself, not standard input and output (which may be files or
// pipes): the question is written to it and the password read from it
// without echo, in UTF-16 so that any character can be typed.
data::PasswordPrompt terminalPasswordPrompt() {
    return [](const data::PasswordRequest& request) -> std::optional<std::string> {
        // Write access is needed as well as read access, because FlushConsoleInputBuffer() below
        // asks for it.
        const HANDLE in = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
        if (in == INVALID_HANDLE_VALUE)
            return std::nullopt;
        const HANDLE out = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
        // Does nothing when the output side could not be opened; the password can then still be
        // typed, only without a visible question.
        const auto say = [out](const std::wstring& text) {
            DWORD written = 0;
            if (out != INVALID_HANDLE_VALUE)
                WriteConsoleW(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        };
        std::string ask = request.again ? "That password was not accepted. " : "";
        ask +=
            "Password of " + request.user + " for the team database \"" + request.server + "\": ";
        say(wide(ask));
        DWORD saved = 0;
        const bool isConsole = GetConsoleMode(in, &saved) != 0;
        // Line input lets the console handle the backspace key, so that corrected characters never
        // reach the loop. Only the echo bit is cleared; the other modes stay as they were.
        if (isConsole)
            SetConsoleMode(in, (saved | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) &
                                   ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
        std::wstring password;
        wchar_t c = 0;
        DWORD got = 0;
        bool ended = false;
        // A read that fails or gives nothing ends the loop with ended still false, which marks the
        // input as broken off.
        while (ReadConsoleW(in, &c, 1, &got, nullptr) && got == 1) {
            if (c == L'\n' || c == L'\r') {
                ended = true;
                break;
            }
            password += c;
        }
        // The line's end after CR is still waiting to be read.
        if (isConsole) {
            FlushConsoleInputBuffer(in);
            // The mode belongs to the console and not to this handle, so it would outlast the
            // program: without this the user's shell would be left without echo.
            SetConsoleMode(in, saved);
        }
        // The user's Enter was not echoed, so the cursor still stands behind the question.
        say(L"\r\n");
        // Converted only once complete: a character above U+FFFF arrives as two units, which
        // cannot be converted one by one.
        std::string typed = utf8(password);
        // Wiped after the conversion has read it. SecureZeroMemory is used because a compiler may
        // drop a plain memset of memory that is not read again.
        SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
        if (out != INVALID_HANDLE_VALUE)
            CloseHandle(out);
        CloseHandle(in);
        // Enter alone gives an empty password, which is not the same as no password: that is
        // nullopt.
        if (!ended) {
            SecureZeroMemory(typed.data(), typed.size());
            return std::nullopt;
        }
        return typed;
    };
}

#else

data::PasswordPrompt terminalPasswordPrompt() {
    return [](const data::PasswordRequest& request) -> std::optional<std::string> {
        // /dev/tty is the controlling terminal even when standard input and output are redirected.
        // A process without one, such as a background service, fails here and gets nullopt.
        const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY);
        if (tty < 0)
            return std::nullopt;
        std::string ask = request.again ? "That password was not accepted. " : "";
        ask +=
            "Password of " + request.user + " for the team database \"" + request.server + "\": ";
        (void)!::write(tty, ask.data(), ask.size());
        termios saved{};
        const bool isTerminal = tcgetattr(tty, &saved) == 0;
        if (isTerminal) {
            // Changes a copy, so that saved can restore the exact settings. Line editing stays on,
            // and the terminal hands over a line only when it is finished.
            termios quiet = saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            // TCSAFLUSH also throws away what was typed before the question, which would otherwise
            // become the start of the password.
            tcsetattr(tty, TCSAFLUSH, &quiet);
        }
        std::string password;
        char c = 0;
        bool ended = false;
        // End of input (Ctrl+D on an empty line) gives 0 and an error gives -1; both leave ended
        // false. Bytes are kept as the terminal sends them, without conversion.
        while (::read(tty, &c, 1) == 1) {
            if (c == '\n' || c == '\r') {
                ended = true;
                break;
            }
            password += c;
        }
        // Comes before both returns, so that echo is back on after broken-off input too.
        if (isTerminal)
            tcsetattr(tty, TCSAFLUSH, &saved);
        (void)!::write(tty, "\n", 1);
        ::close(tty);
        if (!ended)
            return std::nullopt;
        return password;
    };
}

#endif

} // namespace vantrel::app

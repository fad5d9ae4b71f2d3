#pragma once

// The program run as a shell runs it, with exactly the environment a test
// gives (HOME is the run's folder), so that what it writes to standard error
// can be read whole: the log of --verbose and QT_LOGGING_RULES among it.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantrel::testing {

struct LoggedRun {
    int status = -1; // the exit status; -1 when the run did not exit
    std::string out;
    std::string err;
    std::string terminal; // what it wrote to its terminal (the password prompts)
};

namespace detail {

inline std::string readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] inline void execProgram(const std::vector<std::string>& arguments,
                                     const std::filesystem::path& folder,
                                     const std::vector<std::string>& environment) {
    const std::filesystem::path out = folder / ".run-out";
    const std::filesystem::path err = folder / ".run-err";
    const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (o < 0 || e < 0 || dup2(o, STDOUT_FILENO) < 0 || dup2(e, STDERR_FILENO) < 0 ||
        chdir(folder.c_str()) != 0)
        _exit(127);
    const char* program = std::getenv("VANTREL_TEST_PROGRAM");
    if (program == nullptr)
        program = VANTREL_PROGRAM;
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> variables{"HOME=" + folder.string(), "LANG=C.UTF-8",
                                       "QT_QPA_PLATFORM=offscreen"};
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    execve(program, argv.data(), envp.data());
    _exit(127);
}

} // namespace detail

// Runs the program with arguments in folder, environment ("NAME=value")
// added to HOME, LANG and QT_QPA_PLATFORM. With answers, it runs on a
// terminal of its own and each prompt for a password there ("Password of")
// gets the next answer; once they are used up, the end of the input
// (Ctrl-D). Without answers it has no terminal at all.
// With stopOnceSaid, the run (a window) is sent SIGTERM once its standard
// error holds those words, or after a minute without them.
inline LoggedRun runLogged(const std::vector<std::string>& arguments,
                           const std::filesystem::path& folder,
                           const std::vector<std::string>& environment = {},
                           const std::vector<std::string>& answers = {},
                           const std::string& stopOnceSaid = {}) {
    LoggedRun run;
    pid_t child = -1;
    int terminal = -1;
    if (answers.empty()) {
        child = fork();
        if (child == 0) {
            setsid(); // no controlling terminal: nothing can be asked
            detail::execProgram(arguments, folder, environment);
        }
    } else {
        child = forkpty(&terminal, nullptr, nullptr, nullptr);
        if (child == 0)
            detail::execProgram(arguments, folder, environment);
    }
    if (child < 0)
        return run;
    if (terminal >= 0) {
        // Until the program closes its terminal (it ended), or a minute has
        // passed without a word from it.
        std::size_t answered = 0;
        const std::string prompt = "Password of";
        for (;;) {
            pollfd ready{terminal, POLLIN, 0};
            if (::poll(&ready, 1, 60000) <= 0)
                break;
            char buffer[512];
            const ssize_t got = ::read(terminal, buffer, sizeof buffer);
            if (got <= 0)
                break;
            run.terminal.append(buffer, std::size_t(got));
            std::size_t prompts = 0;
            for (std::size_t at = run.terminal.find(prompt); at != std::string::npos;
                 at = run.terminal.find(prompt, at + 1))
                ++prompts;
            if (prompts > answered) {
                // Typed once the program has turned the echo off, which
                // drops what was typed before.
                termios settings{};
                const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
                while (::tcgetattr(terminal, &settings) == 0 && (settings.c_lflag & ECHO) != 0 &&
                       std::chrono::steady_clock::now() < until) {
                    pollfd more{terminal, POLLIN, 0};
                    if (::poll(&more, 1, 10) > 0) {
                        const ssize_t said = ::read(terminal, buffer, sizeof buffer);
                        if (said <= 0)
                            break;
                        run.terminal.append(buffer, std::size_t(said));
                    }
                }
                // Past the answers, Ctrl-D: the end of the input, as from a
                // person who gives up.
                const std::string line =
                    answered < answers.size() ? answers[answered] + "\n" : std::string("\x04");
                ++answered;
                (void)!::write(terminal, line.data(), line.size());
            }
        }
        if (terminal >= 0)
            ::close(terminal);
    }
    int status = 0;
    if (!stopOnceSaid.empty()) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        bool ended = false;
        while (!ended) {
            ended = waitpid(child, &status, WNOHANG) == child;
            if (ended)
                break;
            if (detail::readWhole(folder / ".run-err").find(stopOnceSaid) != std::string::npos ||
                std::chrono::steady_clock::now() >= until) {
                ::kill(child, SIGTERM);
                break;
            }
            ::poll(nullptr, 0, 20);
        }
        if (!ended)
            waitpid(child, &status, 0);
    } else {
        waitpid(child, &status, 0);
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = detail::readWhole(folder / ".run-out");
    run.err = detail::readWhole(folder / ".run-err");
    std::filesystem::remove(folder / ".run-out");
    std::filesystem::remove(folder / ".run-err");
    return run;
}

} // namespace vantrel::testing

#pragma once

// A program run by a benchmark in a process of its own: its wall time, CPU
// time and peak memory as the kernel counted them, its output kept in a file.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantrel::bench {

struct ProgramRun {
    double seconds = 0;
    double cpuSeconds = 0; // user and system
    double peakMegabytes = 0;
    std::string output; // standard output and error
};

// Runs arguments (the first found on PATH), standard output and error into
// the file output; throws, with what it said, unless it ends with status 0.
inline ProgramRun runProgram(const std::vector<std::string>& arguments,
                             const std::filesystem::path& output) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot start a process");
    if (child == 0) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            _exit(126);
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    ProgramRun run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::ifstream said(output);
    run.output.assign(std::istreambuf_iterator<char>(said), std::istreambuf_iterator<char>());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " " + (arguments.size() > 1 ? arguments[1] : "") +
                                 " failed: " + run.output.substr(0, run.output.find('\n')));
    const auto cpu = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    run.cpuSeconds = cpu(usage.ru_utime) + cpu(usage.ru_stime);
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    return run;
}

} // namespace vantrel::bench

#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vantrel::testing {

// The Jet 4 file kept with the tests.
inline std::filesystem::path jet4Fixture() {
    return std::filesystem::path(VANTREL_ACCESS_TEST_FIXTURES) / "DateTestDatabase.mdb";
}

// The Jet 3 file with accented texts lives in the shared fixtures beside the
// repository, which a clean clone may not have: tests that need it skip.
inline std::filesystem::path jet3Fixture() {
    return std::filesystem::path(VANTREL_SHARED_ACCESS_FIXTURES) / "nwind.mdb";
}

#define VANTREL_REQUIRE_JET3_FIXTURE()                                                             \
    do {                                                                                           \
        if (!std::filesystem::exists(::vantrel::testing::jet3Fixture()))                           \
            GTEST_SKIP() << "the Jet 3 fixture " << ::vantrel::testing::jet3Fixture()              \
                         << " is not there (shared fixtures beside the repository); set "          \
                            "VANTREL_SHARED_ACCESS_FIXTURES when configuring to point at it";      \
    } while (false)

// What a program prints on standard output; the arguments go to it as they are, no shell.
inline std::string runAndCapture(const std::vector<std::string>& arguments, int* status = nullptr) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string output;
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, std::size_t(n));
    }
    close(pipeFds[0]);
    int waitStatus = 0;
    waitpid(child, &waitStatus, 0);
    if (status)
        *status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    return output;
}

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace vantrel::testing

#include "data/OutputFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using vantrel::data::OutputFile;
using vantrel::testing::TempDir;
namespace fs = std::filesystem;

#ifdef _WIN32

using vantrel::data::NotAFile;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::vector<fs::path> filesIn(const fs::path& dir) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

DWORD attributesOf(const fs::path& file) {
    return GetFileAttributesW(file.c_str());
}

// What an output file does with what has the name on Windows: a file is
// replaced in one step and keeps its own attributes (ReplaceFile), Keep never
// replaces, devices, pipes and folders are refused before anything is written,
// and nothing of the work is left beside the target whatever happens.
TEST(OutputFile, ReplacesAFileKeepingItsAttributesAndRefusesWhatIsNotAFile) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path& dir)> prepare; // the target
        OutputFile::Existing existing;
        std::optional<NotAFile> refused; // at construction
        bool fileExists;                 // publishing finds the name taken
    };
    const Case cases[] = {
        {"a new name", [](const fs::path& dir) { return dir / "out.csv"; },
         OutputFile::Existing::Keep, std::nullopt, false},
        {"a new name, replacing", [](const fs::path& dir) { return dir / "out.csv"; },
         OutputFile::Existing::Replace, std::nullopt, false},
        {"a hidden file",
         [](const fs::path& dir) {
             writeFile(dir / "out.csv", "old");
             SetFileAttributesW((dir / "out.csv").c_str(),
                                FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
             return dir / "out.csv";
         },
         OutputFile::Existing::Replace, std::nullopt, false},
        {"a file kept",
         [](const fs::path& dir) {
             writeFile(dir / "out.csv", "old");
             return dir / "out.csv";
         },
         OutputFile::Existing::Keep, std::nullopt, true},
        {"the null device", [](const fs::path&) { return fs::path("NUL"); },
         OutputFile::Existing::Replace, NotAFile::Device, false},
        {"a device by its full name", [](const fs::path&) { return fs::path(L"\\\\.\\COM1"); },
         OutputFile::Existing::Replace, NotAFile::Device, false},
        {"a named pipe", [](const fs::path&) { return fs::path(L"\\\\.\\pipe\\vantrel-out"); },
         OutputFile::Existing::Replace, NotAFile::Pipe, false},
        {"a folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "out.csv");
             return dir / "out.csv";
         },
         OutputFile::Existing::Replace, NotAFile::Folder, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path target = c.prepare(dir.path());
        const bool local = target.parent_path() == dir.path();
        const std::string before = local && fs::is_regular_file(target) ? readFile(target) : "";
        const DWORD attributesBefore = local ? attributesOf(target) : INVALID_FILE_ATTRIBUTES;
        const auto listing = filesIn(dir.path());
        if (c.refused) {
            try {
                OutputFile refused(target);
                ADD_FAILURE() << "made an output file for it";
            } catch (const std::system_error& error) {
                EXPECT_EQ(error.code(), vantrel::data::make_error_code(*c.refused))
                    << error.code().message();
            }
            EXPECT_EQ(filesIn(dir.path()), listing);
            continue;
        }
        {
            OutputFile out(target);
            out.write("new,");
            out.write(std::string(100000, 'x'));
            EXPECT_EQ(readFile(target), before) << "visible only when published";
            if (c.fileExists) {
                try {
                    out.publish(c.existing);
                    ADD_FAILURE() << "replaced a file it was to keep";
                } catch (const std::system_error& error) {
                    EXPECT_EQ(error.code(), std::errc::file_exists) << error.code().message();
                }
            } else {
                out.publish(c.existing);
            }
        }
        EXPECT_EQ(filesIn(dir.path()), std::vector<fs::path>{"out.csv"}) << "nothing left beside";
        if (c.fileExists) {
            EXPECT_EQ(readFile(target), before);
            continue;
        }
        EXPECT_EQ(readFile(target), "new," + std::string(100000, 'x'));
        if (attributesBefore != INVALID_FILE_ATTRIBUTES)
            EXPECT_EQ(attributesOf(target) & FILE_ATTRIBUTE_HIDDEN,
                      attributesBefore & FILE_ATTRIBUTE_HIDDEN)
                << "the replaced file's attributes stay with its name";
    }
}

// A file another program holds open without sharing its deletion cannot be
// replaced: publishing fails, the file keeps what it held, and the work is gone.
TEST(OutputFile, AFileHeldOpenByAnotherProgramIsLeftWhole) {
    TempDir dir;
    const fs::path target = dir.path() / "report.pdf";
    writeFile(target, "the analyst's report");
    const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        OutputFile out(target);
        out.write("a new report");
        EXPECT_THROW(out.publish(OutputFile::Existing::Replace), std::system_error);
    }
    CloseHandle(held);
    EXPECT_EQ(readFile(target), "the analyst's report");
    EXPECT_EQ(filesIn(dir.path()), std::vector<fs::path>{"report.pdf"});
}

// Unpublished, the work goes and the name keeps what it had.
TEST(OutputFile, AnUnpublishedFileLeavesNothing) {
    TempDir dir;
    const fs::path target = dir.path() / "out.csv";
    writeFile(target, "kept");
    {
        OutputFile out(target);
        out.write("dropped");
        EXPECT_EQ(filesIn(dir.path()).size(), 2u) << "the work has a name beside the target";
    }
    EXPECT_EQ(readFile(target), "kept");
    EXPECT_EQ(filesIn(dir.path()), std::vector<fs::path>{"out.csv"});
}

#else

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& bytes, mode_t mode) {
    std::ofstream(file, std::ios::binary) << bytes;
    ASSERT_EQ(::chmod(file.c_str(), mode), 0);
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

struct stat lstatOf(const fs::path& file) {
    struct stat st {};
    EXPECT_EQ(::lstat(file.c_str(), &st), 0) << file;
    return st;
}

// The umask of the test for as long as it lives.
class Umask {
public:
    explicit Umask(mode_t mask) : m_saved(::umask(mask)) {}
    ~Umask() { ::umask(m_saved); }

private:
    mode_t m_saved;
};

void makeSocket(const fs::path& file) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// A character device of the test's own (the null device) where this user may
// make one, else /dev/null itself, which only the refusal may touch.
fs::path device(const fs::path& dir) {
    const fs::path own = dir / "null.csv";
    if (::mknod(own.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        return own;
    return "/dev/null";
}

// What an output file does with what has its name, under two umasks: a new
// file takes the umask's mode, a replaced file keeps its own, and anything
// that is not a regular file is refused, left as it was with nothing beside it.
TEST(OutputFile, KeepsTheModeOfAReplacedFileAndRefusesWhatIsNotAFile) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path& dir)> make;
        // The refusal's words, or nothing where the file is written.
        const char* refused;
        // The mode of the written file under umask 022 and 077.
        mode_t mode022, mode077;
    };
    const Case cases[] = {
        {"a new name", [](const fs::path& dir) { return dir / "out.csv"; }, nullptr, 0644, 0600},
        {"a file only its owner reads",
         [](const fs::path& dir) {
             writeFile(dir / "out.csv", "old", 0600);
             return dir / "out.csv";
         },
         nullptr, 0600, 0600},
        {"a file its group may write",
         [](const fs::path& dir) {
             writeFile(dir / "out.csv", "old", 0664);
             return dir / "out.csv";
         },
         nullptr, 0664, 0664},
        {"a FIFO",
         [](const fs::path& dir) {
             EXPECT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0644), 0);
             return dir / "fifo.csv";
         },
         "it is a named pipe (FIFO), not a file", 0, 0},
        {"a symbolic link to a file",
         [](const fs::path& dir) {
             writeFile(dir / "real.csv", "old", 0600);
             fs::create_symlink("real.csv", dir / "link.csv");
             return dir / "link.csv";
         },
         "it is a symbolic link, which Vantrel never replaces by a file", 0, 0},
        {"a symbolic link that leads nowhere",
         [](const fs::path& dir) {
             fs::create_symlink("nowhere.csv", dir / "link.csv");
             return dir / "link.csv";
         },
         "it is a symbolic link, which Vantrel never replaces by a file", 0, 0},
        {"a folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "folder.csv");
             return dir / "folder.csv";
         },
         "it is a folder, not a file", 0, 0},
        {"a socket",
         [](const fs::path& dir) {
             makeSocket(dir / "socket.csv");
             return dir / "socket.csv";
         },
         "it is a socket, not a file", 0, 0},
        {"a device", device, "it is a device, not a file", 0, 0},
    };
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mask == 022 ? ", umask 022" : ", umask 077"));
            TempDir dir;
            const fs::path target = c.make(dir.path());
            struct stat before {};
            ::lstat(target.c_str(), &before);
            const std::string pointee =
                fs::is_symlink(target) ? readFile(dir.path() / "real.csv") : std::string();
            const std::vector<std::string> listing = filesIn(dir.path());
            const Umask umask(mask);
            try {
                OutputFile out(target);
                out.write("new");
                out.publish(OutputFile::Existing::Replace);
                EXPECT_EQ(c.refused, nullptr) << "written";
            } catch (const std::system_error& error) {
                ASSERT_NE(c.refused, nullptr) << error.what();
                EXPECT_EQ(error.code().message(), c.refused);
            }
            if (c.refused) {
                const struct stat after = lstatOf(target);
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(after.st_mode, before.st_mode);
                if (!pointee.empty())
                    EXPECT_EQ(readFile(dir.path() / "real.csv"), pointee);
                if (target.parent_path() == dir.path())
                    EXPECT_EQ(filesIn(dir.path()), listing);
                else
                    EXPECT_TRUE(filesIn(dir.path()).empty());
                continue;
            }
            EXPECT_EQ(readFile(target), "new");
            EXPECT_EQ(lstatOf(target).st_mode & 07777, mask == 022 ? c.mode022 : c.mode077);
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"out.csv"});
        }
    }
}

// The name taken while the file was written: checked again when publishing,
// whether a file there may be replaced or not.
TEST(OutputFile, ANameTakenMeanwhileByAPipeOrALinkIsLeftAsItIs) {
    for (const OutputFile::Existing existing :
         {OutputFile::Existing::Replace, OutputFile::Existing::Keep}) {
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(link ? "symbolic link" : "FIFO") +
                         (existing == OutputFile::Existing::Replace ? ", replace" : ", keep"));
            TempDir dir;
            const fs::path target = dir.path() / "out.csv";
            OutputFile out(target);
            out.write("new");
            if (link) {
                writeFile(dir.path() / "real.csv", "old", 0600);
                fs::create_symlink("real.csv", target);
            } else {
                ASSERT_EQ(::mkfifo(target.c_str(), 0644), 0);
            }
            EXPECT_THROW(out.publish(existing), std::system_error);
            EXPECT_EQ(fs::is_symlink(target), link);
            EXPECT_EQ(fs::is_fifo(fs::symlink_status(target)), !link);
            if (link)
                EXPECT_EQ(readFile(dir.path() / "real.csv"), "old");
            EXPECT_EQ(filesIn(dir.path()).size(), link ? 2u : 1u);
        }
    }
}

// Replacing a file of another user's, as root may: the file stays theirs.
TEST(OutputFile, RootReplacingAFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another user";
    TempDir dir;
    const fs::path target = dir.path() / "out.csv";
    writeFile(target, "old", 0640);
    ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
    OutputFile out(target);
    out.write("new");
    out.publish(OutputFile::Existing::Replace);
    const struct stat after = lstatOf(target);
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

#endif

} // namespace

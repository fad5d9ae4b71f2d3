#include "data/OutputFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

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

} // namespace

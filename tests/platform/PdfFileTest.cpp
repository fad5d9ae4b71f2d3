#include "platform/PdfFile.h"
#include "platform/Printer.h"
#include "support/PdfProbe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using vantrel::platform::PdfFile;
using vantrel::platform::PrinterError;
using vantrel::testing::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QString qPath(const fs::path& file) {
#ifdef _WIN32
    return QString::fromStdWString(file.native());
#else
    return QString::fromStdString(file.string());
#endif
}

// One page, drawn up to the moment before the file is given its name; what
// is in the folder then is what a kill would leave.
std::vector<std::string> savePage(const fs::path& file) {
    PdfFile pdf(qPath(file));
    pdf.printer().setPageCoordinates(0, 0, 8.5, 11);
    pdf.printer().printLine(QStringLiteral("VANTREL"));
    pdf.printer().endDocument();
    const std::vector<std::string> meanwhile = filesIn(file.parent_path());
    pdf.finish();
    return meanwhile;
}

#ifdef _WIN32
// Save as PDF as any output file on Windows: written under a name of its own
// beside the target and given the name when complete, replacing a file in one
// step; a folder under the name is refused and left as it is.
TEST(PdfFile, ReplacesAFileOnlyWhenCompleteAndRefusesAFolder) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> make;
        bool refused;
    };
    const Case cases[] = {
        {"a new name", [](const fs::path&) {}, false},
        {"a file", [](const fs::path& file) { std::ofstream(file) << "old"; }, false},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.path() / "report.pdf";
        c.make(file);
        const std::vector<std::string> listing = filesIn(dir.path());
        const std::string before = fs::is_regular_file(file) ? readFile(file) : "";
        std::vector<std::string> meanwhile;
        bool refused = false;
        try {
            meanwhile = savePage(file);
        } catch (const PrinterError& error) {
            refused = true;
            EXPECT_TRUE(std::string(error.what()).find("could not be written: it is a folder") !=
                        std::string::npos)
                << error.what();
        }
        EXPECT_EQ(refused, c.refused);
        if (refused) {
            EXPECT_EQ(filesIn(dir.path()), listing);
            continue;
        }
        ASSERT_EQ(meanwhile.size(), listing.size() + 1) << "the pages were written beside the name";
        EXPECT_EQ(std::ranges::count(meanwhile, std::string("report.pdf")), before.empty() ? 0 : 1)
            << "the old file stays whole until the new one is";
        EXPECT_EQ(vantrel::testing::pdf::pageCount(qPath(file)), 1);
        EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"report.pdf"});
    }
}
#else
// Save as PDF as any output file: a new file gets the mode the umask gives, a
// replaced one keeps its own, and a FIFO, a symbolic link or a device under
// the name is refused and left as it is. Nothing shows under any name before
// the file is complete.
TEST(PdfFile, FollowsTheUmaskKeepsAReplacedModeAndRefusesWhatIsNotAFile) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& file)> make;
        mode_t mode022, mode077; // 0: refused
    };
    const auto existing = [](mode_t mode) {
        return [mode](const fs::path& file) {
            std::ofstream(file) << "old";
            ::chmod(file.c_str(), mode);
        };
    };
    const Case cases[] = {
        {"a new name", [](const fs::path&) {}, 0644, 0600},
        {"a file only its owner reads", existing(0600), 0600, 0600},
        {"a file its group may write", existing(0664), 0664, 0664},
        {"a FIFO", [](const fs::path& file) { ::mkfifo(file.c_str(), 0644); }, 0, 0},
        {"a symbolic link to a file",
         [](const fs::path& file) {
             std::ofstream(file.parent_path() / "real.pdf") << "my own";
             fs::create_symlink("real.pdf", file);
         },
         0, 0},
        {"a symbolic link that leads nowhere",
         [](const fs::path& file) { fs::create_symlink("nowhere.pdf", file); }, 0, 0},
        {"a device",
         [](const fs::path& file) {
             // Without root no device can be made: a symbolic link to /dev/null stands in.
             if (::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                 fs::create_symlink("/dev/null", file);
         },
         0, 0},
    };
    for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (mask == 022 ? ", umask 022" : ", umask 077"));
            TempDir dir;
            const fs::path file = dir.path() / "report.pdf";
            c.make(file);
            struct stat before {};
            ::lstat(file.c_str(), &before);
            const std::vector<std::string> listing = filesIn(dir.path());
            const mode_t saved = ::umask(mask);
            std::vector<std::string> meanwhile;
            bool refused = false;
            try {
                meanwhile = savePage(file);
            } catch (const PrinterError& error) {
                refused = true;
                EXPECT_TRUE(std::string(error.what())
                                .starts_with("The file \"" + file.string() +
                                             "\" could not be written: it is "))
                    << error.what();
            }
            ::umask(saved);
            const mode_t expected = mask == 022 ? c.mode022 : c.mode077;
            EXPECT_EQ(refused, expected == 0);
            if (refused) {
                struct stat after {};
                ASSERT_EQ(::lstat(file.c_str(), &after), 0);
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(after.st_mode, before.st_mode);
                EXPECT_EQ(filesIn(dir.path()), listing);
                if (fs::exists(dir.path() / "real.pdf"))
                    EXPECT_EQ(readFile(dir.path() / "real.pdf"), "my own");
                continue;
            }
            EXPECT_EQ(meanwhile, listing) << "a part file showed while the pages were written";
            EXPECT_EQ(vantrel::testing::pdf::pageCount(qPath(file)), 1);
            struct stat after {};
            ASSERT_EQ(::stat(file.c_str(), &after), 0);
            EXPECT_EQ(after.st_mode & 07777, expected);
            EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"report.pdf"});
        }
    }
}

#endif

// Dropped before finish(), as when drawing fails, it leaves nothing and an
// existing file of that name as it was.
TEST(PdfFile, DroppedUnfinishedLeavesTheOldFileAlone) {
    TempDir dir;
    const fs::path file = dir.path() / "report.pdf";
    std::ofstream(file) << "old";
    {
        PdfFile pdf(qPath(file));
        pdf.printer().setPageCoordinates(0, 0, 8.5, 11);
        pdf.printer().printLine(QStringLiteral("VANTREL"));
    }
    EXPECT_EQ(readFile(file), "old");
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"report.pdf"});
}

} // namespace

#pragma once

#include <array>
#include <filesystem>
#include <string_view>

#if !defined(_WIN32) && __has_include(<unistd.h>)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#define VANTREL_HAS_POSIX_FILES 1
#else
#include <fstream>
#endif

namespace vantrel::data {

// What a file's first bytes say it is: a SQLite database, an Access (Jet or
// ACE) database, or anything else (also when it cannot be read).
enum class FileKind { Other, Sqlite, Access };

// What a name leads to, after symbolic links.
enum class NodeKind { Missing, File, Folder, Pipe, Device, Socket, Other };

struct FileLook {
    NodeKind node = NodeKind::Missing;
    FileKind kind = FileKind::Other; // of a regular file that could be read
    bool empty = false;
    bool unreadable = false; // a regular file that could not be opened for reading
};

namespace detail {

inline FileKind kindOfHeader(std::string_view start) {
    if (start.starts_with(std::string_view("SQLite format 3\0", 16)))
        return FileKind::Sqlite;
    if (start.size() > 4 && (start.substr(4).starts_with("Standard Jet DB") ||
                             start.substr(4).starts_with("Standard ACE DB")))
        return FileKind::Access;
    return FileKind::Other;
}

#ifdef VANTREL_HAS_POSIX_FILES
inline NodeKind nodeOf(mode_t mode) {
    if (S_ISREG(mode))
        return NodeKind::File;
    if (S_ISDIR(mode))
        return NodeKind::Folder;
    if (S_ISFIFO(mode))
        return NodeKind::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return NodeKind::Device;
    if (S_ISSOCK(mode))
        return NodeKind::Socket;
    return NodeKind::Other;
}
#endif

} // namespace detail

// Looks at the file without ever waiting: only a regular file is opened (a
// named pipe would wait for a writer, a device may never end), without
// blocking, and its first bytes read once the open descriptor shows that it
// is still one.
#ifdef _WIN32
FileLook lookAt(const std::filesystem::path& file); // WindowsFiles.cpp
#else
inline FileLook lookAt(const std::filesystem::path& file) {
    FileLook look;
    std::array<char, 32> header{};
#ifdef VANTREL_HAS_POSIX_FILES
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            look.node = NodeKind::Other;
            look.unreadable = true;
        }
        return look;
    }
    look.node = detail::nodeOf(status.st_mode);
    if (look.node != NodeKind::File)
        return look;
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        look.unreadable = true;
        return look;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        look.node = detail::nodeOf(status.st_mode);
        ::close(fd);
        return look;
    }
    look.empty = status.st_size == 0;
    std::size_t got = 0;
    while (got < header.size()) {
        const ssize_t n = ::read(fd, header.data() + got, header.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
#else
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        return look;
    look.node = std::filesystem::is_regular_file(status) ? NodeKind::File
                : std::filesystem::is_directory(status)  ? NodeKind::Folder
                                                         : NodeKind::Other;
    if (look.node != NodeKind::File)
        return look;
    look.empty = std::filesystem::file_size(file, error) == 0 && !error;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        look.unreadable = true;
        return look;
    }
    in.read(header.data(), header.size());
    const auto got = static_cast<std::size_t>(in.gcount());
#endif
    look.kind = detail::kindOfHeader(std::string_view(header.data(), got));
    return look;
}
#endif

inline FileKind fileKindOf(const std::filesystem::path& file) {
    return lookAt(file).kind;
}

} // namespace vantrel::data

#include "data/OutputFile.h"

#include "data/FileKind.h"
#include "data/Log.h"

#ifdef _WIN32
#include "data/WindowsFiles.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <array>
#include <cerrno>
#include <fstream>
#include <random>
#include <system_error>

namespace vantrel::data {

namespace {

[[noreturn]] void fail(int error) {
    throw std::system_error(error, std::generic_category());
}

// A bare "notes.csv" has an empty parent path, which open() would refuse; "." names the same
// folder.
std::filesystem::path folderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A name beside target that nobody else picks: a random suffix, and the
// caller makes the file exclusively (O_EXCL, or a link that fails when taken).
std::filesystem::path uniqueBeside(const std::filesystem::path& target) {
#ifdef _WIN32
    static thread_local std::mt19937_64 random{std::random_device{}() ^
                                               static_cast<std::uint64_t>(GetCurrentProcessId())};
#else
    static thread_local std::mt19937_64 random{std::random_device{}() ^
                                               static_cast<std::uint64_t>(::getpid())};
#endif
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix = ".vantrel-";
    for (int i = 0; i < 12; ++i)
        suffix += kLetters[random() % (sizeof kLetters - 1)];
    std::filesystem::path name = target;
    name += suffix;
    return name;
}

#ifndef _WIN32
std::filesystem::path descriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// Returns 0 or the errno value instead of throwing, because publish() answers EEXIST with another
// name.
int linkDescriptor(int fd, const std::filesystem::path& name) {
    // AT_EMPTY_PATH needs a privilege; the /proc link does not.
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    // A taken name would fail the second way too; other errors are worth the try through /proc.
    if (errno == EEXIST)
        return EEXIST;
    // AT_SYMLINK_FOLLOW links the open file behind the /proc entry, not the entry itself.
    if (::linkat(AT_FDCWD, descriptorPath(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) ==
        0)
        return 0;
    return errno;
}

void syncFolder(const std::filesystem::path& file) {
    const int fd = ::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

#endif

std::string quoted(const std::filesystem::path& file) {
    return "\"" + shownPath(file) + "\"";
}

// What a name leads to, after links: whether it is a regular file, and which file it is.
#ifdef _WIN32
struct Found {
    bool exists = false;
    bool regular = false;
    windows::FileId id;
};

Found lookFollowing(const std::filesystem::path& file) {
    const windows::NameLook look = windows::lookAtName(file, true);
    if (look.node == NodeKind::Missing || look.failed)
        return {};
    return {true, look.node == NodeKind::File, look.id.value_or(windows::FileId{})};
}

bool sameFile(const Found& a, const Found& b) {
    return a.exists && b.exists && a.id != windows::FileId{} && a.id == b.id;
}
#else
struct Found {
    bool exists = false;
    bool regular = false;
    dev_t device = 0;
    ino_t inode = 0;
};

Found lookFollowing(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return {};
    return {true, S_ISREG(st.st_mode), st.st_dev, st.st_ino};
}

bool sameFile(const Found& a, const Found& b) {
    return a.exists && b.exists && a.device == b.device && a.inode == b.inode;
}
#endif

bool isDatabaseFile(const std::filesystem::path& file) {
    return fileKindOf(file) != FileKind::Other;
}

#ifndef _WIN32
std::optional<NotAFile> kindOf(mode_t mode) {
    if (S_ISREG(mode))
        return std::nullopt;
    if (S_ISLNK(mode))
        return NotAFile::SymbolicLink;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return NotAFile::Device;
    if (S_ISFIFO(mode))
        return NotAFile::Pipe;
    if (S_ISSOCK(mode))
        return NotAFile::Socket;
    if (S_ISDIR(mode))
        return NotAFile::Folder;
    return NotAFile::Other;
}

#endif

Text::Source whatItIs(NotAFile kind) {
    switch (kind) {
    case NotAFile::Device:
        return VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "is a device, not a file");
    case NotAFile::Pipe:
        return VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                      "is a named pipe (FIFO), not a file");
    case NotAFile::Socket:
        return VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "is a socket, not a file");
    case NotAFile::Folder:
        return VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "is a folder, not a file");
    case NotAFile::SymbolicLink:
        return VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                      "is a symbolic link, which Vantrel never replaces by a "
                                      "file");
    case NotAFile::Other:
        break;
    }
    return VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "is not a regular file");
}

class NotAFileCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "vantrel.output"; }
    std::string message(int kind) const override {
        return std::string("it ") + whatItIs(static_cast<NotAFile>(kind)).english;
    }
};

#ifndef _WIN32
// The mode the umask leaves of 0666, for a file that had to be made readable
// by the user alone while it was written.
mode_t newFileMode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("Umask:"))
            return 0666 & ~static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    // Only where /proc has no umask: asking changes it for a moment.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return 0666 & ~mask;
}

// The replaced file's permissions, and its owner and group where this user
// may give them; group permissions meant for another group are not handed to
// this user's.
void takeOverFrom(int fd, const struct stat& old) {
    (void)!::fchown(fd, ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1), old.st_gid);
    mode_t mode = old.st_mode & 0777;
    struct stat now {};
    if (::fstat(fd, &now) == 0 && now.st_gid != old.st_gid)
        mode &= ~static_cast<mode_t>(S_IRWXG);
    if (::fchmod(fd, mode) != 0)
        fail(errno);
}

#endif

} // namespace

const std::error_category& notAFileCategory() noexcept {
    static const NotAFileCategory category;
    return category;
}

std::error_code make_error_code(NotAFile kind) noexcept {
    return {static_cast<int>(kind), notAFileCategory()};
}

std::optional<Text> notAFileRefusal(const std::filesystem::path& target,
                                    const std::error_code& error) {
    if (error.category() != notAFileCategory())
        return std::nullopt;
    return Text(
        VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "%1 %2; it was left as it is."),
        {quoted(target), Text(whatItIs(static_cast<NotAFile>(error.value())))});
}

#ifdef _WIN32
// What a name is, a link or junction not followed: devices (NUL, COM1) and
// pipes (\\.\pipe\...) have names too.
std::error_code notAFile(const std::filesystem::path& target) {
    const windows::NameLook look = windows::lookAtName(target, false);
    if (look.link)
        return make_error_code(NotAFile::SymbolicLink);
    switch (look.node) {
    case NodeKind::Missing:
    case NodeKind::File:
        return {};
    case NodeKind::Folder:
        return make_error_code(NotAFile::Folder);
    case NodeKind::Pipe:
        return make_error_code(NotAFile::Pipe);
    case NodeKind::Device:
        return make_error_code(NotAFile::Device);
    case NodeKind::Socket:
        return make_error_code(NotAFile::Socket);
    case NodeKind::Other:
        break;
    }
    return look.failed ? std::error_code() : make_error_code(NotAFile::Other);
}

namespace {

HANDLE handleOf(int fd) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// What the replaced file's name keeps of its attributes (ReplaceFile keeps
// them on Windows itself; Wine's does not).
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Whether a program holds the file without letting it be deleted or renamed.
bool mayBeReplaced(const std::filesystem::path& file) {
    const HANDLE handle =
        CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
        CloseHandle(handle);
        return true;
    }
    return GetLastError() != ERROR_SHARING_VIOLATION;
}

} // namespace

// Windows has no file without a name: the temporary beside the target is
// shared for reading and writing (SQLite and the PDF writer open it by its
// name, sharing no deletion, so this handle asks for none) and for deleting.
OutputFile::OutputFile(const std::filesystem::path& target) : m_target(target) {
    if (const std::error_code problem = notAFile(target))
        throw std::system_error(problem);
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const std::filesystem::path name = uniqueBeside(target);
        const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS)
                continue;
            windows::fail(error);
        }
        m_fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDWR | _O_BINARY);
        if (m_fd < 0) {
            CloseHandle(handle);
            DeleteFileW(name.c_str());
            fail(EMFILE);
        }
        m_temporary = name;
    }
    if (m_fd < 0)
        fail(EEXIST);
}

OutputFile::~OutputFile() {
    if (m_fd >= 0)
        ::_close(m_fd);
    if (!m_published && !m_temporary.empty())
        DeleteFileW(m_temporary.c_str());
}

std::filesystem::path OutputFile::workPath() const {
    return m_temporary;
}

void OutputFile::write(std::string_view bytes) {
    const HANDLE handle = handleOf(m_fd);
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr))
            windows::fail(GetLastError());
        bytes.remove_prefix(written);
    }
}

void OutputFile::publish(Existing existing) {
    // MoveFileEx and ReplaceFile would take a link's name as readily as a
    // file's: what has the name is looked at last thing before.
    if (const std::error_code problem = notAFile(m_target))
        throw std::system_error(problem);
    if (!FlushFileBuffers(handleOf(m_fd)))
        windows::fail(GetLastError());
    // Closed first: ReplaceFile opens the new file for deleting on its own.
    ::_close(m_fd);
    m_fd = -1;
    const auto dropTemporary = [this](DWORD error) {
        DeleteFileW(m_temporary.c_str());
        m_temporary.clear();
        windows::fail(error);
    };
    const DWORD old = GetFileAttributesW(m_target.c_str());
    if (existing == Existing::Keep) {
        // Without MOVEFILE_REPLACE_EXISTING the move fails when the name is
        // taken, so nothing is replaced, even by a race.
        if (!MoveFileExW(m_temporary.c_str(), m_target.c_str(), MOVEFILE_WRITE_THROUGH))
            dropTemporary(GetLastError());
    } else if (old != INVALID_FILE_ATTRIBUTES && !mayBeReplaced(m_target)) {
        // Held open by a program that shares no deletion (a spreadsheet
        // showing the file): told before anything is moved.
        dropTemporary(ERROR_SHARING_VIOLATION);
    } else if (old != INVALID_FILE_ATTRIBUTES &&
               !SetFileAttributesW(m_temporary.c_str(),
                                   FILE_ATTRIBUTE_NORMAL | (old & kKeptAttributes))) {
        dropTemporary(GetLastError());
    } else if (ReplaceFileW(m_target.c_str(), m_temporary.c_str(), nullptr,
                            REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS,
                            nullptr, nullptr)) {
        // The replaced file's permissions, attributes and creation time stay with its name.
    } else {
        DWORD error = GetLastError();
        // No file to replace (or it went a moment ago): a plain move gives the name.
        if (error == ERROR_FILE_NOT_FOUND &&
            MoveFileExW(m_temporary.c_str(), m_target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = ERROR_SUCCESS;
        if (error != ERROR_SUCCESS)
            dropTemporary(error);
    }
    m_temporary.clear();
    m_published = true;
}

#else
std::error_code notAFile(const std::filesystem::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0)
        return {};
    const std::optional<NotAFile> kind = kindOf(st.st_mode);
    return kind ? make_error_code(*kind) : std::error_code();
}

OutputFile::OutputFile(const std::filesystem::path& target) : m_target(target) {
    // Told before anything is written, not only when publishing.
    if (const std::error_code problem = notAFile(target)) {
        logDebug(kLog, "output file ", target, " refused: ", problem.message());
        throw std::system_error(problem);
    }
#ifdef O_TMPFILE
    // Only where the file can later be linked in by its descriptor.
    if (::access("/proc/self/fd", X_OK) == 0)
        m_fd = ::open(folderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd >= 0)
        return;
    // A file system without unnamed files (some network ones) takes the other way.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT &&
        errno != EACCES && errno != EPERM)
        fail(errno);
    logDebug(kLog, "output file ", target, ": no unnamed file in its folder (",
             std::generic_category().message(errno), "), written under a name beside it");
#endif
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const std::filesystem::path name = uniqueBeside(target);
        // Others have the name too: unreadable to them until published.
        m_fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            m_temporary = name;
        else if (errno != EEXIST)
            fail(errno);
    }
    if (m_fd < 0)
        fail(EEXIST);
}

OutputFile::~OutputFile() {
    if (m_fd >= 0)
        ::close(m_fd);
    // A file without a name needs no unlink: the system drops it once its last descriptor is
    // closed.
    if (!m_published && !m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

std::filesystem::path OutputFile::workPath() const {
    return unnamed() ? descriptorPath(m_fd) : m_temporary;
}

void OutputFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // May take only part of the bytes: if 4 of 10 are written, the loop goes on with the other
        // 6. An interrupted call wrote nothing and is repeated as it was.
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void OutputFile::publish(Existing existing) {
    // rename and link would replace a device, a pipe or a symbolic link as
    // readily as a file, and rename takes no flag against that: what has the
    // name is looked at last thing before.
    struct stat old {};
    const bool taken = ::lstat(m_target.c_str(), &old) == 0;
    if (taken && !S_ISREG(old.st_mode)) {
        const std::error_code problem = make_error_code(*kindOf(old.st_mode));
        logDebug(kLog, "output file ", m_target, " refused when published: ", problem.message());
        throw std::system_error(problem);
    }
    if (taken && existing == Existing::Replace)
        takeOverFrom(m_fd, old);
    else if (!unnamed() && ::fchmod(m_fd, newFileMode()) != 0)
        fail(errno);
    if (::fsync(m_fd) != 0)
        fail(errno);
    if (unnamed()) {
        int error = linkDescriptor(m_fd, m_target);
        if (error == EEXIST && existing == Existing::Replace) {
            // Linked under a name of its own first, then renamed over the old
            // file: rename is the one step that replaces.
            for (int attempt = 0; attempt < 100; ++attempt) {
                const std::filesystem::path name = uniqueBeside(m_target);
                error = linkDescriptor(m_fd, name);
                if (error == 0) {
                    m_temporary = name;
                    break;
                }
                if (error != EEXIST)
                    break;
            }
        }
        if (error != 0)
            fail(error);
    } else if (existing == Existing::Keep) {
        // A hard link fails when the name is taken, so nothing is replaced, even by a race.
        if (::link(m_temporary.c_str(), m_target.c_str()) == 0) {
            ::unlink(m_temporary.c_str());
            m_temporary.clear();
        } else if (errno == EEXIST) {
            fail(EEXIST);
        } else {
            // A file system without hard links: the check has to do.
            struct stat ignored {};
            if (::stat(m_target.c_str(), &ignored) == 0)
                fail(EEXIST);
        }
    }
    if (!m_temporary.empty()) {
        if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            const int error = errno;
            ::unlink(m_temporary.c_str());
            m_temporary.clear();
            fail(error);
        }
        m_temporary.clear();
    }
    m_published = true;
    syncFolder(m_target);
}

#endif

std::string databaseTargetProblem(const std::filesystem::path& target,
                                  const std::filesystem::path& openDatabase) {
    const std::optional<Text> refusal = databaseTargetRefusal(target, openDatabase);
    return refusal ? refusal->english() : std::string();
}

namespace {

std::optional<Text> refusalOf(const std::filesystem::path& target,
                              const std::filesystem::path& openDatabase) {
    const Found targetFound = lookFollowing(target);
    const Found openFound = openDatabase.empty() ? Found{} : lookFollowing(openDatabase);
    if (sameFile(targetFound, openFound))
        return Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                           "%1 is the database that is open; writing over it "
                                           "would destroy its analyses."),
                    {quoted(target)});
    if (targetFound.regular && isDatabaseFile(target))
        return Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                           "%1 is a database; writing over it would destroy it."),
                    {quoted(target)});
    if (std::optional<Text> refusal = notAFileRefusal(target, notAFile(target)))
        return refusal;
    // In the system's own characters: a name need not be UTF-8 on Linux, nor narrow on Windows.
    const std::filesystem::path::string_type name = target.filename().native();
    for (const char* suffixText : {"-journal", "-wal", "-shm"}) {
        const std::filesystem::path::string_type suffix =
            std::filesystem::path(suffixText).native();
        if (!name.ends_with(suffix) || name.size() == suffix.size())
            continue;
        std::filesystem::path base = target;
        base.replace_filename(name.substr(0, name.size() - suffix.size()));
        const Found baseFound = lookFollowing(base);
        if (!baseFound.exists)
            continue;
        if (sameFile(baseFound, openFound) || isDatabaseFile(base))
            return Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                               "%1 belongs to the database %2; writing there "
                                               "would damage it."),
                        {quoted(target), quoted(base)});
    }
    return std::nullopt;
}

} // namespace

std::optional<Text> databaseTargetRefusal(const std::filesystem::path& target,
                                          const std::filesystem::path& openDatabase) {
    std::optional<Text> refusal = refusalOf(target, openDatabase);
    if (refusal)
        logDebug(kLog, "output file refused: ", refusal->english());
    return refusal;
}

} // namespace vantrel::data

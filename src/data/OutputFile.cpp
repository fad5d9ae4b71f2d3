#include "data/OutputFile.h"

#include "data/FileKind.h"
#include "data/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::filesystem::path folderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A name beside target that nobody else picks: a random suffix, and the
// caller makes the file exclusively (O_EXCL, or a link that fails when taken).
std::filesystem::path uniqueBeside(const std::filesystem::path& target) {
    static thread_local std::mt19937_64 random{std::random_device{}() ^
                                               static_cast<std::uint64_t>(::getpid())};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix = ".vantrel-";
    for (int i = 0; i < 12; ++i)
        suffix += kLetters[random() % (sizeof kLetters - 1)];
    std::filesystem::path name = target;
    name += suffix;
    return name;
}

std::filesystem::path descriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

int linkDescriptor(int fd, const std::filesystem::path& name) {
    // AT_EMPTY_PATH needs a privilege; the /proc link does not.
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    if (errno == EEXIST)
        return EEXIST;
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

std::string quoted(const std::filesystem::path& file) {
    const std::u8string text = file.u8string();
    return "\"" + std::string(text.begin(), text.end()) + "\"";
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isDatabaseFile(const std::filesystem::path& file) {
    return fileKindOf(file) != FileKind::Other;
}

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

} // namespace

const std::error_category& notAFileCategory() noexcept {
    static const NotAFileCategory category;
    return category;
}

std::error_code make_error_code(NotAFile kind) noexcept {
    return {static_cast<int>(kind), notAFileCategory()};
}

std::error_code notAFile(const std::filesystem::path& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0)
        return {};
    const std::optional<NotAFile> kind = kindOf(st.st_mode);
    return kind ? make_error_code(*kind) : std::error_code();
}

std::optional<Text> notAFileRefusal(const std::filesystem::path& target,
                                    const std::error_code& error) {
    if (error.category() != notAFileCategory())
        return std::nullopt;
    return Text(
        VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError", "%1 %2; it was left as it is."),
        {quoted(target), Text(whatItIs(static_cast<NotAFile>(error.value())))});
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
    if (!m_published && !m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

std::filesystem::path OutputFile::workPath() const {
    return unnamed() ? descriptorPath(m_fd) : m_temporary;
}

void OutputFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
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

std::string databaseTargetProblem(const std::filesystem::path& target,
                                  const std::filesystem::path& openDatabase) {
    const std::optional<Text> refusal = databaseTargetRefusal(target, openDatabase);
    return refusal ? refusal->english() : std::string();
}

namespace {

std::optional<Text> refusalOf(const std::filesystem::path& target,
                              const std::filesystem::path& openDatabase) {
    struct stat targetStat {};
    struct stat openStat {};
    const bool targetExists = ::stat(target.c_str(), &targetStat) == 0;
    const bool openExists = !openDatabase.empty() && ::stat(openDatabase.c_str(), &openStat) == 0;
    if (targetExists && openExists && sameFile(targetStat, openStat))
        return Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                           "%1 is the database that is open; writing over it "
                                           "would destroy its analyses."),
                    {quoted(target)});
    if (targetExists && S_ISREG(targetStat.st_mode) && isDatabaseFile(target))
        return Text(VANTREL_TRANSLATE_NOOP("vantrel::data::DatabaseError",
                                           "%1 is a database; writing over it would destroy it."),
                    {quoted(target)});
    if (std::optional<Text> refusal = notAFileRefusal(target, notAFile(target)))
        return refusal;
    const std::string name = target.filename().string();
    for (const std::string_view suffix : {"-journal", "-wal", "-shm"}) {
        if (!name.ends_with(suffix) || name.size() == suffix.size())
            continue;
        std::filesystem::path base = target;
        base.replace_filename(name.substr(0, name.size() - suffix.size()));
        struct stat baseStat {};
        if (::stat(base.c_str(), &baseStat) != 0)
            continue;
        if ((openExists && sameFile(baseStat, openStat)) || isDatabaseFile(base))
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

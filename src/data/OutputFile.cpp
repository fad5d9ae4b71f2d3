/*
 * Writes a file that gets its final name only at the end, and judges whether a path may be written
 * over at all. The constructor opens a descriptor in the target's folder, write() fills the file
 * through it, and publish() syncs it and moves it to the target. m_temporary holds whatever extra
 * name the file has at the moment; publish() and the destructor go by it to decide what to rename
 * or remove. The two refusal functions use none of this state and look only at what is on disk.
 */
#include "data/OutputFile.h"

#include "data/FileKind.h"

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

// A bare "notes.csv" has an empty parent path, which open() would refuse; "." names the same
// folder.
std::filesystem::path folderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// A name beside target that nobody else picks: a random suffix, and the
// caller makes the file exclusively (O_EXCL, or a link that fails when taken).
std::filesystem::path uniqueBeside(const std::filesystem::path& target) {
    // One generator for each thread needs no lock. The process id is mixed in so that two
    // processes differ even if random_device gives both the same value.
    static thread_local std::mt19937_64 random{std::random_device{}() ^
                                               static_cast<std::uint64_t>(::getpid())};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix = ".vantrel-";
    // sizeof counts the closing zero byte, so the remainder is taken by 36 and the index stays
    // within 0 to 35.
    for (int i = 0; i < 12; ++i)
        suffix += kLetters[random() % (sizeof kLetters - 1)];
    std::filesystem::path name = target;
    name += suffix;
    return name;
}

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

// The new name is an entry of the folder, which syncing the file alone need not store. Errors are
// not reported; by then the file already has its name.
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

// Inode numbers repeat between file systems, so the device must agree as well.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isDatabaseFile(const std::filesystem::path& file) {
    return fileKindOf(file) != FileKind::Other;
}

} // namespace

OutputFile::OutputFile(const std::filesystem::path& target) : m_target(target) {
#ifdef O_TMPFILE
    // Only where the file can later be linked in by its descriptor.
    if (::access("/proc/self/fd", X_OK) == 0)
        m_fd = ::open(folderOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    // If access() failed, m_fd is still -1 and errno is the one access() set. A missing /proc
    // gives ENOENT, for example, which leads on to the named file below.
    if (m_fd >= 0)
        return;
    // A file system without unnamed files (some network ones) takes the other way.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT &&
        errno != EACCES && errno != EPERM)
        fail(errno);
#endif
    // Only a taken name is tried again, with a new suffix. A missing folder, let through above as
    // ENOENT, fails here on the first attempt.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const std::filesystem::path name = uniqueBeside(target);
        m_fd = ::open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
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
    // Comes before any naming, so that the target's name does not reach the disk ahead of the
    // data.
    if (::fsync(m_fd) != 0)
        fail(errno);
    if (unnamed()) {
        // Enough by itself when the target's name is free. With Keep, EEXIST falls through to
        // fail() below.
        int error = linkDescriptor(m_fd, m_target);
        if (error == EEXIST && existing == Existing::Replace) {
            // Linked under a name of its own first, then renamed over the old
            // file: rename is the one step that replaces.
            for (int attempt = 0; attempt < 100; ++attempt) {
                const std::filesystem::path name = uniqueBeside(m_target);
                error = linkDescriptor(m_fd, name);
                if (error == 0) {
                    // From here on the file has a name, so unnamed() turns false and the rename at
                    // the end moves it over the target.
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
            // The target is already a name of this file, so the rename below has to be skipped.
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
    // Reached with a name set for a named file that replaces, an unnamed one just linked beside
    // the target, and Keep where link() failed but the target's name was free.
    if (!m_temporary.empty()) {
        if (::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
            // Saved first, because unlink() may overwrite errno.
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

std::optional<Text> databaseTargetRefusal(const std::filesystem::path& target,
                                          const std::filesystem::path& openDatabase) {
    struct stat targetStat {};
    struct stat openStat {};
    // stat() follows symbolic links, so a link to the open database is recognised as that
    // database. A path that stat() cannot examine counts as not existing.
    const bool targetExists = ::stat(target.c_str(), &targetStat) == 0;
    const bool openExists = !openDatabase.empty() && ::stat(openDatabase.c_str(), &openStat) == 0;
    if (targetExists && openExists && sameFile(targetStat, openStat))
        return Text(VANTREL_TRANSLATE_NOOP("DatabaseError",
                                           "%1 is the database that is open; writing over it "
                                           "would destroy its analyses."),
                    {quoted(target)});
    // The regular-file test comes first, so that a folder, pipe or device is not handed to
    // fileKindOf.
    if (targetExists && S_ISREG(targetStat.st_mode) && isDatabaseFile(target))
        return Text(VANTREL_TRANSLATE_NOOP("DatabaseError",
                                           "%1 is a database; writing over it would destroy it."),
                    {quoted(target)});
    const std::string name = target.filename().string();
    for (const std::string_view suffix : {"-journal", "-wal", "-shm"}) {
        // A file called just "-wal" would leave an empty base name and belongs to no database.
        if (!name.ends_with(suffix) || name.size() == suffix.size())
            continue;
        std::filesystem::path base = target;
        // "Strain.mdb-wal" loses its last 4 characters and gives "Strain.mdb" in the same folder.
        // If no such file exists, the name is only a coincidence and is allowed.
        base.replace_filename(name.substr(0, name.size() - suffix.size()));
        struct stat baseStat {};
        if (::stat(base.c_str(), &baseStat) != 0)
            continue;
        // The open database is known by its identity, even where fileKindOf would call it Other.
        if ((openExists && sameFile(baseStat, openStat)) || isDatabaseFile(base))
            return Text(VANTREL_TRANSLATE_NOOP("DatabaseError",
                                               "%1 belongs to the database %2; writing there "
                                               "would damage it."),
                        {quoted(target), quoted(base)});
    }
    return std::nullopt;
}

} // namespace vantrel::data

#pragma once

#include "data/Text.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace vantrel::data {

// What takes an output file's name when it is not a regular file. Such a name
// is never replaced by a file nor written through: a device or a pipe would
// swallow the data (or, replaced, stop working for everyone), and a symbolic
// link may lead anywhere, into another's folder too.
enum class NotAFile { Device = 1, Pipe, Socket, Folder, SymbolicLink, Other };
const std::error_category& notAFileCategory() noexcept;
std::error_code make_error_code(NotAFile kind) noexcept;

// What target's own name (a symbolic link not followed) is when something
// other than a regular file has it; no error when it is free or a file.
std::error_code notAFile(const std::filesystem::path& target);
// The sentence for a NotAFile error of target, nothing for another error.
std::optional<Text> notAFileRefusal(const std::filesystem::path& target,
                                    const std::error_code& error);

// A new file that appears under its name only complete. On Linux it is
// written as a file without a name in the target's folder (O_TMPFILE) and
// linked in when done, so that a kill leaves nothing behind and no existing
// file (a "notes.csv.part" of someone else's) is ever touched; where that is
// not possible, under a name of its own beside the target, made exclusively
// (readable by the user alone until published) and removed again unless
// published. On Windows it is always the latter, and publishing replaces the
// file with ReplaceFile, which leaves the replaced file's permissions with
// its name. A target that is there and is not a regular file (notAFile) is
// refused, when made and again when published. A new file gets the mode the
// umask leaves of 0666; one that replaces a file takes over its mode (and,
// where allowed, its owner and group). Failures throw std::system_error.
class OutputFile {
public:
    explicit OutputFile(const std::filesystem::path& target);
    // Unpublished: the data is dropped; only a temporary this object made is removed.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::filesystem::path& target() const noexcept { return m_target; }
    int descriptor() const noexcept { return m_fd; }
    // A path that opens this very file while it is written (for SQLite);
    // /proc/self/fd/N when it has no name yet. unnamed() says which.
    std::filesystem::path workPath() const;
    bool unnamed() const noexcept { return m_temporary.empty(); }

    void write(std::string_view bytes);

    enum class Existing { Replace, Keep };
    // Syncs the file and gives it the target's name. Replace: an existing
    // file of that name is replaced in one step. Keep: an existing one is
    // left alone and std::errc::file_exists is thrown, even when it appeared
    // a moment ago. A name that is not a regular file throws its NotAFile.
    void publish(Existing existing);

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temporary; // empty while unnamed
    int m_fd = -1;
    bool m_published = false;
};

// Why target must not be written over, or empty: it is the open database
// (the same file by device and inode, whatever the name), another SQLite or
// Access database, the journal, WAL or shared-memory file of a database, or
// not a regular file at all (notAFile).
// openDatabase may be empty (a team database on a server).
std::string databaseTargetProblem(const std::filesystem::path& target,
                                  const std::filesystem::path& openDatabase);
// The same, for a window to show in the analyst's language; nothing when target may be written.
std::optional<Text> databaseTargetRefusal(const std::filesystem::path& target,
                                          const std::filesystem::path& openDatabase);

} // namespace vantrel::data

namespace std {
template <> struct is_error_code_enum<vantrel::data::NotAFile> : true_type {};
} // namespace std

#pragma once

// How the data layer looks at files on Windows, where a file is known by its
// volume and index rather than its device and inode, links are reparse
// points, and devices have names of their own (NUL, COM1, \\.\pipe\...).
// Only built for Windows; <windows.h> stays out of this header.

#ifdef _WIN32

#include "data/FileKind.h"

#include <filesystem>
#include <optional>

namespace vantrel::data::windows {

// The same file, whatever the name it is reached by.
struct FileId {
    unsigned long volume = 0;
    unsigned long long index = 0;
    friend bool operator==(const FileId&, const FileId&) = default;
};

// What a name is. A symbolic link or a junction counts as a link; other
// reparse points (files kept in the cloud, deduplicated files) are the files
// they stand for.
struct NameLook {
    NodeKind node = NodeKind::Missing;
    bool link = false;   // only when links are not followed
    bool failed = false; // the name could not be looked at (not simply missing)
    std::optional<FileId> id;
};
NameLook lookAtName(const std::filesystem::path& file, bool followLinks);

std::optional<FileId> fileIdOf(const std::filesystem::path& file);

// The errno value nearest a Windows error code, for messages and for the
// callers that tell "exists" and "not found" apart.
int errnoOf(unsigned long windowsError);
// Throws std::system_error for a Windows error code, in the generic category.
[[noreturn]] void fail(unsigned long windowsError);

// True when a file can be made in folder now (a probe that is removed again).
bool canMakeFileIn(const std::filesystem::path& folder);

} // namespace vantrel::data::windows

#endif

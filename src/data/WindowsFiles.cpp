/*
 * Finds out what a Windows name stands for, which file it is and how its content begins, and maps
 * Windows error codes to errno values. Names in the device namespace are sorted out by their
 * spelling alone, before anything is opened. Other names are opened for their attributes only, and
 * the handle tells disk files, folders, devices and pipes apart. lookAt() builds on that: it opens
 * a name for reading only after lookAtName() has called it a file, then passes up to 32 bytes to
 * kindOfHeader().
 */
#include "data/WindowsFiles.h"

#include <windows.h>

#include <array>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>

namespace vantrel::data {

namespace {

// A name in the device namespace (\\.\COM1, \\.\pipe\x, \\?\GLOBALROOT\...),
// which is never a file on a disk. \\?\C:\ and \\?\UNC\ are ordinary names.
std::optional<NodeKind> deviceNamespace(const std::wstring& name) {
    // Either slash is accepted in each position, so //./COM1 is caught like \\.\COM1.
    if (name.size() < 4 || (name[0] != L'\\' && name[0] != L'/') ||
        (name[1] != L'\\' && name[1] != L'/') || (name[2] != L'.' && name[2] != L'?') ||
        (name[3] != L'\\' && name[3] != L'/'))
        return std::nullopt;
    const std::wstring rest = name.substr(4);
    const auto startsWith = [&](const wchar_t* prefix) {
        return _wcsnicmp(rest.c_str(), prefix, wcslen(prefix)) == 0;
    };
    if (name[2] == L'?' &&
        (startsWith(L"UNC\\") || (rest.size() >= 3 && rest[1] == L':' && rest[2] == L'\\')))
        return std::nullopt;
    // The backslash after the colon decides: \\.\C:\x is a path on a disk, while \\.\C: names the
    // volume itself and falls through to Device.
    if (name[2] == L'.' && rest.size() >= 3 && rest[1] == L':' && rest[2] == L'\\')
        return std::nullopt;
    if (startsWith(L"pipe\\") || startsWith(L"pipe/"))
        return NodeKind::Pipe;
    return NodeKind::Device;
}

class Handle {
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() {
        if (valid())
            CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so a null test would take a
    // failed open for a good one.
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// Sharing everything lets a look succeed while another program has the file open for writing, and
// does not stop others from writing, renaming or deleting it meanwhile.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE openForLooking(const std::filesystem::path& file, DWORD access, bool followLinks) {
    // BACKUP_SEMANTICS opens folders too; attributes alone never wait on
    // anything nor bring a file down from the cloud.
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;
    // With this flag the handle is on the link itself; without it Windows goes on to the link's
    // target.
    if (!followLinks)
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    return CreateFileW(file.c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr);
}

std::optional<windows::FileId> idOf(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info))
        return std::nullopt;
    // The index comes in two 32-bit halves, and the high one is widened before the shift, which
    // would otherwise push it out of its type: high 1 and low 2 give 4294967298. An index
    // identifies a file only together with its volume.
    return windows::FileId{info.dwVolumeSerialNumber,
                           (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) |
                               info.nFileIndexLow};
}

// The attributes count only for a disk handle, so callers may pass 0 for anything else.
NodeKind nodeOfHandle(HANDLE handle, DWORD attributes) {
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? NodeKind::Folder : NodeKind::File;
    case FILE_TYPE_CHAR:
        return NodeKind::Device;
    case FILE_TYPE_PIPE:
        return NodeKind::Pipe;
    default:
        return NodeKind::Other;
    }
}

// Errors that mean nothing is there under this name. Any other, such as access denied, leaves open
// whether something exists, so lookAtName() reports it as failed instead of Missing.
bool missing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH ||
           error == ERROR_BAD_PATHNAME || error == ERROR_INVALID_DRIVE;
}

} // namespace

namespace windows {

NameLook lookAtName(const std::filesystem::path& file, bool followLinks) {
    NameLook look;
    if (const std::optional<NodeKind> device = deviceNamespace(file.native())) {
        look.node = *device;
        return look;
    }
    const Handle handle(openForLooking(file, FILE_READ_ATTRIBUTES, followLinks));
    if (!handle.valid()) {
        // Read at once, since a later Windows call could overwrite the thread's last error.
        const DWORD error = GetLastError();
        if (!missing(error)) {
            look.node = NodeKind::Other;
            look.failed = true;
        }
        return look;
    }
    FILE_ATTRIBUTE_TAG_INFO tag{};
    const bool tagged =
        GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &tag, sizeof tag) != 0;
    look.node = nodeOfHandle(handle.get(), tagged ? tag.FileAttributes : 0);
    // Reparse points with other tags keep link false, so a cloud placeholder is reported as the
    // file it stands for.
    if (!followLinks && tagged && (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        (tag.ReparseTag == IO_REPARSE_TAG_SYMLINK || tag.ReparseTag == IO_REPARSE_TAG_MOUNT_POINT))
        look.link = true;
    if (look.node == NodeKind::File || look.node == NodeKind::Folder)
        look.id = idOf(handle.get());
    return look;
}

// Follows links, so a link and its target give the same id. Nothing is returned for devices, pipes
// and names that cannot be opened.
std::optional<FileId> fileIdOf(const std::filesystem::path& file) {
    if (deviceNamespace(file.native()))
        return std::nullopt;
    const Handle handle(openForLooking(file, FILE_READ_ATTRIBUTES, true));
    if (!handle.valid() || GetFileType(handle.get()) != FILE_TYPE_DISK)
        return std::nullopt;
    return idOf(handle.get());
}

int errnoOf(unsigned long windowsError) {
    switch (windowsError) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    // A file in use by another program becomes EBUSY, which keeps it apart from EACCES, a lack of
    // rights.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return EBUSY;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    default:
        return EIO;
    }
}

void fail(unsigned long windowsError) {
    throw std::system_error(errnoOf(windowsError), std::generic_category());
}

bool canMakeFileIn(const std::filesystem::path& folder) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::filesystem::path probe =
        folder / (L".vantrel-probe-" + std::to_wstring(random() % 1000000000000ULL));
    // CREATE_NEW never touches a file that is already there, and DELETE_ON_CLOSE removes the probe
    // as soon as the handle closes, even if the process ends first. A probe name already taken
    // counts as a yes.
    const Handle handle(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return handle.valid() || GetLastError() == ERROR_FILE_EXISTS;
}

} // namespace windows

FileLook lookAt(const std::filesystem::path& file) {
    FileLook look;
    const windows::NameLook name = windows::lookAtName(file, true);
    look.node = name.node;
    look.unreadable = name.failed;
    if (look.node != NodeKind::File)
        return look;
    // A second open is needed because the first handle may read attributes only, not content.
    const Handle handle(CreateFileW(file.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) {
        look.unreadable = true;
        return look;
    }
    // What was opened, which may not be what was looked at a moment before.
    if (GetFileType(handle.get()) != FILE_TYPE_DISK) {
        look.node = nodeOfHandle(handle.get(), 0);
        return look;
    }
    LARGE_INTEGER size{};
    look.empty = GetFileSizeEx(handle.get(), &size) && size.QuadPart == 0;
    std::array<char, 32> header{};
    DWORD got = 0;
    std::size_t total = 0;
    // ReadFile may return fewer bytes than asked for, so reading goes on until 32 bytes are in or
    // nothing more comes. A 10-byte file ends with total 10, and only those bytes are judged.
    while (total < header.size() &&
           ReadFile(handle.get(), header.data() + total, static_cast<DWORD>(header.size() - total),
                    &got, nullptr) &&
           got > 0)
        total += got;
    look.kind = detail::kindOfHeader(std::string_view(header.data(), total));
    return look;
}

} // namespace vantrel::data

#pragma once

#include "access/TableReader.h"
#include "data/Text.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vantrel::access {

// Whether this build reads Access files: libmdb does not build for Windows,
// where an Access file is recognised and refused with a message saying so.
#ifdef _WIN32
inline constexpr bool kReadsAccessFiles = false;
#else
inline constexpr bool kReadsAccessFiles = true;
#endif

// True when the file begins as a Jet 3, Jet 4 or later Access database does.
// False for anything else, a missing file included.
bool looksLikeAccessFile(const std::filesystem::path& file);

// An Access database file opened for reading through libmdb. The file is
// opened read-only and never written.
class AccessFile {
public:
    // Throws AccessError: NotAccess when the file is no Access database,
    // Unreadable when it is one that libmdb cannot read.
    static std::unique_ptr<AccessFile> open(const std::filesystem::path& file);
    ~AccessFile();
    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;

    const std::filesystem::path& file() const noexcept { return m_file; }
    // 3 for Access 97 files, 4 for Access 2000-2003, higher for later ones.
    int jetVersion() const noexcept;

    // The user tables, as the catalog lists them.
    std::vector<std::string> tableNames() const;
    // The table whose name matches without regard to case (NoSuchTable when
    // there is none). The file must outlive the reader; read one table at a time.
    std::unique_ptr<TableReader> openTable(const std::string& name);

private:
    struct Handle;
    AccessFile(std::filesystem::path file, std::unique_ptr<Handle> handle);

    std::filesystem::path m_file;
    std::unique_ptr<Handle> m_handle;
};

// "The Access database "<file>" <problem>".
data::Text accessMessage(const std::filesystem::path& file, data::Text problem);

} // namespace vantrel::access

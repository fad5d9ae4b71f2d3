#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace vantrel::data {

// What a file's first bytes say it is: a SQLite database, an Access (Jet or
// ACE) database, or anything else (also when it cannot be read).
enum class FileKind { Other, Sqlite, Access };

inline FileKind fileKindOf(const std::filesystem::path& file) {
    std::array<char, 32> header{};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return FileKind::Other;
    in.read(header.data(), header.size());
    const std::string_view start(header.data(), static_cast<std::size_t>(in.gcount()));
    if (start.starts_with(std::string_view("SQLite format 3\0", 16)))
        return FileKind::Sqlite;
    if (start.size() > 4 && (start.substr(4).starts_with("Standard Jet DB") ||
                             start.substr(4).starts_with("Standard ACE DB")))
        return FileKind::Access;
    return FileKind::Other;
}

} // namespace vantrel::data

#pragma once

#include <filesystem>

namespace vantrel::access {

// Throws AccessError (NotAccess) saying what file is when it is not an
// Access database on disk: missing, a folder, a pipe, a device, another kind
// of file. Both readers look at a file this way before anything else.
void requireAccessFile(const std::filesystem::path& file);

} // namespace vantrel::access

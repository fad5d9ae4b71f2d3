#pragma once

#include <filesystem>

namespace vantrel::data {

// Writes a new Strain.mdb holding the empty table Strain of schema.sql (for
// New Database, the tools and the tests; the usual file is never made here).
// Never overwrites: when the file exists it throws DatabaseError
// (AlreadyExists) and leaves it alone. The file appears whole or not at all.
void createStrainDatabase(const std::filesystem::path& file);

} // namespace vantrel::data
